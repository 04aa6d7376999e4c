#pragma once
// The content of the Swiss QR code on the payment part: 31 lines in the order and
// with the codes of the Swiss QR-bill (data structure 2.0), built from the bill
// record, and the rules a bill must keep so that a Swiss bank accepts it.
// Pure code: no report, no widgets, no files. Nothing here throws.

#include <QList>
#include <QString>
#include <QStringList>

// What the payload is built from: the bill record's texts (already filtered) and
// the flags of the current preparation.
struct TSwissQRBillDaten {
  QString fEmpfaengerIBAN;
  QString fAbsenderName;
  QString fAbsenderZeile2;  // street and house number
  QString fAbsenderZeile3;  // postcode and town
  QString fKundenName;
  QString fKundenStrasse;
  QString fKundenPlzOrtschaft;
  QString fTotalBetrag;
  QString fWaehrung = "CHF";  // "CHF" or "EUR"
  QString fReferenzNr;        // printed form, blanks allowed
  QString fDruckNr;
  QString fRechnungsDatum;
  bool fMitReferenz = false;
  bool fMitBetrag = false;
};

// One broken rule: the element of the standard (e.g. "Cdtr.PstCd") and the German
// reason that follows "#Grund: " in the failure message.
struct TSwissQRFehler {
  QString fElement;
  QString fGrund;
};

class TSwissQRPayload {
 public:
  // Zero-based index of each line in the payload, named after the elements.
  // clang-format off
  enum TZeile {
    zQRType, zVersion, zCoding, zIBAN,
    zCdtrAdrTp, zCdtrName, zCdtrStrtNm, zCdtrBldgNb, zCdtrPstCd, zCdtrTwnNm, zCdtrCtry,
    zUltmtCdtrAdrTp, zUltmtCdtrName, zUltmtCdtrStrtNm, zUltmtCdtrBldgNb,
    zUltmtCdtrPstCd, zUltmtCdtrTwnNm, zUltmtCdtrCtry,
    zAmt, zCcy,
    zDbtrAdrTp, zDbtrName, zDbtrStrtNm, zDbtrBldgNb, zDbtrPstCd, zDbtrTwnNm, zDbtrCtry,
    zRefTp, zRef, zUstrd, zTrailer,
    zAnzahl  // 31
  };
  // clang-format on

  // Street line into street and building number. The number stands at the end
  // ("Bahnhofstrasse 12a", "Weg 3 b", "Gasse 12-14") or at the start ("12 Rue du
  // Lac", "12, rue du Lac", "12bis Rue X"); the blanks or the comma between the two
  // parts separate them. A line with digits elsewhere, or whose number would pass
  // the 16 characters of the standard, is the street with an empty number: no
  // character of the line is lost.
  static void SplitStrasseNr(const QString& aZeile, QString& aStrasse, QString& aNr);
  // Postcode-and-town line: the postcode is the run of digits before the first
  // other character, the town the rest. A line of digits only, or one starting with
  // a non-digit, gives an empty postcode and the whole line as town. A country
  // prefix before the postcode ("CH-", "FL-", "D-", "F- ", ...) gives the country
  // (ISO 3166 code) and is no part of the postcode; without one the country is
  // "CH", or "LI" for the Swiss postcodes 9485 to 9498 of Liechtenstein.
  static void SplitPlzOrt(const QString& aZeile, QString& aPlz, QString& aOrt, QString& aLand);

  // The amount as the standard writes it: digits, point, decimals, without
  // leading zeros ("000012.50" gives "12.50", "0.50" stays). Any other text is
  // passed on unchanged, for the rules to refuse.
  static QString BetragImQRCode(const QString& aBetrag);

  // The currency a bill names: "CHF" when it names none, else the text trimmed
  // and in capitals; the rules refuse any but "CHF" and "EUR".
  static QString WaehrungAus(const QString& aText);

  // The reference a bill to aIBAN carries: the QR reference for a QR-IBAN, the
  // creditor reference (ISO 11649) for any other account. The printed form, or
  // the failure value of the reference builder.
  static QString Referenz(const QString& aIBAN, const QString& aDruckNr,
                          const QString& aKundenNummer);

  // The 31 lines, without line ends. A bill without any debtor line gets seven
  // empty debtor lines.
  static QStringList Zeilen(const TSwissQRBillDaten& aDaten);
  // The lines joined, carriage return + line feed after each, the last one included.
  static QString Text(const QStringList& aZeilen);

  // Every rule the lines break that makes a bill unpayable; empty when the bill is
  // fine. Expects the 31 lines of Zeilen().
  static QList<TSwissQRFehler> Pruefen(const QStringList& aZeilen);

  // The message shown when the QR code cannot be made; with a reason it ends in
  // "#Grund: " + the reason.
  static QString FehlerMeldung(const QString& aGrund = QString());
};
