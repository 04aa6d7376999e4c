/*
 * Table-driven checks of TCheckString: the bill-text filter, the character-class predicates, the
 * text-to-text and in-place helpers, padding and positions, splitting into a caller's array,
 * moving empty lines, IBAN check digits and participant numbers. Most tests hold an array of rows
 * and loop over it. Each row's method is called through a member-function pointer (TCheck, TMap,
 * TInPlace) on one const TCheckString, and SCOPED_TRACE names the row. Results are compared as
 * std::string or through Show, so gtest can print both sides on a mismatch. The one test that
 * changes the global format settings resets them before it asserts anything.
 */
#include "text/uCheckString.h"

#include <gtest/gtest.h>

#include <string_view>

#include "platform/rtl/uRtl.h"

using namespace std::literals;

namespace {

// Copies the text one code unit at a time. Any unit below U+0020 becomes a backslash, "x" and two
// lower-case hex digits: a tab (9) shows as "\x09" and CR (13) as "\x0d". Everything else is
// copied as it is, so U+00A0 stays invisible.
std::string Show(const QString& s) {
  // Control characters visible in failure messages.
  QString Out;
  for (QChar c : s) {
    if (c.unicode() < 0x20)
      Out += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QChar('0'));
    else
      Out += c;
  }
  return Out.toStdString();
}

// Reads a null-terminated UTF-16 literal, so an embedded U+0000 would end the text there. The
// class rows that need a null therefore use u16string_view instead.
QString Q(const char16_t* s) { return QString::fromUtf16(s); }

// --- the bill-text filter ------------------------------------------------------------

TEST(TCheckStringFilter, Cases) {
  // Each row pairs an input with the exact output FilterToUFT8 must give. The rows show several
  // rules: umlauts are spelled out with "e", marks are dropped to the base letter, ß becomes "ss",
  // and other characters become "?". Runs of "/" shrink, and blanks at the ends are trimmed.
  // Example: "a//b///c/" keeps one slash of two, two of three and none at the end, giving
  // "a/b//c".
  struct {
    const char16_t* In;
    const char16_t* Out;
  } const Cases[] = {
      {u"MÜLLER", u"MUELLER"},  // upper-case style
      {u"Müller & Söhne AG", u"Mueller ? Soehne AG"},
      {u"ÄRGER ÖL ÜBER", u"AERGER OEL UEBER"},
      {u"Ärger Öl Über", u"Aerger Oel Ueber"},
      {u"ÜBER", u"UEBER"},  // 3 of 4 are A-Z: upper-case style
      {u"ÜBEr", u"UeBEr"},  // 2 of 4: not upper-case style
      {u"àÀèéêÈÉÊç", u"aAeeeEEEc"},
      {u"Straße 5", u"Strasse 5"},
      {u"Weißenbäck", u"Weissenbaeck"},
      {u"Côté", u"Cote"},
      {u"âôîûëïñÇ", u"aoiueinC"},
      {u"ÂÔÎÛËÏÑåÅõãÿýÝúùóòíìáÁŠžčřćę", u"AOIUEINaAoayyYuuooiiaASzcrce"},
      {u"ÉCOLE", u"ECOLE"},  // the base letter keeps its case in any style
      // Letters without a mark on an ASCII letter, symbols and quotes stay "?".
      {u"ØæœĳŁ", u"?????"},
      {u"&@€£§°µ\u201Cx\u201D\u2013", u"????????x??"},
      {u"\U0001F600", u"??"},  // one character beyond the 16-bit range is two code units
      {u"Zeile1\r\nZeile2", u"Zeile1??Zeile2"},
      {u"a&b@c#d\"e!f%g*h;i=j_k", u"a?b?c?d?e?f?g?h?i?j?k"},
      {u"09azAZ '()+,-./:?", u"09azAZ '()+,-./:?"},
      {u"a//b///c/", u"a/b//c"},
      {u"  /x/  ", u"x"},
      {u"/ x", u" x"},  // the blank left at the front stays
      {u"x /", u"x "},
      {u"//", u""},
      {u"/", u""},
      {u"////", u""},
      {u"a////b", u"a//b"},
      {u"12.06.2025", u"12.06.2025"},
      {u"1234.50", u"1234.50"},
      {u"", u""},
      {u"   ", u""},
      // Control characters become "?" before the blanks at the ends are trimmed.
      {u"\tabc\t", u"?abc?"},
      {u" \u00A0x", u"?x"},
  };
  const TCheckString Check;
  for (const auto& c : Cases) {
    SCOPED_TRACE(Show(Q(c.In)));
    // Both sides go through toStdString, so a mismatch prints the texts instead of object
    // addresses.
    EXPECT_EQ(Check.FilterToUFT8(Q(c.In)).toStdString(), Q(c.Out).toStdString());
  }
}

// --- character classes -----------------------------------------------------------------

using TCheck = bool (TCheckString::*)(const QString&) const;

// One row for a predicate. Name only labels the trace, and Check is the const member called
// through a pointer. Text is a string_view so that a row can carry an embedded null, as in
// "a\0b"sv.
struct TClassCase {
  const char* Name;
  TCheck Check;
  std::u16string_view Text;
  bool Expected;
};

TEST(TCheckStringClass, Cases) {
  const TClassCase Cases[] = {
      {"Null", &TCheckString::CheckDataStringNull, u"a\0b"sv, true},
      {"Null", &TCheckString::CheckDataStringNull, u"ab", false},
      {"Steuer", &TCheckString::CheckDataStringSteuer, u"a\tb", true},
      {"Steuer", &TCheckString::CheckDataStringSteuer, u"\x1f", true},
      {"Steuer", &TCheckString::CheckDataStringSteuer, u" a ", false},
      {"CRLF", &TCheckString::CheckDataStringCRLF, u"a\rb", true},
      {"CRLF", &TCheckString::CheckDataStringCRLF, u"a\nb", true},
      {"CRLF", &TCheckString::CheckDataStringCRLF, u"a\tb", false},
      {"Escape", &TCheckString::CheckDataStringEscape, u"x\x1b", true},
      {"Escape", &TCheckString::CheckDataStringEscape, u"x\x1a", false},
      {"Sonder", &TCheckString::CheckDataStringSonder, u"5 €", true},
      {"Sonder", &TCheckString::CheckDataStringSonder, u"\u4E2D", true},
      {"Sonder", &TCheckString::CheckDataStringSonder, u"£ \u20AB", false},
      {"Spezial", &TCheckString::CheckDataStringSpezial, u"a'b", true},
      {"Spezial", &TCheckString::CheckDataStringSpezial, u"a,b", true},
      {"Spezial", &TCheckString::CheckDataStringSpezial, u"a-b", true},
      {"Spezial", &TCheckString::CheckDataStringSpezial, u"a.b", true},
      {"Spezial", &TCheckString::CheckDataStringSpezial, u"a/b", true},
      {"Spezial", &TCheckString::CheckDataStringSpezial, u"a+b:c", false},
      {"Real", &TCheckString::CheckDataStringReal, u"-1.5.3", true},
      {"Real", &TCheckString::CheckDataStringReal, u"12", true},
      {"Real", &TCheckString::CheckDataStringReal, u"1,5", false},
      {"Real", &TCheckString::CheckDataStringReal, u"1-5", false},
      {"Real", &TCheckString::CheckDataStringReal, u"+1", false},
      {"Real", &TCheckString::CheckDataStringReal, u"1e5", false},
      {"Ordinal", &TCheckString::CheckDataStringOrdinal, u"-123", true},
      {"Ordinal", &TCheckString::CheckDataStringOrdinal, u"-", true},
      {"Ordinal", &TCheckString::CheckDataStringOrdinal, u"1.5", false},
      {"Ordinal", &TCheckString::CheckDataStringOrdinal, u"1-2", false},
      {"Ordinal", &TCheckString::CheckDataStringOrdinal, u"\u0661", false},
      {"NearOrdinal", &TCheckString::CheckDataStringNearOrdinal, u"12ab", true},
      {"NearOrdinal", &TCheckString::CheckDataStringNearOrdinal, u"1a", true},
      {"NearOrdinal", &TCheckString::CheckDataStringNearOrdinal, u"1abc", false},
      {"NearOrdinal", &TCheckString::CheckDataStringNearOrdinal, u"ab", false},
      {"Alpha", &TCheckString::CheckDataStringAlpha, u"abc", true},
      {"Alpha", &TCheckString::CheckDataStringAlpha, u"12a", true},
      {"Alpha", &TCheckString::CheckDataStringAlpha, u"-12", false},
      {"Alpha", &TCheckString::CheckDataStringAlpha, u"a\tb", false},
      {"NearChar", &TCheckString::CheckDataStringNearChar, u"abc", true},
      {"NearChar", &TCheckString::CheckDataStringNearChar, u"12ab", true},
      {"NearChar", &TCheckString::CheckDataStringNearChar, u"12a1", false},
      {"NearChar", &TCheckString::CheckDataStringNearChar, u"12.", false},
      {"Float", &TCheckString::CheckDataStringFloat, u"1.5", true},
      {"Float", &TCheckString::CheckDataStringFloat, u" -1.5e3 ", true},
      {"Float", &TCheckString::CheckDataStringFloat, u"15", false},
      {"Float", &TCheckString::CheckDataStringFloat, u"1,5", false},
      {"Float", &TCheckString::CheckDataStringFloat, u"1.2.3", false},
      {"NearDate", &TCheckString::CheckDataStringNearDate, u"1.2.3", true},
      {"NearDate", &TCheckString::CheckDataStringNearDate, u"..", true},
      {"NearDate", &TCheckString::CheckDataStringNearDate, u"1.2", false},
      {"Zahl", &TCheckString::CheckDataStringZahl, u"15", true},
      {"Zahl", &TCheckString::CheckDataStringZahl, u" -1.5e3 ", true},
      {"Zahl", &TCheckString::CheckDataStringZahl, u"1,5", false},
      {"Zahl", &TCheckString::CheckDataStringZahl, u"abc", false},
      {"NearGrosszeichen", &TCheckString::CheckDataStringNearGrosszeichen, u"ABc", true},
      {"NearGrosszeichen", &TCheckString::CheckDataStringNearGrosszeichen, u"MÜLLER", true},
      {"NearGrosszeichen", &TCheckString::CheckDataStringNearGrosszeichen, u"ABcd", false},
      {"NearGrosszeichen", &TCheckString::CheckDataStringNearGrosszeichen, u"ÄÖÜ", false},
  };
  const TCheckString Check;
  for (const TClassCase& c : Cases) {
    // The size is passed explicitly, so the null inside "a\0b"sv reaches the predicate instead of
    // ending the text.
    const QString Text = QString::fromUtf16(c.Text.data(), qsizetype(c.Text.size()));
    SCOPED_TRACE(std::string(c.Name) + " '" + Show(Text) + "'");
    // Calls the predicate through the member pointer on the const object, so every listed method
    // has to be const and take a const QString&.
    EXPECT_EQ((Check.*c.Check)(Text), c.Expected);
  }
}

TEST(TCheckStringClass, EveryKindIsFalseForTheEmptyText) {
  // All fifteen predicates in this list are expected false for a null QString.
  const TCheck Checks[] = {
      &TCheckString::CheckDataStringNull,
      &TCheckString::CheckDataStringSteuer,
      &TCheckString::CheckDataStringCRLF,
      &TCheckString::CheckDataStringEscape,
      &TCheckString::CheckDataStringSonder,
      &TCheckString::CheckDataStringSpezial,
      &TCheckString::CheckDataStringReal,
      &TCheckString::CheckDataStringOrdinal,
      &TCheckString::CheckDataStringNearOrdinal,
      &TCheckString::CheckDataStringAlpha,
      &TCheckString::CheckDataStringNearChar,
      &TCheckString::CheckDataStringFloat,
      &TCheckString::CheckDataStringNearDate,
      &TCheckString::CheckDataStringZahl,
      &TCheckString::CheckDataStringNearGrosszeichen,
  };
  const TCheckString Check;
  for (size_t k = 0; k < std::size(Checks); ++k) {
    // The trace shows the index into Checks, so kind 0 is Null and kind 14 is NearGrosszeichen.
    SCOPED_TRACE("kind " + std::to_string(k));
    EXPECT_FALSE((Check.*Checks[k])(QString()));
  }
  EXPECT_FALSE(Check.CheckDataStringZeit(QString()));
  // Unlike every other check in this test, NurZiffern is expected true for the empty text.
  EXPECT_TRUE(Check.CheckDataStringNurZiffern(QString()));
}

TEST(TCheckStringClass, DigitsTimesAndSigns) {
  const TCheckString Check;
  EXPECT_TRUE(Check.CheckDataStringNurZiffern("0123456789"));
  EXPECT_FALSE(Check.CheckDataStringNurZiffern("12 3"));
  // Only ASCII digits count: U+0661 is rejected even though QChar classes it as a decimal digit.
  EXPECT_FALSE(Check.CheckDataStringNurZiffern(Q(u"\u0661")));
  // Zeit accepts a leading minus and a decimal part after the minutes, but rejects a letter or a
  // minus between the digits.
  EXPECT_TRUE(Check.CheckDataStringZeit("-12:30.5"));
  EXPECT_TRUE(Check.CheckDataStringZeit("12:30"));
  EXPECT_FALSE(Check.CheckDataStringZeit("12h30"));
  EXPECT_FALSE(Check.CheckDataStringZeit("1-2"));
  EXPECT_TRUE(Check.CheckCharIsFloat('7'));
  EXPECT_TRUE(Check.CheckCharIsFloat('.'));
  EXPECT_FALSE(Check.CheckCharIsFloat(','));
  // The factor is -1 only for a negative value; zero counts as positive.
  EXPECT_EQ(Check.FloatPositivNegativFaktor(-0.01), -1);
  EXPECT_EQ(Check.FloatPositivNegativFaktor(0.0), 1);
  EXPECT_EQ(Check.FloatPositivNegativFaktor(3.5), 1);
}

// The decimal separator is probed from the global format settings.
TEST(TCheckStringClass, DecimalSeparatorFollowsTheFormatSettings) {
  // FormatSettings() yields the global settings by reference, and this write changes the decimal
  // separator for the whole process. All results are therefore collected first and asserted only
  // after ResetFormatSettings, so the comma cannot carry over into later tests.
  rtl::FormatSettings().DecimalSeparator = ',';
  const TCheckString Check;
  const bool CommaReal = Check.CheckDataStringReal("1,5");
  const bool PointReal = Check.CheckDataStringReal("1.5");
  const bool CommaFloat = Check.CheckDataStringFloat("1,5");
  const bool CommaChar = Check.CheckCharIsFloat(',');
  const bool CommaZeit = Check.CheckDataStringZeit("12:30,5");
  rtl::ResetFormatSettings();
  EXPECT_TRUE(CommaReal);
  // With a comma separator, "1.5" is no longer Real, so the point is not accepted alongside the
  // comma.
  EXPECT_FALSE(PointReal);
  EXPECT_TRUE(CommaFloat);
  EXPECT_TRUE(CommaChar);
  EXPECT_TRUE(CommaZeit);
}

// --- text to text ------------------------------------------------------------------------

using TMap = QString (TCheckString::*)(const QString&) const;

// One row for a text-to-text method. Name labels the trace, Map is called through a member
// pointer, and In and Out are null-terminated literals read through Q.
struct TMapCase {
  const char* Name;
  TMap Map;
  const char16_t* In;
  const char16_t* Out;
};

// Some rows pin down details that are easy to break. TrimAndAmFilterEnde strips only an upper-case
// "AND" at the end. In RemoveAllCRLF a CR becomes a blank and an LF is dropped, so "a\r\nb\nc\rd"
// gives "a bc d". Umlaute leaves ê, Ê, Ç and ß alone. In ChinesischToFilename, Ç becomes "-" but à
// becomes "A". AdressFelderAufKleinGross leaves "von" and "und" small but writes "ab", "eth" and
// "sa" in capitals.
TEST(TCheckStringMap, Cases) {
  const TMapCase Cases[] = {
      {"TrimAndAmFilterEnde", &TCheckString::TrimAndAmFilterEnde, u"A=1 AND  ", u"A=1"},
      {"TrimAndAmFilterEnde", &TCheckString::TrimAndAmFilterEnde, u"A=1 and", u"A=1 and"},
      {"TrimAndAmFilterEnde", &TCheckString::TrimAndAmFilterEnde, u"AND", u"AND"},
      {"TrimAndAmFilterAnfangUndEnde", &TCheckString::TrimAndAmFilterAnfangUndEnde,
       u"AND  A=1 AND ", u"A=1"},
      {"TrimAndAmFilterAnfangUndEnde", &TCheckString::TrimAndAmFilterAnfangUndEnde, u"  AND A=1",
       u"AND A=1"},  // the leading blanks hide the "AND "
      {"RemoveAllCRLF", &TCheckString::RemoveAllCRLF, u"a\r\nb\nc\rd", u"a bc d"},
      {"ReplaceDoppelkreuzForCRLF", &TCheckString::ReplaceDoppelkreuzForCRLF, u"a#b##",
       u"a\r\nb\r\n\r\n"},
      {"CRLF", &TCheckString::CRLF, u"a\r\nb\nc\r", u"abc"},
      {"ErsatzFuerStrichPunkt", &TCheckString::ErsatzFuerStrichPunkt, u"a;b;;c", u"a,b,,c"},
      {"Umlaute", &TCheckString::Umlaute, u"öÖüÜäÄàÀéÉèÈç", u"OOUUAAAAEEEEC"},
      {"Umlaute", &TCheckString::Umlaute, u"êÊÇß x", u"êÊÇß x"},
      {"ErstesZeichenGross", &TCheckString::ErstesZeichenGross, u"abc", u"Abc"},
      {"ErstesZeichenGross", &TCheckString::ErstesZeichenGross, u"ä", u"ä"},
      {"ErstesZeichenGross", &TCheckString::ErstesZeichenGross, u"", u""},
      {"UppercaseIncludingSonderzeichen", &TCheckString::UppercaseIncludingSonderzeichen,
       u"aàäèéêöüçâ", u"AÀÄÈÉÊÖÜçâ"},
      {"Sperrschrift", &TCheckString::Sperrschrift, u"ABC", u"A B C"},
      {"Sperrschrift", &TCheckString::Sperrschrift, u"A", u"A"},
      {"Sperrschrift", &TCheckString::Sperrschrift, u"", u""},
      {"AdressFelderAufKleinGross", &TCheckString::AdressFelderAufKleinGross, u"HANS MÜLLER AG",
       u"Hans MÜller AG"},
      {"AdressFelderAufKleinGross", &TCheckString::AdressFelderAufKleinGross, u"z.h. herrn meier",
       u"z.H. Herrn Meier"},
      {"AdressFelderAufKleinGross", &TCheckString::AdressFelderAufKleinGross,
       u"müller-meier und partner", u"Müller-Meier und Partner"},
      {"AdressFelderAufKleinGross", &TCheckString::AdressFelderAufKleinGross, u"HANS VON ALLMEN",
       u"Hans von Allmen"},
      {"AdressFelderAufKleinGross", &TCheckString::AdressFelderAufKleinGross, u"von allmen",
       u"von Allmen"},
      {"AdressFelderAufKleinGross", &TCheckString::AdressFelderAufKleinGross, u"fritz für alle",
       u"Fritz für Alle"},
      {"AdressFelderAufKleinGross", &TCheckString::AdressFelderAufKleinGross, u"abt. eth zürich",
       u"Abt. ETH Zürich"},
      {"AdressFelderAufKleinGross", &TCheckString::AdressFelderAufKleinGross, u"meier + partner sa",
       u"Meier + Partner SA"},
      {"AdressFelderAufKleinGross", &TCheckString::AdressFelderAufKleinGross,
       u"müller (schweiz)/st.gallen", u"Müller (Schweiz)/St.Gallen"},
      {"AdressFelderAufKleinGross", &TCheckString::AdressFelderAufKleinGross, u"ab", u"AB"},
      {"AdressFelderAufKleinGross", &TCheckString::AdressFelderAufKleinGross, u"x", u"X"},
      {"AdressFelderAufKleinGross", &TCheckString::AdressFelderAufKleinGross, u"", u""},
      {"AdressFelderAufKleinGross", &TCheckString::AdressFelderAufKleinGross, u"varoraz gmbh",
       u"VaRoraz Gmbh"},
      {"WertKurzVariante", &TCheckString::WertKurzVariante, u"  Hans Muster ", u"Hans"},
      {"WertKurzVariante", &TCheckString::WertKurzVariante, u"Meier-Huber", u"Meier"},
      {"WertKurzVariante", &TCheckString::WertKurzVariante, u"info@firma.ch", u"info@firma"},
      {"WertKurzVariante", &TCheckString::WertKurzVariante, u"info@firmach", u"info"},
      {"WertKurzVariante", &TCheckString::WertKurzVariante, u"-abc", u"-abc"},
      {"WertKurzVariante", &TCheckString::WertKurzVariante, u"abCd", u"ab"},
      {"WertKurzVariante", &TCheckString::WertKurzVariante, u"aBcd", u"a"},
      {"WertKurzVariante", &TCheckString::WertKurzVariante, u"abcdEf", u"abcdEf"},
      {"WertKurzVariante", &TCheckString::WertKurzVariante, u"MüllerAG", u"MüllerAG"},
      {"WertKurzVariante", &TCheckString::WertKurzVariante, u"a", u"a"},
      {"ChinesischToFilename", &TCheckString::ChinesischToFilename, u"a b/c:d;e,f.g+h&i\\j_k!",
       u"a-b-c-d-e-f-g-h-i_j_k-"},
      {"ChinesischToFilename", &TCheckString::ChinesischToFilename, u"Müller Çà 中文\t",
       u"MUller--A----"},
      {"ChinesischFilterSearchField", &TCheckString::ChinesischFilterSearchField,
       u"a b/c:d;e,f.g+h&i\\j_k!", u"a b/c:d;e,f.g+h&i\\j_k-"},
      {"ChinesischFilterSearchField", &TCheckString::ChinesischFilterSearchField, u"éÊç 中文  ",
       u"EEC --"},
      {"ChinesischFilterSearchField", &TCheckString::ChinesischFilterSearchField, u"x\t", u"x-"},
  };
  const TCheckString Check;
  for (const TMapCase& c : Cases) {
    SCOPED_TRACE(std::string(c.Name) + " '" + Show(Q(c.In)) + "'");
    // Both sides pass through Show, so expected CR LF pairs such as those of
    // ReplaceDoppelkreuzForCRLF print as "\x0d\x0a" in a failure.
    EXPECT_EQ(Show((Check.*c.Map)(Q(c.In))), Show(Q(c.Out)));
  }
}

TEST(TCheckStringMap, PaddingAndPositions) {
  const TCheckString Check;
  // Blanks around the number are removed before zeros are put in front. A text already longer than
  // the width, as in the next line, is returned unchanged.
  EXPECT_EQ(Check.FillerNullenInFront(" 42 ", 5), "00042");
  EXPECT_EQ(Check.FillerNullenInFront("123456", 5), "123456");
  EXPECT_EQ(Check.FillerNullenAtTheEnd("42", 5), "42000");
  // A negative width adds no zeros.
  EXPECT_EQ(Check.FillerNullenAtTheEnd("42", -1), "42");
  // PosRetour gives the 1-based position of the last match, or 0 when there is none or the needle
  // is empty. For "ab" in "abab" the last match starts at the third character, so the result is 3.
  EXPECT_EQ(Check.PosRetour(".", "a.b.c"), 4);
  EXPECT_EQ(Check.PosRetour("ab", "abab"), 3);
  EXPECT_EQ(Check.PosRetour("x", "a.b.c"), 0);
  EXPECT_EQ(Check.PosRetour("", "abc"), 0);
  // Only a CR directly followed by an LF counts. "a\r\nb\n\rc\r\n" has two such pairs; the LF CR
  // in the middle is not one.
  EXPECT_EQ(Check.CRLFCount("a\r\nb\n\rc\r\n"), 2);
  EXPECT_EQ(Check.ZaehleZeichenImString("a.b.c", '.'), 2);
  EXPECT_EQ(Check.ZaehleZeichenImString("", '.'), 0);
}

// --- in place ------------------------------------------------------------------------------

using TInPlace = void (TCheckString::*)(QString&) const;

// KommaToPunkt changes only the first comma. UngleichZiffern keeps ASCII digits and drops U+0661.
// NurZiffernUndPunkt keeps digits and points, then blanks the leading zeros: "0070" gives "  70",
// while ".007.50" keeps its zeros because it starts with a point. ZahlamEnde removes a final word
// only when it is all digits. Buchstaben removes ASCII letters and ä but keeps ê.
TEST(TCheckStringInPlace, Cases) {
  struct {
    const char* Name;
    TInPlace Op;
    const char16_t* In;
    const char16_t* Out;
  } const Cases[] = {
      {"KommaToPunkt", &TCheckString::KommaToPunkt, u"1,2,3", u"1.2,3"},
      {"KommaToPunkt", &TCheckString::KommaToPunkt, u"12", u"12"},
      {"UngleichZiffern", &TCheckString::UngleichZiffern, u"CH-12 a3\u0661", u"123"},
      {"SuchNr", &TCheckString::SuchNr, u"CH-12 ä/3", u"CH123"},
      {"NurZiffernUndPunkt", &TCheckString::NurZiffernUndPunkt, u"Fr. 007.50", u".007.50"},
      {"NurZiffernUndPunkt", &TCheckString::NurZiffernUndPunkt, u"0070", u"  70"},
      {"NurZiffernUndPunkt", &TCheckString::NurZiffernUndPunkt, u"000", u"   "},
      {"ZahlamEnde", &TCheckString::ZahlamEnde, u"Bahnhofstrasse 12 ", u"Bahnhofstrasse"},
      {"ZahlamEnde", &TCheckString::ZahlamEnde, u"Weg 12a", u"Weg 12a"},
      {"ZahlamEnde", &TCheckString::ZahlamEnde, u"123", u""},
      {"Buchstaben", &TCheckString::Buchstaben, u"Bahnhofstr. 12ä ê", u". 12 ê"},
  };
  const TCheckString Check;
  for (const auto& c : Cases) {
    SCOPED_TRACE(std::string(c.Name) + " '" + Show(Q(c.In)) + "'");
    QString Value = Q(c.In);
    (Check.*c.Op)(Value);
    EXPECT_EQ(Show(Value), Show(Q(c.Out)));
  }
}

// A positive limit caps how many leading characters AnfangNull may blank. With "00 0120" and limit
// 2, only the two zeros go and the third zero stays. A limit of 0, -1 or one past the length lets
// the scan run until the first character that is neither zero nor blank.
TEST(TCheckStringInPlace, AnfangNullStopsAtTheLimitAndAtTheFirstOtherCharacter) {
  struct {
    const char16_t* In;
    int Limit;
    const char16_t* Out;
  } const Cases[] = {
      {u"00 0120", 0, u"    120"}, {u"00 0120", 2, u"   0120"},  // "0", "0" and then the limit
      {u"0000", 99, u"    "},  // beyond the length: the whole length
      {u"0000", -1, u"    "},      {u"x000", 0, u"x000"},       {u"", 0, u""},
  };
  const TCheckString Check;
  for (const auto& c : Cases) {
    SCOPED_TRACE(Show(Q(c.In)) + " limit " + std::to_string(c.Limit));
    QString Value = Q(c.In);
    Check.AnfangNull(Value, c.Limit);
    EXPECT_EQ(Show(Value), Show(Q(c.Out)));
  }
}

// --- pieces and lines ------------------------------------------------------------------------

TEST(TCheckStringPieces, SplitsIntoTheGivenArrayAndClosesWithAnEmptyElement) {
  // The method fills the given list from index 0, trims blanks around each piece ("a, b,c" gives
  // "a", "b", "c"), and returns the number of pieces. After the last piece it writes one empty
  // element and leaves every later element as it was.
  const TCheckString Check;
  QStringList Teile(5, "old");
  EXPECT_EQ(Check.StringMitGrenzZeichenResultArray("a, b,c", ',', Teile), 3);
  EXPECT_EQ(Teile, QStringList({"a", "b", "c", "", "old"}));

  // U+0000 means a blank; a double blank gives an empty piece.
  Teile = QStringList(6, "old");
  EXPECT_EQ(Check.StringMitGrenzZeichenResultArray("a b  c", QChar(0), Teile), 4);
  EXPECT_EQ(Teile, QStringList({"a", "b", "", "c", "", "old"}));

  Teile = QStringList(3, "old");
  // Empty text gives 0 pieces and writes nothing, not even the closing empty element.
  EXPECT_EQ(Check.StringMitGrenzZeichenResultArray("", ',', Teile), 0);
  EXPECT_EQ(Teile, QStringList(3, "old"));
}

TEST(TCheckStringPieces, NeverWritesBeyondTheArray) {
  const TCheckString Check;
  QStringList Teile(2, "old");
  // The list's size is a hard bound: the piece "c" that does not fit is dropped, and the count
  // stops at 2.
  EXPECT_EQ(Check.StringMitGrenzZeichenResultArray("a,b,c", ',', Teile), 2);
  EXPECT_EQ(Teile, QStringList({"a", "b"}));

  // Room for the pieces but not for the closing element.
  Teile = QStringList(2, "old");
  // With exactly as many slots as pieces, the closing empty element is left out and the list keeps
  // its size of 2.
  EXPECT_EQ(Check.StringMitGrenzZeichenResultArray("a,b", ',', Teile), 2);
  EXPECT_EQ(Teile, QStringList({"a", "b"}));

  QStringList None;
  // A list with no slots gets nothing, and the count is 0.
  EXPECT_EQ(Check.StringMitGrenzZeichenResultArray("a,b", ',', None), 0);
  EXPECT_TRUE(None.isEmpty());
}

TEST(TCheckStringPieces, LongTextsKeepEveryPiece) {
  const TCheckString Check;
  // 30 pieces in 270 characters: the pieces past character 255 count as well.
  QStringList Pieces;
  // Each piece is "piece" plus a three-digit number, 8 characters long. Thirty pieces, 29 commas
  // and a trailing blank make 240 + 29 + 1 = 270.
  for (int i = 1; i <= 30; ++i) Pieces << QStringLiteral("piece%1").arg(i, 3, 10, QChar('0'));
  const QString Text = Pieces.join(',') + QStringLiteral(" ");
  ASSERT_EQ(Text.size(), 270);
  QStringList Teile(32, "old");
  // The trailing blank is trimmed from the last piece, so it still equals "piece030". Index 30
  // holds the closing empty element, and index 31 keeps "old".
  EXPECT_EQ(Check.StringMitGrenzZeichenResultArray(Text, ',', Teile), 30);
  EXPECT_EQ(Teile.mid(0, 30), Pieces);
  EXPECT_EQ(Teile[30], "");
  EXPECT_EQ(Teile[31], "old");

  // A single piece longer than 255 characters, before and after others.
  const QString Long(300, 'x');
  Teile = QStringList(4, "old");
  EXPECT_EQ(Check.StringMitGrenzZeichenResultArray("a," + Long + ",y", ',', Teile), 3);
  EXPECT_EQ(Teile, QStringList({"a", Long, "y", ""}));

  // The array's size still bounds the result.
  Teile = QStringList(10, "old");
  // With ten slots the count is 10, and there is no room for the closing element.
  EXPECT_EQ(Check.StringMitGrenzZeichenResultArray(Text, ',', Teile), 10);
  EXPECT_EQ(Teile, Pieces.mid(0, 10));
}

// The rows fit a single forward pass in which each empty line swaps with the one after it. So {"",
// "", "c"} becomes {"", "c", ""} and does not put both empty lines at the end. The list's length
// never changes, and an empty list stays empty.
TEST(TCheckStringPieces, EmptyLinesMoveDownOneStepPerPass) {
  const TCheckString Check;
  struct {
    QStringList In;
    QStringList Out;
  } const Cases[] = {
      {{"", "", "c"}, {"", "c", ""}},
      {{"a", "", "b", "", "c"}, {"a", "b", "", "c", ""}},
      {{"", "b"}, {"b", ""}},
      {{""}, {""}},
      {{}, {}},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.In.join('|').toStdString());
    QStringList Lines = c.In;
    Check.LeerzeilenInArrayStringLoeschen(Lines);
    EXPECT_EQ(Lines, c.Out);
  }
}

// --- account numbers ---------------------------------------------------------------------------

TEST(TCheckStringIban, Cases) {
  // Only U+0020 blanks are removed before the check. The output never changes case. "CH00 ..." and
  // every other wrong pair suggest "CH93". A valid text starting "IBAN " yields "IBAN", while an
  // invalid one yields the corrected first four characters after it. Any character that is neither
  // a letter nor a digit gives remainder 0, so the suggested pair is 98 - 0 = 98.
  struct {
    const char16_t* Iban;
    bool Ok;
    const char16_t* Teil;
  } const Cases[] = {
      {u"CH93 0076 2011 6238 5295 7", true, u"CH93"},
      {u"CH9300762011623852957", true, u"CH93"},
      {u"ch93 0076 2011 6238 5295 7", true, u"ch93"},  // output not upper-cased
      {u"IBAN CH93 0076 2011 6238 5295 7", true, u"IBAN"},
      {u"CH44 3199 9123 0008 8901 2", true, u"CH44"},  // a QR-IBAN is an IBAN
      {u"GB82 WEST 1234 5698 7654 32", true, u"GB82"},
      {u"MT84MALT011000012345MTLCAST001S", true, u"MT84"},
      // "00" in place of the check digits: the output carries the right ones.
      {u"CH00 0076 2011 6238 5295 7", false, u"CH93"},
      {u"CH00 3199 9123 0008 8901 2", false, u"CH44"},
      {u"GB00WEST12345698765432", false, u"GB82"},
      // Other wrong check digits: the suggestion is still the right pair.
      {u"CH94 0076 2011 6238 5295 7", false, u"CH93"},
      {u"CH12 0076 2011 6238 5295 7", false, u"CH93"},
      {u"CH99 0076 2011 6238 5295 7", false, u"CH93"},
      {u"ch01 0076 2011 6238 5295 7", false, u"ch93"},
      {u"CH45 3199 9123 0008 8901 2", false, u"CH44"},
      {u"GB28 WEST 1234 5698 7654 32", false, u"GB82"},
      {u"DE98 3704 0044 0532 0130 00", false, u"DE89"},
      {u"MT48MALT011000012345MTLCAST001S", false, u"MT84"},
      {u"IBAN CH94 0076 2011 6238 5295 7", false, u"CH93"},  // after the leading word
      // A character that is neither letter nor digit gives remainder 0.
      {u"CH93-0076-2011-6238-5295-7", false, u"CH98"},
      {u"CH93+0076 2011 6238 5295 7", false, u"CH98"},
      {u"CH93 0076 2011 6238 5295 é", false, u"CH98"},
      {u"CH93\t0076 2011 6238 5295 7", false, u"CH98"},  // only U+0020 is removed
      {u"", false, u"98"},
  };
  const TCheckString Check;
  for (const auto& c : Cases) {
    SCOPED_TRACE(Show(Q(c.Iban)));
    // Teil starts as "unchanged", and every row expects a different value, which shows that
    // CheckIBAN writes it whether the check passes or fails.
    QString Teil = "unchanged";
    EXPECT_EQ(Check.CheckIBAN(Q(c.Iban), Teil), c.Ok);
    EXPECT_EQ(Teil.toStdString(), Q(c.Teil).toStdString());
    // isElektronischeIBANOK must agree with CheckIBAN's result on every row.
    EXPECT_EQ(Check.isElektronischeIBANOK(Q(c.Iban)), c.Ok);
  }
}

// The accepted shape has two hyphens and a non-empty middle part. A two-digit first part must
// start with 0 ("11-12345-6" fails), and blanks or a trailing letter fail. Whether an empty last
// part passes depends on the middle: "01-123-" passes, "01-2-" does not.
TEST(TCheckStringTeilnehmer, Cases) {
  struct {
    const char* Nr;
    bool Ok;
  } const Cases[] = {
      {"01-12345-6", true}, {"1-12345-6", true},    {"11-12345-6", false}, {"01--5", false},
      {"012345-6", false},  {"01-123-", true},      {"1-2-3", true},       {"01-2-3", true},
      {"01-2-", false},     {"1-2-", false},        {"0-12345-6", true},   {"01-12345-6a", false},
      {"01-12345", false},  {"01 -12345-6", false}, {"", false},
  };
  const TCheckString Check;
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Nr);
    EXPECT_EQ(Check.PlausiTest_TeilnehmerNr(c.Nr), c.Ok);
  }
}

}  // namespace
