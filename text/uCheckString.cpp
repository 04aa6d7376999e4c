/*
 * Implements TCheckString's text toolbox: character-class tests, filters that rewrite or drop
 * characters, trimming and padding, splitting into a list the caller has sized, and IBAN and
 * participant-number checks. Helpers in the anonymous namespace test only ASCII ranges and hold
 * fixed tables for transliteration and accent bases, so the methods share no state beyond
 * function-local constants. Each CheckDataString wrapper named after a TKind dispatches to
 * CheckDataStringKind. The bill-text filter transliterates first, then replaces anything outside
 * the payment set, then tidies blanks and slashes. The IBAN checks drop blanks and a leading word,
 * then reduce the digits piecewise modulo 97.
 */
#include "text/uCheckString.h"

#include <array>

#include "platform/rtl/uRtl.h"

namespace {

bool IsDigit(QChar c) { return c >= QChar('0') && c <= QChar('9'); }
bool IsLower(QChar c) { return c >= QChar('a') && c <= QChar('z'); }
bool IsUpper(QChar c) { return c >= QChar('A') && c <= QChar('Z'); }
// ASCII only, so every accented letter counts as a non-letter in all the filters below.
bool IsLetter(QChar c) { return IsLower(c) || IsUpper(c); }
// Only code units below 0x20 count; DEL (0x7F) does not.
bool IsControl(QChar c) { return c.unicode() < 0x20; }

// Shifts by the fixed distance between 'a' and 'A'; accented letters such as ä come back
// unchanged.
QChar Upper(QChar c) { return IsLower(c) ? QChar(c.unicode() - 'a' + 'A') : c; }
QChar Lower(QChar c) { return IsUpper(c) ? QChar(c.unicode() - 'A' + 'a') : c; }

// The restricted Latin set of bank payment messages.
bool IsPaymentChar(QChar c) {
  // The 128-entry table is built once, on the first call. For example, '?' and ':' are in it, '_'
  // and '*' are not.
  static const auto cTable = [] {
    std::array<bool, 128> t{};
    for (char16_t u = 0; u < 128; ++u)
      t[u] =
          IsLetter(QChar(u)) || IsDigit(QChar(u)) || QStringView(u" '()+,-./:?").contains(QChar(u));
    return t;
  }();
  // Code units of 128 and above are rejected before the table is read, so the index always stays
  // within its 128 entries.
  return c.unicode() < 128 && cTable[c.unicode()];
}

// Transliteration of the letters outside ASCII that the bill-text filter keeps;
// the umlaut capitals depend on the case style of the whole text.
struct TTransliteration {
  char16_t From;
  // Used when the input is not mostly A-Z; Ü in "Ümit" gives "Ue".
  const char* Mixed;
  // Used when CheckDataStringNearGrosszeichen holds for the whole input; "MÜLLER" gives "MUELLER".
  const char* Upper;
};
constexpr TTransliteration cTransliterations[] = {
    {u'ä', "ae", "ae"}, {u'ö', "oe", "oe"}, {u'ü', "ue", "ue"}, {u'Ä', "Ae", "AE"},
    {u'Ö', "Oe", "OE"}, {u'Ü', "Ue", "UE"}, {u'à', "a", "a"},   {u'À', "A", "A"},
    {u'è', "e", "e"},   {u'é', "e", "e"},   {u'ê', "e", "e"},   {u'È', "E", "E"},
    {u'É', "E", "E"},   {u'Ê', "E", "E"},   {u'ç', "c", "c"},
};

// An ASCII letter with accents, cedilla, tilde, ring or diaeresis on it (â, Ç,
// ñ, å, ë …) gives its letter; 0 for any other character. Unicode's canonical
// decomposition is the letter followed by the combining marks.
QChar MarkedAsciiLetter(QChar c) {
  // Only canonical decompositions qualify; a character with no decomposition or another tag gives
  // 0.
  if (c.decompositionTag() != QChar::Canonical) return QChar(0);
  const QString Parts = c.decomposition();
  // For example, ñ decomposes to 'n' followed by a combining tilde, so 'n' is returned.
  if (Parts.isEmpty() || !IsLetter(Parts[0])) return QChar(0);
  for (qsizetype i = 1; i < Parts.size(); ++i)
    if (Parts[i].category() != QChar::Mark_NonSpacing) return QChar(0);
  return Parts[0];
}

// The order of the steps matters. ASCII passes unchanged, even when outside the payment set, and
// FilterToUFT8 later turns it into '?'. The table comes before the decomposition, so ä gives "ae"
// rather than the bare "a".
void AppendPaymentTransliteration(QChar c, bool aUpperStyle, QString& aOut) {
  if (c.unicode() <= 0x7F) {
    aOut += c;
    return;
  }
  for (const TTransliteration& t : cTransliterations) {
    if (t.From == c.unicode()) {
      aOut += QLatin1StringView(aUpperStyle ? t.Upper : t.Mixed);
      return;
    }
  }
  // Names keep their letters: "Weißenbäck" must not print as "Wei?enbaeck".
  if (c == QChar(u'ß')) {
    aOut += QLatin1StringView("ss");
    return;
  }
  const QChar Letter = MarkedAsciiLetter(c);
  aOut += Letter.isNull() ? QChar('?') : Letter;
}

// Capital base letters of the accented letters the search-field filters and
// Umlaute know.
struct TAccent {
  char16_t From;
  char16_t Base;
};
// Both cases map to the capital base letter. Only the small ç is listed, so Ç is not changed here.
constexpr TAccent cAccents[] = {
    {u'ö', u'O'}, {u'Ö', u'O'}, {u'ü', u'U'}, {u'Ü', u'U'}, {u'ä', u'A'},
    {u'Ä', u'A'}, {u'à', u'A'}, {u'À', u'A'}, {u'é', u'E'}, {u'è', u'E'},
    {u'ê', u'E'}, {u'É', u'E'}, {u'È', u'E'}, {u'Ê', u'E'}, {u'ç', u'C'},
};

// The base letter, or 0 for any other character.
QChar AccentBase(QChar c) {
  for (const TAccent& a : cAccents)
    if (a.From == c.unicode()) return QChar(a.Base);
  return QChar(0);
}

int CountIf(const QString& s, bool (*aTest)(QChar)) {
  int n = 0;
  for (QChar c : s)
    if (aTest(c)) ++n;
  return n;
}

QString KeepIf(const QString& s, bool (*aKeep)(QChar)) {
  QString Result;
  // Reserving the input size suffices, because the result is never longer than the input.
  Result.reserve(s.size());
  for (QChar c : s)
    if (aKeep(c)) Result += c;
  return Result;
}

bool ConvertsToFloat(const QString& s) {
  double Value = 0;
  // Only success is reported; the parsed value is thrown away.
  return rtl::TryStrToFloat(s, Value);
}

}  // namespace

// --- the bill-text filter -------------------------------------------------------

QString TCheckString::FilterToUFT8(const QString& aValue) const {
  // The case style is decided once, on the untouched input, before any umlaut is spelled out.
  const bool UpperStyle = CheckDataStringNearGrosszeichen(aValue);
  QString Text;
  // Each input character yields at most two output characters, so twice the input length is
  // enough.
  Text.reserve(2 * aValue.size());
  for (QChar c : aValue) AppendPaymentTransliteration(c, UpperStyle, Text);
  // The second pass catches ASCII outside the payment set, for example '*' or '_', which the
  // transliteration let through.
  for (QChar& c : Text)
    if (!IsPaymentChar(c)) c = QChar('?');
  Text = rtl::Trim(Text);
  // QString::replace works left to right without overlap, so "///" becomes "//" and not "/".
  Text.replace(QStringLiteral("//"), QStringLiteral("/"));
  // Trimming happens first, so a blank freed by dropping a slash stays: "a /" becomes "a ".
  if (Text.endsWith(QChar('/'))) Text.chop(1);
  if (Text.startsWith(QChar('/'))) Text.remove(0, 1);
  return Text;
}

// --- character classes -------------------------------------------------------------

QChar TCheckString::DecimalSeparator() const {
  // The conversion routine is probed with two samples; ';' is returned when neither converts.
  if (ConvertsToFloat(QStringLiteral("1.1"))) return QChar('.');
  if (ConvertsToFloat(QStringLiteral("1,1"))) return QChar(',');
  return QChar(';');
}

bool TCheckString::CheckDataStringKind(const QString& aData, TKind aKind) const {
  // The empty text is rejected before the switch, which also lets kNearChar call back() without a
  // check.
  if (aData.isEmpty()) return false;
  const int Len = aData.size();
  switch (aKind) {
    case kNull:
      return aData.contains(QChar(0));
    case kSteuer:
      return CountIf(aData, IsControl) > 0;
    case kCRLF:
      return aData.contains(QChar('\r')) || aData.contains(QChar('\n'));
    case kEscape:
      return aData.contains(QChar(0x1B));
    case kSonder:
      for (QChar c : aData)
        if (c.unicode() >= 0x20AC) return true;
      return false;
    case kSpezial:
      for (QChar c : aData)
        if (QStringView(u"',-./").contains(c)) return true;
      return false;
    case kReal: {
      const QChar Sep = DecimalSeparator();
      // Several separators pass as well ("1.2.3"), and "-" alone passes because the loop then runs
      // zero times.
      const int From = aData.startsWith(QChar('-')) ? 1 : 0;
      for (int i = From; i < Len; ++i)
        if (!IsDigit(aData[i]) && aData[i] != Sep) return false;
      return true;
    }
    case kOrdinal: {
      const int From = aData.startsWith(QChar('-')) ? 1 : 0;
      for (int i = From; i < Len; ++i)
        if (!IsDigit(aData[i])) return false;
      return true;
    }
    case kNearOrdinal: {
      // digits > length/2 - 0.5, in whole numbers
      const int Digits = CountIf(aData, IsDigit);
      // "ab12" has 2 digits in 4 characters, and 4 >= 4 holds; "abc12" has 4 < 5, so it fails.
      return Digits > 0 && 2 * Digits >= Len;
    }
    case kAlpha:
      // Because "-" alone is ordinal, it is never alpha.
      return CountIf(aData, IsControl) == 0 && !CheckDataStringKind(aData, kOrdinal);
    case kNearChar:
      // "12A" is near-ordinal but ends at or above 'A', so the result is true; "123" gives false.
      return !CheckDataStringKind(aData, kNearOrdinal) || aData.back().unicode() >= 'A';
    case kFloat:
      return ConvertsToFloat(aData) && aData.contains(DecimalSeparator());
    case kNearDate:
      // Only '.' is counted, whatever DecimalSeparator returns.
      return aData.count(QChar('.')) >= 2;
    case kZahl:
      return ConvertsToFloat(aData);
    case kNearGrosszeichen: {
      const int Upper = CountIf(aData, IsUpper);
      // Strictly more: "ABc" gives 2 > 1, true, and "AB12" gives 2 > 2, false. Lower case, digits,
      // blanks and umlauts all count as the rest.
      return Upper > Len - Upper;
    }
  }
  return false;
}

bool TCheckString::CheckDataStringNull(const QString& aData) const {
  return CheckDataStringKind(aData, kNull);
}
bool TCheckString::CheckDataStringSteuer(const QString& aData) const {
  return CheckDataStringKind(aData, kSteuer);
}
bool TCheckString::CheckDataStringCRLF(const QString& aData) const {
  return CheckDataStringKind(aData, kCRLF);
}
bool TCheckString::CheckDataStringEscape(const QString& aData) const {
  return CheckDataStringKind(aData, kEscape);
}
bool TCheckString::CheckDataStringSonder(const QString& aData) const {
  return CheckDataStringKind(aData, kSonder);
}
bool TCheckString::CheckDataStringSpezial(const QString& aData) const {
  return CheckDataStringKind(aData, kSpezial);
}
bool TCheckString::CheckDataStringReal(const QString& aData) const {
  return CheckDataStringKind(aData, kReal);
}
bool TCheckString::CheckDataStringOrdinal(const QString& aData) const {
  return CheckDataStringKind(aData, kOrdinal);
}
bool TCheckString::CheckDataStringNearOrdinal(const QString& aData) const {
  return CheckDataStringKind(aData, kNearOrdinal);
}
bool TCheckString::CheckDataStringAlpha(const QString& aData) const {
  return CheckDataStringKind(aData, kAlpha);
}
bool TCheckString::CheckDataStringNearChar(const QString& aData) const {
  return CheckDataStringKind(aData, kNearChar);
}
bool TCheckString::CheckDataStringFloat(const QString& aData) const {
  return CheckDataStringKind(aData, kFloat);
}
bool TCheckString::CheckDataStringNearDate(const QString& aData) const {
  return CheckDataStringKind(aData, kNearDate);
}
bool TCheckString::CheckDataStringZahl(const QString& aData) const {
  return CheckDataStringKind(aData, kZahl);
}
bool TCheckString::CheckDataStringNearGrosszeichen(const QString& aData) const {
  return CheckDataStringKind(aData, kNearGrosszeichen);
}

bool TCheckString::CheckDataStringNurZiffern(const QString& aZiffern) const {
  // The empty text gives 0 == 0, so it is true.
  return CountIf(aZiffern, IsDigit) == aZiffern.size();
}

bool TCheckString::CheckDataStringZeit(const QString& aData) const {
  if (aData.isEmpty()) return false;
  const QChar Sep = DecimalSeparator();
  const int From = aData.startsWith(QChar('-')) ? 1 : 0;
  for (int i = From; i < aData.size(); ++i) {
    const QChar c = aData[i];
    if (!IsDigit(c) && c != QChar(':') && c != Sep) return false;
  }
  return true;
}

bool TCheckString::CheckCharIsFloat(QChar aChar) const {
  // Each call probes the conversion routine again, up to twice.
  return IsDigit(aChar) || aChar == DecimalSeparator();
}

int TCheckString::FloatPositivNegativFaktor(double aZahl) const { return aZahl < 0 ? -1 : 1; }

// --- trimming, padding, searching --------------------------------------------------

QString TCheckString::TrimAndAmFilterEnde(const QString& aFilter) const {
  QString Result = rtl::TrimRight(aFilter);
  // Case-sensitive, and only one " AND" goes: "x AND AND" becomes "x AND".
  if (Result.endsWith(QStringLiteral(" AND"))) Result.chop(4);
  return rtl::TrimRight(Result);
}

QString TCheckString::TrimAndAmFilterAnfangUndEnde(const QString& aFilter) const {
  QString Result = TrimAndAmFilterEnde(aFilter);
  // The leading "AND " only matches at the very start: "  AND x" keeps its word and only loses the
  // blanks, giving "AND x".
  if (Result.startsWith(QStringLiteral("AND "))) Result.remove(0, 4);
  return rtl::TrimLeft(Result);
}

QString TCheckString::FillerNullenInFront(const QString& aValue, int aLaenge) const {
  QString Result = rtl::Trim(aValue);
  // Trimmed before padding: " 42 " with aLaenge 5 gives "00042". A zero or negative length leaves
  // the trimmed text as it is.
  if (Result.size() < aLaenge) Result.prepend(QString(aLaenge - Result.size(), QChar('0')));
  return Result;
}

QString TCheckString::FillerNullenAtTheEnd(const QString& aValue, int aLaenge) const {
  QString Result = rtl::Trim(aValue);
  if (Result.size() < aLaenge) Result.append(QString(aLaenge - Result.size(), QChar('0')));
  return Result;
}

int TCheckString::PosRetour(const QString& aSub, const QString& aMain) const {
  if (aSub.isEmpty()) return 0;
  // Converts the 0-based index to a 1-based position, and -1 to 0: "b" in "abcb" gives 4.
  return aMain.lastIndexOf(aSub) + 1;
}

// --- line breaks and single characters ---------------------------------------------

QString TCheckString::RemoveAllCRLF(const QString& aValue) const {
  QString Result = aValue;
  // "a\r\nb" becomes "a b".
  Result.replace(QChar('\r'), QChar(' '));
  Result.remove(QChar('\n'));
  return Result;
}

QString TCheckString::ReplaceDoppelkreuzForCRLF(const QString& aValue) const {
  QString Result = aValue;
  return Result.replace(QChar('#'), QStringLiteral("\r\n"));
}

QString TCheckString::CRLF(const QString& aFeld) const {
  QString Result = aFeld;
  Result.remove(QChar('\r'));
  return Result.remove(QChar('\n'));
}

int TCheckString::CRLFCount(const QString& aFeld) const {
  // Non-overlapping CR LF pairs only; a lone CR or LF is not counted.
  return aFeld.count(QStringLiteral("\r\n"));
}

int TCheckString::ZaehleZeichenImString(const QString& aFeld, QChar aZeichen) const {
  return aFeld.count(aZeichen);
}

void TCheckString::KommaToPunkt(QString& aValue) const {
  const int p = aValue.indexOf(QChar(','));
  // Only the first comma: "1,234,5" becomes "1.234,5".
  if (p >= 0) aValue[p] = QChar('.');
}

QString TCheckString::ErsatzFuerStrichPunkt(const QString& aFeld) const {
  QString Result = aFeld;
  return Result.replace(QChar(';'), QChar(','));
}

void TCheckString::UngleichZiffern(QString& aValue) const { aValue = KeepIf(aValue, IsDigit); }

void TCheckString::SuchNr(QString& aValue) const {
  // A lambda without captures converts to the function pointer that KeepIf takes.
  aValue = KeepIf(aValue, [](QChar c) { return IsDigit(c) || IsLetter(c); });
}

void TCheckString::NurZiffernUndPunkt(QString& aValue) const {
  aValue = KeepIf(aValue, [](QChar c) { return IsDigit(c) || c == QChar('.'); });
  // "00.50" becomes "  .50", because the blanking stops at the '.'.
  AnfangNull(aValue, 0);
}

void TCheckString::AnfangNull(QString& aValue, int aCheckLang) const {
  // aCheckLang is clamped to the text length, so the index never passes the end.
  const int Len = (aCheckLang <= 0 || aCheckLang > aValue.size()) ? aValue.size() : aCheckLang;
  for (int i = 0; i < Len; ++i) {
    // Blanks already present do not stop the run: " 007" becomes "   7".
    if (aValue[i] != QChar('0') && aValue[i] != QChar(' ')) break;
    aValue[i] = QChar(' ');
  }
}

void TCheckString::ZahlamEnde(QString& aValue) const {
  QString Result = rtl::TrimRight(aValue);
  int Len = Result.size();
  while (Len > 0 && IsDigit(Result[Len - 1])) --Len;
  aValue = rtl::TrimRight(Result.left(Len));
}

// --- letters and case --------------------------------------------------------------

QString TCheckString::Umlaute(const QString& aFeld) const {
  QString Result = aFeld;
  for (QChar& c : Result) {
    // ê and Ê are not part of this table.
    if (c == QChar(u'ê') || c == QChar(u'Ê')) continue;
    const QChar Base = AccentBase(c);
    if (!Base.isNull()) c = Base;
  }
  return Result;
}

void TCheckString::Buchstaben(QString& aValue) const {
  // The accented letters are first made ASCII capitals and then dropped with the others: "Bär 12"
  // gives "BAr 12" and then " 12".
  aValue = KeepIf(Umlaute(aValue), [](QChar c) { return !IsLetter(c); });
}

QString TCheckString::ErstesZeichenGross(const QString& aValue) const {
  QString Result = aValue;
  // Only a-z is raised; a leading ä stays small.
  if (!Result.isEmpty()) Result[0] = Upper(Result[0]);
  return Result;
}

QString TCheckString::UppercaseIncludingSonderzeichen(const QString& aValue) const {
  static constexpr char16_t cLower[] = u"àäèéêöü";
  static constexpr char16_t cUpper[] = u"ÀÄÈÉÊÖÜ";
  // rtl::UpperCase changes only ASCII, so the listed accented letters are mapped afterwards by
  // their position in the two arrays, which must stay aligned. ç is not listed and stays small.
  QString Result = rtl::UpperCase(aValue);
  for (QChar& c : Result) {
    for (int k = 0; cLower[k] != 0; ++k)
      if (c.unicode() == cLower[k]) c = QChar(cUpper[k]);
  }
  return Result;
}

QString TCheckString::AdressFelderAufKleinGross(const QString& aFeld) const {
  // Plain lower-casing leaves Ü as it is, so "HANS MÜLLER AG" gives "hans mÜller ag" before the
  // walk.
  QString s = rtl::LowerCase(aFeld);
  const int Len = s.size();
  if (Len > 0) s[0] = Upper(s[0]);
  // 0-based index i is the rule's position i + 1; the walk stops before the last one.
  for (int i = 0; i < Len - 1; ++i) {
    const QChar c = s[i];
    // Only the first three letters after the blank are compared, so any word starting with those
    // letters also stays small.
    if (c == QChar(' ')) {
      if (Len - 1 - i == 2) {
        // A final two-letter word is a legal form such as AG or SA.
        s[i + 1] = Upper(s[i + 1]);
        s[i + 2] = Upper(s[i + 2]);
        break;
      }
      // rtl::UpperCase does not raise ü, so the lower ü spelling has to be compared as well.
      const QString Word = rtl::UpperCase(s.mid(i, 4));
      if (Word == QStringLiteral(" ETH")) {
        // All three characters after the blank are raised, even when the word is longer.
        for (int k = i + 1; k <= i + 3; ++k) s[k] = Upper(s[k]);
      } else if (Word != QStringLiteral(" UND") && Word != QStringLiteral(" VON") &&
                 Word != QString::fromUtf16(u" FüR") && Word != QString::fromUtf16(u" FÜR")) {
        s[i + 1] = Upper(s[i + 1]);
      }
    } else if (QStringView(u"-+(/.").contains(c)) {
      // "müller-meier" becomes "Müller-Meier"; for "z.h. meier" the '.' raises the h, giving "z.H.
      // Meier".
      s[i + 1] = Upper(s[i + 1]);
    } else if (i == 0 && c.unicode() <= 0x20AC) {
      const QString Start = rtl::LowerCase(s.left(4));
      // s[0] was raised before the walk, so it is lowered here; no later step touches it.
      if (Start == QStringLiteral("von ") || Start == QStringLiteral("z.h.")) s[0] = Lower(s[0]);
    }
  }
  // For two characters the loop ran once; the whole text is raised, so "ag" gives "AG".
  if (Len == 2) return rtl::UpperCase(s);
  const int p = s.indexOf(QStringLiteral("Varoraz"));
  // The match is seven characters long, so p + 2 is always in range.
  if (p >= 0) s[p + 2] = Upper(s[p + 2]);
  return s;
}

QString TCheckString::Sperrschrift(const QString& aValue) const {
  QString Result;
  // "abc" becomes "a b c", which is 2n - 1 characters long.
  Result.reserve(2 * aValue.size());
  for (int i = 0; i < aValue.size(); ++i) {
    if (i > 0) Result += QChar(' ');
    Result += aValue[i];
  }
  return Result;
}

QString TCheckString::WertKurzVariante(const QString& aValueOriginal) const {
  QString Value = rtl::Trim(aValueOriginal);  // not const: returned by move
  // The separators are tried in this order, not by where they stand: "Hans-Peter Muster" gives
  // "Hans-Peter". A separator at index 0 makes the loop move on to the next separator.
  for (QChar Sep : QStringView(u" -/.@")) {
    const int p = Value.indexOf(Sep);
    if (p >= 1) return Value.left(p);
  }
  if (Value.size() > 1) {
    for (int i = 1; i <= 3 && i < Value.size(); ++i)
      if (!IsLower(Value.at(i)) && IsLower(Value.at(i - 1))) return Value.left(i);
  }
  return Value;
}

QString TCheckString::ChinesischToFilename(const QString& aValue) const {
  QString Result = aValue;
  // Each character is replaced by exactly one other, so the length never changes. Blanks and '/'
  // become '-'.
  for (QChar& c : Result) {
    if (IsDigit(c) || IsLetter(c) || c == QChar('_')) continue;
    if (c == QChar('\\')) {
      c = QChar('_');
      continue;
    }
    const QChar Base = AccentBase(c);
    c = Base.isNull() ? QChar('-') : Base;
  }
  return Result;
}

QString TCheckString::ChinesischFilterSearchField(const QString& aValue) const {
  QString Result = aValue;
  for (QChar& c : Result) {
    if (IsDigit(c) || IsLetter(c) || QStringView(u"_\\ /:;,.+&").contains(c)) continue;
    const QChar Base = AccentBase(c);
    c = Base.isNull() ? QChar('-') : Base;
  }
  // Only characters up to U+0020 are trimmed; a trailing '-' stays.
  return rtl::TrimRight(Result);
}

// --- pieces and lines ----------------------------------------------------------------

int TCheckString::StringMitGrenzZeichenResultArray(const QString& aFeld, QChar aGrenzZeichen,
                                                   QStringList& aTeile) const {
  if (aFeld.isEmpty()) return 0;
  const QChar Sep = aGrenzZeichen.isNull() ? QChar(' ') : aGrenzZeichen;
  // No cut of the rest: the array's size alone bounds the pieces.
  const QString Text = aFeld + Sep;
  qsizetype From = 0;
  int Count = 0;
  while (Count < aTeile.size()) {
    const qsizetype p = Text.indexOf(Sep, From);
    if (p < 0) break;
    // Empty pieces are stored and counted: "a; b;;c" with ';' and five elements gives "a", "b",
    // "", "c" and then "", and returns 4.
    aTeile[Count] = rtl::Trim(Text.mid(From, p - From));
    ++Count;
    From = p + 1;
  }
  // The element after the last piece is always emptied when there is room for it.
  if (Count < aTeile.size()) aTeile[Count] = QString();
  return Count;
}

void TCheckString::LeerzeilenInArrayStringLoeschen(QStringList& aZeilen) const {
  // A single forward pass: ["", "", "x"] becomes ["", "x", ""], because each empty entry moves
  // only one step per pass.
  for (int i = 0; i + 1 < aZeilen.size(); ++i) {
    if (aZeilen[i].isEmpty()) {
      aZeilen[i] = aZeilen[i + 1];
      aZeilen[i + 1] = QString();
    }
  }
}

// --- account numbers -----------------------------------------------------------------

namespace {

// The IBAN without the word "IBAN" written in front of it (its first occurrence).
QString WithoutIbanWord(const QString& aIban) {
  QString s = aIban;
  // The search ignores ASCII case and finds the word anywhere, not only at the start.
  const qsizetype p = rtl::UpperCase(s).indexOf(QStringLiteral("IBAN"));
  if (p >= 0) s.remove(p, 4);
  return s;
}

// ISO 7064 MOD 97-10 of an IBAN without the leading word; 0 for any character that is
// neither letter nor digit (a sign, a punctuation mark, an accented letter).
int Mod97(const QString& aNummer) {
  QString s = rtl::UpperCase(aNummer);
  // The first four characters (country code and check digits) move to the end, as MOD 97-10
  // requires.
  s = s.mid(4) + s.left(4);
  QString Digits;
  Digits.reserve(2 * s.size());
  for (QChar c : s) {
    if (IsUpper(c))
      Digits += QString::number(c.unicode() - 'A' + 10);
    else if (IsDigit(c))
      Digits += c;
    else
      return 0;
  }
  // Piecewise so that every intermediate value stays below 10^9.
  QString Carry;
  int Rest = 0;
  int From = 0;
  int PieceLen = 9;
  while (From < Digits.size()) {
    Carry += Digits.mid(From, PieceLen);
    From += PieceLen;
    Rest = Carry.toInt() % 97;
    Carry = QString::number(Rest);
    PieceLen = 9 - Carry.size();
  }
  return Rest;
}

}  // namespace

int TCheckString::IbanRest(const QString& aIban) const { return Mod97(WithoutIbanWord(aIban)); }

bool TCheckString::isElektronischeIBANOK(const QString& aIban) const {
  QString s = aIban;
  // A remainder of 1 is the MOD 97-10 sign of correct check digits.
  return IbanRest(s.remove(QChar(' '))) == 1;
}

bool TCheckString::CheckIBAN(const QString& aIban, QString& aTeilMitPruefziffern) const {
  QString s = aIban;
  s.remove(QChar(' '));
  const int Rest = IbanRest(s);
  if (Rest == 1) {
    aTeilMitPruefziffern = s.left(4);
    return true;
  }
  // The check digits ISO 13616 calls for: 98 minus the remainder with "00" in
  // their place. The remainder with the wrong digits would suggest other wrong ones.
  const QString Nummer = WithoutIbanWord(s);
  const QString Land = Nummer.left(2);
  const int RestMitNullen = Mod97(Land + QStringLiteral("00") + Nummer.mid(4));
  // The result is padded to two digits: a remainder of 96 gives "02", so "CH" and a remainder of 5
  // give "CH93".
  aTeilMitPruefziffern = Land + QStringLiteral("%1").arg(98 - RestMitNullen, 2, 10, QChar('0'));
  return false;
}

bool TCheckString::PlausiTest_TeilnehmerNr(const QString& aTeilnehmerNr) const {
  const QString& s = aTeilnehmerNr;
  // a and b are 1-based positions of the first '-' and of the next '-' after it, counted from a.
  // Zero means none was found.
  const int a = s.indexOf(QChar('-')) + 1;
  const int b = a > 0 ? s.mid(a).indexOf(QChar('-')) + 1 : 0;
  // "01-12345-6" gives a = 3 and b = 6; b < 2 rejects a missing second dash and a second dash
  // right after the first.
  if ((a != 2 && a != 3) || b < 2) return false;
  for (QChar c : s)
    if (!IsDigit(c) && c != QChar('-')) return false;
  // With a two-digit prefix the first digit must be '0'; "1-2-3" passes with a = 2 and a length of
  // 5.
  if (a == 3) return s[0] == QChar('0') && s.size() >= 6;
  return s.size() >= 5;
}
