#include "text/uZahl.h"

#include <cmath>
#include <limits>

#include "platform/profile/uProfile.h"
#include "platform/rtl/uRtl.h"

namespace {

constexpr double cGrenze = 99999999.0;
constexpr qint64 cMaxStep = 1000000;

// 2^63: the whole numbers that the runtime's Trunc and Round can give.
constexpr long double cInt64Limit = 9223372036854775808.0L;

// The runtime's Trunc: towards zero, into a 64-bit integer; false when impossible.
bool TryTrunc(long double aValue, long double& aResult) {
  if (!std::isfinite(aValue)) return false;
  const long double t = std::trunc(aValue);
  if (t >= cInt64Limit || t < -cInt64Limit) return false;
  aResult = t;
  return true;
}

// 100 / step, with the step made positive and held between 1 and 1000000.
double Faktor(int aRappen) {
  qint64 Step = aRappen;
  if (Step < 0) Step = -Step;
  if (Step == 0) Step = 1;
  if (Step > cMaxStep) Step = cMaxStep;
  return 100.0 / double(Step);
}

int ReadStep(const QString& aFile, const QString& aKey, int aDefault) {
  int Value = 0;
  if (!rtl::TryStrToInt(profile::ReadString(aFile, QStringLiteral("Standard"), aKey, QString()),
                        Value))
    return aDefault;
  return Value <= 0 ? 1 : Value;
}

}  // namespace

TZahl::TZahl(const QString& aDataIniFilename)
    : fRundungKlein(ReadStep(aDataIniFilename, QStringLiteral("RundungKlein"), 1)),
      fRundungMittel(ReadStep(aDataIniFilename, QStringLiteral("RundungMittel"), 5)),
      fRundungGross(ReadStep(aDataIniFilename, QStringLiteral("RundungGross"), 5)) {}

double TZahl::Runden(double aQuellZahl, int aRappen) const {
  long double Whole = 0;
  if (aQuellZahl > cGrenze || aQuellZahl < -cGrenze)
    return TryTrunc(aQuellZahl, Whole) ? double(Whole) : aQuellZahl;
  const long double f = Faktor(aRappen);
  const long double h = aQuellZahl >= 0 ? 0.5L : -0.5L;
  // Extended precision: 1.025 is stored just below 1.025 and must stay below the half.
  if (!TryTrunc(static_cast<long double>(aQuellZahl) * f + h, Whole)) return aQuellZahl;
  return double(Whole / f);
}

double TZahl::Abrunden(double aQuellZahl, int aRappen) const {
  long double Whole = 0;
  if (aQuellZahl > cGrenze || aQuellZahl < -cGrenze)
    return TryTrunc(aQuellZahl, Whole) ? double(Whole) : cGrenze;
  const long double f = Faktor(aRappen);
  // The small addend absorbs the representation error of decimal fractions (1.15).
  if (!TryTrunc(static_cast<long double>(aQuellZahl) * f + 0.00001L, Whole)) return aQuellZahl;
  return double(Whole / f);
}

double TZahl::StrToFloatDezimal(const QString& aQuellFeld, int aDezimalstellen,
                                bool& aFehler) const {
  aFehler = false;
  QString s = rtl::Trim(aQuellFeld);
  // At most two commas count as decimal points.
  for (int k = 0; k < 2; ++k) {
    const int p = s.indexOf(QChar(','));
    if (p >= 0) s[p] = QChar('.');
  }
  const int First = s.indexOf(QChar('.'));
  const int Second = First >= 0 ? s.indexOf(QChar('.'), First + 1) : -1;
  if (Second >= 0) s.truncate(Second);
  if (s.isEmpty()) s = QStringLiteral("0");

  double Value = 0;
  if (!rtl::TryStrToFloat(s, Value)) {
    aFehler = true;
    Value = 0;
  }
  if (aDezimalstellen == 0) return Value;

  // Extended precision as the runtime computes it: 12.345 is stored just above
  // 12.345, so two decimals give 12.35.
  const long double p = std::pow(10.0L, static_cast<long double>(aDezimalstellen));
  const long double Scaled = static_cast<long double>(Value) * p;
  if (!std::isfinite(Scaled) || std::fabs(Scaled) >= cInt64Limit || p == 0) {
    aFehler = true;
    return Value;
  }
  const long double Rounded = std::nearbyint(Scaled);  // halves to even
  const double Result = double(Rounded / p);
  if (!std::isfinite(Result)) {
    aFehler = true;
    return Value;
  }
  return Result;
}

double TZahl::StrToFloatLumoGerundet(const QString& aQuellFeld) const {
  bool Fehler = false;
  return StrToFloatDezimal(aQuellFeld, 2, Fehler);
}

int TZahl::StrToIntLumo(const QString& aQuellFeld) const {
  bool Fehler = false;
  const double Value = std::nearbyint(StrToFloatDezimal(aQuellFeld, 0, Fehler));
  if (!std::isfinite(Value) || Value > std::numeric_limits<int>::max() ||
      Value < std::numeric_limits<int>::min())
    return 0;
  return int(Value);
}

QString TZahl::FloatToStrLumo(double aValue) const {
  return rtl::FormatFloat(QStringLiteral("#0.00"), aValue);
}
