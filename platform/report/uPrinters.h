#pragma once
// The system's printers, their trays and print jobs, through the print
// scheduler (CUPS). Every call opens a connection of its own with a short
// time-out, so a scheduler that accepts but never answers cannot hang the
// caller. Without a scheduler there are no printers. Nothing here throws.

#include <QString>
#include <QStringList>
#include <future>
#include <vector>

#include "platform/rtl/uFehler.h"

namespace report {

struct TPreparedPage;
class TReport;

// The scheduler is the one CUPS users name: CUPS_SERVER, else ServerName in
// ~/.cups/client.conf or /etc/cups/client.conf, else the local one. One that
// does not answer is given up after this long, once per call: a silent print
// server makes an empty printer list, not a hang.
inline constexpr int cPrintServerTimeOutMs = 3000;

// One tray of a printer: the text shown to people and the option that
// selects it in a print job.
struct TPrinterTray {
  QString Name;     // "Fach 1"
  QString Option;   // "InputSlot" (from the driver description) or "media-source"
  QString Keyword;  // "Tray1"
};

// Printer names (printers and classes) by name, case ignored, as every CUPS
// client lists them; with aDefault, the default printer on the same
// connection: the user's choice (LPDEST, PRINTER, lpoptions; an instance
// stands for its printer), else the scheduler's; empty when that names no
// queue. Only names are asked for, so the answer stays small with hundreds
// of queues.
QStringList PrinterNames(QString* aDefault = nullptr);
// The default printer as above; empty when there is none.
QString DefaultPrinterName();
// The trays of a printer, numbered by their position: the driver
// description's input slots in their order, or, without one, the media
// sources the printer reports. Empty for an unknown printer.
std::vector<TPrinterTray> PrinterTrays(const QString& aPrinter);

// Prints a PDF file (native path) on the printer, one copy, from the tray
// given by its number in PrinterTrays (-1 or out of range: no tray
// requested). Wert is the job id the server gave; Fehler says why there is
// none (kind Drucker, or Datei for a missing file).
rtl::TErgebnis<int> PrintPdfFile(const QString& aNativePath, const QString& aPrinter, int aTray,
                                 const QString& aTitle);
// The same for a prepared page, sent as PDF.
rtl::TErgebnis<int> PrintPage(const TPreparedPage& aPage, const QString& aPrinter, int aTray,
                              const QString& aTitle);

// The client library is loaded from this file when printers are first needed
// (by TPrinters::Prefetch's thread, or the first call here), not at the
// program's start. Missing, or lacking a function we call, it leaves no
// printers, and every print fails (kind Drucker) naming it as the cause. A
// test names another file; the next use loads anew.
inline constexpr char cPrintLibrary[] = "libcups.so.2";
void SetPrintLibrary(const QByteArray& aFileName = cPrintLibrary);

// The printer a report prints on: its own, else the facility's current one.
QString ReportPrinter(const TReport& aReport);
// Prints a report's prepared page on the report's printer, from the page's
// first-page tray; the items named in aLeaveOut are not printed.
rtl::TErgebnis<int> PrintReport(const TReport& aReport, const QString& aTitle,
                                const QStringList& aLeaveOut = {});

// The report facility's printer list with its current printer, one per
// process: what the report prints on and looks tray numbers up in.
class TPrinters {
 public:
  // Reads the list anew; the current printer becomes the default one (or
  // the first, or none). Trays are read for the current printer only: with
  // the list when it was read ahead, else at their first use. An empty list
  // for want of the client library leaves that cause in the error log, once.
  void Refresh();
  // Starts that reading on a thread of its own, so that the program goes on
  // meanwhile, with the trays of the printer that becomes current; the next
  // reading (Refresh, or the first use) takes its answer, waiting for it when
  // needed. Once started, the reading runs to its end, bounded by the same
  // time-out; a second call while one runs does nothing.
  void Prefetch();
  const QStringList& Names();  // read on first use
  int Count() { return int(Names().size()); }
  // The default printer of the same answer as Names(); empty when none.
  QString DefaultName();
  int CurrentIndex();  // -1 without printers
  // An index out of range makes the default printer current.
  void SetCurrentIndex(int aIndex);
  QString CurrentName();
  // Trays of the current printer (read when the printer changes).
  const std::vector<TPrinterTray>& CurrentTrays();
  QStringList CurrentTrayNames();
  // Number of the tray of that name (case ignored) in the current printer's
  // list; -1 when missing.
  int TrayNumber(const QString& aName);

 private:
  void EnsureLoaded();
  struct TAnswer {
    QStringList Names;
    QString Default;
    bool TraysLoaded = false;
    std::vector<TPrinterTray> Trays;  // of the printer that becomes current
  };
  std::future<TAnswer> fAhead;
  bool fLoaded = false;
  QStringList fNames;
  QString fDefault;
  int fCurrent = -1;
  bool fTraysLoaded = false;
  std::vector<TPrinterTray> fTrays;
};

TPrinters& Printers();

}  // namespace report
