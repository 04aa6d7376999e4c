// The bill-text filter and the QR reference, as the bill run calls them per bill.
#include <benchmark/benchmark.h>

#include "app/uReferenceNumber_lm.h"
#include "text/uCheckString.h"

namespace {

// One short address line with umlauts, an ampersand and a slash, filtered once per iteration.
void BM_FilterToUFT8_AddressLine(benchmark::State& aState) {
  const TCheckString Check;
  const QString Line = QString::fromUtf16(u"Müller & Söhne AG, Bahnhofstrasse 12 / Zürich");
  for (auto _ : aState) benchmark::DoNotOptimize(Check.FilterToUFT8(Line));
}
BENCHMARK(BM_FilterToUFT8_AddressLine);

void BM_FilterToUFT8_Long(benchmark::State& aState) {
  const TCheckString Check;
  QString Text;
  while (Text.size() < aState.range(0))
    Text += QString::fromUtf16(u"Ärger über Straße // é ç \r\n 1234.50 ");
  // The repeated sample is cut to exactly range(0) characters, 1024 or 65536. Bytes count two per
  // character: 1024 characters report 2048 per iteration.
  Text.truncate(aState.range(0));
  for (auto _ : aState) benchmark::DoNotOptimize(Check.FilterToUFT8(Text));
  aState.SetBytesProcessed(aState.iterations() * Text.size() * 2);
}
BENCHMARK(BM_FilterToUFT8_Long)->Arg(1 << 10)->Arg(1 << 16);

// Two all-digit arguments of 10 and 16 characters.
void BM_ReferenceNumberNormal(benchmark::State& aState) {
  for (auto _ : aState)
    benchmark::DoNotOptimize(
        TReferenceNumber::ReferenceNumberNormal("1234567890", "1234567890123456"));
}
BENCHMARK(BM_ReferenceNumberNormal);

// Arguments with a hyphen, a letter and only three digits, timed apart from the all-digit case.
void BM_ReferenceNumberNormal_Failure(benchmark::State& aState) {
  for (auto _ : aState)
    benchmark::DoNotOptimize(TReferenceNumber::ReferenceNumberNormal("4711-A", "123"));
}
BENCHMARK(BM_ReferenceNumberNormal_Failure);

}  // namespace
