/*
 * Holds one table row per TZahlscheinWert and checks at compile time that the rows follow the
 * enum's order, so an enum value can index both the table and the read values directly.
 * LeseZahlscheinDatei reads the file once and keeps, for each row that has a key, the value the
 * section ZAHLSCHEIN gives, or nothing when the key is absent. Text, TextFenster and Schalter each
 * combine that kept value with the row's defaults and rule in their own way. Schalter for a
 * BetragVorhanden row reads TotalBetrag through TextFenster, so the amount decides that switch's
 * default.
 */
#include "app/uZahlscheinDatei.h"

#include <exception>

#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/profile/uProfileText.h"
#include "platform/rtl/uRtl.h"

namespace {

using W = TZahlscheinWert;
using A = TZahlscheinArt;
using R = TZahlscheinRegel;

// Every key is looked up in this one section; keys in other sections are never seen.
const QString cSection = QStringLiteral("ZAHLSCHEIN");
// No value holds a line break: a lookup that gives one found no key.
const QString cFehlt = QStringLiteral("\n");

// Short names for the table's last column; a row used by several parts ORs them together, as in
// Rekord | Fenster.
constexpr unsigned Rekord = znRekord;
constexpr unsigned Modul = znModul;
constexpr unsigned Fenster = znFenster;

// One row per key, and one per record field that no key fills as it is. The
// record's fields are those named here, in this order.
// clang-format off
constexpr TZahlscheinZeile cZeilen[] = {
  // value                  key                   record field          size default               window's default kind        rule                 used by
  {W::IBAN,                 "IBAN",               "EmpfaengerIBAN",     45,  "",                   nullptr,     A::Text,     R::Iban,             Rekord},
  {W::QRIBAN,               "QRIBAN",             "EmpfaengerIBAN",     45,  "",                   nullptr,     A::Text,     R::Iban,             Rekord},
  {W::EmpfaengerName,       nullptr,              "EmpfaengerName",     45,  "",                   nullptr,     A::OhneKey,  R::Keine,            Rekord},
  {W::EmpfaengerZeile2,     nullptr,              "EmpfaengerZeile2",   45,  "",                   nullptr,     A::OhneKey,  R::Keine,            Rekord},
  {W::EmpfaengerZeile3,     nullptr,              "EmpfaengerZeile3",   45,  "",                   nullptr,     A::OhneKey,  R::Keine,            Rekord},
  {W::KundenNummer,         "KundenNummer",       "KundenNummer",       20,  "0",                  nullptr,     A::Text,     R::Gefiltert,        Rekord},
  {W::KundenName,           "KundenName",         "KundenName",         45,  "MusterKundenName",   nullptr,     A::Text,     R::Gefiltert,        Rekord},
  {W::KundenZusatz,         "KundenZusatz",       "KundenZusatz",       45,  "",                   nullptr,     A::Text,     R::Gefiltert,        Rekord},
  {W::KundenStrasse,        "KundenStrasse",      "KundenStrasse",      45,  "MusterKundenStrasse", nullptr,    A::Text,     R::Gefiltert,        Rekord},
  {W::KundenPlzOrtschaft,   "KundenPlzOrtschaft", "KundenPlzOrtschaft", 45,  "8888 Musterhausen",  nullptr,     A::Text,     R::Gefiltert,        Rekord},
  {W::AbsenderName,         "AbsenderName",       "AbsenderName",       45,  "",                   nullptr,     A::Text,     R::Gefiltert,        Rekord},
  {W::AbsenderZeile2,       "AbsenderZeile2",     "AbsenderZeile2",     45,  "",                   nullptr,     A::Text,     R::Gefiltert,        Rekord},
  {W::AbsenderZeile3,       "AbsenderZeile3",     "AbsenderZeile3",     45,  "",                   nullptr,     A::Text,     R::Gefiltert,        Rekord},
  {W::RechnungsDatum,       "RechnungsDatum",     "RechnungsDatum",     15,  "",                   nullptr,     A::Text,     R::DatumHeute,       Rekord},
  {W::DruckNr,              "DruckNr",            "DruckNr",            20,  "MusterDruckNr",      "123456789", A::Text,     R::Gefiltert,        Rekord | Fenster},
  {W::TotalBetrag,          "TotalBetrag",        "TotalBetrag",        45,  "",                   "",          A::Text,     R::Betrag,           Rekord | Fenster},
  {W::ReferenzNr,           nullptr,              "ReferenzNr",         45,  "",                   nullptr,     A::OhneKey,  R::Referenz,         Rekord},
  {W::MitReferenz,          "MitReferenz",        nullptr,              0,   "0",                  nullptr,     A::Ganzzahl, R::Keine,            Rekord | Modul},
  {W::BankSwitch,           "BankSwitch",         nullptr,              0,   "1",                  nullptr,     A::Ganzzahl, R::Keine,            Modul},
  {W::BildAufEsSwitch,      "BildAufEsSwitch",    nullptr,              0,   "0",                  nullptr,     A::Ganzzahl, R::Keine,            Modul},
  {W::MitBetragSwitch,      "MitBetragSwitch",    nullptr,              0,   "0",                  nullptr,     A::Schalter, R::BetragVorhanden,  Fenster},
  {W::EsSeitenStopp,        "EsSeitenStopp",      nullptr,              0,   "1",                  nullptr,     A::Schalter, R::Keine,            Fenster},
  {W::EsAusgabeStopp,       "EsAusgabeStopp",     nullptr,              0,   "1",                  nullptr,     A::Schalter, R::Keine,            Fenster},
  {W::EsPdfAusgabe,         "EsPdfAusgabe",       nullptr,              0,   "1",                  nullptr,     A::Schalter, R::Keine,            Fenster},
  {W::EsPdfAusgabeSilent,   "EsPdfAusgabeSilent", nullptr,              0,   "0",                  nullptr,     A::Schalter, R::Keine,            Fenster},
  {W::Sprache,              "Sprache",            nullptr,              0,   "",                   nullptr,     A::Text,     R::Keine,            Modul},
  {W::Waehrung,             "Waehrung",           nullptr,              0,   "CHF",                nullptr,     A::Text,     R::Keine,            Modul},
};
// clang-format on

constexpr bool InOrder() {
  // Each row's fWert must equal its position, because ZahlscheinZeile and fGelesen take the enum
  // value as an index; a row out of place would hand out another row's key and defaults.
  for (std::size_t i = 0; i < std::size(cZeilen); ++i)
    if (cZeilen[i].fWert != W(i)) return false;
  // The count must match too, so a value added to the enum without its own row stops the build.
  return std::size(cZeilen) == std::size_t(W::Anzahl);
}
static_assert(InOrder(), "one row per value, in the order of TZahlscheinWert");

}  // namespace

// The whole table, in enum order.
std::span<const TZahlscheinZeile> ZahlscheinZeilen() { return cZeilen; }

const TZahlscheinZeile& ZahlscheinZeile(TZahlscheinWert aWert) {
  // Safe to index only because of the static_assert above; aWert must be below Anzahl.
  return cZeilen[std::size_t(aWert)];
}

std::optional<QString> TZahlscheinDatei::Gelesen(TZahlscheinWert aWert) const {
  // Empty when the key was absent, when there was no file, or when reading failed.
  return fGelesen[std::size_t(aWert)];
}

QString TZahlscheinDatei::Text(TZahlscheinWert aWert) const {
  // Only an absent key gives the default; "KundenName=" yields "" and not "MusterKundenName".
  return Gelesen(aWert).value_or(QString::fromUtf8(ZahlscheinZeile(aWert).fVorgabe));
}

QString TZahlscheinDatei::TextFenster(TZahlscheinWert aWert) const {
  // A missing key is treated like an empty value here.
  const QString Wert = rtl::Trim(Gelesen(aWert).value_or(QString()));
  const char* Vorgabe = ZahlscheinZeile(aWert).fVorgabeFenster;
  // DruckNr written as "  " gives "123456789"; a row whose window default is nullptr returns the
  // trimmed value, even when it is empty.
  return Wert.isEmpty() && Vorgabe ? QString::fromUtf8(Vorgabe) : Wert;
}

bool TZahlscheinDatei::Schalter(TZahlscheinWert aWert) const {
  const TZahlscheinZeile& Zeile = ZahlscheinZeile(aWert);
  // Only the exact text "1" makes the row's default on.
  bool Vorgabe = QByteArrayView(Zeile.fVorgabe) == "1";
  // For this rule the default follows the amount: "1949.75" turns it on, while " 0.00 " (trimmed
  // to "0.00") or a missing amount turns it off. The test compares text, so "0" still counts as an
  // amount.
  if (Zeile.fRegel == R::BetragVorhanden) {
    const QString Betrag = TextFenster(W::TotalBetrag);
    Vorgabe = !Betrag.isEmpty() && Betrag != "0.00";
  }
  const QString Wert = Gelesen(aWert).value_or(QString());
  // A missing key arrives here as an empty text, so the switch falls back to Vorgabe.
  if (Zeile.fArt == A::Schalter) return profile::SwitchFromText(Wert, Vorgabe);
  int Zahl = 0;
  // Any integer other than 0 is on, for example "2"; "0" is off; a missing key or a text such as
  // "ja" gives the default.
  return rtl::TryStrToInt(Wert, Zahl) ? Zahl != 0 : Vorgabe;
}

TZahlscheinDatei LeseZahlscheinDatei(const QString& aPfad) {
  TZahlscheinDatei Datei;
  Datei.fPfad = aPfad;
  try {
    // Returns with fVorhanden false and every value empty, so all accessors give defaults and
    // nothing is opened.
    if (aPfad.isEmpty() || !fs::FileExists(aPfad)) return Datei;
    const profile::TReadOnce Ini(aPfad);
    for (const TZahlscheinZeile& Zeile : cZeilen) {
      // Rows without a key, such as ReferenzNr, are skipped and stay empty.
      if (!Zeile.fKey) continue;
      // The line-break default tells a missing key from an empty one, because no value that is
      // read holds a line break.
      const QString Wert = Ini.ReadString(cSection, QString::fromUtf8(Zeile.fKey), cFehlt);
      if (Wert != cFehlt) Datei.fGelesen[std::size_t(Zeile.fWert)] = Wert;
    }
    // Set only once every key has been read, so a throw leaves it false.
    Datei.fVorhanden = true;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    // Partly read values are dropped so that a failed read gives the defaults everywhere, not a
    // mix; fPfad is kept.
    Datei.fGelesen = {};
  }
  return Datei;
}
