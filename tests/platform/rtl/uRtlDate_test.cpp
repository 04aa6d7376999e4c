// Date-time values: days since 30.12.1899, the fraction the time of day.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/uRtl.h"

using namespace rtl;

namespace {

// Today is 15.06.2025 10:00 for every test here.
class RtlDate : public testing::Test {
 protected:
  // Each test starts from the default separators and formats, and from a clock frozen at
  // 15.06.2025 10:00. Texts without a year, such as "15.6" in the TryStrToDate table, therefore
  // always take the year 2025.
  void SetUp() override {
    ResetFormatSettings();
    SetClock([] { return EncodeDate(2025, 6, 15) + EncodeTime(10, 0, 0, 0); });
  }
  // An empty function hands the clock back to the system time. Resetting the settings again undoes
  // tests that change FormatSettings(), such as DateSeparator, so those changes do not reach the
  // next test.
  void TearDown() override {
    SetClock({});
    ResetFormatSettings();
  }
};

struct TYmd {
  int fYear;
  int fMonth;
  int fDay;
};

// The fields start at zero before DecodeDate fills them; the out-of-range test expects them to
// compare as 0.0.0.
TYmd Decoded(TDateTime aValue) {
  TYmd result{};
  DecodeDate(aValue, result.fYear, result.fMonth, result.fDay);
  return result;
}

// An AssertionResult is used instead of a bool so that a failure prints the raw serial next to the
// date it decoded to, in day.month.year order.
testing::AssertionResult IsDate(TDateTime aValue, int aYear, int aMonth, int aDay) {
  const TYmd d = Decoded(aValue);
  if (d.fYear == aYear && d.fMonth == aMonth && d.fDay == aDay) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << aValue << " decodes to " << d.fDay << "." << d.fMonth << "." << d.fYear;
}

}  // namespace

// Each anchor is checked in both directions and for its weekday. Serial 60 is 28.02.1900 and 61 is
// 01.03.1900, so there is no 29.02.1900. Serials -693593 and 2958465 are 01.01.0001 and
// 31.12.9999, the first and last days accepted. The weekday numbers run 1 to 7, with 30.12.1899 as
// 7 and the next day as 1.
TEST_F(RtlDate, AnchorsEncodeAndDecode) {
  const struct {
    int fSerial;
    int fYear, fMonth, fDay;
    int fDayOfWeek;
  } cases[] = {
      {0, 1899, 12, 30, 7},       {1, 1899, 12, 31, 1},  {2, 1900, 1, 1, 2},
      {60, 1900, 2, 28, 4},       {61, 1900, 3, 1, 5},   {36526, 2000, 1, 1, 7},
      {45000, 2023, 3, 15, 4},    {-1, 1899, 12, 29, 6}, {-693593, 1, 1, 1, 2},
      {2958465, 9999, 12, 31, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.fSerial << " = " << c.fDay << "." << c.fMonth << "." << c.fYear);
    EXPECT_EQ(EncodeDate(c.fYear, c.fMonth, c.fDay), c.fSerial);
    EXPECT_TRUE(IsDate(c.fSerial, c.fYear, c.fMonth, c.fDay));
    EXPECT_EQ(DayOfWeek(c.fSerial), c.fDayOfWeek);
  }
}

// The span 1600 to 2400 covers the leap centuries 1600, 2000 and 2400 and the non-leap centuries
// 1700, 1800, 1900, 2100, 2200 and 2300. Every valid day must encode to exactly one more than the
// day before.
TEST_F(RtlDate, EveryDayFrom1600To2400RoundTrips) {
  // The walk starts from the day before 01.01.1600, so the first day in the loop is also checked
  // as previous + 1.
  TDateTime previous = EncodeDate(1600, 1, 1) - 1;
  int weekDay = DayOfWeek(previous);
  for (int year = 1600; year <= 2400; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const int days = DaysInAMonth(year, month);
      for (int day = 1; day <= days; ++day) {
        TDateTime value = 0;
        ASSERT_TRUE(TryEncodeDate(year, month, day, value)) << day << "." << month << "." << year;
        ASSERT_EQ(value, previous + 1) << day << "." << month << "." << year;
        ASSERT_TRUE(IsDate(value, year, month, day));
        // The weekday steps through 1..7 and wraps: 7 % 7 + 1 gives 1, and 3 % 7 + 1 gives 4.
        weekDay = weekDay % 7 + 1;
        ASSERT_EQ(DayOfWeek(value), weekDay) << day << "." << month << "." << year;
        previous = value;
      }
      // The first day past the month's end must be refused, and the -7 sentinel proves that a
      // failing TryEncodeDate leaves its output untouched.
      TDateTime untouched = -7;
      ASSERT_FALSE(TryEncodeDate(year, month, days + 1, untouched)) << month << "." << year;
      ASSERT_EQ(untouched, -7);
    }
  }
}

// Years divisible by 4 are leap years, except century years not divisible by 400: 1900 and 2100
// are not leap years, while 1600 and 2000 are.
TEST_F(RtlDate, LeapYearsFollowTheGregorianRule) {
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_TRUE(IsLeapYear(1600));
  EXPECT_EQ(DaysInAMonth(1900, 2), 28);
  EXPECT_EQ(DaysInAMonth(2000, 2), 29);
  // An impossible month gives 0 days rather than an exception.
  EXPECT_EQ(DaysInAMonth(2023, 13), 0);

  TDateTime value = 0;
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, value));
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29, value));
  // EncodeDate throws EConvertError where TryEncodeDate would return false.
  EXPECT_THROW(EncodeDate(2024, 2, 31), EConvertError);
  // Years are valid only from 1 to 9999, which matches the two bounds in the anchor table.
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, value));
  EXPECT_FALSE(TryEncodeDate(10000, 1, 1, value));
  EXPECT_FALSE(TryEncodeDate(2024, 0, 1, value));
  EXPECT_FALSE(TryEncodeDate(2024, 13, 1, value));
  EXPECT_FALSE(TryEncodeDate(2024, 1, 0, value));
}

// A time is a fraction of a day: 6 hours is 6/24 = 0.25.
TEST_F(RtlDate, TimesEncodeAndDecodeToTheMillisecond) {
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  TDateTime value = 0;
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, value));
  EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, value));
  EXPECT_FALSE(TryEncodeTime(0, 0, 60, 0, value));
  EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, value));
  EXPECT_FALSE(TryEncodeTime(-1, 0, 0, 0, value));
  EXPECT_THROW(EncodeTime(25, 0, 0, 0), EConvertError);

  // Every second of a late day, with varying milliseconds, comes back exactly.
  const TDateTime day = EncodeDate(9999, 12, 31);
  for (int second = 0; second < 86400; ++second) {
    // The milliseconds vary by second * 37 % 1000. For example, second 3661 is 01:01:01 and gets
    // 135457 % 1000 = 457 ms.
    const int h = second / 3600, n = second / 60 % 60, s = second % 60, ms = second * 37 % 1000;
    int hh = -1, nn = -1, ss = -1, zz = -1;
    const TDateTime stamp = day + EncodeTime(h, n, s, ms);
    DecodeTime(stamp, hh, nn, ss, zz);
    ASSERT_TRUE(hh == h && nn == n && ss == s && zz == ms)
        << h << ":" << n << ":" << s << "." << ms << " came back as " << hh << ":" << nn << ":"
        << ss << "." << zz;
    // No time of the day may push the decoded date into the next day.
    ASSERT_TRUE(IsDate(stamp, 9999, 12, 31));
  }
}

// 45000.99999999999 lies a tiny fraction short of midnight after 15.03.2023. Rounding to whole
// milliseconds first makes it 16.03.2023 00:00:00.000, and the date, the text, the weekday (5, one
// after the 4 of 15.03.2023) and DateTimeToStr all agree. DateTimeToStr leaves out a time that
// rounds to zero.
TEST_F(RtlDate, DecodingRoundsToWholeMillisecondsFirst) {
  EXPECT_TRUE(IsDate(45000.99999999999, 2023, 3, 16));
  EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", 45000.99999999999),
            "16.03.2023 00:00:00.000");
  EXPECT_EQ(DayOfWeek(45000.99999999999), 5);
  EXPECT_EQ(DateTimeToStr(45000.99999999999), "16.03.2023");
  // 23:59:59.999 must stay on the 15th, so the rounding is to milliseconds, not to seconds.
  const TDateTime lastMilli = 45000 + EncodeTime(23, 59, 59, 999);
  EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", lastMilli), "15.03.2023 23:59:59.999");
  // A tenth of a second written as 1/864000 day is not exact in binary.
  EXPECT_EQ(FormatDateTime("hh:nn:ss.zzz", 45000 + 1.0 / 864000), "00:00:00.100");
}

// For negative values the integer part gives the day and the size of the fraction gives the time.
// -1.25 is day -1 (29.12.1899) at 0.25, which is 06:00. -0.75 is day 0 (30.12.1899) at 0.75, which
// is 18:00. Reading "29.12.1899 06:00" back yields -1.25, not -0.75.
TEST_F(RtlDate, NegativeValuesKeepTheTimeInTheFractionsSize) {
  EXPECT_TRUE(IsDate(-1.25, 1899, 12, 29));
  int h = 0, n = 0, s = 0, ms = 0;
  DecodeTime(-1.25, h, n, s, ms);
  EXPECT_EQ(h, 6);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn", -1.25), "29.12.1899 06:00");
  EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn", -0.75), "30.12.1899 18:00");
  TDateTime value = 0;
  ASSERT_TRUE(TryStrToDateTime("29.12.1899 06:00", value));
  EXPECT_EQ(value, -1.25);
}

// 2958466 is one day past 31.12.9999 and -693594 one day before 01.01.0001. These, the huge
// values, NaN and infinity all give zero fields, a zero text, weekday 0 and an invalid QDateTime.
TEST_F(RtlDate, ValuesOutsideTheCalendarDecodeToZeros) {
  const double cases[] = {1e10,
                          -1e10,
                          2958466,
                          -693594,
                          std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
  for (double value : cases) {
    SCOPED_TRACE(testing::Message() << value);
    EXPECT_TRUE(IsDate(value, 0, 0, 0));
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy", value), "00.00.0000");
    EXPECT_EQ(DayOfWeek(value), 0);
    EXPECT_FALSE(ToQDateTime(value).isValid());
  }
}

// The masks are case-insensitive. "mm" directly after an hour means minutes. "/" prints the
// DateSeparator, which is "." by default. Quoted text is copied literally, "z" prints the
// milliseconds without padding, and an empty mask gives the date and time together.
TEST_F(RtlDate, FormatDateTimeMasks) {
  const TDateTime value = EncodeDate(2023, 3, 5) + EncodeTime(7, 8, 9, 45);
  const struct {
    const char* fMask;
    const char* fExpected;
  } cases[] = {
      {"dd.mm.yyyy", "05.03.2023"},
      {"DD.MM.YYYY", "05.03.2023"},
      {"d.m.yy", "5.3.23"},
      {"yyyy-mm-dd_hh-nn-ss", "2023-03-05_07-08-09"},
      {"dd.mm.yyyy hh:nn:ss", "05.03.2023 07:08:09"},
      {"h:n:s", "7:8:9"},
      {"hh:mm", "07:08"},
      {"HH:MM", "07:08"},
      {"hh:nn dd.mm", "07:08 05.03"},
      {"hh 'x' mm", "07 x 08"},
      {"zzz", "045"},
      {"z", "45"},
      {"yyyy/mm/dd", "2023.03.05"},
      {"'dd' dd", "dd 05"},
      {"\"at\" hh", "at 07"},
      {"", "05.03.2023 07:08:09"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "FormatDateTime(\"" << c.fMask << "\")");
    EXPECT_EQ(FormatDateTime(c.fMask, value), c.fExpected);
  }
  // "yy" keeps the last two digits of the year, and "yyyy" pads to four digits.
  EXPECT_EQ(FormatDateTime("yy", EncodeDate(2005, 1, 1)), "05");
  EXPECT_EQ(FormatDateTime("yyyy", EncodeDate(987, 1, 1)), "0987");
}

TEST_F(RtlDate, DateAndTimeTextsFollowTheSettings) {
  const TDateTime date = EncodeDate(2025, 3, 5);
  const TDateTime stamp = date + EncodeTime(7, 8, 9, 0);
  EXPECT_EQ(DateToStr(stamp), "05.03.2025");
  EXPECT_EQ(TimeToStr(stamp), "07:08:09");
  EXPECT_EQ(DateTimeToStr(stamp), "05.03.2025 07:08:09");
  // With a zero time part, DateTimeToStr writes only the date.
  EXPECT_EQ(DateTimeToStr(date), "05.03.2025");

  // FormatSettings() returns the settings used by the whole process, which can be changed in place
  // and are reset by TearDown. Here "/" in the mask prints '/' and ":" prints '.'.
  FormatSettings().DateSeparator = '/';
  FormatSettings().TimeSeparator = '.';
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", stamp), "05/03/2025 07.08");
  FormatSettings().ShortDateFormat = "yyyy-mm-dd";
  EXPECT_EQ(DateToStr(stamp), "2025-03-05");
}

// The fields are read in day-month-year order. Two-digit years 0 to 49 map to 20xx and 50 to 99 to
// 19xx, while three- or four-digit years stand as written, such as 125. A missing year comes from
// the frozen clock.
TEST_F(RtlDate, TryStrToDateReadsTheShortDateOrder) {
  const struct {
    const char* fText;
    int fYear, fMonth, fDay;  // year 0: must fail
  } cases[] = {
      {"05.03.2025", 2025, 3, 5},
      {" 5.3.2025\t", 2025, 3, 5},
      {"5.3.25", 2025, 3, 5},
      {"5.3.49", 2049, 3, 5},
      {"5.3.50", 1950, 3, 5},
      {"5.3.99", 1999, 3, 5},
      {"5.3.0", 2000, 3, 5},
      {"5.3.125", 125, 3, 5},
      {"29.02.2000", 2000, 2, 29},
      {"15.6", 2025, 6, 15},
      {"29.02.1900", 0, 0, 0},
      {"31.02.2024", 0, 0, 0},
      {"31.04.2024", 0, 0, 0},
      {"1.1.0000", 0, 0, 0},
      {"00.01.2024", 0, 0, 0},
      {"1.13.2024", 0, 0, 0},
      {"", 0, 0, 0},
      {"5-3-2025", 0, 0, 0},
      {"5.3.2025.1", 0, 0, 0},
      {"5..2025", 0, 0, 0},
      {"005.3.2025", 0, 0, 0},
      {"5.3.20250", 0, 0, 0},
      {"a.3.2025", 0, 0, 0},
      {"5. 3.2025", 0, 0, 0},
      {"5.3.2025 10:00", 0, 0, 0},
      {"5", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "TryStrToDate(\"" << c.fText << "\")");
    TDateTime value = -7;
    const bool ok = TryStrToDate(c.fText, value);
    // A row with year 0 marks text that must be refused.
    EXPECT_EQ(ok, c.fYear != 0);
    if (ok) {
      EXPECT_TRUE(IsDate(value, c.fYear, c.fMonth, c.fDay));
      // A parsed date carries no time fraction.
      EXPECT_EQ(value, std::trunc(value));
    } else {
      // On failure the output keeps its -7 sentinel.
      EXPECT_EQ(value, -7);
    }
  }
  EXPECT_EQ(StrToDate("05.03.2025"), EncodeDate(2025, 3, 5));
  EXPECT_THROW(StrToDate("31.02.2024"), EConvertError);
}

// The field order comes from ShortDateFormat and the separator from DateSeparator. "3-5" is
// month-day in the clock's year, and "05-03-2025" fails because its fields are taken in
// year-month-day order.
TEST_F(RtlDate, TryStrToDateFollowsAnotherOrderAndSeparator) {
  FormatSettings().ShortDateFormat = "yyyy-mm-dd";
  FormatSettings().DateSeparator = '-';
  TDateTime value = 0;
  ASSERT_TRUE(TryStrToDate("2025-03-05", value));
  EXPECT_TRUE(IsDate(value, 2025, 3, 5));
  ASSERT_TRUE(TryStrToDate("3-5", value));
  EXPECT_TRUE(IsDate(value, 2025, 3, 5));
  EXPECT_FALSE(TryStrToDate("05.03.2025", value));
  EXPECT_FALSE(TryStrToDate("05-03-2025", value));
}

// A time needs hours and minutes. Hours run 0 to 23 and minutes and seconds 0 to 59, milliseconds
// must have exactly three digits, and surrounding whitespace is allowed.
TEST_F(RtlDate, TryStrToTimeAndDateTime) {
  const struct {
    const char* fText;
    bool fOk;
    int fH, fN, fS, fMs;
  } times[] = {
      {"10:30", true, 10, 30, 0, 0},
      {"7:5:9", true, 7, 5, 9, 0},
      {" 23:59:59 ", true, 23, 59, 59, 0},
      {"12:00:00.123", true, 12, 0, 0, 123},
      {"0:00", true, 0, 0, 0, 0},
      {"24:00", false, 0, 0, 0, 0},
      {"12:60", false, 0, 0, 0, 0},
      {"12:00:60", false, 0, 0, 0, 0},
      {"12", false, 0, 0, 0, 0},
      {"12:00:00:00", false, 0, 0, 0, 0},
      {"12:00:00.5", false, 0, 0, 0, 0},
      {"ab:cd", false, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0},
      {"12.30", false, 0, 0, 0, 0},
      {"123:00", false, 0, 0, 0, 0},
      {"12:", false, 0, 0, 0, 0},
  };
  for (const auto& c : times) {
    SCOPED_TRACE(testing::Message() << "TryStrToTime(\"" << c.fText << "\")");
    TDateTime value = -7;
    EXPECT_EQ(TryStrToTime(c.fText, value), c.fOk);
    // A refused time leaves the -7 sentinel in place.
    EXPECT_EQ(value, c.fOk ? EncodeTime(c.fH, c.fN, c.fS, c.fMs) : -7);
  }

  // A date alone is accepted, and a time may follow after any whitespace. A time alone, an invalid
  // part or trailing text is refused.
  const TDateTime day = EncodeDate(2025, 3, 5);
  const struct {
    const char* fText;
    bool fOk;
    TDateTime fExpected;
  } stamps[] = {
      {"05.03.2025 10:30:15", true, day + EncodeTime(10, 30, 15, 0)},
      {"  05.03.2025\t 10:30  ", true, day + EncodeTime(10, 30, 0, 0)},
      {"05.03.2025", true, day},
      {"05.03.2025 25:00", false, 0},
      {"05.03.2025 x", false, 0},
      {"05.03.2025 10:30 x", false, 0},
      {"10:30", false, 0},
      {"31.02.2024 10:30", false, 0},
      {"", false, 0},
  };
  for (const auto& c : stamps) {
    SCOPED_TRACE(testing::Message() << "TryStrToDateTime(\"" << c.fText << "\")");
    TDateTime value = -7;
    EXPECT_EQ(TryStrToDateTime(c.fText, value), c.fOk);
    EXPECT_EQ(value, c.fOk ? c.fExpected : -7);
  }
  EXPECT_THROW(StrToDateTime("05.03.2025 x"), EConvertError);
  // What DateTimeToStr writes reads back.
  const TDateTime stamp = day + EncodeTime(23, 59, 58, 0);
  // The text of a whole-second stamp parses back to the same value.
  EXPECT_EQ(StrToDateTime(DateTimeToStr(stamp)), stamp);
}

// Now returns what the injected clock returns, and Date truncates it: 45000.75 gives 45000. With
// the clock cleared, Now must lie between two readings of the system's local time.
TEST_F(RtlDate, ClockIsInjectable) {
  SetClock([] { return 45000.75; });
  EXPECT_EQ(Now(), 45000.75);
  EXPECT_EQ(Date(), 45000);
  SetClock({});
  const TDateTime before = FromQDateTime(QDateTime::currentDateTime());
  const TDateTime now = Now();
  const TDateTime after = FromQDateTime(QDateTime::currentDateTime());
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
  EXPECT_EQ(Date(), std::trunc(Date()));
}

// The conversion to QDateTime is exact to the millisecond and in local time.
TEST_F(RtlDate, QtEdgesAreExactToTheMillisecond) {
  const TDateTime value = 45000 + EncodeTime(13, 14, 15, 678);
  const QDateTime q = ToQDateTime(value);
  EXPECT_EQ(q.date(), QDate(2023, 3, 15));
  EXPECT_EQ(q.time(), QTime(13, 14, 15, 678));
  EXPECT_EQ(q.timeSpec(), Qt::LocalTime);
  EXPECT_EQ(FromQDateTime(q), value);

  // A negative value maps to the same date and time that DecodeTime gives.
  const QDateTime early = ToQDateTime(-1.25);
  EXPECT_EQ(early.date(), QDate(1899, 12, 29));
  EXPECT_EQ(early.time(), QTime(6, 0));
  EXPECT_EQ(FromQDateTime(early), -1.25);

  // A UTC value counts as its local-time equivalent, and a null QDateTime maps to 0.
  const QDateTime utc = QDateTime(QDate(2024, 7, 1), QTime(12, 0), Qt::UTC);
  EXPECT_EQ(FromQDateTime(utc), FromQDateTime(utc.toLocalTime()));
  EXPECT_EQ(FromQDateTime(QDateTime()), 0);
}
