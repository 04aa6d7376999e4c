// Printers, trays and print jobs against a private print scheduler. These
// tests fail when the scheduler cannot be started: printing is not optional.

#include "platform/report/uPrinters.h"

#include <cups/cups.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QThread>
#include <cstring>

#include "tests/platform/report/uPrivateCups.h"
#include "tests/platform/report/uReportFixture.h"
#include "tests/support/uEnvVar.h"
#include "tests/support/uTempDrives.h"

using namespace report;
using namespace reporttest;

namespace {

const QString cAuto = QString::fromUtf8("Automatisch auswählen");

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    ASSERT_TRUE(fCups.StartOffice(error)) << error.toStdString();
    Printers().Refresh();
  }
  void TearDown() override {
    SetPrintLibrary();
    fCups.Stop();
    Printers().Refresh();
  }

  // A prepared bill page.
  TPreparedPage Bill() {
    TReport r;
    EXPECT_TRUE(r.LoadFromBytes(TemplateBytes()).Ok());
    table::TClientDataSet bill;
    MakeBill(bill);
    r.SetDataSet("Zahlschein", &bill);
    r.FindObject("Barcode2D1")->Text = QString::fromUtf8(SamplePayload());
    EXPECT_TRUE(r.PrepareReport());
    return r.Prepared();
  }

  // The job's tray option and copies, "" when absent.
  static QString Attribute(const QStringList& aAttributes, const QString& aName) {
    for (const QString& line : aAttributes)
      if (line.startsWith(aName + "=")) return line.mid(aName.size() + 1);
    return QString();
  }

  // The scheduler's requests once its log has caught up: it writes a line
  // after its answer has gone out.
  QStringList Requests() {
    QStringList requests = fCups.Requests();
    for (int i = 0; i < 50; ++i) {
      QThread::msleep(20);
      QStringList again = fCups.Requests();
      if (again == requests) break;
      requests = std::move(again);
    }
    return requests;
  }

  TPrivateCups fCups;
};

// One reading per refresh: the default printer comes with the list, so with
// the scheduler gone both still answer as they did.
TEST_F(Printing, TheCatalogueAsksTheSchedulerOncePerRefresh) {
  ASSERT_EQ(Printers().DefaultName(), "Etiketten");
  Printers().SetCurrentIndex(0);
  fCups.Stop();
  EXPECT_EQ(Printers().DefaultName(), "Etiketten");
  Printers().SetCurrentIndex(-1);
  EXPECT_EQ(Printers().CurrentName(), "Etiketten");
  EXPECT_EQ(Printers().Count(), 3);
  Printers().Refresh();
  EXPECT_EQ(Printers().Count(), 0);
  EXPECT_EQ(Printers().DefaultName(), "");
}

// The list read ahead on a thread of its own is the scheduler's answer, with
// the trays of the printer that becomes current; it serves the next reading
// only, the one after asks the scheduler again.
TEST_F(Printing, APrefetchedListServesTheNextReadingOnly) {
  Printers().Prefetch();
  Printers().Prefetch();  // one running already: nothing more
  Printers().Refresh();
  fCups.Stop();
  EXPECT_EQ(Printers().Names(), QStringList({"Buero-Drucker", "Etiketten", "Ohne-Faecher"}));
  EXPECT_EQ(Printers().CurrentName(), "Etiketten");
  EXPECT_EQ(Printers().CurrentTrayNames(), QStringList({"Oben", "Unten"}));
  Printers().SetCurrentIndex(0);
  EXPECT_TRUE(Printers().CurrentTrays().empty());  // another printer's: asked now, no answer
  Printers().Refresh();
  EXPECT_EQ(Printers().Count(), 0);
}

// Names in the client library's order (by name, case ignored) with however
// many queues, whatever order they came in.
TEST_F(Printing, PrintersByNameWithTheDefault) {
  EXPECT_EQ(PrinterNames(), QStringList({"Buero-Drucker", "Etiketten", "Ohne-Faecher"}));
  EXPECT_EQ(DefaultPrinterName(), "Etiketten");
  EXPECT_EQ(Printers().CurrentName(), "Etiketten");
  QString error;
  for (const char* name : {"zentrale", "Lager", "alpha-Kasse"})
    ASSERT_TRUE(fCups.AddQueue(name, {}, error)) << error.toStdString();
  QString standard;
  EXPECT_EQ(PrinterNames(&standard), QStringList({"alpha-Kasse", "Buero-Drucker", "Etiketten",
                                                  "Lager", "Ohne-Faecher", "zentrale"}));
  EXPECT_EQ(standard, "Etiketten");
}

// The default the user chose wins over the scheduler's, as in every CUPS
// client: LPDEST, PRINTER (not "lp"), then lpoptions (here the system's; a
// user's own is not read for root). A choice naming no queue means none.
TEST_F(Printing, TheUsersDefaultPrinterWins) {
  struct TCase {
    const char* Lpdest;     // nullptr: unset
    const char* Printer;    // nullptr: unset
    const char* Lpoptions;  // nullptr: no file
    QString Default;
  };
  const TCase cases[] = {
      {nullptr, nullptr, nullptr, "Etiketten"},
      {nullptr, nullptr, "Default Buero-Drucker sides=two-sided-long-edge\n", "Buero-Drucker"},
      // Options for the scheduler's default keep it the default.
      {nullptr, nullptr, "Dest Etiketten sides=one-sided\n", "Etiketten"},
      // The last Default counts; an instance stands for its printer; case is ignored.
      {nullptr, nullptr,
       "Default Etiketten\n# Default Buero-Drucker\n  default ohne-faecher/duplex\n",
       "Ohne-Faecher"},
      {nullptr, nullptr, "Default Weg-Damit\n", ""},
      {"Buero-Drucker", "Etiketten", "Default Ohne-Faecher\n", "Buero-Drucker"},
      {"Gibt-es-nicht", nullptr, nullptr, ""},
      {nullptr, "Ohne-Faecher", "Default Buero-Drucker\n", "Ohne-Faecher"},
      {nullptr, "lp", "Default Buero-Drucker\n", "Buero-Drucker"},
      {nullptr, "lp", nullptr, "Etiketten"},
  };
  TTempDrives drives;
  const QString lpoptions = drives.Scratch() + "/lpoptions";
  TEnvVar lpdest("LPDEST");
  TEnvVar printer("PRINTER");
  TEnvVar root("CUPS_SERVERROOT", drives.Scratch());
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.Lpdest ? c.Lpdest : "-") << " " << (c.Printer ? c.Printer : "-") << " "
                 << (c.Lpoptions ? c.Lpoptions : "-"));
    c.Lpdest ? lpdest.Set(c.Lpdest) : lpdest.Unset();
    c.Printer ? printer.Set(c.Printer) : printer.Unset();
    QFile::remove(lpoptions);
    if (c.Lpoptions) {
      QFile file(lpoptions);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(c.Lpoptions) > 0);
    }
    EXPECT_EQ(DefaultPrinterName(), c.Default);
    Printers().Refresh();
    EXPECT_EQ(Printers().CurrentName(), c.Default.isEmpty() ? "Buero-Drucker" : c.Default);
  }
}

// Listing asks for names only, and trays are read for the printer in use:
// one driver description per printer shown, however many queues there are.
TEST_F(Printing, TraysAreAskedForThePrinterInUseOnly) {
  auto ppdRequests = [this](qsizetype aFrom) {
    QStringList found;
    const QStringList requests = Requests();
    for (qsizetype i = aFrom; i < requests.size(); ++i)
      if (requests[i].contains(".ppd")) found << requests[i].section('"', 1, 1);
    return found;
  };
  const qsizetype start = Requests().size();
  Printers().Refresh();
  EXPECT_EQ(Printers().Count(), 3);
  EXPECT_TRUE(ppdRequests(start).isEmpty());
  EXPECT_EQ(Printers().CurrentTrayNames(), QStringList({"Oben", "Unten"}));
  EXPECT_EQ(Printers().TrayNumber("unten"), 1);  // read once per printer
  EXPECT_EQ(ppdRequests(start), QStringList({"GET /printers/Etiketten.ppd HTTP/1.1"}));
  Printers().SetCurrentIndex(0);
  EXPECT_EQ(Printers().CurrentTrayNames().size(), 3);
  EXPECT_EQ(ppdRequests(start), QStringList({"GET /printers/Etiketten.ppd HTTP/1.1",
                                             "GET /printers/Buero-Drucker.ppd HTTP/1.1"}));
  // The listing itself: one request for the names, one for the default.
  QStringList operations;
  for (const QString& line : Requests().mid(start))
    if (line.contains("POST / ")) operations << line.section(' ', -2, -2);
  EXPECT_EQ(operations, QStringList({"CUPS-Get-Printers", "CUPS-Get-Default"}));
}

TEST_F(Printing, TraysAreTheDriversTextsInTheirOrder) {
  struct TCase {
    const char* Printer;
    QStringList Names;
  };
  const TCase cases[] = {
      {"Buero-Drucker", {cAuto, "Fach 1", "Fach 2"}},
      {"Etiketten", {"Oben", "Unten"}},
      {"Ohne-Faecher", {}},
      {"Gibt-es-nicht", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Printer);
    QStringList names;
    for (const TPrinterTray& tray : PrinterTrays(c.Printer)) {
      names << tray.Name;
      EXPECT_EQ(tray.Option, "InputSlot");
    }
    EXPECT_EQ(names, c.Names);
  }
}

TEST_F(Printing, CurrentPrinterAndTrayNumbers) {
  TPrinters& printers = Printers();
  ASSERT_EQ(printers.Count(), 3);
  printers.SetCurrentIndex(0);
  EXPECT_EQ(printers.CurrentName(), "Buero-Drucker");
  EXPECT_EQ(printers.CurrentTrayNames(), QStringList({cAuto, "Fach 1", "Fach 2"}));
  EXPECT_EQ(printers.TrayNumber("fach 2"), 2);
  EXPECT_EQ(printers.TrayNumber("Fach 3"), -1);
  printers.SetCurrentIndex(2);
  EXPECT_TRUE(printers.CurrentTrays().empty());
  // Out of range: the default printer.
  printers.SetCurrentIndex(7);
  EXPECT_EQ(printers.CurrentName(), "Etiketten");
  EXPECT_EQ(printers.TrayNumber("Unten"), 1);
}

TEST_F(Printing, JobReachesThePrinterWithTheTrayAndOneCopy) {
  struct TCase {
    const char* Printer;
    int Tray;
    QString Slot;  // the option the job carries, "" for none
  };
  const TCase cases[] = {
      {"Buero-Drucker", 2, "Slot3"}, {"Buero-Drucker", 0, "Slot1"}, {"Buero-Drucker", -1, ""},
      {"Buero-Drucker", 9, ""},      {"Ohne-Faecher", 0, ""},
  };
  const TPreparedPage page = Bill();
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Printer << " tray " << c.Tray);
    const rtl::TErgebnis<int> druck = PrintPage(page, c.Printer, c.Tray, "Zahlschein");
    ASSERT_TRUE(druck.Ok()) << druck.Fehler.Beschreibung().toStdString();
    const int job = druck.Wert;
    ASSERT_GT(job, 0);
    ASSERT_TRUE(fCups.WaitForJobs());
    const QStringList attributes = fCups.JobAttributes(job);
    EXPECT_EQ(Attribute(attributes, "job-printer-uri").section('/', -1), c.Printer);
    EXPECT_EQ(Attribute(attributes, "InputSlot"), c.Slot);
    EXPECT_EQ(Attribute(attributes, "copies"), "1");
    // The device got the bill.
    const TToolResult info = RunTool("pdfinfo", {fCups.Output(c.Printer)});
    ASSERT_TRUE(info.Ran) << info.Err.toStdString();
    EXPECT_EQ(InfoValue(info.Out, "Title"), "Zahlschein");
    EXPECT_EQ(InfoValue(info.Out, "Pages"), "1");
    const TToolResult text = RunTool("pdftotext", {fCups.Output(c.Printer), "-"});
    EXPECT_TRUE(text.Out.contains("Zahlteil"));
    QFile::remove(fCups.Output(c.Printer));
  }
}

TEST_F(Printing, ReportGoesToItsPrinterAndTray) {
  TReport r;
  ASSERT_TRUE(r.LoadFromBytes(TemplateBytes()).Ok());
  EXPECT_EQ(PrintReport(r, "Zahlschein").Fehler.Art(), rtl::TFehler::TArt::Intern)
      << "nothing prepared";
  r.FindPage("Page1")->Bin = 1;
  r.SetPrinterName("Buero-Drucker");
  ASSERT_TRUE(r.PrepareReport());
  rtl::TErgebnis<int> druck = PrintReport(r, "Zahlschein");
  ASSERT_TRUE(druck.Ok()) << druck.Fehler.Beschreibung().toStdString();
  int job = druck.Wert;
  ASSERT_TRUE(fCups.WaitForJobs());
  EXPECT_EQ(Attribute(fCups.JobAttributes(job), "InputSlot"), "Slot2");
  EXPECT_TRUE(QFile::exists(fCups.Output("Buero-Drucker")));
  // Without a printer of its own: the current one (the default here), no tray.
  r.SetPrinterName("");
  r.FindPage("Page1")->Bin = -1;
  ASSERT_TRUE(r.PrepareReport());
  druck = PrintReport(r, "Zahlschein");
  ASSERT_TRUE(druck.Ok()) << druck.Fehler.Beschreibung().toStdString();
  job = druck.Wert;
  ASSERT_TRUE(fCups.WaitForJobs());
  EXPECT_EQ(Attribute(fCups.JobAttributes(job), "job-printer-uri").section('/', -1), "Etiketten");
  EXPECT_EQ(Attribute(fCups.JobAttributes(job), "InputSlot"), "");
}

TEST_F(Printing, UnknownPrinterOrFileIsRefused) {
  const rtl::TErgebnis<int> unbekannt = PrintPage(Bill(), "Gibt-es-nicht", -1, "Zahlschein");
  EXPECT_EQ(unbekannt.Wert, 0);
  EXPECT_EQ(unbekannt.Fehler.Art(), rtl::TFehler::TArt::Drucker);
  EXPECT_FALSE(unbekannt.Fehler.Text().isEmpty());
  EXPECT_EQ(PrintPdfFile("/nirgends/bill.pdf", "Buero-Drucker", -1, "Zahlschein").Fehler.Art(),
            rtl::TFehler::TArt::Datei);
  EXPECT_EQ(PrintPage(TPreparedPage(), "Buero-Drucker", -1, "Zahlschein").Fehler.Art(),
            rtl::TFehler::TArt::Intern);
}

TEST_F(Printing, StoppedSchedulerMeansNoPrinters) {
  fCups.Stop();
  Printers().Refresh();
  EXPECT_TRUE(PrinterNames().isEmpty());
  EXPECT_TRUE(DefaultPrinterName().isEmpty());
  EXPECT_TRUE(PrinterTrays("Buero-Drucker").empty());
  EXPECT_EQ(Printers().CurrentIndex(), -1);
  EXPECT_EQ(Printers().CurrentName(), "");
  const rtl::TErgebnis<int> druck = PrintPage(Bill(), "Buero-Drucker", 0, "Zahlschein");
  EXPECT_EQ(druck.Wert, 0);
  EXPECT_EQ(druck.Fehler.Art(), rtl::TFehler::TArt::Drucker);
}

// The client library is loaded when printers are first needed. Without it
// (or with a library lacking a function) there are no printers, a print
// fails naming the library, the error log has the cause once, and a PDF is
// written all the same; the scheduler itself runs.
TEST_F(Printing, WithoutTheClientLibraryPrintingFailsAndPdfWorks) {
  struct TCase {
    QByteArray Library;
    QString Cause;
  };
  const TCase cases[] = {
      {"libcups-fehlt.so.2", "die Druckbibliothek libcups-fehlt.so.2 ist nicht zu laden"},
      {"libm.so.6", "der Druckbibliothek libm.so.6 fehlt die Funktion cupsAddOption"},
  };
  const TPreparedPage page = Bill();
  QStringList logged;
  const rtl::TLogSink old = rtl::SetLogSink(
      [&](const QString& aWhere, int, const QString& aCause) { logged << aWhere + ": " + aCause; });
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Library.constData());
    logged.clear();
    SetPrintLibrary(c.Library);
    Printers().Refresh();
    Printers().Refresh();
    EXPECT_EQ(Printers().Count(), 0);
    ASSERT_EQ(logged.size(), 1) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged[0].startsWith("Druckbibliothek: " + c.Cause)) << logged[0].toStdString();
    EXPECT_TRUE(PrinterTrays("Buero-Drucker").empty());
    const rtl::TErgebnis<int> druck = PrintPage(page, "Buero-Drucker", 0, "Zahlschein");
    EXPECT_EQ(druck.Wert, 0);
    EXPECT_EQ(druck.Fehler.Art(), rtl::TFehler::TArt::Drucker);
    EXPECT_TRUE(druck.Fehler.Text().startsWith(c.Cause)) << druck.Fehler.Text().toStdString();
    QByteArray pdf;
    EXPECT_TRUE(ExportPdfToBytes(page, {}, pdf).Ok());
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
  }
  rtl::SetLogSink(old);
  SetPrintLibrary();
  Printers().Refresh();
  EXPECT_EQ(Printers().Count(), 3);
  EXPECT_TRUE(fCups.Requests().filter(".ppd").isEmpty());
}

// A server that accepts and never answers: the calls give up instead of
// hanging (each waits a few seconds at most).
TEST(PrintingSilentServer, CallsGiveUp) {
  TTempDrives drives;
  const QByteArray path = (drives.Scratch() + "/silent.sock").toUtf8();
  // The kernel accepts connections into the backlog; nobody ever answers.
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(fd, 8), 0);
  const QByteArray old = qgetenv("CUPS_SERVER");
  cupsSetServer(path.constData());
  EXPECT_TRUE(PrinterNames().isEmpty());
  cupsSetServer(old.isEmpty() ? nullptr : old.constData());
  close(fd);
}

}  // namespace
