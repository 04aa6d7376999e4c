#pragma once
// The printed texts of the bill in the four languages of the Swiss QR-bill:
// the headings of the receipt and the payment part in the standard's own
// wording, the texts of the invoice block in our translation. One table of
// texts by language, and one that names the report objects showing each text.
// Pure data: no report, no widgets. The program's own windows and messages
// stay German.

#include <QList>
#include <QString>
#include <optional>

enum class TSprache { Deutsch, Franzoesisch, Italienisch, Englisch };

// A report object of the bill template and the text it shows.
struct TObjektText {
  QString fObjekt;
  QString fText;
};

class TZahlscheinTexte {
 public:
  // "D", "F", "I", "E" or "DE", "FR", "IT", "EN", in any case, blanks around
  // them ignored; nothing for any other text.
  static std::optional<TSprache> SpracheAus(const QString& aCode);
  // The language of a bill: the one aCode names; else the suite's language
  // letter when it is one of the four; else German.
  static TSprache Sprache(const QString& aCode, const QString& aLanguageFDIE);

  // Every object of the template with a fixed text, and that text in aSprache.
  static QList<TObjektText> ObjektTexte(TSprache aSprache);
};
