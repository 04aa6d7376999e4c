// Fields: kinds, sizes, null values, conversions, names and display.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/platform/table/uTableFixture.h"

using namespace table;
using namespace tabletest;

namespace {

class TableField : public testing::Test {
 protected:
  // Reset in SetUp and TearDown, so the date, decimal and thousands formats that the expectations
  // assume come from the reset settings and not from an earlier test.
  void SetUp() override {
    rtl::ResetFormatSettings();
    fTable.AddFieldDef("Text", ftString, 5);
    fTable.AddFieldDef("Small", ftSmallint);
    fTable.AddFieldDef("Whole", ftInteger);
    fTable.AddFieldDef("Large", ftLargeint);
    fTable.AddFieldDef("Real", ftFloat);
    fTable.AddFieldDef("Money", ftCurrency);
    // The 2 here is the number of decimals: "2.675" is stored as "2.68".
    fTable.AddFieldDef("Bcd", ftBCD, 2);
    fTable.AddFieldDef("Flag", ftBoolean);
    fTable.AddFieldDef("Day", ftDate);
    fTable.AddFieldDef("Clock", ftTime);
    fTable.AddFieldDef("Stamp", ftDateTime);
    fTable.AddFieldDef("Note", ftMemo);
    fTable.AddFieldDef("Data", ftBlob);
    fTable.CreateDataSet();
    // Append leaves an insert buffer with every field null, which the tests write to without
    // posting.
    fTable.Append();
  }
  void TearDown() override { rtl::ResetFormatSettings(); }

  TField* F(const char* aName) { return fTable.FieldByName(aName); }

  TClientDataSet fTable;
};

struct TTextCase {
  const char* fField;
  const char* fInput;
  const char* fStored;  // AsString afterwards; nullptr: the input is refused
};

}  // namespace

TEST_F(TableField, TextInputIsReadAsTheFieldsKind) {
  // Each integer kind is tried at its edges: -32768 fits Smallint and 32768 does not; 2147483648
  // is one past the largest Integer.
  const TTextCase cases[] = {
      {"Text", "abcdefgh", "abcde"},  // cut to the size
      {"Text", "", ""},
      {"Small", "-32768", "-32768"},
      {"Small", "32768", nullptr},
      {"Whole", " 42 ", "42"},
      {"Whole", "4.2", nullptr},
      {"Whole", "2147483648", nullptr},
      {"Large", "-9223372036854775808", "-9223372036854775808"},
      {"Real", "12.5", "12.5"},
      {"Real", "1E20", "1E20"},
      {"Real", "zwölf", nullptr},
      {"Bcd", "2.675", "2.68"},  // two decimals, rounded on the written value
      {"Flag", "True", "True"},
      {"Flag", "f", "False"},
      {"Flag", "-1", "True"},
      {"Flag", "vielleicht", nullptr},
      {"Day", "03.03.2025", "03.03.2025"},
      {"Day", "31.02.2025", nullptr},
      {"Clock", "14:05:09", "14:05:09"},
      {"Stamp", "03.03.2025 14:05:09", "03.03.2025 14:05:09"},
      {"Note", "Zeile 1\r\nZeile 2", "Zeile 1\r\nZeile 2"},
  };
  for (const TTextCase& c : cases) {
    SCOPED_TRACE(QString("%1 <- '%2'").arg(c.fField, c.fInput).toStdString());
    // A refused input keeps the value the field had.
    TField* f = F(c.fField);
    // Every field gets a non-null value first, a day number for date and time kinds and 1
    // otherwise, so that a refused input can be seen to keep it.
    f->SetAsVariant(IsDateTimeType(f->DataType()) ? QVariant(1.0) : QVariant(1));
    const QString before = f->AsString();
    if (c.fStored) {
      EXPECT_NO_THROW(f->SetAsString(c.fInput));
      EXPECT_EQ(f->AsString(), QString(c.fStored));
    } else {
      EXPECT_THROW(f->SetAsString(c.fInput), ETableError);
      EXPECT_EQ(f->AsString(), before);
    }
  }
}

TEST_F(TableField, EmptyValuesAreNullAndReadAsZeroes) {
  // The loop also covers Note and Data: all thirteen fields start null after Append.
  for (int i = 0; i < fTable.FieldCount(); ++i) {
    TField* f = fTable.Fields(i);
    SCOPED_TRACE(f->FieldName().toStdString());
    EXPECT_TRUE(f->IsNull());
    EXPECT_EQ(f->AsString(), "");
    EXPECT_FALSE(f->AsVariant().isValid());
  }
  EXPECT_EQ(F("Whole")->AsInteger(), 0);
  EXPECT_EQ(F("Real")->AsFloat(), 0.0);
  EXPECT_FALSE(F("Flag")->AsBoolean());
  EXPECT_EQ(F("Stamp")->AsDateTime(), 0.0);
  // An empty string and empty bytes make the field null again, while an integer 0 is a real value.
  F("Text")->SetAsString("x");
  F("Text")->SetAsString("");
  EXPECT_TRUE(F("Text")->IsNull());
  F("Data")->SetAsBytes(QByteArray());
  EXPECT_TRUE(F("Data")->IsNull());
  F("Whole")->SetAsInteger(0);
  EXPECT_FALSE(F("Whole")->IsNull());
  F("Whole")->Clear();
  EXPECT_TRUE(F("Whole")->IsNull());
}

TEST_F(TableField, TextSizeCountsUtf16UnitsAndNeverSplitsAPair) {
  F("Text")->SetAsString(QString::fromUtf8("Müßig"));
  EXPECT_EQ(F("Text")->AsString(), QString::fromUtf8("Müßig"));
  // "abcd" + U+1F600 (two units): the pair would be cut in half, so it goes.
  F("Text")->SetAsString(QString::fromUtf8("abcd\xF0\x9F\x98\x80z"));
  // Five units fit, but the pair would take units 5 and 6, so it is dropped whole and the "z"
  // after it never fits.
  EXPECT_EQ(F("Text")->AsString(), "abcd");
}

TEST_F(TableField, TypedAccessConvertsAsThePlatformDoes) {
  F("Real")->SetAsFloat(2.5);
  // Conversion to integer rounds halves to the even neighbour: 2.5 gives 2, 3.5 gives 4, and 7.5
  // stored into an Integer field becomes 8.
  EXPECT_EQ(F("Real")->AsInteger(), 2);  // halves to even
  F("Real")->SetAsFloat(3.5);
  EXPECT_EQ(F("Real")->AsInteger(), 4);
  F("Whole")->SetAsFloat(7.5);
  EXPECT_EQ(F("Whole")->AsInteger(), 8);
  F("Text")->SetAsInteger(123);
  EXPECT_EQ(F("Text")->AsInteger(), 123);
  F("Text")->SetAsString("12a");
  // Text is converted when it is read, so "12a" is stored and only reading it as a number throws.
  EXPECT_THROW(F("Text")->AsInteger(), ETableError);
  F("Text")->SetAsString("yes");
  EXPECT_TRUE(F("Text")->AsBoolean());
  // Boolean fields refuse numbers both ways, date fields refuse booleans, and NaN is refused as a
  // float.
  EXPECT_THROW(F("Flag")->AsInteger(), ETableError);
  EXPECT_THROW(F("Flag")->SetAsFloat(1), ETableError);
  EXPECT_THROW(F("Day")->SetAsBoolean(true), ETableError);
  EXPECT_THROW(F("Real")->SetAsFloat(std::nan("")), ETableError);

  const rtl::TDateTime stamp = rtl::EncodeDate(2025, 3, 3) + rtl::EncodeTime(14, 5, 9, 123);
  F("Day")->SetAsDateTime(stamp);
  F("Clock")->SetAsDateTime(stamp);
  // 0.4 ms is about 4.6e-12 days; the stored value is rounded to whole milliseconds, so it comes
  // back within 1e-10 of the stamp.
  F("Stamp")->SetAsDateTime(stamp + 0.4 / 86400000.0);  // kept to the millisecond
  // A Date field drops the time part and a Time field drops the day part.
  EXPECT_EQ(F("Day")->AsDateTime(), rtl::EncodeDate(2025, 3, 3));
  EXPECT_NEAR(F("Clock")->AsDateTime(), rtl::EncodeTime(14, 5, 9, 123), 1e-12);
  EXPECT_NEAR(F("Stamp")->AsDateTime(), stamp, 1e-10);

  F("Large")->SetAsLargeInt(std::numeric_limits<qint64>::max());
  EXPECT_EQ(F("Large")->AsVariant().toLongLong(), std::numeric_limits<qint64>::max());
  F("Whole")->SetAsVariant(QVariant("17"));
  EXPECT_EQ(F("Whole")->AsInteger(), 17);
  F("Flag")->SetAsVariant(true);
  EXPECT_TRUE(F("Flag")->AsBoolean());
}

TEST_F(TableField, NamesAreFoundWithoutRegardToAsciiCase) {
  EXPECT_EQ(fTable.FieldByName("TEXT"), F("Text"));
  EXPECT_EQ(fTable.FindField("stamp"), F("Stamp"));
  // Only ASCII letters are matched without case, so "ä" matches neither "a" nor "A".
  EXPECT_EQ(fTable.FindField("Stämp"), nullptr);
  EXPECT_THROW(fTable.FieldByName("Unbekannt"), ETableError);
  // FieldNo counts from 1, while Index counts from 0.
  EXPECT_EQ(F("Whole")->FieldNo(), 3);
}

TEST_F(TableField, DisplayTextFollowsTheDisplayFormat) {
  F("Real")->SetAsFloat(1.5);
  EXPECT_EQ(F("Real")->DisplayText(), "1.5");
  F("Real")->SetDisplayFormat("000.000");
  EXPECT_EQ(F("Real")->DisplayText(), "001.500");
  F("Money")->SetAsFloat(1234.5);
  // Currency shows two decimals and "'" as the thousands separator under the reset settings.
  EXPECT_EQ(F("Money")->DisplayText(), "1'234.50");
  F("Whole")->SetAsInteger(7);
  F("Whole")->SetDisplayFormat("#0.00");
  EXPECT_EQ(F("Whole")->DisplayText(), "7.00");
  EXPECT_EQ(F("Whole")->AsString(), "7");  // the format is for display only
  F("Day")->SetAsDateTime(rtl::EncodeDate(2025, 3, 3));
  F("Day")->SetDisplayFormat("yyyy-mm-dd");
  EXPECT_EQ(F("Day")->DisplayText(), "2025-03-03");
  F("Flag")->SetDisplayValues("Ja;Nein");
  // "n" is read as false; with display values set, DisplayText shows the second entry, "Nein".
  F("Flag")->SetAsString("n");
  EXPECT_EQ(F("Flag")->DisplayText(), "Nein");
  EXPECT_FALSE(F("Flag")->AsBoolean());
}

TEST_F(TableField, DisplayPropertiesAndColumnOrder) {
  // For a string field the display width is its size of 5.
  EXPECT_EQ(F("Text")->DisplayWidth(), 5);
  EXPECT_EQ(F("Text")->DisplayName(), "Text");
  F("Text")->SetDisplayLabel("Kurztext");
  EXPECT_EQ(F("Text")->DisplayName(), "Kurztext");
  EXPECT_TRUE(F("Text")->Visible());
  EXPECT_EQ(F("Text")->Tag(), 0);

  // Moving Data to the front shifts the other columns up by one, so Text goes from 0 to 1.
  F("Data")->SetIndex(0);
  EXPECT_EQ(fTable.Fields(0)->FieldName(), "Data");
  EXPECT_EQ(F("Text")->Index(), 1);
  F("Data")->SetIndex(99);  // out of range: last column
  EXPECT_EQ(F("Data")->Index(), fTable.FieldCount() - 1);
  // Valid indexes run from 0 to FieldCount() - 1.
  EXPECT_THROW(fTable.Fields(fTable.FieldCount()), ETableError);
}

TEST_F(TableField, ValuesOfTheEditBufferReachTheRecordOnlyByPost) {
  F("Text")->SetAsString("neu");
  // This posts the insert started in SetUp; Cancel then returns the buffer to the posted "neu".
  fTable.Post();
  fTable.Edit();
  F("Text")->SetAsString("alt");
  EXPECT_EQ(F("Text")->AsString(), "alt");
  fTable.Cancel();
  EXPECT_EQ(F("Text")->AsString(), "neu");
  fTable.Close();
  EXPECT_EQ(F("Text")->AsString(), "");  // a closed table reads null
}
