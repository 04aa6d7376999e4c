#pragma once
// TDMReportZahlschein, the bill report module (DMReportZahlschein): it locates
// the hand-over file "Zahlschein.ini" that the calling program writes into the
// suite's temporary directory, reads it into the one-record bill record, builds
// the Swiss QR code's content from that record, and deletes the file when the
// module goes. Nothing here throws across the interface.

#include <QString>
#include <QStringList>
#include <functional>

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
  // deleted (a read-only file, for instance).
  bool DataModuleDestroy();

  // "Zahlschein.ini".
  QString ZahlscheinConfigName() const { return fZahlscheinConfigName; }
  // The full suite path of the hand-over file, fixed at creation.
  QString PathFileNameZahlschein() const { return fPathFileNameZahlschein; }
  // The invoice number for the PDF file name: read anew from the hand-over file
  // (trimmed, "123456789" when missing or empty), filtered, never cut.
  QString DruckNr() const;

  // --- the bill record ---------------------------------------------------------
  // The bill record's table; closed until CreateOutputZahlschein.
  table::TClientDataSet* cdsOutputZahlschein() { return &fOutputZahlschein; }
  // Creates the table empty with its sixteen text fields (closing it first).
  // False when that fails.
  bool CreateOutputZahlschein();
  void CloseOutputZahlschein();

  // Reads the hand-over file into the bill record. aMitBetrag comes in as the
  // with-amount wish and is cleared when the file has no amount ("0.00" or
  // empty). True only when every step went through and the table holds exactly
  // one record. A missing file is said for 10 000 ms; a failure while reading or
  // storing goes to the error log and sets the status to -150.
  bool ReadZahlschein(bool& aMitBetrag);

  // The flags of the last ReadZahlschein, for the later steps of the preparation.
  bool MitReferenz() const { return fMitReferenz; }
  bool BankSwitch() const { return fBankSwitch; }
  bool BildAufEsSwitch() const { return fBildAufEsSwitch; }
  // The filtered invoice number and date of the last read, uncut.
  QString DruckNrGelesen() const { return fDruckNr; }
  QString RechnungsDatumLumoOriginal() const { return fRechnungsDatumLumoOriginal; }

  // --- the QR code ----------------------------------------------------------------
  // Builds the QR content from the bill record and hands it to the report's QR
  // object; on a developer machine also writes it to "C:\prov\QRCode…_Validieren.txt"
  // and shows it. A content that a Swiss bank would refuse is not handed out: the
  // failure message then names the reason. Any failure is shown for 10 000 ms and
  // gives false; the status stays.
  bool SetQRCode(bool aMitBetrag);
  // The content of the last successful SetQRCode.
  QString QRCodeText() const { return fQRCodeText; }
  // The developer's validation file for the given switches.
  static QString QRCodeValidierenFilename(bool aBankSwitch, bool aMitReferenz);

  // The report's QR object: sets the text of "Barcode2D1" and tells whether the
  // loaded template has such a QR object. Unset: there is none.
  std::function<bool(const QString& aText)> OnSetQRObjektText;
  // Where the module's messages go; unset: the message window.
  std::function<void(int aMS, const QString& aAnzeige)> OnShowMiliSec;
  std::function<void(const QString& aAnzeige)> OnShowOK;

 private:
  void DataModuleCreate();
  bool ReadZahlscheinSteps(bool& aMitBetrag);
  QString ReadText(const QString& aKey, const QString& aDefault) const;
  bool ReadFlag(const QString& aKey, bool aDefault) const;
  QString Filter(const QString& aValue) const;
  void Store(const QString& aFieldName, const QString& aValue);
  void WriteQRCodeValidieren(const QStringList& aZeilen) const;
  void ShowMiliSec(int aMS, const QString& aAnzeige) const;
  void ShowOK(const QString& aAnzeige) const;

  QString fPathFileNameZahlschein;
  QString fSectionTitelZahlschein;
  QString fZahlscheinConfigName;
  QString fDruckNr;
  QString fRechnungsDatumLumoOriginal;
  QString fQRCodeText;
  bool fMitReferenz = false;
  bool fBankSwitch = true;
  bool fBildAufEsSwitch = false;
  table::TClientDataSet fOutputZahlschein;
};

extern TDMReportZahlschein* DMReportZahlschein;
