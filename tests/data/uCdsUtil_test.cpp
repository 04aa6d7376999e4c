/*
 * Exercises TCdsUtil on in-memory client data sets under a fixed clock: record state changes,
 * state checks with error codes, saving, loading and pruning backup files, next numbers, searches
 * and index order, display settings, memo text and status notes. SetUp replaces the global gLumo
 * and the clock, and TearDown restores both. Every message box goes into fMessages with an OK
 * answer. Failures are checked in the error-log ini: LogLine reads the entry for the clock's
 * moment and Line builds the value expected there. CdsUtilSearchTest adds a four-record table for
 * the search and order tests.
 */
#include "data/uCdsUtil.h"

#include <gtest/gtest.h>

#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSysMessage.h"
#include "registry/uInitAll.h"
#include "tests/support/uTempDrives.h"

using table::TClientDataSet;

namespace {

// Section and key the error log uses for the SetUp clock, 3 March 2025 14:05:09.123: the month is
// the section, and day plus time to the millisecond is the key.
const QString cLogSection = "2025-03";
const QString cLogKey = "03_14:05:09_123";

class CdsUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The milliseconds are set so that cLogKey matches exactly; TearDown resets the clock.
    rtl::SetClock([] { return rtl::EncodeDate(2025, 3, 3) + rtl::EncodeTime(14, 5, 9, 123); });
    Start("C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
    // Answering OK means no test waits on a dialog; tests read fMessages to see whether a
    // developer message came.
    sys::SetMessageSink([this](const sys::TMessageRequest& aMessage) {
      fMessages << aMessage.Anzeige;
      return sys::cAnswerOk;
    });
  }
  void TearDown() override {
    sys::SetMessageSink({});
    FreeAndNil(gLumo);
    rtl::SetClock({});
  }
  // Frees the current gLumo before making a new one, so a test can restart under another exe path.
  // The tests show developer messages only after Start with the C:\LUMOCODE path.
  void Start(const QString& aExe) {
    FreeAndNil(gLumo);
    gLumo = new TLumo("Zahlschein", aExe);
  }
  // The error-log line the clock's moment holds (empty when none).
  QString LogLine() const {
    // The empty default makes LogLine return "" when nothing was logged at the clock's moment.
    return profile::ReadString(gLumo->ErrorLogIniFilename(), cLogSection, cLogKey, "");
  }
  // Line("cdsKunden", -61, "RecordNeu") gives ", cdsKunden, -61, 00:00_000, RecordNeu".
  static QString Line(const QString& aKurzname, int aNr, const QString& aText) {
    return ", " + aKurzname + ", " + QString::number(aNr) + ", 00:00_000, " + aText;
  }
  // A suite-like customer table, open and empty.
  static void Define(TClientDataSet& c) {
    // Seven fields; SaveAndLoadCds counts them after loading an empty file written from this
    // layout.
    c.AddFieldDef("Id", table::ftInteger);
    c.AddFieldDef("Nummer", table::ftInteger);
    c.AddFieldDef("Name", table::ftString, 30);
    c.AddFieldDef("Betrag", table::ftFloat);
    c.AddFieldDef("IdDatumZeit", table::ftDateTime);
    c.AddFieldDef("IdLastChange", table::ftDateTime);
    c.AddFieldDef("Notiz", table::ftMemo);
    c.CreateDataSet();
  }
  // IdDatumZeit, IdLastChange and Notiz stay null; tests that need them edit the record
  // afterwards.
  static void Add(TClientDataSet& c, int aId, int aNummer, const QString& aName,
                  double aBetrag = 0) {
    c.Append();
    c.FieldByName("Id")->SetAsInteger(aId);
    c.FieldByName("Nummer")->SetAsInteger(aNummer);
    c.FieldByName("Name")->SetAsString(aName);
    c.FieldByName("Betrag")->SetAsFloat(aBetrag);
    c.Post();
  }
  static QStringList Names(TClientDataSet& c) {
    QStringList result;
    for (c.First(); !c.Eof(); c.Next()) result << c.FieldByName("Name")->AsString();
    return result;
  }
  QString Dir(const QString& aRest) const { return "C:\\DATEN\\" + aRest; }

  TTempDrives fDrives;
  TCdsUtil fUtil;
  QStringList fMessages;
};

// --- record operations -----------------------------------------------------------

TEST_F(CdsUtilTest, RecordNeuOnlyInBrowse) {
  // A named set, so RecordNeu's failures log under "cdsKunden"; a closed set is refused with -61.
  TClientDataSet c("cdsKunden");
  EXPECT_FALSE(fUtil.RecordNeu(&c));  // closed
  EXPECT_EQ(LogLine(), Line("cdsKunden", -61, "RecordNeu"));
  Define(c);
  Add(c, 1, 1, "Meier");
  c.Edit();
  c.FieldByName("Name")->SetAsString("Muster");
  // Erasing the month's section makes the next LogLine check see a fresh entry, not the one just
  // written.
  profile::EraseSection(gLumo->ErrorLogIniFilename(), cLogSection);

  EXPECT_FALSE(fUtil.RecordNeu(&c));
  EXPECT_EQ(LogLine(), Line("cdsKunden", -61, "RecordNeu"));
  // The edit in progress is kept.
  EXPECT_EQ(c.State(), table::dsEdit);
  EXPECT_EQ(c.FieldByName("Name")->AsString(), "Muster");

  c.Post();
  // Once posted the set is in browse again, and RecordNeu starts an insert.
  EXPECT_TRUE(fUtil.RecordNeu(&c));
  EXPECT_EQ(c.State(), table::dsInsert);
}

TEST_F(CdsUtilTest, RecordNeuCancelsWhenTheNewRecordFails) {
  TClientDataSet c("cdsKunden");
  Define(c);
  // OnNewRecord throws, so the insert fails; RecordNeu must then leave it, returning the set to
  // browse.
  c.OnNewRecord = [](TClientDataSet&) { throw table::ETableError("refused"); };
  EXPECT_FALSE(fUtil.RecordNeu(&c));
  EXPECT_EQ(c.State(), table::dsBrowse);
  EXPECT_EQ(LogLine(), Line("cdsKunden", -61, "RecordNeu"));
}

TEST_F(CdsUtilTest, RecordSpeichern) {
  TClientDataSet c("cdsKunden");
  // A closed set cannot save.
  EXPECT_FALSE(fUtil.RecordSpeichern(&c));
  Define(c);
  Add(c, 1, 1, "Meier");
  c.MergeChangeLog();
  // In browse there is nothing to post: true, nothing changes, nothing logged.
  EXPECT_TRUE(fUtil.RecordSpeichern(&c));
  EXPECT_EQ(c.ChangeCount(), 0);
  EXPECT_EQ(Names(c), QStringList{"Meier"});
  EXPECT_EQ(LogLine(), "");

  c.Edit();
  c.FieldByName("Name")->SetAsString("Muster");
  EXPECT_TRUE(fUtil.RecordSpeichern(&c));
  EXPECT_EQ(c.State(), table::dsBrowse);
  EXPECT_EQ(Names(c), QStringList{"Muster"});

  // A refused post keeps the edit and logs.
  c.FieldByName("Name")->SetRequired(true);
  c.Edit();
  c.FieldByName("Name")->Clear();
  // Name is required and null, so the post is refused. This entry logs under "uCdsUtil", not the
  // set's name as RecordNeu does.
  EXPECT_FALSE(fUtil.RecordSpeichern(&c));
  EXPECT_EQ(c.State(), table::dsEdit);
  EXPECT_EQ(LogLine(), Line("uCdsUtil", -64, "RecordSpeichern"));
}

TEST_F(CdsUtilTest, RecordEditierenAbbrechenLoeschen) {
  TClientDataSet c("cdsKunden");
  EXPECT_FALSE(fUtil.RecordEditieren(&c));
  Define(c);
  Add(c, 1, 1, "Meier");
  Add(c, 2, 2, "Huber");

  // From browse it enters edit; RecordAbbrechen then drops the change, and both names stay as they
  // were.
  EXPECT_TRUE(fUtil.RecordEditieren(&c));
  EXPECT_EQ(c.State(), table::dsEdit);
  c.FieldByName("Name")->SetAsString("Weg");
  EXPECT_TRUE(fUtil.RecordAbbrechen(&c));
  EXPECT_EQ(c.State(), table::dsBrowse);
  EXPECT_EQ(Names(c), (QStringList{"Meier", "Huber"}));
  EXPECT_TRUE(fUtil.RecordAbbrechen(&c));  // browse: nothing to cancel

  c.Append();
  EXPECT_TRUE(fUtil.RecordEditieren(&c));  // insert stays insert
  EXPECT_EQ(c.State(), table::dsInsert);
  c.Cancel();

  c.First();
  // First puts the cursor on Meier, the record deleted; success writes no log.
  EXPECT_TRUE(fUtil.RecordLoeschen(&c));
  EXPECT_EQ(Names(c), QStringList{"Huber"});
  EXPECT_EQ(LogLine(), "");

  // Read-only: edit and delete both refuse, each with its own code (-63 and -62), and Huber
  // remains.
  c.SetReadOnly(true);
  EXPECT_FALSE(fUtil.RecordEditieren(&c));
  EXPECT_EQ(LogLine(), Line("uCdsUtil", -63, "RecordEditieren"));
  EXPECT_FALSE(fUtil.RecordLoeschen(&c));
  EXPECT_EQ(LogLine(), Line("uCdsUtil", -62, "RecordLoeschen"));
  EXPECT_EQ(Names(c), QStringList{"Huber"});
}

TEST_F(CdsUtilTest, RecordKopierenCopiesByNameButNeverTheId) {
  TClientDataSet s("cdsQuelle");
  Define(s);
  Add(s, 5, 17, "Meier", 12.5);
  s.Edit();
  s.FieldByName("Notiz")->SetAsString("Zeile 1\r\nZeile 2");
  s.FieldByName("IdDatumZeit")->SetAsDateTime(rtl::EncodeDate(2024, 1, 2));
  s.Post();

  // The target adds an auto-increment field the source lacks. Unlike the plain Extra field of the
  // next test, it causes no failure and stays null.
  TClientDataSet t("cdsZiel");
  t.AddFieldDef("Id", table::ftInteger);
  t.AddFieldDef("Lauf", table::ftAutoInc);
  t.AddFieldDef("Nummer", table::ftInteger);
  t.AddFieldDef("Name", table::ftString, 30);
  t.AddFieldDef("Betrag", table::ftFloat);
  t.AddFieldDef("IdDatumZeit", table::ftDateTime);
  t.AddFieldDef("Notiz", table::ftMemo);
  t.CreateDataSet();
  // The target is in insert with its own Id 99, which the copy keeps.
  t.Append();
  t.FieldByName("Id")->SetAsInteger(99);
  EXPECT_TRUE(fUtil.RecordKopieren(&s, &t));
  EXPECT_EQ(t.FieldByName("Id")->AsInteger(), 99);
  EXPECT_EQ(t.FieldByName("Nummer")->AsInteger(), 17);
  EXPECT_EQ(t.FieldByName("Name")->AsString(), "Meier");
  EXPECT_DOUBLE_EQ(t.FieldByName("Betrag")->AsFloat(), 12.5);
  EXPECT_EQ(t.FieldByName("IdDatumZeit")->AsDateTime(), rtl::EncodeDate(2024, 1, 2));
  EXPECT_EQ(t.FieldByName("Notiz")->AsString(), "Zeile 1\r\nZeile 2");
  EXPECT_TRUE(t.FieldByName("Lauf")->IsNull());
  EXPECT_EQ(LogLine(), "");
  // After the post the target is in browse, so it is no longer editable.
  t.Post();

  // Not editable: nothing copied, logged under the target's name.
  EXPECT_FALSE(fUtil.RecordKopieren(&s, &t));
  EXPECT_EQ(LogLine(), Line("cdsZiel", -67, "RecordKopieren"));
  // RecordClonen likewise refuses a target in browse.
  EXPECT_FALSE(fUtil.RecordClonen(&s, &t));
}

TEST_F(CdsUtilTest, RecordKopierenFailsForAFieldTheSourceLacksButCopiesTheRest) {
  TClientDataSet s("cdsQuelle");
  Define(s);
  Add(s, 5, 17, "Meier");
  TClientDataSet t("cdsZiel");
  t.AddFieldDef("Extra", table::ftString, 5);
  t.AddFieldDef("Name", table::ftString, 30);
  t.CreateDataSet();
  t.Append();
  // Extra has no source field, so the result is false and the log names the target. Name, which
  // comes after Extra, was still copied, so one miss does not stop the rest.
  EXPECT_FALSE(fUtil.RecordKopieren(&s, &t));
  EXPECT_EQ(t.FieldByName("Name")->AsString(), "Meier");
  EXPECT_EQ(LogLine(), Line("cdsZiel", -67, "RecordKopieren"));
}

// --- state checks ----------------------------------------------------------------------

TEST_F(CdsUtilTest, StateChecks) {
  TClientDataSet c;
  Define(c);
  Add(c, 1, 1, "a");
  struct Case {
    const char* Name;
    std::function<void()> Prepare;
    bool Geoeffnet, Suchend, EditInsert;
  } cases[] = {
      {"browse", [] {}, true, true, false},
      {"edit", [&] { c.Edit(); }, true, false, true},
      {"insert", [&] { c.Append(); }, true, false, true},
      {"closed", [&] { c.Close(); }, false, false, false},
  };
  // The cases share c and run in order. Each starts in browse because the step before cancels, and
  // closed comes last since nothing reopens the set.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    k.Prepare();
    EXPECT_EQ(fUtil.CheckGeoeffnet(&c), k.Geoeffnet);
    EXPECT_EQ(fUtil.CheckSuchend(&c), k.Suchend);
    EXPECT_EQ(fUtil.CheckEditInsert(&c), k.EditInsert);
    // Cancel takes edit or insert back to browse; it is skipped once the set is closed.
    if (c.Active()) c.Cancel();
  }
  EXPECT_FALSE(fUtil.CheckGeoeffnet(nullptr));
  EXPECT_FALSE(fUtil.CheckSuchend(nullptr));
  EXPECT_FALSE(fUtil.CheckEditInsert(nullptr));
}

TEST_F(CdsUtilTest, CheckGeoeffnetMitFehlerCodeBack) {
  // Makes C:\DATEN hold one file, Da.cds, so the cases can tell a missing folder, a missing file
  // and an existing file apart.
  TTempDrives::WriteNative(fDrives.Native("C", "DATEN/Da.cds"), "x");
  // Codes for a closed set by file name: -53 empty, -51 no folder given, -52 folder missing, -54
  // file missing in an existing folder, -58 file present.
  struct Case {
    const char* FileName;
    int Code;
  } cases[] = {
      {"", -53},
      {"Kunden.cds", -51},
      {"C:\\FEHLT\\Kunden.cds", -52},
      {"C:\\DATEN\\Kunden.cds", -54},
      {"C:\\DATEN\\Da.cds", -58},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.FileName);
    TClientDataSet c;
    c.SetFileName(k.FileName);
    EXPECT_EQ(fUtil.CheckGeoeffnetMitFehlerCodeBack(&c), k.Code);
    // Each code is also kept in ErrorNr.
    EXPECT_EQ(fUtil.ErrorNr(), k.Code);
  }
  EXPECT_EQ(fUtil.CheckGeoeffnetMitFehlerCodeBack(nullptr), -91);
  TClientDataSet open;
  Define(open);
  // An open set gives 0 and resets ErrorNr to 0.
  EXPECT_EQ(fUtil.CheckGeoeffnetMitFehlerCodeBack(&open), 0);
  EXPECT_EQ(fUtil.ErrorNr(), 0);
}

TEST_F(CdsUtilTest, CloseCds) {
  TClientDataSet c;
  // A set that was never opened gives the same -91 as null.
  EXPECT_EQ(fUtil.CloseCds(nullptr), -91);
  EXPECT_EQ(fUtil.CloseCds(&c), -91);
  Define(c);
  Add(c, 1, 1, "a");
  EXPECT_EQ(fUtil.CloseCds(&c), 0);
  EXPECT_FALSE(c.Active());

  // With a file name the set is written there on closing.
  fs::ForceDirectories("C:\\DATEN");
  TClientDataSet f;
  Define(f);
  Add(f, 1, 1, "a");
  f.SetFileName("C:\\DATEN\\Kunden.cds");
  EXPECT_EQ(fUtil.CloseCds(&f), 0);
  EXPECT_TRUE(fs::FileExists("C:\\DATEN\\Kunden.cds"));

  // Closing fails when the file cannot be written: the set stays open.
  TClientDataSet g;
  Define(g);
  Add(g, 1, 1, "a");
  // The write fails with -97, which is kept in ErrorNr, and the set stays active with its record.
  g.SetFileName("Q:\\KEIN\\Kunden.cds");
  EXPECT_EQ(fUtil.CloseCds(&g), -97);
  EXPECT_EQ(fUtil.ErrorNr(), -97);
  EXPECT_TRUE(g.Active());
}

// --- files ----------------------------------------------------------------------------

TEST_F(CdsUtilTest, LoadCdsOfAMissingFileLeavesAnOpenEmptySet) {
  TClientDataSet c;
  // Field defs without CreateDataSet: the failed load still opens the set from them, so it ends
  // active, empty and with Name.
  c.AddFieldDef("Name", table::ftString, 20);
  EXPECT_FALSE(fUtil.LoadCds("C:\\DATEN", "Fehlt.cds", &c));
  EXPECT_TRUE(c.Active());
  EXPECT_EQ(c.RecordCount(), 0);
  EXPECT_TRUE(c.FindField("Name"));
}

TEST_F(CdsUtilTest, SaveAndLoadCds) {
  TClientDataSet c;
  Define(c);
  Add(c, 1, 1, "Meier");
  Add(c, 2, 2, "Huber");
  EXPECT_TRUE(fUtil.SaveCds("C:\\DATEN\\NEU", "Kunden.cds", &c));  // folder made
  TClientDataSet d;
  // d has no defs of its own; the load brings both the layout and the two records in their order.
  EXPECT_TRUE(fUtil.LoadCds("C:\\DATEN\\NEU", "Kunden.cds", &d));
  EXPECT_EQ(Names(d), (QStringList{"Meier", "Huber"}));

  // An empty file loads but counts as nothing: false, the set open and empty.
  TClientDataSet e;
  Define(e);
  EXPECT_TRUE(fUtil.SaveCds("C:\\DATEN", "Leer.cds", &e));
  TClientDataSet f;
  EXPECT_FALSE(fUtil.LoadCds("C:\\DATEN", "Leer.cds", &f));
  EXPECT_TRUE(f.Active());
  EXPECT_EQ(f.RecordCount(), 0);
  // The seven fields come from the file, since f had no defs of its own.
  EXPECT_EQ(f.FieldCount(), 7);

  // A damaged file: false, nothing half-loaded.
  TTempDrives::WriteNative(fDrives.Native("C", "DATEN/Kaputt.cds"), "kein Datensatz");
  TClientDataSet g;
  g.AddFieldDef("Name", table::ftString, 20);
  // The damaged file leaves g with only its own single field.
  EXPECT_FALSE(fUtil.LoadCds("C:\\DATEN", "Kaputt.cds", &g));
  EXPECT_TRUE(g.Active());
  EXPECT_EQ(g.RecordCount(), 0);
  EXPECT_EQ(g.FieldCount(), 1);

  TClientDataSet closed;
  // A closed set is not saved, and no file appears.
  EXPECT_FALSE(fUtil.SaveCds("C:\\DATEN", "Zu.cds", &closed));
  EXPECT_FALSE(fs::FileExists("C:\\DATEN\\Zu.cds"));
}

TEST_F(CdsUtilTest, SicherheitskopieNameAndPruning) {
  const QString path = "C:\\DATEN\\SAVE\\";
  TClientDataSet c;
  Define(c);
  EXPECT_FALSE(fUtil.Sicherheitskopie(&c, path, "KUNDEN"));  // empty: nothing written
  EXPECT_TRUE(fs::ListFiles(path).isEmpty());
  Add(c, 1, 1, "Meier");
  EXPECT_TRUE(fUtil.Sicherheitskopie(&c, path, "KUNDEN"));
  // The name is built from the part and the clock, 3 March 2025 14:05.
  EXPECT_EQ(fs::ListFiles(path), QStringList{"KUNDEN_SAVE2025-03-03_1405.CDS"});

  // Five copies, keep 2: the newest two stay.
  for (const char* t : {"2025-03-01_0800", "2025-03-02_0900", "2025-03-02_1000"})
    TTempDrives::WriteNative(fDrives.Native("C", QString("DATEN/SAVE/KUNDEN_SAVE") + t + ".CDS"),
                             "x");
  // A later clock, 4 March 07:00, makes the next copy. With the three written by hand there are
  // five KUNDEN copies, and the two made by Sicherheitskopie are the newest.
  rtl::SetClock([] { return rtl::EncodeDate(2025, 3, 4) + rtl::EncodeTime(7, 0, 0, 0); });
  EXPECT_TRUE(fUtil.Sicherheitskopie(&c, path, "KUNDEN"));
  // This copy shares the folder but not the part, so pruning KUNDEN must leave it.
  TTempDrives::WriteNative(fDrives.Native("C", "DATEN/SAVE/ANDERE_SAVE2020-01-01_0000.CDS"), "x");
  ASSERT_EQ(fs::ListFiles(path, "KUNDEN*.CDS").size(), 5);
  // Keep 2 of five: the three with the earliest stamps go.
  fUtil.SicherheitskopieOldLoeschen(path, "KUNDEN", 2);
  EXPECT_EQ(fs::ListFiles(path, "KUNDEN*.CDS"),
            (QStringList{"KUNDEN_SAVE2025-03-03_1405.CDS", "KUNDEN_SAVE2025-03-04_0700.CDS"}));
  EXPECT_TRUE(fs::FileExists(path + "ANDERE_SAVE2020-01-01_0000.CDS"));
}

TEST_F(CdsUtilTest, PruningKeepsAtLeastTwoAndDeletesAtMostThreePerCall) {
  const QString path = "C:\\S\\";
  // Writes copies dated 1 to aCount January with the day zero-padded to two digits: i = 3 gives
  // KUNDEN_SAVE2025-01-03_0000.CDS.
  auto make = [&](const QString& aPart, int aCount) {
    for (int i = 1; i <= aCount; ++i)
      TTempDrives::WriteNative(
          fDrives.Native(
              "C", "S/" + aPart + QString("_SAVE2025-01-%1_0000.CDS").arg(i, 2, 10, QChar('0'))),
          "x");
  };
  // Existing, keep, left. Asking to keep fewer than two still leaves two ({5,0,2}). One call
  // deletes at most three ({8,2,5}: six would go, three do). With no more copies than the keep
  // count, nothing goes ({3,5,3}).
  struct Case {
    int Vorhanden, Halten, Bleiben;
  } cases[] = {{5, 2, 2}, {5, 0, 2}, {5, 3, 3}, {8, 2, 5}, {2, 2, 2}, {3, 5, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(QString("%1 copies, keep %2").arg(k.Vorhanden).arg(k.Halten).toStdString());
    // Deleting the folder each round keeps the cases from adding up.
    fs::DeleteTree("C:\\S");
    make("KUNDEN", k.Vorhanden);
    fUtil.SicherheitskopieOldLoeschen(path, "KUNDEN", k.Halten);
    const QStringList left = fs::ListFiles(path);
    ASSERT_EQ(left.size(), k.Bleiben);
    // The newest survive.
    EXPECT_EQ(left.last(),
              QString("KUNDEN_SAVE2025-01-%1_0000.CDS").arg(k.Vorhanden, 2, 10, QChar('0')));
  }
}

TEST_F(CdsUtilTest, PruningOfTheAccountsOf2019AlsoPrunesTheEarlierYears) {
  const QString path = "C:\\S\\";
  for (const QString part :
       {"BuchKonten_2019", "BuchKonten_2017", "BuchKonten_2001", "BuchKonten_2000", "Kunden"})
    for (int i = 1; i <= 4; ++i)
      TTempDrives::WriteNative(
          fDrives.Native("C", "S/" + part + QString("_SAVE2025-01-0%1_0000.CDS").arg(i)), "x");
  // The part is given in upper case and matches the mixed-case files. Pruning 2019 also takes 2017
  // and 2001 down to two each, while 2000 and Kunden keep all four.
  fUtil.SicherheitskopieOldLoeschen(path, "BUCHKONTEN_2019", 2);
  EXPECT_EQ(fs::ListFiles(path, "BuchKonten_2019*").size(), 2);
  EXPECT_EQ(fs::ListFiles(path, "BuchKonten_2017*").size(), 2);
  EXPECT_EQ(fs::ListFiles(path, "BuchKonten_2001*").size(), 2);
  EXPECT_EQ(fs::ListFiles(path, "BuchKonten_2000*").size(), 4);
  EXPECT_EQ(fs::ListFiles(path, "Kunden*").size(), 4);
  // Other parts prune only themselves.
  fUtil.SicherheitskopieOldLoeschen(path, "Kunden", 2);
  EXPECT_EQ(fs::ListFiles(path, "Kunden*").size(), 2);
  EXPECT_EQ(fs::ListFiles(path, "BuchKonten_2000*").size(), 4);
}

TEST_F(CdsUtilTest, PruningCountsOnlyTheCopiesOfThePartItself) {
  const QString path = "C:\\S\\";
  auto make = [&](const QStringList& aNames) {
    fs::DeleteTree("C:\\S");
    for (const QString& name : aNames)
      TTempDrives::WriteNative(fDrives.Native("C", "S/" + name), "x");
  };
  // In each case three copies of KUNDEN count and the oldest goes. A longer name starting with the
  // part, the live Kunden.cds, and names off the exact _SAVEyyyy-mm-dd_hhmm.CDS form are not
  // counted. Copies in any letter case are, so in the third case the lower-case copy of 1 January
  // is deleted.
  struct Case {
    const char* Name;
    QStringList Vorher;
    QStringList Nachher;
  } const cases[] = {
      {"another table whose name begins with the part",
       {"KUNDENADRESSEN_SAVE2025-01-01_0000.CDS", "KUNDENADRESSEN_SAVE2025-01-02_0000.CDS",
        "KUNDEN_SAVE2025-01-01_0000.CDS", "KUNDEN_SAVE2025-01-02_0000.CDS",
        "KUNDEN_SAVE2025-01-03_0000.CDS"},
       {"KUNDEN_SAVE2025-01-02_0000.CDS", "KUNDEN_SAVE2025-01-03_0000.CDS",
        "KUNDENADRESSEN_SAVE2025-01-01_0000.CDS", "KUNDENADRESSEN_SAVE2025-01-02_0000.CDS"}},
      {"the live table beside its copies",
       {"Kunden.cds", "Kunden_SAVE2025-01-01_0000.CDS", "Kunden_SAVE2025-01-02_0000.CDS",
        "Kunden_SAVE2025-01-03_0000.CDS"},
       {"Kunden.cds", "Kunden_SAVE2025-01-02_0000.CDS", "Kunden_SAVE2025-01-03_0000.CDS"}},
      {"names near the copies' form, and copies in another case",
       {"KUNDEN_SAVE.CDS", "KUNDEN_SAVE_ALT.CDS", "KUNDEN_SAVE2025-01-01_0000.CDS.BAK",
        "KUNDEN_SAVE2025-01-01_00000.CDS", "kunden_save2025-01-01_0000.cds",
        "KUNDEN_SAVE2025-01-02_0000.CDS", "Kunden_Save2025-01-03_0000.Cds"},
       {"KUNDEN_SAVE.CDS", "KUNDEN_SAVE2025-01-01_0000.CDS.BAK", "KUNDEN_SAVE2025-01-01_00000.CDS",
        "KUNDEN_SAVE2025-01-02_0000.CDS", "Kunden_Save2025-01-03_0000.Cds", "KUNDEN_SAVE_ALT.CDS"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    make(k.Vorher);
    fUtil.SicherheitskopieOldLoeschen(path, "KUNDEN", 2);
    QStringList left = fs::ListFiles(path);
    QStringList expected = k.Nachher;
    // Both lists are sorted case-insensitively so the check does not depend on listing order.
    left.sort(Qt::CaseInsensitive);
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(left, expected);
  }
}

TEST_F(CdsUtilTest, ListFiles) {
  TTempDrives::WriteNative(fDrives.Native("C", "L/a.cds"), "x");
  TTempDrives::WriteNative(fDrives.Native("C", "L/B.CDS"), "x");
  TTempDrives::WriteNative(fDrives.Native("C", "L/c.txt"), "x");
  TTempDrives::WriteNative(fDrives.Native("C", "L/d.cds/inner.cds"), "x");  // a folder
  QStringList list{"schon da"};
  // Appends full paths and keeps "schon da". The pattern matches B.CDS in upper case too, while
  // c.txt and the folder d.cds are left out.
  EXPECT_TRUE(fUtil.ListFiles("C:\\L", "*.cds", list));
  EXPECT_EQ(list, (QStringList{"schon da", "C:\\L\\a.cds", "C:\\L\\B.CDS"}));
  QStringList sub;
  // The folder may end in a backslash, and the pattern may name a subfolder.
  EXPECT_TRUE(fUtil.ListFiles("C:\\L\\", "d.cds\\*.cds", sub));
  EXPECT_EQ(sub, QStringList{"C:\\L\\d.cds\\inner.cds"});
  QStringList none;
  // An empty folder, an empty pattern or a missing folder each give false and leave the list
  // untouched.
  EXPECT_FALSE(fUtil.ListFiles("", "*.cds", none));
  EXPECT_FALSE(fUtil.ListFiles("C:\\L", "", none));
  EXPECT_FALSE(fUtil.ListFiles("C:\\FEHLT", "*.cds", none));
  EXPECT_TRUE(none.isEmpty());
}

// --- numbers -----------------------------------------------------------------------------

TEST_F(CdsUtilTest, NextNummerRestoresWhateverIndexTheSetHad) {
  TClientDataSet c;
  Define(c);
  c.AddIndex("ixNameAb", "Name", table::ixDescending);
  // On an empty set both next values are 1.
  EXPECT_EQ(fUtil.NextNummerFeststellen(&c), 1);
  EXPECT_EQ(fUtil.NextPrimaerIdFeststellen(&c), 1);
  Add(c, 3, 41, "Zett");
  Add(c, 9, 7, "Anna");
  Add(c, 2, 12, "Berta");
  struct Case {
    const char* Name;
    std::function<void()> Set;
  } cases[] = {
      {"order of entry", [&] { c.SetIndexFieldNames(""); }},
      {"by name", [&] { c.SetIndexFieldNames("Name"); }},
      {"by number", [&] { c.SetIndexFieldNames("Nummer"); }},
      {"named descending", [&] { c.SetIndexName("ixNameAb"); }},
  };
  // The largest Nummer 41 plus one gives 42, and the largest Id 9 plus one gives 10, whatever the
  // order. Each case then checks that index fields, index name and row order are unchanged.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    k.Set();
    const QString fields = c.IndexFieldNames();
    const QString name = c.IndexName();
    const QStringList order = Names(c);
    EXPECT_EQ(fUtil.NextNummerFeststellen(&c), 42);
    EXPECT_EQ(fUtil.NextPrimaerIdFeststellen(&c), 10);
    EXPECT_EQ(c.IndexFieldNames(), fields);
    EXPECT_EQ(c.IndexName(), name);
    EXPECT_EQ(Names(c), order);
  }
  TClientDataSet ohne;
  ohne.AddFieldDef("Name", table::ftString, 5);
  ohne.CreateDataSet();
  // Without a Nummer field, and for null, the result is 0.
  EXPECT_EQ(fUtil.NextNummerFeststellen(&ohne), 0);
  EXPECT_EQ(fUtil.NextNummerFeststellen(nullptr), 0);
}

TEST_F(CdsUtilTest, BeforePostStampsAndNumbers) {
  const rtl::TDateTime now = rtl::Now();
  TClientDataSet c;
  Define(c);
  int next = 7;
  c.Append();
  // Insert: Id takes next (7), next becomes 8, and both stamps get the clock's moment.
  EXPECT_TRUE(fUtil.BeforePost(&c, next, false));
  EXPECT_EQ(c.FieldByName("Id")->AsInteger(), 7);
  EXPECT_EQ(next, 8);
  EXPECT_EQ(c.FieldByName("IdDatumZeit")->AsDateTime(), now);
  EXPECT_EQ(c.FieldByName("IdLastChange")->AsDateTime(), now);
  c.Post();

  // An existing record keeps its id and creation time; the lock keeps the change time.
  rtl::SetClock([] { return rtl::EncodeDate(2025, 4, 1); });
  c.Edit();
  // Edit with the lock set: Id and both stamps stay, yet next still grows from 8 to 9.
  EXPECT_TRUE(fUtil.BeforePost(&c, next, true));
  EXPECT_EQ(c.FieldByName("Id")->AsInteger(), 7);
  EXPECT_EQ(next, 9);
  EXPECT_EQ(c.FieldByName("IdDatumZeit")->AsDateTime(), now);
  EXPECT_EQ(c.FieldByName("IdLastChange")->AsDateTime(), now);
  // Without the lock only IdLastChange moves to the new clock. next grows again from 9 to 10,
  // which is why n below gets Id 10.
  EXPECT_TRUE(fUtil.BeforePost(&c, next, false));
  EXPECT_EQ(c.FieldByName("IdLastChange")->AsDateTime(), rtl::EncodeDate(2025, 4, 1));
  c.Post();

  // Without the stamp fields: false, but still numbered.
  TClientDataSet n;
  n.AddFieldDef("Id", table::ftInteger);
  n.CreateDataSet();
  n.Append();
  // n has no stamp fields: false, yet Id 10 is assigned and next becomes 11.
  EXPECT_FALSE(fUtil.BeforePost(&n, next, false));
  EXPECT_EQ(n.FieldByName("Id")->AsInteger(), 10);
  EXPECT_EQ(next, 11);
  // An auto-increment id is left to the table, the counter still grows.
  TClientDataSet a;
  a.AddFieldDef("Id", table::ftAutoInc);
  a.AddFieldDef("IdDatumZeit", table::ftDateTime);
  a.AddFieldDef("IdLastChange", table::ftDateTime);
  a.CreateDataSet();
  a.Append();
  // The auto-increment Id stays null, while next grows from 11 to 12.
  EXPECT_TRUE(fUtil.BeforePost(&a, next, false));
  EXPECT_TRUE(a.FieldByName("Id")->IsNull());
  EXPECT_EQ(next, 12);
  // Without an id: false at once, the counter stays.
  TClientDataSet o;
  o.AddFieldDef("Name", table::ftString, 5);
  o.CreateDataSet();
  o.Append();
  // No Id field: false before any change, so next stays 12.
  EXPECT_FALSE(fUtil.BeforePost(&o, next, false));
  EXPECT_EQ(next, 12);
}

// --- searches and order ------------------------------------------------------------------------

class CdsUtilSearchTest : public CdsUtilTest {
 protected:
  // Rows in entry order as (Id, Nummer, Name): (1,30,Meier), (2,10,Huber), (3,20,Meier),
  // (4,40,Zbinden). The two Meiers let two-field searches tell them apart by Nummer.
  void SetUp() override {
    CdsUtilTest::SetUp();
    fCds.SetName("cdsKunden");
    Define(fCds);
    Add(fCds, 1, 30, "Meier");
    Add(fCds, 2, 10, "Huber");
    Add(fCds, 3, 20, "Meier");
    Add(fCds, 4, 40, "Zbinden");
  }
  int CurrentId() { return fCds.FieldByName("Id")->AsInteger(); }
  TClientDataSet fCds;
};

TEST_F(CdsUtilSearchTest, FindKeyWithIndexSaved) {
  // The index stays on Name after the search, and the cursor is on Huber.
  EXPECT_TRUE(fUtil.FindKeyWithIndexSaved(&fCds, "Huber", "Name"));
  EXPECT_EQ(fCds.IndexFieldNames(), "Name");
  EXPECT_EQ(CurrentId(), 2);
  // A miss leaves the cursor where it was.
  EXPECT_FALSE(fUtil.FindKeyWithIndexSaved(&fCds, "Keiner", "Name"));
  EXPECT_EQ(CurrentId(), 2);
  // The text "40" finds the integer Nummer 40.
  EXPECT_TRUE(fUtil.FindKeyWithIndexSaved(&fCds, "40", "Nummer"));
  EXPECT_EQ(CurrentId(), 4);
  EXPECT_FALSE(fUtil.FindKeyWithIndexSaved(&fCds, "Huber", "Fehlt"));
  fCds.Edit();
  // In edit the search refuses and the edit state is kept.
  EXPECT_FALSE(fUtil.FindKeyWithIndexSaved(&fCds, "Huber", "Name"));
  EXPECT_EQ(fCds.State(), table::dsEdit);
}

TEST_F(CdsUtilSearchTest, FindKeyLumoSearchesTheCurrentIndexWithOneToThreeValues) {
  fCds.SetIndexFieldNames("Name;Nummer");
  // (Meier, 20) gives Id 3, not the Meier with 30.
  EXPECT_TRUE(fUtil.FindKeyLumo(&fCds, "Name;Nummer", "Meier", "20", ""));
  EXPECT_EQ(CurrentId(), 3);
  // Naming only the first index field searches by Name alone: Zbinden, Id 4.
  EXPECT_TRUE(fUtil.FindKeyLumo(&fCds, "Name", "Zbinden", "", ""));
  EXPECT_EQ(CurrentId(), 4);
  // Four fields with at most three values: false.
  EXPECT_FALSE(fUtil.FindKeyLumo(&fCds, "Name;Nummer;Id;Betrag", "Meier", "20", "3"));
  EXPECT_FALSE(fUtil.FindKeyLumo(&fCds, "", "Meier", "", ""));
  // None of these failures shows a message.
  EXPECT_TRUE(fMessages.isEmpty());

  fCds.Edit();
  EXPECT_FALSE(fUtil.FindKeyLumo(&fCds, "Name", "Meier", "", ""));
  EXPECT_TRUE(fMessages.isEmpty());  // not a developer machine
  // Restarted under the developer path, the same failure now shows a message naming the set.
  Start("C:\\LUMOCODE\\ZAHLSCHEIN.EXE");
  EXPECT_FALSE(fUtil.FindKeyLumo(&fCds, "Name", "Meier", "", ""));
  EXPECT_EQ(fMessages, QStringList{"Developeur:#Findkey by \"dsInsert/dsAppend\" geht gar "
                                   "nicht.#CdsName: cdsKunden"});
  EXPECT_EQ(fCds.State(), table::dsEdit);
}

TEST_F(CdsUtilSearchTest, MultiSearchesMakeTheIndexFirst) {
  // The index is made first and kept. The count argument, 2 here and 1 below, matches the number
  // of fields named.
  EXPECT_TRUE(fUtil.FindKeyWithIndexSavedMulti(&fCds, "Meier", "30", "", 2, "Name;Nummer"));
  EXPECT_EQ(fCds.IndexFieldNames(), "Name;Nummer");
  EXPECT_EQ(CurrentId(), 1);
  // The first key not before (Meier, 25) is (Meier, 30), Id 1.
  EXPECT_TRUE(fUtil.FindNearestSavedMulti(&fCds, "Meier", "25", "", 2, "Name;Nummer"));
  EXPECT_EQ(CurrentId(), 1);
  // With one field the second value plays no part; the first name not before "N" is Zbinden.
  EXPECT_TRUE(fUtil.FindNearestSavedMulti(&fCds, "N", "99", "", 1, "Name"));
  EXPECT_EQ(CurrentId(), 4);  // first one not before "N"
  EXPECT_FALSE(fUtil.FindNearestSavedMulti(&fCds, "N", "", "", 1, "Fehlt"));
}

TEST_F(CdsUtilSearchTest, SortWechselAndItsFriends) {
  // True only when the order really changes, so the same fields a second time give false.
  EXPECT_TRUE(fUtil.SortChangeIndexFieldNamesRealDone(&fCds, "Nummer"));
  EXPECT_FALSE(fUtil.SortChangeIndexFieldNamesRealDone(&fCds, "Nummer"));
  // By Nummer: 10 Huber, 20 Meier, 30 Meier, 40 Zbinden.
  EXPECT_EQ(Names(fCds), (QStringList{"Huber", "Meier", "Meier", "Zbinden"}));

  QString lastHaupt = "alt";
  QString lastFields;
  // Both out values take the new order, replacing "alt".
  EXPECT_TRUE(fUtil.SortWechsel("Name", &fCds, lastHaupt, lastFields));
  EXPECT_EQ(lastHaupt, "Name");
  EXPECT_EQ(lastFields, "Name");
  // The same field again changes nothing: false, and nothing logged.
  EXPECT_FALSE(fUtil.SortWechsel("Name", &fCds, lastHaupt, lastFields));
  EXPECT_EQ(LogLine(), "");

  // An unknown field: logged, the order stays.
  EXPECT_FALSE(fUtil.SortWechsel("Fehlt", &fCds, lastHaupt, lastFields));
  EXPECT_EQ(lastHaupt, "Name");
  EXPECT_EQ(lastFields, "Name");
  // Logged with code 9999 under "uCdsUtil", with the set's name in the text.
  EXPECT_EQ(LogLine(), Line("uCdsUtil", 9999, "SortWechsel cdsKunden"));

  // Not in browse: no change, but the current order is reported.
  fCds.Edit();
  // Cleared so the check shows SortWechsel writes the current order back even when it refuses.
  lastFields.clear();
  EXPECT_FALSE(fUtil.SortWechsel("Nummer", &fCds, lastHaupt, lastFields));
  EXPECT_EQ(lastHaupt, "Name");
  EXPECT_EQ(lastFields, "Name");
  // SortChangeIndexFieldNamesRealDone refuses outside browse as well.
  EXPECT_FALSE(fUtil.SortChangeIndexFieldNamesRealDone(&fCds, "Nummer"));
}

TEST_F(CdsUtilSearchTest, CloneSharesTheDataWithItsOwnOrder) {
  TClientDataSet clone;
  // The clone gets its own order by Nummer, while fCds keeps entry order.
  EXPECT_TRUE(fUtil.CdsClonenAndIndexFieldNames(&fCds, &clone, "Nummer"));
  EXPECT_EQ(Names(clone), (QStringList{"Huber", "Meier", "Meier", "Zbinden"}));
  EXPECT_EQ(Names(fCds), (QStringList{"Meier", "Huber", "Meier", "Zbinden"}));
  // Anna, with the smallest Nummer 5, shows first in the clone, so the two share their records.
  Add(fCds, 5, 5, "Anna");
  EXPECT_EQ(Names(clone).first(), "Anna");
  // An open set is left as it is.
  EXPECT_TRUE(fUtil.CdsClonenAndIndexFieldNames(&fCds, &clone, "Name"));
  EXPECT_EQ(clone.IndexFieldNames(), "Nummer");
  TClientDataSet closed, second;
  // A closed source cannot be cloned.
  EXPECT_FALSE(fUtil.CdsClonenAndIndexFieldNames(&closed, &second, ""));
}

TEST_F(CdsUtilSearchTest, LastIdSuchen) {
  int events = 0;
  // Counts scroll events, so frozen display during the search can be seen.
  fCds.AddChangeListener([&](table::TDataEvent e) {
    if (e == table::deDataSetScroll) ++events;
  });
  fCds.Last();
  // Reset after Last, so only the search's own scrolls count.
  events = 0;
  EXPECT_TRUE(fUtil.LastIdSuchen(&fCds, 3));
  EXPECT_EQ(CurrentId(), 3);
  EXPECT_EQ(events, 0);  // the display was frozen
  // After the search the controls are enabled again.
  EXPECT_FALSE(fCds.ControlsDisabled());
  // Id 77 is absent: false, and the cursor returns to Id 3, where this search began.
  EXPECT_FALSE(fUtil.LastIdSuchen(&fCds, 77));
  EXPECT_EQ(CurrentId(), 3);  // back where the search began
}

// --- display -------------------------------------------------------------------------------------

TEST_F(CdsUtilTest, DisplayFormatsWidthsAndColumns) {
  TClientDataSet c;
  Define(c);
  c.AddFieldDef("Kurz", table::ftString, 4);
  TClientDataSet d;
  d.AddFieldDef("Id", table::ftInteger);
  d.AddFieldDef("Betrag", table::ftFloat);
  d.AddFieldDef("Kurs", table::ftCurrency);
  d.AddFieldDef("Name", table::ftString, 30);
  d.CreateDataSet();
  // Float and currency fields get #0.00; the integer Id gets no format.
  fUtil.DisplayFormatStandardAll(&d);
  EXPECT_EQ(d.FieldByName("Betrag")->DisplayFormat(), "#0.00");
  EXPECT_EQ(d.FieldByName("Kurs")->DisplayFormat(), "#0.00");
  EXPECT_EQ(d.FieldByName("Id")->DisplayFormat(), "");
  // Field names match in any case, as "BETRAG" and "kurs" show.
  fUtil.DisplayFormatViaFieldnameOnlyOneDecimal(&d, "BETRAG");
  EXPECT_EQ(d.FieldByName("Betrag")->DisplayFormat(), "#0.0");
  fUtil.DisplayFormatViaFieldname4Decimal(&d, "kurs");
  EXPECT_EQ(d.FieldByName("Kurs")->DisplayFormat(), "#0.0000");
  fUtil.DisplayFormatViaFieldnameStandard(&d, "Betrag");
  EXPECT_EQ(d.FieldByName("Betrag")->DisplayFormat(), "#0.00");
  fUtil.DisplayFormatViaFieldnameStandard(&d, "Name");  // no real: untouched
  EXPECT_EQ(d.FieldByName("Name")->DisplayFormat(), "");

  // The lookup ignores case; null gives false.
  EXPECT_TRUE(fUtil.FieldnameExists(&d, "bEtRaG"));
  EXPECT_FALSE(fUtil.FieldnameExists(&d, "Fehlt"));
  EXPECT_FALSE(fUtil.FieldnameExists(nullptr, "Id"));

  d.FieldByName("Id")->SetDisplayWidth(11);
  d.FieldByName("Betrag")->SetDisplayWidth(10);
  d.FieldByName("Name")->SetDisplayWidth(31);
  // Widths above 10 are halved with integer division (11 to 5, 31 to 15); 10 stays.
  fUtil.DisplayBreiteHalbieren(&d);
  EXPECT_EQ(d.FieldByName("Id")->DisplayWidth(), 5);
  EXPECT_EQ(d.FieldByName("Betrag")->DisplayWidth(), 10);
  EXPECT_EQ(d.FieldByName("Name")->DisplayWidth(), 15);

  // A name without field is skipped but keeps its place in the count.
  fUtil.SpalteReihenfolgeIndexEinstellen(&d, {"Name", "Fehlt", "Kurs", "Id"});
  EXPECT_EQ(d.FieldNames(), (QStringList{"Name", "Kurs", "Betrag", "Id"}));
  // Beyond the last column: to the last column.
  fUtil.SpalteReihenfolgeIndexEinstellen(&d, {"", "", "", "", "", "Name"});
  EXPECT_EQ(d.FieldNames(), (QStringList{"Kurs", "Betrag", "Id", "Name"}));
  EXPECT_TRUE(fMessages.isEmpty());
  Start("C:\\LUMOCODE\\ZAHLSCHEIN.EXE");
  // As developer, Id moves to 0 and the missing Fehlt is reported by message.
  fUtil.SpalteReihenfolgeIndexEinstellen(&d, {"Id", "Fehlt"});
  EXPECT_EQ(d.FieldNames(), (QStringList{"Id", "Kurs", "Betrag", "Name"}));
  EXPECT_EQ(fMessages, QStringList{"Entwickler: Für Reihenfolge Feld nicht gefunden: Fehlt"});

  EXPECT_FALSE(fUtil.SpaltenUnwichtigKennzeichnenAbFeld(&d, "Id"));  // the first
  EXPECT_FALSE(fUtil.SpaltenUnwichtigKennzeichnenAbFeld(&d, "Fehlt"));
  // From Betrag, now third, that field and every later one get tag 9; the fields before it stay 0.
  EXPECT_TRUE(fUtil.SpaltenUnwichtigKennzeichnenAbFeld(&d, "Betrag"));
  QList<int> tags;
  for (int i = 0; i < d.FieldCount(); ++i) tags << d.Fields(i)->Tag();
  EXPECT_EQ(tags, (QList<int>{0, 0, 9, 9}));
}

TEST_F(CdsUtilTest, AnzeigeAusUndEinschalten) {
  TClientDataSet c;
  Define(c);
  // Each call switches ControlsDisabled on the set; null is passed below to show it is accepted.
  fUtil.AnzeigeAusschalten(&c);
  EXPECT_TRUE(c.ControlsDisabled());
  fUtil.AnzeigeEinschalten(&c);
  EXPECT_FALSE(c.ControlsDisabled());
  fUtil.AnzeigeAusschalten(nullptr);
  fUtil.AnzeigeEinschalten(nullptr);
}

TEST_F(CdsUtilTest, TextAusMemo) {
  TClientDataSet c;
  Define(c);
  Add(c, 1, 1, "a");
  // Lines split on CR LF or LF. A trailing break adds no empty line, but a lone CR LF gives one
  // empty line. The result is true only when lines came out.
  struct Case {
    const char* Text;
    QStringList Lines;
  } cases[] = {
      {"", {}},
      {"eins", {"eins"}},
      {"eins\r\nzwei\r\n", {"eins", "zwei"}},
      {"eins\n\ndrei", {"eins", "", "drei"}},
      {"\r\n", {""}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Text);
    c.Edit();
    c.FieldByName("Notiz")->SetAsString(k.Text);
    c.Post();
    // Seeded with "alt" to show the list is replaced, not appended to.
    QStringList list{"alt"};
    EXPECT_EQ(fUtil.TextAusMemo(&c, "Notiz", list), !k.Lines.isEmpty());
    EXPECT_EQ(list, k.Lines);
  }
  QStringList list;
  // A missing field gives false.
  EXPECT_FALSE(fUtil.TextAusMemo(&c, "Fehlt", list));
}

// --- status notes ---------------------------------------------------------------------------

TEST_F(CdsUtilTest, StatusNotes) {
  const QString dir = "C:\\RORIDUZ\\DATA1001\\";
  TClientDataSet c;
  Define(c);
  Add(c, 1, 1, "Meier");
  c.Edit();
  // Adding 0.5 puts the stamp at midday; the note below keeps only the date.
  c.FieldByName("IdDatumZeit")->SetAsDateTime(rtl::EncodeDate(2025, 2, 1) + 0.5);
  c.Post();
  Add(c, 2, 2, "Huber");
  c.Edit();
  c.FieldByName("IdDatumZeit")->SetAsDateTime(rtl::EncodeDate(2024, 12, 24));
  c.Post();
  c.SetFileName(dir + "Kunden.cds");
  // The filter shows only Meier, so the count below shows whether it was switched off.
  c.SetFilter("Name = 'Meier'");
  c.SetFiltered(true);

  // Without the settings file nothing is written.
  EXPECT_FALSE(fUtil.SaveStatusAnzahlBeforeClose(dir, &c));
  EXPECT_FALSE(fs::FileExists(dir + "Data.ini"));
  // Writes the settings file with an unrelated section, so the status section must be added beside
  // it.
  TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/DATA1001/data.ini"), "[X]\r\nA=1\r\n");

  // The filter is switched off and the count is 2, both records, not the 1 the filter showed. The
  // set has no name, so ANZAHL-KUNDEN comes from its file Kunden.cds.
  EXPECT_TRUE(fUtil.SaveStatusAnzahlBeforeClose(dir, &c));
  EXPECT_FALSE(c.Filtered());
  EXPECT_EQ(profile::ReadString(dir + "Data.ini", "STATUS", "ANZAHL-KUNDEN", ""), "2");

  c.SetIndexFieldNames("Name");
  // The latest IdDatumZeit, 1 February 2025 at midday, wins over 24 December 2024 and is written
  // as a date only. The Name index is in place again afterwards.
  EXPECT_TRUE(fUtil.SaveStatusDatumBeforeClose(&c, "IdDatumZeit"));
  EXPECT_EQ(profile::ReadString(dir + "Data.ini", "STATUS", "LAST-FIELD-DATUM-KUNDEN", ""),
            "01.02.2025");
  EXPECT_EQ(c.IndexFieldNames(), "Name");
}

// --- registry ------------------------------------------------------------------------------------

TEST_F(CdsUtilTest, TheRegistryCreatesAndFreesTheMember) {
  // An empty argument list still gets a CdsUtil with ErrorNr 0; FreeAndNil then frees both.
  gInitAll = new TInitAll(QStringList{});
  ASSERT_NE(gInitAll->CdsUtil, nullptr);
  EXPECT_EQ(gInitAll->CdsUtil->ErrorNr(), 0);
  FreeAndNil(gInitAll);
}

}  // namespace
