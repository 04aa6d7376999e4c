/*
 * Tests the start-up registry, which builds `gLumo` and then `gInitAll` over three temporary
 * drives C, D and E. They check how command-line words, the suite settings file
 * `RORIDUZ/lumo.ini`, the drive file `Boot.ini` and a data set's `data.ini` decide the data drive,
 * the data set, fonts, rates and flags. Each start ends with a status in `AppStatus` and at most a
 * few caught messages. The fixture fixes the clock, catches every message box through a sink, and
 * frees the globals and resets the shared settings after each test. A subclass hooks
 * `TInitAll::MemberTrace` to record the order in which members are created and released, and to
 * make one member fail.
 */
#include "registry/uInitAll.h"

#include <gtest/gtest.h>

#include "config/uConfigWerte.h"
#include "env/uAutoTest_lm.h"
#include "env/uIniFileUtils.h"
#include "env/uLumo_Common.h"
#include "env/uMandantDaten.h"
#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSysMessage.h"
#include "tests/support/uTempDrives.h"

namespace {

// The program path every start uses unless a test passes another; its drive C is the program drive
// and, with no other request, the data drive. It is also the name the start note records.
const QString cExe = "C:\\RORIDUZ\\ZAHLSCHEIN.EXE";

// The start-up runs on the globals, as the main block creates them; the clock is
// fixed and the message box is caught.
class InitAllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed clock makes the start and end notes written into `lumo.ini` exact strings, and gives
    // the booking year used when `data.ini` names none.
    rtl::SetClock([] { return rtl::EncodeDate(2025, 3, 5) + rtl::EncodeTime(14, 7, 9, 123); });
    // Every message is answered with OK and its text kept, so tests can count messages and compare
    // them word for word without a dialog blocking the run.
    sys::SetMessageSink([this](const sys::TMessageRequest& aMessage) {
      fMessages << aMessage.Anzeige;
      return sys::cAnswerOk;
    });
  }
  void TearDown() override {
    // The registry goes before `gLumo`: freeing it can write an end note through `gLumo`'s files,
    // as the end-note test shows.
    FreeAndNil(gInitAll);
    FreeAndNil(gLumo);
    rtl::SetClock({});
    sys::SetMessageSink({});
    // A start overwrites the global decimal separator and date format, so they are reset here to
    // keep one test's start from leaking into the next.
    rtl::ResetFormatSettings();
  }
  void Write(const QString& aLetter, const QString& aRelative, const QByteArray& aText) {
    // `fDrives` turns a drive letter and a relative path into a file under the temporary folder
    // that stands for that drive.
    TTempDrives::WriteNative(fDrives.Native(aLetter, aRelative), aText);
  }
  QByteArray Read(const QString& aLetter, const QString& aRelative) const {
    return TTempDrives::ReadNative(fDrives.Native(aLetter, aRelative));
  }
  // `gLumo` must exist before `TInitAll` is built, because the registry reads and sets its state.
  // A test that starts twice must free both globals in between.
  void Start(const QStringList& aWords = {}, const QString& aExe = cExe) {
    gLumo = new TLumo("Zahlschein", aExe);
    gInitAll = new TInitAll(aWords);
  }

  // Only C, D and E exist. A program or data drive F has no folder behind it and counts as
  // unavailable.
  TTempDrives fDrives{{"C", "D", "E"}};
  QStringList fMessages;
};

TEST_F(InitAllTest, ACleanStartCreatesTheMembersAndNotesTheStart) {
  Write("C", "RORIDUZ/lumo.ini", "[Application]\r\n");
  // Set to other values first, so that the checks below prove the start forces '.' and
  // `dd.mm.yyyy`.
  rtl::FormatSettings().DecimalSeparator = ',';
  rtl::FormatSettings().ShortDateFormat = "yyyy-mm-dd";
  Start();
  EXPECT_EQ(gLumo->AppStatus(), 0);
  EXPECT_TRUE(fMessages.isEmpty());
  EXPECT_EQ(rtl::FormatSettings().DecimalSeparator, QChar('.'));
  EXPECT_EQ(rtl::FormatSettings().ShortDateFormat, "dd.mm.yyyy");
  ASSERT_NE(gInitAll->AutoTest, nullptr);
  ASSERT_NE(gInitAll->Util, nullptr);
  ASSERT_NE(gInitAll->ConfigWerte, nullptr);
  ASSERT_NE(gInitAll->Zahl, nullptr);
  ASSERT_NE(gInitAll->CheckString, nullptr);
  ASSERT_NE(gInitAll->IniFileUtils, nullptr);
  ASSERT_NE(gInitAll->Datum, nullptr);
  ASSERT_NE(gInitAll->Mandant, nullptr);
  ASSERT_NE(gInitAll->Bilder, nullptr);
  ASSERT_NE(gInitAll->ZipEtUnzip2019, nullptr);
  // The timing log was set up on the final data directory.
  EXPECT_EQ(profile::ReadString("C:\\RORIDUZ\\DATA1001\\data.ini", "MANDANT", "UID-Nr", ""),
            "CHE-999.999.999");
  // The suite file exists, so the start note is written into it: program name and the fixed
  // clock's time.
  const QString lumoIni = gLumo->LumoIniFilename();
  EXPECT_EQ(profile::ReadString(lumoIni, "Application", "LastStartedProgramName", ""), cExe);
  EXPECT_EQ(profile::ReadString(lumoIni, "Application", "LastStartedProgramDate", ""),
            "05.03.2025 14:07:09");
}

// Without a suite settings file the start still succeeds and does not create the file just to note
// the start.
TEST_F(InitAllTest, NoStartNoteWithoutASuiteSettingsFile) {
  Start();
  EXPECT_EQ(gLumo->AppStatus(), 0);
  EXPECT_FALSE(fs::FileExists(gLumo->LumoIniFilename()));
}

// In the table, `TESTMODUS` matches in any case, but a DATA word counts only in upper case. The
// first DATA word wins, and a number below 1001 or non-digits are ignored. `XDATA1099DATA1005`
// gives 1005, not 1099. A full path on another drive moves the data drive and returns to set 1001;
// one on C keeps its number.
TEST_F(InitAllTest, CommandLineWords) {
  struct TCase {
    QStringList Words;
    bool Testmodus;
    int DbDataNr;
    QString DriveData;
  } cases[] = {
      {{"TESTMODUS"}, true, 1001, "C:"},
      {{"testmodus"}, true, 1001, "C:"},
      {{"data1003"}, false, 1001, "C:"},
      {{"DATA1003"}, false, 1003, "C:"},
      {{"DATA1003", "DATA1004"}, false, 1003, "C:"},
      {{"XDATA1099DATA1005"}, false, 1005, "C:"},
      {{"DATA0999"}, false, 1001, "C:"},
      {{"DATAx"}, false, 1001, "C:"},
      {{"E:\\RORIDUZ\\DATA1003"}, false, 1001, "E:"},
      {{"C:\\RORIDUZ\\DATA1003"}, false, 1003, "C:"},
      {{"E:\\RORIDUZ\\DATAabcd"}, false, 1001, "C:"},
      {{"E:\\RORIDUZ\\DATA1003", "DATA1004"}, false, 1001, "E:"},
      {{"other", "", "-x"}, false, 1001, "C:"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Words.join(" ").toStdString());
    // Messages are cleared and both globals freed in each pass, so every case starts as a fresh
    // run with no state from the previous one.
    fMessages.clear();
    Start(c.Words);
    EXPECT_EQ(gLumo->Testmodus(), c.Testmodus);
    EXPECT_EQ(gLumo->DbDataNr(), c.DbDataNr);
    EXPECT_EQ(gLumo->DriveData(), c.DriveData);
    EXPECT_FALSE(gLumo->TestException());
    EXPECT_EQ(gLumo->AppStatus(), 0);
    EXPECT_TRUE(fMessages.isEmpty());
    FreeAndNil(gInitAll);
    FreeAndNil(gLumo);
  }
}

// Switches are matched without regard to case, and none of them turns on test mode.
TEST_F(InitAllTest, CommandLineSwitchesInAnyCase) {
  Start({"TestException", "linksperre", "READCAMT"});
  EXPECT_TRUE(gLumo->TestException());
  EXPECT_TRUE(gLumo->LinkSperre());
  EXPECT_TRUE(gLumo->ReadCamt());
  EXPECT_FALSE(gLumo->Testmodus());
}

// Defaults are 8, 9 and 10. KLEINBASIS is held within 6 to 10 (4 gives 6, 12 gives 10), and
// GROSSBASIS above 12 becomes 12. Mittel lies midway: 7 and 11 give 9, 6 and 10 give 8. A
// GROSSBASIS below KLEINBASIS, a word or a negative number leaves the defaults.
TEST_F(InitAllTest, FontSizes) {
  struct TCase {
    const char* Lines;
    int Klein, Mittel, Gross;
  } cases[] = {
      {"", 8, 9, 10},
      {"KLEINBASIS=4\r\n", 6, 8, 10},
      {"KLEINBASIS=8\r\nGROSSBASIS=7\r\n", 8, 9, 10},
      {"KLEINBASIS=10\r\nGROSSBASIS=20\r\n", 10, 11, 12},
      {"KLEINBASIS=12\r\n", 10, 11, 12},
      {"KLEINBASIS=7\r\nGROSSBASIS=11\r\n", 7, 9, 11},
      {"KLEINBASIS=acht\r\nGROSSBASIS=-3\r\n", 8, 9, 10},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Lines);
    // Each case overwrites the whole suite file, so only its own lines are in effect.
    Write("C", "RORIDUZ/lumo.ini", QByteArray("[SCHRIFTGROESSE]\r\n") + c.Lines);
    Start();
    EXPECT_EQ(gLumo->KleinFontSizeClient, c.Klein);
    EXPECT_EQ(gLumo->MittelFontSizeClient, c.Mittel);
    EXPECT_EQ(gLumo->GrossFontSizeClient, c.Gross);
    FreeAndNil(gInitAll);
    FreeAndNil(gLumo);
  }
}

// `MandantNr` picks set 1005 on data drive C. `MainDataDir` loses its spaces and trailing slashes,
// and `LANGUAGE=fr` becomes "F".
TEST_F(InitAllTest, ValuesFromTheSuiteSettingsFile) {
  Write(
      "C", "RORIDUZ/lumo.ini",
      "[Mandant]\r\nMandantNr=1005\r\n[Directory]\r\nMainDataDir=  D:\\RORIDUZ\\DATA1001\\/\\  \r\n"
      "[GENERAL]\r\nTESTMODUS=1\r\nLANGUAGE=fr\r\n");
  Start();
  EXPECT_EQ(gLumo->DbDataNr(), 1005);
  EXPECT_EQ(gLumo->DirDataMitDbNr(), "C:\\RORIDUZ\\DATA1005");
  EXPECT_EQ(gLumo->DirMainDATA1001(), "D:\\RORIDUZ\\DATA1001");
  EXPECT_TRUE(gLumo->Testmodus());
  EXPECT_EQ(gLumo->LanguageFDIE(), "F");
}

// A DATA word beats `MandantNr`, and `TESTMODUS=0` in the file does not undo the word. Without
// keys the language is "D" and the main data directory lies on the data drive.
TEST_F(InitAllTest, SuiteValueDefaultsAndAChosenDataSetWins) {
  Write("C", "RORIDUZ/lumo.ini", "[Mandant]\r\nMandantNr=1005\r\n[GENERAL]\r\nTESTMODUS=0\r\n");
  Start({"DATA1003", "TESTMODUS"});
  EXPECT_EQ(gLumo->DbDataNr(), 1003);
  EXPECT_EQ(gLumo->DirMainDATA1001(), "C:\\RORIDUZ\\DATA1001");
  EXPECT_TRUE(gLumo->Testmodus());  // never switched off here
  EXPECT_EQ(gLumo->LanguageFDIE(), "D");
}

TEST_F(InitAllTest, ValuesFromTheDataSettingsFile) {
  // The values "0", "no" and "OFF" all read as false. The keys left out show `Zweitsprache` and
  // `ArtikelPackEinheit` defaulting to true.
  Write("C", "RORIDUZ/DATA1001/data.ini",
        "[BUCHHALTUNG]\r\nBuchungsjahr=2024\r\n[STANDARD]\r\nFremdwaehrung=0\r\nWAEHRUNG=EUR\r\n"
        "[MWST]\r\nMWSTpflicht=no\r\n[ARTIKEL]\r\nArtikelLager=OFF\r\n");
  Start();
  // The previous year is the booking year minus one, and `HauptbuchDateVon` is the first of
  // January of the booking year.
  EXPECT_EQ(gLumo->BuchungsJahrStr(), "2024");
  EXPECT_EQ(gLumo->BuchungsVorjahrStr, "2023");
  EXPECT_EQ(gLumo->HauptbuchDateVon, rtl::EncodeDate(2024, 1, 1));
  EXPECT_FALSE(gLumo->Fremdwaehrung);
  EXPECT_TRUE(gLumo->Zweitsprache);
  EXPECT_FALSE(gLumo->ArtikelLager);
  EXPECT_TRUE(gLumo->ArtikelPackEinheit);
  EXPECT_FALSE(gLumo->MWSTpflicht);
  EXPECT_EQ(gLumo->Waehrung, "EUR");
}

TEST_F(InitAllTest, DataValueDefaultsAndABookingYearThatIsNoNumber) {
  // With no `data.ini`, the booking year is the fixed clock's year; foreign currency and VAT duty
  // default to on.
  Start();
  EXPECT_EQ(gLumo->BuchungsJahrStr(), "2025");
  EXPECT_EQ(gLumo->BuchungsVorjahrStr, "2024");
  EXPECT_TRUE(gLumo->Fremdwaehrung);
  EXPECT_TRUE(gLumo->MWSTpflicht);
  EXPECT_EQ(gLumo->Waehrung, "Fr.");
  FreeAndNil(gInitAll);
  FreeAndNil(gLumo);

  // A booking year that is not a number neither fails the start nor shows a message; other values
  // keep their defaults.
  Write("C", "RORIDUZ/DATA1001/data.ini", "[BUCHHALTUNG]\r\nBuchungsjahr=20x4\r\n");
  Start();
  EXPECT_EQ(gLumo->AppStatus(), 0);
  EXPECT_TRUE(fMessages.isEmpty());
  EXPECT_EQ(gLumo->Waehrung, "Fr.");
}

// Defaults are 8.1, 2.6, 7.7 and 2.5; the `Zusatz` keys feed the Ab2011 rates. Zero, negative or
// comma values are ignored; `KleinZusatz` takes 0.1 but not 0.09, `BasisZusatz` refuses 0.1 but
// takes 12. The texts round to one decimal: 3.75 gives "3.8", 0.11 gives "0.1", 12 gives "12.0".
TEST_F(InitAllTest, VatRates) {
  struct TCase {
    const char* Lines;
    double Basis, Klein, BasisAb2011, KleinAb2011;
    const char* Texts;
  } cases[] = {
      {"", 8.1, 2.6, 7.7, 2.5, "8.1 2.6 7.7 2.5"},
      {"MWSTKleinZusatzProzent=0.1\r\nMWSTKleinProzent=0.1\r\n", 8.1, 2.6, 7.7, 0.1,
       "8.1 2.6 7.7 0.1"},
      {"MWSTKleinZusatzProzent=0.09\r\nMWSTBasisZusatzProzent=0.1\r\n", 8.1, 2.6, 7.7, 2.5,
       "8.1 2.6 7.7 2.5"},
      {"MWSTBasisProzent=0\r\nMWSTKleinProzent=-1\r\n", 8.1, 2.6, 7.7, 2.5, "8.1 2.6 7.7 2.5"},
      {"MWSTBasisProzent=8,0\r\nMWSTKleinProzent=3.75\r\n", 8.1, 3.75, 7.7, 2.5, "8.1 3.8 7.7 2.5"},
      {"MWSTBasisProzent=0.11\r\nMWSTBasisZusatzProzent=12\r\n", 0.11, 2.6, 12, 2.5,
       "0.1 2.6 12.0 2.5"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Lines);
    // Each case replaces the data set's file, with only the `[MWST]` section.
    Write("C", "RORIDUZ/DATA1001/data.ini", QByteArray("[MWST]\r\n") + c.Lines);
    Start();
    EXPECT_DOUBLE_EQ(gLumo->MWSTBasisSatz, c.Basis);
    EXPECT_DOUBLE_EQ(gLumo->MWSTKleinSatz, c.Klein);
    EXPECT_DOUBLE_EQ(gLumo->MWSTBasisSatzAb2011, c.BasisAb2011);
    EXPECT_DOUBLE_EQ(gLumo->MWSTKleinSatzAb2011, c.KleinAb2011);
    EXPECT_EQ(QStringList({gLumo->MWSTBasisSatzText, gLumo->MWSTKleinSatzText,
                           gLumo->MWSTBasisSatzAb2011Text, gLumo->MWSTKleinSatzAb2011Text})
                  .join(" "),
              c.Texts);
    FreeAndNil(gInitAll);
    FreeAndNil(gLumo);
  }
}

// A bare letter is completed to "C:" and written back, so the suite file itself then holds the
// full form.
TEST_F(InitAllTest, ASingleLetterDriveDataIsCompletedAndWrittenBack) {
  Write("C", "RORIDUZ/lumo.ini", "[Directory]\r\nDriveData=c\r\n");
  Start();
  EXPECT_EQ(gLumo->DriveData(), "C:");
  EXPECT_EQ(profile::ReadString("C:\\RORIDUZ\\lumo.ini", "Directory", "DriveData", ""), "C:");
  EXPECT_EQ(gLumo->AppStatus(), 0);
}

// `DriveData=e` in the program drive's file moves the data drive. The DATA word is dropped for set
// 1001, and the suite file, history drive and language then come from E. The completed "E:" is
// written back to C's file.
TEST_F(InitAllTest, DriveDataOfTheSuiteSettingsFileMovesTheDataDrive) {
  Write("C", "RORIDUZ/lumo.ini", "[Directory]\r\nDriveData=e\r\n");
  Write("E", "RORIDUZ/lumo.ini", "[GENERAL]\r\nLANGUAGE=I\r\n");
  Start({"DATA1003"});
  EXPECT_EQ(gLumo->AppStatus(), 0);
  EXPECT_EQ(gLumo->DriveData(), "E:");
  EXPECT_EQ(gLumo->DbDataNr(), 1001);  // a new drive returns to data set 1001
  EXPECT_EQ(gLumo->LumoIniFilename(), "E:\\RORIDUZ\\lumo.ini");
  EXPECT_EQ(gLumo->DriveHistory(), "E:");
  EXPECT_EQ(gLumo->LanguageFDIE(), "I");  // read from the new drive's file
  EXPECT_EQ(profile::ReadString("C:\\RORIDUZ\\lumo.ini", "Directory", "DriveData", ""), "E:");
  // The start is noted in the suite settings file of the new drive.
  EXPECT_EQ(
      profile::ReadString("E:\\RORIDUZ\\lumo.ini", "Application", "LastStartedProgramName", ""),
      cExe);
}

// The letter "d" must be written back as "D:". With the file read-only that write fails, which
// gives status -3 and one message.
TEST_F(InitAllTest, AnUnwritableSuiteSettingsFileGivesStatus3) {
  Write("C", "RORIDUZ/lumo.ini", "[Directory]\r\nDriveData=d\r\n");
  ASSERT_TRUE(fs::FileSetReadOnly("C:\\RORIDUZ\\lumo.ini", true));
  Start();
  EXPECT_EQ(gLumo->AppStatus(), -3);
  ASSERT_EQ(fMessages.size(), 1);
  EXPECT_EQ(fMessages[0], QString("Achtung: \r\nDas verlangte Daten-Laufwerk für Lumosoft konnte "
                                  "nicht eingestellt werden. \r\nEs wird abgebrochen. Ihr "
                                  "Programmautor /lm"));
  // Removes the read-only mark again; it is left on while the test checks the -3 result.
  fs::FileSetReadOnly("C:\\RORIDUZ\\lumo.ini", false);
}

TEST_F(InitAllTest, HistoryDriveFromTheSuiteSettingsFile) {
  // Unlike `DriveData`, a history drive is completed in memory but not written back: the file
  // keeps "e".
  Write("C", "RORIDUZ/lumo.ini", "[DIRECTORY]\r\nDriveHistory=e\r\n");
  Start();
  EXPECT_EQ(gLumo->DriveHistory(), "E:");
  EXPECT_EQ(gLumo->DirHistory(), "E:\\RORIDUZ_HISTORY");
  EXPECT_EQ(profile::ReadString("C:\\RORIDUZ\\lumo.ini", "DIRECTORY", "DriveHistory", ""), "e");

  // A full path counts only by its drive letter, and `InitDriveHistory` can be run again on a live
  // registry to pick it up.
  profile::WriteString("C:\\RORIDUZ\\lumo.ini", "DIRECTORY", "DriveHistory", "D:\\Backup");
  gInitAll->InitDriveHistory();
  EXPECT_EQ(gLumo->DirHistory(), "D:\\RORIDUZ_HISTORY");
  EXPECT_EQ(gLumo->AppStatus(), 0);
}

TEST_F(InitAllTest, AnUnusableDataDriveGivesStatus9ItsMessageAndNoFurtherStep) {
  // With the program on drive F, which has no folder, the start stops at -9. Test mode stays off
  // despite the word, no member is created, and one message ends by listing how `LUMO_DRIVES` maps
  // C, D and E.
  Start({"TESTMODUS"}, "F:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  EXPECT_EQ(gLumo->AppStatus(), -9);
  EXPECT_FALSE(gLumo->Testmodus());
  EXPECT_EQ(gInitAll->AutoTest, nullptr);
  EXPECT_EQ(gInitAll->Util, nullptr);
  EXPECT_EQ(gInitAll->ConfigWerte, nullptr);
  EXPECT_EQ(gInitAll->Zahl, nullptr);
  EXPECT_EQ(gInitAll->CheckString, nullptr);
  EXPECT_EQ(gInitAll->IniFileUtils, nullptr);
  EXPECT_EQ(gInitAll->Datum, nullptr);
  EXPECT_EQ(gInitAll->Mandant, nullptr);
  EXPECT_EQ(gInitAll->Bilder, nullptr);
  EXPECT_EQ(gInitAll->ZipEtUnzip2019, nullptr);
  ASSERT_EQ(fMessages.size(), 1);
  EXPECT_EQ(
      fMessages[0],
      QString("Achtung: \r\n"
              "Das gewünschte Datenlaufwerk \"F:\" ist nicht verfügbar. \r\n"
              "Schliessen Sie das Datenlaufwerk an und starten Sie Lumosoft nochmals. \r\n"
              "Das Programm versucht jetzt provisorisch auf das Programm-Laufwerk "
              "umzustellen. \r\n"
              "Info für spezielles Laufwerk, resp. Anpassungen: \r\n"
              "In der Datei \"boot.ini\" im Verzeichnis \"C:\\Roriduz\" können Sie auch "
              "ein anderes gewünschtes schreibfähiges Laufwerk einstellen. \r\n"
              "Standard: \r\n"
              "Für ein \"Daten\"-Start ab Laufwerk C: löschen Sie bitte die Datei "
              "\"boot.ini\" im Verzeichnis \"C:\\Roriduz\". \r\n"
              "Ihr Programmautor /lm\r\n"
              "Linux: LUMO_DRIVES ordnet F: keinen Ordner zu (\"C=" +
              fDrives.Root("C") + ";D=" + fDrives.Root("D") + ";E=" + fDrives.Root("E") + "\")."));
  // Freeing a registry without members is harmless.
  FreeAndNil(gInitAll);
}

// The probe file makes both C and D fail, so the start ends at -9 with no data drive. The message
// names D, the drive `Boot.ini` asked for, and ends with D's folder.
TEST_F(InitAllTest, TheDriveMessageNamesTheDriveTheDriveFileAskedFor) {
  // A file in place of the probe directory makes a drive fail the write test.
  Write("C", "LUMO$TEST$", "x");
  Write("D", "LUMO$TEST$", "x");
  // The drive file on the program drive is where the request for drive D comes from.
  Write("C", "RORIDUZ/Boot.ini", "[DIRECTORY]\r\nDriveData=d\r\n");
  Start();
  EXPECT_EQ(gLumo->AppStatus(), -9);
  EXPECT_EQ(gLumo->DriveData(), "");
  ASSERT_EQ(fMessages.size(), 1);
  EXPECT_TRUE(fMessages[0].contains("Das gewünschte Datenlaufwerk \"D:\" ist nicht verfügbar."))
      << fMessages[0].toStdString();
  // The Linux folder behind the drive, where a person looks next.
  EXPECT_TRUE(fMessages[0].endsWith("\r\nLinux: LUMO_DRIVES ordnet D: den Ordner \"" +
                                    fDrives.Root("D") +
                                    "\" zu; er fehlt oder ist nicht beschreibbar."))
      << fMessages[0].toStdString();
}

// Only `gLumo` is built, because the -9 text reads the program drive from it. Codes without a text
// of their own, such as -999, get the text for -2; zero and positive codes give an empty text.
TEST_F(InitAllTest, ReportTexts) {
  gLumo = new TLumo("Zahlschein", cExe);
  const QString end = "\r\nEs wird abgebrochen. Ihr Programmautor /lm";
  struct TCase {
    int Status;
    QString Text;
  } cases[] = {
      {-20,
       "Achtung: \r\nDie Start-Kommandozeile für Lumosoft konnte nicht gelesen werden. " + end},
      {-5,
       "Achtung: \r\nDie allgemeinen Bibliotheks-Objekte von Lumosoft konnten nicht "
       "aktiviert werden. " +
           end},
      {-4,
       "Achtung: \r\nDas Sicherungs-Verzeichnis (History) für Lumosoft konnte nicht "
       "eingestellt werden. " +
           end},
      {-3,
       "Achtung: \r\nDas verlangte Daten-Laufwerk für Lumosoft konnte nicht eingestellt "
       "werden. " +
           end},
      {-1,
       "Achtung: \r\nDas System ist für Lumosoft nicht kompatibel eingestellt.\r\n"
       "Dezimalpunkt und Datumsformat (Ländereinstellung Schweiz)." +
           end},
      {-2,
       "Achtung: \r\nBei der Start-Initialisierung von Lumosoft ist ein Fehler "
       "aufgetreten. " +
           end},
      {-999,
       "Achtung: \r\nBei der Start-Initialisierung von Lumosoft ist ein Fehler "
       "aufgetreten. " +
           end},
      {0, ""},
      {1, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Status);
    EXPECT_EQ(TInitAll::StartReportText(c.Status), c.Text);
  }
  EXPECT_TRUE(TInitAll::StartReportText(-9).contains("\"C:\" ist nicht verfügbar"));
}

// An empty program path makes the environment fail with -999 and show its own message before the
// registry's report. No start note is written.
TEST_F(InitAllTest, AStatusFromTheEnvironmentIsReportedWithTheLastRow) {
  Write("C", "RORIDUZ/lumo.ini", "[Application]\r\n");
  Start({}, "");
  EXPECT_EQ(gLumo->AppStatus(), -999);
  ASSERT_EQ(fMessages.size(), 2);  // the environment's own, then the report
  EXPECT_TRUE(fMessages[1].startsWith(
      "Achtung: \r\nBei der Start-Initialisierung von Lumosoft ist ein Fehler aufgetreten."));
  EXPECT_EQ(
      profile::ReadString("C:\\RORIDUZ\\lumo.ini", "Application", "LastStartedProgramName", "none"),
      "none");
}

// An end note is written only when the program runs from `C:\LUMOCODE`; a run from `RORIDUZ`
// leaves none.
TEST_F(InitAllTest, EndNoteOnlyOnDeveloperMachines) {
  Write("C", "RORIDUZ/lumo.ini", "[Application]\r\n");
  Start();
  FreeAndNil(gInitAll);
  EXPECT_EQ(
      profile::ReadString("C:\\RORIDUZ\\lumo.ini", "Application", "LastEndedProgramName", "none"),
      "none");
  FreeAndNil(gLumo);

  Start({}, "C:\\LUMOCODE\\ZAHLSCHEIN.EXE");
  // The clock moves between start and freeing, so the end date proves the note is taken when the
  // registry is freed.
  rtl::SetClock([] { return rtl::EncodeDate(2025, 3, 6) + rtl::EncodeTime(8, 0, 1, 0); });
  FreeAndNil(gInitAll);
  EXPECT_EQ(profile::ReadString("C:\\RORIDUZ\\lumo.ini", "Application", "LastEndedProgramName", ""),
            "C:\\LUMOCODE\\ZAHLSCHEIN.EXE");
  EXPECT_EQ(profile::ReadString("C:\\RORIDUZ\\lumo.ini", "Application", "LastEndedProgramDate", ""),
            "06.03.2025 08:00:01");
}

// With program drive C and data drive D, the new drive is written into the suite files of all
// three drives involved. The running state keeps D.
TEST_F(InitAllTest, WriteNewDriveDataStoresTheDriveInTheFilesConcerned) {
  // Program drive C:, data drive D: through the drive file.
  Write("C", "RORIDUZ/Boot.ini", "[DIRECTORY]\r\nDriveData=D:\r\n");
  Write("D", "RORIDUZ/lumo.ini", "[GENERAL]\r\n");
  Write("E", "RORIDUZ/lumo.ini", "[GENERAL]\r\n");
  Start();
  ASSERT_EQ(gLumo->DriveData(), "D:");
  ASSERT_EQ(gLumo->DriveProgram(), "C:");

  EXPECT_TRUE(gInitAll->WriteNewDriveData("E:"));
  for (const char* drive : {"C", "D", "E"}) {
    SCOPED_TRACE(drive);
    EXPECT_EQ(
        profile::ReadString(QString(drive) + ":\\RORIDUZ\\lumo.ini", "Directory", "DriveData", ""),
        "E:");
  }
  // Nothing changes until the next start.
  EXPECT_EQ(gLumo->DriveData(), "D:");
}

// A new drive without a suite file gets none. An empty drive name fails, and so does an unwritable
// program-drive file, which then keeps its previous value.
TEST_F(InitAllTest, WriteNewDriveDataCreatesNoSuiteFileOnTheNewDriveAndFailsCleanly) {
  Start();
  EXPECT_TRUE(gInitAll->WriteNewDriveData("E:"));
  EXPECT_EQ(profile::ReadString("C:\\RORIDUZ\\lumo.ini", "Directory", "DriveData", ""), "E:");
  EXPECT_FALSE(fs::FileExists("E:\\RORIDUZ\\lumo.ini"));

  EXPECT_FALSE(gInitAll->WriteNewDriveData(""));
  ASSERT_TRUE(fs::FileSetReadOnly("C:\\RORIDUZ\\lumo.ini", true));
  EXPECT_FALSE(gInitAll->WriteNewDriveData("D:"));
  fs::FileSetReadOnly("C:\\RORIDUZ\\lumo.ini", false);
  EXPECT_EQ(profile::ReadString("C:\\RORIDUZ\\lumo.ini", "Directory", "DriveData", ""), "E:");
}

// With DATA1003 chosen, `Mandant`, `IniFileUtils` and `ConfigWerte` read that set's `data.ini`,
// not the one of set 1001. `OrtZumDatum` gets ", " appended.
TEST_F(InitAllTest, MembersReachTheSettingsOfTheFinalDataSet) {
  Write("C", "RORIDUZ/DATA1003/data.ini",
        "[Mandant]\r\nMandantName=Dritte AG\r\n[AUSGABE]\r\nOrtDatum=Thun\r\n");
  Start({"DATA1003"});
  EXPECT_EQ(gInitAll->Mandant->MandantName(), "Dritte AG");
  EXPECT_EQ(gInitAll->IniFileUtils->LoadFromData("Mandant", "MandantName", ""), "Dritte AG");
  // The configuration values were loaded from that data set's settings file.
  EXPECT_TRUE(gInitAll->ConfigWerte->Inited());
  EXPECT_EQ(gInitAll->ConfigWerte->Get(TConfigWerte::OrtZumDatum), "Thun, ");
}

}  // namespace

namespace {

// The registry's members in the order they are created and the order they go.
const QStringList cCreation{"AutoTest",       "Util",     "ConfigWerte",    "Zahl",
                            "Toene",          "Bilder",   "CheckString",    "IniFileUtils",
                            "Datum",          "Lumolook", "FeldFocus",      "Mandant",
                            "ZipEtUnzip2019", "CdsUtil",  "LumolookDbGrid", "DbGridUtil"};
// The release order is not a plain reverse of creation: `CdsUtil`, `LumolookDbGrid` and
// `DbGridUtil` go first, then the rest back from `ZipEtUnzip2019` to `AutoTest`.
const QStringList cRelease{"CdsUtil",      "LumolookDbGrid", "DbGridUtil", "ZipEtUnzip2019",
                           "Mandant",      "FeldFocus",      "Lumolook",   "Datum",
                           "IniFileUtils", "CheckString",    "Bilder",     "Toene",
                           "Zahl",         "ConfigWerte",    "Util",       "AutoTest"};

class InitAllOrderTest : public InitAllTest {
 protected:
  void SetUp() override {
    InitAllTest::SetUp();
    // Installed after the base `SetUp` and before any `Start`; `TInitAll` calls it for each member
    // it creates or releases.
    TInitAll::MemberTrace = [this](const QString& aMember, bool aCreate) {
      // The throw comes before recording, so the failing member never appears among the created
      // ones.
      if (aCreate && aMember == fFailing) throw std::runtime_error("no memory");
      (aCreate ? fCreated : fReleased) << aMember;
    };
  }
  void TearDown() override {
    InitAllTest::TearDown();
    // Cleared only after the base `TearDown` has freed the registry, so releases during teardown
    // are still traced into a live fixture.
    TInitAll::MemberTrace = {};
  }
  QString fFailing;
  QStringList fCreated, fReleased;
};

TEST_F(InitAllOrderTest, EveryMemberIsCreatedAndFreedInItsPlace) {
  Start();
  EXPECT_EQ(gLumo->AppStatus(), 0);
  EXPECT_EQ(fCreated, cCreation);
  EXPECT_NE(gInitAll->Lumolook, nullptr);
  EXPECT_NE(gInitAll->FeldFocus, nullptr);
  EXPECT_NE(gInitAll->LumolookDbGrid, nullptr);
  EXPECT_NE(gInitAll->DbGridUtil, nullptr);
  EXPECT_TRUE(fReleased.isEmpty());
  FreeAndNil(gInitAll);
  EXPECT_EQ(fReleased, cRelease);
}

// `CheckString` is seventh in creation order. Its failure gives -5, and only the six before it
// exist and are later released.
TEST_F(InitAllOrderTest, AFailingSeventhMemberLeavesTheLaterOnesAbsent) {
  fFailing = "CheckString";
  Start();
  EXPECT_EQ(gLumo->AppStatus(), -5);
  EXPECT_EQ(fCreated, cCreation.mid(0, 6));
  EXPECT_NE(gInitAll->Bilder, nullptr);
  EXPECT_EQ(gInitAll->CheckString, nullptr);
  EXPECT_EQ(gInitAll->LumolookDbGrid, nullptr);
  EXPECT_EQ(gInitAll->DbGridUtil, nullptr);
  FreeAndNil(gInitAll);
  QStringList existing;
  // Keeps the release order, filtered to the members created before the failure.
  for (const QString& m : cRelease)
    if (cCreation.indexOf(m) < 6) existing << m;
  EXPECT_EQ(fReleased, existing);
}

}  // namespace
