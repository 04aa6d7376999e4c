// The runtime conversions on the hot paths: amounts, settings values, time stamps.
#include <benchmark/benchmark.h>

#include "platform/rtl/uRtl.h"

// The amount changes by 0.01 per iteration, so no two calls format the same value.
static void BM_FormatFloatAmount(benchmark::State& state) {
  double value = 1234.565;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rtl::FormatFloat("#0.00", value));
    value += 0.01;
  }
}
BENCHMARK(BM_FormatFloatAmount);

static void BM_TryStrToFloat(benchmark::State& state) {
  const QString text = " -12345.678e-2 ";
  double value = 0;
  for (auto _ : state) {
    // The same text is parsed every time; value is kept too, so the written result is not
    // discarded.
    benchmark::DoNotOptimize(rtl::TryStrToFloat(text, value));
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_TryStrToFloat);

static void BM_FormatDateTime(benchmark::State& state) {
  double value = 45000.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rtl::FormatDateTime("dd.mm.yyyy hh:nn:ss", value));
    // The stamp grows by 1/86400 per iteration, so successive stamps differ.
    value += 1.0 / 86400;
  }
}
BENCHMARK(BM_FormatDateTime);
