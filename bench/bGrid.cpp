// The grid look over larger tables: the column optimisation scans every
// record, the search filter is built once and applied to every record.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/table/uClientDataSet.h"
#include "platform/widgets/uVclDb.h"
#include "platform/widgets/uVclForms.h"
#include "ui/uDbGridUtil.h"
#include "ui/uLumolookDBGrid.h"

namespace {

// Creates the widget application at most once per process; later calls find the instance and do
// nothing. argc and argv are static because QApplication keeps references to them for its whole
// life.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "bGrid";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) {
    // Set before the application is built, since the platform is chosen at construction; the run
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
  }
}

// Six fields of mixed types, then aRecords rows. Ort is "Zürich" when i % 3 is 0 (i = 0, 3, 6) and
// "Basel" otherwise; Aktiv is true for odd i.
void Fill(table::TClientDataSet& aData, int aRecords) {
  aData.AddFieldDef("Nr", table::ftInteger);
  aData.AddFieldDef("Name", table::ftString, 40);
  aData.AddFieldDef("Ort", table::ftString, 30);
  aData.AddFieldDef("Betrag", table::ftFloat);
  aData.AddFieldDef("Datum", table::ftDate);
  aData.AddFieldDef("Aktiv", table::ftBoolean);
  aData.CreateDataSet();
  for (int i = 0; i < aRecords; ++i) {
    aData.Append();
    aData.FieldByName("Nr")->SetAsInteger(i);
    aData.FieldByName("Name")->SetAsString(QString("Kunde Nummer %1").arg(i));
    aData.FieldByName("Ort")->SetAsString(i % 3 ? "Basel" : "Zürich");
    aData.FieldByName("Betrag")->SetAsFloat(i * 1.25);
    aData.FieldByName("Datum")->SetAsDateTime(40000 + i % 365);
    aData.FieldByName("Aktiv")->SetAsBoolean(i % 2);
    aData.Post();
  }
}

// The table, form and a 900 by 400 grid are built before the loop, so only OptimierungAlles is
// timed. Items count one per record per iteration: 3 iterations over 10000 records report 30000.
void BM_OptimierungAlles(benchmark::State& aState) {
  EnsureApplication();
  table::TClientDataSet data;
  Fill(data, int(aState.range(0)));
  vcl::TForm form(nullptr);
  auto* grid = new vcl::TDBGrid(&form);
  grid->SetBounds(0, 0, 900, 400);
  grid->SetDataSet(&data);
  TLumolookDBGrid look;
  for (auto _ : aState) look.OptimierungAlles(grid, 1.0, false);
  aState.SetItemsProcessed(aState.iterations() * aState.range(0));
}
BENCHMARK(BM_OptimierungAlles)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Each iteration builds the filter from the search value, applies it, counts the matches and turns
// the filter off again, so every iteration starts unfiltered.
void BM_SearchFilter(benchmark::State& aState) {
  EnsureApplication();
  table::TClientDataSet data;
  Fill(data, int(aState.range(0)));
  vcl::TForm form(nullptr);
  auto* grid = new vcl::TDBGrid(&form);
  grid->SetDataSet(&data);
  const TDbGridUtil util;
  for (auto _ : aState) {
    data.SetFilter(util.FilterVorbereitenProSuchwert(grid, "kunde 12.5"));
    data.SetFiltered(true);
    // Keeps the count, so the filter is really evaluated.
    benchmark::DoNotOptimize(data.RecordCount());
    data.SetFiltered(false);
  }
  aState.SetItemsProcessed(aState.iterations() * aState.range(0));
}
BENCHMARK(BM_SearchFilter)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
