// The loose-date routine: whatever is typed, the result is a valid Lumo date.
#include <cstdint>
#include <cstdlib>

#include "platform/rtl/uRtl.h"
#include "text/uDatum.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  if (aSize < 6) return 0;
  // The first six bytes are the defaults; the rest is the typed text.
  const uint16_t Tag = uint16_t(aData[0] | aData[1] << 8);
  const uint16_t Monat = uint16_t(aData[2] | aData[3] << 8);
  const uint16_t Jahr = uint16_t(aData[4] | aData[5] << 8);
  const QString In =
      QString::fromUtf8(reinterpret_cast<const char*>(aData + 6), qsizetype(aSize - 6));
  static const bool cClockSet = [] {
    rtl::SetClock([] { return rtl::EncodeDate(2025, 6, 15); });
    return true;
  }();
  (void)cClockSet;
  const TDatum Datum;
  const QString Out = Datum.DatumPlausiInDatumDef(In, Tag, Monat, Jahr);
  try {
    Datum.DatumLumoInDate(Out);
  } catch (const rtl::EConvertError&) {
    std::abort();
  }
  if (Out.size() != 10) std::abort();
  Datum.IsNearDatum(In);
  Datum.DatumZeitStrInternationalInDateTime(In);
  return 0;
}
