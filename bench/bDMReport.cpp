// One bill through the bill report module, as a run of the program makes it:
// the hand-over file read, the QR code built, the page prepared from the
// installed template, and the PDF written to disk.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "app/uDMReportZahlschein.h"
#include "env/uInitAll.h"
#include "env/uInitAllVcl.h"
#include "env/uLumo_Common.h"
#include "env/uRegistries.h"
#include "platform/fs/uFs.h"
#include "ui/uLumoMessage.h"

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
    qputenv("LUMO_DRIVES", ("C=" + Drive.path()).toUtf8());
    qputenv("LUMO_EXE", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
    QFile templ(QStringLiteral(LUMO_BILL_TEMPLATE));
    if (!templ.open(QIODevice::ReadOnly) ||
        !WriteNative(Drive.path() + "/RORIDUZ/ReportZahlschein.fr3", templ.readAll()))
      return;
    // Messages would wait for a person; a run has none.
    SetLumoMessageSink([](const TLumoMessageRequest&) {});
    Registries.emplace("C:\\RORIDUZ\\ZAHLSCHEIN.EXE", QStringList());
    DM = new TDMReportZahlschein();
    Ok = WriteNative(fs::ToNativePath(DM->PathFileNameZahlschein()), cHandover);
  }
  ~TBillRun() {
    FreeAndNil(DM);
    Registries.reset();
    SetLumoMessageSink({});
  }
};

void BM_PrepareAusgabeDirekt(benchmark::State& state) {
  TBillRun run;
  if (!run.Ok) state.SkipWithError("set-up failed");
  for (auto _ : state)
    if (!run.DM->PrepareAusgabeDirekt(true)) state.SkipWithError("not prepared");
}
BENCHMARK(BM_PrepareAusgabeDirekt)->Unit(benchmark::kMillisecond);

void BM_PrepareAndDoReportPdf(benchmark::State& state) {
  TBillRun run;
  if (!run.Ok) state.SkipWithError("set-up failed");
  for (auto _ : state) {
    if (!run.DM->PrepareAusgabeDirekt(true) || !run.DM->DoReportPdf(cPdfDir, "bill.pdf", false))
      state.SkipWithError("no PDF");
  }
  state.counters["bytes"] = double(fs::FileSize(cPdfDir + "\\bill.pdf"));
}
BENCHMARK(BM_PrepareAndDoReportPdf)->Unit(benchmark::kMillisecond);

}  // namespace

// The message window and picture decoding need the widget application object.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
