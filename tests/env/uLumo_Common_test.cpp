/*
 * Exercises the environment object TLumo on the temporary drives C, D and E. The constructor takes
 * an application name and an executable path and derives from them the drive letters, the program
 * and data directories, the settings-file paths and the flags. Setters such as SetDbDataNr,
 * SetDriveData and SetDrivePDF then derive the dependent paths again. The fixture fixes the clock
 * and records every message text, answering each with OK, so that log keys and dialogs can be
 * asserted exactly. Tests write settings files before or after construction to steer the lookups,
 * and some install a TLumo as gLumo to check the logging and LumoOr helpers that read it.
 */
#include "env/uLumo_Common.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSysMessage.h"
#include "platform/widgets/uVclForms.h"
#include "tests/support/uTempDrives.h"

namespace {

// Shared fixture for the TLumo tests; only the drives C, D and E exist, so a path on Q: names a
// drive with nothing behind it.
class LumoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixed time of 5 March 2025, 14:07:09.123 makes the error-log section "2025-03", the key
    // "05_14:07:09_123" and the default booking year 2025 predictable.
    rtl::SetClock([] { return rtl::EncodeDate(2025, 3, 5) + rtl::EncodeTime(14, 7, 9, 123); });
    // Messages are recorded instead of shown and answered with OK, so no test waits on a dialog
    // and the exact texts can be compared.
    sys::SetMessageSink([this](const sys::TMessageRequest& aMessage) {
      fMessages << aMessage.Anzeige;
      return sys::cAnswerOk;
    });
  }
  void TearDown() override {
    // Both hooks are cleared after each test, so the fixed clock and the sink, which holds this
    // fixture's pointer, do not reach later tests.
    rtl::SetClock({});
    sys::SetMessageSink({});
  }
  // A settings file on a drive, written as the suite would.
  void WriteFile(const QString& aLetter, const QString& aRelative, const QByteArray& aText) {
    TTempDrives::WriteNative(fDrives.Native(aLetter, aRelative), aText);
  }
  bool NativeDirExists(const QString& aLetter, const QString& aRelative) const {
    return QFileInfo(fDrives.Native(aLetter, aRelative)).isDir();
  }

  // Letters missing from this list, such as Q, serve as absent drives.
  TTempDrives fDrives{{"C", "D", "E"}};
  QStringList fMessages;
};

// Without a Boot.ini the executable's drive serves for both program and data, the executable name
// is upper-cased and the data set starts at number 1001.
TEST_F(LumoTest, ExecutableOnDriveDWithoutBootIniUsesDriveDForProgramAndData) {
  TLumo lumo("Zahlschein", "D:\\RORIDUZ\\prog.exe");
  EXPECT_EQ(lumo.AppExename(), "D:\\RORIDUZ\\PROG.EXE");
  EXPECT_EQ(lumo.AppStatus(), 0);
  EXPECT_TRUE(lumo.DriveDataOK());
  EXPECT_EQ(lumo.DriveProgram(), "D:");
  EXPECT_EQ(lumo.DriveData(), "D:");
  EXPECT_EQ(lumo.DirProgram(), "D:\\RORIDUZ");
  EXPECT_EQ(lumo.DirProgramSystem(), "D:\\RORIDUZ\\SYSTEM");
  // The Prov directory lies at the drive root, not under the base directory.
  EXPECT_EQ(lumo.DirProv(), "D:\\Prov");
  EXPECT_EQ(lumo.LumoIniFilename(), "D:\\RORIDUZ\\lumo.ini");
  EXPECT_EQ(lumo.DataIniFilename(), "D:\\RORIDUZ\\DATA1001\\data.ini");
  EXPECT_EQ(lumo.ErrorLogIniFilename(), "D:\\RORIDUZ\\ERRORLOG.INI");
  EXPECT_EQ(lumo.ErrorTexteIniFilename(), "D:\\RORIDUZ\\SYSTEM\\ERRORTEXTE.INI");
  // The history directory sits beside the base directory, not inside it.
  EXPECT_EQ(lumo.DirHistory(), "D:\\RORIDUZ_HISTORY");
  EXPECT_EQ(lumo.DbDataNr(), 1001);
  EXPECT_FALSE(lumo.TestProjekt());
  EXPECT_FALSE(lumo.IsDevelopeur());
  // Construction makes the two program sub-directories and cleans up its probe.
  EXPECT_TRUE(NativeDirExists("D", "RORIDUZ/SYSTEM"));
  EXPECT_TRUE(NativeDirExists("D", "RORIDUZ/Norm"));
  EXPECT_FALSE(QFileInfo::exists(fDrives.Native("D", "LUMO$TEST$")));
  // The temporary directory is made on first use.
  EXPECT_FALSE(NativeDirExists("D", "RORIDUZ/TEMP_DIRECTORY_LUMO"));
  EXPECT_EQ(lumo.DirTemporaer(), "D:\\RORIDUZ\\TEMP_DIRECTORY_LUMO");
  EXPECT_TRUE(NativeDirExists("D", "RORIDUZ/TEMP_DIRECTORY_LUMO"));
  EXPECT_TRUE(fMessages.isEmpty());
}

// Only the executable's drive letter counts: a program in D:\TOOLS still gets D:\RORIDUZ as its
// base.
TEST_F(LumoTest, ExecutableAnywhereOnTheDriveStillUsesTheBaseDirectory) {
  TLumo lumo("Zahlschein", "D:\\TOOLS\\PROG.EXE");
  EXPECT_EQ(lumo.DirProgram(), "D:\\RORIDUZ");
  EXPECT_EQ(lumo.DirDataMitDbNr(), "D:\\RORIDUZ\\DATA1001");
}

// The application name Install overrides the executable's drive E: and puts program and data on
// C:.
TEST_F(LumoTest, InstallExeAlwaysTakesDriveC) {
  TLumo lumo("Install", "E:\\SETUP\\INSTALL.EXE");
  EXPECT_EQ(lumo.DirProgram(), "C:\\RORIDUZ");
  EXPECT_EQ(lumo.DriveData(), "C:");
}

// An executable in a project's WIN32\DEBUG folder under C:\TESTCODE takes the project folder as
// its base and marks both test project and developer, while history stays at C:\RORIDUZ_HISTORY.
TEST_F(LumoTest, TestCodeProjectPathBecomesTheBase) {
  TLumo lumo("Kasse", "C:\\TESTCODE\\KASSE\\WIN32\\DEBUG\\PROG.EXE");
  EXPECT_EQ(lumo.DirProgram(), "C:\\TESTCODE\\KASSE");
  EXPECT_EQ(lumo.DirDataGround(), "C:\\TESTCODE\\KASSE");
  EXPECT_EQ(lumo.DirHistory(), "C:\\RORIDUZ_HISTORY");
  EXPECT_TRUE(lumo.TestProjekt());
  EXPECT_TRUE(lumo.IsDevelopeur());
}

// An executable under C:\LumoCode counts as developer but not as test project, and it keeps the
// normal C:\RORIDUZ base.
TEST_F(LumoTest, LumoCodeExecutableIsADeveloperMachine) {
  TLumo lumo("Zahlschein", "C:\\LumoCode\\Zahlschein.exe");
  EXPECT_TRUE(lumo.IsDevelopeur());
  EXPECT_FALSE(lumo.TestProjekt());
  EXPECT_EQ(lumo.DirProgram(), "C:\\RORIDUZ");
}

// The Debug folders exist before construction because the constructor sets the flags;
// C:\Prov\Debug counts even though the program runs from D:.
TEST_F(LumoTest, DebugDirectoriesSetTheDebugFlags) {
  QDir().mkpath(fDrives.Native("C", "Prov/Debug"));
  QDir().mkpath(fDrives.Native("D", "RORIDUZ/Debug"));
  TLumo lumo("Zahlschein", "D:\\RORIDUZ\\PROG.EXE");
  EXPECT_TRUE(lumo.IsDebugProv());
  EXPECT_TRUE(lumo.IsDebugRoriduz());
  EXPECT_FALSE(lumo.IsDebugLumoCode());
  EXPECT_TRUE(lumo.IsDebugAll());
  // A debug machine's deliberate failure reaches the caller.
  EXPECT_THROW(lumo.TestExceptionStart(), rtl::EConvertError);
}

// Boot.ini on the program drive names the data drive: the lone letter e becomes E: and is written
// back. Data paths such as the temporary folder move to E:, while the error texts stay with the
// program on C:.
TEST_F(LumoTest, BootIniWithASingleLetterIsCompletedAndWrittenBack) {
  WriteFile("C", "RORIDUZ/Boot.ini", "[DIRECTORY]\r\nDriveData=e\r\n");
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  EXPECT_TRUE(lumo.DriveDataOK());
  EXPECT_EQ(lumo.DriveProgram(), "C:");
  EXPECT_EQ(lumo.DriveData(), "E:");
  EXPECT_EQ(lumo.DirTemporaer(), "E:\\RORIDUZ\\TEMP_DIRECTORY_LUMO");
  EXPECT_EQ(lumo.ErrorTexteIniFilename(), "C:\\RORIDUZ\\SYSTEM\\ERRORTEXTE.INI");
  EXPECT_EQ(profile::ReadString("C:\\RORIDUZ\\Boot.ini", "DIRECTORY", "DriveData", ""), "E:");
}

// File name, section and key are all found in a different letter case.
TEST_F(LumoTest, BootIniIsFoundUnderAnotherLetterCase) {
  WriteFile("C", "roriduz/BOOT.INI", "[Directory]\r\ndrivedata=D:\r\n");
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  EXPECT_EQ(lumo.DriveData(), "D:");
}

// Q: does not exist here, so the data drive falls back to the program drive C: and still counts as
// usable.
TEST_F(LumoTest, BootIniNamingAMissingDriveFallsBackToTheProgramDrive) {
  WriteFile("C", "RORIDUZ/Boot.ini", "[DIRECTORY]\r\nDriveData=Q:\r\n");
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  EXPECT_TRUE(lumo.DriveDataOK());
  EXPECT_EQ(lumo.DriveData(), "C:");
}

// If the program drive itself is missing, no data drive is usable. The message goes into
// LastMeldung, the data number stays 0 and the data paths are empty, while DirTemporaer throws.
TEST_F(LumoTest, NoWritableDataDriveLeavesTheDataPathsEmpty) {
  TLumo lumo("Zahlschein", "Q:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  EXPECT_FALSE(lumo.DriveDataOK());
  EXPECT_EQ(lumo.LastMeldung(), "Achtung: Das DATEN-Laufwerk \"Q:\" + fehlt");
  EXPECT_EQ(lumo.DbDataNr(), 0);
  EXPECT_TRUE(lumo.DataIniFilename().isEmpty());
  EXPECT_TRUE(lumo.LumoIniFilename().isEmpty());
  EXPECT_EQ(lumo.AppStatus(), 0);
  EXPECT_THROW(lumo.DirTemporaer(), EDirectoryNotFound);
  EXPECT_TRUE(lumo.DirOutputExport().isEmpty());
}

// An empty executable path is replaced by a placeholder, the status becomes -999 and exactly one
// message goes through the sink.
TEST_F(LumoTest, EmptyExecutablePathGivesStatus999AndItsMessage) {
  TLumo lumo("Zahlschein", "");
  EXPECT_EQ(lumo.AppStatus(), -999);
  EXPECT_EQ(lumo.AppExename(), "C:\\Test ohne AppExeName");
  ASSERT_EQ(fMessages.size(), 1);
  EXPECT_EQ(fMessages[0], "Application-Execute-Name fehlt: C:\\Test ohne AppExeName");
}

// Numbers outside 1001 to 9999, here 1000, 10000, 0 and -5, are refused and leave 1001. An
// accepted 1002 renames the data, PDF, CSV and export folders.
TEST_F(LumoTest, DbDataNrAcceptsOnly1001To9999AndANewDriveReturnsTo1001) {
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  for (int refused : {1000, 10000, 0, -5}) {
    lumo.SetDbDataNr(refused);
    EXPECT_EQ(lumo.DbDataNr(), 1001) << refused;
    EXPECT_EQ(lumo.DirDataMitDbNr(), "C:\\RORIDUZ\\DATA1001") << refused;
  }
  lumo.SetDbDataNr(1002);
  EXPECT_EQ(lumo.DbDataNr(), 1002);
  EXPECT_EQ(lumo.DirDataOnly(), "DATA1002");
  EXPECT_EQ(lumo.DirDataMitDbNr(), "C:\\RORIDUZ\\DATA1002");
  EXPECT_EQ(lumo.DataIniFilename(), "C:\\RORIDUZ\\DATA1002\\data.ini");
  EXPECT_EQ(lumo.DirOutputPDFBasis(), "C:\\RORIDUZ\\_PDF1002");
  EXPECT_EQ(lumo.DirOutputPDFEinzahlungsscheine(), "C:\\RORIDUZ\\_PDF1002\\Einzahlungsscheine");
  EXPECT_EQ(lumo.DirOutputCsv(), "C:\\RORIDUZ\\_CSV1002");
  EXPECT_EQ(lumo.DirOutputExport(), "C:\\RORIDUZ\\_Export1002");
  // After the path accessors above have run, the PDF sub-folder exists on disk.
  EXPECT_TRUE(NativeDirExists("C", "RORIDUZ/_PDF1002/Einzahlungsscheine"));

  // Changing the data drive resets the number to 1001, and history and the external temporary
  // drive then also report D:.
  lumo.SetDriveData("d");
  EXPECT_EQ(lumo.DriveData(), "D:");
  EXPECT_EQ(lumo.DbDataNr(), 1001);
  EXPECT_EQ(lumo.DirDataMitDbNr(), "D:\\RORIDUZ\\DATA1001");
  EXPECT_EQ(lumo.DirOutputPDFBasis(), "D:\\RORIDUZ\\_PDF1001");
  EXPECT_EQ(lumo.LumoIniFilename(), "D:\\RORIDUZ\\lumo.ini");
  EXPECT_EQ(lumo.DriveHistory(), "D:");
  EXPECT_EQ(lumo.DriveTempExtern(), "D:");
  EXPECT_EQ(lumo.DirMainDATA1001(), "D:\\RORIDUZ\\DATA1001");
}

// The four characters after the upper-case text DATA are read, so E:\RORIDUZ\DATA1003 gives 1003;
// the later inputs yield no valid number and keep 1003.
TEST_F(LumoTest, DbDataNrInStringReadsTheFourCharactersAfterData) {
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  lumo.SetDbDataNrInString("E:\\RORIDUZ\\DATA1003");
  EXPECT_EQ(lumo.DbDataNr(), 1003);
  lumo.SetDbDataNrInString("DATAxy12");  // no number: 0 is refused
  EXPECT_EQ(lumo.DbDataNr(), 1003);
  lumo.SetDbDataNrInString("data1004");  // only "DATA" as written
  EXPECT_EQ(lumo.DbDataNr(), 1003);
}

// SetDrivePDF moves only the PDF, CSV and export folders to E:, while the data settings file stays
// on C:. A later SetDbDataNr derives them again from the data drive.
TEST_F(LumoTest, DrivePdfMovesThePdfCsvAndExportPathsUntilTheNumberChanges) {
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  lumo.SetDrivePDF("e");
  EXPECT_EQ(lumo.DrivePDF(), "E:");
  EXPECT_EQ(lumo.DirOutputPDFBasis(), "E:\\RORIDUZ\\_PDF1001");
  EXPECT_EQ(lumo.DirOutputCsv(), "E:\\RORIDUZ\\_CSV1001");
  EXPECT_EQ(lumo.DirOutputExport(), "E:\\RORIDUZ\\_Export1001");
  EXPECT_EQ(lumo.DataIniFilename(), "C:\\RORIDUZ\\DATA1001\\data.ini");
  lumo.SetDbDataNr(1005);
  EXPECT_EQ(lumo.DirOutputPDFBasis(), "C:\\RORIDUZ\\_PDF1005");
}

// The input is upper-cased and reduced to a letter with a colon, so D:\RORIDUZ gives D:. Empty
// input, a leading digit, a non-ASCII letter or a lone colon give C:, but the two letters de come
// back as DE.
TEST(LumoDriveRule, Cases) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", "C:"},   {"d", "D:"},  {"d:", "D:"}, {"D:\\RORIDUZ", "D:"},
      {"de", "DE"}, {"1:", "C:"}, {"ä", "C:"},  {":", "C:"},
  };
  for (const auto& c : cases) EXPECT_EQ(TLumo::DriveRule(c.in), c.out) << "input " << c.in;
}

// Here x becomes X:, while 1y is only upper-cased to 1Y.
TEST_F(LumoTest, DriveTempExternHasItsOwnRule) {
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  lumo.SetDriveTempExtern("x");
  EXPECT_EQ(lumo.DriveTempExtern(), "X:");
  lumo.SetDriveTempExtern("1y");  // no letter check, no default
  EXPECT_EQ(lumo.DriveTempExtern(), "1Y");
}

// Test mode switches on at a count of 6 and off at 5, and the count itself is kept.
TEST_F(LumoTest, CountTestModusSetsTestmodusFromSixOn) {
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  lumo.SetCountTestModus(6);
  EXPECT_TRUE(lumo.Testmodus());
  lumo.SetCountTestModus(5);
  EXPECT_FALSE(lumo.Testmodus());
  EXPECT_EQ(lumo.CountTestModus(), 5);
}

// TESTMODUS=2 in lumo.ini turns test mode on at construction, although the count threshold above
// is 6.
TEST_F(LumoTest, TestmodusComesFromTheSuiteSettingsFile) {
  WriteFile("C", "RORIDUZ/lumo.ini", "[GENERAL]\r\nTESTMODUS=2\r\n");
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  EXPECT_TRUE(lumo.Testmodus());
}

// Reading the flag consumes it: the first read after SetAutoStart(true) gives true and the second
// gives false.
TEST_F(LumoTest, AutoStartIsReadOnce) {
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  lumo.SetAutoStart(true);
  EXPECT_TRUE(lumo.AutoStart());
  EXPECT_FALSE(lumo.AutoStart());
}

// With no booking year set, the first read takes 2025 from the clock and derives 2024 and 2026. It
// sets the ledger period to the calendar year and writes both dates as dd.mm.yyyy into
// BUCHUNGSPERIODE2025. MWSTPflicht=1 under [MWST] sets both VAT flags, and the rates are 8.1 and
// 2.6 with no rate in the file.
TEST_F(LumoTest, BookingYearReadWhileEmptyTakesTheCurrentYearAndWritesTheLedgerDates) {
  WriteFile("C", "RORIDUZ/DATA1001/data.ini", "[MWST]\r\nMWSTPflicht=1\r\n");
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  EXPECT_EQ(lumo.BuchungsJahrStr(), "2025");
  EXPECT_EQ(lumo.BuchungsVorjahrStr, "2024");
  EXPECT_EQ(lumo.BuchungsFolgeStr, "2026");
  EXPECT_EQ(lumo.HauptbuchDateVon, rtl::EncodeDate(2025, 1, 1));
  EXPECT_EQ(lumo.HauptbuchDateBis, rtl::EncodeDate(2025, 12, 31));
  EXPECT_TRUE(lumo.MWSTpflicht);
  EXPECT_TRUE(lumo.MWSTpflichtHBJahr);
  EXPECT_DOUBLE_EQ(lumo.HauptbuchMWSTBasisSatz, 8.1);
  EXPECT_DOUBLE_EQ(lumo.HauptbuchMWSTKleinSatz, 2.6);
  const QString data = lumo.DataIniFilename();
  EXPECT_EQ(profile::ReadString(data, "BUCHUNGSPERIODE2025", "HauptbuchDateVon", ""), "01.01.2025");
  EXPECT_EQ(profile::ReadString(data, "BUCHUNGSPERIODE2025", "HauptbuchDateBis", ""), "31.12.2025");
}

// The stored period from 01.07.2023 to 30.06.2024 is kept for booking year 2024. The period's
// MWSTPflicht=0 clears only the year flag, the basic rate comes from the file and the reduced
// rate, absent there, is 0. Buchungssperre2023=1 locks the previous year only.
TEST_F(LumoTest, BookingYearKeepsValidLedgerDatesAndReadsLocksAndRates) {
  WriteFile(
      "C", "RORIDUZ/DATA1001/data.ini",
      "[BUCHUNGSPERIODE2024]\r\nHauptbuchDateVon=01.07.2023\r\nHauptbuchDateBis=30.06.2024\r\n"
      "MWSTPflicht=0\r\nHauptbuchMwstBasisSatz=7.7\r\n"
      "[BUCHHALTUNG]\r\nBuchungssperre2023=1\r\n");
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  lumo.SetBuchungsJahrStr("2024");
  EXPECT_EQ(lumo.HauptbuchDateVon, rtl::EncodeDate(2023, 7, 1));
  EXPECT_EQ(lumo.HauptbuchDateBis, rtl::EncodeDate(2024, 6, 30));
  EXPECT_FALSE(lumo.MWSTpflichtHBJahr);
  EXPECT_DOUBLE_EQ(lumo.HauptbuchMWSTBasisSatz, 7.7);
  EXPECT_DOUBLE_EQ(lumo.HauptbuchMWSTKleinSatz, 0);
  EXPECT_FALSE(lumo.BuchSperreAktuellesJahr);
  EXPECT_TRUE(lumo.BuchSperreVorjahr);
}

// 1979 leaves 2020 in place; after abcd the ledger start date reads 0.
TEST_F(LumoTest, BookingYearBefore1980OrNotANumberChangesNothingElse) {
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  lumo.SetBuchungsJahrStr("2020");
  lumo.SetBuchungsJahrStr("1979");
  EXPECT_EQ(lumo.BuchungsJahrStr(), "2020");
  lumo.SetBuchungsJahrStr("abcd");  // sorts after "1980" but is no number
  EXPECT_EQ(lumo.BuchungsJahrStr(), "abcd");
  EXPECT_EQ(lumo.HauptbuchDateVon, 0);
}

// The suite printer is read from data.ini first and falls back to lumo.ini when the entry there is
// blank. With no data.ini it is empty, and setting it creates no file. The Windows printer name is
// stored in lumo.ini.
TEST_F(LumoTest, PrinterNamesFollowTheirSettingsFiles) {
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  // Without a data settings file there is no suite printer and nothing is written.
  WriteFile("C", "RORIDUZ/lumo.ini", "[AUSGABE]\r\nAuftragsPrinter=Suite\r\n");
  EXPECT_EQ(lumo.StandardDruckernameLumosoft(), "");
  lumo.SetStandardDruckernameLumosoft("X");
  EXPECT_FALSE(fs::FileExists(lumo.DataIniFilename()));

  WriteFile("C", "RORIDUZ/DATA1001/data.ini", "[AUSGABE]\r\nAuftragsPrinter=  \r\n");
  EXPECT_EQ(lumo.StandardDruckernameLumosoft(), "Suite");
  lumo.SetStandardDruckernameLumosoft("Buero-Drucker");
  EXPECT_EQ(lumo.StandardDruckernameLumosoft(), "Buero-Drucker");

  EXPECT_EQ(lumo.StandardDruckernameWindows(), "");
  lumo.SetStandardDruckernameWindows("");
  lumo.SetStandardDruckernameWindows("PDF");
  EXPECT_EQ(
      profile::ReadString(lumo.LumoIniFilename(), "AUSGABE", "StandardDruckernameWindows", ""),
      "PDF");
}

// An empty machine id reads as Empty and is not kept, so a later IDMachine entry in lumo.ini is
// found on the next call.
TEST_F(LumoTest, IdMachineIsLookedUpAgainWhileEmpty) {
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  EXPECT_EQ(lumo.IdMachine(), "Empty");
  WriteFile("C", "RORIDUZ/lumo.ini", "[GENERAL]\r\nIDMachine=KASSE-3\r\n");
  EXPECT_EQ(lumo.IdMachine(), "KASSE-3");
}

// On and yes read as true even with the default false, and no and 0 read as false even with the
// default true. Maybe and an empty value give true, where the default is also true.
TEST_F(LumoTest, SwitchRuleOfTheEnvironment) {
  WriteFile("C", "RORIDUZ/lumo.ini",
            "[Bildschirm]\r\nTouchScreen=yes\r\n[S]\r\na=On\r\nb=no\r\nc=0\r\nd=maybe\r\ne=\r\n");
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  EXPECT_TRUE(lumo.TouchScreen());
  const QString f = lumo.LumoIniFilename();
  EXPECT_TRUE(TLumo::ReadIniSwitch(f, "S", "a", false));
  EXPECT_FALSE(TLumo::ReadIniSwitch(f, "S", "b", true));
  EXPECT_FALSE(TLumo::ReadIniSwitch(f, "S", "c", true));
  EXPECT_TRUE(TLumo::ReadIniSwitch(f, "S", "d", true));
  EXPECT_TRUE(TLumo::ReadIniSwitch(f, "S", "e", true));
}

// A positive status is cleared to 0 and reported as true; a negative one is kept and reported as
// false.
TEST_F(LumoTest, FormActivateFinishTurnsOnlyAPositiveStatusToZero) {
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  lumo.SetAppStatus(3);
  EXPECT_TRUE(lumo.FormActivateFinishEveryForm());
  EXPECT_EQ(lumo.AppStatus(), 0);
  lumo.SetAppStatus(-10);
  EXPECT_FALSE(lumo.FormActivateFinishEveryForm());
  EXPECT_EQ(lumo.AppStatus(), -10);
}

// An empty title, or one equal to the application name in any letter case, passes. The message
// helpers quote the current data folder and break lines with CR LF.
TEST_F(LumoTest, TitlesAndMessages) {
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  EXPECT_TRUE(lumo.CheckFirstFormViaKundenTitel(""));
  EXPECT_TRUE(lumo.CheckFirstFormViaKundenTitel("ZAHLSCHEIN"));
  EXPECT_FALSE(lumo.CheckFirstFormViaKundenTitel("Kasse"));
  EXPECT_EQ(lumo.MeldungAchtungBeiDerAktuellenDatenbank(),
            "Achtung, bei der Datenbank: \r\n\"C:\\RORIDUZ\\DATA1001\":");
  EXPECT_EQ(lumo.MeldungAchtungBeiDenAktuellenDaten("KUNDEN.CDS"),
            "Achtung, bei den DATEN: \r\n\"C:\\RORIDUZ\\DATA1001\\KUNDEN.CDS\"");
  EXPECT_EQ(lumo.MeldungZusatzNoDatenbankAndReorganisation(),
            "\r\nAuf diese Daten kann nicht zugegriffen werden.\r\n"
            "Ein Durchlauf der \"Datenbank\" / \"Reorganisation\" kann helfen.");
  EXPECT_EQ(lumo.LumoStrNullKommaNullNull, "0.00");
  EXPECT_EQ(lumo.clFeldClose, QColor(255, 255, 191));
  EXPECT_EQ(lumo.clSortON, QColor(236, 255, 128));
}

// Each call becomes one key named day_time_milliseconds in the month section, and its value lists
// unit, code, a time field and text, each after a comma and a blank.
TEST_F(LumoTest, WriteErrorWritesTheLineOfTheExample) {
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  lumo.WriteError("MainKovaZahlschein", -10, 0, "fmMainKovaZahlschein / CreateInit");
  EXPECT_EQ(profile::ReadString(lumo.ErrorLogIniFilename(), "2025-03", "05_14:07:09_123", ""),
            ", MainKovaZahlschein, -10, 00:00_000, fmMainKovaZahlschein / CreateInit");
}

// Causes that units log reach the error log of the environment object with
// their place and code; without one they stay on standard error.
TEST_F(LumoTest, LoggedCausesGoIntoTheErrorLog) {
  // A heap object is assigned to gLumo directly and released below with FreeAndNil, so gLumo is
  // null again before the log is deleted.
  gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  const QString log = gLumo->ErrorLogIniFilename();
  auto line = [&] { return profile::ReadString(log, "2025-03", "05_14:07:09_123", ""); };
  // The clock does not move, so every call writes the same key and line() shows the latest entry.
  // LogFailure without a code records -901, LogCaught records -900, and an explicit code such as
  // -171 is kept.
  rtl::LogFailure("DoReportPdf", "kein Platz auf dem Datenträger");
  EXPECT_EQ(line(), ", DoReportPdf, -901, 00:00_000, kein Platz auf dem Datenträger");
  rtl::LogCaught("ReadZahlschein", std::runtime_error("kaputt"));
  EXPECT_EQ(line(), ", ReadZahlschein, -900, 00:00_000, kaputt");
  rtl::LogFailure("DoReportPrint", "Warteschlange gelöscht", -171);
  EXPECT_EQ(line(), ", DoReportPrint, -171, 00:00_000, Warteschlange gelöscht");
  FreeAndNil(gLumo);
  ASSERT_TRUE(fs::DeleteFile(log));
  // With gLumo null, this failure must not recreate the deleted log.
  rtl::LogFailure("Danach", "nur auf stderr");
  EXPECT_FALSE(fs::FileExists(log));
}

// The CR LF pair shows up as two blanks, keeping the value on one settings line.
TEST_F(LumoTest, WriteErrorKeepsATextWithLineBreaksOnOneLine) {
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  lumo.WriteError("F", 7, 0, "erste\r\nzweite");
  EXPECT_EQ(profile::ReadString(lumo.ErrorLogIniFilename(), "2025-03", "05_14:07:09_123", ""),
            ", F, 7, 00:00_000, erste  zweite");
}

// The unit is the form name without fm, the code is the current AppStatus and the text names the
// form and the step.
TEST_F(LumoTest, WriteErrorByInitWritesUnitStatusAndFormStep) {
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  vcl::TForm form(nullptr);
  form.SetName("fmMainKovaZahlschein");
  lumo.SetAppStatus(-10);
  lumo.WriteErrorByCreateInit(&form);
  EXPECT_EQ(profile::ReadString(lumo.ErrorLogIniFilename(), "2025-03", "05_14:07:09_123", ""),
            ", MainKovaZahlschein, -10, 00:00_000, fmMainKovaZahlschein / CreateInit");

  // A new clock value gives the second entry its own key.
  rtl::SetClock([] { return rtl::EncodeDate(2025, 3, 5) + rtl::EncodeTime(14, 7, 10, 0); });
  lumo.SetAppStatus(-110);
  lumo.WriteErrorByActivateInit(&form);
  EXPECT_EQ(profile::ReadString(lumo.ErrorLogIniFilename(), "2025-03", "05_14:07:10_000", ""),
            ", MainKovaZahlschein, -110, 00:00_000, fmMainKovaZahlschein / ActivateInit");
}

// A form implementing TUnitNamed reports its own unit name. Otherwise a lower-case fm prefix is
// stripped from the component name when something follows it, and a null form gives an empty text.
TEST_F(LumoTest, UnitNameOfAFormComesFromItselfOrItsComponentName) {
  struct TNamedForm : vcl::TForm, TUnitNamed {
    TNamedForm() : vcl::TForm(nullptr) {}
    QString UnitName() const override { return "uKundenStamm"; }
  };
  TNamedForm named;
  named.SetName("fmKunden");
  EXPECT_EQ(UnitNameOfForm(&named), "uKundenStamm");

  struct {
    const char* Name;
    const char* Unit;
  } const cases[] = {
      {"fmMainKovaZahlschein", "MainKovaZahlschein"},
      {"FormOhnePraefix", "FormOhnePraefix"},
      {"FMGross", "FMGross"},  // the prefix is lower-case by convention
      {"fm", "fm"},            // nothing after the prefix: the name stays
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    vcl::TForm form(nullptr);
    form.SetName(c.Name);
    EXPECT_EQ(UnitNameOfForm(&form), c.Unit);
  }
  EXPECT_EQ(UnitNameOfForm(nullptr), "");
}

// Without a form nothing is logged, so the month section is never created.
TEST_F(LumoTest, WriteErrorByInitWithoutAFormWritesNothing) {
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  lumo.SetAppStatus(-10);
  lumo.WriteErrorByCreateInit(nullptr);
  lumo.WriteErrorByActivateInit(nullptr);
  EXPECT_FALSE(profile::SectionExists(lumo.ErrorLogIniFilename(), "2025-03"));
}

// With the clock in August 2025, the first write removes 2023-05, 2024-01 and 2025-04 along with
// STATUS, ERRORDAYDATE and ERRORDAYCOUNT. It keeps 2023-04, 2025-05, 2025-07 and OTHER and appends
// 2025-08.
TEST_F(LumoTest, FirstWriteErrorOfARunPrunesOldMonths) {
  rtl::SetClock([] { return rtl::EncodeDate(2025, 8, 20) + rtl::EncodeTime(9, 0, 0, 0); });
  QByteArray text;
  for (const char* s : {"2023-04", "2023-05", "2024-01", "2025-04", "2025-05", "2025-07", "STATUS",
                        "ERRORDAYDATE", "ERRORDAYCOUNT", "OTHER"})
    text += QByteArray("[") + s + "]\r\nk=v\r\n";
  WriteFile("C", "RORIDUZ/ERRORLOG.INI", text);
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  lumo.WriteError("F", 1, 0, "t");
  const QStringList left = profile::Sections(lumo.ErrorLogIniFilename());
  EXPECT_EQ(left, QStringList({"2023-04", "2025-05", "2025-07", "OTHER", "2025-08"}));

  // Only once per run: a later section of the pruned range stays.
  profile::WriteString(lumo.ErrorLogIniFilename(), "2024-02", "k", "v");
  // A second write in the same run does not prune again.
  lumo.WriteError("F", 2, 0, "t");
  EXPECT_TRUE(profile::SectionExists(lumo.ErrorLogIniFilename(), "2024-02"));
}

// A text is looked up by code in the current language's section and falls back to section D; code
// 0 and codes absent from both give an empty text.
TEST_F(LumoTest, FehlerTextFallsBackToGerman) {
  WriteFile("C", "RORIDUZ/SYSTEM/ERRORTEXTE.INI",
            "[D]\r\n-10=Fenster nicht bereit\r\n-20=Look\r\n[F]\r\n-20=Apparence\r\n");
  TLumo lumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  EXPECT_EQ(lumo.FehlerText(0), "");
  EXPECT_EQ(lumo.FehlerText(-10), "Fenster nicht bereit");
  lumo.SetLanguageFDIE("F");
  EXPECT_EQ(lumo.FehlerText(-20), "Apparence");
  EXPECT_EQ(lumo.FehlerText(-10), "Fenster nicht bereit");
  EXPECT_EQ(lumo.FehlerText(-99), "");
}

// The unit name is written only for a developer. Both objects use C:\RORIDUZ\lumo.ini, so the
// developer's write is read back through the user's file name.
TEST_F(LumoTest, UnitNameTraceOnlyOnDeveloperMachines) {
  WriteFile("C", "RORIDUZ/lumo.ini", "[Application]\r\n");
  TLumo user("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  user.LastCreatedUnitName("uA");
  EXPECT_EQ(profile::ReadString(user.LumoIniFilename(), "Application", "LastCreatedUnitName", ""),
            "");
  TLumo developer("Zahlschein", "C:\\LUMOCODE\\ZAHLSCHEIN.EXE");
  developer.LastCreatedUnitName("uB");
  EXPECT_EQ(profile::ReadString(user.LumoIniFilename(), "Application", "LastCreatedUnitName", ""),
            "uB");
}

// FreeAndNil deletes through the pointer and sets it to null, so the second call sees null and the
// destructor count stays at 1.
TEST(FreeAndNilTest, FreesOnceAndClearsThePointer) {
  struct TCounted {
    explicit TCounted(int& aCount) : fCount(aCount) {}
    ~TCounted() { ++fCount; }
    int& fCount;
  };
  int freed = 0;
  auto* p = new TCounted(freed);
  FreeAndNil(p);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(freed, 1);
  FreeAndNil(p);  // freeing what is gone, or was never created, does nothing
  EXPECT_EQ(freed, 1);
}

// Code that can run without an environment object gets the caller's default
// then, and the object's own value while there is one.
TEST_F(LumoTest, LumoOrReadsTheEnvironmentObjectOnlyWhileThereIsOne) {
  // gLumo is saved here and restored at the end, so the global is unchanged afterwards.
  TLumo* const saved = gLumo;
  gLumo = nullptr;
  // With no object, LumoOr returns the given default, or false and an empty text for calls that
  // give none.
  EXPECT_EQ(LumoOr(&TLumo::AppStatus, -1), -1);
  EXPECT_EQ(LumoOr(&TLumo::X, QStringLiteral("?")), "?");
  EXPECT_FALSE(LumoOr(&TLumo::IsDevelopeur));
  EXPECT_TRUE(LumoOr(&TLumo::DirDataOnly).isEmpty());
  // A callable taking the object also yields an empty result while there is no object.
  EXPECT_TRUE(
      LumoOr([](const TLumo& aLumo) { return aLumo.DirTemporaer() + aLumo.X(); }).isEmpty());

  TLumo lumo("Zahlschein", "D:\\RORIDUZ\\prog.exe");
  lumo.SetAppStatus(7);
  // gLumo points at the local object only until it is set back to saved, before lumo is destroyed.
  gLumo = &lumo;
  EXPECT_EQ(LumoOr(&TLumo::AppStatus, -1), 7);
  EXPECT_EQ(LumoOr(&TLumo::X, QStringLiteral("?")), "\\");
  EXPECT_EQ(LumoOr(&TLumo::DirDataOnly), lumo.DirDataOnly());
  EXPECT_FALSE(lumo.DirDataOnly().isEmpty());
  gLumo = saved;
}

}  // namespace
