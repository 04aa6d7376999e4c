/*
 * Checks how reading the payment slip settings file turns its keys into switches and texts. It
 * covers a missing file giving defaults, switches given as words or integers, the amount box
 * following the amount, and empty values reading differently for the record and the window. Each
 * case writes bytes to the temporary drive and reads them back through the suite path.
 */
#include "app/uZahlscheinDatei.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/uTempDrives.h"

namespace {

using W = TZahlscheinWert;

// The settings file as it lies below drive C's root on the native side; the next constant names
// the same file as the program sees it.
const char* cNative = "TEMP/Zahlschein.ini";
const QString cSuite = "C:\\TEMP\\Zahlschein.ini";

class ZahlscheinDateiTest : public ::testing::Test {
 protected:
  // Each call overwrites the one file, so every case reads only its own bytes.
  TZahlscheinDatei Lesen(const QByteArray& aInhalt) {
    TTempDrives::WriteNative(fDrives.Native("C", cNative), aInhalt);
    return LeseZahlscheinDatei(cSuite);
  }
  TTempDrives fDrives;
};

TEST_F(ZahlscheinDateiTest, AMissingFileGivesEveryDefault) {
  // Nothing was written, so the suite path finds no file.
  const TZahlscheinDatei d = LeseZahlscheinDatei(cSuite);
  EXPECT_FALSE(d.fVorhanden);
  EXPECT_EQ(d.fPfad, cSuite);
  EXPECT_TRUE(d.Schalter(W::EsSeitenStopp));
  EXPECT_TRUE(d.Schalter(W::EsAusgabeStopp));
  EXPECT_TRUE(d.Schalter(W::EsPdfAusgabe));
  EXPECT_FALSE(d.Schalter(W::EsPdfAusgabeSilent));
  EXPECT_FALSE(d.Schalter(W::MitBetragSwitch));
  EXPECT_TRUE(d.Schalter(W::BankSwitch));
  EXPECT_FALSE(d.Schalter(W::MitReferenz));
  EXPECT_EQ(d.Text(W::KundenName), "MusterKundenName");
  EXPECT_EQ(d.TextFenster(W::DruckNr), "123456789");
}

// The run switches take the words of the settings files; flags take integers.
TEST_F(ZahlscheinDateiTest, SwitchesTakeTheirWordsAndFlagsTheirIntegers) {
  struct TCase {
    QByteArray fZeile;
    W fWert;
    bool fErwartet;
  };
  // A word that is neither on nor off ("vielleicht") keeps the default, while a word given to an
  // integer flag ("MitReferenz=on") or a number other than 0 given to a switch
  // ("EsPdfAusgabeSilent=2") reads as false.
  const std::vector<TCase> cases = {
      {"EsSeitenStopp=off", W::EsSeitenStopp, false},
      {"EsSeitenStopp= No ", W::EsSeitenStopp, false},
      {"EsSeitenStopp=vielleicht", W::EsSeitenStopp, true},
      {"EsPdfAusgabeSilent=YES", W::EsPdfAusgabeSilent, true},
      {"EsPdfAusgabeSilent=2", W::EsPdfAusgabeSilent, false},
      {"esausgabestopp=0", W::EsAusgabeStopp, false},
      {"MitReferenz=2", W::MitReferenz, true},
      {"MitReferenz=on", W::MitReferenz, false},
      {"BankSwitch=", W::BankSwitch, true},
      {"BankSwitch=0", W::BankSwitch, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fZeile.toStdString());
    // The lowercase section and key still count as present, so names match regardless of case.
    const TZahlscheinDatei d = Lesen("[zahlschein]\r\n" + c.fZeile + "\r\n");
    EXPECT_TRUE(d.fVorhanden);
    EXPECT_EQ(d.Schalter(c.fWert), c.fErwartet);
  }
}

// Without "MitBetragSwitch" the box is ticked when there is an amount.
TEST_F(ZahlscheinDateiTest, TheAmountBoxFollowsTheAmountUnlessItsSwitchSays) {
  struct TCase {
    QByteArray fZeilen;
    bool fMitBetrag;
  };
  // "0" ticks the box, but "0.00", padded, quoted or empty does not; ON or NO in the switch
  // decides instead of the amount, and "egal" leaves the amount rule in force.
  const std::vector<TCase> cases = {
      {"TotalBetrag=12.50", true},   {"TotalBetrag=0", true},
      {"TotalBetrag= 0.00 ", false}, {"TotalBetrag=\" 0.00 \"", false},
      {"TotalBetrag=", false},       {"TotalBetrag=12.50\r\nMitBetragSwitch=NO", false},
      {"MitBetragSwitch=ON", true},  {"TotalBetrag=0.00\r\nMitBetragSwitch=egal", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fZeilen.toStdString());
    EXPECT_EQ(Lesen("[ZAHLSCHEIN]\r\n" + c.fZeilen + "\r\n").Schalter(W::MitBetragSwitch),
              c.fMitBetrag);
  }
}

// The record keeps an empty value; the window's reading gives its default.
TEST_F(ZahlscheinDateiTest, AnEmptyValueIsEmptyForTheRecordButNotForTheFileName) {
  const TZahlscheinDatei leer = Lesen("[ZAHLSCHEIN]\r\nDruckNr=\r\nKundenName=\r\n");
  EXPECT_EQ(leer.Text(W::DruckNr), "");
  EXPECT_EQ(leer.TextFenster(W::DruckNr), "123456789");
  EXPECT_EQ(leer.Text(W::KundenName), "");
  const TZahlscheinDatei ohne = Lesen("[ZAHLSCHEIN]\r\n");
  EXPECT_EQ(ohne.Text(W::DruckNr), "MusterDruckNr");
  // With no key read, the record falls back to its default text.
  EXPECT_FALSE(ohne.Gelesen(W::DruckNr).has_value());
  // The window's reading trims the spaces around the value.
  EXPECT_EQ(Lesen("[ZAHLSCHEIN]\r\nDruckNr= 4711 \r\n").TextFenster(W::DruckNr), "4711");
}

}  // namespace
