#pragma once
// The hand-over file "Zahlschein.ini": the calling program writes one bill into
// its section "ZAHLSCHEIN" before it starts us. One table in the .cpp names, per
// key, the bill-record field it fills and that field's size, its defaults, its
// kind and who uses it; the bill record's fields come from the same table.
// LeseZahlscheinDatei reads the file once into TZahlscheinDatei, a plain value
// that the window and the bill module share; nothing else reads the file.

#include <QString>
#include <array>
#include <cstddef>
#include <optional>
#include <span>

// One per row of the table, in its order.
enum class TZahlscheinWert {
  IBAN,
  QRIBAN,
  EmpfaengerName,
  EmpfaengerZeile2,
  EmpfaengerZeile3,
  KundenNummer,
  KundenName,
  KundenZusatz,
  KundenStrasse,
  KundenPlzOrtschaft,
  AbsenderName,
  AbsenderZeile2,
  AbsenderZeile3,
  RechnungsDatum,
  DruckNr,
  TotalBetrag,
  ReferenzNr,
  MitReferenz,
  BankSwitch,
  BildAufEsSwitch,
  MitBetragSwitch,
  EsSeitenStopp,
  EsAusgabeStopp,
  EsPdfAusgabe,
  EsPdfAusgabeSilent,
  Sprache,
  Waehrung,
  Anzahl
};

enum class TZahlscheinArt {
  Text,      // as written; the default only for a missing key
  Ganzzahl,  // an integer, 0 off and any other on; anything else gives the default
  Schalter,  // a switch word of the settings files (ON/YES/1, OFF/NO/0); else the default
  OhneKey,   // a record field that no key fills as it is
};

// How a record field is filled; "Gefiltert": the key's text through the text filter.
enum class TZahlscheinRegel {
  Gefiltert,
  Keine,            // no record field, or one that stays empty
  Iban,             // with MitReferenz the QR-IBAN when given, else the IBAN; without blanks
  Referenz,         // with MitReferenz: from the account, DruckNr and KundenNummer
  DatumHeute,       // default: today in the suite's date form
  Betrag,           // empty for "0.00" or nothing, which also clears the with-amount wish
  BetragVorhanden,  // default: on when TotalBetrag is neither empty nor "0.00"
};

// Who uses a row's value.
enum TZahlscheinNutzer : unsigned {
  znRekord = 1,   // the bill record
  znModul = 2,    // the later steps of the bill module (QR code, report)
  znFenster = 4,  // the main window: run switches, amount box, PDF file name
};

struct TZahlscheinZeile {
  TZahlscheinWert fWert;
  const char* fKey;      // nullptr: none
  const char* fFeld;     // bill-record field; nullptr: none
  int fGroesse;          // of the field: a longer value is cut when stored
  const char* fVorgabe;  // flags and switches: "1" on, "0" off
  // Where the window reads a text: trimmed, and this default also for an empty value.
  const char* fVorgabeFenster;
  TZahlscheinArt fArt;
  TZahlscheinRegel fRegel;
  unsigned fNutzer;
};

std::span<const TZahlscheinZeile> ZahlscheinZeilen();
const TZahlscheinZeile& ZahlscheinZeile(TZahlscheinWert aWert);

// The hand-over file as read once; changes made to it afterwards are not seen.
struct TZahlscheinDatei {
  QString fPfad;
  bool fVorhanden = false;  // the file was there and was read
  // Per row: the value as the settings files give it; none for a missing key.
  std::array<std::optional<QString>, std::size_t(TZahlscheinWert::Anzahl)> fGelesen;

  std::optional<QString> Gelesen(TZahlscheinWert aWert) const;
  // As the bill record takes it: the row's default only for a missing key.
  QString Text(TZahlscheinWert aWert) const;
  // As the window takes it: trimmed; the window's default also for an empty value.
  QString TextFenster(TZahlscheinWert aWert) const;
  // A flag or switch by its row's kind and default.
  bool Schalter(TZahlscheinWert aWert) const;
};

// A missing file gives every default, without opening anything.
TZahlscheinDatei LeseZahlscheinDatei(const QString& aPfad);
