/*
 * Tests the bill module from creation to QR payload. Creating the module finds the hand-over file
 * and, on a developer machine, may copy one in. CreateOutputZahlschein builds the one-record
 * table, ReadZahlschein fills it from the file with defaults, filtering and truncation, and
 * SetQRCode turns that record into the text it hands to the report's QR object, or refuses with a
 * timed message. The fixture builds the start-up registries, sorts every message into three lists
 * by kind, fixes the clock and records what the module passes to OnSetQRObjektText. Table-driven
 * tests call TearDown between rows so each row starts with fresh registries and a fresh module,
 * and a last group runs the built program on temporary drives.
 */
#include "app/uDMReportZahlschein.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <optional>
#include <utility>
#include <vector>

#include "app/uSwissQRPayload.h"
#include "env/uLumo_Common.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSysMessage.h"
#include "registry/uInitAll.h"
#include "registry/uInitAllVcl.h"
#include "registry/uRegistries.h"
#include "tests/support/uProgramRun.h"
#include "tests/support/uTempDrives.h"

namespace {

// Relative to the temporary C drive; HandoverNative turns it into a real path, while
// cHandoverSuite is the same file in the Windows form the module reports.
const char* cHandover = "RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini";
const QString cHandoverSuite = "C:\\RORIDUZ\\TEMP_DIRECTORY_LUMO\\Zahlschein.ini";
const QString cIBAN = "CH9300762011623852957";    // a valid ordinary IBAN
// Both are the grouped values in cBill with the blanks removed, which is the form the tests expect
// in EmpfaengerIBAN and in the payload.
const QString cQRIBAN = "CH4431999123000889012";  // a valid QR-IBAN (institution 31999)

// The registries as the main block makes them, on fresh drives; the module with
// its messages caught instead of shown.
class DMReportZahlscheinTest : public ::testing::Test {
 protected:
  // The default path is an ordinary user machine; DeveloperQRTest passes the developer path
  // instead, and the tests show that this choice alone switches developer behaviour on.
  void Start(const QString& aExe = "C:\\RORIDUZ\\ZAHLSCHEIN.EXE") {
    // The sink is installed before the registries are built, so messages raised while they start
    // are caught too. Every request is answered with cAnswerOk, as if the user had confirmed it.
    sys::SetMessageSink([this](const sys::TMessageRequest& aMessage) {
      if (aMessage.Plain)
        fSystem << aMessage.Anzeige;
      else if (aMessage.Automatic)
        fMiliSec.push_back({aMessage.MS, aMessage.Anzeige});
      else
        fOK << aMessage.Anzeige;
      return sys::cAnswerOk;
    });
    // Emplacing into the optional lets TearDown destroy the registries with reset, and lets the
    // next Start build them again in the same test.
    fRegistries.emplace(aExe, QStringList());
    // Today is fixed: the invoice date's default depends on it.
    rtl::SetClock([] { return rtl::FromQDateTime(QDateTime(QDate(2024, 5, 31), QTime(10, 0))); });
  }

  // Call it only after Start, because creating the module already uses the registries: the
  // temporary directory, the status and the hand-over path.
  TDMReportZahlschein* NewModule() {
    fDM = new TDMReportZahlschein();
    // This hook takes the place of the report's QR object. It stores the payload and returns
    // fHatQRObjekt, which tells the module whether the template has such an object.
    fDM->OnSetQRObjektText = [this](const QString& aText) {
      fQRObjekt = aText;
      return fHatQRObjekt;
    };
    return fDM;
  }

  // The module is freed before the registries it was made under, and only then are the sink and
  // the clock reset. Table-driven tests also call this between rows, not only gtest at the end.
  void TearDown() override {
    FreeAndNil(fDM);
    fRegistries.reset();
    sys::SetMessageSink({});
    rtl::SetClock({});
  }

  // The real file-system path, used for the test's own reads, writes and existence checks.
  QString HandoverNative() const { return fDrives.Native("C", cHandover); }
  // Always writes the section line first, so an empty body still gives a file that holds only
  // [ZAHLSCHEIN]. A second call replaces the file, as ASecondReadReplacesTheRecord relies on.
  void WriteHandover(const QByteArray& aBody) {
    TTempDrives::WriteNative(HandoverNative(), "[ZAHLSCHEIN]\r\n" + aBody);
  }

  // Starts, writes the file, reads it into a fresh bill record.
  bool StartAndRead(const QByteArray& aBody, bool& aMitBetrag) {
    // The order matters: registries, then file, then module, then table, then read. If
    // CreateOutputZahlschein returns false, the read is skipped and false comes back.
    Start();
    WriteHandover(aBody);
    NewModule();
    if (!fDM->CreateOutputZahlschein()) return false;
    return fDM->ReadZahlschein(aMitBetrag);
  }

  // Text of the named field in the record ReadZahlschein left current; numbers such as
  // KundenNummer come back as strings.
  QString Feld(const char* aName) const {
    return fDM->cdsOutputZahlschein()->FieldByName(aName)->AsString();
  }
  // Every field as name=value in the table's field order. A whole record can then be compared in
  // one string, or compared between two separate reads.
  QStringList Record() const {
    QStringList r;
    for (const QString& name : fDM->cdsOutputZahlschein()->FieldNames())
      r << name + "=" + fDM->cdsOutputZahlschein()->FieldByName(name)->AsString();
    return r;
  }

  TTempDrives fDrives;
  std::optional<TRegistries> fRegistries;
  TDMReportZahlschein* fDM = nullptr;
  std::vector<std::pair<int, QString>> fMiliSec;
  QStringList fOK;
  QStringList fSystem;  // plain message boxes of the start-up
  // Last payload handed to the hook. It stays empty whenever SetQRCode refuses before handing
  // anything over.
  QString fQRObjekt;
  // Value the hook returns; false makes the module behave as if the template has no QR object.
  bool fHatQRObjekt = true;
};

// --- creation and end --------------------------------------------------------------

TEST_F(DMReportZahlscheinTest, LocatesTheHandoverFileInTheTemporaryDirectoryAndDeletesItAtTheEnd) {
  // The module only learns the path at creation. The file stays until the module is freed, so
  // FreeAndNil here is the step that deletes it.
  Start();
  WriteHandover("DruckNr=4711\r\n");
  NewModule();
  EXPECT_EQ(fDM->ZahlscheinConfigName(), "Zahlschein.ini");
  EXPECT_EQ(fDM->PathFileNameZahlschein(), cHandoverSuite);
  EXPECT_EQ(gLumo->AppStatus(), 0);
  EXPECT_TRUE(QFileInfo::exists(HandoverNative()));
  FreeAndNil(fDM);
  EXPECT_FALSE(QFileInfo::exists(HandoverNative()));
}

TEST_F(DMReportZahlscheinTest, CreatesTheTemporaryDirectoryWhenItIsMissing) {
  // No hand-over file is written: creating the module alone makes the temporary directory, and the
  // status stays 0.
  Start();
  NewModule();
  EXPECT_TRUE(QFileInfo(fDrives.Native("C", "RORIDUZ/TEMP_DIRECTORY_LUMO")).isDir());
  EXPECT_EQ(gLumo->AppStatus(), 0);
}

TEST_F(DMReportZahlscheinTest, AFileThatCannotBeDeletedStaysAndTheModuleStillGoes) {
  Start();
  WriteHandover("DruckNr=4711\r\n");
  NewModule();
  // With only read permission left, DataModuleDestroy reports the failed delete with false.
  // Freeing the module afterwards still goes through, and the file remains.
  QFile::setPermissions(HandoverNative(), QFile::ReadOwner | QFile::ReadGroup);
  EXPECT_FALSE(fDM->DataModuleDestroy());
  FreeAndNil(fDM);
  EXPECT_TRUE(QFileInfo::exists(HandoverNative()));
}

TEST_F(DMReportZahlscheinTest, AnUnreachableTemporaryDirectorySetsStatusMinus31) {
  Start();
  // The data drive is pointed at an unmapped letter before the module exists, so creation cannot
  // reach the temporary directory and reports it only through AppStatus -31.
  gLumo->SetDriveData("Q:");  // a drive that is not mapped
  NewModule();
  EXPECT_EQ(gLumo->AppStatus(), -31);
}

// The rows trace the copy rule. Only a developer exe path with no hand-over file present copies
// Prov/Zahlschein.ini. An existing file keeps its own content, and a user machine gets no file at
// all, which reads as empty.
TEST_F(DMReportZahlscheinTest, DeveloperCopyFromTheProvisionalDirectory) {
  struct TCase {
    const char* fName;
    QString fExe;
    bool fHandoverVorhanden;
    QByteArray fErwartet;
  };
  const QByteArray prov = "[ZAHLSCHEIN]\r\nDruckNr=PROV\r\n";
  const QByteArray eigen = "[ZAHLSCHEIN]\r\nDruckNr=EIGEN\r\n";
  const std::vector<TCase> cases = {
      {"developer without hand-over file gets the copy", "C:\\LUMOCODE\\ZAHLSCHEIN.EXE", false,
       prov},
      {"an existing hand-over file is never replaced", "C:\\LUMOCODE\\ZAHLSCHEIN.EXE", true, eigen},
      {"no copy outside a developer machine", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE", false, QByteArray()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    // Each row uses its own drives, so a file from the previous row cannot count; the fixture's
    // fDrives is not touched here.
    TTempDrives drives;
    const QString handover = drives.Native("C", cHandover);
    // The copy source exists in every row, so only the exe path and an existing hand-over file
    // decide the outcome.
    TTempDrives::WriteNative(drives.Native("C", "Prov/Zahlschein.ini"), prov);
    if (c.fHandoverVorhanden) TTempDrives::WriteNative(handover, eigen);
    Start(c.fExe);
    NewModule();
    EXPECT_EQ(gLumo->AppStatus(), 0);
    EXPECT_EQ(TTempDrives::ReadNative(handover), c.fErwartet);
    FreeAndNil(fDM);
    // The copy goes at the end like any hand-over file; the original stays.
    EXPECT_FALSE(QFileInfo::exists(handover));
    EXPECT_EQ(TTempDrives::ReadNative(drives.Native("C", "Prov/Zahlschein.ini")), prov);
    // Frees the module and registries before the next row's Start; the row's local drives go away
    // when the loop body ends.
    TearDown();
  }
}

// --- reading the hand-over file --------------------------------------------------------

TEST_F(DMReportZahlscheinTest, OnlyTheSectionLineGivesTheDefaults) {
  bool mitBetrag = true;
  // An empty body still gets the section line, so the file exists and every field takes its
  // default. The customer gets placeholder texts, RechnungsDatum gets the fixed clock's day,
  // KundenNummer gets 0, and account, sender, amount and reference stay empty.
  ASSERT_TRUE(StartAndRead("", mitBetrag));
  EXPECT_EQ(Record().join('|').toStdString(),
            QStringList({"EmpfaengerIBAN=", "EmpfaengerName=", "EmpfaengerZeile2=",
                         "EmpfaengerZeile3=", "KundenNummer=0", "KundenName=MusterKundenName",
                         "KundenZusatz=", "KundenStrasse=MusterKundenStrasse",
                         "KundenPlzOrtschaft=8888 Musterhausen", "AbsenderName=", "AbsenderZeile2=",
                         "AbsenderZeile3=", "RechnungsDatum=31.05.2024", "DruckNr=MusterDruckNr",
                         "TotalBetrag=", "ReferenzNr="})
                .join('|')
                .toStdString());
  // The flag goes in true and comes out false because TotalBetrag is empty.
  EXPECT_FALSE(mitBetrag);
  EXPECT_EQ(fDM->cdsOutputZahlschein()->RecordCount(), 1);
  // The flag defaults are BankSwitch on, MitReferenz off and BildAufEsSwitch off, and no message
  // is raised.
  EXPECT_TRUE(fDM->BankSwitch());
  EXPECT_FALSE(fDM->MitReferenz());
  EXPECT_FALSE(fDM->BildAufEsSwitch());
  EXPECT_TRUE(fMiliSec.empty());
  EXPECT_EQ(gLumo->AppStatus(), 0);
}

TEST_F(DMReportZahlscheinTest, AKeyWithAnEmptyValueGivesAnEmptyTextNotTheDefault) {
  bool mitBetrag = true;
  // A key present with nothing after '=' gives an empty field, not the placeholder. Only a key
  // that is absent takes the default, as KundenStrasse shows.
  ASSERT_TRUE(StartAndRead("KundenName=\r\nRechnungsDatum=\r\nKundenNummer=\r\n", mitBetrag));
  EXPECT_EQ(Feld("KundenName"), "");
  EXPECT_EQ(Feld("RechnungsDatum"), "");
  EXPECT_EQ(Feld("KundenNummer"), "");
  EXPECT_EQ(Feld("KundenStrasse"), "MusterKundenStrasse");
}

TEST_F(DMReportZahlscheinTest, ASecondReadReplacesTheRecord) {
  bool mitBetrag = true;
  ASSERT_TRUE(StartAndRead("KundenName=Erster\r\nTotalBetrag=10.00\r\n", mitBetrag));
  // The new file has no TotalBetrag, so the amount is empty after the second read and the flag
  // drops to false: nothing is kept from the first record.
  WriteHandover("KundenName=Zweiter\r\n");
  // The rows of AmountRule only ever keep or clear this flag, so it is set again before the second
  // read.
  mitBetrag = true;
  ASSERT_TRUE(fDM->ReadZahlschein(mitBetrag));
  EXPECT_EQ(fDM->cdsOutputZahlschein()->RecordCount(), 1);
  EXPECT_EQ(Feld("KundenName"), "Zweiter");
  EXPECT_EQ(Feld("TotalBetrag"), "");
  EXPECT_FALSE(mitBetrag);
}

// Ten megabytes of bare carriage returns between the keys: the file is read
// once per preparation, not once per key.
TEST_F(DMReportZahlscheinTest, AHandoverFileOfTenMegabytesOfCarriageReturnsIsReadOnce) {
  bool mitBetrag = true;
  // The keys end in bare CRs, with 10485760 more CRs between them. The first value must stop at
  // the first CR, and the last key must still be found after that run.
  ASSERT_TRUE(StartAndRead(
      "KundenName=Erster\r" + QByteArray(qsizetype{10} * 1024 * 1024, '\r') + "TotalBetrag=10.00\r",
      mitBetrag));
  EXPECT_EQ(Feld("KundenName"), "Erster");
  EXPECT_EQ(Feld("TotalBetrag"), "10.00");
  EXPECT_TRUE(mitBetrag);
}

// The rows trace the rule. An amount of 0.00, empty or absent clears both the field and the flag.
// Any other text, even 0 or 0.0 or a grouped 1'500.00, is stored as written and keeps the flag. A
// flag that goes in false empties the field whatever the file says.
TEST_F(DMReportZahlscheinTest, AmountRule) {
  struct TCase {
    QByteArray fZeile;
    bool fMitBetragVorher;
    QString fBetrag;
    bool fMitBetragNachher;
  };
  const std::vector<TCase> cases = {
      {"TotalBetrag=0.00\r\n", true, "", false},
      {"TotalBetrag=\r\n", true, "", false},
      {"", true, "", false},
      {"TotalBetrag=0\r\n", true, "0", true},
      {"TotalBetrag=0.0\r\n", true, "0.0", true},
      {"TotalBetrag=150.00\r\n", true, "150.00", true},
      {"TotalBetrag=1'500.00\r\n", true, "1'500.00", true},  // passed on, not reformatted
      {"TotalBetrag=150.00\r\n", false, "", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fZeile.toStdString() + (c.fMitBetragVorher ? " with amount" : " without"));
    bool mitBetrag = c.fMitBetragVorher;
    ASSERT_TRUE(StartAndRead(c.fZeile, mitBetrag));
    EXPECT_EQ(Feld("TotalBetrag"), c.fBetrag);
    EXPECT_EQ(mitBetrag, c.fMitBetragNachher);
    TearDown();
  }
}

// Without MitReferenz the ordinary IBAN is used and there is no reference. With it, a QR-IBAN
// gives a 27-digit reference built from KundenNummer 123 and DruckNr 4711, grouped 2 plus five
// times 5. An empty or ordinary QR-IBAN falls back to an RF creditor reference, with only 4711
// after the check digits when KundenNummer is absent. A DruckNr with letters gives 27 question
// marks and no account.
TEST_F(DMReportZahlscheinTest, AccountAndReference) {
  struct TCase {
    const char* fName;
    QByteArray fBody;
    QString fIBAN;
    QString fReferenz;
  };
  const std::vector<TCase> cases = {
      {"IBAN in groups loses its blanks", "IBAN=CH93 0076 2011 6238 5295 7\r\n", cIBAN, ""},
      {"without reference the QR-IBAN is not taken",
       "IBAN=" + cIBAN.toLatin1() + "\r\nQRIBAN=" + cQRIBAN.toLatin1() + "\r\n", cIBAN, ""},
      {"with reference only the QR-IBAN counts",
       "MitReferenz=1\r\nIBAN=" + cIBAN.toLatin1() +
           "\r\nQRIBAN=CH44 3199 9123 0008 8901 2\r\n"
           "DruckNr=4711\r\nKundenNummer=123\r\n",
       cQRIBAN, "00 00000 00000 01230 00000 47116"},
      {"with reference and no QR-IBAN the IBAN takes a creditor reference",
       "MitReferenz=1\r\nIBAN=" + cIBAN.toLatin1() + "\r\nQRIBAN=\r\nDruckNr=4711\r\n", cIBAN,
       "RF71 4711"},
      {"with reference an ordinary IBAN as QR-IBAN takes a creditor reference",
       "MitReferenz=1\r\nQRIBAN=CH93 0076 2011 6238 5295 7\r\nDruckNr=4711\r\nKundenNummer=123\r\n",
       cIBAN, "RF11 1230 0000 0471 1"},
      {"an invoice number the reference cannot take gives the failure value",
       "MitReferenz=1\r\nDruckNr=R-4711\r\n", "", "???????????????????????????"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    bool mitBetrag = true;
    ASSERT_TRUE(StartAndRead(c.fBody, mitBetrag));
    EXPECT_EQ(Feld("EmpfaengerIBAN"), c.fIBAN);
    EXPECT_EQ(Feld("ReferenzNr"), c.fReferenz);
    TearDown();
  }
}

// A Sprache value the module recognises (I, en, in any case) wins over the suite letter. An empty
// value, or one it does not recognise such as Deutsch, falls back to the suite's language.
// Waehrung is upper-cased and kept, USD included, and is CHF only when empty or absent.
TEST_F(DMReportZahlscheinTest, LanguageAndCurrency) {
  struct TCase {
    QByteArray fBody;
    const char* fSuite;  // the suite's language letter
    TSprache fSprache;
    const char* fWaehrung;
  };
  const std::vector<TCase> cases = {
      {"", "D", TSprache::Deutsch, "CHF"},
      {"", "F", TSprache::Franzoesisch, "CHF"},
      {"Sprache=I\r\nWaehrung=EUR\r\n", "F", TSprache::Italienisch, "EUR"},
      {"sprache=en\r\nwaehrung=eur\r\n", "D", TSprache::Englisch, "EUR"},
      {"Sprache=\r\nWaehrung=\r\n", "E", TSprache::Englisch, "CHF"},
      {"Sprache=Deutsch\r\nWaehrung=USD\r\n", "I", TSprache::Italienisch, "USD"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fBody.toStdString() + " / " + c.fSuite);
    Start();
    // The suite letter is set on the running registries before the module exists, so reading can
    // fall back on it.
    gLumo->SetLanguageFDIE(c.fSuite);
    WriteHandover(c.fBody);
    NewModule();
    ASSERT_TRUE(fDM->CreateOutputZahlschein());
    bool mitBetrag = true;
    ASSERT_TRUE(fDM->ReadZahlschein(mitBetrag));
    EXPECT_EQ(fDM->Sprache(), c.fSprache);
    EXPECT_EQ(fDM->Waehrung(), c.fWaehrung);
    TearDown();
  }
}

// Only integers count. Any non-zero value (2, -1) sets a flag and 0 clears it, while yes, on or an
// empty value keep the default. Key names match in any case.
TEST_F(DMReportZahlscheinTest, FlagForms) {
  struct TCase {
    QByteArray fBody;
    bool fMitReferenz, fBankSwitch, fBildAufEs;
  };
  const std::vector<TCase> cases = {
      {"MitReferenz=yes\r\nBankSwitch=yes\r\n", false, true, false},  // no integers: defaults
      {"MitReferenz=2\r\nBankSwitch=0\r\nBildAufEsSwitch=1\r\n", true, false, true},
      {"MitReferenz=-1\r\nBankSwitch=\r\nBildAufEsSwitch=on\r\n", true, true, false},
      {"mitreferenz=1\r\nBANKSWITCH=0\r\n", true, false, false},  // key names in any case
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fBody.toStdString());
    bool mitBetrag = true;
    ASSERT_TRUE(StartAndRead(c.fBody, mitBetrag));
    EXPECT_EQ(fDM->MitReferenz(), c.fMitReferenz);
    EXPECT_EQ(fDM->BankSwitch(), c.fBankSwitch);
    EXPECT_EQ(fDM->BildAufEsSwitch(), c.fBildAufEs);
    TearDown();
  }
}

TEST_F(DMReportZahlscheinTest, LongValuesAreCutToTheFieldSizeButThePropertyDruckNrIsWhole) {
  const QByteArray name60(60, 'N');
  const QByteArray druckNr25 = "1234567890123456789012345";
  bool mitBetrag = true;
  // The field sizes show in the results: KundenName keeps 45 of 60 characters, DruckNr 20 of 25,
  // and RechnungsDatum 15, which is '31.05.2024 und ' with its trailing blank.
  ASSERT_TRUE(StartAndRead("KundenName=" + name60 + "\r\nDruckNr=" + druckNr25 +
                               "\r\nRechnungsDatum=31.05.2024 und noch mehr\r\n",
                           mitBetrag));
  EXPECT_EQ(Feld("KundenName"), QString(45, 'N'));
  EXPECT_EQ(Feld("DruckNr"), "12345678901234567890");
  EXPECT_EQ(Feld("RechnungsDatum"), "31.05.2024 und ");
  // Both DruckNrGelesen and DruckNr() still give all 25 characters, so values taken from them are
  // not cut to the field size.
  EXPECT_EQ(fDM->DruckNrGelesen(), druckNr25);
  EXPECT_EQ(fDM->DruckNr(fDM->LeseZahlschein()), druckNr25);
}

TEST_F(DMReportZahlscheinTest, DruckNrForTheFileNameIsTrimmedAndFiltered) {
  Start();
  NewModule();
  // With no file, or with an empty value, DruckNr falls back to 123456789.
  EXPECT_EQ(fDM->DruckNr(fDM->LeseZahlschein()), "123456789");  // no file
  WriteHandover("DruckNr=\r\n");
  EXPECT_EQ(fDM->DruckNr(fDM->LeseZahlschein()), "123456789");  // empty value
  WriteHandover(
      "DruckNr=  R\xC3\xBC"
      "ck 7  \r\n");
  // The expected 'Rueck 7' shows blanks trimmed at both ends but kept inside, and the umlaut
  // spelled the way the filter spells it.
  EXPECT_EQ(fDM->DruckNr(fDM->LeseZahlschein()), "Rueck 7");
}

TEST_F(DMReportZahlscheinTest, Windows1252AndUtf8FilesGiveTheSameFilteredRecord) {
  // "Jürg Müller", "Égliseweg 3", "Zürich", "Bäckerei Öhler" in both encodings.
  const QByteArray ansi =
      "KundenName=J\xFCrg M\xFCller\r\nKundenStrasse=\xC9gliseweg 3\r\n"
      "KundenPlzOrtschaft=8000 Z\xFCrich\r\nAbsenderName=B\xE4"
      "ckerei \xD6hler\r\n";
  const QByteArray utf8 =
      "KundenName=J\xC3\xBCrg M\xC3\xBCller\r\nKundenStrasse=\xC3\x89gliseweg 3\r\n"
      "KundenPlzOrtschaft=8000 Z\xC3\xBCrich\r\nAbsenderName=B\xC3\xA4"
      "ckerei \xC3\x96hler\r\n";
  bool mitBetrag = true;
  // Each encoding is read into a fresh module. Equal records show that the reader handles either
  // encoding, and the '?' check catches characters that failed to convert.
  ASSERT_TRUE(StartAndRead(ansi, mitBetrag));
  const QStringList ausAnsi = Record();
  EXPECT_EQ(Feld("KundenName"), "Juerg Mueller");
  EXPECT_EQ(Feld("KundenPlzOrtschaft"), "8000 Zuerich");
  EXPECT_EQ(Feld("AbsenderName"), "Baeckerei Oehler");
  TearDown();
  mitBetrag = true;
  ASSERT_TRUE(StartAndRead(utf8, mitBetrag));
  EXPECT_EQ(Record(), ausAnsi);
  EXPECT_FALSE(Record().join("").contains('?'));
}

TEST_F(DMReportZahlscheinTest, AMissingFileIsSaidFor10SecondsAndLeavesTheStatus) {
  Start();
  NewModule();
  ASSERT_TRUE(fDM->CreateOutputZahlschein());
  bool mitBetrag = true;
  // No WriteHandover here, so the read fails. It gives exactly one automatic message of 10000 ms
  // naming the suite-form path, and AppStatus stays 0.
  EXPECT_FALSE(fDM->ReadZahlschein(mitBetrag));
  ASSERT_EQ(fMiliSec.size(), 1u);
  EXPECT_EQ(fMiliSec[0].first, 10000);
  EXPECT_EQ(fMiliSec[0].second,
            "Sorry, Zahlschein-Datei: #\"" + cHandoverSuite + "\" #nicht gefunden.");
  EXPECT_EQ(gLumo->AppStatus(), 0);
}

// Both rows break the table before the read: in one it is never created, in the other it is
// created without KundenZusatz. The read then fails with no timed message, sets -150, and appends
// a line to ERRORLOG.INI naming the unit, the status and DMReportZahlschein / ReadZahlschein.
TEST_F(DMReportZahlscheinTest, AFailureWhileReadingOrStoringLogsAndSetsStatusMinus150) {
  struct TCase {
    const char* fName;
    std::function<void(table::TClientDataSet&)> fTabelle;
  };
  const std::vector<TCase> cases = {
      {"table not created", [](table::TClientDataSet&) {}},
      {"table without the field KundenZusatz",
       [](table::TClientDataSet& t) {
         t.AddFieldDef("EmpfaengerIBAN", table::ftString, 45);
         t.AddFieldDef("KundenNummer", table::ftString, 20);
         t.CreateDataSet();
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    Start();
    WriteHandover("KundenName=Hans\r\n");
    NewModule();
    // CreateOutputZahlschein is never called, so the lambda alone decides the table's shape.
    c.fTabelle(*fDM->cdsOutputZahlschein());
    bool mitBetrag = true;
    EXPECT_FALSE(fDM->ReadZahlschein(mitBetrag));
    EXPECT_EQ(gLumo->AppStatus(), -150);
    EXPECT_TRUE(fMiliSec.empty());
    const QString log =
        QString::fromUtf8(TTempDrives::ReadNative(fDrives.Native("C", "RORIDUZ/ERRORLOG.INI")));
    EXPECT_TRUE(
        log.contains(", uDMReportZahlschein, -150, 00:00_000, DMReportZahlschein / "
                     "ReadZahlschein"))
        << log.toStdString();
    TearDown();
    // The log is deleted so that the next row cannot pass on the line the previous row wrote.
    QFile::remove(fDrives.Native("C", "RORIDUZ/ERRORLOG.INI"));
  }
}

// --- the QR code -------------------------------------------------------------------------

const QByteArray cBill =
    "AbsenderName=Muster AG\r\nAbsenderZeile2=Bahnhofstrasse 12a\r\n"
    "AbsenderZeile3=8000 Zuerich\r\nIBAN=CH93 0076 2011 6238 5295 7\r\n"
    "QRIBAN=CH44 3199 9123 0008 8901 2\r\nKundenNummer=123\r\n"
    "KundenName=Hans Beispiel\r\nKundenStrasse=Dorfweg 3\r\nKundenPlzOrtschaft=3000 Bern\r\n"
    "DruckNr=4711\r\nRechnungsDatum=31.05.2024\r\n";

// Splits on CRLF and drops the one empty tail the final CRLF leaves, so the payload can be
// compared line by line.
QStringList Lines(const QString& aText) {
  QStringList l = aText.split("\r\n");
  if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  return l;
}

// The expected lines show how the payload is built. The sender's street is split into street and
// number (Bahnhofstrasse / 12a), the PLZ is split from the place, and CH is added. The amount is
// normalised (000000012.50 becomes 12.50) or left empty without an amount. The reference type is
// NON, QRR or SCOR, with the reference written without blanks, and the message is built from
// DruckNr and RechnungsDatum.
TEST_F(DMReportZahlscheinTest, SetQRCodeHandsThePayloadToTheQRObject) {
  struct TCase {
    const char* fName;
    QByteArray fExtra;
    bool fMitBetrag;
    QString fIBAN, fBetrag, fRefTp, fRef;
    QString fWaehrung = "CHF";
  };
  const std::vector<TCase> cases = {
      {"amount, no reference", "TotalBetrag=150.00\r\n", true, cIBAN, "150.00", "NON", ""},
      {"no amount", "TotalBetrag=0.00\r\n", true, cIBAN, "", "NON", ""},
      {"amount box unticked", "TotalBetrag=150.00\r\n", false, cIBAN, "", "NON", ""},
      {"with reference", "MitReferenz=1\r\nTotalBetrag=0.30\r\n", true, cQRIBAN, "0.30", "QRR",
       "000000000000012300000047116"},
      {"with creditor reference",
       "MitReferenz=1\r\nQRIBAN=" + cIBAN.toLatin1() + "\r\nTotalBetrag=000000012.50\r\n", true,
       cIBAN, "12.50", "SCOR", "RF111230000004711"},
      {"in euros", "Waehrung= eur \r\nTotalBetrag=150.00\r\n", true, cIBAN, "150.00", "NON", "",
       "EUR"},
      {"francs named", "Waehrung=CHF\r\nTotalBetrag=150.00\r\n", true, cIBAN, "150.00", "NON", ""},
      {"no currency named", "Waehrung=\r\nTotalBetrag=150.00\r\n", true, cIBAN, "150.00", "NON",
       ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    bool mitBetrag = c.fMitBetrag;
    // Later keys do not override earlier ones: the case goes first.
    ASSERT_TRUE(StartAndRead(c.fExtra + cBill, mitBetrag));
    ASSERT_TRUE(fDM->SetQRCode(mitBetrag).Ok());
    const QStringList expected = {"SPC",
                                  "0200",
                                  "1",
                                  c.fIBAN,
                                  "S",
                                  "Muster AG",
                                  "Bahnhofstrasse",
                                  "12a",
                                  "8000",
                                  "Zuerich",
                                  "CH",
                                  "",
                                  "",
                                  "",
                                  "",
                                  "",
                                  "",
                                  "",
                                  c.fBetrag,
                                  c.fWaehrung,
                                  "S",
                                  "Hans Beispiel",
                                  "Dorfweg",
                                  "3",
                                  "3000",
                                  "Bern",
                                  "CH",
                                  c.fRefTp,
                                  c.fRef,
                                  ": 4711 / 31.05.2024",
                                  "EPD"};
    EXPECT_EQ(Lines(fQRObjekt).join('|').toStdString(), expected.join('|').toStdString());
    EXPECT_TRUE(fQRObjekt.endsWith("EPD\r\n"));
    // There are 31 lines, each ending in CRLF, the EPD line included; Lines removes only the empty
    // tail.
    EXPECT_EQ(fQRObjekt.count("\r\n"), 31);
    // The module keeps the exact text it handed to the hook.
    EXPECT_EQ(fDM->QRCodeText(), fQRObjekt);
    EXPECT_TRUE(fMiliSec.empty());
    EXPECT_TRUE(fOK.empty());  // no developer message on a user's machine
    TearDown();
    // fQRObjekt is a fixture member and TearDown does not reset it, so it is cleared here for the
    // next row.
    fQRObjekt.clear();
  }
}

// A bill without its QR code cannot be paid: refused on every machine, and said.
TEST_F(DMReportZahlscheinTest, ATemplateWithoutQRObjectRefusesTheBill) {
  // The hook now reports a template with no QR object. The error must name Barcode2D1, be marked
  // as already shown, and come as the only timed message, while QRCodeText stays empty.
  fHatQRObjekt = false;
  bool mitBetrag = true;
  ASSERT_TRUE(StartAndRead(cBill, mitBetrag));
  const rtl::TFehler fehler = fDM->SetQRCode(mitBetrag);
  ASSERT_TRUE(fehler);
  EXPECT_TRUE(fehler.Text().contains("Barcode2D1")) << fehler.Text().toStdString();
  EXPECT_TRUE(fehler.Angezeigt());
  ASSERT_EQ(fMiliSec.size(), 1u);
  EXPECT_TRUE(fDM->QRCodeText().isEmpty());
}

// Every broken bill fails validation before anything reaches the QR object. The user gets one
// 10000 ms message with a fixed lead and the row's reason, and AppStatus stays 0.
TEST_F(DMReportZahlscheinTest, SetQRCodeRefusesABillABankWouldRejectAndSaysWhy) {
  struct TCase {
    QByteArray fExtra;
    QString fGrund;
  };
  const std::vector<TCase> cases = {
      {"MitReferenz=1\r\nDruckNr=R-4711\r\n", "QR-Referenz ungültig"},  // 27 question marks
      {"MitReferenz=1\r\nQRIBAN=" + cIBAN.toLatin1() + "\r\nDruckNr=R-4711\r\n",
       "Creditor-Referenz ungültig"},
      {"TotalBetrag=1'500.00\r\n", "Betrag ungültig"},
      {"IBAN=CH12 3456 7890 1234 5678 9\r\n", "IBAN ungültig: Prüfziffern falsch"},
      {"IBAN=" + cQRIBAN.toLatin1() + "\r\n", "QR-IBAN nur mit QR-Referenz erlaubt"},
      {"AbsenderZeile3=Zuerich\r\n", "PLZ des Zahlungsempfängers fehlt"},
      {"Waehrung=USD\r\n", "Währung ungültig: nur CHF oder EUR"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fExtra.toStdString());
    bool mitBetrag = true;
    // Later keys do not override earlier ones: the case goes first.
    ASSERT_TRUE(StartAndRead(c.fExtra + cBill, mitBetrag));
    EXPECT_FALSE(fDM->SetQRCode(mitBetrag).Ok());
    EXPECT_TRUE(fQRObjekt.isEmpty());  // nothing handed out
    EXPECT_TRUE(fDM->QRCodeText().isEmpty());
    ASSERT_EQ(fMiliSec.size(), 1u);
    EXPECT_EQ(fMiliSec[0].first, 10000);
    EXPECT_EQ(fMiliSec[0].second,
              "Achtung: Fehler beim Erstellen vom QRCode#Der Einzahlungsschein ist somit nicht "
              "brauchbar, sorry#Grund: " +
                  c.fGrund);
    EXPECT_EQ(gLumo->AppStatus(), 0);
    TearDown();
    // fMiliSec survives TearDown, so it is emptied for the next row's count of exactly one.
    fMiliSec.clear();
  }
}

// Only EmpfaengerIBAN is defined and nothing has been read, so building fails. The message equals
// TSwissQRPayload's general text exactly, with no reason appended.
TEST_F(DMReportZahlscheinTest, SetQRCodeFailsWithoutTheBillRecordsFields) {
  Start();
  WriteHandover(cBill);
  NewModule();
  table::TClientDataSet& t = *fDM->cdsOutputZahlschein();
  t.AddFieldDef("EmpfaengerIBAN", table::ftString, 45);
  t.CreateDataSet();
  EXPECT_FALSE(fDM->SetQRCode(true).Ok());
  ASSERT_EQ(fMiliSec.size(), 1u);
  EXPECT_EQ(fMiliSec[0].second, TSwissQRPayload::FehlerMeldung());
}

// A developer machine: the program runs from C:\LUMOCODE.
class DeveloperQRTest : public DMReportZahlscheinTest {
 protected:
  // Checks that the registries recognise the developer path. Reading must succeed before SetQRCode
  // so that the validation file is built from a full record.
  bool StartAndReadDeveloper(const QByteArray& aBody, bool& aMitBetrag) {
    Start("C:\\LUMOCODE\\ZAHLSCHEIN.EXE");
    EXPECT_TRUE(gLumo->IsDevelopeur());
    WriteHandover(aBody);
    NewModule();
    return fDM->CreateOutputZahlschein() && fDM->ReadZahlschein(aMitBetrag);
  }
};

TEST_F(DeveloperQRTest, WritesTheValidationFileAndShowsThePayload) {
  struct TCase {
    QByteArray fExtra;
    const char* fDatei;
  };
  // The file name follows BankSwitch (1 by default, 0 when set) and whether a reference is used.
  const std::vector<TCase> cases = {
      {"", "prov/QRCode_Bank1_ohne_Ref_Validieren.txt"},
      {"BankSwitch=0\r\nMitReferenz=1\r\n", "prov/QRCode_Bank0_mit_Ref_Validieren.txt"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fDatei);
    // An older file of that name is overwritten.
    TTempDrives::WriteNative(fDrives.Native("C", c.fDatei), "alt");
    bool mitBetrag = true;
    ASSERT_TRUE(StartAndReadDeveloper(c.fExtra + cBill, mitBetrag));
    ASSERT_TRUE(fDM->SetQRCode(mitBetrag).Ok());
    // The older content 'alt' is replaced by the payload's Latin-1 bytes.
    EXPECT_EQ(TTempDrives::ReadNative(fDrives.Native("C", c.fDatei)), fQRObjekt.toLatin1());
    // The payload is shown once as an OK box prefixed 'Entwickler: #', not as a timed message.
    EXPECT_EQ(fOK, QStringList({"Entwickler: #" + fQRObjekt}));
    EXPECT_TRUE(fMiliSec.empty());
    TearDown();
    // fOK also survives TearDown, so it is cleared for the next row.
    fOK.clear();
  }
}

TEST_F(DeveloperQRTest, TheValidationFileIsWrittenInTheWindowsCodePage) {
  // The directory must exist beforehand, because SetQRCode does not create it, as the next test
  // shows.
  QDir().mkpath(fDrives.Native("C", "prov"));
  bool mitBetrag = true;
  ASSERT_TRUE(StartAndReadDeveloper(cBill, mitBetrag));
  // The filter keeps the record ASCII; a name set past it shows the code page.
  table::TClientDataSet& t = *fDM->cdsOutputZahlschein();
  // Edit and Post put a name with non-ASCII characters straight into the current record, past the
  // filter that otherwise keeps it ASCII.
  t.Edit();
  t.FieldByName("KundenName")
      ->SetAsString(QString::fromUtf8("J\xC3\xBCrg \xE2\x82\xAC \xE2\x86\x92"));
  t.Post();
  ASSERT_TRUE(fDM->SetQRCode(mitBetrag).Ok());
  const QByteArray datei =
      TTempDrives::ReadNative(fDrives.Native("C", "prov/QRCode_Bank1_ohne_Ref_Validieren.txt"));
  // The expected bytes show the name written in the code page, with a character the code page
  // lacks written as '?'.
  EXPECT_TRUE(datei.contains("\r\nJ\xFCrg \x80 ?\r\n")) << datei.toStdString();
}

TEST_F(DeveloperQRTest, FailsWithoutTheProvDirectoryOrWithoutTheQRObject) {
  bool mitBetrag = true;
  ASSERT_TRUE(StartAndReadDeveloper(cBill, mitBetrag));
  // Without the prov directory, writing the validation file fails. The message is the general
  // text, then '#Grund: ', then the file name, and no directory appears.
  EXPECT_FALSE(fDM->SetQRCode(mitBetrag).Ok());  // the directory is not made
  EXPECT_FALSE(QFileInfo::exists(fDrives.Native("C", "prov")));
  ASSERT_EQ(fMiliSec.size(), 1u);
  EXPECT_TRUE(fMiliSec[0].second.startsWith(TSwissQRPayload::FehlerMeldung() + "#Grund: "));
  EXPECT_TRUE(fMiliSec[0].second.contains("_Validieren.txt")) << fMiliSec[0].second.toStdString();

  fMiliSec.clear();
  fHatQRObjekt = false;
  QDir().mkpath(fDrives.Native("C", "prov"));
  // With the directory present but no QR object, SetQRCode is refused with one 10000 ms message
  // naming Barcode2D1, and no developer box is shown.
  EXPECT_FALSE(fDM->SetQRCode(mitBetrag).Ok());
  EXPECT_TRUE(fOK.isEmpty());
  ASSERT_EQ(fMiliSec.size(), 1u);
  EXPECT_EQ(fMiliSec[0].first, 10000);
  EXPECT_TRUE(fMiliSec[0].second.contains("Barcode2D1")) << fMiliSec[0].second.toStdString();
}

// --- the real program ---------------------------------------------------------------------

class HandoverProgramTest : public ::testing::Test {
 protected:
  // Runs the built executable named by ZAHLSCHEIN_EXE on this test's temporary drives and returns
  // whether it finished, its exit code and its stderr.
  TProgramResult Run() { return RunProgram(ZAHLSCHEIN_EXE, fDrives); }

  TTempDrives fDrives;
  // The same body is used in both program tests; the second checks that it is still there byte for
  // byte afterwards.
  const QByteArray fBody = "[ZAHLSCHEIN]\r\nDruckNr=4711\r\nEsSeitenStopp=0\r\n";
};

// Without a printer the automatic output fails: the request stays for the
// calling program. With "zurück zur Herkunft" it goes (the window tests).
TEST_F(HandoverProgramTest, AFailedOutputKeepsTheHandoverFileWhenTheProgramEnds) {
  TTempDrives::WriteNative(fDrives.Native("C", cHandover), fBody);
  const TProgramResult r = Run();
  ASSERT_TRUE(r.Finished);
  // The program exits with code 3 while reporting AppStatus 0, and the hand-over file still exists
  // after it has ended.
  EXPECT_EQ(r.ExitCode, 3);
  EXPECT_TRUE(r.Stderr.contains("zahlschein: AppStatus 0")) << r.Stderr.toStdString();
  EXPECT_TRUE(QFileInfo::exists(fDrives.Native("C", cHandover)));
}

TEST_F(HandoverProgramTest, AFailedStartUpCheckLeavesTheHandoverFileUntouched) {
  TTempDrives::WriteNative(fDrives.Native("C", cHandover), fBody);
  // The suite settings file asks for its data drive as a single letter, which the
  // start-up check must write back in full; a read-only file makes that fail.
  const QString lumoIni = fDrives.Native("C", "RORIDUZ/lumo.ini");
  TTempDrives::WriteNative(lumoIni, "[Directory]\r\nDriveData=c\r\n");
  QFile::setPermissions(lumoIni, QFile::ReadOwner | QFile::ReadGroup);
  const TProgramResult r = Run();
  ASSERT_TRUE(r.Finished);
  // The start-up check reports AppStatus -3, yet the exit code is 0. The file is left
  // byte-identical, neither deleted nor rewritten.
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_TRUE(r.Stderr.contains("zahlschein: AppStatus -3")) << r.Stderr.toStdString();
  EXPECT_EQ(TTempDrives::ReadNative(fDrives.Native("C", cHandover)), fBody);
}

}  // namespace
