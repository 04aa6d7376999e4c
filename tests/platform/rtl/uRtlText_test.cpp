// Plain text helpers: trimming, ASCII-only casing, the suite's 1-based Pos/Copy.
#include <gtest/gtest.h>

#include "platform/rtl/uRtl.h"

using namespace rtl;

TEST(RtlText, TrimRemovesBlanksAndControlCharactersOnly) {
  const QString s = QString("\t \r\n") + QChar(0) + "a b" + QChar(0x1F) + " \u00A0";
  // U+00A0 is above U+0020 and stays.
  EXPECT_EQ(Trim(s), QString("a b") + QChar(0x1F) + " \u00A0");
  EXPECT_EQ(Trim("\t a b \n"), "a b");
  EXPECT_EQ(TrimLeft("  a  "), "a  ");
  EXPECT_EQ(TrimRight("  a  "), "  a");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim(""), "");
}

TEST(RtlText, CasingChangesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCase("abc xyz \u00E4\u00E9\u00DF 1"), "ABC XYZ \u00E4\u00E9\u00DF 1");
  EXPECT_EQ(LowerCase("ABC XYZ \u00C4\u00C9 1"), "abc xyz \u00C4\u00C9 1");
  // Dotted and dotless i must not come in through a locale.
  EXPECT_EQ(UpperCase("i"), "I");
  EXPECT_EQ(LowerCase("I"), "i");
}

TEST(RtlText, CompareTextIgnoresAsciiCaseOnly) {
  EXPECT_EQ(CompareText("Zahlschein", "ZAHLSCHEIN"), 0);
  EXPECT_TRUE(SameText("abc", "ABC"));
  EXPECT_FALSE(SameText("\u00E4", "\u00C4"));
  EXPECT_LT(CompareText("abc", "abd"), 0);
  EXPECT_GT(CompareText("b", "A"), 0);
  EXPECT_LT(CompareText("ab", "abc"), 0);
  EXPECT_GT(CompareText("abc", "AB"), 0);
  // After upper-casing "_" (0x5F) sorts after "A"..."Z" but the lower-case
  // letters no longer do.
  EXPECT_LT(CompareText("a", "_"), 0);
}

TEST(RtlText, PosAndCopyAreOneBased) {
  EXPECT_EQ(Pos("b", "abcb"), 2);
  EXPECT_EQ(Pos("x", "abc"), 0);
  EXPECT_EQ(Pos("", "abc"), 0);
  EXPECT_EQ(Pos("abc", "ab"), 0);

  struct TCase {
    int fIndex;
    int fCount;
    const char* fExpected;
  };
  const TCase cases[] = {
      {1, 3, "abc"}, {2, 2, "bc"},  {4, 10, "def"}, {6, 1, "f"}, {7, 1, ""},
      {0, 2, "ab"},  {-5, 2, "ab"}, {2, 0, ""},     {2, -1, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "Copy(\"abcdef\", " << c.fIndex << ", " << c.fCount << ")");
    EXPECT_EQ(Copy("abcdef", c.fIndex, c.fCount), c.fExpected);
  }
}

TEST(RtlText, Windows1252KeepsEveryByteThroughARoundTrip) {
  QByteArray all(256, '\0');
  for (int i = 0; i < 256; ++i) all[i] = char(i);
  const QString text = FromWindows1252(all);
  EXPECT_EQ(text[0x80], QChar(0x20AC));  // euro sign
  EXPECT_EQ(text[0x81], QChar(0x0081));  // undefined: the C1 control of that number
  EXPECT_EQ(text[0x9F], QChar(0x0178));
  EXPECT_EQ(text[0xE4], QChar(0x00E4));  // Latin-1 above 0x9F
  EXPECT_EQ(ToWindows1252(text), all);
}

TEST(RtlText, Windows1252ReplacesWhatTheCodePageLacks) {
  char byte = 0;
  EXPECT_FALSE(ToWindows1252Byte(0x0100, byte));
  EXPECT_TRUE(ToWindows1252Byte(0x2122, byte));
  EXPECT_EQ(byte, char(0x99));
  EXPECT_EQ(ToWindows1252(QString::fromUtf8("a\u0100\u20ac\u4e2d")), QByteArray("a?\x80?"));
  EXPECT_EQ(ToWindows1252(QString::fromUtf8("\u0100"), '_'), QByteArray("_"));
}
