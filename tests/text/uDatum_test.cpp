/*
 * Tests TDatum against a fixed clock. The fixture sets rtl's clock to 15.06.2025 10:30 before each
 * test and clears it afterwards, so any part of the date that the input leaves out is filled from
 * that day. The tests cover loose date input, the DD.MM.YYYY and international text forms, time
 * stamps, comparisons to the second, calendar helpers, month names and the dates of files on a
 * temporary drive C:. Changes to the global format settings are reset before anything is asserted.
 */
#include "text/uDatum.h"

#include <gtest/gtest.h>

#include "platform/fs/uFs.h"
#include "platform/rtl/uRtl.h"
#include "tests/support/uTempDrives.h"

namespace {

// Today is 15.06.2025, 10:30, for every test of this file.
class TDatumTest : public ::testing::Test {
 protected:
  void SetUp() override { SetToday(2025, 6, 15); }
  // SetClock with an empty function drops the fixed clock again, so the fixed day cannot carry
  // over into other tests of the same program.
  void TearDown() override { rtl::SetClock({}); }

  static void SetToday(int aYear, int aMonth, int aDay) {
    // Today is the date plus 10:30, so code that looks at the time of day sees a non-zero
    // fraction.
    const rtl::TDateTime Now = rtl::EncodeDate(aYear, aMonth, aDay) + rtl::EncodeTime(10, 30, 0, 0);
    // The lambda holds a copy of the instant, so every call returns the same moment.
    rtl::SetClock([Now] { return Now; });
  }

  const TDatum fDatum;
};

// Date and time are added because TDateTime counts days, with the time as a fraction of the day.
// GenauEineStunde() * 24 == 1 in CalendarQuestions bears this out.
rtl::TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
  return rtl::EncodeDate(y, m, d) + rtl::EncodeTime(h, n, s, ms);
}

// --- loose date input --------------------------------------------------------------------

TEST_F(TDatumTest, LooseDateWithTodayAsDefault) {
  // Missing parts come from today: "1.2." keeps 2025, and "0524" reads month 05 and year 24 with
  // today's day 15. A day or month out of range is cut down: "31" becomes June's 30, and "2024" is
  // day 20 with month 24 cut to 12. A year above 2999 becomes 2999. Input that yields nothing
  // usable gives today.
  struct {
    const char* In;
    const char* Out;
  } const Cases[] = {
      {"1.2.24", "01.02.2024"},
      {"1,2,2024", "01.02.2024"},
      {"01.02.1999", "01.02.1999"},
      {"1.2.", "01.02.2025"},
      {"0105", "01.05.2025"},    // day and month
      {"010524", "01.05.2024"},  // day, month, two-digit year
      {"010500", "01.05.2000"},
      {"01052024", "01.05.2024"},
      {"12/05/2024", "12.05.2024"},
      {"0524", "15.05.2024"},  // month and two-digit year
      {"0500", "15.05.2000"},
      {"052000", "15.05.2000"},
      {"1999", "15.06.1999"},    // a four-digit year alone
      {"2024", "20.12.2025"},    // day 20, month 24 cut to 12
      {"3.2024", "15.03.2024"},  // month and year
      {"13.2025", "13.12.2025"},
      {"31", "30.06.2025"},
      {"5", "05.06.2025"},
      {"", "15.06.2025"},
      {"....", "15.06.2025"},
      {"   ", "15.06.2025"},
      {"12.05.2024 10:30", "12.05.2024"},  // the time after the last blank goes
      {"12. 5. 2024", "12.05.2025"},       // and so does a year after a blank
      {"1..2..2024", "01.02.2024"},        // doubled separators
      {"1.2...", "01.02.2025"},
      {"1.2.3.", "01.02.2003"},   // the last of three separators goes
      {"1.2.3.4", "15.06.2025"},  // more than two, none doubled
      {"29.02.2023", "28.02.2023"},
      {"29.02.2024", "29.02.2024"},
      {"31.4.", "30.04.2025"},
      {"0.13.2024", "15.12.2024"},
      {"2024-05-12", "20.12.0512"},  // read as digits only
      {"1.2.5000", "01.02.2999"},
      {"99999999999999999999.1.2024", "31.01.2024"},
      {"\t1.2.24\r\n", "01.02.2024"},
      {"ab.cd.ef", "15.06.2025"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.In);
    EXPECT_EQ(fDatum.DatumPlausiInDatum(c.In).toStdString(), c.Out);
  }
}

// The defaults come from the arguments instead of today. A two-digit or zero default year is
// raised (24 becomes 2024, 0 becomes 2000), and a year above 2999 is cut to 2999.
TEST_F(TDatumTest, LooseDateWithGivenDefaults) {
  struct {
    const char* In;
    uint16_t Tag, Monat, Jahr;
    const char* Out;
  } const Cases[] = {
      {"", 1, 3, 24, "01.03.2024"},     // a two-digit default year is raised
      {"", 31, 2, 2024, "29.02.2024"},  // day cut to the month's end
      {"", 0, 0, 2023, "31.01.2023"},   // zero day and month stay zero, then fixed
      {"7", 0, 4, 0, "07.04.2000"},      {"7", 1, 2, 3000, "07.02.2999"},
      {"12.", 1, 2, 2023, "12.02.2023"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(std::string(c.In) + " " + std::to_string(c.Tag) + "/" + std::to_string(c.Monat) +
                 "/" + std::to_string(c.Jahr));
    EXPECT_EQ(fDatum.DatumPlausiInDatumDef(c.In, c.Tag, c.Monat, c.Jahr).toStdString(), c.Out);
  }
}

TEST_F(TDatumTest, LooseDateAsDateTime) {
  EXPECT_EQ(fDatum.DatumPlausiInDate("1.2.24"), rtl::EncodeDate(2024, 2, 1));
  EXPECT_EQ(fDatum.DatumPlausiInDate(""), rtl::EncodeDate(2025, 6, 15));
}

// Only shapes made of digits and points count: two or three parts joined by points, or runs of 4,
// 6 or 8 digits. "12345", "1." and "01-05" do not.
TEST_F(TDatumTest, IsNearDatum) {
  struct {
    const char* In;
    bool Near;
  } const Cases[] = {
      {"1.2.24", true}, {"1.2", true},    {"1.", false},    {"..", false},
      {"1.2a", false},  {"0105", true},   {"010524", true}, {"01052024", true},
      {"12345", false}, {"01-05", false}, {"", false},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.In);
    EXPECT_EQ(fDatum.IsNearDatum(c.In), c.Near);
  }
}

// --- Lumo and international forms --------------------------------------------------------------

TEST_F(TDatumTest, LumoDateTexts) {
  EXPECT_EQ(fDatum.DateInLumoDatum(At(2025, 3, 5, 23, 59)), "05.03.2025");
  EXPECT_EQ(fDatum.DateInLumoDatum(At(1, 1, 1)), "01.01.0001");
  EXPECT_EQ(fDatum.DateInDatum(At(2025, 3, 5)), "05.03.2025");
  // Values outside the calendar, such as 1e12 days, NaN or -1e12, give "00.00.0000".
  EXPECT_EQ(fDatum.DateInLumoDatum(1e12), "00.00.0000");
  EXPECT_EQ(fDatum.DateInLumoDatum(std::numeric_limits<double>::quiet_NaN()), "00.00.0000");
  EXPECT_EQ(fDatum.DateInDatum(-1e12), "00.00.0000");
}

TEST_F(TDatumTest, DatumLumoInDateReadsTheExactFormOrThrows) {
  EXPECT_EQ(fDatum.DatumLumoInDate("05.03.2025"), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(fDatum.DatumLumoInDate("29.02.2024"), rtl::EncodeDate(2024, 2, 29));
  EXPECT_EQ(fDatum.DatumLumoInDate("05/03/2025"), rtl::EncodeDate(2025, 3, 5));
  // Only the exact two-two-four form is read, with "/" accepted in place of "."; short fields and
  // impossible days or months throw rtl::EConvertError.
  for (const char* Bad : {"31.02.2024", "5.3.2025", "", "aa.bb.cccc", "00.01.2025", "01.13.2025"}) {
    SCOPED_TRACE(Bad);
    EXPECT_THROW(fDatum.DatumLumoInDate(Bad), rtl::EConvertError);
  }
}

TEST_F(TDatumTest, InternationalForms) {
  EXPECT_EQ(fDatum.LumoIntoInternationalStr("05.03.2025"), "2025-03-05");
  // A text not in DD.MM.YYYY form comes back unchanged.
  EXPECT_EQ(fDatum.LumoIntoInternationalStr("20250305"), "20250305");
  EXPECT_EQ(fDatum.LumoIntoMiniStrInternational("05.03.2025"), "250305");
  EXPECT_EQ(fDatum.LumoIntoMiniStrInternational("x"), "x");
  // The 400 ms are dropped, because the stamp carries whole seconds only.
  EXPECT_EQ(fDatum.DateTimeInStringInternational(At(2025, 3, 5, 7, 8, 9, 400)),
            "2025-03-05_07-08-09");
  EXPECT_EQ(fDatum.DateTimeInStringAnzeigeartOhneSekunden(At(2025, 3, 5, 17, 8, 59)),
            "2025-03-05 17:08");
  // A value outside the calendar gives an empty stamp.
  EXPECT_EQ(fDatum.DateTimeInStringInternational(1e12), "");
}

TEST_F(TDatumTest, DisplayFormUsesTheTimeSeparator) {
  // The separator is read from the global settings, so the text is taken before the reset and
  // compared after it.
  rtl::FormatSettings().TimeSeparator = '.';
  const QString Text = fDatum.DateTimeInStringAnzeigeartOhneSekunden(At(2025, 3, 5, 17, 8));
  rtl::ResetFormatSettings();
  EXPECT_EQ(Text, "2025-03-05 17.08");
}

// A date alone reads as midnight, and the time part may stop after the hour. An unreadable hour
// counts as 0 while the rest is kept. An incomplete or impossible date, or hour 25, gives 0.
TEST_F(TDatumTest, ReadsTimeStamps) {
  struct {
    const char* In;
    rtl::TDateTime Out;
  } const Cases[] = {
      {"2025-03-05", At(2025, 3, 5)},
      {"2025-03-05_07-08-09", At(2025, 3, 5, 7, 8, 9)},
      {"2025-03-05_07", At(2025, 3, 5, 7)},
      {"2025-03-05_xx-08-09", At(2025, 3, 5, 0, 8, 9)},
      {"2025-03", 0},
      {"2025-03-0", 0},
      {"2025-02-30", 0},
      {"2025-03-05_25-00-00", 0},
      {"abcd-ef-gh", 0},
      {"", 0},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.In);
    EXPECT_DOUBLE_EQ(fDatum.DatumZeitStrInternationalInDateTime(c.In), c.Out);
  }
  // Round trip through the time stamp.
  const rtl::TDateTime Value = At(1999, 12, 31, 23, 59, 58);
  // A value with whole seconds survives the round trip through the text to within 1e-9 days.
  EXPECT_NEAR(
      fDatum.DatumZeitStrInternationalInDateTime(fDatum.DateTimeInStringInternational(Value)),
      Value, 1e-9);
}

TEST_F(TDatumTest, ComparisonsIgnoreFractionsOfASecond) {
  // a and b lie in the same second, 300 ms apart, and must compare as the same; c is one second
  // later.
  const rtl::TDateTime a = At(2025, 3, 5, 7, 8, 9, 100);
  const rtl::TDateTime b = At(2025, 3, 5, 7, 8, 9, 400);
  const rtl::TDateTime c = At(2025, 3, 5, 7, 8, 10);
  EXPECT_TRUE(fDatum.DateTimeOneIsTheSame(a, b));
  EXPECT_FALSE(fDatum.DateTimeOneIsOlder(a, b));
  EXPECT_FALSE(fDatum.DateTimeOneIsYounger(b, a));
  EXPECT_TRUE(fDatum.DateTimeOneIsOlder(a, c));
  EXPECT_TRUE(fDatum.DateTimeOneIsYounger(c, a));
  EXPECT_FALSE(fDatum.DateTimeOneIsTheSame(a, c));
  // Across years the text order is the time order.
  EXPECT_TRUE(fDatum.DateTimeOneIsOlder(At(999, 12, 31), At(2025, 1, 1)));
}

// --- calendar ------------------------------------------------------------------------------------

TEST_F(TDatumTest, CalendarQuestions) {
  const rtl::TDateTime d = At(2024, 2, 10, 12);
  EXPECT_EQ(fDatum.DateYear(d), 2024);
  EXPECT_FALSE(fDatum.IsDateJanuar(d));
  EXPECT_TRUE(fDatum.IsDateJanuar(At(2024, 1, 31)));
  EXPECT_EQ(fDatum.DayFromMonth(d), 10);
  EXPECT_EQ(fDatum.FirstDateInMonth(d), At(2024, 2, 1));
  // 2024 is a leap year, so February ends on the 29th.
  EXPECT_EQ(fDatum.LastDateInMonth(d), At(2024, 2, 29));
  EXPECT_EQ(fDatum.LastDateInNextMonth(d), At(2024, 3, 31));
  // Stepping on from December crosses into January of the next year.
  EXPECT_EQ(fDatum.LastDateInNextMonth(At(2024, 12, 5)), At(2025, 1, 31));
  // From 31 January the result is the end of February, not an invalid 31 February.
  EXPECT_EQ(fDatum.LastDateInNextMonth(At(2025, 1, 31)), At(2025, 2, 28));
  // No month follows December 9999, so the result is 0.
  EXPECT_EQ(fDatum.LastDateInNextMonth(At(9999, 12, 1)), 0);
  EXPECT_EQ(fDatum.LastDayinMonthFromDate(d), 29);
  EXPECT_DOUBLE_EQ(fDatum.GenauEineSekunde() * 86400, 1.0);
  EXPECT_DOUBLE_EQ(fDatum.GenauEineStunde() * 24, 1.0);
  // No date at all.
  EXPECT_EQ(fDatum.DateYear(1e12), 0);
  // 1e12 is outside the calendar, so both give 0.
  EXPECT_EQ(fDatum.FirstDateInMonth(1e12), 0);
}

TEST_F(TDatumTest, DaysInMonth) {
  struct {
    uint16_t Year, Month;
    int Days;
  } const Cases[] = {
      {2023, 2, 28}, {2024, 2, 29},  {1900, 2, 28}, {2000, 2, 29},
      {2025, 4, 30}, {2025, 12, 31}, {2025, 0, 0},  {2025, 13, 0},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(std::to_string(c.Year) + "-" + std::to_string(c.Month));
    EXPECT_EQ(fDatum.LastDayinMonth(c.Year, c.Month), c.Days);
  }
}

TEST_F(TDatumTest, MonthBeforeToday) {
  EXPECT_EQ(fDatum.FirstDayDateFromLastMonth(), "01.05.2025");
  EXPECT_EQ(fDatum.LastDayDateFromLastMonth(), "31.05.2025");
  // 31 March 2024 steps back into the February of a leap year, which ends on the 29th.
  SetToday(2024, 3, 31);
  EXPECT_EQ(fDatum.LastDayDateFromLastMonth(), "29.02.2024");
  // From January the month before is December of the previous year.
  SetToday(2025, 1, 10);
  EXPECT_EQ(fDatum.FirstDayDateFromLastMonth(), "01.12.2024");
  EXPECT_EQ(fDatum.LastDayDateFromLastMonth(), "31.12.2024");
  // A two-digit year would step from January 2000 to December 2099.
  SetToday(2000, 1, 10);
  EXPECT_EQ(fDatum.LastDayDateFromLastMonth(), "31.12.1999");
}

TEST_F(TDatumTest, MonthNames) {
  // MonthnamesShort is indexed from 1, so index 1 is January.
  EXPECT_EQ(fDatum.MonthnamesShort[1], "Jan.");
  EXPECT_EQ(fDatum.MonthnamesShort[3], QString::fromUtf16(u"März"));
  EXPECT_EQ(fDatum.MonthnamesShort[12], "Dez.");
  EXPECT_EQ(fDatum.MonthnameShort(9), "Sept.");
  // MonthnameShort gives an empty text for 0 and 13.
  EXPECT_EQ(fDatum.MonthnameShort(0), "");
  EXPECT_EQ(fDatum.MonthnameShort(13), "");
}

// --- file dates
// --------------------------------------------------------------------------------------

TEST_F(TDatumTest, FileDates) {
  // TTempDrives maps C: to a fresh temporary root, so the path "C:\RORIDUZ\Data.ini" resolves to
  // the file written below that root.
  TTempDrives Drives;
  const QString File = QStringLiteral("C:\\RORIDUZ\\Data.ini");
  TTempDrives::WriteNative(Drives.Native("C", "RORIDUZ/Data.ini"), "x");
  // ASSERT stops the test if the age cannot be set, because every date check after it depends on
  // that age.
  ASSERT_TRUE(fs::SetFileAge(File, At(2024, 11, 3, 14, 5, 6)));
  EXPECT_EQ(fDatum.DatumStr(File), "03.11.2024");
  EXPECT_EQ(fDatum.DatumStrInternational(File), "2024-11-03");
  EXPECT_EQ(fDatum.DatumUndZeitStrInternational(File), "2024-11-03_14-05-06");
  const QString Missing = QStringLiteral("C:\\RORIDUZ\\nichts.ini");
  // A missing file and a drive letter with no root (only C is mapped) both give empty texts.
  EXPECT_EQ(fDatum.DatumStr(Missing), "");
  EXPECT_EQ(fDatum.DatumStrInternational(Missing), "");
  EXPECT_EQ(fDatum.DatumUndZeitStrInternational(Missing), "");
  EXPECT_EQ(fDatum.DatumStr("Q:\\nirgends.ini"), "");
}

}  // namespace
