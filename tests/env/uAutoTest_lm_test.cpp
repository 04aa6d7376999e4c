/*
 * Tests TAutoTest, a timing log that keeps each Add or AddEnde call as a row of a client data set
 * and, after init with a data directory, may also write a one-line summary into Errorlog.ini under
 * a month section. The fixture pins the clock, so row times and file keys are fixed. It also
 * builds the global TLumo from a program path and restores the working directory, gLumo and the
 * clock after each test. Files live on temporary drives reached through C: paths. Results are read
 * back through cdsAutoTest, through profile reads of the ini file, or from the Errorlog.cds
 * written when the object is destroyed.
 */
#include "env/uAutoTest_lm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/rtl/uRtl.h"
#include "platform/table/uClientDataSet.h"
#include "tests/support/uTempDrives.h"

namespace {

// One second as a fraction of a day, the unit of the duration argument of Add; 2 * cSecond shows
// in the table as 2.000 seconds.
const double cSecond = 1.0 / 86400;

class AutoTestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 5 March 2025 14:07:09.123 yields the "2025-03" section and the "05_14:07:09_123" key that
    // the file assertions read.
    rtl::SetClock([] { return rtl::EncodeDate(2025, 3, 5) + rtl::EncodeTime(14, 7, 9, 123); });
    // Some tests change the working directory, because the table file is saved there; TearDown
    // puts the saved path back.
    fOldDir = QDir::currentPath();
  }
  void TearDown() override {
    QDir::setCurrent(fOldDir);
    // Each test builds gLumo through Start, so it is freed here to let the next test begin without
    // one.
    FreeAndNil(gLumo);
    rtl::SetClock({});
  }
  void Start(const QString& aExe = "C:\\RORIDUZ\\ZAHLSCHEIN.EXE") {
    // The program path matters: ZAHLSCHEIN.EXE gives the code ZAHL in file lines and X.EXE gives
    // X.EX, so the first four characters of the file name are used; a path under LUMOCODE makes
    // every row reach the file.
    gLumo = new TLumo("Zahlschein", aExe);
  }
  void Write(const QString& aRelative, const QByteArray& aText) {
    // The relative path uses forward slashes and starts below the drive root.
    TTempDrives::WriteNative(fDrives.Native("C", aRelative), aText);
  }
  // The timing file sits in the data directory of the current data set.
  QString TimingFile() const { return gLumo->DirDataMitDbNr() + "\\Errorlog.ini"; }
  // The comments of the rows in the table's order.
  static QStringList Column(table::TClientDataSet& aCds, const char* aField) {
    QStringList result;
    // The loop leaves the cursor at Eof, so callers call First again before reading single fields.
    for (aCds.First(); !aCds.Eof(); aCds.Next()) result << aCds.FieldByName(aField)->AsString();
    return result;
  }

  TTempDrives fDrives;
  QString fOldDir;
};

// The tempo is appended only in the first and last cases: 1000 items in 2 s give 500, and 7 items
// in 3 s give 2 from 2.33. A single item, any error count or a zero duration leaves the comment as
// given.
TEST_F(AutoTestTest, TheTempoIsAddedOnlyForSeveralItemsWithoutError) {
  Start();
  TAutoTest log;
  log.init("", gLumo->DirDataMitDbNr());
  struct TCase {
    int Nb, NbError;
    double Duree;
    const char* Comment;
  } cases[] = {
      {1000, 0, 2 * cSecond, "a, Tempo = 500 count/seconde."},
      {1, 0, 2 * cSecond, "a"},
      {1000, 3, 2 * cSecond, "a"},
      {1000, 0, 0, "a"},
      {7, 0, 3 * cSecond, "a, Tempo = 2 count/seconde."},
  };
  for (const TCase& c : cases) log.Add(c.Nb, c.NbError, c.Duree, "Lesen", "a");
  table::TClientDataSet& cds = log.cdsAutoTest();
  ASSERT_EQ(cds.RecordCount(), 5);
  QStringList expected;
  for (const TCase& c : cases) expected << c.Comment;
  EXPECT_EQ(Column(cds, "Comment"), expected);
  cds.First();
  EXPECT_DOUBLE_EQ(cds.FieldByName("Secondes")->AsFloat(), 2.0);
  EXPECT_EQ(cds.FieldByName("NBData")->AsInteger(), 1000);
  EXPECT_NEAR(cds.FieldByName("Quand")->AsDateTime(), rtl::Now(), 1e-9);
  // The display format pads to three integer digits and keeps three decimals.
  EXPECT_EQ(cds.FieldByName("Secondes")->DisplayText(), "002.000");
  // The field's display name differs from its field name.
  EXPECT_EQ(cds.FieldByName("NBError")->DisplayName(), "Erreurs");
}

TEST_F(AutoTestTest, RowsAreOrderedByTimeAndTextsCutToTheirFields) {
  Start();
  TAutoTest log;
  int minute = 30;
  // The lambda reads minute by reference, so changing minute between the two Adds gives the rows
  // 10:30 and 10:10.
  rtl::SetClock(
      [&minute] { return rtl::EncodeDate(2025, 3, 5) + rtl::EncodeTime(10, minute, 0, 0); });
  log.Add(1, 0, 0, "late", "");
  minute = 10;
  // Added second but timed earlier, this row comes first, so the table orders rows by time and not
  // by insertion.
  log.Add(1, 0, 0, QString(100, 'q'), QString(300, 'c'));
  table::TClientDataSet& cds = log.cdsAutoTest();
  cds.First();
  // Quoi keeps 30 characters and Comment keeps 200; longer texts are cut without an error.
  EXPECT_EQ(cds.FieldByName("Quoi")->AsString(), QString(30, 'q'));
  EXPECT_EQ(cds.FieldByName("Comment")->AsString(), QString(200, 'c'));
  cds.Next();
  EXPECT_EQ(cds.FieldByName("Quoi")->AsString(), "late");
}

// On a user machine a row without errors writes nothing; a row with a non-zero error count,
// negative here, writes the line. That line holds the machine id from lumo.ini prefixed with PC-,
// the program code, the UID number from data.ini, the error count, the seconds with three
// decimals, then Quoi and Comment.
TEST_F(AutoTestTest, AnErrorRowWritesTheTimingLineOnAUsersMachine) {
  Write("RORIDUZ/lumo.ini", "[GENERAL]\r\nIDMachine=M7\r\n");
  Write("RORIDUZ/DATA1001/data.ini", "[MANDANT]\r\nUID-Nr=CHE-123.456.789\r\n");
  Start();
  TAutoTest log;
  log.init("", gLumo->DirDataMitDbNr());
  log.Add(1000, 0, 2 * cSecond, "Lesen", "ok");
  EXPECT_FALSE(fs::FileExists(TimingFile()));
  log.Add(1000, -10, 2.5 * cSecond, "Lesen", "Daten");
  EXPECT_EQ(profile::ReadString(TimingFile(), "2025-03", "05_14:07:09_123", ""),
            "PC-M7, ZAHL, CHE-123.456.789, -10, 2.500, Lesen, Daten");
}

TEST_F(AutoTestTest, ADeveloperMachineWritesEveryRow) {
  Start("C:\\LUMOCODE\\ZAHLSCHEIN.EXE");
  TAutoTest log;
  // A non-empty first argument of init replaces the code taken from the program name, so KOVA
  // appears instead of ZAHL.
  log.init("KOVA", gLumo->DirDataMitDbNr());
  log.Add(1000, 0, 2 * cSecond, "Lesen", "Daten");
  // Without lumo.ini and data.ini the line falls back to PC-Empty and the default business number,
  // and it carries the tempo text because every row is written here.
  EXPECT_EQ(profile::ReadString(TimingFile(), "2025-03", "05_14:07:09_123", ""),
            "PC-Empty, KOVA, CHE-999.999.999, 0, 2.000, Lesen, Daten, Tempo = 500 count/seconde.");
}

// init takes the number from MANDANT/UID-Nr, else from MWST/MWSTNummer. The last two cases show
// the transformed forms it stores. It creates the data directory when missing, then writes the
// number back under MANDANT/UID-Nr.
TEST_F(AutoTestTest, InitFindsTheBusinessNumberAndWritesItBack) {
  struct TCase {
    QByteArray Text;  // of data.ini; empty: no file
    QString BetriebsNr;
  } cases[] = {
      {"[MANDANT]\r\nUID-Nr=CHE-123.456.789\r\n", "CHE-123.456.789"},
      {"[MWST]\r\nMWSTNummer=che-111.222.333 mwst\r\n", "CHE-111.222.333"},
      {"[MWST]\r\nMWSTNummer=MWST-NR 444\r\n", "-NR 444"},
      {"", "CHE-999.999.999"},
  };
  int nr = 1001;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    // Each case gets its own data directory, DATA1001 upward, so a number written back by one case
    // cannot be read by the next.
    const QString dir = "C:\\RORIDUZ\\DATA" + QString::number(nr++);
    // Write wants a path below the drive root, so "C:\" is dropped and backslashes become slashes.
    if (!c.Text.isEmpty()) Write(QString(dir).mid(3).replace('\\', '/') + "/data.ini", c.Text);
    Start("C:\\RORIDUZ\\X.EXE");
    TAutoTest log;
    log.init("", dir);
    EXPECT_TRUE(fs::DirectoryExists(dir));
    EXPECT_EQ(profile::ReadString(dir + "\\Data.ini", "MANDANT", "UID-Nr", ""), c.BetriebsNr);
    // An error count of 1 forces the file line, so the stored number can be checked there too.
    log.Add(1, 1, 0, "q", "c");
    EXPECT_EQ(profile::ReadString(dir + "\\Errorlog.ini", "2025-03", "05_14:07:09_123", ""),
              "PC-Empty, X.EX, " + c.BetriebsNr + ", 1, 0.000, q, c");
    FreeAndNil(gLumo);
  }
}

// With the clock in August 2025, the first written line leaves exactly the listed sections. A
// section added afterwards survives the second Add, so pruning runs only once per log object.
TEST_F(AutoTestTest, TheFirstTimingLinePrunesTheOldMonthsOnce) {
  rtl::SetClock([] { return rtl::EncodeDate(2025, 8, 20) + rtl::EncodeTime(9, 0, 0, 0); });
  QByteArray text;
  for (const char* s : {"2023-05", "2023-06", "2023-12", "2024-08", "2024-09", "2025-08", "OTHER"})
    text += QByteArray("[") + s + "]\r\nk=v\r\n";
  Write("RORIDUZ/DATA1001/Errorlog.ini", text);
  Start();
  TAutoTest log;
  log.init("", gLumo->DirDataMitDbNr());
  log.Add(1, 5, 0, "q", "c");
  EXPECT_EQ(profile::Sections(TimingFile()),
            QStringList({"2023-05", "2024-09", "2025-08", "OTHER"}));
  profile::WriteString(TimingFile(), "2024-01", "k", "v");
  log.Add(1, 6, 0, "q", "c");
  EXPECT_TRUE(profile::SectionExists(TimingFile(), "2024-01"));
}

// AddEnde puts the program file name and " - " before the first text and takes its error count
// from gLumo's app status. The count and seconds still yield a tempo: 3 in 1 s gives 3.
TEST_F(AutoTestTest, AddEndeReportsTheStatusAndTheProgramName) {
  Start("C:\\RORIDUZ\\KOVAZAHLSCHEIN.EXE");
  TAutoTest log;
  log.init("", gLumo->DirDataMitDbNr());
  log.AddEnde(3, cSecond, "Go", "Sub");
  gLumo->SetAppStatus(-20);
  log.AddEnde(1, 0, "FormCreate", "Startzeit");
  table::TClientDataSet& cds = log.cdsAutoTest();
  EXPECT_EQ(Column(cds, "Quoi"),
            QStringList({"KOVAZAHLSCHEIN.EXE - Go", "KOVAZAHLSCHEIN.EXE - FormCreat"}));
  EXPECT_EQ(Column(cds, "NBError"), QStringList({"0", "-20"}));
  EXPECT_EQ(Column(cds, "Comment"), QStringList({"Sub, Tempo = 3 count/seconde.", "Startzeit"}));
  // Only the second row reaches the file, because the first has status 0 on a user machine.
  EXPECT_EQ(profile::ReadString(TimingFile(), "2025-03", "05_14:07:09_123", ""),
            "PC-Empty, KOVA, CHE-999.999.999, -20, 0.000, KOVAZAHLSCHEIN.EXE - FormCreate, "
            "Startzeit");
}

TEST_F(AutoTestTest, ALineBreakInTheTextKeepsTheTimingLine) {
  Start();
  TAutoTest log;
  log.init("", gLumo->DirDataMitDbNr());
  log.Add(1, 2, 0, "two\r\nlines", "and\none");
  // Each CR and each LF becomes one blank, so "\r\n" turns into two blanks and the entry stays on
  // one ini line.
  EXPECT_EQ(profile::ReadString(TimingFile(), "2025-03", "05_14:07:09_123", ""),
            "PC-Empty, ZAHL, CHE-999.999.999, 2, 0.000, two  lines, and one");
  EXPECT_EQ(log.cdsAutoTest().RecordCount(), 1);
}

TEST_F(AutoTestTest, AnUnreachableDataDirectoryLosesOnlyTheFileLine) {
  Start();
  TAutoTest log;
  // Drive Q: is not one of the temporary drives, so no file line can be written, yet every row is
  // still kept.
  log.init("", "Q:\\RORIDUZ\\DATA1001");
  log.Add(1, 2, 0, "q", "c");
  log.Add(1, 3, 0, "q", "c");
  EXPECT_EQ(log.cdsAutoTest().RecordCount(), 2);

  // Without init only the table row is kept.
  TAutoTest withoutInit;
  withoutInit.Add(5, 1, 0, "q", "c");
  EXPECT_EQ(withoutInit.cdsAutoTest().RecordCount(), 1);
}

// Destroying a log writes Errorlog.cds into the working directory. The saved fields keep the sizes
// 30 and 200.
TEST_F(AutoTestTest, TheTableIsSavedIntoTheCurrentDirectoryWhenTheObjectGoes) {
  Start();
  fs::ForceDirectories("C:\\WORK");
  ASSERT_TRUE(QDir::setCurrent(fs::ToNativePath("C:\\WORK")));
  const QString cds = "C:\\WORK\\Errorlog.cds";
  {
    TAutoTest log;
    log.init("", gLumo->DirDataMitDbNr());
    log.Add(1, 0, 0, "eins", "");
    log.Add(1, 0, 0, "zwei", "");
  }
  table::TClientDataSet back;
  ASSERT_TRUE(back.LoadFromFile(cds)) << back.LastError().toStdString();
  EXPECT_EQ(back.RecordCount(), 2);
  EXPECT_EQ(back.FieldByName("Quoi")->Size(), 30);
  EXPECT_EQ(back.FieldByName("Comment")->Size(), 200);

  // Without new rows an existing file stays as it is.
  const rtl::TDateTime old = rtl::EncodeDate(2020, 1, 1);
  // The old date shows whether the next log rewrites the file.
  ASSERT_TRUE(fs::SetFileAge(cds, old));
  {
    TAutoTest log2;
    log2.init("", gLumo->DirDataMitDbNr());
  }
  rtl::TDateTime age = 0;
  ASSERT_TRUE(fs::FileAge(cds, age));
  EXPECT_EQ(age, old);

  // A missing file is written even without rows.
  fs::DeleteFile(cds);
  {
    TAutoTest log3;
    log3.init("", gLumo->DirDataMitDbNr());
  }
  ASSERT_TRUE(back.LoadFromFile(cds));
  EXPECT_EQ(back.RecordCount(), 0);
}

// A working directory outside the temporary drives gets no table file.
TEST_F(AutoTestTest, ACurrentDirectoryOutsideTheDrivesGetsNoFile) {
  Start();
  ASSERT_TRUE(QDir::setCurrent(fDrives.Scratch()));
  {
    TAutoTest log;
    log.Add(1, 0, 0, "q", "");
  }
  EXPECT_FALSE(QFileInfo::exists(fDrives.Scratch() + "/Errorlog.cds"));
}

}  // namespace
