#include "text/uZahl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/uTempDrives.h"

namespace {

constexpr double cNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double cInf = std::numeric_limits<double>::infinity();

// No settings file: the default steps.
const TZahl& Zahl() {
  static const TZahl cZahl{QString()};
  return cZahl;
}

struct TRoundCase {
  double In;
  int Rappen;
  double Out;
};

std::string Show(const TRoundCase& c) {
  char Text[80];
  std::snprintf(Text, sizeof Text, "%.17g step %d", c.In, c.Rappen);
  return Text;
}

void ExpectSame(double aActual, double aExpected) {
  if (std::isnan(aExpected))
    EXPECT_TRUE(std::isnan(aActual)) << aActual;
  else
    EXPECT_DOUBLE_EQ(aActual, aExpected);
}

TEST(TZahlRunden, Cases) {
  const TRoundCase Cases[] = {
      {1.234, 5, 1.25},
      {1.224, 5, 1.20},
      {-1.225, 5, -1.25},  // the stored double lies just beyond -1.225
      {1.025, 5, 1.00},    // just below 1.025: only extended precision keeps it below the half
      {0.125, 5, 0.15},    // an exact half goes away from zero
      {-0.125, 5, -0.15},
      {2.5, 100, 3},
      {-2.5, 100, -3},
      {1.234, 0, 1.23},  // step 0 is step 1
      {1.235, 1, 1.24},
      {1.234, -5, 1.25},
      {1.23456, 2000000, 0},  // step cut to 1000000: multiples of 10000
      {6000, 2000000, 10000},
      {7.77, std::numeric_limits<int>::min(), 0},
      {99999999, 5, 99999999},
      {123456789.87, 5, 123456789},  // beyond +-99999999: integer part only
      {-123456789.87, 1, -123456789},
      {1e300, 5, 1e300},  // no integer part can be formed: unchanged
      {cInf, 5, cInf},
      {-cInf, 5, -cInf},
      {cNaN, 5, cNaN},
  };
  for (const TRoundCase& c : Cases) {
    SCOPED_TRACE(Show(c));
    ExpectSame(Zahl().Runden(c.In, c.Rappen), c.Out);
  }
}

TEST(TZahlAbrunden, Cases) {
  const TRoundCase Cases[] = {
      {1.29, 5, 1.25},
      {1.15, 5, 1.15},  // the small addend keeps 1.15 at 1.15
      {-1.27, 5, -1.25},
      {0.07, 5, 0.05},
      {1.99, 100, 1},
      {-1.99, 100, -1},
      {1.239, 0, 1.23},
      {123456789.87, 5, 123456789},
      {-123456789.87, 5, -123456789},
      {1e300, 5, 99999999},  // no integer part can be formed
      {cInf, 5, 99999999},
      {-cInf, 5, 99999999},
      {cNaN, 5, cNaN},
  };
  for (const TRoundCase& c : Cases) {
    SCOPED_TRACE(Show(c));
    ExpectSame(Zahl().Abrunden(c.In, c.Rappen), c.Out);
  }
}

TEST(TZahlText, StrToFloatDezimal) {
  struct {
    const char* In;
    int Decimals;
    double Out;
    bool Fehler;
  } const Cases[] = {
      {"  12,345 ", 2, 12.35, false},  // 12.345 is stored just above: extended precision
      {"1.234.56", 2, 1.23, false},
      {"1,234,56", 2, 1.23, false},
      {"12,5,3,4", 2, 12.5, false},  // two commas become points, the text ends at the second
      {"1234.5678", -2, 1200, false},
      {"0.125", 2, 0.12, false},  // an exact half goes to the even neighbour
      {"-7.125", 2, -7.12, false},
      {"0.135", 2, 0.14, false},
      {"1,5", 0, 1.5, false},  // 0 decimals: no rounding at all
      {"1.5e3", 2, 1500, false},
      {"abc", 2, 0, true},
      {"12abc", 2, 0, true},
      {"", 2, 0, false},
      {"   ", 2, 0, false},
      {"1e400", 2, 0, true},      // no double
      {"1e300", 2, 1e300, true},  // too large to round: kept unrounded
      {"5", 400, 5, true},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(std::string("'") + c.In + "' decimals " + std::to_string(c.Decimals));
    bool Fehler = !c.Fehler;
    EXPECT_DOUBLE_EQ(Zahl().StrToFloatDezimal(c.In, c.Decimals, Fehler), c.Out);
    EXPECT_EQ(Fehler, c.Fehler);
  }
}

TEST(TZahlText, ShortForms) {
  EXPECT_DOUBLE_EQ(Zahl().StrToFloatLumoGerundet("12,345"), 12.35);
  EXPECT_DOUBLE_EQ(Zahl().StrToFloatLumoGerundet("abc"), 0);
  struct {
    const char* In;
    int Out;
  } const Cases[] = {
      {"1,5", 2},
      {"2.5", 2},
      {"3.5", 4},
      {"4.5", 4},
      {"-2.5", -2},
      {"7.49", 7},
      {"abc", 0},
      {"1e10", 0},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int>::min()},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.In);
    EXPECT_EQ(Zahl().StrToIntLumo(c.In), c.Out);
  }
}

TEST(TZahlText, FloatToStrLumo) {
  struct {
    double In;
    const char* Out;
  } const Cases[] = {
      {0, "0.00"},     {1234.5, "1234.50"}, {-7.1, "-7.10"},
      {0.005, "0.01"}, {-0.001, "0.00"},    {1234567.891, "1234567.89"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Out);
    EXPECT_EQ(Zahl().FloatToStrLumo(c.In).toStdString(), c.Out);
  }
}

// --- the steps from the data settings file ------------------------------------------------

TEST(TZahlSteps, ReadFromTheDataSettingsFile) {
  struct {
    const char* Content;  // nullptr: no file
    int Klein, Mittel, Gross;
  } const Cases[] = {
      {nullptr, 1, 5, 5},
      {"[Other]\nRundungKlein=7\n", 1, 5, 5},
      {"[Standard]\nRundungKlein=2\nRundungMittel=0\nRundungGross=abc\n", 2, 1, 5},
      {"[Standard]\nRundungKlein=-5\nRundungMittel= 10 \nRundungGross=2.5\n", 1, 10, 5},
      {"[STANDARD]\nrundungklein=3\nRundungGross=\n", 3, 5, 5},
  };
  const QString File = QStringLiteral("C:\\RORIDUZ\\DATA1001\\data.ini");
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Content ? c.Content : "no file");
    TTempDrives Drives;
    if (c.Content)
      TTempDrives::WriteNative(Drives.Native("C", "RORIDUZ/DATA1001/data.ini"), c.Content);
    const TZahl Zahl(File);
    EXPECT_EQ(Zahl.RundungKlein(), c.Klein);
    EXPECT_EQ(Zahl.RundungMittel(), c.Mittel);
    EXPECT_EQ(Zahl.RundungGross(), c.Gross);
  }
}

TEST(TZahlSteps, ReadOnceAtConstruction) {
  TTempDrives Drives;
  const QString Native = Drives.Native("C", "RORIDUZ/DATA1001/data.ini");
  TTempDrives::WriteNative(Native, "[Standard]\nRundungMittel=10\n");
  const TZahl Zahl(QStringLiteral("C:\\RORIDUZ\\DATA1001\\data.ini"));
  TTempDrives::WriteNative(Native, "[Standard]\nRundungMittel=20\n");
  EXPECT_EQ(Zahl.RundungMittel(), 10);
}

}  // namespace
