#pragma once
// TReportAll: the suite's module for report output settings. It keeps the
// chosen printer and trays, fills the printer and tray lists of the main
// window, and carries the PDF target of the current output. Choosing a printer
// here makes it the current printer of the report facility, so the bill
// prints on it and looks its tray numbers up there.

#include <QString>
#include <QStringList>

#include "platform/widgets/uVclBase.h"

namespace vcl {
class TComboBox;
}

// Keys of the data settings file in the section named after a printer: the
// tray for payment forms, and whether that printer's paper for them has the
// perforation (a switch, off by default).
inline const QString cKeyEinzahlungsscheinSchacht = QStringLiteral("EINZAHLUNGSSCHEINSCHACHT");
inline const QString cKeyEinzahlungsscheinPerforiert =
    QStringLiteral("EINZAHLUNGSSCHEINPERFORIERT");

class TReportAll : public vcl::TComponent {
 public:
  // Printer and PDF directory empty, PDF opened automatically, then InitNewReport.
  explicit TReportAll(vcl::TComponent* aOwner);

  // Before every output: no PDF name, no PDF, no trays; printer, PDF
  // directory and the open-automatically switch stay.
  void InitNewReport();

  // Reading adopts the facility's current printer while none is chosen.
  QString Printername();
  // Makes the printer of that name current (exactly, else the first one
  // containing it, case ignored; the default printer when none matches) and
  // keeps the name of the printer that really took effect.
  void SetPrintername(const QString& aName);

  QString PaperBinFirstPage() const { return fPaperBinFirstPage; }
  void SetPaperBinFirstPage(const QString& aValue) { fPaperBinFirstPage = aValue; }
  QString PaperBinOtherPages() const { return fPaperBinOtherPages; }
  void SetPaperBinOtherPages(const QString& aValue) { fPaperBinOtherPages = aValue; }
  bool ispdf() const { return fIsPdf; }
  void Setispdf(bool aValue) { fIsPdf = aValue; }
  bool PdfOpenAutomatic() const { return fPdfOpenAutomatic; }
  void SetPdfOpenAutomatic(bool aValue) { fPdfOpenAutomatic = aValue; }
  QString DirReportOutput() const { return fDirReportOutput; }
  void SetDirReportOutput(const QString& aValue) { fDirReportOutput = aValue; }
  QString FilenameOutput() const { return fFilenameOutput; }
  void SetFilenameOutput(const QString& aValue) { fFilenameOutput = aValue; }

  // Fills the list with the printers and chooses the wanted one (else the
  // suite's standard printer, else the system's as the suite recorded it).
  bool LoadPrinterAll(vcl::TComboBox& aComboBoxForPrinter, const QString& aDruckerNameVorwahl);
  // Makes the list's choice current; without one beeps and says so.
  bool AfterPrinterChangedPrepare(vcl::TComboBox& cbPrinterListe);
  // Fills the list with the trays of the printer and selects the wanted one,
  // else the first default tray; true when a tray is selected, and then both
  // tray names become the wanted name.
  bool LoadPaperBinAll(vcl::TComboBox& aComboBoxForPaperBin, const QString& aDruckerNameAktuell,
                       const QString& aPaperBinVorwahl);

  // True when the data settings say the printer's paper for payment forms
  // has the perforation; false for an empty name.
  static bool PapierPerforiert(const QString& aDruckerName);

  // -1 for an empty name; else the first entry equal to it, else the first
  // containing it (ASCII case ignored both times); -1 when none.
  static int FindStringIndex(const QStringList& aList, const QString& aName);

 private:
  bool FillPrinterCombo(vcl::TComboBox& aCombo);
  bool SelectPrinterInCombo(vcl::TComboBox& aCombo, const QString& aName);
  bool SetPrinternameChecked(const QString& aName);
  int DefaultPaperBinIndex();

  QString fPrintername;
  QString fPaperBinFirstPage;
  QString fPaperBinOtherPages;
  bool fIsPdf = false;
  bool fPdfOpenAutomatic = true;
  QString fDirReportOutput;
  QString fFilenameOutput;
};

extern TReportAll* ReportAll;
