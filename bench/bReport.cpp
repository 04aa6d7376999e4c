// One bill page: preparing it from the template and a bound record, and
// writing it as PDF (text layout, QR code, pictures, fonts).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>

#include "platform/report/uReport.h"
#include "platform/table/uClientDataSet.h"

namespace {

// Loads the bill template and binds a one-record table to it. Ok becomes true only when the
// constructor reaches its end, and both benchmarks skip with an error otherwise.
struct TBill {
  report::TReport Report;
  table::TClientDataSet Record;
  bool Ok = false;

  TBill() {
    QFile file(QStringLiteral(LUMO_BILL_TEMPLATE));
    // Returns early, leaving Ok false, when the template file cannot be opened or its bytes fail
    // to load.
    if (!file.open(QIODevice::ReadOnly) || !Report.LoadFromBytes(file.readAll()).Ok()) return;
    // One list both defines the string fields (100 characters each) and fills them, each with its
    // own name plus " Wert", so every field has a non-empty value.
    const QStringList names = {"AbsenderName",   "AbsenderZeile2", "AbsenderZeile3",
                               "DruckNr",        "RechnungsDatum", "TotalBetrag",
                               "KundenName",     "KundenStrasse",  "KundenPlzOrtschaft",
                               "EmpfaengerIBAN", "ReferenzNr"};
    for (const QString& name : names) Record.AddFieldDef(name, table::ftString, 100);
    Record.CreateDataSet();
    Record.Append();
    for (const QString& name : names) Record.FieldByName(name)->SetAsString(name + " Wert");
    Record.Post();
    // The record is bound under the name "Zahlschein". Object "Barcode2D1" then gets a fixed,
    // line-separated text as its content.
    Report.SetDataSet("Zahlschein", &Record);
    Report.FindObject("Barcode2D1")->Text =
        "SPC\n0200\n1\nCH4431999123000889012\nS\nMuster "
        "AG\nBahnhofstrasse\n7\n8001\nZuerich\nCH\n\n\n\n\n\n\n\n"
        "1949.75\nCHF\nS\nPia "
        "Muster\nMarktgasse\n28\n9400\nRorschach\nCH\nQRR\n210000000003139471430009017\n\nEPD";
    Ok = true;
  }
};

void BM_PrepareBill(benchmark::State& state) {
  TBill bill;
  // Called before the loop, so the timed loop is not entered.
  if (!bill.Ok) state.SkipWithError("template not loaded");
  for (auto _ : state) benchmark::DoNotOptimize(bill.Report.PrepareReport());
}
BENCHMARK(BM_PrepareBill);

// Each iteration prepares the page anew and exports it into the same byte array. The "bytes"
// counter reports the size of the last PDF.
void BM_PrepareAndExportPdf(benchmark::State& state) {
  TBill bill;
  if (!bill.Ok) state.SkipWithError("template not loaded");
  report::TPdfOptions options;
  options.Title = "Zahlschein";
  options.Author = "Lumosoft";
  QByteArray pdf;
  for (auto _ : state) {
    bill.Report.PrepareReport();
    benchmark::DoNotOptimize(report::ExportPdfToBytes(bill.Report.Prepared(), options, pdf));
  }
  state.counters["bytes"] = double(pdf.size());
}
BENCHMARK(BM_PrepareAndExportPdf)->Unit(benchmark::kMillisecond);

}  // namespace

// Picture decoding needs the application object of the GUI module.
int main(int argc, char** argv) {
  // Set before the application exists, so the run needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
