#pragma once
// TFehler, the one failure value at the edges of our units: what kind of
// failure, a text a person can read, and the step where it arose. A default
// value means "no failure". Cheap to copy; never thrown.
//
//   if (rtl::TFehler f = report::ExportPdf(...)) { log f.Beschreibung(); ... }

#include <QString>
#include <utility>

namespace rtl {

class TFehler {
 public:
  enum class TArt : unsigned char {
    Keiner,    // no failure
    Eingabe,   // the input is unusable: hand-over file, template, picture, data
    Datei,     // the file system refused: missing, not writable, full, a link
    Drucker,   // the print scheduler or the printer refused or is not there
    Ungewiss,  // no answer in time: the outcome is not known
    Intern,    // a library failed for a reason of its own
  };

  TFehler() = default;
  TFehler(TArt aArt, QString aText, QString aWo)
      : fArt(aArt), fText(std::move(aText)), fWo(std::move(aWo)) {}

  // True when this is a failure.
  explicit operator bool() const { return fArt != TArt::Keiner; }
  bool Ok() const { return fArt == TArt::Keiner; }

  TArt Art() const { return fArt; }
  // The cause as a person reads it, without the step.
  const QString& Text() const { return fText; }
  // The step where the failure arose ("ExportPdf", "DoReportPrint", ...).
  const QString& Wo() const { return fWo; }
  // "Wo: Text", the line for the error log.
  QString Beschreibung() const {
    return fWo.isEmpty() ? fText : fWo + QStringLiteral(": ") + fText;
  }

  // A step that showed the person a message of its own marks the failure, so
  // that its caller does not show a second one.
  bool Angezeigt() const { return fAngezeigt; }
  TFehler Gezeigt() const {
    TFehler f = *this;
    f.fAngezeigt = true;
    return f;
  }

  friend bool operator==(const TFehler&, const TFehler&) = default;

 private:
  TArt fArt = TArt::Keiner;
  QString fText;
  QString fWo;
  bool fAngezeigt = false;
};

// A value or the failure that prevented it.
template <class T>
struct TErgebnis {
  T Wert{};
  TFehler Fehler;
  bool Ok() const { return Fehler.Ok(); }
};

}  // namespace rtl
