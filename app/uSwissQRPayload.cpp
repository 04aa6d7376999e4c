#include "app/uSwissQRPayload.h"

#include <QRegularExpression>

#include "app/uReferenceNumber_lm.h"
#include "platform/rtl/uRtl.h"
#include "text/uCheckString.h"

namespace {

bool IstZiffer(QChar aZeichen) {
  return TCheckString().CheckDataStringNurZiffern(QString(aZeichen));
}

bool NurZiffern(const QString& aText) {
  return !aText.isEmpty() && TCheckString().CheckDataStringNurZiffern(aText);
}

// An IBAN as the bill record holds it, without the blanks of its printed form.
QString OhneBlanks(QString aText) { return aText.remove(QChar(' ')); }

// Characters 5 to 9 of an IBAN name the institution; 30000 to 31999 are reserved
// for QR-IBANs.
bool IstQRIBAN(const QString& aIBAN) {
  const QString IID = aIBAN.mid(4, 5);
  if (IID.size() != 5 || !NurZiffern(IID)) return false;
  const int Nr = IID.toInt();
  return Nr >= 30000 && Nr <= 31999;
}

// 27 digits, not all zeros, the last one the check digit of the first 26. The
// reference builder recomputes it from the same two parts.
bool IstQRReferenz(const QString& aRef) {
  if (aRef.size() != 27 || !NurZiffern(aRef)) return false;
  if (aRef.count(QChar('0')) == aRef.size()) return false;
  const QString Neu = TReferenceNumber::ReferenceNumberNormal(aRef.mid(16, 10), aRef.left(16));
  return QString(Neu).remove(' ') == aRef;
}

// "RF", check digits from 02 to 98, then 1 to 21 capital letters or digits;
// ISO 7064 modulo 97 over the text with its first four characters moved to the
// end gives 1, as for an IBAN.
bool IstCreditorReferenz(const QString& aRef) {
  static const QRegularExpression cForm(QStringLiteral("^RF([0-9][0-9])[A-Z0-9]{1,21}$"));
  const QRegularExpressionMatch Treffer = cForm.match(aRef);
  if (!Treffer.hasMatch()) return false;
  const int Pruefziffern = Treffer.captured(1).toInt();
  return Pruefziffern >= 2 && Pruefziffern <= 98 && TCheckString().isElektronischeIBANOK(aRef);
}

// The reference type of the standard for the bill's account.
QString ReferenzTyp(const TSwissQRBillDaten& aDaten) {
  if (!aDaten.fMitReferenz) return QStringLiteral("NON");
  return IstQRIBAN(OhneBlanks(aDaten.fEmpfaengerIBAN)) ? QStringLiteral("QRR")
                                                       : QStringLiteral("SCOR");
}

// Digits, ".", two decimals, at most 12 characters (so never above 999999999.99),
// and not zero. Compared as text: a bank reads it that way, no locale involved.
bool IstBetrag(const QString& aBetrag) {
  const int Punkt = aBetrag.indexOf('.');
  if (aBetrag.size() > 12 || Punkt < 1 || Punkt != aBetrag.size() - 3) return false;
  bool NichtNull = false;
  for (int i = 0; i < aBetrag.size(); ++i) {
    if (i == Punkt) continue;
    if (!IstZiffer(aBetrag.at(i))) return false;
    if (aBetrag.at(i) != '0') NichtNull = true;
  }
  return NichtNull;
}

// A building number: digits with up to three letters ("12a", "12bis"), ranges and
// parts ("12-14", "3/A"), and at the end of a line one letter after a blank ("3 b").
const QString cNr =
    QStringLiteral("[0-9]+[A-Za-z]{0,3}(?: ?[-/] ?(?:[0-9]+[A-Za-z]{0,3}|[A-Za-z]))*");
const int cNrMax = 16;

// The street line from its first digit on, when that is a building number.
bool IstNrAmEnde(const QString& aText) {
  static const QRegularExpression cEnde("^" + cNr + "(?: [A-Za-z])?$");
  return aText.size() <= cNrMax && cEnde.match(aText).hasMatch();
}

// Blanks and a comma between street and number only separate them.
QString OhneTrenner(const QString& aText) {
  QString Text = rtl::Trim(aText);
  if (Text.endsWith(QChar(','))) Text = rtl::Trim(Text.chopped(1));
  return Text;
}

struct TLandVorsatz {
  const char* fVorsatz;
  const char* fLand;  // ISO 3166
};
// Country prefixes written before a postcode; the old vehicle codes name their country.
const TLandVorsatz cLandVorsaetze[] = {
    {"CH", "CH"}, {"LI", "LI"}, {"FL", "LI"}, {"D", "DE"}, {"DE", "DE"}, {"A", "AT"},
    {"AT", "AT"}, {"F", "FR"},  {"FR", "FR"}, {"I", "IT"}, {"IT", "IT"},
};

// Liechtenstein's postcodes lie in the Swiss range.
bool IstPlzLiechtenstein(const QString& aPlz) {
  return aPlz.size() == 4 && aPlz >= QLatin1String("9485") && aPlz <= QLatin1String("9498");
}

}  // namespace

void TSwissQRPayload::SplitStrasseNr(const QString& aZeile, QString& aStrasse, QString& aNr) {
  const QString Zeile = rtl::Trim(aZeile);
  aStrasse = Zeile;
  aNr.clear();
  int p = 0;
  while (p < Zeile.size() && !IstZiffer(Zeile.at(p))) ++p;
  if (p == Zeile.size()) return;
  if (p == 0) {
    static const QRegularExpression cAnfang("^(" + cNr + ")(?: *, *| +)([^0-9]+)$");
    const QRegularExpressionMatch Treffer = cAnfang.match(Zeile);
    if (Treffer.hasMatch() && Treffer.captured(1).size() <= cNrMax) {
      aNr = Treffer.captured(1);
      aStrasse = rtl::Trim(Treffer.captured(2));
      return;
    }
  }
  if (!IstNrAmEnde(Zeile.mid(p))) return;
  aNr = Zeile.mid(p);
  aStrasse = OhneTrenner(Zeile.left(p));
}

void TSwissQRPayload::SplitPlzOrt(const QString& aZeile, QString& aPlz, QString& aOrt,
                                  QString& aLand) {
  QString Zeile = rtl::Trim(aZeile);
  aPlz.clear();
  aLand.clear();
  static const QRegularExpression cVorsatz(QStringLiteral("^([A-Za-z]{1,2})- ?(?=[0-9])"));
  const QRegularExpressionMatch Treffer = cVorsatz.match(Zeile);
  if (Treffer.hasMatch()) {
    const QString Vorsatz = rtl::UpperCase(Treffer.captured(1));
    for (const TLandVorsatz& v : cLandVorsaetze)
      if (Vorsatz == QLatin1String(v.fVorsatz)) aLand = QLatin1String(v.fLand);
    if (!aLand.isEmpty()) Zeile = Zeile.mid(Treffer.capturedLength());
  }
  int p = 0;
  while (p < Zeile.size() && IstZiffer(Zeile.at(p))) ++p;
  if (p == Zeile.size()) {
    aOrt = Zeile;
  } else {
    aPlz = rtl::Trim(Zeile.left(p));
    aOrt = rtl::Trim(Zeile.mid(p));
  }
  if (aLand.isEmpty())
    aLand = IstPlzLiechtenstein(aPlz) ? QStringLiteral("LI") : QStringLiteral("CH");
}

QString TSwissQRPayload::BetragImQRCode(const QString& aBetrag) {
  static const QRegularExpression cBetrag(QStringLiteral("^0+([0-9]+\\.[0-9]+)$"));
  const QRegularExpressionMatch Treffer = cBetrag.match(aBetrag);
  return Treffer.hasMatch() ? Treffer.captured(1) : aBetrag;
}

QString TSwissQRPayload::WaehrungAus(const QString& aText) {
  const QString Waehrung = rtl::UpperCase(rtl::Trim(aText));
  return Waehrung.isEmpty() ? QStringLiteral("CHF") : Waehrung;
}

QString TSwissQRPayload::Referenz(const QString& aIBAN, const QString& aDruckNr,
                                  const QString& aKundenNummer) {
  if (IstQRIBAN(OhneBlanks(aIBAN)))
    return TReferenceNumber::ReferenceNumberNormal(aDruckNr, aKundenNummer);
  return TReferenceNumber::CreditorReference(aDruckNr, aKundenNummer);
}

QStringList TSwissQRPayload::Zeilen(const TSwissQRBillDaten& aDaten) {
  QString CdtrStrasse, CdtrNr, CdtrPlz, CdtrOrt, CdtrLand;
  SplitStrasseNr(aDaten.fAbsenderZeile2, CdtrStrasse, CdtrNr);
  SplitPlzOrt(aDaten.fAbsenderZeile3, CdtrPlz, CdtrOrt, CdtrLand);
  QString DbtrStrasse, DbtrNr, DbtrPlz, DbtrOrt, DbtrLand;
  SplitStrasseNr(aDaten.fKundenStrasse, DbtrStrasse, DbtrNr);
  SplitPlzOrt(aDaten.fKundenPlzOrtschaft, DbtrPlz, DbtrOrt, DbtrLand);
  const QString Leer;
  const QString Betrag = aDaten.fMitBetrag ? BetragImQRCode(aDaten.fTotalBetrag) : Leer;
  // A bill may leave the debtor open, but then the whole block stays empty: an
  // address type and country without a name is refused by the banks.
  const bool MitDbtr = !(rtl::Trim(aDaten.fKundenName).isEmpty() && DbtrStrasse.isEmpty() &&
                         DbtrNr.isEmpty() && DbtrPlz.isEmpty() && DbtrOrt.isEmpty());

  QStringList L;
  L << "SPC";                                                          // Header.QRType
  L << "0200";                                                         // Header.Version
  L << "1";                                                            // Header.Coding
  L << OhneBlanks(aDaten.fEmpfaengerIBAN);                             // CdtrInf.IBAN
  L << "S";                                                            // Cdtr.AdrTp
  L << aDaten.fAbsenderName;                                           // Cdtr.Name
  L << CdtrStrasse;                                                    // Cdtr.StrtNmOrAdrLine1
  L << CdtrNr;                                                         // Cdtr.BldgNbOrAdrLine2
  L << CdtrPlz;                                                        // Cdtr.PstCd
  L << CdtrOrt;                                                        // Cdtr.TwnNm
  L << CdtrLand;                                                       // Cdtr.Ctry
  for (int i = 0; i < 7; ++i) L << Leer;                               // UltmtCdtr, not used
  L << Betrag;                                                         // CcyAmt.Amt
  L << aDaten.fWaehrung;                                               // CcyAmt.Ccy
  L << (MitDbtr ? QString("S") : Leer);                                // UltmtDbtr.AdrTp
  L << (MitDbtr ? aDaten.fKundenName : Leer);                          // UltmtDbtr.Name
  L << (MitDbtr ? DbtrStrasse : Leer);                                 // UltmtDbtr.StrtNmOrAdrLine1
  L << (MitDbtr ? DbtrNr : Leer);                                      // UltmtDbtr.BldgNbOrAdrLine2
  L << (MitDbtr ? DbtrPlz : Leer);                                     // UltmtDbtr.PstCd
  L << (MitDbtr ? DbtrOrt : Leer);                                     // UltmtDbtr.TwnNm
  L << (MitDbtr ? DbtrLand : Leer);                                    // UltmtDbtr.Ctry
  L << ReferenzTyp(aDaten);                                            // RmtInf.Tp
  L << (aDaten.fMitReferenz ? OhneBlanks(aDaten.fReferenzNr) : Leer);  // RmtInf.Ref
  L << ": " + aDaten.fDruckNr + " / " + aDaten.fRechnungsDatum;        // RmtInf.AddInf.Ustrd
  L << "EPD";                                                          // RmtInf.AddInf.Trailer
  return L;
}

QString TSwissQRPayload::Text(const QStringList& aZeilen) {
  QString Ergebnis;
  for (const QString& Zeile : aZeilen) Ergebnis += Zeile + "\r\n";
  return Ergebnis;
}

QList<TSwissQRFehler> TSwissQRPayload::Pruefen(const QStringList& aZeilen) {
  QList<TSwissQRFehler> Fehler;
  if (aZeilen.size() != zAnzahl) {
    Fehler.append(TSwissQRFehler{"Header", "QR-Code hat nicht 31 Zeilen"});
    return Fehler;
  }
  auto Z = [&aZeilen](TZeile aZeile) { return aZeilen.at(aZeile); };
  auto Regel = [&Fehler](bool aErfuellt, const char* aElement, const QString& aGrund) {
    if (!aErfuellt) Fehler.append(TSwissQRFehler{aElement, aGrund});
  };
  auto Hoechstens = [&](TZeile aZeile, int aMax, const char* aElement, const QString& aWas) {
    Regel(Z(aZeile).size() <= aMax, aElement,
          aWas + " länger als " + QString::number(aMax) + " Zeichen");
  };

  // Account: 21 characters, Switzerland or Liechtenstein, ISO 13616 check digits.
  const QString IBAN = Z(zIBAN);
  Regel(IBAN.size() == 21, "CdtrInf.IBAN", "IBAN ungültig: nicht 21 Zeichen");
  Regel(IBAN.startsWith("CH") || IBAN.startsWith("LI"), "CdtrInf.IBAN",
        "IBAN ungültig: nur CH oder LI erlaubt");
  Regel(TCheckString().isElektronischeIBANOK(IBAN), "CdtrInf.IBAN",
        "IBAN ungültig: Prüfziffern falsch");

  // Account and reference type: QRR exactly with a QR-IBAN.
  const bool MitQRR = Z(zRefTp) == "QRR";
  Regel(!MitQRR || IstQRIBAN(IBAN), "CdtrInf.IBAN", "QR-Referenz verlangt eine QR-IBAN");
  Regel(MitQRR || !IstQRIBAN(IBAN), "CdtrInf.IBAN", "QR-IBAN nur mit QR-Referenz erlaubt");

  // QR reference: 27 digits, right check digit, not all zeros.
  if (MitQRR) Regel(IstQRReferenz(Z(zRef)), "RmtInf.Ref", "QR-Referenz ungültig");
  if (Z(zRefTp) == "SCOR")
    Regel(IstCreditorReferenz(Z(zRef)), "RmtInf.Ref", "Creditor-Referenz ungültig");

  // Currency: francs or euros.
  Regel(Z(zCcy) == "CHF" || Z(zCcy) == "EUR", "CcyAmt.Ccy", "Währung ungültig: nur CHF oder EUR");

  // Amount: empty (the payer fills it in) or from 0.01 to 999999999.99, two decimals.
  Regel(Z(zAmt).isEmpty() || IstBetrag(Z(zAmt)), "CcyAmt.Amt", "Betrag ungültig");

  // Creditor: name, postcode and town.
  Regel(!Z(zCdtrName).isEmpty(), "Cdtr.Name", "Name des Zahlungsempfängers fehlt");
  Regel(!Z(zCdtrPstCd).isEmpty(), "Cdtr.PstCd", "PLZ des Zahlungsempfängers fehlt");
  Regel(!Z(zCdtrTwnNm).isEmpty(), "Cdtr.TwnNm", "Ort des Zahlungsempfängers fehlt");

  // Debtor: either not given at all, or with name, postcode and town.
  bool MitDbtr = false;
  for (int i = zDbtrAdrTp; i <= zDbtrCtry; ++i) MitDbtr = MitDbtr || !aZeilen.at(i).isEmpty();
  if (MitDbtr) {
    Regel(!Z(zDbtrName).isEmpty(), "UltmtDbtr.Name", "Name des Zahlungspflichtigen fehlt");
    Regel(!Z(zDbtrPstCd).isEmpty(), "UltmtDbtr.PstCd", "PLZ des Zahlungspflichtigen fehlt");
    Regel(!Z(zDbtrTwnNm).isEmpty(), "UltmtDbtr.TwnNm", "Ort des Zahlungspflichtigen fehlt");
  }

  // Lengths.
  Hoechstens(zCdtrName, 70, "Cdtr.Name", "Name des Zahlungsempfängers");
  Hoechstens(zCdtrStrtNm, 70, "Cdtr.StrtNmOrAdrLine1", "Strasse des Zahlungsempfängers");
  Hoechstens(zCdtrBldgNb, 16, "Cdtr.BldgNbOrAdrLine2", "Hausnummer des Zahlungsempfängers");
  Hoechstens(zCdtrPstCd, 16, "Cdtr.PstCd", "PLZ des Zahlungsempfängers");
  Hoechstens(zCdtrTwnNm, 35, "Cdtr.TwnNm", "Ort des Zahlungsempfängers");
  Hoechstens(zDbtrName, 70, "UltmtDbtr.Name", "Name des Zahlungspflichtigen");
  Hoechstens(zDbtrStrtNm, 70, "UltmtDbtr.StrtNmOrAdrLine1", "Strasse des Zahlungspflichtigen");
  Hoechstens(zDbtrBldgNb, 16, "UltmtDbtr.BldgNbOrAdrLine2", "Hausnummer des Zahlungspflichtigen");
  Hoechstens(zDbtrPstCd, 16, "UltmtDbtr.PstCd", "PLZ des Zahlungspflichtigen");
  Hoechstens(zDbtrTwnNm, 35, "UltmtDbtr.TwnNm", "Ort des Zahlungspflichtigen");
  Hoechstens(zUstrd, 140, "RmtInf.AddInf.Ustrd", "Zusätzliche Informationen");
  Regel(Text(aZeilen).size() <= 997, "QRCode", "QR-Code länger als 997 Zeichen");
  return Fehler;
}

QString TSwissQRPayload::FehlerMeldung(const QString& aGrund) {
  QString Meldung =
      "Achtung: Fehler beim Erstellen vom QRCode#Der Einzahlungsschein ist somit nicht brauchbar, "
      "sorry";
  if (!aGrund.isEmpty()) Meldung += "#Grund: " + aGrund;
  return Meldung;
}
