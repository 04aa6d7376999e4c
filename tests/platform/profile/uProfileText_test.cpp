/*
 * Checks the text layer under the profile code. Decode turns file bytes into a TDocument that
 * records the detected encoding and whether a byte-order mark was present. FindValue and SetValue
 * read and change that document, and Encode turns it back into bytes, returning false when a text
 * cannot be written in the chosen form. The tests cover unchanged round trips, the order in which
 * encodings are detected, the 1252 high row, the switch to UTF-8 on writing, lone surrogates and
 * CleanValue's quote and length rules.
 */
#include "platform/profile/uProfileText.h"

#include <gtest/gtest.h>

#include "tests/support/uQStringPrint.h"

namespace {

using profile::Decode;
using profile::Encode;
using profile::TDocument;
using profile::TEncoding;

// Decodes and re-encodes with no edit in between. A failed Encode counts as a test failure, and
// its output is still returned for the caller's comparison.
QByteArray RoundTrip(const QByteArray& aData) {
  QByteArray out;
  EXPECT_TRUE(Encode(Decode(aData), out));
  return out;
}

// Lines nobody changed must go out as they came in, whatever the bytes.
TEST(ProfileText, AnyBytesRoundTripUnchanged) {
  struct TCase {
    const char* fName;
    QByteArray fData;
  };
  // Several inputs here cannot be decoded cleanly in any encoding: broken UTF-8 after a mark,
  // UTF-8 sequences cut by line ends, odd-length UTF-16 and a lone surrogate. Expecting identical
  // bytes means unedited lines must survive even where decoding could not map them.
  const TCase cases[] = {
      {"empty", QByteArray()},
      {"mixed line ends", QByteArray("[a]\r\nx=1\ny=2\rz=3\r\n\r\n")},
      {"no final line end", QByteArray("[a]\r\nx=1")},
      {"lone CR at end", QByteArray("[a]\r")},
      {"1252 umlauts", QByteArray("[a]\r\nx=\xE4\xF6\xFC\xE9\x80\r\n")},
      {"undefined 1252 bytes", QByteArray("\x81\x8D\x8F\x90\x9D")},
      {"NUL bytes", QByteArray("[a]\0\r\nx=\0y\0", 12)},
      {"valid UTF-8", QByteArray("[a]\nx=\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9E\n")},
      {"UTF-8 mark only", QByteArray("\xEF\xBB\xBF")},
      {"UTF-8 mark, broken sequences",
       QByteArray("\xEF\xBB\xBF[a]\nx=\xC3\xE4\xED\xA0\x80\xF4\x90\x80\x80\xC0\xAF\xE2\x82")},
      {"UTF-8 mark, sequences cut by line ends",
       QByteArray("\xEF\xBB\xBF[a]\r\nx=\xE2\x82\r\ny=\xC3\n\xF0\x9D\r\xA4")},
      {"overlong form", QByteArray("x=\xC0\xAF")},
      {"UTF-16 LE", QByteArray("\xFF\xFE[\0a\0]\0\r\0\n\0", 12)},
      {"UTF-16 LE odd length", QByteArray("\xFF\xFE[\0a\0]", 7)},
      {"UTF-16 BE lone surrogate", QByteArray("\xFE\xFF\xD8\x00\0x", 6)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    EXPECT_EQ(RoundTrip(c.fData), c.fData);
  }
}

TEST(ProfileText, EncodingDetection) {
  struct TCase {
    const char* fName;
    QByteArray fData;
    TEncoding fEncoding;
    bool fMark;
    QString fValue;
  };
  // From these cases: a UTF-16 or UTF-8 mark decides the encoding and sets fMark. Valid UTF-8
  // without a mark is Utf8 with fMark false. A single invalid byte makes the whole file Ansi, and
  // plain ASCII is Ansi too. Undefined 1252 bytes read as the control characters with the same
  // number.
  const TCase cases[] = {
      {"UTF-16 LE", QByteArray("\xFF\xFE[\0a\0]\0\n\0x\0=\0\xE4\0\xAC\x20", 18), TEncoding::Utf16Le,
       true, QString::fromUtf8("ä€")},
      {"UTF-16 BE", QByteArray("\xFE\xFF\0[\0a\0]\0\n\0x\0=\0\xE4\x20\xAC", 18), TEncoding::Utf16Be,
       true, QString::fromUtf8("ä€")},
      {"UTF-8 mark", QByteArray("\xEF\xBB\xBF[a]\nx=\xC3\xA4"), TEncoding::Utf8, true,
       QString::fromUtf8("ä")},
      {"valid UTF-8", QByteArray("[a]\nx=\xC3\xA4\xE2\x82\xAC"), TEncoding::Utf8, false,
       QString::fromUtf8("ä€")},
      {"1252", QByteArray("[a]\nx=\x80\xE4\x9F"), TEncoding::Ansi, false, QString::fromUtf8("€äŸ")},
      {"1252 undefined bytes", QByteArray("[a]\nx=\x81\x8D\x8F\x90\x9D"), TEncoding::Ansi, false,
       QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D")},
      {"UTF-8 with one stray byte", QByteArray("[a]\nx=\xC3\xA4\xE4"), TEncoding::Ansi, false,
       QString::fromUtf8("Ã¤ä")},
      {"plain ASCII", QByteArray("[a]\nx=1"), TEncoding::Ansi, false, QString("1")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    const TDocument doc = Decode(c.fData);
    EXPECT_EQ(doc.fEncoding, c.fEncoding);
    EXPECT_EQ(doc.fMark, c.fMark);
    QString value;
    EXPECT_TRUE(profile::FindValue(doc, "a", "x", value));
    EXPECT_EQ(value, c.fValue);
  }
}

// The full 0x80..0x9F row, read and written back byte for byte.
TEST(ProfileText, Windows1252HighRow) {
  const QString expected =
      QString::fromUtf8("€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ");
  QByteArray row;
  // Builds all 32 bytes 0x80 to 0x9F in order, so every byte of the row is decoded and then
  // written back.
  for (int b = 0x80; b <= 0x9F; ++b) row.append(static_cast<char>(b));
  const TDocument doc = Decode("[a]\nx=" + row);
  QString value;
  ASSERT_TRUE(profile::FindValue(doc, "a", "x", value));
  EXPECT_EQ(value, expected);

  // A fresh document writes 1252 bytes with CRLF line ends. The expected output is exactly the
  // original row, with no change to the undefined bytes.
  TDocument fresh;
  ASSERT_TRUE(profile::SetValue(fresh, "a", "x", expected));
  QByteArray out;
  ASSERT_TRUE(Encode(fresh, out));
  EXPECT_EQ(out, "[a]\r\nx=" + row + "\r\n");
}

// 8-bit output that would read back as UTF-8 goes out as UTF-8 instead.
TEST(ProfileText, AnsiFileWrittenAsUtf8OnlyWhenNeeded) {
  struct TCase {
    const char* fName;
    QString fValue;
    QByteArray fExpected;
  };
  // The third case is text that fits 1252 but whose 1252 bytes would form valid UTF-8, so Decode
  // would take them as UTF-8. The expected output is therefore UTF-8, and each case is read back
  // to prove the value is unchanged.
  const TCase cases[] = {
      {"fits 1252", QString::fromUtf8("ä€"), QByteArray("[a]\r\nx=\xE4\x80\r\n")},
      {"outside 1252", QString::fromUtf8("äΩ"), QByteArray("[a]\r\nx=\xC3\xA4\xCE\xA9\r\n")},
      {"1252 bytes that look like UTF-8", QString::fromUtf8("Ã¤"),
       QByteArray("[a]\r\nx=\xC3\x83\xC2\xA4\r\n")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    TDocument doc;
    ASSERT_TRUE(profile::SetValue(doc, "a", "x", c.fValue));
    QByteArray out;
    ASSERT_TRUE(Encode(doc, out));
    EXPECT_EQ(out, c.fExpected);
    QString back;
    EXPECT_TRUE(profile::FindValue(Decode(out), "a", "x", back));
    EXPECT_EQ(back, c.fValue);
  }
}

// A lone surrogate has no UTF-8 form; outside UTF-16 the write is refused.
TEST(ProfileText, LoneSurrogateOnlyInUtf16) {
  const QString lone(QChar(0xD800));
  TDocument ansi;
  ASSERT_TRUE(profile::SetValue(ansi, "a", "x", lone));
  QByteArray out;
  EXPECT_FALSE(Encode(ansi, out));

  // A document decoded from a UTF-16 LE mark alone is empty but keeps UTF-16 as its encoding. That
  // is why the same lone surrogate can be written here.
  TDocument utf16 = Decode(QByteArray("\xFF\xFE", 2));
  ASSERT_TRUE(profile::SetValue(utf16, "a", "x", lone));
  ASSERT_TRUE(Encode(utf16, out));
  QString back;
  EXPECT_TRUE(profile::FindValue(Decode(out), "a", "x", back));
  EXPECT_EQ(back, lone);
}

TEST(ProfileText, CleanValue) {
  struct TCase {
    const char* fRaw;
    const char* fClean;
  };
  // Blanks and tabs are trimmed first. Then exactly one pair of matching outer quotes, double or
  // single, is removed, and the blanks inside are kept. Mismatched or lone quotes stay as they
  // are, and a bare pair of quotes gives an empty value.
  const TCase cases[] = {
      {" \t value \t ", "value"},
      {"\"a b\"", "a b"},
      {"' a '", " a "},
      {" \"x\" ", "x"},
      {"\"\"x\"\"", "\"x\""},
      {"\"x'", "\"x'"},
      {"\"x", "\"x"},
      {"x\"", "x\""},
      {"\"", "\""},
      {"\"\"", ""},
      {"a=b", "a=b"},
      {"", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fRaw);
    EXPECT_EQ(profile::CleanValue(c.fRaw), QString(c.fClean));
  }
  // 3000 characters inside quotes come back cut to MaxValueLength after the quotes are removed.
  EXPECT_EQ(profile::CleanValue(" \"" + QString(3000, 'v') + "\" ").size(),
            profile::MaxValueLength);
}

}  // namespace
