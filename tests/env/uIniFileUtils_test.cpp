/*
 * Tests TIniFileUtils, typed load and save helpers over the suite settings file lumo.ini, the
 * per-data-set file data.ini, and any ini file by name. The fixture builds a fresh gLumo for each
 * test, so every file name is taken from gLumo at call time. It also resets the process format
 * settings, which one test changes. Tests write raw bytes onto a temporary C: drive, call the
 * helpers, and check the outcome through the helpers, plain profile reads, file bytes and file
 * times. The cases cover letter case, blanks and defaults, strict number and date forms, writes
 * that happen only on change, erasing, and damaged input.
 */
#include "env/uIniFileUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cmath>
#include <limits>

#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/profile/uProfileText.h"
#include "platform/rtl/uRtl.h"
#include "tests/support/uTempDrives.h"

namespace {

// Real settings files on a temporary drive C:, reached through gLumo as in the program.
class IniFileUtilsTest : public ::testing::Test {
 protected:
  // With this program path, lumo.ini lies in C:\RORIDUZ and the data file in C:\RORIDUZ\DATA1001,
  // the places WriteLumo and WriteData fill.
  void SetUp() override { gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE"); }
  void TearDown() override {
    FreeAndNil(gLumo);
    // This undoes the comma decimal separator set by
    // RealsAreWrittenWithAPointWhateverTheProcessFormat.
    rtl::ResetFormatSettings();
  }
  void WriteLumo(const QByteArray& aText) {
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/lumo.ini"), aText);
  }
  void WriteData(const QByteArray& aText) {
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/DATA1001/data.ini"), aText);
  }
  QByteArray DataBytes() const {
    return TTempDrives::ReadNative(fDrives.Native("C", "RORIDUZ/DATA1001/data.ini"));
  }
  // The stored text of a key, as a plain profile read sees it.
  QString DataValue(const QString& aSection, const QString& aKey) const {
    return profile::ReadString(gLumo->DataIniFilename(), aSection, aKey, "<none>");
  }

  TTempDrives fDrives;
  // fIni holds no file name of its own; TheDataStoreFollowsTheDataSetNumber shows the data file is
  // found anew on each call.
  TIniFileUtils fIni;
};

TEST_F(IniFileUtilsTest, SectionAndKeyNamesAreFoundInAnyLetterCase) {
  WriteLumo("[lower]\r\nkey=a\r\n[UPPER]\r\nKEY=b\r\n[Mixed]\r\nMiXed=c\r\n");
  struct TCase {
    const char* Section;
    const char* Key;
    const char* Expected;
  } cases[] = {
      {"LOWER", "KEY", "a"}, {"lower", "key", "a"},   {"upper", "key", "b"},
      {"Upper", "Key", "b"}, {"MIXED", "mixed", "c"}, {"mixed", "nokey", "dflt"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
    // Both the suite loader and the loader by file name read the same lumo.ini, so both must match
    // names without regard to case.
    EXPECT_EQ(fIni.LoadFromLumo(c.Section, c.Key, "dflt"), c.Expected);
    EXPECT_EQ(fIni.LoadFromIni(gLumo->LumoIniFilename(), c.Section, c.Key, "dflt"), c.Expected);
  }
}

TEST_F(IniFileUtilsTest, BlankOnlyValuesAndMissingFilesGiveTheDefault) {
  // Loads trim blanks and strip surrounding double quotes, trimming again inside them, so "  x "
  // gives x. A value that is empty after trimming counts as missing for text, number and switch
  // loads.
  WriteData("[S]\r\nBlank=    \r\nQuoted=\"  x \"\r\nPadded=   y   \r\nEmpty=\r\n");
  EXPECT_EQ(fIni.LoadFromData("S", "Blank", "dflt"), "dflt");
  EXPECT_EQ(fIni.LoadFromData("S", "Empty", "dflt"), "dflt");
  EXPECT_EQ(fIni.LoadFromData("S", "Padded", "dflt"), "y");
  EXPECT_EQ(fIni.LoadFromData("S", "Quoted", "dflt"), "x");
  EXPECT_EQ(fIni.LoadFromDataNummerisch("S", "Blank", 7), 7);
  EXPECT_EQ(fIni.LoadFromDataSwitch("S", "Blank", true), true);

  // No suite settings file exists: every load gives its default and creates nothing.
  EXPECT_EQ(fIni.LoadFromLumo("S", "K", "dflt"), "dflt");
  EXPECT_EQ(fIni.LoadFromLumoFloat("S", "K", 1.5), 1.5);
  // A load never creates the file it reads.
  EXPECT_FALSE(fs::FileExists(gLumo->LumoIniFilename()));
  // An empty file name gives the default and does not fail.
  EXPECT_EQ(fIni.LoadFromIni("", "S", "K", "dflt"), "dflt");
}

TEST_F(IniFileUtilsTest, DataOrLumoTakesTheDataFileFirst) {
  WriteData("[S]\r\nBoth=data\r\nBlank= \r\n");
  WriteLumo("[S]\r\nBoth=lumo\r\nBlank=lumo-blank\r\nOnlyLumo=lumo-only\r\n");
  EXPECT_EQ(fIni.LoadFromDataOrLumo("S", "Both", "d"), "data");
  // A blank value in data.ini counts as absent, so the lumo.ini value wins.
  EXPECT_EQ(fIni.LoadFromDataOrLumo("S", "Blank", "d"), "lumo-blank");
  EXPECT_EQ(fIni.LoadFromDataOrLumo("S", "OnlyLumo", "d"), "lumo-only");
  EXPECT_EQ(fIni.LoadFromDataOrLumo("S", "Neither", "d"), "d");
}

// Yes, on and 1 in any case, with blanks trimmed, read as true, and no, off and 0 as false. Any
// other text, such as "true", "2", "1.0", an empty value or a missing key, gives the default;
// "true" therefore reads false with default false.
TEST_F(IniFileUtilsTest, SwitchWords) {
  struct TCase {
    const char* Value;  // nullptr: key missing
    bool WithDefaultFalse;
    bool WithDefaultTrue;
  } cases[] = {
      {"Yes", true, true},   {"on", true, true},     {"1", true, true},     {"ON", true, true},
      {" yes ", true, true}, {"No", false, false},   {"OFF", false, false}, {"0", false, false},
      {"no", false, false},  {"true", false, true},  {"2", false, true},    {"", false, true},
      {"1.0", false, true},  {nullptr, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value ? std::string("value \"") + c.Value + "\"" : std::string("missing"));
    QByteArray text = "[Switch]\r\n";
    // A null value leaves the section without the key.
    if (c.Value) text += QByteArray("Key=") + c.Value + "\r\n";
    // Both files get the same text, so the lumo and data loaders must agree.
    WriteLumo(text);
    WriteData(text);
    EXPECT_EQ(fIni.LoadFromLumoSwitch("Switch", "Key", false), c.WithDefaultFalse);
    EXPECT_EQ(fIni.LoadFromLumoSwitch("Switch", "Key", true), c.WithDefaultTrue);
    EXPECT_EQ(fIni.LoadFromDataSwitch("Switch", "Key", false), c.WithDefaultFalse);
    EXPECT_EQ(fIni.LoadFromIniSwitch(gLumo->LumoIniFilename(), "Switch", "Key", true),
              c.WithDefaultTrue);
  }
}

TEST_F(IniFileUtilsTest, NumbersAndDatesReadOnlyInTheirOwnForm) {
  WriteData(
      "[N]\r\nComma=8,1\r\nPoint=8.1\r\nExp=1E-6\r\nWord=acht\r\nThousands=1'000.5\r\n"
      "Int=-42\r\nIntJunk=12a\r\nIntPoint=12.0\r\nHuge=99999999999\r\n"
      "Date=05.03.2025\r\nDateHm=05.03.2025 14:07\r\nDateHms=05.03.2025 14:07:09\r\n"
      "Iso=2025-03-05\r\nBadDay=31.02.2025\r\nBadTime=05.03.2025 25:00\r\n");
  // Reals take only a point; a comma, a word or a thousands mark gives the default, while an
  // exponent such as 1E-6 is read.
  EXPECT_EQ(fIni.LoadFromDataFloat("N", "Comma", -1), -1);
  EXPECT_DOUBLE_EQ(fIni.LoadFromDataFloat("N", "Point", -1), 8.1);
  EXPECT_DOUBLE_EQ(fIni.LoadFromDataFloat("N", "Exp", -1), 1E-6);
  EXPECT_EQ(fIni.LoadFromDataFloat("N", "Word", -1), -1);
  EXPECT_EQ(fIni.LoadFromDataFloat("N", "Thousands", -1), -1);

  EXPECT_EQ(fIni.LoadFromDataNummerisch("N", "Int", 0), -42);
  // Integers must fill the whole value: trailing letters, a decimal point or a value too large
  // give the default.
  EXPECT_EQ(fIni.LoadFromDataNummerisch("N", "IntJunk", 5), 5);
  EXPECT_EQ(fIni.LoadFromDataNummerisch("N", "IntPoint", 5), 5);
  EXPECT_EQ(fIni.LoadFromDataNummerisch("N", "Huge", 5), 5);

  const rtl::TDateTime day = rtl::EncodeDate(2025, 3, 5);
  // Dates are dd.mm.yyyy with optional hh:mm or hh:mm:ss; the ISO form, an impossible day or hour,
  // or a missing key give the default.
  EXPECT_EQ(fIni.LoadFromDataDateTime("N", "Date", -1), day);
  EXPECT_DOUBLE_EQ(fIni.LoadFromDataDateTime("N", "DateHm", -1),
                   day + rtl::EncodeTime(14, 7, 0, 0));
  EXPECT_DOUBLE_EQ(fIni.LoadFromDataDateTime("N", "DateHms", -1),
                   day + rtl::EncodeTime(14, 7, 9, 0));
  EXPECT_EQ(fIni.LoadFromDataDateTime("N", "Iso", -1), -1);
  EXPECT_EQ(fIni.LoadFromDataDateTime("N", "BadDay", -1), -1);
  EXPECT_EQ(fIni.LoadFromDataDateTime("N", "BadTime", -1), -1);
  EXPECT_EQ(fIni.LoadFromDataDateTime("N", "Missing", -1), -1);
}

TEST_F(IniFileUtilsTest, TypedSavesWriteTheSuiteEncodings) {
  const rtl::TDateTime moment = rtl::EncodeDate(2025, 3, 5) + rtl::EncodeTime(14, 7, 9, 500);
  // Saves do not create the data directory, as SavesThatCannotBeWrittenReportFalseAndKeepTheFile
  // shows, so it is made first.
  fs::ForceDirectories(gLumo->DirDataMitDbNr());
  EXPECT_TRUE(fIni.SaveToDataSwitch("T", "On", true));
  EXPECT_TRUE(fIni.SaveToDataSwitch("T", "Off", false));
  EXPECT_TRUE(fIni.SaveToDataDatum("T", "Datum", moment));
  EXPECT_TRUE(fIni.SaveToDataDatumZeit("T", "DatumZeit", moment));
  EXPECT_TRUE(fIni.SaveToDataNummerisch("T", "Int", -42));
  EXPECT_TRUE(fIni.SaveToDataFloat("T", "Rate", 8.1));
  EXPECT_TRUE(fIni.SaveToDataFloat("T", "Half", 0.5));
  EXPECT_TRUE(fIni.SaveToDataFloat("T", "Tiny", 1E-6));
  EXPECT_TRUE(fIni.SaveToData("T", "Text", "Grüezi mitenand"));

  EXPECT_EQ(DataValue("T", "On"), "1");
  EXPECT_EQ(DataValue("T", "Off"), "0");
  // Datum drops the time; DatumZeit keeps whole seconds and drops the 500 ms.
  EXPECT_EQ(DataValue("T", "Datum"), "05.03.2025");
  EXPECT_EQ(DataValue("T", "DatumZeit"), "05.03.2025 14:07:09");
  EXPECT_EQ(DataValue("T", "Int"), "-42");
  EXPECT_EQ(DataValue("T", "Rate"), "8.1");
  EXPECT_EQ(DataValue("T", "Half"), "0.5");
  // Reals are written in a short form, with an exponent for 1E-6.
  EXPECT_EQ(DataValue("T", "Tiny"), "1E-6");
  EXPECT_EQ(fIni.LoadFromData("T", "Text", ""), "Grüezi mitenand");

  // Round trips through the typed loads.
  EXPECT_DOUBLE_EQ(fIni.LoadFromDataFloat("T", "Tiny", 0), 1E-6);
  // The round trip returns the time without its milliseconds.
  EXPECT_EQ(fIni.LoadFromDataDateTime("T", "DatumZeit", 0),
            rtl::EncodeDate(2025, 3, 5) + rtl::EncodeTime(14, 7, 9, 0));
}

TEST_F(IniFileUtilsTest, RealsAreWrittenWithAPointWhateverTheProcessFormat) {
  fs::ForceDirectories(gLumo->DirDataMitDbNr());
  // The process format uses a comma, yet the file still gets 7.7 and reads back.
  rtl::FormatSettings().DecimalSeparator = ',';
  EXPECT_TRUE(fIni.SaveToDataFloat("T", "Rate", 7.7));
  EXPECT_EQ(DataValue("T", "Rate"), "7.7");
  EXPECT_DOUBLE_EQ(fIni.LoadFromDataFloat("T", "Rate", 0), 7.7);
}

TEST_F(IniFileUtilsTest, RealsThatCouldNotBeReadBackAreRefused) {
  fs::ForceDirectories(gLumo->DirDataMitDbNr());
  // NaN and infinity could not be read back as reals, so both saves return false and neither file
  // is created.
  EXPECT_FALSE(fIni.SaveToDataFloat("T", "Nan", std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(fIni.SaveToLumoFloat("T", "Inf", std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(fs::FileExists(gLumo->DataIniFilename()));
  EXPECT_FALSE(fs::FileExists(gLumo->LumoIniFilename()));
}

TEST_F(IniFileUtilsTest, SaveToIniRefusesAnEmptyFileNameAndTouchesNothing) {
  const QStringList before =
      QDir(fDrives.Root("C")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  // An empty file name is refused, and the listing of the drive root stays as before.
  EXPECT_FALSE(fIni.SaveToIni("", "S", "K", "v"));
  EXPECT_EQ(QDir(fDrives.Root("C")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

TEST_F(IniFileUtilsTest, WritingTheStoredValueAgainLeavesTheFileAlone) {
  // Blanks around the value: a rewrite would change the bytes, the rule keeps them.
  const QByteArray text = "[S]\r\nKey =   8.1  \r\nOther=x\r\n";
  WriteData(text);
  const rtl::TDateTime old = rtl::EncodeDate(2020, 1, 2) + rtl::EncodeTime(3, 4, 5, 0);
  ASSERT_TRUE(fs::SetFileAge(gLumo->DataIniFilename(), old));

  // The stored text reads back as 8.1 after trimming, so an equal value counts as unchanged.
  // Neither the text save nor the real save rewrites the file, and its bytes and time stay as they
  // were.
  EXPECT_TRUE(fIni.SaveToData("S", "Key", "8.1"));
  EXPECT_TRUE(fIni.SaveToDataFloat("S", "Key", 8.1));
  rtl::TDateTime age = 0;
  ASSERT_TRUE(fs::FileAge(gLumo->DataIniFilename(), age));
  EXPECT_DOUBLE_EQ(age, old);
  EXPECT_EQ(DataBytes(), text);

  // A different value rewrites the file; the other key keeps its value.
  EXPECT_TRUE(fIni.SaveToData("S", "Key", "8.2"));
  ASSERT_TRUE(fs::FileAge(gLumo->DataIniFilename(), age));
  EXPECT_NE(age, old);
  EXPECT_EQ(DataValue("S", "Key"), "8.2");
  EXPECT_EQ(DataValue("S", "Other"), "x");
}

TEST_F(IniFileUtilsTest, AnEmptyValueForAMissingKeyCreatesNothing) {
  fs::ForceDirectories(gLumo->DirDataMitDbNr());
  // An empty value for a missing key counts as success but creates no file.
  EXPECT_TRUE(fIni.SaveToData("S", "Key", ""));
  EXPECT_FALSE(fs::FileExists(gLumo->DataIniFilename()));
}

// Several keys in one write follow the same rules as one key each: only
// changed values are written, an empty value for a missing key creates nothing.
TEST_F(IniFileUtilsTest, SeveralKeysGoInOneWriteUnderTheSameRules) {
  fs::ForceDirectories(gLumo->DirDataMitDbNr());
  // One empty value for a missing key leaves the file uncreated, as a single save would.
  EXPECT_TRUE(fIni.SaveToDataWerte("AUSGABE", {{"LastZahlscheinPdfName", ""}}));
  EXPECT_FALSE(fs::FileExists(gLumo->DataIniFilename()));

  // DatumZeitText gives the same form that SaveToDataDatumZeit stores.
  const QString zeit =
      TIniFileUtils::DatumZeitText(rtl::EncodeDate(2025, 3, 5) + rtl::EncodeTime(14, 7, 9, 0));
  EXPECT_EQ(zeit, "05.03.2025 14:07:09");
  EXPECT_TRUE(fIni.SaveToDataWerte(
      "AUSGABE", {{"LastZahlscheinPdfName", "C:\\PDF\\a.pdf"}, {"LastZahlscheinDate", zeit}},
      fs::TSync::Plain));
  // The written bytes show the section, then the keys in the order given, with CRLF line ends and
  // no blanks around the equals sign.
  EXPECT_EQ(DataBytes(),
            "[AUSGABE]\r\nLastZahlscheinPdfName=C:\\PDF\\a.pdf\r\nLastZahlscheinDate=" +
                zeit.toLatin1() + "\r\n");
  EXPECT_TRUE(fIni.SaveToDataWerte("AUSGABE",
                                   {{"LastZahlscheinPdfName", ""}, {"LastZahlscheinDate", zeit}}));
  EXPECT_EQ(DataValue("AUSGABE", "LastZahlscheinPdfName"), "");
  EXPECT_EQ(DataValue("AUSGABE", "LastZahlscheinDate"), zeit);
}

TEST_F(IniFileUtilsTest, SavesThatCannotBeWrittenReportFalseAndKeepTheFile) {
  // The data directory does not exist yet.
  EXPECT_FALSE(fIni.SaveToData("S", "Key", "v"));
  EXPECT_FALSE(fIni.SaveToIni("Q:\\RORIDUZ\\x.ini", "S", "Key", "v"));

  const QByteArray text = "[S]\r\nKey=old\r\n";
  WriteData(text);
  // A value with a line break and a key containing "=" are refused before anything is written.
  EXPECT_FALSE(fIni.SaveToData("S", "Key", "two\r\nlines"));
  EXPECT_FALSE(fIni.SaveToData("S", "Bad=Key", "v"));
  ASSERT_TRUE(fs::FileSetReadOnly(gLumo->DataIniFilename(), true));
  EXPECT_FALSE(fIni.SaveToData("S", "Key", "new"));
  // On the read-only file only a changed value fails; an equal value needs no write and succeeds.
  EXPECT_TRUE(fIni.SaveToData("S", "Key", "old"));  // unchanged: nothing to write
  EXPECT_EQ(DataBytes(), text);
  fs::FileSetReadOnly(gLumo->DataIniFilename(), false);
}

TEST_F(IniFileUtilsTest, TheDataStoreFollowsTheDataSetNumber) {
  // The DATA1002 directory must exist first, because saves do not create directories.
  fs::ForceDirectories(gLumo->DirDataGround() + "\\DATA1002");
  gLumo->SetDbDataNr(1002);
  EXPECT_TRUE(fIni.SaveToData("S", "Key", "v1002"));
  EXPECT_TRUE(QFileInfo::exists(fDrives.Native("C", "RORIDUZ/DATA1002/data.ini")));
  gLumo->SetDbDataNr(1001);
  // After switching back, data set 1001 has no such key.
  EXPECT_EQ(fIni.LoadFromData("S", "Key", "none"), "none");
}

TEST_F(IniFileUtilsTest, DeleteIniGruppeErasesOnlyASectionWithKeys) {
  WriteData("[Full]\r\na=1\r\nb=2\r\n[Empty]\r\n[Keep]\r\nc=3\r\n");
  const QString file = gLumo->DataIniFilename();
  // A section without keys is neither erased nor reported, and a missing section gives false as
  // well.
  EXPECT_FALSE(fIni.DeleteIniGruppe(file, "Empty"));
  EXPECT_TRUE(profile::SectionExists(file, "Empty"));
  EXPECT_FALSE(fIni.DeleteIniGruppe(file, "Missing"));
  // Section names match in any letter case here too.
  EXPECT_TRUE(fIni.DeleteIniGruppe(file, "FULL"));
  EXPECT_EQ(profile::Sections(file), QStringList({"Empty", "Keep"}));
  // LoeschenIniGruppe follows the same rules: Full is gone already, and Keep still has a key.
  EXPECT_FALSE(fIni.LoeschenIniGruppe(file, "Full"));
  EXPECT_TRUE(fIni.LoeschenIniGruppe(file, "Keep"));
  EXPECT_FALSE(fIni.DeleteIniGruppe("C:\\RORIDUZ\\nofile.ini", "Full"));
}

TEST_F(IniFileUtilsTest, DeleteIniZeileRemovesOneExistingKey) {
  WriteData("[S]\r\na=1\r\nb=2\r\n");
  const QString file = gLumo->DataIniFilename();
  // Deleting a key matches case-insensitively and succeeds only when the key exists, so the second
  // delete returns false.
  EXPECT_TRUE(fIni.DeleteIniZeile(file, "s", "A"));
  EXPECT_FALSE(fIni.DeleteIniZeile(file, "S", "a"));
  EXPECT_FALSE(fIni.DeleteIniZeile(file, "Other", "b"));
  EXPECT_TRUE(fIni.LoeschenIniZeile(file, "S", "b"));
  EXPECT_TRUE(profile::Keys(file, "S").isEmpty());
}

TEST_F(IniFileUtilsTest, AFailedEraseRaisesForTheSectionAndReportsFalseForTheKey) {
  const QByteArray text = "[S]\r\na=1\r\n";
  WriteData(text);
  const QString file = gLumo->DataIniFilename();
  ASSERT_TRUE(fs::FileSetReadOnly(file, true));
  // On a read-only file, erasing a section throws EIniFileError while erasing a key only returns
  // false; the bytes stay unchanged either way.
  EXPECT_THROW(fIni.DeleteIniGruppe(file, "S"), EIniFileError);
  EXPECT_FALSE(fIni.DeleteIniZeile(file, "S", "a"));
  EXPECT_EQ(DataBytes(), text);
  fs::FileSetReadOnly(file, false);
}

// --- bad input -------------------------------------------------------------------------

TEST_F(IniFileUtilsTest, ASettingsFileOfRandomBytesReadsAndTakesAWrite) {
  // 64 KiB of random bytes from a fixed seed, so each run sees the same file.
  QByteArray noise(qsizetype{64} * 1024, '\0');
  QRandomGenerator gen(4711);
  for (char& c : noise) c = char(gen.bounded(256));
  WriteData(noise);
  EXPECT_EQ(fIni.LoadFromData("S", "Key", "dflt"), "dflt");
  EXPECT_EQ(fIni.LoadFromDataFloat("S", "Key", 1.25), 1.25);
  // The date load and the key delete are checked only for coming back; their results are not
  // asserted.
  fIni.LoadFromDataDateTime("S", "Key", 0);
  fIni.DeleteIniZeile(gLumo->DataIniFilename(), "S", "Key");
  // The new section is added after the noise, and the noise stays in place.
  EXPECT_TRUE(fIni.SaveToData("Neu", "Key", "value"));
  EXPECT_EQ(fIni.LoadFromData("Neu", "Key", ""), "value");
  // The noise before the new section is still there.
  EXPECT_TRUE(DataBytes().startsWith(noise.left(1000)));
}

TEST_F(IniFileUtilsTest, ATenMegabyteLineIsCutOnReading) {
  QByteArray text = "[S]\r\nLong=";
  text += QByteArray(qsizetype{10} * 1024 * 1024, 'x');
  text += "\r\nAfter=ok\r\n";
  WriteData(text);
  // A 10 MiB value is cut to profile::MaxValueLength on reading, and the key after it is still
  // found.
  EXPECT_EQ(fIni.LoadFromData("S", "Long", "").size(), profile::MaxValueLength);
  EXPECT_EQ(fIni.LoadFromData("S", "After", ""), "ok");
  // Writing another key keeps the long line readable at the same cut length.
  EXPECT_TRUE(fIni.SaveToData("S", "After", "changed"));
  EXPECT_EQ(fIni.LoadFromData("S", "After", ""), "changed");
  EXPECT_EQ(fIni.LoadFromData("S", "Long", "").size(), profile::MaxValueLength);
}

TEST_F(IniFileUtilsTest, ANulByteDoesNotEndTheFile) {
  // The explicit length of 24 keeps the NUL and the bytes after it; without the length the array
  // would end at the NUL.
  WriteData(QByteArray("[S]\r\nNul=a\0b\r\nAfter=ok\r\n", 24));
  fIni.LoadFromData("S", "Nul", "");
  EXPECT_EQ(fIni.LoadFromData("S", "After", ""), "ok");
  // A value containing a NUL is not read as a number.
  EXPECT_EQ(fIni.LoadFromDataNummerisch("S", "Nul", 3), 3);
  // A file name containing a NUL is refused.
  EXPECT_FALSE(fIni.SaveToIni(QString("C:\\RORIDUZ\\a") + QChar(0) + "b.ini", "S", "K", "v"));
}

}  // namespace
