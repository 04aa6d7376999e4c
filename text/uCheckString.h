#pragma once
// The suite's toolbox for cleaning, classifying and reshaping texts, and the
// checks of account identifiers (IBAN, postal participant number).
// Characters are UTF-16 code units, positions count from 1. Plain casing changes
// only a-z and A-Z. Trimming removes every character up to U+0020. No operation
// throws; failures are reported by result.

#include <QString>
#include <QStringList>

namespace vcl {
class TComponent;
class TForm;
}  // namespace vcl

class TCheckString {
 public:
  // The bill-text filter: only ASCII letters, digits, the blank and ' ( ) + , - . / : ?
  // remain; umlauts and accents are transliterated (any letter with an accent,
  // cedilla, tilde, ring or diaeresis gives its base letter, ß gives "ss"),
  // anything else becomes "?".
  // Blanks at both ends go, "//" becomes "/", one "/" at the end and then one at the
  // start is dropped. The result is at most twice as long as the input.
  QString FilterToUFT8(const QString& aValue) const;

  // Character-class checks; every one of them is false for the empty text.
  bool CheckDataStringNull(const QString& aData) const;         // holds U+0000
  bool CheckDataStringSteuer(const QString& aData) const;       // holds U+0000..U+001F
  bool CheckDataStringCRLF(const QString& aData) const;         // holds CR or LF
  bool CheckDataStringEscape(const QString& aData) const;       // holds U+001B
  bool CheckDataStringSonder(const QString& aData) const;       // holds a character >= U+20AC
  bool CheckDataStringSpezial(const QString& aData) const;      // holds one of ' , - . /
  bool CheckDataStringReal(const QString& aData) const;         // [-] digits and decimal separators
  bool CheckDataStringOrdinal(const QString& aData) const;      // [-] digits ("-" alone counts)
  bool CheckDataStringNearOrdinal(const QString& aData) const;  // digits >= other characters
  bool CheckDataStringAlpha(const QString& aData) const;        // no control character, no ordinal
  bool CheckDataStringNearChar(const QString& aData) const;     // not near-ordinal, or ends >= "A"
  bool CheckDataStringFloat(const QString& aData) const;        // a number with decimal separator
  bool CheckDataStringNearDate(const QString& aData) const;     // at least two "."
  bool CheckDataStringZahl(const QString& aData) const;         // converts to a number
  bool CheckDataStringNearGrosszeichen(const QString& aData) const;  // A-Z outnumber the rest

  // True when every character is a digit (also for the empty text).
  bool CheckDataStringNurZiffern(const QString& aZiffern) const;
  // Non-empty, optional leading "-", then only digits, ":" and the decimal separator.
  bool CheckDataStringZeit(const QString& aData) const;
  bool CheckCharIsFloat(QChar aChar) const;
  // -1 for a negative number, else 1.
  int FloatPositivNegativFaktor(double aZahl) const;

  // Filter expressions: trailing blanks and a final " AND" removed; the second also
  // removes a leading "AND " and leading blanks.
  QString TrimAndAmFilterEnde(const QString& aFilter) const;
  QString TrimAndAmFilterAnfangUndEnde(const QString& aFilter) const;

  // Trimmed and padded with "0" up to aLaenge; longer texts are not cut.
  QString FillerNullenInFront(const QString& aValue, int aLaenge) const;
  QString FillerNullenAtTheEnd(const QString& aValue, int aLaenge) const;

  // Position of the last occurrence of aSub in aMain, 0 when none (or aSub empty).
  int PosRetour(const QString& aSub, const QString& aMain) const;

  QString RemoveAllCRLF(const QString& aValue) const;              // CR -> blank, LF removed
  QString ReplaceDoppelkreuzForCRLF(const QString& aValue) const;  // "#" -> CR LF
  QString CRLF(const QString& aFeld) const;                        // CR and LF removed
  int CRLFCount(const QString& aFeld) const;                       // number of CR LF pairs
  int ZaehleZeichenImString(const QString& aFeld, QChar aZeichen) const;

  // In place: the first "," becomes ".".
  void KommaToPunkt(QString& aValue) const;
  QString ErsatzFuerStrichPunkt(const QString& aFeld) const;  // ";" -> ","
  // In place: only digits remain.
  void UngleichZiffern(QString& aValue) const;
  // In place: only digits and ASCII letters remain.
  void SuchNr(QString& aValue) const;
  // In place: only digits and "." remain, then AnfangNull over the whole length.
  void NurZiffernUndPunkt(QString& aValue) const;
  // In place: the leading run of "0" and blanks within the first aCheckLang characters
  // becomes blanks; aCheckLang <= 0 or beyond the length means the whole length.
  void AnfangNull(QString& aValue, int aCheckLang) const;
  // In place: trailing blanks, then trailing digits, then trailing blanks removed.
  void ZahlamEnde(QString& aValue) const;

  // ö Ö -> O, ü Ü -> U, ä Ä à À -> A, é É è È -> E, ç -> C; all else stays.
  QString Umlaute(const QString& aFeld) const;
  // In place: Umlaute, then every ASCII letter removed.
  void Buchstaben(QString& aValue) const;
  QString ErstesZeichenGross(const QString& aValue) const;
  // Plain upper-casing plus à ä è é ê ö ü.
  QString UppercaseIncludingSonderzeichen(const QString& aValue) const;
  // Address line in proper case ("HANS MÜLLER AG" -> "Hans MÜller AG").
  QString AdressFelderAufKleinGross(const QString& aFeld) const;
  // A blank between every two characters.
  QString Sperrschrift(const QString& aValue) const;
  // The value up to its first blank, "-", "/", "." or "@" (from position 2), else up
  // to the first change from lower-case to something else within positions 2 to 4.
  QString WertKurzVariante(const QString& aValueOriginal) const;
  // Same length; characters unfit for a file name / a search value become "-".
  QString ChinesischToFilename(const QString& aValue) const;
  QString ChinesischFilterSearchField(const QString& aValue) const;

  // Splits aFeld at aGrenzZeichen (U+0000 means a blank) into trimmed pieces stored
  // from aTeile[0] on, followed by one empty element. aTeile keeps the size the caller
  // gave it: pieces and the closing empty element that do not fit are dropped. Returns
  // the number of pieces stored; 0 and aTeile unchanged for the empty text.
  int StringMitGrenzZeichenResultArray(const QString& aFeld, QChar aGrenzZeichen,
                                       QStringList& aTeile) const;
  // One pass: an empty entry takes the next entry's value, which becomes empty.
  void LeerzeilenInArrayStringLoeschen(QStringList& aZeilen) const;

  // The two form look-ups are defined in ui/uCheckStringForms.cpp, so that the
  // text rules link no window kit; only callers with forms link that unit.
  // Index among aForm's owned components of the first single-line edit named
  // aFieldname (ASCII case ignored); -1 when there is none or aForm is null.
  int SearchEditFieldNr(const vcl::TForm* aForm, const QString& aFieldname) const;
  // The field a tick box stands for: its name without a leading "cb" or "chb"
  // (either case), else without every "checkbox"; "Error_CheckboxName" for a
  // sender that is no tick box.
  QString FieldnameFromCheckboxName(const vcl::TComponent* aSender) const;

  // IBAN check digits by ISO 7064 MOD 97-10; blanks are ignored, a leading "IBAN"
  // and lower case are accepted.
  bool isElektronischeIBANOK(const QString& aIban) const;
  // As above; aTeilMitPruefziffern receives the first four characters of the blank-free
  // IBAN when right, else its country code (after a leading "IBAN") and the right check
  // digits: 98 minus the remainder with "00" in their place. "98" after the country
  // code when a character is neither letter nor digit.
  bool CheckIBAN(const QString& aIban, QString& aTeilMitPruefziffern) const;
  // Outer form of a postal participant number (01-12345-6); no check digit.
  bool PlausiTest_TeilnehmerNr(const QString& aTeilnehmerNr) const;

 private:
  enum TKind {
    kNull,
    kSteuer,
    kCRLF,
    kEscape,
    kSonder,
    kSpezial,
    kReal,
    kOrdinal,
    kNearOrdinal,
    kAlpha,
    kNearChar,
    kFloat,
    kNearDate,
    kZahl,
    kNearGrosszeichen
  };
  bool CheckDataStringKind(const QString& aData, TKind aKind) const;
  QChar DecimalSeparator() const;
  int IbanRest(const QString& aIban) const;
};
