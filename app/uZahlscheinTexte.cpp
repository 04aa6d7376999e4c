/*
 * Turns a language code into a TSprache and, for a language, lists every template object that has
 * a fixed text together with that text. cTexte is indexed first by text and then by the integer
 * value of TSprache, so its columns must follow the enum's order. cObjekte links object names to
 * texts, and several objects share one text, such as tZahlbarDurch for both Memo8 and Memo1. The
 * class has no state; every call is a lookup in constant tables.
 */
#include "app/uZahlscheinTexte.h"

#include <iterator>

#include "platform/rtl/uRtl.h"

namespace {

// Each value is a row of cTexte; tAnzahlTexte sizes the table, so a new text needs a row there as
// well.
enum TText {
  tEmpfangsschein,
  tZahlteil,
  tKontoZahlbarAn,
  tReferenz,
  tZusaetzlicheInformationen,
  tZahlbarDurch,
  tZahlbarDurchNameAdresse,
  tWaehrung,
  tBetrag,
  tAnnahmestelle,
  tRechnungsdaten,
  tRechnungsNummer,
  tVom,
  tAnzahlTexte
};

// Columns in the order of TSprache: German, French, Italian, English. Up to
// tAnnahmestelle the wording of the Swiss QR-bill's multilingual headings; the
// last three are the invoice block's and the additional information's own.
// clang-format off
const char* const cTexte[tAnzahlTexte][4] = {
    {"Empfangsschein", "Récépissé", "Ricevuta", "Receipt"},
    {"Zahlteil", "Section paiement", "Sezione pagamento", "Payment part"},
    {"Konto / Zahlbar an", "Compte / Payable à", "Conto / Pagabile a", "Account / Payable to"},
    {"Referenz", "Référence", "Riferimento", "Reference"},
    {"Zusätzliche Informationen", "Informations supplémentaires", "Informazioni supplementari",
     "Additional information"},
    {"Zahlbar durch", "Payable par", "Pagabile da", "Payable by"},
    {"Zahlbar durch (Name/Adresse)", "Payable par (nom/adresse)", "Pagabile da (nome/indirizzo)",
     "Payable by (name/address)"},
    {"Währung", "Monnaie", "Valuta", "Currency"},
    {"Betrag", "Montant", "Importo", "Amount"},
    {"Annahmestelle", "Point de dépôt", "Punto di accettazione", "Acceptance point"},
    {"Rechnungsdaten für QR-Code", "Données de facturation pour le code QR",
     "Dati di fatturazione per il codice QR", "Billing data for the QR code"},
    {"Rechnungs-Nummer:", "Facture n°:", "Fattura n.:", "Invoice no.:"},
    {"vom:", "du:", "del:", "Date:"},
};
// clang-format on

struct TObjekt {
  const char* fName;
  TText fText;
};

// The template's objects with a fixed text: invoice block, receipt, payment part.
const TObjekt cObjekte[] = {
    {"Memo6", tRechnungsdaten},
    {"Memo10", tRechnungsNummer},
    {"Memo11", tVom},
    {"Memo8", tZahlbarDurch},
    {"TitelEmpfangsschein", tEmpfangsschein},
    {"SubtitelKontoZahlbarAn1", tKontoZahlbarAn},
    {"SubTitelReferenz1", tReferenz},
    {"ZahlbarDurchLeerTitel1", tZahlbarDurchNameAdresse},
    {"Memo1", tZahlbarDurch},
    {"SubTitelWaehrung1", tWaehrung},
    {"SubTitelBetrag1", tBetrag},
    {"SubTitelAnnahmestelle", tAnnahmestelle},
    {"TitelZahlteil", tZahlteil},
    {"SubTitelWaehrung2", tWaehrung},
    {"SubTitelBetrag2", tBetrag},
    {"SubtitelKontoZahlbarAn2", tKontoZahlbarAn},
    {"SubTitelReferenz2", tReferenz},
    {"SubTitelZusatzInfo2", tZusaetzlicheInformationen},
    {"MemoRechnungsNummer", tRechnungsNummer},
    {"MemoVom", tVom},
    {"ZahlbarDurchLeerTitel2", tZahlbarDurchNameAdresse},
    {"SubTitelZahlbarDurch2", tZahlbarDurch},
};

struct TCode {
  const char* fCode;
  TSprache fSprache;
};

// The one-letter codes of the suite and the two-letter codes of ISO 639.
const TCode cCodes[] = {
    {"D", TSprache::Deutsch},       {"DE", TSprache::Deutsch},    {"F", TSprache::Franzoesisch},
    {"FR", TSprache::Franzoesisch}, {"I", TSprache::Italienisch}, {"IT", TSprache::Italienisch},
    {"E", TSprache::Englisch},      {"EN", TSprache::Englisch},
};

}  // namespace

std::optional<TSprache> TZahlscheinTexte::SpracheAus(const QString& aCode) {
  // Trimmed and upper-cased before matching, so " fr " becomes "FR" and gives Französisch;
  // anything not in cCodes, the empty text included, gives nothing.
  const QString Code = rtl::UpperCase(rtl::Trim(aCode));
  for (const TCode& c : cCodes)
    if (Code == QLatin1String(c.fCode)) return c.fSprache;
  return std::nullopt;
}

TSprache TZahlscheinTexte::Sprache(const QString& aCode, const QString& aLanguageFDIE) {
  // aCode wins whenever it names a language. With aCode "" and aLanguageFDIE "I" the bill is
  // Italian; with "X" and "X" it is German. Both arguments accept the one-letter and the
  // two-letter forms.
  if (const auto Sprache = SpracheAus(aCode)) return *Sprache;
  if (const auto Sprache = SpracheAus(aLanguageFDIE)) return *Sprache;
  return TSprache::Deutsch;
}

QList<TObjektText> TZahlscheinTexte::ObjektTexte(TSprache aSprache) {
  QList<TObjektText> Liste;
  // The list is sized exactly to the object table.
  Liste.reserve(qsizetype(std::size(cObjekte)));
  // One entry per object, in table order, so a shared text appears once for each object that shows
  // it. Names are read as Latin-1 and texts as UTF-8 because of their accented letters.
  for (const TObjekt& o : cObjekte)
    Liste.append({QString::fromLatin1(o.fName),
                  QString::fromUtf8(cTexte[o.fText][static_cast<int>(aSprache)])});
  return Liste;
}
