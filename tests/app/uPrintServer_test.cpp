// Printing through an office print server. The workstation runs a scheduler
// of its own without any queue; CUPS_SERVER (or ServerName in the client
// configuration) points at the server, which holds the printer with its trays.
// A server that accepts a connection but never answers must not hang the
// program: the printer list ends empty within the time-out.

#include <arpa/inet.h>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <deque>
#include <thread>
#include <vector>

#include "app/uDMReportZahlschein.h"
#include "app/uReportAll_lm.h"
#include "env/uIniFileUtils.h"
#include "env/uLumo_Common.h"
#include "platform/report/uPrinters.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSysMessage.h"
#include "platform/widgets/uVclControls.h"
#include "registry/uInitAll.h"
#include "registry/uInitAllVcl.h"
#include "tests/platform/report/uPrivateCups.h"
#include "tests/platform/report/uReportFixture.h"
#include "tests/support/uProgramRun.h"
#include "tests/support/uTempDrives.h"

namespace {

const QString cNoPrinter = "Achtung: kein Drucker gefunden!";

const QByteArray cBill =
    "MitReferenz=1\r\nTotalBetrag=1949.75\r\n"
    "AbsenderName=Muster Treuhand AG\r\nAbsenderZeile2=Bahnhofstrasse 7\r\n"
    "AbsenderZeile3=8001 Zuerich\r\nIBAN=CH93 0076 2011 6238 5295 7\r\n"
    "QRIBAN=CH44 3199 9123 0008 8901 2\r\nKundenNummer=123\r\n"
    "KundenName=Pia Rutschmann\r\nKundenStrasse=Marktgasse 28\r\n"
    "KundenPlzOrtschaft=9400 Rorschach\r\nDruckNr=4711\r\nRechnungsDatum=17.12.2026\r\n";

// Points the client library at a server, as the environment of a fresh
// process would.
void UseServer(const QString& aServer) {
  qputenv("CUPS_SERVER", aServer.toUtf8());
  cupsSetServer(nullptr);
  report::Printers().Refresh();
}

// The ids of the jobs a scheduler (its local socket) has seen, done or not.
QStringList JobsAt(const QString& aSocket) {
  QProcess lpstat;
  lpstat.start("lpstat", {"-h", aSocket, "-W", "all", "-o"});
  if (!lpstat.waitForFinished(15000)) {
    lpstat.kill();
    lpstat.waitForFinished(5000);
    return {"lpstat hangs"};
  }
  return QString::fromUtf8(lpstat.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QString Attribute(const QStringList& aAttributes, const QString& aName) {
  for (const QString& line : aAttributes)
    if (line.startsWith(aName + "=")) return line.mid(aName.size() + 1);
  return QString();
}

// The office: a print server with the tray printer, reachable on the loopback
// address, and the workstation's own scheduler with no queue at all.
class PrintServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    fServer.ListenOnLoopback();
    ASSERT_TRUE(fServer.Start(error)) << error.toStdString();
    ASSERT_TRUE(fServer.AddQueue(
        "Buero-Drucker",
        TPrivateCups::Ppd({QString::fromUtf8("Automatisch auswählen"), "Fach 1", "Fach 2"}), error))
        << error.toStdString();
    ASSERT_TRUE(fWorkstation.Start(error)) << error.toStdString();
    sys::SetMessageSink([this](const sys::TMessageRequest& aMessage) {
      (aMessage.Plain ? fSystem : fShown) << aMessage.Anzeige;
      return sys::cAnswerOk;
    });
  }

  void TearDown() override {
    FreeAndNil(fDM);
    FreeAndNil(ReportAll);
    FreeAndNil(gInitAllVcl);
    FreeAndNil(gInitAll);
    FreeAndNil(gLumo);
    sys::SetMessageSink({});
    rtl::SetClock({});
  }

  // Fresh drives: the template in the program directory, the bill, the
  // suite's standard printer and the tray for payment forms remembered for it.
  void WriteDrives(const QByteArray& aSwitches = QByteArray()) {
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/ReportZahlschein.fr3"),
                             reporttest::TemplateBytes());
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini"),
                             "[ZAHLSCHEIN]\r\n" + aSwitches + cBill);
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/DATA1001/data.ini"),
                             "[AUSGABE]\r\nAuftragsPrinter=Buero-Drucker\r\n"
                             "[Buero-Drucker]\r\nEINZAHLUNGSSCHEINSCHACHT=Fach 2\r\n");
  }

  // The real program as the suite starts it; its messages are noted and
  // answered with OK.
  TProgramResult RunWholeProgram() {
    TProgramOptions options;
    options.OnStderrLine = [this](const QString& aLine) {
      if (!aLine.startsWith("zahlschein: Meldung: ")) return QByteArray();
      fShown << aLine;
      return QByteArray("1\n");
    };
    return RunProgram(ZAHLSCHEIN_EXE, fDrives, options);
  }

  // The program's instances in this process, on the drives above.
  void StartProgram() {
    WriteDrives();
    gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
    gInitAll = new TInitAll(QStringList());
    gInitAllVcl = new TInitAllVcl();
    ReportAll = new TReportAll(nullptr);
    rtl::SetClock([] { return rtl::FromQDateTime(QDateTime(QDate(2026, 12, 17), QTime(10, 0))); });
    fDM = new TDMReportZahlschein();
  }

  TPrivateCups fServer;
  TPrivateCups fWorkstation;
  TTempDrives fDrives;
  TDMReportZahlschein* fDM = nullptr;
  QStringList fSystem;
  QStringList fShown;
};

TEST_F(PrintServerTest, TheBillIsPrintedOnTheServerWithTheRememberedTray) {
  UseServer(fServer.LoopbackServer());
  StartProgram();

  // As the main window does: printers listed and preselected, the tray
  // remembered for the chosen printer looked up, its shown text taken.
  vcl::TComboBox drucker(nullptr);
  vcl::TComboBox faecher(nullptr);
  ASSERT_TRUE(ReportAll->LoadPrinterAll(drucker, "Buero-Drucker"));
  EXPECT_EQ(drucker.Items(), QStringList({"Buero-Drucker"})) << "the server's queues only";
  const QString gewuenscht = gInitAll->IniFileUtils->LoadFromData(ReportAll->Printername(),
                                                                  "EINZAHLUNGSSCHEINSCHACHT", "");
  ASSERT_TRUE(ReportAll->LoadPaperBinAll(faecher, ReportAll->Printername(), gewuenscht));
  EXPECT_EQ(faecher.Items(),
            QStringList({QString::fromUtf8("Automatisch auswählen"), "Fach 1", "Fach 2"}));
  EXPECT_EQ(faecher.Text(), "Fach 2");
  ReportAll->InitNewReport();
  ReportAll->SetPaperBinFirstPage(faecher.Text());

  ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
  ASSERT_TRUE(fDM->DoReportPrint().Ok());
  ASSERT_TRUE(fServer.WaitForJobs());
  EXPECT_TRUE(fSystem.isEmpty()) << fSystem.join('|').toStdString();
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('|').toStdString();

  const QStringList jobs = JobsAt(fServer.Socket());
  ASSERT_EQ(jobs.size(), 1) << jobs.join('\n').toStdString();
  EXPECT_TRUE(JobsAt(fWorkstation.Socket()).isEmpty());
  const int job = jobs[0].section(' ', 0, 0).section('-', -1).toInt();
  const QStringList attribute = fServer.JobAttributes(job);
  EXPECT_EQ(Attribute(attribute, "job-printer-uri").section('/', -1), "Buero-Drucker");
  EXPECT_EQ(Attribute(attribute, "InputSlot"), "Slot3");
  EXPECT_EQ(Attribute(attribute, "copies"), "1");
  const reporttest::TToolResult text =
      reporttest::RunTool("pdftotext", {"-layout", fServer.Output("Buero-Drucker"), "-"});
  ASSERT_TRUE(text.Ran);
  EXPECT_TRUE(text.Out.contains("Pia Rutschmann"));
}

// The same with the whole program: an automatic paper run (after its PDF) on
// the workstation prints once, on the server, from the remembered tray.
TEST_F(PrintServerTest, AWholePaperRunOfTheProgramPrintsOnTheServer) {
  UseServer(fServer.LoopbackServer());
  WriteDrives("EsSeitenStopp=0\r\nEsPdfAusgabe=0\r\nEsAusgabeStopp=1\r\n");
  const TProgramResult r = RunWholeProgram();
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  EXPECT_EQ(r.ExitCode, 0);
  ASSERT_TRUE(fServer.WaitForJobs());
  const QStringList jobs = JobsAt(fServer.Socket());
  ASSERT_EQ(jobs.size(), 1) << jobs.join('\n').toStdString() << r.Stderr.toStdString();
  EXPECT_TRUE(JobsAt(fWorkstation.Socket()).isEmpty());
  const int job = jobs[0].section(' ', 0, 0).section('-', -1).toInt();
  EXPECT_EQ(Attribute(fServer.JobAttributes(job), "InputSlot"), "Slot3");
  EXPECT_FALSE(QFileInfo::exists(fDrives.Native("C", "RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini")))
      << "printed: the hand-over file is gone";
}

// The client configuration names the server the way CUPS users set it up
// for a whole machine or user. The client library reads it once per thread,
// so a fresh thread stands for a freshly started program.
TEST_F(PrintServerTest, ServerNameOfTheClientConfigurationIsFollowed) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  TTempDrives::WriteNative(home.path() + "/.cups/client.conf",
                           "ServerName " + fServer.LoopbackServer().toUtf8() + "\n");
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", home.path().toUtf8());
  qunsetenv("CUPS_SERVER");
  const QString pdf = home.path() + "/page.pdf";
  {
    QPdfWriter writer(pdf);
    QPainter painter(&writer);
    painter.drawText(100, 100, "Zahlschein");
  }

  QStringList names;
  QStringList trays;
  rtl::TErgebnis<int> druck;
  std::thread program([&] {
    names = report::PrinterNames();
    for (const report::TPrinterTray& tray : report::PrinterTrays("Buero-Drucker"))
      trays << tray.Name;
    druck = report::PrintPdfFile(pdf, "Buero-Drucker", 1, "Zahlschein");
  });
  program.join();
  qputenv("HOME", oldHome);
  qputenv("CUPS_SERVER", fServer.Socket().toUtf8());
  cupsSetServer(nullptr);

  EXPECT_EQ(names, QStringList({"Buero-Drucker"}));
  EXPECT_EQ(trays, QStringList({QString::fromUtf8("Automatisch auswählen"), "Fach 1", "Fach 2"}));
  ASSERT_TRUE(druck.Ok()) << druck.Fehler.Beschreibung().toStdString();
  const int job = druck.Wert;
  ASSERT_TRUE(fServer.WaitForJobs());
  EXPECT_EQ(Attribute(fServer.JobAttributes(job), "InputSlot"), "Slot2");
  EXPECT_EQ(JobsAt(fServer.Socket()).size(), 1);
  EXPECT_TRUE(JobsAt(fWorkstation.Socket()).isEmpty());
}

// A port that takes connections (the kernel accepts them) but whose owner
// never reads or answers: a print server that hangs.
class TSilentServer {
 public:
  TSilentServer() {
    fSocket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fSocket >= 0 && bind(fSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        listen(fSocket, 64) == 0 &&
        getsockname(fSocket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      fPort = ntohs(address.sin_port);
  }
  ~TSilentServer() {
    if (fSocket >= 0) close(fSocket);
  }
  TSilentServer(const TSilentServer&) = delete;
  TSilentServer& operator=(const TSilentServer&) = delete;
  QString Address() const { return "127.0.0.1:" + QString::number(fPort); }
  int Port() const { return fPort; }

 private:
  int fSocket = -1;
  int fPort = 0;
};

// A print server behind a loopback proxy of the test's own: it passes every
// byte on, and when asked it holds the answers to the request that carries a
// document (the print job) for a while, or for good; "for good" also silences
// every later exchange, as a server that hangs after taking the job.
class TProxy {
 public:
  enum class TArt { Durch, Spaet, Nie };

  TProxy(int aZielPort, TArt aArt, int aVerzugMs)
      : fZiel(aZielPort), fArt(aArt), fVerzug(aVerzugMs) {
    fHoert = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (fHoert >= 0 && bind(fHoert, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        listen(fHoert, 16) == 0 &&
        getsockname(fHoert, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      fPort = ntohs(address.sin_port);
    if (fPort > 0) fAnnahme = std::thread([this] { Annehmen(); });
  }
  ~TProxy() {
    fEnde = true;
    if (fHoert >= 0) shutdown(fHoert, SHUT_RDWR);
    if (fAnnahme.joinable()) fAnnahme.join();
    for (std::thread& t : fVerbindungen) t.join();
    if (fHoert >= 0) close(fHoert);
  }
  TProxy(const TProxy&) = delete;
  TProxy& operator=(const TProxy&) = delete;
  QString Address() const { return "127.0.0.1:" + QString::number(fPort); }
  int Port() const { return fPort; }

 private:
  static sockaddr_in Loopback(int aPort) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(aPort));
    return address;
  }

  void Annehmen() {
    while (!fEnde) {
      pollfd p{fHoert, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const int client = accept4(fHoert, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      fVerbindungen.emplace_back([this, client] { Weiterleiten(client); });
    }
  }

  // Both directions of one connection until either side closes or the
  // proxy ends; answers that are held go out when their time comes.
  void Weiterleiten(int aClient) {
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in ziel = Loopback(fZiel);
    if (server < 0 || connect(server, reinterpret_cast<const sockaddr*>(&ziel), sizeof ziel) != 0) {
      close(aClient);
      if (server >= 0) close(server);
      return;
    }
    using TUhr = std::chrono::steady_clock;
    std::deque<std::pair<TUhr::time_point, QByteArray>> gehalten;
    qint64 vomClient = 0;
    bool offen = true;
    while (!fEnde && offen) {
      const bool halten = fArt != TArt::Durch && (vomClient > cDokument || fVerstummt);
      while (!gehalten.empty() && gehalten.front().first <= TUhr::now()) {
        if (fArt == TArt::Spaet) Senden(aClient, gehalten.front().second);
        gehalten.pop_front();
      }
      pollfd p[2] = {{aClient, POLLIN, 0}, {server, POLLIN, 0}};
      if (poll(p, 2, 20) <= 0) continue;
      char buffer[65536];
      for (int i = 0; i < 2; ++i) {
        if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = read(p[i].fd, buffer, sizeof buffer);
        if (n <= 0) {
          offen = false;
          continue;
        }
        if (i == 0) {
          vomClient += n;
          if (fArt == TArt::Nie && vomClient > cDokument) fVerstummt = true;
          Senden(server, QByteArray(buffer, n));
        } else if (halten) {
          const int verzug = fArt == TArt::Spaet ? fVerzug : 24 * 3600 * 1000;
          gehalten.emplace_back(TUhr::now() + std::chrono::milliseconds(verzug),
                                QByteArray(buffer, n));
        } else {
          Senden(aClient, QByteArray(buffer, n));
        }
      }
    }
    close(server);
    close(aClient);
  }

  static void Senden(int aFd, const QByteArray& aDaten) {
    qsizetype gesendet = 0;
    while (gesendet < aDaten.size()) {
      const ssize_t n =
          send(aFd, aDaten.constData() + gesendet, size_t(aDaten.size() - gesendet), MSG_NOSIGNAL);
      if (n <= 0) return;
      gesendet += n;
    }
  }

  // More than this from the client: the request carries a document.
  static constexpr qint64 cDokument = qint64{8} * 1024;
  int fZiel;
  TArt fArt;
  int fVerzug;
  int fHoert = -1;
  int fPort = 0;
  std::atomic<bool> fEnde{false};
  std::atomic<bool> fVerstummt{false};
  std::thread fAnnahme;
  std::vector<std::thread> fVerbindungen;
};

// A print job whose answer comes late or never: it reaches the server once,
// and the verdict is the server's (found by the job's UUID) or unknown.
TEST_F(PrintServerTest, ALateOrMissingAnswerSendsTheJobOnceAndGivesATrueVerdict) {
  const QString pdf = fDrives.Scratch() + "/page.pdf";
  {
    QPdfWriter writer(pdf);
    QPainter painter(&writer);
    for (int i = 0; i < 40; ++i)
      painter.drawText(100, 100 + 50 * i, "Zahlschein " + QString::number(i));
  }
  ASSERT_GT(QFileInfo(pdf).size(), 8 * 1024);
  const int port = fServer.LoopbackServer().section(':', 1).toInt();
  struct TCase {
    TProxy::TArt Art;
    bool Ok;
    int Jobs;
  };
  for (const TCase& c : {TCase{TProxy::TArt::Spaet, true, 1}, TCase{TProxy::TArt::Nie, false, 2}}) {
    TProxy proxy(port, c.Art, report::cPrintServerTimeOutMs + 1500);
    ASSERT_GT(proxy.Port(), 0);
    UseServer(proxy.Address());
    const rtl::TErgebnis<int> druck = report::PrintPdfFile(pdf, "Buero-Drucker", -1, "Zahlschein");
    std::printf("%s\n", qPrintable(druck.Fehler.Beschreibung()));
    EXPECT_EQ(druck.Ok(), c.Ok) << druck.Fehler.Beschreibung().toStdString();
    if (!c.Ok) {
      EXPECT_EQ(druck.Fehler.Art(), rtl::TFehler::TArt::Ungewiss);
      EXPECT_TRUE(druck.Fehler.Text().contains("bitte Druckerwarteschlange prüfen"));
    }
    EXPECT_EQ(JobsAt(fServer.Socket()).size(), c.Jobs) << "sent once";
  }
}

TEST_F(PrintServerTest, ASilentServerGivesThePrinterlessMessageWithinTheTimeOut) {
  TSilentServer silent;
  ASSERT_GT(silent.Port(), 0);
  StartProgram();
  QElapsedTimer clock;
  clock.start();
  UseServer(silent.Address());
  // As the main window does: the list, then the printer-changed step that
  // tells the user.
  vcl::TComboBox drucker(nullptr);
  EXPECT_FALSE(ReportAll->LoadPrinterAll(drucker, "Buero-Drucker"));
  EXPECT_FALSE(ReportAll->AfterPrinterChangedPrepare(drucker));
  const qint64 elapsed = clock.elapsed();
  EXPECT_EQ(drucker.count(), 0);
  EXPECT_EQ(fSystem, QStringList({cNoPrinter}));
  std::printf("silent server: printer list gave up after %lld ms\n", elapsed);
  EXPECT_LT(elapsed, 2 * report::cPrintServerTimeOutMs) << "a hang, not a time-out";

  // A server that falls silent between the list and the print: the job is
  // given up too, with a reason.
  const QString pdf = fDrives.Scratch() + "/page.pdf";
  {
    QPdfWriter writer(pdf);
    QPainter painter(&writer);
    painter.drawText(100, 100, "Zahlschein");
  }
  clock.restart();
  const rtl::TErgebnis<int> druck = report::PrintPdfFile(pdf, "Buero-Drucker", 1, "Zahlschein");
  const qint64 printing = clock.elapsed();
  std::printf("silent server: print job gave up after %lld ms (%s)\n", printing,
              qPrintable(druck.Fehler.Beschreibung()));
  EXPECT_EQ(druck.Wert, 0);
  EXPECT_FALSE(druck.Fehler.Ok());
  EXPECT_LT(printing, 2 * report::cPrintServerTimeOutMs) << "a hang, not a time-out";
}

TEST_F(PrintServerTest, AWholeRunAgainstASilentServerEndsAndSaysSo) {
  TSilentServer silent;
  ASSERT_GT(silent.Port(), 0);
  UseServer(silent.Address());
  WriteDrives("EsSeitenStopp=0\r\nEsPdfAusgabe=1\r\nEsPdfAusgabeSilent=1\r\n");
  QElapsedTimer clock;
  clock.start();
  const TProgramResult r = RunWholeProgram();
  std::printf("silent server: the whole run ended after %lld ms\n", clock.elapsed());
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  EXPECT_EQ(r.ExitCode, 3) << "no printer, no PDF";
  EXPECT_TRUE(r.Stderr.contains(cNoPrinter)) << r.Stderr.toStdString();
}

}  // namespace
