// The in-memory table at the size of a large suite file: 100 000 records,
// sorted by two fields, filtered by three terms, saved and loaded.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "platform/fs/uFs.h"
#include "platform/table/uTable.h"

using namespace table;

namespace {

// Shared by Fill and by each benchmark's count of items processed.
constexpr int cRecords = 100000;

// Reproducible pseudo-random numbers.
quint32 Next(quint32& aSeed) {
  // Linear congruential step with fixed constants. Dropping the low 8 bits leaves a 24-bit result,
  // and the fixed seed gives the same table on every run.
  aSeed = aSeed * 1664525u + 1013904223u;
  return aSeed >> 8;
}

// Each row draws five numbers: name index, name suffix 0 to 499, town index, an amount of 0.00 to
// 999.99 and a date of 43000 to 45999. Notiz carries the loop index, and Id is never set here.
void Fill(TClientDataSet& t) {
  const char* names[] = {"Meier",  "Müller", "Ammann", "Zürcher",
                         "Keller", "Weber",  "Huber",  "Schneider"};
  const char* towns[] = {"Bern", "Zürich", "Basel", "Luzern", "St. Gallen", "Chur", "Thun", "Biel"};
  t.AddFieldDef("Id", ftAutoInc);
  t.AddFieldDef("Name", ftString, 30);
  t.AddFieldDef("Ort", ftString, 20);
  t.AddFieldDef("Betrag", ftFloat);
  t.AddFieldDef("Datum", ftDate);
  t.AddFieldDef("Notiz", ftString, 60);
  t.CreateDataSet();
  quint32 seed = 4711;
  // The append loop runs between DisableControls and EnableControls, which must stay paired.
  t.DisableControls();
  for (int i = 0; i < cRecords; ++i) {
    t.Append();
    t.FieldByName("Name")->SetAsString(QString::fromUtf8(names[Next(seed) % 8]) +
                                       QString::number(Next(seed) % 500));
    t.FieldByName("Ort")->SetAsString(QString::fromUtf8(towns[Next(seed) % 8]));
    t.FieldByName("Betrag")->SetAsFloat((Next(seed) % 100000) / 100.0);
    t.FieldByName("Datum")->SetAsFloat(43000 + Next(seed) % 3000);
    t.FieldByName("Notiz")->SetAsString("Rechnung " + QString::number(i));
    t.Post();
  }
  t.EnableControls();
}

TClientDataSet& Table() {
  // The table is built on first use and never freed. Every benchmark using Table() shares these
  // 100000 records and restores any index or filter it changes.
  static TClientDataSet* t = [] {
    auto* ds = new TClientDataSet("cdsBench");
    Fill(*ds);
    return ds;
  }();
  return *t;
}

// A drive C: of our own for the file benchmarks.
QString BenchPath() {
  // The temporary folder lives for the process. Drive C is mapped to it once, on the first call,
  // and the returned drive-letter path points into it.
  static QTemporaryDir dir;
  static const bool mapped = [] {
    qputenv("LUMO_DRIVES", ("C=" + dir.path()).toUtf8());
    return true;
  }();
  (void)mapped;
  return "C:\\Bench.CDS";
}

// A fresh table per iteration, so both creation and filling are timed.
void BM_Append100000(benchmark::State& state) {
  for (auto _ : state) {
    TClientDataSet t;
    Fill(t);
    benchmark::DoNotOptimize(t.RecordCount());
  }
  state.SetItemsProcessed(state.iterations() * cRecords);
}
BENCHMARK(BM_Append100000)->Unit(benchmark::kMillisecond);

void BM_SortByTwoFields(benchmark::State& state) {
  TClientDataSet& t = Table();
  for (auto _ : state) {
    // Clearing the index is not timed, so each timed step sorts from plain order instead of
    // setting the same index twice.
    state.PauseTiming();
    t.SetIndexFieldNames("");
    state.ResumeTiming();
    t.SetIndexFieldNames("Ort;Name");
    benchmark::DoNotOptimize(t.RecNo());
  }
  // Cleared afterwards, so later benchmarks on the shared table see the plain order.
  t.SetIndexFieldNames("");
  state.SetItemsProcessed(state.iterations() * cRecords);
}
BENCHMARK(BM_SortByTwoFields)->Unit(benchmark::kMillisecond);

void BM_FilterThreeTerms(benchmark::State& state) {
  TClientDataSet& t = Table();
  // The filter text is set once; only switching it on is timed. shown holds the count from the
  // last iteration and is reported as a counter.
  t.SetFilter("UPPER(Name) LIKE UPPER('%er1%') AND Betrag > 100 AND Datum >= '01.01.2020'");
  int shown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    t.SetFiltered(false);
    state.ResumeTiming();
    t.SetFiltered(true);
    shown = t.RecordCount();
  }
  t.SetFiltered(false);
  state.counters["shown"] = shown;
  state.SetItemsProcessed(state.iterations() * cRecords);
}
BENCHMARK(BM_FilterThreeTerms)->Unit(benchmark::kMillisecond);

void BM_SaveToFile(benchmark::State& state) {
  TClientDataSet& t = Table();
  const QString path = BenchPath();
  for (auto _ : state) {
    if (!t.SaveToFile(path)) state.SkipWithError("save failed");
  }
  // The file size after the last save.
  state.counters["bytes"] = double(fs::FileSize(path));
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);

void BM_LoadFromFile(benchmark::State& state) {
  const QString path = BenchPath();
  // The file is written once from the shared table before the loop. Each iteration loads it into
  // the same table t, and the counter is 0 when t ends inactive.
  if (!Table().SaveToFile(path)) state.SkipWithError("save failed");
  TClientDataSet t;
  for (auto _ : state) {
    if (!t.LoadFromFile(path)) state.SkipWithError("load failed");
  }
  state.counters["records"] = t.Active() ? t.RecordCount() : 0;
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond);

void BM_SaveToBytes(benchmark::State& state) {
  TClientDataSet& t = Table();
  QByteArray data;
  for (auto _ : state) {
    // The same array is reused on every iteration.
    t.SaveToBytes(data);
    benchmark::DoNotOptimize(data.size());
  }
}
BENCHMARK(BM_SaveToBytes)->Unit(benchmark::kMillisecond);

void BM_LoadFromBytes(benchmark::State& state) {
  QByteArray data;
  // Bytes are produced once, outside the timed loop.
  Table().SaveToBytes(data);
  TClientDataSet t;
  for (auto _ : state) {
    if (!t.LoadFromBytes(data)) state.SkipWithError("load failed");
  }
}
BENCHMARK(BM_LoadFromBytes)->Unit(benchmark::kMillisecond);

}  // namespace
