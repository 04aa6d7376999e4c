/*
 * Tests TMandantDaten, the client details read through the environment object gLumo, which each
 * fixture creates for C:\RORIDUZ before a test and frees after it. Values come from the current
 * data set's data.ini and fall back to lumo.ini only for data set 1001. They are read again on
 * every access, so tests rewrite files between calls.
 */
#include "env/uMandantDaten.h"

#include <gtest/gtest.h>

#include "env/uLumo_Common.h"
#include "tests/support/uTempDrives.h"

namespace {

class MandantTest : public ::testing::Test {
 protected:
  void SetUp() override { gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE"); }
  void TearDown() override { FreeAndNil(gLumo); }
  void Write(const QString& aRelative, const QByteArray& aText) {
    TTempDrives::WriteNative(fDrives.Native("C", aRelative), aText);
  }

  TTempDrives fDrives;
  // fMandant is constructed before SetUp runs, so it exists while gLumo is still unset.
  TMandantDaten fMandant;
};

// For 1001, blank or missing entries in data.ini come from lumo.ini, except Zusatz-1 and Zusatz-2,
// which stay empty.
TEST_F(MandantTest, OnlyDataSet1001FallsBackToTheSuiteSettingsFile) {
  Write("RORIDUZ/lumo.ini",
        "[Mandant]\r\nMandantName=Suite AG\r\nZusatz=z\r\nStrasse=s\r\nOrt=o\r\nTelefon=t\r\n"
        "Handy=h\r\nZusatz-1=z1\r\nZusatz-2=z2\r\n");
  Write("RORIDUZ/DATA1001/data.ini", "[Mandant]\r\nStrasse=Datenweg 1\r\nMandantName=  \r\n");
  EXPECT_EQ(fMandant.MandantName(), "Suite AG");
  EXPECT_EQ(fMandant.MandantZusatz(), "z");
  EXPECT_EQ(fMandant.MandantStrasse(), "Datenweg 1");
  EXPECT_EQ(fMandant.MandantOrt(), "o");
  EXPECT_EQ(fMandant.MandantTelefon(), "t");
  EXPECT_EQ(fMandant.MandantHandy(), "h");
  EXPECT_EQ(fMandant.MandantZusatz1(), "");
  EXPECT_EQ(fMandant.MandantZusatz2(), "");

  // After switching to 1002 there is no fallback; the upper-case section MANDANT is read as well.
  gLumo->SetDbDataNr(1002);
  EXPECT_EQ(fMandant.MandantName(), "");
  EXPECT_EQ(fMandant.MandantOrt(), "");
  Write("RORIDUZ/DATA1002/data.ini", "[MANDANT]\r\nMandantName=Zweite GmbH\r\nZusatz-2=zwei\r\n");
  EXPECT_EQ(fMandant.MandantName(), "Zweite GmbH");
  EXPECT_EQ(fMandant.MandantZusatz2(), "zwei");
}

TEST_F(MandantTest, ValuesAreReadAgainOnEveryAccess) {
  Write("RORIDUZ/DATA1001/data.ini", "[Mandant]\r\nMandantName=Alt\r\n");
  EXPECT_EQ(fMandant.MandantName(), "Alt");
  Write("RORIDUZ/DATA1001/data.ini", "[Mandant]\r\nMandantName=Neu\r\n");
  EXPECT_EQ(fMandant.MandantName(), "Neu");
}

TEST_F(MandantTest, MiniAbsenderLeavesOutAMissingStreetOrPlace) {
  struct TCase {
    const char* Lines;
    const char* Expected;
  } cases[] = {
      {"MandantName=Muster AG\r\nStrasse=Weg 1\r\nOrt=3000 Bern\r\n",
       "Muster AG, Weg 1, 3000 Bern"},
      {"MandantName=Muster AG\r\nOrt=3000 Bern\r\n", "Muster AG, 3000 Bern"},
      {"MandantName=Muster AG\r\nStrasse=Weg 1\r\n", "Muster AG, Weg 1"},
      {"MandantName=Muster AG\r\n", "Muster AG"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    Write("RORIDUZ/DATA1001/data.ini", QByteArray("[Mandant]\r\n") + c.Lines);
    // Each case gets a fresh object after its file is written.
    TMandantDaten mandant;
    EXPECT_EQ(mandant.MiniAbsender(), c.Expected);
  }
}

TEST(MandantWithoutFilesTest, NoFilesGiveEmptyTexts) {
  TTempDrives drives;
  gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  TMandantDaten mandant;
  EXPECT_EQ(mandant.MandantName(), "");
  EXPECT_EQ(mandant.MiniAbsender(), "");
  // Once gLumo is freed, reading still gives an empty text.
  FreeAndNil(gLumo);
  EXPECT_EQ(mandant.MandantName(), "");
}

}  // namespace
