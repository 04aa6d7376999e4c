/*
 * Tests TSwissQRPayload, which turns a TSwissQRBillDaten bill record into the 31 payload lines of
 * a Swiss QR bill, joins them into text and checks them against the bill rules. The usual path is
 * Zeilen to build the lines, Pruefen on those lines, then Text for the symbol; SplitStrasseNr,
 * SplitPlzOrt, BetragImQRCode and Referenz are also tested alone. The table tests start from
 * Beispiel or Gueltig and apply a lambda that changes only what the case needs, so each
 * expectation lists just what differs. The last test encodes the text with libqrencode and reads
 * it back with ZXingReader when that tool is installed.
 */
#include "app/uSwissQRPayload.h"

#include <gtest/gtest.h>
#include <qrencode.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

namespace {

// Converts to std::string so failing comparisons print the text itself.
std::string S(const QString& a) { return a.toStdString(); }

// Numbers lines from 1 and quotes each, so a wrong line count shows every produced line, empty
// ones included; {"SPC", ""} prints 1: "SPC" and 2: "".
std::string Zeigen(const QStringList& aZeilen) {
  QString Text;
  for (int i = 0; i < aZeilen.size(); ++i)
    Text += QString::number(i + 1) + ": \"" + aZeilen.at(i) + "\"\n";
  return S(Text);
}

// The bill of the worked example: creditor Muster AG, debtor Hans Beispiel.
TSwissQRBillDaten Beispiel() {
  TSwissQRBillDaten d;
  // These check digits are wrong, so Pruefen refuses this bill; tests that need a passing bill use
  // Gueltig.
  d.fEmpfaengerIBAN = "CH12 3456 7890 1234 5678 9";
  d.fAbsenderName = "Muster AG";
  d.fAbsenderZeile2 = "Bahnhofstrasse 12a";
  d.fAbsenderZeile3 = "8000 Zuerich";
  d.fKundenName = "Hans Beispiel";
  d.fKundenStrasse = "Dorfweg 3";
  d.fKundenPlzOrtschaft = "3000 Bern";
  d.fTotalBetrag = "150.00";
  // With fMitBetrag false the amount line stays empty even when fTotalBetrag is set.
  d.fMitBetrag = true;
  // fDruckNr and fRechnungsDatum fill the message line as ": 4711 / 31.05.2024".
  d.fDruckNr = "4711";
  d.fRechnungsDatum = "31.05.2024";
  return d;
}

// A bill a bank accepts: the example with an account whose check digits are right.
TSwissQRBillDaten Gueltig() {
  TSwissQRBillDaten d = Beispiel();
  // Replaces only the account; every other field stays as in Beispiel.
  d.fEmpfaengerIBAN = "CH93 0076 2011 6238 5295 7";
  return d;
}

// Works on a copy and returns it, so a caller's bill stays unchanged. The QR-IBAN and QR reference
// go together: the rules refuse either one alone. The reference equals what Referenz builds for
// this account from "4711" and "123".
TSwissQRBillDaten MitReferenz(TSwissQRBillDaten d) {
  d.fEmpfaengerIBAN = "CH44 3199 9123 0008 8901 2";
  d.fMitReferenz = true;
  d.fReferenzNr = "00 00000 00000 01230 00000 47116";
  return d;
}

// ---------------------------------------------------------------------------

// The characters of a line without the blanks and commas that separate its
// parts, sorted: what a split must keep.
QString Zeichen(const QString& aText) {
  // Sorting makes order irrelevant, which matters when the number comes first: "12 Rue du Lac"
  // splits into "Rue du Lac" and "12", so Strasse + Nr reorders the characters while keeping them
  // all.
  QString t = aText;
  t.remove(' ').remove(',').remove('\t');
  std::sort(t.begin(), t.end());
  return t;
}

// A number of up to 16 characters at the end or start, possibly with letters, a hyphen, slash or
// inner blank, goes into Nr after trimming. Digits in the middle, a longer number or an ambiguous
// tail leave the whole line as the street with Nr empty.
TEST(TSwissQRPayload, SplitStrasseNr) {
  struct TFall {
    const char* Zeile;
    const char* Strasse;
    const char* Nr;
  } const Faelle[] = {
      // number at the end
      {"Bahnhofstrasse 12a", "Bahnhofstrasse", "12a"},
      {"Dorfweg 3", "Dorfweg", "3"},
      {"Weg 3 b", "Weg", "3 b"},
      {"Gasse 12-14", "Gasse", "12-14"},
      {"Hauptstrasse 1234567", "Hauptstrasse", "1234567"},
      {"  Im Feld 7 b  ", "Im Feld", "7 b"},
      {"Hauptstr.5", "Hauptstr.", "5"},
      {"Via S. Gottardo 3/A", "Via S. Gottardo", "3/A"},
      {"Corso Elvezia 10a", "Corso Elvezia", "10a"},
      {"Chemin des Grands-Champs 12a", "Chemin des Grands-Champs", "12a"},
      {"Via Roma, 5", "Via Roma", "5"},
      {"Strasse 1234567890123456", "Strasse", "1234567890123456"},  // 16 characters
      {"12", "", "12"},
      // number at the start
      {"12 Rue du Lac", "Rue du Lac", "12"},
      {"12, rue du Lac", "rue du Lac", "12"},
      {"12bis Rue X", "Rue X", "12bis"},
      {"3-5 Avenue de la Gare", "Avenue de la Gare", "3-5"},
      // no number
      {"Postfach", "Postfach", ""},
      {"Rue du Lac", "Rue du Lac", ""},
      // digits elsewhere, or a number beyond 16 characters: the whole line is the street
      {"Route 66 Nord", "Route 66 Nord", ""},
      {"12 Rue du 3 Mars", "12 Rue du 3 Mars", ""},
      {"Weg 1     x", "Weg 1     x", ""},
      {"Strasse 12345678901234567", "Strasse 12345678901234567", ""},
      {"Weg 3 bis", "Weg 3 bis", ""},
      {"", "", ""},
      {" \t ", "", ""},
  };
  for (const TFall& f : Faelle) {
    SCOPED_TRACE(f.Zeile);
    // Presetting "alt" proves both outputs are overwritten, even for empty input.
    QString Strasse = "alt", Nr = "alt";
    TSwissQRPayload::SplitStrasseNr(f.Zeile, Strasse, Nr);
    EXPECT_EQ(S(Strasse), f.Strasse);
    EXPECT_EQ(S(Nr), f.Nr);
    EXPECT_EQ(S(Zeichen(Strasse + Nr)), S(Zeichen(f.Zeile))) << "a character was lost";
    // Sixteen is also the building-number limit that Pruefen enforces, so a split number can never
    // fail that rule.
    EXPECT_LE(Nr.size(), 16);
  }
}

// Leading digits become the postcode and the rest the town, with CH as country. A prefix is
// matched ignoring case and mapped, e.g. FL to LI and D to DE; an unknown code, no digits behind
// it or two blanks leave the line as town. A lone "8000" becomes the town. The rows pin 9485 and
// 9498 as LI and 9484 and 9499 as CH.
TEST(TSwissQRPayload, SplitPlzOrt) {
  struct TFall {
    const char* Zeile;
    const char* Plz;
    const char* Ort;
    const char* Land;
  } const Faelle[] = {
      {"8000 Zuerich", "8000", "Zuerich", "CH"},
      {"8000Zuerich", "8000", "Zuerich", "CH"},
      {"  3000   Bern  ", "3000", "Bern", "CH"},
      {"8000", "", "8000", "CH"},
      {"Bern", "", "Bern", "CH"},
      {"", "", "", "CH"},
      // country prefixes, in any case, a blank allowed after the hyphen
      {"CH-8000 Zuerich", "8000", "Zuerich", "CH"},
      {"ch-8000 Zuerich", "8000", "Zuerich", "CH"},
      {"CH- 8000 Zuerich", "8000", "Zuerich", "CH"},
      {"LI-9490 Vaduz", "9490", "Vaduz", "LI"},
      {"FL-9490 Vaduz", "9490", "Vaduz", "LI"},
      {"D-78462 Konstanz", "78462", "Konstanz", "DE"},
      {"DE-78462 Konstanz", "78462", "Konstanz", "DE"},
      {"d- 78462 Konstanz", "78462", "Konstanz", "DE"},
      {"A-6900 Bregenz", "6900", "Bregenz", "AT"},
      {"AT-6900 Bregenz", "6900", "Bregenz", "AT"},
      {"F-74100 Annemasse", "74100", "Annemasse", "FR"},
      {"Fr-74100 Annemasse", "74100", "Annemasse", "FR"},
      {"I-22100 Como", "22100", "Como", "IT"},
      {"IT-22100 Como", "22100", "Como", "IT"},
      // not a prefix: another code, no postcode behind it, more than one blank
      {"NL-1011 Amsterdam", "", "NL-1011 Amsterdam", "CH"},
      {"CH-Zuerich", "", "CH-Zuerich", "CH"},
      {"CH-  8000 Zuerich", "", "CH-  8000 Zuerich", "CH"},
      // Liechtenstein's postcodes without a prefix
      {"9485 Nendeln", "9485", "Nendeln", "LI"},
      {"9490 Vaduz", "9490", "Vaduz", "LI"},
      {"9498 Planken", "9498", "Planken", "LI"},
      {"9484 Ort", "9484", "Ort", "CH"},
      {"9499 Ort", "9499", "Ort", "CH"},
      {"94900 Ort", "94900", "Ort", "CH"},
      {"CH-9490 Vaduz", "9490", "Vaduz", "CH"},  // the written prefix counts
  };
  for (const TFall& f : Faelle) {
    SCOPED_TRACE(f.Zeile);
    // Presetting "alt" proves all three outputs are written on every path.
    QString Plz = "alt", Ort = "alt", Land = "alt";
    TSwissQRPayload::SplitPlzOrt(f.Zeile, Plz, Ort, Land);
    EXPECT_EQ(S(Plz), f.Plz);
    EXPECT_EQ(S(Ort), f.Ort);
    EXPECT_EQ(S(Land), f.Land);
  }
}

// Leading zeros before the point are dropped, keeping one zero before it: "00.50" gives "0.50",
// "0100.00" gives "100.00". A value with a sign, separator, no point or nothing before the point
// keeps its zeros, so Pruefen judges it as written.
TEST(TSwissQRPayload, BetragImQRCodeOhneFuehrendeNullen) {
  const struct {
    const char* Betrag;
    const char* ImQRCode;
  } Faelle[] = {
      {"000000012.50", "12.50"},
      {"0.50", "0.50"},
      {"00.50", "0.50"},
      {"150.00", "150.00"},
      {"1000.00", "1000.00"},
      {"0100.00", "100.00"},
      // not an amount: left for the rules to refuse
      {"0012.5", "12.5"},
      {"000", "000"},
      {"0", "0"},
      {".50", ".50"},
      {"-01.00", "-01.00"},
      {"01'500.00", "01'500.00"},
      {"", ""},
  };
  for (const auto& f : Faelle) {
    SCOPED_TRACE(f.Betrag);
    EXPECT_EQ(S(TSwissQRPayload::BetragImQRCode(f.Betrag)), f.ImQRCode);
  }
}

// The reference follows the account: a QR-IBAN takes the QR reference, any
// other account the creditor reference of the same numbers.
TEST(TSwissQRPayload, ReferenzNachKonto) {
  // A QR-IBAN, with or without blanks, yields a 27-digit QR reference grouped 2 plus five groups
  // of 5; any other account, even an empty one, yields an RF creditor reference in groups of four.
  EXPECT_EQ(S(TSwissQRPayload::Referenz("CH44 3199 9123 0008 8901 2", "4711", "123")),
            "00 00000 00000 01230 00000 47116");
  EXPECT_EQ(S(TSwissQRPayload::Referenz("CH4431999123000889012", "4711", "123")),
            "00 00000 00000 01230 00000 47116");
  EXPECT_EQ(S(TSwissQRPayload::Referenz("CH93 0076 2011 6238 5295 7", "4711", "123")),
            "RF11 1230 0000 0471 1");
  EXPECT_EQ(S(TSwissQRPayload::Referenz("", "4711", "123")), "RF11 1230 0000 0471 1");
  // An invoice number with non-digits gives 27 question marks for either account; RegelnTabelle
  // shows Pruefen refusing them both as QR and as creditor reference.
  EXPECT_EQ(S(TSwissQRPayload::Referenz("CH4431999123000889012", "R-4711", "123")),
            "???????????????????????????");
  EXPECT_EQ(S(TSwissQRPayload::Referenz("CH9300762011623852957", "R-4711", "123")),
            "???????????????????????????");
}

// ---------------------------------------------------------------------------
// The payload line by line; blocks: header and account, creditor, ultimate
// creditor, amount, debtor, reference, message and trailer.

TEST(TSwissQRPayload, ZeilenTabelle) {
  using Z = TSwissQRPayload::TZeile;
  // One empty line, used for unused elements in the example.
  const QString Leer;
  // The worked example, line by line.
  // clang-format off
  const QStringList Beispielzeilen = {
      "SPC", "0200", "1", "CH1234567890123456789",
      "S", "Muster AG", "Bahnhofstrasse", "12a", "8000", "Zuerich", "CH",
      Leer, Leer, Leer, Leer, Leer, Leer, Leer,
      "150.00", "CHF",
      "S", "Hans Beispiel", "Dorfweg", "3", "3000", "Bern", "CH",
      "NON", Leer,
      ": 4711 / 31.05.2024", "EPD"};
  // clang-format on
  struct TFall {
    const char* Name;
    // Changes a copy of Beispiel before the lines are built.
    std::function<void(TSwissQRBillDaten&)> Aendern;
    std::vector<std::pair<Z, const char*>> Anders;  // the lines that differ from the example
  };
  // Tracing the example: the IBAN loses its blanks, "Bahnhofstrasse 12a" splits into street and
  // number, "8000 Zuerich" into postcode, town and CH, the ultimate creditor takes seven empty
  // lines, and with no reference requested the type is NON with an empty reference.
  const TFall Faelle[] = {
      {"Beispiel ohne Referenz, mit Betrag", [](TSwissQRBillDaten&) {}, {}},
      {"mit QR-Referenz auf eine QR-IBAN",
       [](TSwissQRBillDaten& d) {
         d.fEmpfaengerIBAN = "CH44 3199 9123 0008 8901 2";
         d.fMitReferenz = true;
         d.fReferenzNr = "00 00000 00000 01230 00000 47116";
       },
       {{Z::zIBAN, "CH4431999123000889012"},
        {Z::zRefTp, "QRR"},
        {Z::zRef, "000000000000012300000047116"}}},
      {"ohne Betrag: der Betrag bleibt aus, auch wenn er vorliegt",
       [](TSwissQRBillDaten& d) { d.fMitBetrag = false; },
       {{Z::zAmt, ""}}},
      {"Referenz nicht angefordert: eine vorhandene Referenz bleibt aus",
       [](TSwissQRBillDaten& d) { d.fReferenzNr = "00 00000 00000 01230 00000 47116"; },
       {}},
      {"misslungene QR-Referenz: 27 Fragezeichen",
       [](TSwissQRBillDaten& d) {
         d.fEmpfaengerIBAN = "CH44 3199 9123 0008 8901 2";
         d.fMitReferenz = true;
         // The builder passes the question marks through unchanged; only Pruefen refuses them.
         d.fReferenzNr = "???????????????????????????";
       },
       {{Z::zIBAN, "CH4431999123000889012"},
        {Z::zRefTp, "QRR"},
        {Z::zRef, "???????????????????????????"}}},
      {"mit Creditor-Referenz auf eine gewoehnliche IBAN",
       [](TSwissQRBillDaten& d) {
         d.fMitReferenz = true;
         // The blanks are removed in the line: "RF111230000004711".
         d.fReferenzNr = "RF11 1230 0000 0471 1";
       },
       {{Z::zRefTp, "SCOR"}, {Z::zRef, "RF111230000004711"}}},
      {"Euro, Betrag mit fuehrenden Nullen",
       [](TSwissQRBillDaten& d) {
         d.fWaehrung = "EUR";
         // The amount line loses the leading zeros as BetragImQRCode does: "12.50".
         d.fTotalBetrag = "000000012.50";
       },
       {{Z::zAmt, "12.50"}, {Z::zCcy, "EUR"}}},
      {"Aufteilungen: Postfach, CH-8000, Nummer vorn, Plz ohne Blank",
       [](TSwissQRBillDaten& d) {
         d.fAbsenderZeile2 = "Postfach";
         // The CH- prefix keeps the country CH, so only the street lines differ; "Postfach" has no
         // number.
         d.fAbsenderZeile3 = "CH-8000 Zuerich";
         d.fKundenStrasse = "12 Rue du Lac";
         // The postcode splits even without a blank: "1200" and "Geneve".
         d.fKundenPlzOrtschaft = "1200Geneve";
       },
       {{Z::zCdtrStrtNm, "Postfach"},
        {Z::zCdtrBldgNb, ""},
        {Z::zDbtrStrtNm, "Rue du Lac"},
        {Z::zDbtrBldgNb, "12"},
        {Z::zDbtrPstCd, "1200"},
        {Z::zDbtrTwnNm, "Geneve"}}},
      {"Laender: Zahlungsempfaenger in Vaduz, Zahlungspflichtiger in Konstanz",
       [](TSwissQRBillDaten& d) {
         d.fAbsenderZeile2 = "Aeulestrasse 5";
         // A 9490 postcode without a prefix gives LI.
         d.fAbsenderZeile3 = "9490 Vaduz";
         d.fKundenStrasse = "Marktstaette 1";
         d.fKundenPlzOrtschaft = "D-78462 Konstanz";
       },
       {{Z::zCdtrStrtNm, "Aeulestrasse"},
        {Z::zCdtrBldgNb, "5"},
        {Z::zCdtrPstCd, "9490"},
        {Z::zCdtrTwnNm, "Vaduz"},
        {Z::zCdtrCtry, "LI"},
        {Z::zDbtrStrtNm, "Marktstaette"},
        {Z::zDbtrBldgNb, "1"},
        {Z::zDbtrPstCd, "78462"},
        {Z::zDbtrTwnNm, "Konstanz"},
        {Z::zDbtrCtry, "DE"}}},
      {"ohne Zahlungspflichtigen: sieben leere Zeilen",
       [](TSwissQRBillDaten& d) {
         d.fKundenName.clear();
         // A street of blanks counts as empty, so the whole block is blank, including address type
         // and country.
         d.fKundenStrasse = "  ";
         d.fKundenPlzOrtschaft.clear();
       },
       {{Z::zDbtrAdrTp, ""},
        {Z::zDbtrName, ""},
        {Z::zDbtrStrtNm, ""},
        {Z::zDbtrBldgNb, ""},
        {Z::zDbtrPstCd, ""},
        {Z::zDbtrTwnNm, ""},
        {Z::zDbtrCtry, ""}}},
      {"nur die Strasse des Zahlungspflichtigen: der Block bleibt",
       [](TSwissQRBillDaten& d) {
         // The street alone keeps the block, so address type S and CH remain.
         d.fKundenName.clear();
         d.fKundenPlzOrtschaft.clear();
       },
       {{Z::zDbtrName, ""}, {Z::zDbtrPstCd, ""}, {Z::zDbtrTwnNm, ""}}},
      {"leere Rechnungsnummer und leeres Datum",
       [](TSwissQRBillDaten& d) {
         d.fDruckNr.clear();
         // The separators stay: ": " and " / " with nothing between them.
         d.fRechnungsDatum.clear();
       },
       {{Z::zUstrd, ":  / "}}},
  };
  // Guards the table itself: a missing or extra expected line would shift every later comparison.
  ASSERT_EQ(Beispielzeilen.size(), int(TSwissQRPayload::zAnzahl));
  for (const TFall& f : Faelle) {
    SCOPED_TRACE(f.Name);
    TSwissQRBillDaten d = Beispiel();
    f.Aendern(d);
    QStringList Erwartet = Beispielzeilen;
    // Overwrites only the listed lines; the rest must equal the example.
    for (const auto& [Zeile, Text] : f.Anders) Erwartet[Zeile] = Text;
    const QStringList Zeilen = TSwissQRPayload::Zeilen(d);
    ASSERT_EQ(Zeilen.size(), 31) << Zeigen(Zeilen);
    // Reports a mismatch by 1-based line number.
    for (int i = 0; i < 31; ++i) EXPECT_EQ(S(Zeilen.at(i)), S(Erwartet.at(i))) << "line " << i + 1;
  }
}

// Text puts CR LF after every line, the last included, so 31 lines give 31 CR LF; counting plain
// line feeds too proves none stands alone. An empty list gives empty text.
TEST(TSwissQRPayload, TextEndsEveryLineWithCrLf) {
  const QString Text = TSwissQRPayload::Text(TSwissQRPayload::Zeilen(Beispiel()));
  const QString Erwartet =
      "SPC\r\n0200\r\n1\r\nCH1234567890123456789\r\n"
      "S\r\nMuster AG\r\nBahnhofstrasse\r\n12a\r\n8000\r\nZuerich\r\nCH\r\n"
      "\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
      "150.00\r\nCHF\r\n"
      "S\r\nHans Beispiel\r\nDorfweg\r\n3\r\n3000\r\nBern\r\nCH\r\n"
      "NON\r\n\r\n"
      ": 4711 / 31.05.2024\r\nEPD\r\n";
  EXPECT_EQ(S(Text), S(Erwartet));
  EXPECT_EQ(Text.count("\r\n"), 31);
  EXPECT_EQ(Text.count('\n'), 31);  // no lone line feeds
  EXPECT_EQ(S(TSwissQRPayload::Text({})), "");
}

// ---------------------------------------------------------------------------
// The rules that make a bill unpayable: each with a passing and a failing case.

QStringList Gruende(const QList<TSwissQRFehler>& aFehler) {
  // Keeps the order of Pruefen's reasons, so the tables can compare whole ordered lists.
  QStringList g;
  for (const TSwissQRFehler& f : aFehler) g << f.fGrund;
  return g;
}

// Both bills are the bases for RegelnTabelle and the round trip, so they must pass first.
TEST(TSwissQRPayload, GueltigeRechnungenBestehen) {
  EXPECT_TRUE(TSwissQRPayload::Pruefen(TSwissQRPayload::Zeilen(Gueltig())).isEmpty());
  EXPECT_TRUE(TSwissQRPayload::Pruefen(TSwissQRPayload::Zeilen(MitReferenz(Gueltig()))).isEmpty());
}

// Several rules can fire together: an empty IBAN gives the length, country and check-digit reasons
// in that order, while a 20-character CH IBAN gives length and check digits. A lowercase country
// code fails as a country, and a 22-character IBAN with correct check digits fails on length
// alone.
TEST(TSwissQRPayload, RegelnTabelle) {
  struct TFall {
    const char* Name;
    std::function<void(TSwissQRBillDaten&)> Aendern;
    QStringList Erwartet;  // the reasons, in order; empty: the bill passes
    const char* Element;   // element of the first reason
  };
  const QString sIBAN21 = "IBAN ungültig: nicht 21 Zeichen";
  const QString sLand = "IBAN ungültig: nur CH oder LI erlaubt";
  const QString sPruef = "IBAN ungültig: Prüfziffern falsch";
  const QString sBrauchtQRR = "QR-IBAN nur mit QR-Referenz erlaubt";
  const QString sRef = "QR-Referenz ungültig";
  const QString sBetrag = "Betrag ungültig";
  const QString sScor = "Creditor-Referenz ungültig";
  const QString sWaehrung = "Währung ungültig: nur CHF oder EUR";
  // These factories return a lambda that captures the literal's pointer, so each row reads as one
  // call.
  auto Betrag = [](const char* a) { return [a](TSwissQRBillDaten& d) { d.fTotalBetrag = a; }; };
  auto Konto = [](const char* a) { return [a](TSwissQRBillDaten& d) { d.fEmpfaengerIBAN = a; }; };
  // Applies MitReferenz first and then replaces the account, so a QR reference meets an account of
  // the row's choice; 30000 and 31999 pass as QR-IBANs, while 29999 and 32000 fail as creditor
  // references.
  auto QRKonto = [](const char* a) {
    return [a](TSwissQRBillDaten& d) {
      d = MitReferenz(d);
      d.fEmpfaengerIBAN = a;
    };
  };
  // Keeps the ordinary account and sets a reference, which the builder marks as creditor
  // reference.
  auto Scor = [](const char* a) {
    return [a](TSwissQRBillDaten& d) {
      d.fMitReferenz = true;
      d.fReferenzNr = a;
    };
  };
  // Keeps the QR-IBAN from MitReferenz and replaces only the reference, so a creditor reference
  // there fails as a QR reference.
  auto Referenz = [](const char* a) {
    return [a](TSwissQRBillDaten& d) {
      d = MitReferenz(d);
      d.fReferenzNr = a;
    };
  };
  // clang-format off
  const TFall Faelle[] = {
      // account: 21 characters, CH or LI, check digits
      {"IBAN ohne Blanks", Konto("CH9300762011623852957"), {}, ""},
      {"IBAN 22 Zeichen, Pruefziffern stimmen", Konto("CH94007620116238529571"), {sIBAN21}, "CdtrInf.IBAN"},
      {"IBAN 20 Zeichen", Konto("CH930076201162385295"), {sIBAN21, sPruef}, "CdtrInf.IBAN"},
      {"IBAN aus Liechtenstein", Konto("LI21 0881 0000 2324 013A A"), {}, ""},
      {"IBAN aus Deutschland, 21 Zeichen", Konto("DE5137040044053201300"), {sLand}, "CdtrInf.IBAN"},
      {"IBAN klein geschrieben", Konto("ch9300762011623852957"), {sLand}, "CdtrInf.IBAN"},
      {"IBAN mit falschen Pruefziffern", Konto("CH12 3456 7890 1234 5678 9"), {sPruef}, "CdtrInf.IBAN"},
      {"leere IBAN", Konto(""), {sIBAN21, sLand, sPruef}, "CdtrInf.IBAN"},
      // account and reference type
      {"QR-Referenz mit QR-IBAN 30000", QRKonto("CH5730000123456789012"), {}, ""},
      {"QR-Referenz mit QR-IBAN 31999", QRKonto("CH4431999123456789012"), {}, ""},
      // an ordinary IBAN (also just outside the QR range) takes a creditor reference
      {"QR-Referenz mit IBAN 29999", QRKonto("CH4929999123456789012"), {sScor}, "RmtInf.Ref"},
      {"QR-Referenz mit IBAN 32000", QRKonto("CH5232000123456789012"), {sScor}, "RmtInf.Ref"},
      {"QR-Referenz mit gewoehnlicher IBAN", QRKonto("CH9300762011623852957"), {sScor}, "RmtInf.Ref"},
      {"ohne Referenz mit gewoehnlicher IBAN", Konto("CH9300762011623852957"), {}, ""},
      {"ohne Referenz mit QR-IBAN", Konto("CH4431999123000889012"), {sBrauchtQRR}, "CdtrInf.IBAN"},
      // QR reference: 27 digits, check digit, not all zeros
      {"QR-Referenz aus Rechnung und Kunde", Referenz("00 00000 00000 01230 00000 47116"), {}, ""},
      {"QR-Referenz ohne Blanks", Referenz("210000000003139471430009017"), {}, ""},
      {"27 Fragezeichen", Referenz("???????????????????????????"), {sRef}, "RmtInf.Ref"},
      {"falsche Pruefziffer", Referenz("00 00000 00000 01230 00000 47115"), {sRef}, "RmtInf.Ref"},
      {"nur Nullen", Referenz("000000000000000000000000000"), {sRef}, "RmtInf.Ref"},
      {"26 Ziffern", Referenz("00000000000001230000047116"), {sRef}, "RmtInf.Ref"},
      {"28 Ziffern", Referenz("0000000000000001230000047116"), {sRef}, "RmtInf.Ref"},
      {"leere Referenz", Referenz(""), {sRef}, "RmtInf.Ref"},
      {"Creditor-Referenz auf QR-IBAN", Referenz("RF11 1230 0000 0471 1"), {sRef}, "RmtInf.Ref"},
      // creditor reference: "RF", check digits 02 to 98, up to 21 letters or digits, modulo 97
      {"Creditor-Referenz", Scor("RF11 1230 0000 0471 1"), {}, ""},
      {"Creditor-Referenz der Norm", Scor("RF18 5390 0754 7034"), {}, ""},
      {"Creditor-Referenz mit Buchstaben", Scor("RF45 G72U UR"), {}, ""},
      {"Creditor-Referenz mit 21 Zeichen", Scor("RF60 1234 5678 9010 0000 0000 0"), {}, ""},
      {"Creditor-Referenz mit 22 Zeichen", Scor("RF52 1234 5678 9012 0000 0000 00"), {sScor}, "RmtInf.Ref"},
      {"Creditor-Referenz mit Pruefziffer 97", Scor("RF9772"), {}, ""},
      {"Creditor-Referenz mit Pruefziffer 00", Scor("RF0072"), {sScor}, "RmtInf.Ref"},
      {"Creditor-Referenz mit falschen Pruefziffern", Scor("RF12 1230 0000 0471 1"), {sScor}, "RmtInf.Ref"},
      {"Creditor-Referenz klein geschrieben", Scor("rf11 1230 0000 0471 1"), {sScor}, "RmtInf.Ref"},
      {"Creditor-Referenz ohne Zeichen nach den Pruefziffern", Scor("RF11"), {sScor}, "RmtInf.Ref"},
      {"Creditor-Referenz nicht bildbar", Scor("???????????????????????????"), {sScor}, "RmtInf.Ref"},
      // currency
      {"Euro", [](TSwissQRBillDaten& d) { d.fWaehrung = "EUR"; }, {}, ""},
      {"Dollar", [](TSwissQRBillDaten& d) { d.fWaehrung = "USD"; }, {sWaehrung}, "CcyAmt.Ccy"},
      {"Waehrung klein geschrieben", [](TSwissQRBillDaten& d) { d.fWaehrung = "eur"; }, {sWaehrung}, "CcyAmt.Ccy"},
      {"ohne Waehrung", [](TSwissQRBillDaten& d) { d.fWaehrung.clear(); }, {sWaehrung}, "CcyAmt.Ccy"},
      // amount when printed
      {"Betrag 150.00", Betrag("150.00"), {}, ""},
      {"Betrag mit fuehrenden Nullen", Betrag("000000012.50"), {}, ""},
      {"Betrag 0.30", Betrag("0.30"), {}, ""},
      {"Betrag 0.01", Betrag("0.01"), {}, ""},
      {"Betrag 999999999.99", Betrag("999999999.99"), {}, ""},
      {"leerer Betrag", Betrag(""), {}, ""},
      {"Betrag ohne Rappen", Betrag("150"), {sBetrag}, "CcyAmt.Amt"},
      {"Betrag mit Tausender-Apostroph", Betrag("1'500.00"), {sBetrag}, "CcyAmt.Amt"},
      {"Betrag mit Komma", Betrag("1,50"), {sBetrag}, "CcyAmt.Amt"},
      {"Betrag 0", Betrag("0"), {sBetrag}, "CcyAmt.Amt"},
      {"Betrag 0.00", Betrag("0.00"), {sBetrag}, "CcyAmt.Amt"},
      {"Betrag 1000000000.00", Betrag("1000000000.00"), {sBetrag}, "CcyAmt.Amt"},
      {"Betrag mit einer Dezimale", Betrag("150.5"), {sBetrag}, "CcyAmt.Amt"},
      {"Betrag mit drei Dezimalen", Betrag("1.000"), {sBetrag}, "CcyAmt.Amt"},
      {"Betrag ohne Franken", Betrag(".50"), {sBetrag}, "CcyAmt.Amt"},
      {"Betrag negativ", Betrag("-1.00"), {sBetrag}, "CcyAmt.Amt"},
      {"Betrag mit Blank", Betrag("1 500.00"), {sBetrag}, "CcyAmt.Amt"},
      {"ungueltiger Betrag, aber nicht gedruckt",
       [](TSwissQRBillDaten& d) {
         // Refused as an amount, but with the amount not printed the line is empty and the amount
         // rule has nothing to check.
         d.fTotalBetrag = "1'500.00";
         d.fMitBetrag = false;
       },
       {}, ""},
      // creditor: name, postcode and town
      {"Zahlungsempfaenger ohne Name", [](TSwissQRBillDaten& d) { d.fAbsenderName.clear(); },
       {"Name des Zahlungsempfängers fehlt"}, "Cdtr.Name"},
      {"Zahlungsempfaenger mit CH-8000",
       [](TSwissQRBillDaten& d) { d.fAbsenderZeile3 = "CH-8000 Zuerich"; }, {}, ""},
      {"Zahlungsempfaenger mit NL-1011",
       [](TSwissQRBillDaten& d) { d.fAbsenderZeile3 = "NL-1011 Amsterdam"; },
       {"PLZ des Zahlungsempfängers fehlt"}, "Cdtr.PstCd"},
      {"Zahlungsempfaenger ohne Ort", [](TSwissQRBillDaten& d) { d.fAbsenderZeile3 = "8000"; },
       {"PLZ des Zahlungsempfängers fehlt"}, "Cdtr.PstCd"},
      {"Zahlungsempfaenger ohne dritte Zeile", [](TSwissQRBillDaten& d) { d.fAbsenderZeile3.clear(); },
       {"PLZ des Zahlungsempfängers fehlt", "Ort des Zahlungsempfängers fehlt"}, "Cdtr.PstCd"},
      {"Zahlungsempfaenger ohne Strasse", [](TSwissQRBillDaten& d) { d.fAbsenderZeile2.clear(); },
       {}, ""},
      // debtor: none at all, or name, postcode and town
      {"ohne Zahlungspflichtigen",
       [](TSwissQRBillDaten& d) {
         // Clearing all three drops the whole debtor block, which is allowed, unlike clearing only
         // the name.
         d.fKundenName.clear();
         d.fKundenStrasse.clear();
         d.fKundenPlzOrtschaft.clear();
       },
       {}, ""},
      {"Zahlungspflichtiger ohne Name", [](TSwissQRBillDaten& d) { d.fKundenName.clear(); },
       {"Name des Zahlungspflichtigen fehlt"}, "UltmtDbtr.Name"},
      {"Zahlungspflichtiger nur mit Name",
       [](TSwissQRBillDaten& d) {
         // With the name alone, both the postcode and the town reasons appear, postcode first.
         d.fKundenStrasse.clear();
         d.fKundenPlzOrtschaft.clear();
       },
       {"PLZ des Zahlungspflichtigen fehlt", "Ort des Zahlungspflichtigen fehlt"}, "UltmtDbtr.PstCd"},
      {"Zahlungspflichtiger ohne PLZ", [](TSwissQRBillDaten& d) { d.fKundenPlzOrtschaft = "Bern"; },
       {"PLZ des Zahlungspflichtigen fehlt"}, "UltmtDbtr.PstCd"},
      // lengths reachable from the bill record
      {"Ort mit 35 Zeichen",
       [](TSwissQRBillDaten& d) { d.fAbsenderZeile3 = "8000 " + QString(35, 'Z'); }, {}, ""},
      {"Ort mit 36 Zeichen",
       [](TSwissQRBillDaten& d) { d.fAbsenderZeile3 = "8000 " + QString(36, 'Z'); },
       {"Ort des Zahlungsempfängers länger als 35 Zeichen"}, "Cdtr.TwnNm"},
      {"PLZ mit 16 Ziffern",
       [](TSwissQRBillDaten& d) { d.fKundenPlzOrtschaft = QString(16, '1') + " Bern"; }, {}, ""},
      {"PLZ mit 17 Ziffern",
       [](TSwissQRBillDaten& d) { d.fKundenPlzOrtschaft = QString(17, '1') + " Bern"; },
       {"PLZ des Zahlungspflichtigen länger als 16 Zeichen"}, "UltmtDbtr.PstCd"},
      {"Name mit 70 Zeichen", [](TSwissQRBillDaten& d) { d.fKundenName = QString(70, 'N'); }, {}, ""},
      {"Name mit 71 Zeichen", [](TSwissQRBillDaten& d) { d.fKundenName = QString(71, 'N'); },
       {"Name des Zahlungspflichtigen länger als 70 Zeichen"}, "UltmtDbtr.Name"},
      {"Mitteilung mit 140 Zeichen", [](TSwissQRBillDaten& d) { d.fDruckNr = QString(125, '4'); },
       {}, ""},
      {"Mitteilung mit 141 Zeichen", [](TSwissQRBillDaten& d) { d.fDruckNr = QString(126, '4'); },
       {"Zusätzliche Informationen länger als 140 Zeichen"}, "RmtInf.AddInf.Ustrd"},
  };
  // clang-format on
  for (const TFall& f : Faelle) {
    SCOPED_TRACE(f.Name);
    // The message line ": 4711 / 31.05.2024" sets the 140 limit rows: 125 digits as fDruckNr give
    // 2 + 125 + 3 + 10 = 140 characters, 126 give 141.
    TSwissQRBillDaten d = Gueltig();
    f.Aendern(d);
    const QList<TSwissQRFehler> Fehler = TSwissQRPayload::Pruefen(TSwissQRPayload::Zeilen(d));
    // Joining the reasons shows the full list when the comparison fails.
    EXPECT_EQ(Gruende(Fehler), f.Erwartet) << S(Gruende(Fehler).join(" | "));
    if (!Fehler.isEmpty()) {
      // Only the first error's element is checked.
      EXPECT_EQ(S(Fehler.first().fElement), f.Element);
      // What the user reads: the failure message with the first reason as its last line.
      EXPECT_TRUE(TSwissQRPayload::FehlerMeldung(Fehler.first().fGrund)
                      .endsWith("#Grund: " + f.Erwartet.first()));
    }
  }
}

// Every length limit at its bound and one beyond, on the lines themselves: the
// bill record's field sizes keep most of them out of reach of real data.
TEST(TSwissQRPayload, LaengenDerElemente) {
  struct TFall {
    TSwissQRPayload::TZeile Zeile;
    int Max;
    const char* Element;
    const char* Grund;
  } const Faelle[] = {
      {TSwissQRPayload::zCdtrName, 70, "Cdtr.Name",
       "Name des Zahlungsempfängers länger als 70 Zeichen"},
      {TSwissQRPayload::zCdtrStrtNm, 70, "Cdtr.StrtNmOrAdrLine1",
       "Strasse des Zahlungsempfängers länger als 70 Zeichen"},
      {TSwissQRPayload::zCdtrBldgNb, 16, "Cdtr.BldgNbOrAdrLine2",
       "Hausnummer des Zahlungsempfängers länger als 16 Zeichen"},
      {TSwissQRPayload::zCdtrPstCd, 16, "Cdtr.PstCd",
       "PLZ des Zahlungsempfängers länger als 16 Zeichen"},
      {TSwissQRPayload::zCdtrTwnNm, 35, "Cdtr.TwnNm",
       "Ort des Zahlungsempfängers länger als 35 Zeichen"},
      {TSwissQRPayload::zDbtrName, 70, "UltmtDbtr.Name",
       "Name des Zahlungspflichtigen länger als 70 Zeichen"},
      {TSwissQRPayload::zDbtrStrtNm, 70, "UltmtDbtr.StrtNmOrAdrLine1",
       "Strasse des Zahlungspflichtigen länger als 70 Zeichen"},
      {TSwissQRPayload::zDbtrBldgNb, 16, "UltmtDbtr.BldgNbOrAdrLine2",
       "Hausnummer des Zahlungspflichtigen länger als 16 Zeichen"},
      {TSwissQRPayload::zDbtrPstCd, 16, "UltmtDbtr.PstCd",
       "PLZ des Zahlungspflichtigen länger als 16 Zeichen"},
      {TSwissQRPayload::zDbtrTwnNm, 35, "UltmtDbtr.TwnNm",
       "Ort des Zahlungspflichtigen länger als 35 Zeichen"},
      {TSwissQRPayload::zUstrd, 140, "RmtInf.AddInf.Ustrd",
       "Zusätzliche Informationen länger als 140 Zeichen"},
  };
  for (const TFall& f : Faelle) {
    SCOPED_TRACE(f.Element);
    QStringList Zeilen = TSwissQRPayload::Zeilen(Gueltig());
    Zeilen[f.Zeile] = QString(f.Max, '7');
    EXPECT_TRUE(TSwissQRPayload::Pruefen(Zeilen).isEmpty())
        << S(Gruende(TSwissQRPayload::Pruefen(Zeilen)).join(" | "));
    Zeilen[f.Zeile] = QString(f.Max + 1, '7');
    const QList<TSwissQRFehler> Fehler = TSwissQRPayload::Pruefen(Zeilen);
    ASSERT_EQ(Fehler.size(), 1) << S(Gruende(Fehler).join(" | "));
    EXPECT_EQ(S(Fehler.first().fElement), f.Element);
    EXPECT_EQ(S(Fehler.first().fGrund), f.Grund);
  }
}

TEST(TSwissQRPayload, GanzerInhaltHoechstens997Zeichen) {
  // The ultimate creditor's lines are not checked one by one: they fill the text.
  QStringList Zeilen = TSwissQRPayload::Zeilen(Gueltig());
  // The text length includes the 31 CR LF pairs, 62 characters, so the free room is counted on the
  // text Text produces, not on the lines.
  const int Rest = 997 - TSwissQRPayload::Text(Zeilen).size();
  ASSERT_GT(Rest, 0);
  Zeilen[TSwissQRPayload::zUltmtCdtrName] = QString(Rest, 'U');
  EXPECT_EQ(TSwissQRPayload::Text(Zeilen).size(), 997);
  EXPECT_TRUE(TSwissQRPayload::Pruefen(Zeilen).isEmpty());
  // One character past 997 must give a single error on the whole code, not on the ultimate
  // creditor's line.
  Zeilen[TSwissQRPayload::zUltmtCdtrName] += 'U';
  const QList<TSwissQRFehler> Fehler = TSwissQRPayload::Pruefen(Zeilen);
  ASSERT_EQ(Fehler.size(), 1);
  EXPECT_EQ(S(Fehler.first().fElement), "QRCode");
  EXPECT_EQ(S(Fehler.first().fGrund), "QR-Code länger als 997 Zeichen");
}

// The builder gives a QR reference only to a QR-IBAN; lines from elsewhere may not.
TEST(TSwissQRPayload, QRReferenzAufGewoehnlicheIBANWirdAbgelehnt) {
  QStringList Zeilen = TSwissQRPayload::Zeilen(MitReferenz(Gueltig()));
  ASSERT_TRUE(TSwissQRPayload::Pruefen(Zeilen).isEmpty());
  Zeilen[TSwissQRPayload::zIBAN] = "CH9300762011623852957";
  const QList<TSwissQRFehler> Fehler = TSwissQRPayload::Pruefen(Zeilen);
  ASSERT_EQ(Fehler.size(), 1) << S(Gruende(Fehler).join(" | "));
  EXPECT_EQ(S(Fehler.first().fElement), "CdtrInf.IBAN");
  EXPECT_EQ(S(Fehler.first().fGrund), "QR-Referenz verlangt eine QR-IBAN");
}

// A 32nd line and an empty list each give one error, so the line count is checked before any
// element.
TEST(TSwissQRPayload, FalscheZeilenzahlWirdAbgelehnt) {
  QStringList Zeilen = TSwissQRPayload::Zeilen(Gueltig());
  Zeilen.append("StrdBkgInf");
  ASSERT_EQ(TSwissQRPayload::Pruefen(Zeilen).size(), 1);
  EXPECT_EQ(S(TSwissQRPayload::Pruefen(Zeilen).first().fGrund), "QR-Code hat nicht 31 Zeilen");
  EXPECT_EQ(TSwissQRPayload::Pruefen({}).size(), 1);
}

TEST(TSwissQRPayload, FehlerMeldung) {
  // '#' separates the lines of the message; a reason adds one more line, "Grund: " and the reason.
  EXPECT_EQ(S(TSwissQRPayload::FehlerMeldung()),
            "Achtung: Fehler beim Erstellen vom QRCode#Der Einzahlungsschein ist somit nicht "
            "brauchbar, sorry");
  EXPECT_EQ(S(TSwissQRPayload::FehlerMeldung("QR-Referenz ungültig")),
            "Achtung: Fehler beim Erstellen vom QRCode#Der Einzahlungsschein ist somit nicht "
            "brauchbar, sorry"
            "#Grund: QR-Referenz ungültig");
}

// ---------------------------------------------------------------------------
// Round trip: what a bank's reader gets back from the printed symbol.

// Encodes 8-bit with error correction M and writes the symbol with a quiet zone
// of four modules, four pixels per module.
bool SchreibePng(const QByteArray& aDaten, const QString& aPfad) {
  // Version 0 lets libqrencode choose the smallest version that holds the data at level M; it
  // returns null on failure.
  QRcode* Code = QRcode_encodeData(
      aDaten.size(), reinterpret_cast<const unsigned char*>(aDaten.constData()), 0, QR_ECLEVEL_M);
  if (!Code) return false;
  const int Rand = 4, Punkt = 4;
  // Four modules of quiet zone per side at four pixels each: a width of 57 modules gives (57 + 8)
  // * 4 = 260 pixels.
  const int Seite = (Code->width + 2 * Rand) * Punkt;
  QImage Bild(Seite, Seite, QImage::Format_Grayscale8);
  // The image starts all white; only dark modules are painted.
  Bild.fill(255);
  for (int y = 0; y < Code->width; ++y)
    for (int x = 0; x < Code->width; ++x)
      if (Code->data[y * Code->width + x] & 1)
        for (int dy = 0; dy < Punkt; ++dy)
          for (int dx = 0; dx < Punkt; ++dx)
            Bild.setPixel((x + Rand) * Punkt + dx, (y + Rand) * Punkt + dy, qRgb(0, 0, 0));
  // Freed after the last read of Code->data and before the save, so no path leaks it.
  QRcode_free(Code);
  return Bild.save(aPfad, "PNG");
}

QByteArray Lesen(const QString& aProgramm, const QStringList& aArgumente) {
  QProcess Leser;
  Leser.start(aProgramm, aArgumente);
  // After the 30-second limit the reader is killed and waited for briefly, and an empty result
  // makes the caller's comparison fail too.
  if (!Leser.waitForFinished(30000)) {
    Leser.kill();
    Leser.waitForFinished(5000);
    ADD_FAILURE() << "ZXingReader did not finish";
    return {};
  }
  // A non-zero exit is reported with the reader's error output, but its output is still returned.
  EXPECT_EQ(Leser.exitCode(), 0) << Leser.readAllStandardError().toStdString();
  return Leser.readAllStandardOutput();
}

TEST(TSwissQRPayload, RoundTripThroughQrencodeAndZxing) {
  const QString Leser = QStandardPaths::findExecutable("ZXingReader");
  // Skipped, not failed, when the reader is absent.
  if (Leser.isEmpty()) GTEST_SKIP() << "ZXingReader (zxing-cpp-tools) not installed";
  QTemporaryDir Ordner;
  ASSERT_TRUE(Ordner.isValid());

  // A bill without debtor and amount checks that empty blocks survive encoding.
  TSwissQRBillDaten OhneDbtr = Gueltig();
  OhneDbtr.fKundenName.clear();
  OhneDbtr.fKundenStrasse.clear();
  OhneDbtr.fKundenPlzOrtschaft.clear();
  OhneDbtr.fMitBetrag = false;
  const struct {
    const char* Name;
    TSwissQRBillDaten Daten;
  } Faelle[] = {
      {"mit Referenz und Betrag", MitReferenz(Gueltig())},
      {"ohne Zahlungspflichtigen und Betrag", OhneDbtr},
  };
  int Nr = 0;
  for (const auto& f : Faelle) {
    SCOPED_TRACE(f.Name);
    const QStringList Zeilen = TSwissQRPayload::Zeilen(f.Daten);
    // Only a bill that passes the rules is encoded.
    ASSERT_TRUE(TSwissQRPayload::Pruefen(Zeilen).isEmpty());
    const QByteArray Daten = TSwissQRPayload::Text(Zeilen).toUtf8();
    // Equal UTF-8 and Latin-1 bytes hold only when every character is ASCII, so the bytes read
    // back need no reinterpretation.
    ASSERT_EQ(Daten, TSwissQRPayload::Text(Zeilen).toLatin1());  // pure ASCII
    const QString Pfad = Ordner.filePath(QString("qr%1.png").arg(++Nr));
    ASSERT_TRUE(SchreibePng(Daten, Pfad));
    // With -bytes the reader returns the raw content, compared byte for byte including every CR
    // LF.
    EXPECT_EQ(Lesen(Leser, {"-format", "QRCode", "-bytes", Pfad}), Daten);
    const QString Bericht =
        QString::fromUtf8(Lesen(Leser, {"-format", "QRCode", Pfad})).simplified();
    EXPECT_TRUE(Bericht.contains("EC Level: M")) << S(Bericht);
  }
}

}  // namespace
