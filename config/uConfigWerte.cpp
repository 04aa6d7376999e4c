/*
 * Loads a fixed set of settings into four typed arrays of TConfigWerte (texts, switches, whole
 * numbers, reals) and writes single values back through typed setters. Loading has two phases:
 * first the rows for the data settings file plus the tray names, then the suite file's rows, and
 * the second phase runs only when the first succeeded. Each cSchluessel row gives the file,
 * section, key and default, and optionally an older key, an earlier value whose loaded result
 * becomes the default, and a rule. The rows are read in table order, so a value used as a default
 * must come earlier in the table. Setters find a value's first row and write only a changed value.
 * The file also derives a company's legal form from its name, and it tidies both files by moving
 * their "PRINTER" keys into "AUSGABE".
 */
#include "config/uConfigWerte.h"

#include <QStringList>
#include <algorithm>
#include <exception>
#include <optional>

#include "env/uIniFileUtils.h"
#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/rtl/uRtl.h"

using W = TConfigWerte;

namespace {

// --- the key table ---------------------------------------------------------------------

enum class TDatei { Data, Lumo };
// Short aliases, so that the table rows can name their file as Data or Lumo.
constexpr TDatei Data = TDatei::Data;
constexpr TDatei Lumo = TDatei::Lumo;

// Picks which of the four arrays of TConfigWerte a row's Index points into.
enum class TArt { Text, Schalter, Zahl, Real };

// Names one value: its kind and its slot in that kind's array.
struct TWertId {
  TArt Art;
  // ZeilenLaden tests "von >= 0" to tell a real default-of value from cKeiner.
  int Index;  // -1: none
};
// The enum type of the argument picks the kind, so a row cannot store a switch's index under the
// text kind.
constexpr TWertId P(W::TText a) { return {TArt::Text, a}; }
constexpr TWertId P(W::TSchalter a) { return {TArt::Schalter, a}; }
constexpr TWertId P(W::TZahl a) { return {TArt::Zahl, a}; }
constexpr TWertId P(W::TReal a) { return {TArt::Real, a}; }
constexpr TWertId cKeiner{TArt::Text, -1};

// A default: a text for texts, a number for the other kinds (switches 1 and 0).
struct TVorgabe {
  // A text default leaves Zahl at 0, and a number default leaves Text at "". The row's kind
  // decides which of the two ZeilenLaden reads.
  const char* Text = "";
  double Zahl = 0;
  // The implicit constructors let a table cell hold "2", 60 or 1.6 as written.
  constexpr TVorgabe(const char* aText) : Text(aText) {}
  constexpr TVorgabe(double aZahl) : Zahl(aZahl) {}
  // Without this overload, a literal 0 would be ambiguous: it converts to double, and as a null
  // pointer constant it also converts to const char*. Rows such as AdressKleberTypPosition use 0.
  constexpr TVorgabe(int aZahl) : Zahl(aZahl) {}
};
// Switch defaults are stored as numbers, and ZeilenLaden turns any nonzero Zahl into on.
constexpr double Ein = 1;
constexpr double Aus = 0;

// What a value needs beyond its key and default.
enum class TRegel {
  Keine,
  // Only the text branch checks this rule. It lets the suite file's AuftragsPrinter row fill the
  // value only when the data file gave none.
  NurWennLeer,     // taken only when the data settings file had none
  KommaAnhaengen,  // ", " appended when not empty
  Hoechstens19,    // above 19.0 becomes 19.0
  // Example: A4LinksCM loaded as 0.0 gives a default of 1.6, while 1.5 or 2.0 stay. Only the
  // default changes, so a stored A4LinksCm under "AUSGABE2020" below 1.5 is kept.
  A4Links2020,     // default: A4LinksCM when at least 1.5, else 1.6
  // Only the switch branch checks this rule. It replaces the default with fZweiterSchachtSwitch,
  // which SchaechteLaden set in the first phase; this is why that row sits in the suite phase.
  ZweiterSchacht,  // default: the order printer's second-tray switch
  // Set(TReal) returns at once for such rows, leaving both memory and file unchanged. No other
  // setter checks this rule.
  NurLesen,        // no setter
  NurSetzen,       // written by its setter; read at loading all the same
};

// One row per key, in loading order. An older key is read first with the fixed
// default, and its result is the default of the key; a value named under
// "default of" gives its loaded value as default instead.
struct TSchluessel {
  // A value may have several rows, as AuftragsPrinter has one per file. Zeile returns the first,
  // which decides where its setter writes.
  TWertId Wert;
  TDatei Datei;
  const char* Section;
  const char* Key;
  TVorgabe Vorgabe;
  // Read from the same section, with the fixed or derived default. Its result becomes the default
  // of Key, so a file holding only the old key keeps its setting.
  const char* AeltererKey = nullptr;
  // The value's own kind array is indexed with this, so it must name a value of the same kind on
  // an earlier row. For example, AdressKleberMiniAbsender takes MiniAbsender's loaded switch.
  TWertId VorgabeVon = cKeiner;
  TRegel Regel = TRegel::Keine;
};

// clang-format off
const TSchluessel cSchluessel[] = {
  // --- data settings file, phase one ---
  // property                            file  section   key                                    default  older key / default of / rule
  {P(W::AuftragsPrinter),                Data, "AUSGABE", "AuftragsPrinter",                    ""},
  {P(W::OrtZumDatum),                    Data, "AUSGABE", "OrtDatum",                           "", nullptr, cKeiner, TRegel::KommaAnhaengen},
  {P(W::KopienAnzahlIN),                 Data, "AUSGABE", "KopienAnzahlIN",                     "1"},
  {P(W::KopienAnzahlAU),                 Data, "AUSGABE", "KopienAnzahlAU",                     "2"},
  {P(W::KopienAnzahlBE),                 Data, "AUSGABE", "KopienAnzahlBE",                     "2"},
  {P(W::KopienAnzahlBR),                 Data, "AUSGABE", "KopienAnzahlBR",                     "2"},
  {P(W::KopienAnzahlFA),                 Data, "AUSGABE", "KopienAnzahlFA",                     "2"},
  {P(W::KopienAnzahlGU),                 Data, "AUSGABE", "KopienAnzahlGU",                     "2"},
  {P(W::KopienAnzahlKA),                 Data, "AUSGABE", "KopienAnzahlKA",                     "2"},
  {P(W::KopienAnzahlLI),                 Data, "AUSGABE", "KopienAnzahlLI",                     "2"},
  {P(W::KopienAnzahlMA),                 Data, "AUSGABE", "KopienAnzahlMA",                     "2"},
  {P(W::KopienAnzahlOF),                 Data, "AUSGABE", "KopienAnzahlOF",                     "2"},
  {P(W::A4ZeilenAnzahl),                 Data, "AUSGABE", "A4ZeilenAnzahl",                     60},
  {P(W::LeerzeichenAnzahlFuerMemoEinruecken), Data, "AUSGABE", "LeerzeichenAnzahlFuerMemoEinruecken", 2},
  {P(W::CouvertFensterLinks),            Data, "AUSGABE", "CouvertFensterLinks",                Aus},
  {P(W::Rochade),                        Data, "AUSGABE", "ROCHADE",                            Aus},
  {P(W::CheckSeitenStopp),               Data, "AUSGABE", "CheckSeitenStopp",                   Aus},
  {P(W::CheckStoppVorEsDruck),           Data, "AUSGABE", "StoppVorEsDruck",                    Aus, nullptr, cKeiner, TRegel::NurSetzen},
  {P(W::KerMitBilanz),                   Data, "AUSGABE", "KerMitBilanz",                       Ein},
  {P(W::TextblockAlleGanzUnten),         Data, "AUSGABE", "TextblockAlleGanzUnten",             Aus},
  {P(W::EinzahlungsscheinAlsPDF),        Data, "AUSGABE", "EinzahlungsscheinAlsPDF",            Aus},
  {P(W::RandObenCM),                     Data, "AUSGABE", "RandObenCm",                         2.0},
  {P(W::RandUntenCM),                    Data, "AUSGABE", "RandUntenCm",                        1.5},
  {P(W::A4LinksCM),                      Data, "AUSGABE", "A4LinksCm",                          0.0},
  {P(W::A4LinksListenCM),                Data, "AUSGABE", "A4LinksListenCm",                    1.6, nullptr, cKeiner, TRegel::NurLesen},
  {P(W::BildLinksCM),                    Data, "AUSGABE", "BildLinksCm",                        1.6},
  {P(W::BildObenCM),                     Data, "AUSGABE", "BildObenCm",                         0.0},
  {P(W::Bild2LinksCM),                   Data, "AUSGABE", "Bild2LinksCm",                       12.0},
  {P(W::Bild2ObenCM),                    Data, "AUSGABE", "Bild2ObenCm",                        0.0},
  {P(W::LinksAbsenderCM),                Data, "AUSGABE", "LinksAbsenderCm",                    1.6},
  {P(W::ObenAbsenderCM),                 Data, "AUSGABE", "ObenAbsenderCm",                     1.5},
  {P(W::PosMWSTNummerCM),                Data, "AUSGABE", "PosMWSTNummerCm",                    1.6},
  {P(W::ObenMWSTNummerCM),               Data, "AUSGABE", "ObenMWSTNummerCm",                   6.0},
  {P(W::PosAdresseCM),                   Data, "AUSGABE", "PosAdresseCm",                       12.0},
  {P(W::ObenAdresseCM),                  Data, "AUSGABE", "ObenAdresseCm",                      5.0},
  {P(W::PosDatumCM),                     Data, "AUSGABE", "PosDatumCm",                         12.0},
  {P(W::ObenDatumCM),                    Data, "AUSGABE", "ObenDatumCm",                        9.5},
  {P(W::StartZeilenCM),                  Data, "AUSGABE", "StartZeilenCm",                      9.5},
  {P(W::PosBeschreibungCM),              Data, "AUSGABE", "PosBeschreibungCm",                  1.6},
  {P(W::PosNummerCM),                    Data, "AUSGABE", "PosNummerCm",                        11.0},
  {P(W::PosMengeCM),                     Data, "AUSGABE", "PosMengeCm",                         13.8},
  {P(W::PosPreisCM),                     Data, "AUSGABE", "PosPreisCm",                         16.9},
  {P(W::PosTotalCM),                     Data, "AUSGABE", "PosTotalCm",                         18.6, nullptr, cKeiner, TRegel::Hoechstens19},
  {P(W::PosLinienCM),                    Data, "AUSGABE", "PosLinienCm",                        18.2},
  {P(W::PosLieferdatumKorrCM),           Data, "AUSGABE", "PosLieferdatumKorrCm",               0.15},
  // second generation: the first one's values are the defaults
  {P(W::A4LinksCM2020),                  Data, "AUSGABE2020", "A4LinksCm",                      1.6, nullptr, P(W::A4LinksCM), TRegel::A4Links2020},
  {P(W::BildLinksCM2020),                Data, "AUSGABE2020", "BildLinksCm",                    0.0, nullptr, P(W::BildLinksCM)},
  {P(W::BildObenCM2020),                 Data, "AUSGABE2020", "BildObenCm",                     0.0, nullptr, P(W::BildObenCM)},
  {P(W::Bild2LinksCM2020),               Data, "AUSGABE2020", "Bild2LinksCm",                   0.0, nullptr, P(W::Bild2LinksCM)},
  {P(W::Bild2ObenCM2020),                Data, "AUSGABE2020", "Bild2ObenCm",                    0.0, nullptr, P(W::Bild2ObenCM)},
  {P(W::LinksAbsenderCM2020),            Data, "AUSGABE2020", "LinksAbsenderCm",                0.0, nullptr, P(W::LinksAbsenderCM)},
  {P(W::ObenAbsenderCM2020),             Data, "AUSGABE2020", "ObenAbsenderCm",                 0.0, nullptr, P(W::ObenAbsenderCM)},
  {P(W::PosMWSTNummerCM2020),            Data, "AUSGABE2020", "PosMWSTNummerCm",                0.0, nullptr, P(W::PosMWSTNummerCM)},
  {P(W::ObenMWSTNummerCM2020),           Data, "AUSGABE2020", "ObenMWSTNummerCm",               0.0, nullptr, P(W::ObenMWSTNummerCM)},
  {P(W::PosAdresseCM2020),               Data, "AUSGABE2020", "PosAdresseCm",                   0.0, nullptr, P(W::PosAdresseCM)},
  {P(W::ObenAdresseCM2020),              Data, "AUSGABE2020", "ObenAdresseCm",                  0.0, nullptr, P(W::ObenAdresseCM)},
  {P(W::PosDatumCM2020),                 Data, "AUSGABE2020", "PosDatumCm",                     0.0, nullptr, P(W::PosDatumCM)},
  {P(W::ObenDatumCM2020),                Data, "AUSGABE2020", "ObenDatumCm",                    0.0, nullptr, P(W::ObenDatumCM)},
  {P(W::ObenTitelCM2020),                Data, "AUSGABE2020", "ObenTitelCm",                    0.0, nullptr, P(W::StartZeilenCM)},
  // print switches
  {P(W::DruckBEPreise),                  Data, "AUSGABE", "DruckBEPreise",                      Ein},
  {P(W::DruckINPreise),                  Data, "AUSGABE", "DruckINPreise",                      Ein},
  {P(W::DruckLIPreise),                  Data, "AUSGABE", "DruckLIPreise",                      Aus},
  {P(W::DruckAUArtiNr),                  Data, "AUSGABE", "DruckAUArtiNr",                      Ein},
  {P(W::DruckBEArtiNr),                  Data, "AUSGABE", "DruckBEArtiNr",                      Ein},
  {P(W::DruckFAArtiNr),                  Data, "AUSGABE", "DruckFAArtiNr",                      Ein},
  {P(W::DruckGUArtiNr),                  Data, "AUSGABE", "DruckGUArtiNr",                      Ein},
  {P(W::DruckINArtiNr),                  Data, "AUSGABE", "DruckINArtiNr",                      Ein},
  {P(W::DruckKAArtiNr),                  Data, "AUSGABE", "DruckKAArtiNr",                      Ein},
  {P(W::DruckLIArtiNr),                  Data, "AUSGABE", "DruckLIArtiNr",                      Ein},
  {P(W::DruckMAArtiNr),                  Data, "AUSGABE", "DruckMAArtiNr",                      Ein},
  {P(W::DruckOFArtiNr),                  Data, "AUSGABE", "DruckOFArtiNr",                      Ein},
  {P(W::DruckLieferDatumFett),           Data, "AUSGABE", "DruckLieferDatumFett",               Ein},
  {P(W::DruckLieferDatumUnterstrichen),  Data, "AUSGABE", "DruckLieferDatumUnterstrichen",      Ein},
  {P(W::DruckTitelFett),                 Data, "AUSGABE", "DruckTitelFett",                     Ein},
  {P(W::DruckTitelUnterstrichen),        Data, "AUSGABE", "DruckTitelUnterstrichen",            Ein},
  {P(W::DruckTitelGroesser),             Data, "AUSGABE", "DruckTitelGroesser",                 Ein},
  {P(W::DruckZusatzFett),                Data, "AUSGABE", "DruckZusatzFett",                    Ein},
  {P(W::DruckAbsenderFett),              Data, "AUSGABE", "DruckAbsenderFett",                  Aus},
  {P(W::DruckZusatzUnterstrichen),       Data, "AUSGABE", "DruckZusatzUnterstrichen",           Aus},
  {P(W::DruckArtikelNormalFett),         Data, "AUSGABE", "DruckArtikelNormalFett",             Aus},
  {P(W::DruckAbsenderGrossschrift),      Data, "AUSGABE", "DruckAbsenderGrossschrift",          Aus},
  // other sections
  {P(W::AuftragsRabattStandard),         Data, "STANDARD", "AuftragsRabattStandard",            ""},
  {P(W::LieferStandard),                 Data, "STANDARD", "LieferStandard",                    ""},
  {P(W::ReferenzStandard),               Data, "STANDARD", "ReferenzStandard",                  ""},
  {P(W::ProzentStandard),                Data, "STANDARD", "ProzentStandard",                   ""},
  {P(W::Fremdwaehrung),                  Data, "STANDARD", "Fremdwaehrung",                     Ein},
  {P(W::SecurityEditCheck),              Data, "STANDARD", "SecurityEditCheck",                 Ein},
  {P(W::Zweitsprache),                   Data, "GENERAL",  "Zweitsprache",                      Ein},
  {P(W::ArtikelLager),                   Data, "ARTIKEL",  "ArtikelLager",                      Ein},
  {P(W::ArtikelPackEinheit),             Data, "ARTIKEL",  "ArtikelPackEinheit",                Ein},
  {P(W::KasseTransitPositionen),         Data, "ANSICHT",  "KasseTransitPositionen",            Ein},
  {P(W::Lagerabgang),                    Data, "ANSICHT",  "Lagerabgang",                       Ein},
  {P(W::MiniAbsender),                   Data, "AUFTRAG",  "MiniAbsender",                      Aus},
  // label switches
  {P(W::AdressKleberPP),                 Data, "AUSGABE", "AdressKleberPP",                     Aus},
  {P(W::AdressKleberTelefonnummer),      Data, "AUSGABE", "AdressKleberTelefonnummer",          Aus},
  {P(W::AdressKleberDuplikator),         Data, "AUSGABE", "AdressKleberDuplikator",             Aus},
  {P(W::ArtikelKleberDuplikator),        Data, "AUSGABE", "ArtikelKleberDuplikator",            Aus},
  {P(W::AdressKleberMiniAbsender),       Data, "AUSGABE", "AdressKleberMiniAbsender",           Aus, nullptr, P(W::MiniAbsender)},

  // --- suite settings file, phase two ---
  {P(W::AuftragsPrinter),                Lumo, "AUSGABE", "AuftragsPrinter",                    "", nullptr, cKeiner, TRegel::NurWennLeer},
  {P(W::KleberAllPrinter),               Lumo, "AUSGABE", "KleberAllPrinter",                   "", "AdressKleberPrinter"},
  {P(W::AdressKleberAllFontName),        Lumo, "AUSGABE", "AdressKleberAllFontName",            "Arial"},
  {P(W::ArtikelKleberAllFontName),       Lumo, "AUSGABE", "ArtikelKleberAllFontName",           "Arial"},
  {P(W::KleberAllPapierFormatString),    Lumo, "AUSGABE", "KleberAllPapierFormatString",        "A4"},
  {P(W::LastPrinter),                    Lumo, "AUSGABE", "LastPrinter",                        ""},
  {P(W::KleberA4Printer),                Lumo, "AUSGABE", "KleberA4Printer",                    "", nullptr, cKeiner, TRegel::NurSetzen},
  {P(W::AdressKleberTypPosition),        Lumo, "AUSGABE", "AdressKleberTypPosition",            0},
  {P(W::ArtikelKleberTypPosition),       Lumo, "AUSGABE", "ArtikelKleberTypPosition",           0},
  {P(W::ObenStartC4),                    Lumo, "AUSGABE", "ObenStartC4",                        1200},
  {P(W::ZeilenHoeheCouvert),             Lumo, "AUSGABE", "ZeilenHoeheCouvert",                 200},
  {P(W::ObenStartC5),                    Lumo, "AUSGABE", "ObenStartC5",                        900},
  {P(W::AdresslisteFontSize),            Lumo, "AUSGABE", "AdresslisteFontSize",                8},
  {P(W::AdressKleberFontSize),           Lumo, "AUSGABE", "AdressKleberFontSize",               10},
  {P(W::ArtikelKleberA4FontSize),        Lumo, "AUSGABE", "ArtikelKleberA4FontSize",            10},
  {P(W::AdressKleberA4FontSize),         Lumo, "AUSGABE", "AdressKleberA4FontSize",             10},
  {P(W::AdressKleberEinzelFontSize),     Lumo, "AUSGABE", "AdressKleberEinzelFontSize",         10},
  {P(W::ArtikelKleberEinzelFontSize),    Lumo, "AUSGABE", "ArtikelKleberEinzelFontSize",        10},
  {P(W::AdressKleberA4AnzahlInBreite),   Lumo, "AUSGABE", "AdressKleberA4AnzahlInBreite",       3},
  {P(W::AdressKleberA4AnzahlInHoehe),    Lumo, "AUSGABE", "AdressKleberA4AnzahlInHoehe",        8},
  {P(W::ArtikelKleberA4AnzahlInBreite),  Lumo, "AUSGABE", "ArtikelKleberA4AnzahlInBreite",      3},
  {P(W::ArtikelKleberA4AnzahlInHoehe),   Lumo, "AUSGABE", "ArtikelKleberA4AnzahlInHoehe",       8},
  {P(W::LandCodePrint),                  Lumo, "AUSGABE", "LandCodePrint",                      Ein},
  {P(W::TelefonOfferten),                Lumo, "AUSGABE", "TelefonOfferten",                    Ein},
  {P(W::TelefonLieferschein),            Lumo, "AUSGABE", "TelefonLieferschein",                Ein},
  {P(W::AdressMitUmsatzAusgabe),         Lumo, "AUSGABE", "AdressMitUmsatzAusgabe",             Ein},
  {P(W::AdressKleberSchalter),           Lumo, "AUSGABE", "AdressKleberSchalter",               Ein},
  {P(W::ArtikelKleberSchalter),          Lumo, "AUSGABE", "ArtikelKleberSchalter",              Ein},
  {P(W::ArtikelKleberAllFontBold),       Lumo, "AUSGABE", "ArtikelKleberAllFontBold",           Ein},
  {P(W::GruppenTotalDrucken),            Lumo, "AUSGABE", "GruppenTotalDrucken",                Ein},
  {P(W::KleberEinzelAllQuerDruck),       Lumo, "AUSGABE", "KleberEinzelAllQuerDruck",           Ein, "EtikettenQuerDruck"},
  {P(W::EmbedFontsPDF),                  Lumo, "AUSGABE", "EmbedFontsPDF",                      Aus},
  {P(W::NameVorname),                    Lumo, "AUSGABE", "NameVorname",                        Aus},
  {P(W::ExtraSchrift),                   Lumo, "AUSGABE", "ExtraSchrift",                       Aus},
  {P(W::GruppenTotalHinten),             Lumo, "AUSGABE", "GruppenTotalHinten",                 Aus},
  {P(W::TelefonAuftragsbestaetigungen),  Lumo, "AUSGABE", "TelefonAuftragsbestaetigungen",      Aus},
  {P(W::ArtikelUmsatzEinzelQuer),        Lumo, "AUSGABE", "ArtikelUmsatzEinzelQuer",            Aus},
  {P(W::AdressUmsatzEinzelQuer),         Lumo, "AUSGABE", "AdressUmsatzEinzelQuer",             Aus},
  {P(W::Bild1SchwarzWeiss),              Lumo, "AUSGABE", "Bild1SchwarzWeiss",                  Aus},
  {P(W::NettoImGruppenTotalDrucken),     Lumo, "AUSGABE", "NettoImGruppenTotalDrucken",         Aus},
  {P(W::ArtikelKleberMiniAbsender),      Lumo, "AUSGABE", "ArtikelKleberMiniAbsender",          Aus, "ArtikelKleberAbsender"},
  {P(W::PapiereinzugDynamisch),          Lumo, "AUSGABE", "PapiereinzugDynamisch",              Aus, nullptr, cKeiner, TRegel::ZweiterSchacht},
  {P(W::KleberEinzelRandOben),           Lumo, "AUSGABE", "KleberEinzelRandOben",               0.5, "ObenKleberStart"},
  {P(W::KleberEinzelRandLinks),          Lumo, "AUSGABE", "KleberEinzelRandLinks",              0.5, "KleberRandLinks"},
  {P(W::KleberPapierFormatBreite),       Lumo, "AUSGABE", "KleberPapierFormatBreite",           3.8},
  {P(W::KleberPapierFormatHoehe),        Lumo, "AUSGABE", "KleberPapierFormatHoehe",            9.0},
  {P(W::ZeilenHoehe),                    Lumo, "AUSGABE", "ZeilenHoehe",                        0.45},
  {P(W::KleberEinzelZeilenHoehe),        Lumo, "AUSGABE", "KleberEinzelZeilenHoehe",            0.4, "ZeilenHoeheKleber"},
  {P(W::KleberA4RandLinks),              Lumo, "AUSGABE", "KleberA4RandLinks",                  0.5},
  {P(W::KleberA4RandOben),               Lumo, "AUSGABE", "KleberA4RandOben",                   0.3},
  {P(W::AdressKleberEinzelHoeheAufA4),   Lumo, "AUSGABE", "AdressKleberEinzelHoeheAufA4",       3.7, "KleberEinzelHoehe"},
  {P(W::ArtikelKleberEinzelHoeheAufA4),  Lumo, "AUSGABE", "ArtikelKleberEinzelHoeheAufA4",      0.0, nullptr, P(W::AdressKleberEinzelHoeheAufA4)},
  {P(W::AdressKleberEinzelBreiteAufA4),  Lumo, "AUSGABE", "AdressKleberEinzelBreiteAufA4",      7.1, "KleberEinzelBreite"},
  {P(W::ArtikelKleberEinzelBreiteAufA4), Lumo, "AUSGABE", "ArtikelKleberEinzelBreiteAufA4",     0.0, nullptr, P(W::AdressKleberEinzelBreiteAufA4)},
  {P(W::AdressKleberA4ZoomProzent),      Lumo, "AUSGABE", "AdressKleberA4ZoomProzent",          100, "ZoomProzent"},
};
// clang-format on

// Tray names: the order printer's own key, else the one of "AUSGABE".
struct TSchachtKey {
  W::TText Wert;
  // Key looked up in the section named after the order printer.
  const char* DruckerKey;
  // Fallback key in "AUSGABE", used when there is no order printer or its section has no name.
  const char* AusgabeKey;
};
// A non-null SchachtKey result sends Get and Set to the tray handling. SchaechteLaden stores only
// the first two names; the third is read anew on every Get.
const TSchachtKey cSchaechte[] = {
    {W::ErsterSchacht, "NORMALPAPIERSCHACHT", "ErsterSchacht"},
    {W::ZweiterSchacht, "BRIEFKOPFPAPIERSCHACHT", "ZweiterSchacht"},
    {W::DritterSchacht, "EINZAHLUNGSSCHEINSCHACHT", "DRITTERSCHACHT"},
};

const char* const cAusgabe = "AUSGABE";
// Same key name in the printer's section and in "AUSGABE".
const char* const cZweiterSchachtSwitch = "ZweiterSchachtSwitch";
// Applied both at loading (rule Hoechstens19) and in Get(TReal). Example: Set(PosTotalCM, 20.5)
// stores and writes 20.5, but Get returns 19.0.
constexpr double cPosTotalMax = 19.0;

// The row a value is written by: its first one, the key it is loaded from.
const TSchluessel* Zeile(TWertId aWert) {
  // Linear search, first match. It returns nullptr for values with no row, such as the tray texts,
  // and the setters then change memory only.
  for (const TSchluessel& z : cSchluessel)
    if (z.Wert.Art == aWert.Art && z.Wert.Index == aWert.Index) return &z;
  return nullptr;
}

const TSchachtKey* SchachtKey(W::TText aWert) {
  // nullptr for every text that is not a tray name; callers use that as the test.
  for (const TSchachtKey& s : cSchaechte)
    if (s.Wert == aWert) return &s;
  return nullptr;
}

// --- reading and writing single values -----------------------------------------------

QString Datei(TDatei aDatei) {
  // Without gLumo the name is empty, and Schreiben then refuses the write.
  if (!gLumo) return QString();
  return aDatei == Data ? gLumo->DataIniFilename() : gLumo->LumoIniFilename();
}

// The values of one settings file. A reader made for a whole table of keys reads
// the file once; without one, every value reads it anew.
class TLeser {
 public:
  // With aEinmal, fEinmal is built once from the file name, and every later Lesen goes through it
  // instead of through profile::ReadString.
  explicit TLeser(TDatei aDatei, bool aEinmal = false) : fFile(Datei(aDatei)) {
    if (aEinmal) fEinmal.emplace(fFile);
  }

  QString Lesen(const QString& aSection, const QString& aKey, const QString& aVorgabe) const {
    // An empty file name only beeps, and only in debug mode; the read still goes on.
    if (fFile.isEmpty() && gLumo && gLumo->IsDebugAll()) gLumo->BeepFix();
    // As LoadFromIni, without its upper-case retries: names are compared without
    // regard to case, so they find nothing new and would triple the reads of a
    // missing key, which most keys are.
    const QString v = rtl::Trim(fEinmal ? fEinmal->ReadString(aSection, aKey, QString())
                                        : profile::ReadString(fFile, aSection, aKey, QString()));
    // The value is trimmed first, so a key holding only spaces counts as missing. For example, "
    // " yields aVorgabe.
    return v.isEmpty() ? aVorgabe : v;
  }

  // Switches and whole numbers: a whole number, 0 is off; anything else the default.
  int LesenZahl(const QString& aSection, const QString& aKey, int aVorgabe) const {
    int v = 0;
    // Lesen gets an empty default, so the parse alone decides when aVorgabe applies.
    return rtl::TryStrToInt(Lesen(aSection, aKey, QString()), v) ? v : aVorgabe;
  }

  double LesenReal(const QString& aSection, const QString& aKey, double aVorgabe) const {
    double v = 0;
    // Same pattern with the ini float parser, which reads back the text that FloatToIniText
    // writes.
    return TIniFileUtils::TryIniTextToFloat(Lesen(aSection, aKey, QString()), v) ? v : aVorgabe;
  }

 private:
  // Resolved once at construction.
  QString fFile;
  std::optional<profile::TReadOnce> fEinmal;
};

// Makes a fresh reader for each call, so single reads such as the tray names see the file as it is
// now.
QString Lesen(TDatei aDatei, const QString& aSection, const QString& aKey,
              const QString& aVorgabe) {
  return TLeser(aDatei).Lesen(aSection, aKey, aVorgabe);
}

int LesenZahl(TDatei aDatei, const QString& aSection, const QString& aKey, int aVorgabe) {
  return TLeser(aDatei).LesenZahl(aSection, aKey, aVorgabe);
}

// Only developers hear it; other users get no sign of the failure.
void DeveloperBeep() {
  if (gLumo && gLumo->IsDevelopeur()) gLumo->BeepFix();
}

// Writes only a changed text (SaveToIni compares); failures are the caller's to ignore.
bool Schreiben(TDatei aDatei, const QString& aSection, const QString& aKey, const QString& aText) {
  // An empty file name gives a beep and false; otherwise the result of SaveToIni is returned.
  const QString file = Datei(aDatei);
  if (file.isEmpty()) {
    DeveloperBeep();
    return false;
  }
  return TIniFileUtils().SaveToIni(file, aSection, aKey, aText);
}

// Switches are written as "1" or "0", which LesenZahl reads back as nonzero or zero.
QString SchalterText(bool aValue) { return aValue ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

// --- loading -----------------------------------------------------------------------------

TConfigWerte::TConfigWerte() {
  // fInited stays false unless InitNew finds that both phases succeeded.
  fInited = false;
  InitNew();
}

void TConfigWerte::InitNew() {
  // The data phase always runs. Because && short-circuits, the suite phase runs only after a
  // successful data phase; otherwise the suite values keep what they held.
  const bool data = LadenData();
  fInited = data && LadenLumo();
}

// Loads the rows of one file, in table order.
void TConfigWerte::ZeilenLaden(bool aSuite) {
  // aSuite picks the file, and the rows of the other file are skipped.
  const TDatei datei = aSuite ? Lumo : Data;
  // Nothing writes the file meanwhile: one read serves the whole table.
  const TLeser leser(datei, true);
  // Table order matters: a VorgabeVon slot must already be filled. For example, BildLinksCM2020
  // takes BildLinksCM, which was loaded further up.
  for (const TSchluessel& z : cSchluessel) {
    if (z.Datei != datei) continue;
    const int i = z.Wert.Index;
    const int von = z.VorgabeVon.Index;
    switch (z.Wert.Art) {
      case TArt::Text: {
        // The data file already gave a printer, so the suite file's key is not read at all.
        if (z.Regel == TRegel::NurWennLeer && !fTexte[i].isEmpty()) break;
        // The default comes from the earlier value when there is one, else from the row's fixed
        // text.
        QString vorgabe = von >= 0 ? fTexte[von] : QString(z.Vorgabe.Text);
        // Example: with AdressKleberPrinter = "X" and no KleberAllPrinter key, the value becomes
        // "X".
        if (z.AeltererKey) vorgabe = leser.Lesen(z.Section, z.AeltererKey, vorgabe);
        QString v = leser.Lesen(z.Section, z.Key, vorgabe);
        // "Bern" becomes "Bern, ", and an empty text stays empty.
        if (z.Regel == TRegel::KommaAnhaengen && !v.isEmpty()) v += QStringLiteral(", ");
        fTexte[i] = v;
        break;
      }
      case TArt::Schalter: {
        // A fixed switch default is on for any nonzero Zahl.
        bool vorgabe = von >= 0 ? fSchalter[von] : z.Vorgabe.Zahl != 0;
        // This overrides both the fixed and the derived default.
        if (z.Regel == TRegel::ZweiterSchacht) vorgabe = fZweiterSchachtSwitch;
        // The bool default goes in as 0 or 1, and any nonzero whole number read back means on.
        if (z.AeltererKey) vorgabe = leser.LesenZahl(z.Section, z.AeltererKey, vorgabe) != 0;
        fSchalter[i] = leser.LesenZahl(z.Section, z.Key, vorgabe) != 0;
        break;
      }
      case TArt::Zahl: {
        // int() truncates, and the table gives whole numbers here.
        int vorgabe = von >= 0 ? fZahlen[von] : int(z.Vorgabe.Zahl);
        if (z.AeltererKey) vorgabe = leser.LesenZahl(z.Section, z.AeltererKey, vorgabe);
        fZahlen[i] = leser.LesenZahl(z.Section, z.Key, vorgabe);
        break;
      }
      case TArt::Real: {
        double vorgabe = von >= 0 ? fReals[von] : z.Vorgabe.Zahl;
        // The floor applies to the default only, before the keys are read.
        if (z.Regel == TRegel::A4Links2020 && vorgabe < 1.5) vorgabe = 1.6;
        if (z.AeltererKey) vorgabe = leser.LesenReal(z.Section, z.AeltererKey, vorgabe);
        double v = leser.LesenReal(z.Section, z.Key, vorgabe);
        // The clamp applies after the read, so a stored 20.5 and a default above 19 both end at
        // 19.0.
        if (z.Regel == TRegel::Hoechstens19) v = std::min(v, cPosTotalMax);
        fReals[i] = v;
        break;
      }
    }
  }
}

// An error while reading ends the phase; what was read before stays.
bool TConfigWerte::LadenData() {
  try {
    // SchaechteLaden must follow the rows because it reads the order printer loaded by them. An
    // exception leaves the values read so far, logs the message and fails the phase.
    ZeilenLaden(false);
    SchaechteLaden();
    return true;
  } catch (const std::exception& e) {
    if (gLumo) gLumo->WriteError("uConfigWerte", 0, 0, QString::fromUtf8(e.what()));
    return false;
  }
}

bool TConfigWerte::LadenLumo() {
  try {
    ZeilenLaden(true);
    // Rochade came from the data file in the first phase, so the swap is applied only after the
    // suite rows have loaded.
    if (fSchalter[Rochade]) RochadeAnpassen();
    return true;
  } catch (const std::exception& e) {
    if (gLumo) gLumo->WriteError("uConfigWerte", 0, 0, QString::fromUtf8(e.what()));
    return false;
  }
}

// The second-tray switch from the order printer's section, else from "AUSGABE";
// without an order printer it stays off. Then the first two tray names.
void TConfigWerte::SchaechteLaden() {
  // Example: printer "P1" has ZweiterSchachtSwitch=0 and "AUSGABE" has 1, so the switch is on.
  // Without an order printer it stays off whatever "AUSGABE" holds.
  const QString drucker = fTexte[AuftragsPrinter];
  fZweiterSchachtSwitch = false;
  if (!drucker.isEmpty()) {
    fZweiterSchachtSwitch = LesenZahl(Data, drucker, cZweiterSchachtSwitch, 0) != 0;
    if (!fZweiterSchachtSwitch)
      fZweiterSchachtSwitch = LesenZahl(Data, cAusgabe, cZweiterSchachtSwitch, 0) != 0;
  }
  // Read through Schacht, which goes to the file, not to fTexte.
  fTexte[ErsterSchacht] = Schacht(ErsterSchacht);
  fTexte[ZweiterSchacht] = Schacht(ZweiterSchacht);
}

// "ROCHADE" exchanges the horizontal places of the address and the sender block.
// Only the first generation moves; the "CM2020" values stay as loaded.
void TConfigWerte::RochadeAnpassen() {
  auto& r = fReals;
  // Adding d to the address and subtracting it from the sender swaps the two places. Example:
  // sender 1.6 and address 12.0 give d = -10.4, so the address becomes 1.6 and the sender 12.0.
  const double d = r[LinksAbsenderCM] - r[PosAdresseCM];
  r[PosAdresseCM] += d;
  r[LinksAbsenderCM] -= d;
  // The VAT number follows the sender to its new place.
  r[PosMWSTNummerCM] = r[LinksAbsenderCM];
  // With the defaults, 9.5 - 0.8 = 8.7 is not above 9.5, so the date does not move.
  if (r[StartZeilenCM] - 0.8 > r[ObenDatumCM]) r[PosDatumCM] += d;
  // A picture right of 8.0 moves by d and one left of it by -d. With d = -10.4, BildLinksCM goes
  // from 1.6 to 12.0 and Bild2LinksCM from 12.0 to 1.6.
  for (const TReal bild : {BildLinksCM, Bild2LinksCM}) r[bild] += r[bild] > 8.0 ? d : -d;
}

// --- properties --------------------------------------------------------------------------

QString TConfigWerte::Get(TText aWert) const {
  // Tray names always come from the file, so a value stored only in fTexte is not what Get
  // returns.
  if (SchachtKey(aWert)) return Schacht(aWert);
  return fTexte[aWert];
}

double TConfigWerte::Get(TReal aWert) const {
  if (aWert == PosTotalCM) return std::min(fReals[aWert], cPosTotalMax);
  return fReals[aWert];
}

void TConfigWerte::Set(TText aWert, const QString& aValue) {
  if (SchachtKey(aWert)) {
    SetSchacht(aWert, aValue);
    return;
  }
  // The comparison comes before the assignment. Only a changed value that has a row is written,
  // and the result of Schreiben is not used.
  const bool changed = fTexte[aWert] != aValue;
  fTexte[aWert] = aValue;
  const TSchluessel* z = Zeile(P(aWert));
  if (changed && z) Schreiben(z->Datei, z->Section, z->Key, aValue);
}

void TConfigWerte::Set(TSchalter aWert, bool aValue) {
  const bool changed = fSchalter[aWert] != aValue;
  fSchalter[aWert] = aValue;
  const TSchluessel* z = Zeile(P(aWert));
  if (changed && z) Schreiben(z->Datei, z->Section, z->Key, SchalterText(aValue));
}

void TConfigWerte::Set(TZahl aWert, int aValue) {
  const bool changed = fZahlen[aWert] != aValue;
  fZahlen[aWert] = aValue;
  const TSchluessel* z = Zeile(P(aWert));
  if (changed && z) Schreiben(z->Datei, z->Section, z->Key, QString::number(aValue));
}

void TConfigWerte::Set(TReal aWert, double aValue) {
  const TSchluessel* z = Zeile(P(aWert));
  // For example, Set(A4LinksListenCM, …) changes neither memory nor file.
  if (z && z->Regel == TRegel::NurLesen) return;
  const bool changed = fReals[aWert] != aValue;
  fReals[aWert] = aValue;
  // Written with FloatToIniText, the form LesenReal reads back.
  if (changed && z) Schreiben(z->Datei, z->Section, z->Key, TIniFileUtils::FloatToIniText(aValue));
}

// Read afresh each time: the printer sections are kept by the printer catalogue.
QString TConfigWerte::Schacht(TText aWert) const {
  const TSchachtKey* s = SchachtKey(aWert);
  if (!s) return QString();
  const QString drucker = fTexte[AuftragsPrinter];
  QString name;
  // The printer's own key comes first, then the "AUSGABE" key; the result is empty when both are
  // missing.
  if (!drucker.isEmpty()) name = Lesen(Data, drucker, s->DruckerKey, QString());
  if (name.isEmpty()) name = Lesen(Data, cAusgabe, s->AusgabeKey, QString());
  return name;
}

void TConfigWerte::SetSchacht(TText aWert, const QString& aValue) {
  const TSchachtKey* s = SchachtKey(aWert);
  // Memory is updated in every case. An empty name is not written, so the file, and with it Get,
  // keeps the old name.
  fTexte[aWert] = aValue;
  if (!s || aValue.isEmpty()) return;
  const QString drucker = fTexte[AuftragsPrinter];
  // Writes to the printer's section when there is an order printer, else to "AUSGABE".
  if (!drucker.isEmpty())
    Schreiben(Data, drucker, s->DruckerKey, aValue);
  else
    Schreiben(Data, cAusgabe, s->AusgabeKey, aValue);
}

bool TConfigWerte::ZweiterSchachtSwitchLaden(const QString& aPrintername) {
  // Only the exact trimmed text "1" turns the switch on, and there is no "AUSGABE" fallback here.
  fZweiterSchachtSwitch = Lesen(Data, aPrintername, cZweiterSchachtSwitch, QString()) == "1";
  return fZweiterSchachtSwitch;
}

// The file is written first. Memory takes aValue even when the write fails.
void TConfigWerte::ZweiterSchachtSwitchSichern(const QString& aPrintername, bool aValue) {
  Schreiben(Data, aPrintername, cZweiterSchachtSwitch, SchalterText(aValue));
  fZweiterSchachtSwitch = aValue;
}

// --- legal form --------------------------------------------------------------------------

namespace {

// The first match in table order wins. Example: "Muster AG" gives "AG" through " AG".
// "Baugenossenschaft Nord" gives "Genossenschaft" through the case-blind "Genossen". A name
// matching nothing gives "Einzelfirma".
QString RechtsformAusName(const QString& aName) {
  struct TForm {
    const char* Teil;
    Qt::CaseSensitivity Fall;
    const char* Form;
  };
  // "Genossen" in any case: the word usually sits inside a longer one
  // ("Baugenossenschaft"); the short forms only as written.
  static const TForm cFormen[] = {
      {" GmbH", Qt::CaseSensitive, "GmbH"},
      {" AG", Qt::CaseSensitive, "AG"},
      {" KLG", Qt::CaseSensitive, "KLG"},
      {" Kollektiv", Qt::CaseSensitive, "KLG"},
      {" Kommandit", Qt::CaseSensitive, "Kommanditgesellschaft"},
      {"Genossen", Qt::CaseInsensitive, "Genossenschaft"},
      {"Gen.", Qt::CaseSensitive, "Genossenschaft"},
  };
  for (const TForm& f : cFormen)
    if (aName.contains(QLatin1String(f.Teil), f.Fall)) return QLatin1String(f.Form);
  return QStringLiteral("Einzelfirma");
}

}  // namespace

QString TConfigWerte::FirmenRechtsform() const {
  // A stored form wins. Otherwise the form is derived from the company name and written back, so
  // later calls find the stored form.
  QString stored = Lesen(Data, "Mandant", "FirmenRechtsform", QString());
  if (!stored.isEmpty()) return stored;
  const QString name = Lesen(Data, "Mandant", "MandantName", QString());
  // With no name or "unbekannt", nothing is derived or written.
  if (name.isEmpty() || name == "unbekannt") return QString();
  QString form = RechtsformAusName(name);
  Schreiben(Data, "Mandant", "FirmenRechtsform", form);
  return form;
}

// --- tidying the settings files ------------------------------------------------------------

namespace {

// Every "PRINTER" key, from the last to the first, goes to "AUSGABE" unless that
// already has a value; the "PRINTER" key goes in any case.
void PrinterNachAusgabe(const QString& aFile) {
  const TIniFileUtils ini;
  const QStringList keys = profile::Keys(aFile, "PRINTER");
  // Each key is read with LoadFromIni. It is copied only when "AUSGABE" has no value and the
  // "PRINTER" value is not empty. Example: PRINTER X=1 and AUSGABE X=0 leave AUSGABE at 0, while X
  // still leaves "PRINTER".
  for (qsizetype i = keys.size() - 1; i >= 0; --i) {
    const QString& key = keys.at(i);
    const QString value = ini.LoadFromIni(aFile, "PRINTER", key, QString());
    if (ini.LoadFromIni(aFile, cAusgabe, key, QString()).isEmpty() && !value.isEmpty())
      ini.SaveToIni(aFile, cAusgabe, key, value);
    ini.DeleteIniZeile(aFile, "PRINTER", key);
  }
}

}  // namespace

void TConfigWerte::ConfigLumoIniBereinigen() const {
  try {
    const QString file = Datei(Lumo);
    // Without a file name or an existing file, nothing is done.
    if (file.isEmpty() || !fs::FileExists(file)) return;
    PrinterNachAusgabe(file);
    const TIniFileUtils ini;
    for (const char* key : {"TESTMODUSLEVEL", "ENTWICKLERMODUS"})
      ini.DeleteIniZeile(file, "GENERAL", key);
    for (const char* key : {"LastFormCreated", "LastFormActivated"})
      ini.DeleteIniZeile(file, "Application", key);
    // These four keys are removed only when LumoOr reports IsDevelopeur.
    if (LumoOr(&TLumo::IsDevelopeur))
      for (const char* key : {"LastDestroyedFormDate", "LastCreatedUnitDate",
                              "LastDestroyedUnitDate", "LastStartedProgramTitle"})
        ini.DeleteIniZeile(file, "Application", key);
  } catch (const std::exception&) {
    // Any exception ends the tidying at that point; only developers hear of it.
    DeveloperBeep();
  }
}

void TConfigWerte::ConfigDataIniBereinigen() const {
  try {
    const QString file = Datei(Data);
    if (file.isEmpty() || !fs::FileExists(file)) return;
    const TIniFileUtils ini;
    // The "DeziMM" keys are deleted before the move, so none of them reaches "AUSGABE".
    for (const QString& key : profile::Keys(file, "PRINTER"))
      if (key.contains("DeziMM", Qt::CaseInsensitive)) ini.DeleteIniZeile(file, "PRINTER", key);
    PrinterNachAusgabe(file);
  } catch (const std::exception&) {
    DeveloperBeep();
  }
}
