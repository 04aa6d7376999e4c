// The bill-text filter on arbitrary UTF-16 code units (lone surrogates included).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "text/uCheckString.h"

namespace {

bool IsAllowed(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
         QStringView(u" '()+,-./:?").contains(c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  QString In(qsizetype(aSize / 2), Qt::Uninitialized);
  std::memcpy(In.data(), aData, (aSize / 2) * 2);
  const TCheckString Check;
  const QString Out = Check.FilterToUFT8(In);
  if (Out.size() > 2 * In.size()) std::abort();
  for (QChar c : Out)
    if (!IsAllowed(c)) std::abort();
  // The neighbours the bill run uses on the same texts.
  Check.AdressFelderAufKleinGross(In);
  Check.WertKurzVariante(In);
  QString Teil;
  Check.CheckIBAN(In, Teil);
  Check.PlausiTest_TeilnehmerNr(In);
  QStringList Teile(4);
  if (Check.StringMitGrenzZeichenResultArray(In, QChar(','), Teile) > 4) std::abort();
  return 0;
}
