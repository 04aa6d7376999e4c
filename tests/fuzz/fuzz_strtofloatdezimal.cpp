// Tolerant number texts: never a crash, an unreadable text gives 0 with the flag set.
#include <cstdint>
#include <cstdlib>

#include "text/uZahl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  if (aSize < 1) return 0;
  const int Decimals = int(int8_t(aData[0]));
  const QString In =
      QString::fromUtf8(reinterpret_cast<const char*>(aData + 1), qsizetype(aSize - 1));
  static const TZahl cZahl{QString()};
  bool Fehler = false;
  const double Value = cZahl.StrToFloatDezimal(In, Decimals, Fehler);
  cZahl.StrToIntLumo(In);
  cZahl.FloatToStrLumo(Value);
  cZahl.Runden(Value, Decimals);
  cZahl.Abrunden(Value, Decimals);
  return 0;
}
