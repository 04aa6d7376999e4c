#pragma once
// The language of a bill's printed texts: one of the four of the Swiss
// QR-bill. Pure data: no report, no widgets. The program's own windows and
// messages stay German.

#include <QString>
#include <optional>

enum class TSprache { Deutsch, Franzoesisch, Italienisch, Englisch };

class TZahlscheinTexte {
 public:
  // "D", "F", "I", "E" or "DE", "FR", "IT", "EN", in any case, blanks around
  // them ignored; nothing for any other text.
  static std::optional<TSprache> SpracheAus(const QString& aCode);
  // The language of a bill: the one aCode names; else the suite's language
  // letter when it is one of the four; else German.
  static TSprache Sprache(const QString& aCode, const QString& aLanguageFDIE);
};
