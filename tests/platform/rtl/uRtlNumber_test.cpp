// Number texts: the amounts on a bill go through FormatFloat, the settings files
// through FloatToStr / TryStrToFloat, so these tables pin the exact texts.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/rtl/uRtl.h"

using namespace rtl;

namespace {

// Resetting before and after each test keeps changed separators from leaking between tests.
class RtlNumber : public testing::Test {
 protected:
  void SetUp() override { ResetFormatSettings(); }
  void TearDown() override { ResetFormatSettings(); }
};

// One row of a table: a mask, the value to format and the exact text expected.
struct TFormatCase {
  const char* fMask;
  double fValue;
  const char* fExpected;
};

}  // namespace

// The value is first taken to 15 significant digits and then rounded half away from zero. For
// example, 1.005 is stored slightly below 1.005 but reads 1.00500000000000 at 15 digits and rounds
// to 1.01. A result of zero prints without a minus sign, as -0.001 gives "0.00". "#" prints
// nothing for a zero digit, so 0 under "#" gives an empty text.
TEST_F(RtlNumber, FormatFloatRoundsTheDecimalValueHalfAwayFromZero) {
  const TFormatCase cases[] = {
      // The doubles lie just below the written values; 15 digits decide.
      {"#0.00", 1.005, "1.01"},
      {"#0.00", 2.675, "2.68"},
      {"#0.00", 0.615, "0.62"},
      {"#0.00", 99.995, "100.00"},
      {"#0.00", 0.125, "0.13"},
      {"#0.00", -0.125, "-0.13"},
      {"#0.00", 0.124999, "0.12"},
      {"#0.00", -0.005, "-0.01"},
      {"#0.00", 0, "0.00"},
      {"#0.00", -0.0, "0.00"},
      {"#0.00", -0.001, "0.00"},
      {"#0.00", -0.004999, "0.00"},
      {"#0.00", 1234.5, "1234.50"},
      {"#0.00", -7.1, "-7.10"},
      {"#0.00", 0.5, "0.50"},
      {"#0.00", 1e17, "100000000000000000.00"},
      {"#0.0", 0.05, "0.1"},
      {"#0.0", -0.25, "-0.3"},
      {"#0.0", 12.34, "12.3"},
      {"0.00", 0.5, "0.50"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0", 0.4, "0"},
      {"0", -0.4, "0"},
      {"0", 123456789, "123456789"},
      {"#", 12.5, "13"},
      {"#", 0, ""},
      {"#", 0.4, ""},
      {"000", 7, "007"},
      {"000.0", -7, "-007.0"},
      {"#.##", 1, "1"},
      {"#.##", 1.5, "1.5"},
      {"#.##", 0.5, ".5"},
      {"0.0#", 1, "1.0"},
      {"0.0#", 1.25, "1.25"},
      {"0.0#", 1.255, "1.26"},
      {".00", 12.5, "12.50"},
      // Above 1E18 the mask cannot say more than the general form.
      {"0.00", 1e20, "1E20"},
  };
  for (const TFormatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "FormatFloat(\"" << c.fMask << "\", " << c.fValue << ")");
    EXPECT_EQ(FormatFloat(c.fMask, c.fValue), c.fExpected);
  }
}

// A ',' before the decimal point switches on grouping with the ThousandSeparator, which is "'" by
// default. Sections are positive;negative;zero: the negative section is printed without a sign,
// and the zero section is chosen after rounding, so 0.004 gives "null". An empty negative section
// falls back to the first section with a minus sign. "E+" always signs the exponent while "E-"
// signs only negatives, and the count of integer zeros sets the mantissa: under "00.0E+0", 1234
// becomes 12.3E+2.
TEST_F(RtlNumber, FormatFloatGroupsLiteralsSectionsAndExponents) {
  const TFormatCase cases[] = {
      {"#,##0.00", 1234567.891, "1'234'567.89"},
      {"#,##0.00", 999.999, "1'000.00"},
      {"#,##0.00", -1234.5, "-1'234.50"},
      {"#,##0.00", 0, "0.00"},
      {"#,##0.00", 123, "123.00"},
      {"#,##0", 123456, "123'456"},
      {"#,##0", 1000000, "1'000'000"},
      {"#0.00 'CHF'", 5, "5.00 CHF"},
      {"\"Fr. \"#0.00", 5, "Fr. 5.00"},
      {"#0.00 CHF", 5, "5.00 CHF"},
      {"'#0'0", 5, "#05"},
      {"'a;b'0", 5, "a;b5"},
      {"00-00", 1234, "12-34"},
      // The sign goes in front of everything in the positive section.
      {"CHF #0.00", -5, "-CHF 5.00"},
      {"#0.00;(#0.00)", -5, "(5.00)"},
      {"#0.00;(#0.00)", 5, "5.00"},
      {"#0.00;(#0.00)", -0.001, "0.00"},
      {"#0.00;(#0.00);'null'", 0, "null"},
      {"#0.00;(#0.00);'null'", -0.001, "null"},
      {"#0.00;(#0.00);'null'", 0.004, "null"},
      {"#0.00;;'null'", -5, "-5.00"},
      {"0.00E+00", 1234, "1.23E+03"},
      {"0.00E+00", 0.0001234, "1.23E-04"},
      {"0.00E+00", -1234, "-1.23E+03"},
      {"0.00E+00", 9.999, "1.00E+01"},
      {"0.00E+00", 0, "0.00E+00"},
      {"0.00E-00", 1234, "1.23E03"},
      {"0.00E-00", 0.0001234, "1.23E-04"},
      {"0.00e+00", 1234, "1.23e+03"},
      {"00.0E+0", 1234, "12.3E+2"},
      {"0.###E+000", 1500, "1.5E+003"},
      {"0.00E+00", 1e100, "1.00E+100"},
  };
  for (const TFormatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "FormatFloat(\"" << c.fMask << "\", " << c.fValue << ")");
    EXPECT_EQ(FormatFloat(c.fMask, c.fValue), c.fExpected);
  }
}

// NaN and infinity print as names whatever the mask says.
TEST_F(RtlNumber, NonFiniteValuesHaveNames) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FormatFloat("#0.00", nan), "NAN");
  EXPECT_EQ(FormatFloat("#0.00", inf), "INF");
  EXPECT_EQ(FormatFloat("#0.00", -inf), "-INF");
  EXPECT_EQ(FloatToStr(nan), "NAN");
  EXPECT_EQ(FloatToStr(-inf), "-INF");
}

// FloatToStr uses at most 15 significant digits. 999999999999999.9 rounds up to 16 digits and so
// switches to "1E15". Fixed notation reaches down to 0.0001, and beyond these bounds the exponent
// form is written without a plus sign or padding.
TEST_F(RtlNumber, FloatToStrIsTheShortestFormWithFifteenDigits) {
  const struct {
    double fValue;
    const char* fExpected;
  } cases[] = {
      {0.1, "0.1"},
      {100, "100"},
      {1.5, "1.5"},
      {-8.1, "-8.1"},
      {0.5, "0.5"},
      {123456.789, "123456.789"},
      {123456789012345, "123456789012345"},
      {1e15, "1E15"},
      {999999999999999.9, "1E15"},
      {-2.5e15, "-2.5E15"},
      {1e20, "1E20"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {1.5e-5, "1.5E-5"},
      {1e-6, "1E-6"},
      {-0.0, "0"},
      {0, "0"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {DBL_MAX, "1.79769313486232E308"},
      {5e-324, "4.94065645841247E-324"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "FloatToStr(" << c.fValue << ")");
    EXPECT_EQ(FloatToStr(c.fValue), c.fExpected);
  }
}

// Whitespace, a sign, and a missing integer part or fraction part (but not both) are accepted.
// 9007199254740993 is 2^53 + 1, a tie that rounds to the even 2^53. Underflow gives zero rather
// than an error.
TEST_F(RtlNumber, TryStrToFloatAcceptsTheOrdinaryNotation) {
  const struct {
    const char* fText;
    double fExpected;
  } cases[] = {
      {"1.5", 1.5},
      {" -1.5 ", -1.5},
      {"\t12\r\n", 12},
      {"+3", 3},
      {"00012", 12},
      {".5", 0.5},
      {"-.5", -0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1E+3", 1000},
      {"-1.5e-3", -0.0015},
      {"0.1", 0.1},
      {"8.1", 8.1},
      {"123456789012345678", 123456789012345678.0},
      // Correct rounding in hard cases.
      {"2.2250738585072011e-308", 2.2250738585072011e-308},
      {"9007199254740993", 9007199254740992.0},
      {"1.7976931348623157e308", DBL_MAX},
      // Too small to hold is zero, not an error.
      {"1e-400", 0},
      {"0e999999999999", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "TryStrToFloat(\"" << c.fText << "\")");
    double value = -99;
    ASSERT_TRUE(TryStrToFloat(c.fText, value));
    EXPECT_EQ(value, c.fExpected);
  }
}

// Overflow such as "1.8e308" is refused, unlike underflow. The names "INF" and "NAN" are not read
// back even though the formatting functions write them.
TEST_F(RtlNumber, TryStrToFloatRefusesEverythingElseAndKeepsTheValue) {
  const char* cases[] = {
      "",       " ",   "+",   "-",     ".",      "1,5",     "1'000", "1 000",
      "1.2.3",  "1e",  "1e+", "e5",    "0x10",   "1.5x",    "--1",   "+-1",
      "1.5 e3", "INF", "NAN", "1e400", "-1e400", "1.8e308", "1e5.5",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(testing::Message() << "TryStrToFloat(\"" << text << "\")");
    double value = 42;
    EXPECT_FALSE(TryStrToFloat(text, value));
    EXPECT_EQ(value, 42);
  }
  double value = 42;
  // Digits of other scripts are no digits here.
  EXPECT_FALSE(TryStrToFloat(QString::fromUtf8("\uFF11"), value));
  EXPECT_FALSE(TryStrToFloat(QString::fromUtf8("\u0661"), value));
}

// StrToFloatDef returns its default on failure, while StrToFloat throws EConvertError. A comma is
// not a decimal separator under the default settings.
TEST_F(RtlNumber, StrToFloatVariantsReportFailure) {
  EXPECT_EQ(StrToFloatDef("abc", 7.5), 7.5);
  EXPECT_EQ(StrToFloatDef(" 2.5", 7.5), 2.5);
  EXPECT_EQ(StrToFloat("2.5"), 2.5);
  EXPECT_THROW(StrToFloat("2,5"), EConvertError);
}

// Only optional whitespace, one sign and decimal digits are accepted. Values outside the int range
// are refused rather than wrapped, and a refused text leaves the 99 sentinel in place.
TEST_F(RtlNumber, TryStrToIntReadsDecimalDigitsWithinRange) {
  const struct {
    const char* fText;
    bool fOk;
    int fExpected;
  } cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {" -42 ", true, -42},
      {"+7", true, 7},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999999", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"1.0", false, 0},
      {"1e3", false, 0},
      {"12a", false, 0},
      {"0x10", false, 0},
      {"$10", false, 0},
      {"1 2", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "TryStrToInt(\"" << c.fText << "\")");
    int value = 99;
    EXPECT_EQ(TryStrToInt(c.fText, value), c.fOk);
    EXPECT_EQ(value, c.fOk ? c.fExpected : 99);
  }
}

// The 64-bit reader takes values beyond the int range, such as 3000000000, up to both qint64
// limits, and refuses one step past either limit.
TEST_F(RtlNumber, TryStrToInt64ReadsTheFullRange) {
  qint64 value = 0;
  ASSERT_TRUE(TryStrToInt64("9223372036854775807", value));
  EXPECT_EQ(value, std::numeric_limits<qint64>::max());
  ASSERT_TRUE(TryStrToInt64(" -9223372036854775808 ", value));
  EXPECT_EQ(value, std::numeric_limits<qint64>::min());
  ASSERT_TRUE(TryStrToInt64("3000000000", value));
  EXPECT_EQ(value, 3000000000LL);
  EXPECT_FALSE(TryStrToInt64("9223372036854775808", value));
  EXPECT_FALSE(TryStrToInt64("-9223372036854775809", value));
  EXPECT_FALSE(TryStrToInt64("", value));
  EXPECT_EQ(IntToStr(std::numeric_limits<qint64>::min()), "-9223372036854775808");
  EXPECT_EQ(IntToStr(-5), "-5");
}

// StrToIntDef returns its default on failure, while StrToInt throws on overflow.
TEST_F(RtlNumber, StrToIntVariantsReportFailure) {
  EXPECT_EQ(StrToIntDef("x", -1), -1);
  EXPECT_EQ(StrToIntDef("12", -1), 12);
  EXPECT_EQ(StrToInt(" 12 "), 12);
  EXPECT_THROW(StrToInt("2147483648"), EConvertError);
}

// With ',' as decimal separator and '.' for grouping, both the fixed and the exponent forms use
// the comma, and reading then refuses '.'.
TEST_F(RtlNumber, OtherSeparatorsChangeFormattingAndReading) {
  FormatSettings().DecimalSeparator = ',';
  FormatSettings().ThousandSeparator = '.';
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1.234,50");
  EXPECT_EQ(FormatFloat("#0.00", -7.1), "-7,10");
  EXPECT_EQ(FloatToStr(1.5), "1,5");
  EXPECT_EQ(FloatToStr(1.5e-5), "1,5E-5");
  double value = 0;
  ASSERT_TRUE(TryStrToFloat("1,5", value));
  EXPECT_EQ(value, 1.5);
  EXPECT_FALSE(TryStrToFloat("1.5", value));
  // Explicit settings win over the process-wide ones.
  TFormatSettings point;
  ASSERT_TRUE(TryStrToFloat("2.5", value, point));
  EXPECT_EQ(value, 2.5);
  EXPECT_FALSE(TryStrToFloat("2,5", value, point));
}

// These are the defaults that every fixture here restores around each test.
TEST_F(RtlNumber, ResetRestoresTheDefaults) {
  FormatSettings().DecimalSeparator = ',';
  FormatSettings().ShortDateFormat = "yyyy-mm-dd";
  ResetFormatSettings();
  const TFormatSettings& s = FormatSettings();
  EXPECT_EQ(s.DecimalSeparator, QChar('.'));
  EXPECT_EQ(s.ThousandSeparator, QChar('\''));
  EXPECT_EQ(s.DateSeparator, QChar('.'));
  EXPECT_EQ(s.ShortDateFormat, "dd.mm.yyyy");
  EXPECT_EQ(s.TimeSeparator, QChar(':'));
  EXPECT_EQ(s.LongTimeFormat, "hh:nn:ss");
}
