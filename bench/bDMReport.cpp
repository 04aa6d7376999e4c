// One bill through the bill report module, as a run of the program makes it:
// the hand-over file read, the QR code built, the page prepared from the
// installed template, and the PDF written to disk. As in the program, the
// disk's syncs are left for the end of the run and not timed.
// BM_FirstBillFreshProcess starts this program anew for every bill and times
// only that process's first bill, from the start of preparation until the PDF
// is written; its counter cpu_ms is the processor time of that bill.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#include "app/uDMReportZahlschein.h"
#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/report/uReport.h"
#include "platform/sys/uSysMessage.h"
#include "registry/uInitAll.h"
#include "registry/uInitAllVcl.h"
#include "registry/uRegistries.h"

namespace {

const QByteArray cHandover =
    "[ZAHLSCHEIN]\r\nMitReferenz=1\r\nTotalBetrag=1949.75\r\n"
    "AbsenderName=Muster Treuhand AG\r\nAbsenderZeile2=Bahnhofstrasse 7\r\n"
    "AbsenderZeile3=8001 Zuerich\r\nQRIBAN=CH44 3199 9123 0008 8901 2\r\nKundenNummer=123\r\n"
    "KundenName=Pia Rutschmann\r\nKundenStrasse=Marktgasse 28\r\n"
    "KundenPlzOrtschaft=9400 Rorschach\r\nDruckNr=4711\r\nRechnungsDatum=17.12.2026\r\n";
const QString cPdfDir = "C:\\RORIDUZ\\PDF";

bool WriteNative(const QString& aPath, const QByteArray& aData) {
  QDir().mkpath(QFileInfo(aPath).path());
  QFile file(aPath);
  return file.open(QIODevice::WriteOnly) && file.write(aData) == aData.size();
}

// The registries and the module on a drive of their own, the template installed.
struct TBillRun {
  QTemporaryDir Drive;
  std::optional<TRegistries> Registries;
  TDMReportZahlschein* DM = nullptr;
  bool Ok = false;

  TBillRun() {
    fs::DeferSyncs();
    qputenv("LUMO_DRIVES", ("C=" + Drive.path()).toUtf8());
    qputenv("LUMO_EXE", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
    QFile templ(QStringLiteral(LUMO_BILL_TEMPLATE));
    if (!templ.open(QIODevice::ReadOnly) ||
        !WriteNative(Drive.path() + "/RORIDUZ/ReportZahlschein.fr3", templ.readAll()))
      return;
    // Messages would wait for a person; a run has none.
    sys::SetMessageSink([](const sys::TMessageRequest&) { return sys::cAnswerOk; });
    Registries.emplace("C:\\RORIDUZ\\ZAHLSCHEIN.EXE", QStringList());
    DM = new TDMReportZahlschein();
    Ok = WriteNative(fs::ToNativePath(DM->PathFileNameZahlschein()), cHandover);
  }
  ~TBillRun() {
    fs::SyncPending();
    FreeAndNil(DM);
    Registries.reset();
    sys::SetMessageSink({});
  }
};

void BM_PrepareAusgabeDirekt(benchmark::State& state) {
  TBillRun run;
  if (!run.Ok) state.SkipWithError("set-up failed");
  for (auto _ : state)
    if (!run.DM->PrepareAusgabeDirekt(true).Ok()) state.SkipWithError("not prepared");
}
BENCHMARK(BM_PrepareAusgabeDirekt)->Unit(benchmark::kMillisecond);

void BM_PrepareAndDoReportPdf(benchmark::State& state) {
  TBillRun run;
  if (!run.Ok) state.SkipWithError("set-up failed");
  for (auto _ : state) {
    if (!run.DM->PrepareAusgabeDirekt(true).Ok() ||
        !run.DM->DoReportPdf(cPdfDir, "bill.pdf", false).Ok())
      state.SkipWithError("no PDF");
  }
  state.counters["bytes"] = double(fs::FileSize(cPdfDir + "\\bill.pdf"));
}
BENCHMARK(BM_PrepareAndDoReportPdf)->Unit(benchmark::kMillisecond);

// The one reading of a hand-over file a broken calling program wrote: the bill
// with ten megabytes of bare carriage returns in the middle.
void BM_LeseZahlscheinCarriageReturns(benchmark::State& state) {
  TBillRun run;
  const QString pfad = run.DM->PathFileNameZahlschein();
  const QByteArray inhalt =
      cHandover + QByteArray(qsizetype{10} * 1024 * 1024, '\r') + "EsSeitenStopp=0\r\n";
  if (!run.Ok || !WriteNative(fs::ToNativePath(pfad), inhalt)) state.SkipWithError("set-up failed");
  for (auto _ : state)
    if (run.DM->LeseZahlschein().Schalter(TZahlscheinWert::EsSeitenStopp))
      state.SkipWithError("the last key was not found");
}
BENCHMARK(BM_LeseZahlscheinCarriageReturns)->Unit(benchmark::kMillisecond);

const char* const cChildFlag = "--first-bill-child";

// The child's side: set up as the program does before its start timer fires,
// then one bill. With aWarm the fonts are matched, the template parsed and a
// trial page made first, as the program does while the start timer waits. Prints the bill's
// nanoseconds, its processor nanoseconds and the warm-up's nanoseconds; -1 on
// failure.
int FirstBillChild(bool aWarm) {
  qint64 ns = -1;
  qint64 cpuNs = -1;
  qint64 warmNs = 0;
  {
    TBillRun run;
    if (run.Ok) {
      if (aWarm) {
        QElapsedTimer warm;
        warm.start();
        report::WarmUpFonts();
        run.DM->PreloadTemplate();
        warmNs = warm.nsecsElapsed();
      }
      QElapsedTimer clock;
      clock.start();
      const std::clock_t cpu = std::clock();
      if (run.DM->PrepareAusgabeDirekt(true).Ok() &&
          run.DM->DoReportPdf(cPdfDir, "bill.pdf", false).Ok()) {
        ns = clock.nsecsElapsed();
        cpuNs = qint64(double(std::clock() - cpu) * 1e9 / CLOCKS_PER_SEC);
      }
    }
  }
  std::printf("%lld %lld %lld\n", static_cast<long long>(ns), static_cast<long long>(cpuNs),
              static_cast<long long>(warmNs));
  return ns < 0 ? 1 : 0;
}

// Arg 1: warmed up as in a run of the program; arg 0: entirely cold. The
// counter warmup_ms is the warm-up's wall time, spent while the start timer
// waits.
void BM_FirstBillFreshProcess(benchmark::State& state) {
  const QString warm = QString::number(state.range(0));
  double cpuMs = 0;
  double warmMs = 0;
  for (auto _ : state) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {cChildFlag, warm});
    const QList<QByteArray> figures = child.waitForFinished(30000) && child.exitCode() == 0
                                          ? child.readAllStandardOutput().trimmed().split(' ')
                                          : QList<QByteArray>();
    bool ok = figures.size() == 3;
    const qint64 ns = ok ? figures[0].toLongLong(&ok) : -1;
    const qint64 cpuNs = ok ? figures[1].toLongLong(&ok) : -1;
    const qint64 warmNs = ok ? figures[2].toLongLong(&ok) : -1;
    if (!ok || ns < 0 || cpuNs < 0) {
      state.SkipWithError("the child made no bill");
      break;
    }
    state.SetIterationTime(double(ns) / 1e9);
    cpuMs += double(cpuNs) / 1e6;
    warmMs += double(warmNs) / 1e6;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
  state.counters["warmup_ms"] = benchmark::Counter(warmMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstBillFreshProcess)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The message window and picture decoding need the widget application object.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], cChildFlag) == 0)
    return FirstBillChild(std::strcmp(argv[2], "1") == 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
