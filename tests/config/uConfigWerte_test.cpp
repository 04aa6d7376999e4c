/*
 * Checks TConfigWerte, which loads settings of four kinds (texts, switches, whole numbers and
 * reals) from the data file data.ini and the suite file lumo.ini. Get answers each setting, and
 * Set writes it back to its key. The table cKeys restates each property's file, section, key and
 * default. The helpers read a property through its variant, print values for comparison, render
 * them as settings text and make distinct values. Each test gets a fresh global gLumo and its own
 * temporary drives, writes the files, builds a TConfigWerte (which loads on construction or on
 * InitNew), and checks Get or the file contents.
 */
#include "config/uConfigWerte.h"

#include <gtest/gtest.h>

#include <set>
#include <variant>

#include "env/uIniFileUtils.h"
#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "tests/support/uTempDrives.h"

using W = TConfigWerte;

namespace {

// The two settings files as gLumo names them: SetUp asserts these names, the tests read and write
// through profile:: with them, and the fixture's helpers touch the native files behind them.
const QString cData = "C:\\RORIDUZ\\DATA1001\\data.ini";
const QString cLumo = "C:\\RORIDUZ\\lumo.ini";

using TProp = std::variant<W::TText, W::TSchalter, W::TZahl, W::TReal>;
using TVal = std::variant<QString, bool, int, double>;

// Text defaults are built as QString so that each entry's TVal holds the text alternative,
// matching a TText property.
QString S(const char* aText) { return QString::fromUtf8(aText); }

// The key tables, written out once more from the suite's key list: file, section,
// key, property, default with empty files.
struct TKey {
  // True for a key of the data file, false for one of the suite file.
  bool Data;
  // Null means the section whose name is the order printer's value, AuftragsPrinter.
  const char* Section;
  const char* Key;
  // The variant's index gives the property's kind, and the enum value inside gives which one; the
  // uniqueness test keys on both.
  TProp Prop;
  // Its alternative must match the kind of Prop, because Distinct and IniText pick their form from
  // it and Show prints each kind differently.
  TVal Default;
};

// clang-format off
const TKey cKeys[] = {
  {true, "AUSGABE", "AuftragsPrinter", W::AuftragsPrinter, S("")},
  {true, "AUSGABE", "OrtDatum", W::OrtZumDatum, S("")},
  {true, "AUSGABE", "KopienAnzahlIN", W::KopienAnzahlIN, S("1")},
  {true, "AUSGABE", "KopienAnzahlAU", W::KopienAnzahlAU, S("2")},
  {true, "AUSGABE", "KopienAnzahlBE", W::KopienAnzahlBE, S("2")},
  {true, "AUSGABE", "KopienAnzahlBR", W::KopienAnzahlBR, S("2")},
  {true, "AUSGABE", "KopienAnzahlFA", W::KopienAnzahlFA, S("2")},
  {true, "AUSGABE", "KopienAnzahlGU", W::KopienAnzahlGU, S("2")},
  {true, "AUSGABE", "KopienAnzahlKA", W::KopienAnzahlKA, S("2")},
  {true, "AUSGABE", "KopienAnzahlLI", W::KopienAnzahlLI, S("2")},
  {true, "AUSGABE", "KopienAnzahlMA", W::KopienAnzahlMA, S("2")},
  {true, "AUSGABE", "KopienAnzahlOF", W::KopienAnzahlOF, S("2")},
  {true, "AUSGABE", "A4ZeilenAnzahl", W::A4ZeilenAnzahl, 60},
  {true, "AUSGABE", "LeerzeichenAnzahlFuerMemoEinruecken", W::LeerzeichenAnzahlFuerMemoEinruecken, 2},
  {true, "AUSGABE", "DruckBEPreise", W::DruckBEPreise, true},
  {true, "AUSGABE", "DruckINPreise", W::DruckINPreise, true},
  {true, "AUSGABE", "DruckAUArtiNr", W::DruckAUArtiNr, true},
  {true, "AUSGABE", "DruckBEArtiNr", W::DruckBEArtiNr, true},
  {true, "AUSGABE", "DruckFAArtiNr", W::DruckFAArtiNr, true},
  {true, "AUSGABE", "DruckGUArtiNr", W::DruckGUArtiNr, true},
  {true, "AUSGABE", "DruckINArtiNr", W::DruckINArtiNr, true},
  {true, "AUSGABE", "DruckKAArtiNr", W::DruckKAArtiNr, true},
  {true, "AUSGABE", "DruckLIArtiNr", W::DruckLIArtiNr, true},
  {true, "AUSGABE", "DruckMAArtiNr", W::DruckMAArtiNr, true},
  {true, "AUSGABE", "DruckOFArtiNr", W::DruckOFArtiNr, true},
  {true, "AUSGABE", "KerMitBilanz", W::KerMitBilanz, true},
  {true, "AUSGABE", "DruckLieferDatumFett", W::DruckLieferDatumFett, true},
  {true, "AUSGABE", "DruckLieferDatumUnterstrichen", W::DruckLieferDatumUnterstrichen, true},
  {true, "AUSGABE", "DruckTitelFett", W::DruckTitelFett, true},
  {true, "AUSGABE", "DruckTitelUnterstrichen", W::DruckTitelUnterstrichen, true},
  {true, "AUSGABE", "DruckTitelGroesser", W::DruckTitelGroesser, true},
  {true, "AUSGABE", "DruckZusatzFett", W::DruckZusatzFett, true},
  {true, "AUSGABE", "CouvertFensterLinks", W::CouvertFensterLinks, false},
  {true, "AUSGABE", "ROCHADE", W::Rochade, false},
  {true, "AUSGABE", "DruckLIPreise", W::DruckLIPreise, false},
  {true, "AUSGABE", "CheckSeitenStopp", W::CheckSeitenStopp, false},
  {true, "AUSGABE", "AdressKleberPP", W::AdressKleberPP, false},
  {true, "AUSGABE", "AdressKleberTelefonnummer", W::AdressKleberTelefonnummer, false},
  {true, "AUSGABE", "AdressKleberDuplikator", W::AdressKleberDuplikator, false},
  {true, "AUSGABE", "ArtikelKleberDuplikator", W::ArtikelKleberDuplikator, false},
  {true, "AUSGABE", "DruckAbsenderFett", W::DruckAbsenderFett, false},
  {true, "AUSGABE", "DruckZusatzUnterstrichen", W::DruckZusatzUnterstrichen, false},
  {true, "AUSGABE", "DruckArtikelNormalFett", W::DruckArtikelNormalFett, false},
  {true, "AUSGABE", "TextblockAlleGanzUnten", W::TextblockAlleGanzUnten, false},
  {true, "AUSGABE", "DruckAbsenderGrossschrift", W::DruckAbsenderGrossschrift, false},
  {true, "AUSGABE", "EinzahlungsscheinAlsPDF", W::EinzahlungsscheinAlsPDF, false},
  {true, "AUSGABE", "AdressKleberMiniAbsender", W::AdressKleberMiniAbsender, false},
  {true, "AUSGABE", "StoppVorEsDruck", W::CheckStoppVorEsDruck, false},
  {true, "AUSGABE", "RandObenCm", W::RandObenCM, 2.0},
  {true, "AUSGABE", "RandUntenCm", W::RandUntenCM, 1.5},
  {true, "AUSGABE", "A4LinksCm", W::A4LinksCM, 0.0},
  {true, "AUSGABE", "A4LinksListenCm", W::A4LinksListenCM, 1.6},
  {true, "AUSGABE", "BildLinksCm", W::BildLinksCM, 1.6},
  {true, "AUSGABE", "BildObenCm", W::BildObenCM, 0.0},
  {true, "AUSGABE", "Bild2LinksCm", W::Bild2LinksCM, 12.0},
  {true, "AUSGABE", "Bild2ObenCm", W::Bild2ObenCM, 0.0},
  {true, "AUSGABE", "LinksAbsenderCm", W::LinksAbsenderCM, 1.6},
  {true, "AUSGABE", "ObenAbsenderCm", W::ObenAbsenderCM, 1.5},
  {true, "AUSGABE", "PosMWSTNummerCm", W::PosMWSTNummerCM, 1.6},
  {true, "AUSGABE", "ObenMWSTNummerCm", W::ObenMWSTNummerCM, 6.0},
  {true, "AUSGABE", "PosAdresseCm", W::PosAdresseCM, 12.0},
  {true, "AUSGABE", "ObenAdresseCm", W::ObenAdresseCM, 5.0},
  {true, "AUSGABE", "PosDatumCm", W::PosDatumCM, 12.0},
  {true, "AUSGABE", "ObenDatumCm", W::ObenDatumCM, 9.5},
  {true, "AUSGABE", "StartZeilenCm", W::StartZeilenCM, 9.5},
  {true, "AUSGABE", "PosBeschreibungCm", W::PosBeschreibungCM, 1.6},
  {true, "AUSGABE", "PosNummerCm", W::PosNummerCM, 11.0},
  {true, "AUSGABE", "PosMengeCm", W::PosMengeCM, 13.8},
  {true, "AUSGABE", "PosPreisCm", W::PosPreisCM, 16.9},
  {true, "AUSGABE", "PosTotalCm", W::PosTotalCM, 18.6},
  {true, "AUSGABE", "PosLinienCm", W::PosLinienCM, 18.2},
  {true, "AUSGABE", "PosLieferdatumKorrCm", W::PosLieferdatumKorrCM, 0.15},
  {true, "AUSGABE2020", "A4LinksCm", W::A4LinksCM2020, 1.6},
  {true, "AUSGABE2020", "BildLinksCm", W::BildLinksCM2020, 1.6},
  {true, "AUSGABE2020", "BildObenCm", W::BildObenCM2020, 0.0},
  {true, "AUSGABE2020", "Bild2LinksCm", W::Bild2LinksCM2020, 12.0},
  {true, "AUSGABE2020", "Bild2ObenCm", W::Bild2ObenCM2020, 0.0},
  {true, "AUSGABE2020", "LinksAbsenderCm", W::LinksAbsenderCM2020, 1.6},
  {true, "AUSGABE2020", "ObenAbsenderCm", W::ObenAbsenderCM2020, 1.5},
  {true, "AUSGABE2020", "PosMWSTNummerCm", W::PosMWSTNummerCM2020, 1.6},
  {true, "AUSGABE2020", "ObenMWSTNummerCm", W::ObenMWSTNummerCM2020, 6.0},
  {true, "AUSGABE2020", "PosAdresseCm", W::PosAdresseCM2020, 12.0},
  {true, "AUSGABE2020", "ObenAdresseCm", W::ObenAdresseCM2020, 5.0},
  {true, "AUSGABE2020", "PosDatumCm", W::PosDatumCM2020, 12.0},
  {true, "AUSGABE2020", "ObenDatumCm", W::ObenDatumCM2020, 9.5},
  {true, "AUSGABE2020", "ObenTitelCm", W::ObenTitelCM2020, 9.5},
  {true, "STANDARD", "AuftragsRabattStandard", W::AuftragsRabattStandard, S("")},
  {true, "STANDARD", "LieferStandard", W::LieferStandard, S("")},
  {true, "STANDARD", "ReferenzStandard", W::ReferenzStandard, S("")},
  {true, "STANDARD", "ProzentStandard", W::ProzentStandard, S("")},
  {true, "STANDARD", "Fremdwaehrung", W::Fremdwaehrung, true},
  {true, "STANDARD", "SecurityEditCheck", W::SecurityEditCheck, true},
  {true, "GENERAL", "Zweitsprache", W::Zweitsprache, true},
  {true, "ARTIKEL", "ArtikelLager", W::ArtikelLager, true},
  {true, "ARTIKEL", "ArtikelPackEinheit", W::ArtikelPackEinheit, true},
  {true, "ANSICHT", "KasseTransitPositionen", W::KasseTransitPositionen, true},
  {true, "ANSICHT", "Lagerabgang", W::Lagerabgang, true},
  {true, "AUFTRAG", "MiniAbsender", W::MiniAbsender, false},
  // the order printer's section is the value of "AuftragsPrinter" above
  {true, nullptr, "NORMALPAPIERSCHACHT", W::ErsterSchacht, S("")},
  {true, nullptr, "BRIEFKOPFPAPIERSCHACHT", W::ZweiterSchacht, S("")},
  {true, nullptr, "EINZAHLUNGSSCHEINSCHACHT", W::DritterSchacht, S("")},

  {false, "AUSGABE", "KleberAllPrinter", W::KleberAllPrinter, S("")},
  {false, "AUSGABE", "AdressKleberAllFontName", W::AdressKleberAllFontName, S("Arial")},
  {false, "AUSGABE", "ArtikelKleberAllFontName", W::ArtikelKleberAllFontName, S("Arial")},
  {false, "AUSGABE", "KleberAllPapierFormatString", W::KleberAllPapierFormatString, S("A4")},
  {false, "AUSGABE", "LastPrinter", W::LastPrinter, S("")},
  {false, "AUSGABE", "KleberA4Printer", W::KleberA4Printer, S("")},
  {false, "AUSGABE", "AdressKleberTypPosition", W::AdressKleberTypPosition, 0},
  {false, "AUSGABE", "ArtikelKleberTypPosition", W::ArtikelKleberTypPosition, 0},
  {false, "AUSGABE", "ObenStartC4", W::ObenStartC4, 1200},
  {false, "AUSGABE", "ZeilenHoeheCouvert", W::ZeilenHoeheCouvert, 200},
  {false, "AUSGABE", "ObenStartC5", W::ObenStartC5, 900},
  {false, "AUSGABE", "AdresslisteFontSize", W::AdresslisteFontSize, 8},
  {false, "AUSGABE", "AdressKleberFontSize", W::AdressKleberFontSize, 10},
  {false, "AUSGABE", "ArtikelKleberA4FontSize", W::ArtikelKleberA4FontSize, 10},
  {false, "AUSGABE", "AdressKleberA4FontSize", W::AdressKleberA4FontSize, 10},
  {false, "AUSGABE", "AdressKleberEinzelFontSize", W::AdressKleberEinzelFontSize, 10},
  {false, "AUSGABE", "ArtikelKleberEinzelFontSize", W::ArtikelKleberEinzelFontSize, 10},
  {false, "AUSGABE", "AdressKleberA4AnzahlInBreite", W::AdressKleberA4AnzahlInBreite, 3},
  {false, "AUSGABE", "AdressKleberA4AnzahlInHoehe", W::AdressKleberA4AnzahlInHoehe, 8},
  {false, "AUSGABE", "ArtikelKleberA4AnzahlInBreite", W::ArtikelKleberA4AnzahlInBreite, 3},
  {false, "AUSGABE", "ArtikelKleberA4AnzahlInHoehe", W::ArtikelKleberA4AnzahlInHoehe, 8},
  {false, "AUSGABE", "LandCodePrint", W::LandCodePrint, true},
  {false, "AUSGABE", "TelefonOfferten", W::TelefonOfferten, true},
  {false, "AUSGABE", "TelefonLieferschein", W::TelefonLieferschein, true},
  {false, "AUSGABE", "AdressMitUmsatzAusgabe", W::AdressMitUmsatzAusgabe, true},
  {false, "AUSGABE", "AdressKleberSchalter", W::AdressKleberSchalter, true},
  {false, "AUSGABE", "ArtikelKleberSchalter", W::ArtikelKleberSchalter, true},
  {false, "AUSGABE", "ArtikelKleberAllFontBold", W::ArtikelKleberAllFontBold, true},
  {false, "AUSGABE", "GruppenTotalDrucken", W::GruppenTotalDrucken, true},
  {false, "AUSGABE", "KleberEinzelAllQuerDruck", W::KleberEinzelAllQuerDruck, true},
  {false, "AUSGABE", "EmbedFontsPDF", W::EmbedFontsPDF, false},
  {false, "AUSGABE", "NameVorname", W::NameVorname, false},
  {false, "AUSGABE", "ExtraSchrift", W::ExtraSchrift, false},
  {false, "AUSGABE", "GruppenTotalHinten", W::GruppenTotalHinten, false},
  {false, "AUSGABE", "TelefonAuftragsbestaetigungen", W::TelefonAuftragsbestaetigungen, false},
  {false, "AUSGABE", "ArtikelUmsatzEinzelQuer", W::ArtikelUmsatzEinzelQuer, false},
  {false, "AUSGABE", "AdressUmsatzEinzelQuer", W::AdressUmsatzEinzelQuer, false},
  {false, "AUSGABE", "Bild1SchwarzWeiss", W::Bild1SchwarzWeiss, false},
  {false, "AUSGABE", "NettoImGruppenTotalDrucken", W::NettoImGruppenTotalDrucken, false},
  {false, "AUSGABE", "ArtikelKleberMiniAbsender", W::ArtikelKleberMiniAbsender, false},
  {false, "AUSGABE", "PapiereinzugDynamisch", W::PapiereinzugDynamisch, false},
  {false, "AUSGABE", "KleberEinzelRandOben", W::KleberEinzelRandOben, 0.5},
  {false, "AUSGABE", "KleberEinzelRandLinks", W::KleberEinzelRandLinks, 0.5},
  {false, "AUSGABE", "KleberPapierFormatBreite", W::KleberPapierFormatBreite, 3.8},
  {false, "AUSGABE", "KleberPapierFormatHoehe", W::KleberPapierFormatHoehe, 9.0},
  {false, "AUSGABE", "ZeilenHoehe", W::ZeilenHoehe, 0.45},
  {false, "AUSGABE", "KleberEinzelZeilenHoehe", W::KleberEinzelZeilenHoehe, 0.4},
  {false, "AUSGABE", "KleberA4RandLinks", W::KleberA4RandLinks, 0.5},
  {false, "AUSGABE", "KleberA4RandOben", W::KleberA4RandOben, 0.3},
  {false, "AUSGABE", "AdressKleberEinzelHoeheAufA4", W::AdressKleberEinzelHoeheAufA4, 3.7},
  {false, "AUSGABE", "ArtikelKleberEinzelHoeheAufA4", W::ArtikelKleberEinzelHoeheAufA4, 3.7},
  {false, "AUSGABE", "AdressKleberEinzelBreiteAufA4", W::AdressKleberEinzelBreiteAufA4, 7.1},
  {false, "AUSGABE", "ArtikelKleberEinzelBreiteAufA4", W::ArtikelKleberEinzelBreiteAufA4, 7.1},
  {false, "AUSGABE", "AdressKleberA4ZoomProzent", W::AdressKleberA4ZoomProzent, 100.0},
};
// clang-format on

// Older keys: read when the newer one is missing.
struct TOlderKey {
  // Written into AUSGABE of the suite file by the test that uses this table.
  const char* Key;
  // The newer property whose key replaces this one.
  TProp Prop;
};
// Each older key is read only when the newer key is absent, and Set writes only the newer key.
const TOlderKey cOlderKeys[] = {
    {"AdressKleberPrinter", W::KleberAllPrinter},
    {"EtikettenQuerDruck", W::KleberEinzelAllQuerDruck},
    {"ArtikelKleberAbsender", W::ArtikelKleberMiniAbsender},
    {"ObenKleberStart", W::KleberEinzelRandOben},
    {"KleberRandLinks", W::KleberEinzelRandLinks},
    {"ZeilenHoeheKleber", W::KleberEinzelZeilenHoehe},
    {"KleberEinzelHoehe", W::AdressKleberEinzelHoeheAufA4},
    {"KleberEinzelBreite", W::AdressKleberEinzelBreiteAufA4},
    {"ZoomProzent", W::AdressKleberA4ZoomProzent},
};

// std::visit calls the Get overload for the held enum kind, so the result's alternative follows
// the type Get returns for that kind.
TVal Value(const TConfigWerte& aWerte, const TProp& aProp) {
  return std::visit([&](auto p) -> TVal { return aWerte.Get(p); }, aProp);
}

// Values are compared as printed text, so a value of another kind never matches. Reals go through
// std::to_string with six decimals, so 1.6 prints as "1.600000" and differences below a millionth
// are not seen.
std::string Show(const TVal& aVal) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, QString>)
          return "\"" + v.toStdString() + "\"";
        else if constexpr (std::is_same_v<T, bool>)
          return v ? "on" : "off";
        else
          return std::to_string(v);
      },
      aVal);
}

// The text that a settings file holds for a value.
QString IniText(const TVal& aVal) {
  // Switches become "1" or "0", whole numbers plain digits, and reals go through
  // TIniFileUtils::FloatToIniText, the text a settings file would hold.
  return std::visit(
      [](const auto& v) -> QString {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, QString>)
          return v;
        else if constexpr (std::is_same_v<T, bool>)
          return v ? "1" : "0";
        else if constexpr (std::is_same_v<T, int>)
          return QString::number(v);
        else
          return TIniFileUtils::FloatToIniText(v);
      },
      aVal);
}

// A value of the property's kind that differs from the default and from every
// other key's value (switches can only be the opposite of their default).
TVal Distinct(const TVal& aDefault, int aNr) {
  // For number 3, a text becomes "Wert 3", a whole number 1003 and a real 1.046875. Sixty-fourths
  // are exact in binary with short decimal forms, and even number 508 gives 8.9375, under the 19.0
  // cap that PosTotalCM has at loading.
  return std::visit(
      [aNr](const auto& v) -> TVal {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, QString>)
          return QString("Wert %1").arg(aNr);
        else if constexpr (std::is_same_v<T, bool>)
          return !v;
        else if constexpr (std::is_same_v<T, int>)
          return 1000 + aNr;
        else
          return 1.0 + aNr / 64.0;  // exact in binary, below 19
      },
      aDefault);
}

class ConfigWerteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test creates the global gLumo; the asserts pin the file names that cData and cLumo
    // repeat, so writes through either path reach the same files.
    gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
    ASSERT_EQ(gLumo->DataIniFilename(), cData);
    ASSERT_EQ(gLumo->LumoIniFilename(), cLumo);
  }
  void TearDown() override { FreeAndNil(gLumo); }
  // Writes raw bytes, so a test controls line ends and spelling exactly; CRLF is used throughout.
  void WriteData(const QByteArray& aText) {
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/DATA1001/data.ini"), aText);
  }
  void WriteLumo(const QByteArray& aText) {
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/lumo.ini"), aText);
  }
  QByteArray ReadData() const {
    return TTempDrives::ReadNative(fDrives.Native("C", "RORIDUZ/DATA1001/data.ini"));
  }
  QByteArray ReadLumo() const {
    return TTempDrives::ReadNative(fDrives.Native("C", "RORIDUZ/lumo.ini"));
  }

  // A member, so each test, having its own fixture object, also has its own drives for C:.
  TTempDrives fDrives;
};

// --- loading -------------------------------------------------------------------------------

TEST_F(ConfigWerteTest, TheKeyListNamesEveryPropertyOnce) {
  // Keyed by kind index and enum value, since enum values of different kinds may coincide.
  std::set<std::pair<size_t, int>> seen;
  for (const TKey& k : cKeys) {
    const auto id = std::visit([](auto p) { return int(p); }, k.Prop);
    EXPECT_TRUE(seen.insert({k.Prop.index(), id}).second) << k.Key;
  }
  // Unique entries whose number equals the sum of the four counts: a missing or extra property
  // would change the size.
  EXPECT_EQ(seen.size(), size_t(W::TextCount) + W::SchalterCount + W::ZahlCount + W::RealCount);
}

TEST_F(ConfigWerteTest, EmptyFilesGiveEveryDefault) {
  // First without any files, then with both files present and empty; the files are created only in
  // the second pass, so the order matters.
  for (bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "empty files" : "no files");
    if (exists) {
      WriteData("");
      WriteLumo("");
    }
    // A fresh object per pass, since loading happens at construction.
    const TConfigWerte werte;
    EXPECT_TRUE(werte.Inited());
    for (const TKey& k : cKeys) {
      SCOPED_TRACE(k.Key);
      EXPECT_EQ(Show(Value(werte, k.Prop)), Show(k.Default));
    }
    // Without a MandantName there is nothing to derive a legal form from.
    EXPECT_EQ(werte.FirmenRechtsform(), "");
  }
  // Loading wrote nothing.
  EXPECT_EQ(ReadData(), "");
  EXPECT_EQ(ReadLumo(), "");
}

// Each key gets its own value in its own file and section, and decoys with the same names
// elsewhere make sure the loader looks in the right place.
TEST_F(ConfigWerteTest, EveryKeyIsLoadedFromItsFileAndSection) {
  WriteData("");
  WriteLumo("");
  // AuftragsPrinter is the table's first entry, so Distinct gives it "Wert 0", and the three tray
  // keys with a null section are written under a section of that name.
  const QString drucker = "Wert 0";  // the value the order printer gets below
  std::vector<TVal> expected;
  int nr = 0;
  for (const TKey& k : cKeys) {
    TVal v = Distinct(k.Default, nr++);
    // ROCHADE on would move six positions; the swap has its own test.
    if (std::holds_alternative<W::TSchalter>(k.Prop) &&
        std::get<W::TSchalter>(k.Prop) == W::Rochade)
      v = false;
    const QString section = k.Section ? QString(k.Section) : drucker;
    // Switches, numbers and reals are written in settings-file form, so the loader has to parse
    // them back.
    ASSERT_TRUE(profile::WriteString(k.Data ? cData : cLumo, section, k.Key, IniText(v)));
    expected.push_back(v);
  }
  ASSERT_EQ(std::get<QString>(expected[0]), drucker);
  // Same names in the other file or section must not be what is read.
  profile::WriteString(cLumo, "AUSGABE", "OrtDatum", "falsch");
  profile::WriteString(cData, "AUSGABE", "KleberAllPrinter", "falsch");
  profile::WriteString(cData, "AUSGABE", "ErsterSchacht", "falsch");
  profile::WriteString(cLumo, "AUSGABE", "AuftragsPrinter", "falsch");

  const TConfigWerte werte;
  EXPECT_TRUE(werte.Inited());
  for (size_t i = 0; i < std::size(cKeys); ++i) {
    const TKey& k = cKeys[i];
    SCOPED_TRACE(k.Key);
    TVal want = expected[i];
    // Loading appends ", " to the place for the date, so "Wert 1" reads as "Wert 1, ".
    if (std::holds_alternative<W::TText>(k.Prop) && std::get<W::TText>(k.Prop) == W::OrtZumDatum)
      want = std::get<QString>(want) + ", ";
    EXPECT_EQ(Show(Value(werte, k.Prop)), Show(want));
  }
}

TEST_F(ConfigWerteTest, OlderKeysGiveTheDefaultOfTheNewerOnes) {
  QByteArray lumo = "[AUSGABE]\r\n";
  std::vector<TVal> expected;
  // The numbers 500 to 508 give reals from 8.8125 to 8.9375 and whole numbers from 1500 to 1508.
  int nr = 500;
  for (const TOlderKey& o : cOlderKeys) {
    TVal def;
    // The newer property's default decides the kind of value to write; TProp equality compares
    // both kind and enum value.
    for (const TKey& k : cKeys)
      if (k.Prop == o.Prop) def = k.Default;
    const TVal v = Distinct(def, nr++);
    lumo += QByteArray(o.Key) + "=" + IniText(v).toUtf8() + "\r\n";
    expected.push_back(v);
  }
  WriteLumo(lumo);
  TConfigWerte werte;
  for (size_t i = 0; i < std::size(cOlderKeys); ++i) {
    SCOPED_TRACE(cOlderKeys[i].Key);
    EXPECT_EQ(Show(Value(werte, cOlderKeys[i].Prop)), Show(expected[i]));
  }
  // The chains go on: the address label's sizes are the article label's defaults.
  EXPECT_EQ(werte.Get(W::ArtikelKleberEinzelHoeheAufA4),
            werte.Get(W::AdressKleberEinzelHoeheAufA4));
  EXPECT_EQ(werte.Get(W::ArtikelKleberEinzelBreiteAufA4),
            werte.Get(W::AdressKleberEinzelBreiteAufA4));

  // The newer key wins when present; a setter writes the newer key.
  WriteLumo(lumo + "KleberAllPrinter=Neu\r\nZoomProzent=80\r\nAdressKleberA4ZoomProzent=90\r\n");
  // InitNew loads again from the files, which now hold older and newer keys side by side.
  werte.InitNew();
  // KleberAllPrinter is present, so the older AdressKleberPrinter value is ignored.
  EXPECT_EQ(werte.Get(W::KleberAllPrinter), "Neu");
  // ZoomProzent=80 and AdressKleberA4ZoomProzent=90 are both present, and the newer 90 wins.
  EXPECT_EQ(werte.Get(W::AdressKleberA4ZoomProzent), 90.0);
  werte.Set(W::KleberEinzelRandOben, 0.75);
  EXPECT_EQ(profile::ReadString(cLumo, "AUSGABE", "KleberEinzelRandOben", ""), "0.75");
  // The older ObenKleberStart, the fourth older key, keeps the value written above.
  EXPECT_EQ(profile::ReadString(cLumo, "AUSGABE", "ObenKleberStart", ""), IniText(expected[3]));
}

// A switch is on for any nonzero whole number, and a count takes the whole number itself. Text
// that is not a whole number, such as "yes", "1.5" or empty, gives the defaults: off and 60.
TEST_F(ConfigWerteTest, SwitchesAndNumbersFollowTheWholeNumberRule) {
  struct Case {
    const char* Text;
    bool Switch;
    int Zahl;
  } const cases[] = {
      {"1", true, 1},     {"0", false, 0},   {"2", true, 2},     {"-1", true, -1},
      {"yes", false, 60}, {"ON", false, 60}, {"1.5", false, 60}, {"", false, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    WriteData(QByteArray("[AUSGABE]\r\nA4ZeilenAnzahl=") + c.Text +
              "\r\nCouvertFensterLinks=" + c.Text + "\r\n");
    const TConfigWerte werte;
    EXPECT_EQ(werte.Get(W::CouvertFensterLinks), c.Switch);
    EXPECT_EQ(werte.Get(W::A4ZeilenAnzahl), c.Zahl);
  }
  // Reals with "." only; anything else gives the default.
  WriteData("[AUSGABE]\r\nRandObenCm=2,5\r\nRandUntenCm=1.25\r\nPosNummerCm=abc\r\n");
  const TConfigWerte werte;
  // "2,5" with a comma is refused, leaving the default 2.0; likewise "abc" leaves PosNummerCm at
  // 11.0.
  EXPECT_EQ(werte.Get(W::RandObenCM), 2.0);
  EXPECT_EQ(werte.Get(W::RandUntenCM), 1.25);
  EXPECT_EQ(werte.Get(W::PosNummerCM), 11.0);
}

TEST_F(ConfigWerteTest, SpecialValuesAtLoading) {
  // Three derived values at once: a cap on PosTotalCm, a suffix on OrtDatum and a copy of
  // A4LinksCm into the second generation.
  WriteData("[AUSGABE]\r\nPosTotalCm=25\r\nOrtDatum=Bern\r\nA4LinksCm=1.5\r\n");
  TConfigWerte werte;
  // 25 is above the cap, so 19.0 is read.
  EXPECT_EQ(werte.Get(W::PosTotalCM), 19.0);
  EXPECT_EQ(werte.Get(W::OrtZumDatum), "Bern, ");
  EXPECT_EQ(werte.Get(W::A4LinksCM2020), 1.5);  // at least 1.5: taken over

  // 1.4 is below 1.5, so A4LinksCM2020 keeps its default 1.6. StartZeilenCm sets the second
  // generation's title position, and MiniAbsender of AUFTRAG turns the address label's mini sender
  // on.
  WriteData("[AUSGABE]\r\nA4LinksCm=1.4\r\nStartZeilenCm=8\r\n[AUFTRAG]\r\nMiniAbsender=1\r\n");
  werte.InitNew();
  EXPECT_EQ(werte.Get(W::A4LinksCM2020), 1.6);
  EXPECT_EQ(werte.Get(W::ObenTitelCM2020), 8.0);
  EXPECT_TRUE(werte.Get(W::AdressKleberMiniAbsender));

  // An assigned value above 19.0 reads as 19.0 too, but is stored as given.
  werte.Set(W::PosTotalCM, 20.5);
  EXPECT_EQ(werte.Get(W::PosTotalCM), 19.0);
  EXPECT_EQ(profile::ReadString(cData, "AUSGABE", "PosTotalCm", ""), "20.5");
}

TEST_F(ConfigWerteTest, RochadeExchangesTheAddressAndSenderPlaces) {
  // With ROCHADE on, address and sender swap their left positions: PosAdresseCM goes from 12.0 to
  // 1.6 and LinksAbsenderCM from 1.6 to 12.0, and the VAT number and the two pictures swap
  // likewise.
  WriteData("[AUSGABE]\r\nROCHADE=1\r\n");
  const TConfigWerte werte;
  EXPECT_TRUE(werte.Get(W::Rochade));
  EXPECT_NEAR(werte.Get(W::PosAdresseCM), 1.6, 1e-9);
  EXPECT_NEAR(werte.Get(W::LinksAbsenderCM), 12.0, 1e-9);
  EXPECT_NEAR(werte.Get(W::PosMWSTNummerCM), 12.0, 1e-9);
  EXPECT_NEAR(werte.Get(W::PosDatumCM), 12.0, 1e-9);  // 9.5 - 0.8 is not above 9.5
  EXPECT_NEAR(werte.Get(W::BildLinksCM), 12.0, 1e-9);
  EXPECT_NEAR(werte.Get(W::Bild2LinksCM), 1.6, 1e-9);
  // The second generation stays as loaded.
  EXPECT_EQ(werte.Get(W::PosAdresseCM2020), 12.0);
  EXPECT_EQ(werte.Get(W::LinksAbsenderCM2020), 1.6);
  // Nothing was written back.
  EXPECT_EQ(ReadData(), "[AUSGABE]\r\nROCHADE=1\r\n");

  // The date moves along when the lines start well below it.
  WriteData("[AUSGABE]\r\nROCHADE=1\r\nStartZeilenCm=11\r\n");
  const TConfigWerte tiefer;
  // StartZeilenCm 11 less 0.8 gives 10.2, which is above ObenDatumCm 9.5, so the date moves to the
  // left at 1.6.
  EXPECT_NEAR(tiefer.Get(W::PosDatumCM), 1.6, 1e-9);
}

// --- order printer and trays -----------------------------------------------------------------

TEST_F(ConfigWerteTest, TraysComeFromThePrinterSectionElseFromAusgabe) {
  // The printer section [Buero] is empty, so all three trays fall back to AUSGABE; the third
  // tray's key there is spelled DRITTERSCHACHT, also when written.
  WriteData(
      "[AUSGABE]\r\nAuftragsPrinter=Buero\r\nErsterSchacht=Fach 1\r\nZweiterSchacht=Fach 2\r\n"
      "DRITTERSCHACHT=Fach 3\r\n[Buero]\r\n");
  TConfigWerte werte;
  EXPECT_EQ(werte.Get(W::ErsterSchacht), "Fach 1");
  EXPECT_EQ(werte.Get(W::ZweiterSchacht), "Fach 2");
  EXPECT_EQ(werte.Get(W::DritterSchacht), "Fach 3");

  // Read afresh at every call.
  profile::WriteString(cData, "Buero", "NORMALPAPIERSCHACHT", "Oben");
  profile::WriteString(cData, "Buero", "EINZAHLUNGSSCHEINSCHACHT", "Unten");
  EXPECT_EQ(werte.Get(W::ErsterSchacht), "Oben");
  EXPECT_EQ(werte.Get(W::ZweiterSchacht), "Fach 2");
  EXPECT_EQ(werte.Get(W::DritterSchacht), "Unten");

  // A name goes to the printer's section; an empty one is only cleared in memory.
  werte.Set(W::ZweiterSchacht, "Mitte");
  EXPECT_EQ(profile::ReadString(cData, "Buero", "BRIEFKOPFPAPIERSCHACHT", ""), "Mitte");
  EXPECT_EQ(profile::ReadString(cData, "AUSGABE", "ZweiterSchacht", ""), "Fach 2");
  werte.Set(W::ErsterSchacht, "");
  EXPECT_EQ(profile::ReadString(cData, "Buero", "NORMALPAPIERSCHACHT", ""), "Oben");

  // Without an order printer the names are those of "AUSGABE".
  werte.Set(W::AuftragsPrinter, "");
  EXPECT_EQ(werte.Get(W::ErsterSchacht), "Fach 1");
  werte.Set(W::DritterSchacht, "Fach 9");
  EXPECT_EQ(profile::ReadString(cData, "AUSGABE", "DRITTERSCHACHT", ""), "Fach 9");
}

TEST_F(ConfigWerteTest, TheOrderPrinterOfTheSuiteFileOnlyWhenTheDataFileHasNone) {
  WriteLumo("[AUSGABE]\r\nAuftragsPrinter=Suite\r\n");
  TConfigWerte werte;
  // The data file has no AuftragsPrinter yet, so the suite file's "Suite" is read.
  EXPECT_EQ(werte.Get(W::AuftragsPrinter), "Suite");
  WriteData("[AUSGABE]\r\nAuftragsPrinter=Daten\r\n");
  werte.InitNew();
  // Once the data file has one, it wins after reloading.
  EXPECT_EQ(werte.Get(W::AuftragsPrinter), "Daten");
  // Written back where it is loaded from first.
  werte.Set(W::AuftragsPrinter, "Neu");
  EXPECT_EQ(profile::ReadString(cData, "AUSGABE", "AuftragsPrinter", ""), "Neu");
  // Set writes only to the data file; the suite file keeps "Suite".
  EXPECT_EQ(profile::ReadString(cLumo, "AUSGABE", "AuftragsPrinter", ""), "Suite");
}

TEST_F(ConfigWerteTest, SecondTraySwitch) {
  struct Case {
    const char* Name;
    QByteArray Data;
    bool Switch;
  } const cases[] = {
      {"printer section", "[AUSGABE]\r\nAuftragsPrinter=B\r\n[B]\r\nZweiterSchachtSwitch=1\r\n",
       true},
      {"AUSGABE", "[AUSGABE]\r\nAuftragsPrinter=B\r\nZweiterSchachtSwitch=1\r\n[B]\r\n", true},
      {"off in both", "[AUSGABE]\r\nAuftragsPrinter=B\r\n[B]\r\nZweiterSchachtSwitch=0\r\n", false},
      {"no order printer", "[AUSGABE]\r\nZweiterSchachtSwitch=1\r\n", false},
  };
  // The switch is on when set in the printer's section or in AUSGABE, and off without an order
  // printer. Its value shows only as the default of PapiereinzugDynamisch, which none of these
  // files sets.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteData(c.Data);
    // The switch is the default of "PapiereinzugDynamisch".
    const TConfigWerte werte;
    EXPECT_EQ(werte.Get(W::PapiereinzugDynamisch), c.Switch);
  }
  TConfigWerte werte;
  // Sichern stores "1" or "0" under the given printer's section, and Laden reads it back; a
  // section that does not exist reads as off.
  werte.ZweiterSchachtSwitchSichern("Drucker X", true);
  EXPECT_EQ(profile::ReadString(cData, "Drucker X", "ZweiterSchachtSwitch", ""), "1");
  EXPECT_TRUE(werte.ZweiterSchachtSwitchLaden("Drucker X"));
  werte.ZweiterSchachtSwitchSichern("Drucker X", false);
  EXPECT_EQ(profile::ReadString(cData, "Drucker X", "ZweiterSchachtSwitch", ""), "0");
  EXPECT_FALSE(werte.ZweiterSchachtSwitchLaden("Drucker X"));
  EXPECT_FALSE(werte.ZweiterSchachtSwitchLaden("Unbekannt"));
}

// --- writing -----------------------------------------------------------------------------------

TEST_F(ConfigWerteTest, AnUnchangedValueWritesNothing) {
  // With no files at all, setting each kind to its default creates neither file.
  TConfigWerte werte;
  werte.Set(W::PosTotalCM, 18.6);
  werte.Set(W::KopienAnzahlAU, "2");
  werte.Set(W::DruckBEPreise, true);
  werte.Set(W::ObenStartC4, 1200);
  EXPECT_FALSE(fs::FileExists(cData));
  EXPECT_FALSE(fs::FileExists(cLumo));

  // Set compares with the loaded value: 3 and 14, including 14.0, equal what the file holds, so
  // the file's bytes stay as written.
  const QByteArray data = "[AUSGABE]\r\nKopienAnzahlAU=3\r\nPosMengeCm=14\r\n";
  WriteData(data);
  werte.InitNew();
  werte.Set(W::KopienAnzahlAU, "3");
  werte.Set(W::PosMengeCM, 14.0);
  EXPECT_EQ(ReadData(), data);

  // A changed value goes to its file and key, in the file's forms.
  werte.Set(W::PosMengeCM, 13.25);
  werte.Set(W::DruckBEPreise, false);
  werte.Set(W::ObenStartC4, 1100);
  werte.Set(W::CheckStoppVorEsDruck, true);
  werte.Set(W::KleberA4Printer, "Etiketten");
  EXPECT_EQ(profile::ReadString(cData, "AUSGABE", "PosMengeCm", ""), "13.25");
  EXPECT_EQ(profile::ReadString(cData, "AUSGABE", "DruckBEPreise", ""), "0");
  EXPECT_EQ(profile::ReadString(cLumo, "AUSGABE", "ObenStartC4", ""), "1100");
  EXPECT_EQ(profile::ReadString(cData, "AUSGABE", "StoppVorEsDruck", ""), "1");
  EXPECT_EQ(profile::ReadString(cLumo, "AUSGABE", "KleberA4Printer", ""), "Etiketten");
  EXPECT_EQ(werte.Get(W::PosMengeCM), 13.25);

  // The read-only value is not assigned.
  werte.Set(W::A4LinksListenCM, 2.0);
  EXPECT_EQ(werte.Get(W::A4LinksListenCM), 1.6);
  EXPECT_EQ(profile::ReadString(cData, "AUSGABE", "A4LinksListenCm", ""), "");
}

// --- legal form and tidying --------------------------------------------------------------------

TEST_F(ConfigWerteTest, LegalFormFromTheMandantName) {
  struct Case {
    const char* Name;
    const char* Form;
  } const cases[] = {
      {"Muster Holz AG", "AG"},
      {"Baugenossenschaft Sonnenhalde", "Genossenschaft"},
      {"Wohnbau Gen. Sonnenhalde", "Genossenschaft"},
      {"Muster Schreinerei", "Einzelfirma"},
      {"Muster & Co GmbH", "GmbH"},
      {"Muster KLG", "KLG"},
      {"Muster Kollektivgesellschaft", "KLG"},
      {"Muster Kommanditgesellschaft", "Kommanditgesellschaft"},
      {"Muster Agentur", "Einzelfirma"},
      {"unbekannt", ""},
      {"", ""},
  };
  // "Genossenschaft" counts even inside a word, while "Agentur" does not count as AG. "Muster
  // Schreinerei" gives Einzelfirma, while "unbekannt" gives no form.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteData(QByteArray("[Mandant]\r\nMandantName=") + c.Name + "\r\n");
    const TConfigWerte werte;
    EXPECT_EQ(werte.FirmenRechtsform(), c.Form);
    // Loading stores the derived form in the Mandant section of the data file.
    EXPECT_EQ(profile::ReadString(cData, "Mandant", "FirmenRechtsform", ""), c.Form);
  }
  // A stored form is not derived again.
  WriteData("[Mandant]\r\nMandantName=Muster AG\r\nFirmenRechtsform=Verein\r\n");
  EXPECT_EQ(TConfigWerte().FirmenRechtsform(), "Verein");
}

TEST_F(ConfigWerteTest, TidyingMovesPrinterKeysAndDropsOldOnes) {
  // In the suite file, PRINTER keys move to AUSGABE unless AUSGABE already has them, and empty
  // ones are dropped. GENERAL keeps only LANGUAGE, and of Application only LastCreatedUnitDate
  // stays.
  WriteLumo(
      "[PRINTER]\r\nLastPrinter=Alt\r\nAuftragsPrinter=P1\r\nLeer=\r\n"
      "[AUSGABE]\r\nLastPrinter=Neu\r\n"
      "[GENERAL]\r\nTESTMODUSLEVEL=3\r\nENTWICKLERMODUS=1\r\nLANGUAGE=D\r\n"
      "[Application]\r\nLastFormCreated=a\r\nLastFormActivated=b\r\nLastCreatedUnitDate=c\r\n");
  const TConfigWerte werte;
  werte.ConfigLumoIniBereinigen();
  EXPECT_EQ(profile::Keys(cLumo, "PRINTER"), QStringList());
  EXPECT_EQ(profile::ReadString(cLumo, "AUSGABE", "LastPrinter", ""), "Neu");
  EXPECT_EQ(profile::ReadString(cLumo, "AUSGABE", "AuftragsPrinter", ""), "P1");
  EXPECT_FALSE(profile::KeyExists(cLumo, "AUSGABE", "Leer"));
  EXPECT_EQ(profile::Keys(cLumo, "GENERAL"), QStringList{"LANGUAGE"});
  // Not on a developer's machine: the unit date stays.
  EXPECT_EQ(profile::Keys(cLumo, "Application"), QStringList{"LastCreatedUnitDate"});

  // In the data file, RandDeziMM is dropped and ErsterSchacht moves into AUSGABE with its value.
  WriteData("[PRINTER]\r\nRandDeziMM=5\r\nErsterSchacht=Fach 1\r\n[AUSGABE]\r\n");
  werte.ConfigDataIniBereinigen();
  EXPECT_EQ(profile::Keys(cData, "PRINTER"), QStringList());
  EXPECT_EQ(profile::Keys(cData, "AUSGABE"), QStringList{"ErsterSchacht"});
  EXPECT_EQ(profile::ReadString(cData, "AUSGABE", "ErsterSchacht", ""), "Fach 1");

  // Missing files stay missing.
  fs::DeleteFile(cLumo);
  // Tidying a suite file that does not exist creates none.
  werte.ConfigLumoIniBereinigen();
  EXPECT_FALSE(fs::FileExists(cLumo));
}

}  // namespace
