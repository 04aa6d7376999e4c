#pragma once
// TDMReportZahlschein, the bill report module (DMReportZahlschein): it locates
// the hand-over file "Zahlschein.ini" that the calling program writes into the
// suite's temporary directory, reads it into the one-record bill record, builds
// the Swiss QR code's content from that record, fills the bill report from the
// template "ReportZahlschein.fr3" of the program directory (else the one
// installed with the program), writes the prepared page as PDF or prints it,
// and deletes the hand-over file when the module goes.
// Nothing here throws across the interface.

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

#include "app/uZahlscheinDatei.h"
#include "app/uZahlscheinTexte.h"
#include "platform/report/uReport.h"
#include "platform/rtl/uFehler.h"
#include "platform/table/uTable.h"
#include "platform/widgets/uVclBase.h"

class TDMReportZahlschein : public vcl::TComponent {
 public:
  // Computes the hand-over file's path and, on a developer machine without a
  // hand-over file, copies the one of the provisional directory there. A failure
  // sets the status to -31.
  explicit TDMReportZahlschein(vcl::TComponent* aOwner = nullptr);
  // Runs DataModuleDestroy; a file that cannot be deleted stays.
  ~TDMReportZahlschein() override;

  // Deletes the hand-over file when it exists; false when it exists and cannot be
  // deleted (a read-only file, for instance). A file kept for the calling program
  // stays.
  bool DataModuleDestroy();
  // After a failed output the hand-over file stays at the end: the bill request
  // is not lost, and its presence tells the calling program that nothing was
  // printed.
  void SetHandoverBehalten(bool aBehalten) { fHandoverBehalten = aBehalten; }
  bool HandoverBehalten() const { return fHandoverBehalten; }

  // "Zahlschein.ini".
  QString ZahlscheinConfigName() const { return fZahlscheinConfigName; }
  // The full suite path of the hand-over file, fixed at creation.
  QString PathFileNameZahlschein() const { return fPathFileNameZahlschein; }
  // The hand-over file, read once.
  TZahlscheinDatei LeseZahlschein() const;
  // The invoice number for the PDF file name: trimmed, "123456789" when missing
  // or empty, filtered, never cut.
  QString DruckNr(const TZahlscheinDatei& aZahlschein) const;

  // --- the bill record ---------------------------------------------------------
  // The bill record's table; closed until CreateOutputZahlschein.
  table::TClientDataSet* cdsOutputZahlschein() { return &fOutputZahlschein; }
  // Creates the table empty with the text fields of the hand-over file's table
  // (closing it first). False when that fails.
  bool CreateOutputZahlschein();
  void CloseOutputZahlschein();

  // Fills the bill record from the hand-over file as read. aMitBetrag comes in
  // as the with-amount wish and is cleared when the file has no amount ("0.00"
  // or empty). True only when every step went through and the table holds
  // exactly one record. A file that is gone, or was not there when it was read,
  // is said for 10 000 ms; a failure while storing goes to the error log and
  // sets the status to -150.
  bool ReadZahlschein(const TZahlscheinDatei& aZahlschein, bool& aMitBetrag);
  // The same with the file read now.
  bool ReadZahlschein(bool& aMitBetrag);

  // The flags of the last ReadZahlschein, for the later steps of the preparation.
  bool MitReferenz() const { return fMitReferenz; }
  bool BankSwitch() const { return fBankSwitch; }
  bool BildAufEsSwitch() const { return fBildAufEsSwitch; }
  // The bill's language ("Sprache", else the suite's) and currency ("Waehrung").
  TSprache Sprache() const { return fSprache; }
  QString Waehrung() const { return fWaehrung; }
  // The filtered invoice number and date of the last read, uncut.
  QString DruckNrGelesen() const { return fDruckNr; }
  QString RechnungsDatumLumoOriginal() const { return fRechnungsDatumLumoOriginal; }

  // --- the QR code ----------------------------------------------------------------
  // Builds the QR content from the bill record and hands it to the report's QR
  // object; on a developer machine also writes it to "C:\prov\QRCode…_Validieren.txt"
  // and shows it. A content that a Swiss bank would refuse is not handed out: the
  // failure message then names the reason, as it does for a template without the
  // QR object. Any failure is shown for 10 000 ms, logged (-175) and returned
  // marked as shown; the status stays. On success it sets the report's visibilities
  // for this bill (reference captions, amount or empty-amount frames, picture).
  rtl::TFehler SetQRCode(bool aMitBetrag);
  // The content of the last successful SetQRCode.
  QString QRCodeText() const { return fQRCodeText; }
  // The developer's validation file for the given switches.
  static QString QRCodeValidierenFilename(bool aBankSwitch, bool aMitReferenz);

  // --- the report -------------------------------------------------------------------
  // Loads the template, fills the bill record from the hand-over file as read,
  // builds the QR code, sets the visibilities and the trays and prepares the
  // page. No failure when the page can be output: it carries this bill's QR
  // code. A failed preparation leaves no page behind; its cause is in the error
  // log (template -173, QR code -175, hand-over file -176 or -150, page -177).
  // The bill record is closed afterwards; the prepared page keeps its content.
  rtl::TFehler PrepareAusgabeDirekt(const TZahlscheinDatei& aZahlschein, bool aMitBetrag);
  // The same with the file read now.
  rtl::TFehler PrepareAusgabeDirekt(bool aMitBetrag);
  // Readies the first bill while the program only waits: reads and parses
  // the bill template and makes a trial page of it in memory, so that the
  // bill finds its fixed texts laid out and its fonts, patterns and encoders
  // ready. The preparation still reads the file and parses it again only
  // when its bytes changed. False when there is no readable template (the
  // preparation then reports it).
  bool PreloadTemplate();
  // Writes the prepared page as PDF to aDirName + X + aFileName (the directory
  // is made, a file of that name replaced) and opens it when aOpenIt. No
  // failure only when the file was written; otherwise the failure says why
  // (a folder that cannot be made, a full disk, a read-only folder) and the
  // error log has it with number -172. Developer machines are told about each
  // step.
  rtl::TFehler DoReportPdf(const QString& aDirName, const QString& aFileName, bool aOpenIt);
  // Prints the prepared page, one copy, on the report's printer and tray. No
  // failure only when the print server took the job; a refusal is logged with
  // -171, an answer that did not come in time (kind Ungewiss: the job may
  // still print) with -174.
  // Both outputs refuse a page whose fonts are neither Arial nor a metric twin
  // of it: the user is told for 10 000 ms and the error log gets a line (-170).
  rtl::TFehler DoReportPrint();
  // Turns the catalogue's tray names into tray numbers of its printer on the
  // page "Page1"; a name the printer does not list takes its first tray.
  void DoPaperBin();

  report::TReport& frxReportZahlschein() { return fReport; }
  // The PDF's document information (title, author, subject, creation date).
  report::TPdfOptions& frxPDFExport1() { return fPdfExport; }
  // Opens a written PDF; unset: the system's viewer.
  std::function<bool(const QString& aSuitePath)> OnOpenPdf;

  // The report's QR object: sets the text of "Barcode2D1" and tells whether the
  // loaded template has such a QR object. Set to the loaded template's object
  // at creation; unset: there is none.
  std::function<bool(const QString& aText)> OnSetQRObjektText;

 private:
  void DataModuleCreate();
  // The steps report why they stopped; no value when they went through.
  std::optional<QString> ReadZahlscheinSteps(const TZahlscheinDatei& aZahlschein, bool& aMitBetrag);
  rtl::TFehler QRCodeSteps(bool aMitBetrag);
  rtl::TFehler Einlesen(const TZahlscheinDatei& aZahlschein, bool& aMitBetrag);
  static rtl::TFehler QRCodeAufDerSeite(const report::TPreparedPage& aSeite, const QString& aText);
  QString Filter(const QString& aValue) const;
  void Store(TZahlscheinWert aWert, const QString& aValue);
  bool WriteQRCodeValidieren(const QStringList& aZeilen) const;
  bool SetQRObjektText(const QString& aText);
  rtl::TFehler LoadTemplate();
  void AdjustBarcodeZoom();
  void SetVisibilities(bool aMitBetrag, bool aMitKunde);
  void Probeseite() const;
  rtl::TFehler PdfSchreiben(const rtl::TFehler& aOrdner, bool aOhneName, const QString& aPfad);
  rtl::TFehler SchriftenPruefen() const;
  static void SchriftMelden(const rtl::TFehler& aFehler);
  void Protokollieren(int aNummer, const QString& aSchritt, const rtl::TFehler& aFehler) const;
  rtl::TFehler Misslungen(int aNummer, const char* aSchritt, const std::exception& aE) const;
  void SetVisible(const char* aName, bool aVisible);
  void SetWerbeBild();
  int TrayNumberOrFirst(const QString& aTrayName) const;

  QString fPathFileNameZahlschein;
  QString fZahlscheinConfigName;
  QString fDruckNr;
  QString fRechnungsDatumLumoOriginal;
  QString fQRCodeText;
  bool fHandoverBehalten = false;
  bool fMitReferenz = false;
  bool fBankSwitch = true;
  bool fBildAufEsSwitch = false;
  TSprache fSprache = TSprache::Deutsch;
  QString fWaehrung = "CHF";
  table::TClientDataSet fOutputZahlschein;
  report::TReport fReport;
  report::TPdfOptions fPdfExport;
};

extern TDMReportZahlschein* DMReportZahlschein;
