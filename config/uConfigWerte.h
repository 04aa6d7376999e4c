#pragma once
// TConfigWerte: the suite-wide store of print-layout, printer and behaviour
// settings. Loaded once from the data settings file (settings of one data set)
// and then the suite settings file (settings of the installation); every value
// is a property named below, read with Get and assigned with Set, which writes
// it back to its file only when it changed.
//
// One table in the .cpp names, per property, its file, section, key, default
// and older key; loading and writing both go through it. Positions and sizes
// ending in "CM" are centimetres on an A4 page; "CM2020" is their second
// generation in section "AUSGABE2020".

#include <QString>
#include <array>

class TConfigWerte {
 public:
  enum TText {
    AuftragsPrinter,
    OrtZumDatum,  // loaded with ", " appended when not empty
    KopienAnzahlIN,
    KopienAnzahlAU,
    KopienAnzahlBE,
    KopienAnzahlBR,
    KopienAnzahlFA,
    KopienAnzahlGU,
    KopienAnzahlKA,
    KopienAnzahlLI,
    KopienAnzahlMA,
    KopienAnzahlOF,
    // Paper trays: read afresh from the data settings file at every Get.
    ErsterSchacht,
    ZweiterSchacht,
    DritterSchacht,
    AuftragsRabattStandard,
    LieferStandard,
    ReferenzStandard,
    ProzentStandard,
    KleberAllPrinter,
    AdressKleberAllFontName,
    ArtikelKleberAllFontName,
    KleberAllPapierFormatString,
    LastPrinter,
    KleberA4Printer,
    TextCount
  };

  enum TSchalter {
    DruckBEPreise,
    DruckINPreise,
    DruckAUArtiNr,
    DruckBEArtiNr,
    DruckFAArtiNr,
    DruckGUArtiNr,
    DruckINArtiNr,
    DruckKAArtiNr,
    DruckLIArtiNr,
    DruckMAArtiNr,
    DruckOFArtiNr,
    KerMitBilanz,
    DruckLieferDatumFett,
    DruckLieferDatumUnterstrichen,
    DruckTitelFett,
    DruckTitelUnterstrichen,
    DruckTitelGroesser,
    DruckZusatzFett,
    CouvertFensterLinks,
    Rochade,
    DruckLIPreise,
    CheckSeitenStopp,
    AdressKleberPP,
    AdressKleberTelefonnummer,
    AdressKleberDuplikator,
    ArtikelKleberDuplikator,
    DruckAbsenderFett,
    DruckZusatzUnterstrichen,
    DruckArtikelNormalFett,
    TextblockAlleGanzUnten,
    DruckAbsenderGrossschrift,
    EinzahlungsscheinAlsPDF,
    AdressKleberMiniAbsender,
    CheckStoppVorEsDruck,
    Fremdwaehrung,
    SecurityEditCheck,
    Zweitsprache,
    ArtikelLager,
    ArtikelPackEinheit,
    KasseTransitPositionen,
    Lagerabgang,
    MiniAbsender,
    LandCodePrint,
    TelefonOfferten,
    TelefonLieferschein,
    AdressMitUmsatzAusgabe,
    AdressKleberSchalter,
    ArtikelKleberSchalter,
    ArtikelKleberAllFontBold,
    GruppenTotalDrucken,
    KleberEinzelAllQuerDruck,
    EmbedFontsPDF,
    NameVorname,
    ExtraSchrift,
    GruppenTotalHinten,
    TelefonAuftragsbestaetigungen,
    ArtikelUmsatzEinzelQuer,
    AdressUmsatzEinzelQuer,
    Bild1SchwarzWeiss,
    NettoImGruppenTotalDrucken,
    ArtikelKleberMiniAbsender,
    PapiereinzugDynamisch,
    SchalterCount
  };

  enum TZahl {
    A4ZeilenAnzahl,
    LeerzeichenAnzahlFuerMemoEinruecken,
    AdressKleberTypPosition,
    ArtikelKleberTypPosition,
    ObenStartC4,
    ZeilenHoeheCouvert,
    ObenStartC5,
    AdresslisteFontSize,
    AdressKleberFontSize,  // loaded for the suite's label printouts
    ArtikelKleberA4FontSize,
    AdressKleberA4FontSize,
    AdressKleberEinzelFontSize,
    ArtikelKleberEinzelFontSize,
    AdressKleberA4AnzahlInBreite,
    AdressKleberA4AnzahlInHoehe,
    ArtikelKleberA4AnzahlInBreite,
    ArtikelKleberA4AnzahlInHoehe,
    ZahlCount
  };

  enum TReal {
    RandObenCM,
    RandUntenCM,
    A4LinksCM,
    A4LinksListenCM,  // read-only
    BildLinksCM,
    BildObenCM,
    Bild2LinksCM,
    Bild2ObenCM,
    LinksAbsenderCM,
    ObenAbsenderCM,
    PosMWSTNummerCM,
    ObenMWSTNummerCM,
    PosAdresseCM,
    ObenAdresseCM,
    PosDatumCM,
    ObenDatumCM,
    StartZeilenCM,
    PosBeschreibungCM,
    PosNummerCM,
    PosMengeCM,
    PosPreisCM,
    PosTotalCM,  // never more than 19.0
    PosLinienCM,
    PosLieferdatumKorrCM,
    A4LinksCM2020,
    BildLinksCM2020,
    BildObenCM2020,
    Bild2LinksCM2020,
    Bild2ObenCM2020,
    LinksAbsenderCM2020,
    ObenAbsenderCM2020,
    PosMWSTNummerCM2020,
    ObenMWSTNummerCM2020,
    PosAdresseCM2020,
    ObenAdresseCM2020,
    PosDatumCM2020,
    ObenDatumCM2020,
    ObenTitelCM2020,
    KleberEinzelRandOben,
    KleberEinzelRandLinks,
    KleberPapierFormatBreite,
    KleberPapierFormatHoehe,
    ZeilenHoehe,
    KleberEinzelZeilenHoehe,  // loaded for the suite's label printouts
    KleberA4RandLinks,
    KleberA4RandOben,
    AdressKleberEinzelHoeheAufA4,
    ArtikelKleberEinzelHoeheAufA4,
    AdressKleberEinzelBreiteAufA4,
    ArtikelKleberEinzelBreiteAufA4,
    AdressKleberA4ZoomProzent,  // a percentage
    RealCount
  };

  // Inited false, then InitNew.
  TConfigWerte();

  // Loads every value: the data settings file, then, when that worked, the suite
  // settings file and the swap adjustment. Inited tells whether both worked.
  void InitNew();
  bool Inited() const { return fInited; }

  QString Get(TText aWert) const;
  bool Get(TSchalter aWert) const { return fSchalter[aWert]; }
  int Get(TZahl aWert) const { return fZahlen[aWert]; }
  double Get(TReal aWert) const;

  // The field takes the value in any case; its file only when it changed.
  // A tray name goes to the order printer's section when one is set, else to
  // "AUSGABE"; an empty tray name is only cleared in memory.
  void Set(TText aWert, const QString& aValue);
  void Set(TSchalter aWert, bool aValue);
  void Set(TZahl aWert, int aValue);
  // A4LinksListenCM is read-only: assigning it does nothing.
  void Set(TReal aWert, double aValue);

  // The mandant's legal form, derived from its name when not stored, and then stored.
  QString FirmenRechtsform() const;

  // The order printer's second-tray switch in that printer's section of the data
  // settings file ("1" is on); the result becomes the current switch.
  bool ZweiterSchachtSwitchLaden(const QString& aPrintername);
  void ZweiterSchachtSwitchSichern(const QString& aPrintername, bool aValue);

  // Move the old "PRINTER" keys to "AUSGABE" and drop keys nobody reads any more.
  void ConfigLumoIniBereinigen() const;
  void ConfigDataIniBereinigen() const;

 private:
  void ZeilenLaden(bool aSuite);
  bool LadenData();
  bool LadenLumo();
  void SchaechteLaden();
  void RochadeAnpassen();
  QString Schacht(TText aWert) const;
  void SetSchacht(TText aWert, const QString& aValue);

  bool fInited = false;
  bool fZweiterSchachtSwitch = false;
  std::array<QString, TextCount> fTexte;
  std::array<bool, SchalterCount> fSchalter{};
  std::array<int, ZahlCount> fZahlen{};
  std::array<double, RealCount> fReals{};
};
