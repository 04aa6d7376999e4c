// ".CDS" files: round trips of every field kind and refusal of bad files.
#include <gtest/gtest.h>

#include <QtEndian>
#include <limits>

#include "platform/fs/uFs.h"
#include "platform/table/uCdsFormat.h"
#include "tests/platform/table/uTableFixture.h"
#include "tests/support/uTempDrives.h"

using namespace table;
using namespace tabletest;

namespace {

// Same names as DefineAllKinds; Dump reads the fields in this order.
const QStringList cAllFields = {"Text", "Small", "Whole", "Large", "Real", "Money", "Bcd",
                                "Flag", "Day",   "Clock", "Stamp", "Note", "Data",  "Id"};

void DefineAllKinds(TClientDataSet& t) {
  t.AddFieldDef("Text", ftString, 45);
  t.AddFieldDef("Small", ftSmallint);
  t.AddFieldDef("Whole", ftInteger);
  t.AddFieldDef("Large", ftLargeint);
  t.AddFieldDef("Real", ftFloat);
  t.AddFieldDef("Money", ftCurrency);
  t.AddFieldDef("Bcd", ftBCD, 4);
  t.AddFieldDef("Flag", ftBoolean);
  t.AddFieldDef("Day", ftDate);
  t.AddFieldDef("Clock", ftTime);
  t.AddFieldDef("Stamp", ftDateTime);
  t.AddFieldDef("Note", ftMemo);
  t.AddFieldDef("Data", ftBlob);
  t.AddFieldDef("Id", ftAutoInc);
  // A unique key on Stamp and Text, with Stamp descending, which the round trip test checks.
  t.AddIndex("ixStamp", "Stamp;Text", ixPrimary | ixUnique, "Stamp", "Text");
}

// Three records: one with extreme values and umlauts, one all null, one
// with ordinary values.
void FillAllKinds(TClientDataSet& t) {
  t.Append();
  // Quotes, umlauts, a surrogate pair and Œ, all within the 45 units of the field.
  t.FieldByName("Text")->SetAsString(QString::fromUtf8("Zürich 'Ä' \"ß\" \xF0\x9F\x98\x80 Œ"));
  t.FieldByName("Small")->SetAsInteger(-32768);
  t.FieldByName("Whole")->SetAsInteger(std::numeric_limits<int>::max());
  t.FieldByName("Large")->SetAsLargeInt(std::numeric_limits<qint64>::min());
  t.FieldByName("Real")->SetAsFloat(-1.0 / 3.0);
  t.FieldByName("Money")->SetAsFloat(1e300);
  t.FieldByName("Bcd")->SetAsFloat(-12.3456);
  t.FieldByName("Flag")->SetAsBoolean(false);
  // The first and last days the date fields can hold, and times down to the millisecond.
  t.FieldByName("Day")->SetAsDateTime(rtl::EncodeDate(1, 1, 1));
  t.FieldByName("Clock")->SetAsDateTime(rtl::EncodeTime(23, 59, 59, 999));
  t.FieldByName("Stamp")->SetAsDateTime(rtl::EncodeDate(9999, 12, 31) +
                                        rtl::EncodeTime(12, 0, 0, 1));
  t.FieldByName("Note")->SetAsString(QString::fromUtf8("Zeile 1\r\nZeile 2 mit Ümlaut\n\t"));
  t.FieldByName("Data")->SetAsBytes(QByteArray("\0\1\2\xFF", 4));
  t.Post();
  // The second record is posted empty: everything but the auto-increment Id stays null.
  t.Append();
  t.Post();
  t.Append();
  t.FieldByName("Text")->SetAsString("Bern");
  t.FieldByName("Small")->SetAsInteger(7);
  t.FieldByName("Whole")->SetAsInteger(-1);
  t.FieldByName("Large")->SetAsLargeInt(0);
  t.FieldByName("Real")->SetAsFloat(12.5);
  t.FieldByName("Money")->SetAsFloat(0.05);
  t.FieldByName("Bcd")->SetAsFloat(0);
  t.FieldByName("Flag")->SetAsBoolean(true);
  // Written as text, so the dd.mm.yyyy and time formats of the reset settings apply.
  t.FieldByName("Day")->SetAsString("03.03.2025");
  t.FieldByName("Clock")->SetAsString("14:05:00");
  t.FieldByName("Stamp")->SetAsString("03.03.2025 14:05:09");
  t.Post();
}

// Every value of every record with its kind, for comparing two tables.
QStringList Dump(TClientDataSet& t) {
  QStringList lines;
  // Moves the table's cursor, leaving it past the last record.
  for (t.First(); !t.Eof(); t.Next()) {
    QStringList cells;
    for (const QString& name : cAllFields) {
      const QVariant v = t.FieldByName(name)->AsVariant();
      // Each cell is "name=type:value"; doubles use 17 significant digits so that any change in a
      // bit shows, bytes are written as hex, and a null variant has no type name and shows as
      // "null".
      cells << QString("%1=%2:%3")
                   .arg(name, v.typeName() ? v.typeName() : "null",
                        v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                        : (v.typeId() == QMetaType::QByteArray
                                                               ? QString(v.toByteArray().toHex())
                                                               : v.toString()));
    }
    lines << cells.join(" ");
  }
  return lines;
}

// Writes a fresh CRC-32 of everything before the trailer, little-endian, at the start of the
// trailer, so that a changed body passes the checksum and reaches the checks behind it.
QByteArray Reseal(QByteArray aData) {
  const qsizetype end = aData.size() - cCdsTrailerSize;
  qToLittleEndian(Crc32(aData.constData(), end), aData.data() + end);
  return aData;
}

class TableFile : public testing::Test {
 protected:
  void SetUp() override {
    rtl::ResetFormatSettings();
    DefineAllKinds(fSaved);
    fSaved.CreateDataSet();
    FillAllKinds(fSaved);
    // The same saved bytes serve as the reference file for every test in the fixture.
    ASSERT_TRUE(fSaved.SaveToBytes(fBytes));
  }

  TTempDrives fDrives;
  TClientDataSet fSaved;
  QByteArray fBytes;
};

}  // namespace

TEST_F(TableFile, RoundTripKeepsEveryKindNullsAndDefinitions) {
  ASSERT_TRUE(fs::ForceDirectories("C:\\RORIDUZ\\DATA1001"));
  ASSERT_TRUE(fSaved.SaveToFile("C:\\RORIDUZ\\DATA1001\\Alle.CDS"));
  TClientDataSet loaded;
  // Saved under one spelling of the path and loaded with another that differs only in case.
  ASSERT_TRUE(loaded.LoadFromFile("c:\\roriduz\\data1001\\alle.cds"))
      << loaded.LastError().toStdString();
  EXPECT_EQ(loaded.State(), dsBrowse);
  // A loaded table is browsing, on its first record.
  EXPECT_EQ(loaded.RecNo(), 1);
  EXPECT_EQ(Dump(loaded), Dump(fSaved));
  ASSERT_EQ(loaded.FieldDefs().size(), cAllFields.size());
  EXPECT_EQ(loaded.FieldByName("Text")->Size(), 45);
  EXPECT_EQ(loaded.FieldByName("Bcd")->DataType(), ftBCD);
  ASSERT_EQ(loaded.IndexDefs().size(), 1);
  EXPECT_EQ(loaded.IndexDefs()[0].DescFields, "Stamp");
  EXPECT_EQ(loaded.IndexDefs()[0].Options, ixPrimary | ixUnique);

  // The index, the unique key and the auto-increment go on working.
  loaded.SetIndexName("ixStamp");
  // Stamp descending: record 1 (9999) comes first, then record 3 (2025), and the null stamp of
  // record 2 comes last.
  EXPECT_EQ(Column(loaded, "Id"), "1,3,2");
  loaded.Append();
  loaded.FieldByName("Text")->SetAsString("Bern");
  loaded.FieldByName("Stamp")->SetAsString("03.03.2025 14:05:09");
  // Same Stamp and Text as record 3 breaks the unique key; the failed Post keeps the buffer, so
  // changing Text to "Thun" is enough to post.
  EXPECT_THROW(loaded.Post(), ETableError);
  loaded.FieldByName("Text")->SetAsString("Thun");
  loaded.Post();
  // Ids 1 to 3 came from the file and the counter goes on from there.
  EXPECT_EQ(loaded.FieldByName("Id")->AsInteger(), 4);
  // Only the posted record is counted, not the refused Post.
  EXPECT_EQ(loaded.ChangeCount(), 1);
}

TEST_F(TableFile, LoadingKeepsTheFieldsOfTheSameName) {
  TClientDataSet t;
  DefineAllKinds(t);
  t.CreateDataSet();
  TField* text = t.FieldByName("Text");
  text->SetDisplayLabel("Ort");
  text->SetIndex(0);
  t.FieldByName("Real")->SetDisplayFormat("#0.00");
  ASSERT_TRUE(t.LoadFromBytes(fBytes));
  // The table keeps its existing field with that name, together with its label, position and
  // display format.
  EXPECT_EQ(t.FieldByName("Text"), text);
  EXPECT_EQ(text->DisplayLabel(), "Ort");
  EXPECT_EQ(text->Index(), 0);
  fSaved.First();
  EXPECT_EQ(text->AsString(), fSaved.FieldByName("Text")->AsString());
  t.Last();
  // The last record's Real of 12.5 shown with the "#0.00" kept from before the load.
  EXPECT_EQ(t.FieldByName("Real")->DisplayText(), "12.50");
}

TEST_F(TableFile, BadFilesAreRefusedAndTheTableKeepsItsData) {
  TClientDataSet t;
  t.AddFieldDef("Name", ftString, 10);
  t.CreateDataSet();
  AddRecord(t, {"Name"}, {"bleibt"});

  QByteArray newer = fBytes;
  // Bytes 0 to 7 are the magic, and a 16-bit little-endian version follows; one above cCdsVersion,
  // resealed, so that the version check is the one that fails.
  qToLittleEndian(quint16(cCdsVersion + 1), newer.data() + 8);
  struct TCase {
    const char* fWhat;
    QByteArray fData;
    const char* fError;
  } cases[] = {
      {"empty", QByteArray(), "not a table file"},
      {"text", "Name;Ort\r\nMeier;Bern\r\n", "not a table file"},
      {"magic only", fBytes.left(8), "truncated"},
      {"newer version", Reseal(newer), "newer version"},
      {"trailing bytes", fBytes + "x", "damaged"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fWhat);
    EXPECT_FALSE(t.LoadFromBytes(c.fData));
    EXPECT_TRUE(t.LastError().contains(c.fError)) << t.LastError().toStdString();
  }
  // Every shorter file and every changed byte.
  for (qsizetype n = 0; n < fBytes.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(t.LoadFromBytes(fBytes.left(n)));
    QByteArray flipped = fBytes;
    flipped[n] = char(flipped[n] ^ 0x20);
    EXPECT_FALSE(t.LoadFromBytes(flipped));
  }
  // After all these refusals the table still has its own field and record, and good bytes still
  // load.
  EXPECT_EQ(t.FieldNames(), QStringList{"Name"});
  EXPECT_EQ(Column(t, "Name"), "bleibt");
  EXPECT_TRUE(t.LoadFromBytes(fBytes));
}

TEST_F(TableFile, DamageBehindAValidChecksumIsRefused) {
  // Offsets into the body of a one-field table with one record.
  TClientDataSet small;
  small.AddFieldDef("B", ftBoolean);
  small.CreateDataSet();
  AddRecord(small, {"B"}, {"True"});
  QByteArray bytes;
  ASSERT_TRUE(small.SaveToBytes(bytes));
  // Header, then four bytes of field count, four of name length and two for "B": typeAt is
  // cCdsHeaderSize + 10.
  const qsizetype typeAt = cCdsHeaderSize + 4 + 4 + 2;  // field count, name length, "B"
  // The last body byte holds the Boolean value; the record count takes the four bytes that start
  // five bytes earlier.
  const qsizetype boolAt = bytes.size() - cCdsTrailerSize - 1;
  const qsizetype countAt = boolAt - 1 - 4;
  struct TCase {
    const char* fWhat;
    qsizetype fAt;
    char fByte;
  } cases[] = {
      {"unknown field type", typeAt, char(99)},
      {"Boolean neither 0 nor 1", boolAt, char(2)},
      {"more records than bytes", countAt + 3, char(0x7F)},
      {"no fields", cCdsHeaderSize, char(0)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fWhat);
    QByteArray bad = bytes;
    bad[c.fAt] = c.fByte;
    TClientDataSet t;
    EXPECT_FALSE(t.LoadFromBytes(Reseal(bad)));
    // A refused load leaves a new table inactive.
    EXPECT_FALSE(t.Active());
  }
  TClientDataSet t;
  // Resealing unchanged bytes gives the same valid file.
  EXPECT_TRUE(t.LoadFromBytes(Reseal(bytes)));
}

TEST_F(TableFile, SavingAndLoadingReportFailuresByResult) {
  TClientDataSet closed;
  closed.AddFieldDef("A", ftInteger);
  QByteArray bytes;
  // A table never created cannot be saved; failure shows as false, not as an exception.
  EXPECT_FALSE(closed.SaveToBytes(bytes));
  EXPECT_FALSE(closed.SaveToFile("C:\\x.cds"));
  EXPECT_FALSE(fSaved.SaveToFile("C:\\FEHLT\\x.cds"));  // no such directory
  // A failed save does not create the missing directory.
  EXPECT_FALSE(fs::DirectoryExists("C:\\FEHLT"));
  EXPECT_FALSE(fSaved.SaveToFile("Q:\\x.cds"));  // no such drive
  EXPECT_FALSE(closed.LoadFromFile("C:\\fehlt.cds"));
  EXPECT_FALSE(closed.Active());
  EXPECT_FALSE(closed.LastError().isEmpty());
}

TEST_F(TableFile, OpenAndCloseUseTheFileName) {
  const QString path = "C:\\Errorlog.cds";
  TClientDataSet t;
  t.SetFileName(path);
  // Open reads the file named by SetFileName and throws when it is missing.
  EXPECT_THROW(t.Open(), ETableError);  // no file yet
  DefineAllKinds(t);
  t.CreateDataSet();
  t.Close();  // the file is missing: written even without changes
  ASSERT_TRUE(fs::FileExists(path));

  // The table is replaced by the three saved records.
  ASSERT_TRUE(fs::WriteFileAtomic(path, fBytes));
  t.Open();
  EXPECT_EQ(t.RecordCount(), 3);
  // Unchanged data are not written back: another table put in the file survives.
  TClientDataSet other;
  other.AddFieldDef("M", ftInteger);
  other.CreateDataSet();
  QByteArray marker;
  ASSERT_TRUE(other.SaveToBytes(marker));
  // The file is overwritten behind the table; Close writes only after changes, so the marker must
  // still be there afterwards.
  ASSERT_TRUE(fs::WriteFileAtomic(path, marker));
  t.Close();
  QByteArray after;
  ASSERT_TRUE(fs::ReadFile(path, after));
  EXPECT_EQ(after, marker);

  ASSERT_TRUE(fs::WriteFileAtomic(path, fBytes));
  t.Open();
  t.Last();
  t.Delete();
  t.MergeChangeLog();  // merging the log does not forget that the data changed
  EXPECT_EQ(t.ChangeCount(), 0);
  // Written because a record was deleted, although the change log was merged to 0.
  t.Close();
  TClientDataSet check;
  ASSERT_TRUE(check.LoadFromFile(path));
  EXPECT_EQ(check.RecordCount(), 2);

  TClientDataSet noFile;
  // Open throws when no file name is set.
  EXPECT_THROW(noFile.Open(), ETableError);
}

TEST_F(TableFile, ATableWithAFileNameIsWrittenWhenItGoes) {
  {
    TClientDataSet log("cdsAutoTest");
    log.SetFileName("C:\\Errorlog.cds");
    log.AddFieldDef("Quoi", ftString, 30);
    log.CreateDataSet();
    AddRecord(log, {"Quoi"}, {"ZAHLSCHEIN.EXE - FormCreate"});
  }
  TClientDataSet check;
  check.SetFileName("C:\\Errorlog.cds");
  ASSERT_TRUE(check.LoadFromFile(""));  // an empty path means the file name
  EXPECT_EQ(Column(check, "Quoi"), "ZAHLSCHEIN.EXE - FormCreate");
}

TEST_F(TableFile, ChangeLogCountsPostedChangesUntilMerged) {
  TClientDataSet t;
  ASSERT_TRUE(t.LoadFromBytes(fBytes));
  EXPECT_EQ(t.ChangeCount(), 0);
  t.Edit();
  t.FieldByName("Text")->SetAsString("x");
  t.Post();
  t.Append();
  t.Cancel();
  AddRecord(t, {"Text"}, {"y"});
  t.Delete();
  // The edit, the added "y" and its deletion count; the cancelled Append does not.
  EXPECT_EQ(t.ChangeCount(), 3);
  t.MergeChangeLog();
  EXPECT_EQ(t.ChangeCount(), 0);
  // With logging off, posted changes are not counted at all.
  t.SetLogChanges(false);
  AddRecord(t, {"Text"}, {"z"});
  EXPECT_EQ(t.ChangeCount(), 0);
}
