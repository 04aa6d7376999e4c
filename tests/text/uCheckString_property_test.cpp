// Properties of the bill-text filter over random texts.
#include <gtest/gtest.h>

#include <random>

#include "text/uCheckString.h"

namespace {

bool IsAllowed(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
         QStringView(u" '()+,-./:?").contains(c);
}

int LongestSlashRun(const QString& s) {
  int Longest = 0;
  int Run = 0;
  for (QChar c : s) {
    Run = c == QChar('/') ? Run + 1 : 0;
    Longest = std::max(Longest, Run);
  }
  return Longest;
}

QString StripBlanks(const QString& s) {
  int From = 0;
  int To = s.size();
  while (From < To && s[From] == QChar(' ')) ++From;
  while (To > From && s[To - 1] == QChar(' ')) --To;
  return s.mid(From, To - From);
}

// Random texts rich in what the filter treats specially: slashes, blanks, umlauts,
// control characters, characters outside the set, lone surrogates.
QString RandomText(std::mt19937& aRandom) {
  static const QString cPool =
      QString::fromUtf16(u"//// aZ09'()+,-.:?&@#\"!;=_äöüÄÖÜàÀèéêÈÉÊçßâ€\u201C\t\r\n\x1b");
  std::uniform_int_distribution<int> Len(0, 40);
  std::uniform_int_distribution<int> Kind(0, 9);
  std::uniform_int_distribution<int> Pick(0, int(cPool.size()) - 1);
  std::uniform_int_distribution<int> Any(0, 0xFFFF);
  QString s;
  for (int n = Len(aRandom); n > 0; --n)
    s += Kind(aRandom) == 0 ? QChar(char16_t(Any(aRandom))) : cPool[Pick(aRandom)];
  return s;
}

TEST(TCheckStringFilterProperty, RandomTexts) {
  const TCheckString Check;
  std::mt19937 Random(15062025);
  for (int Round = 0; Round < 20000; ++Round) {
    const QString In = RandomText(Random);
    const QString Out = Check.FilterToUFT8(In);
    SCOPED_TRACE(QString(In.toUtf8().toPercentEncoding()).toStdString() + " -> " +
                 Out.toStdString());

    ASSERT_LE(Out.size(), 2 * In.size());
    for (QChar c : Out) ASSERT_TRUE(IsAllowed(c)) << "character " << int(c.unicode());
    // A blank at an end is only left where a "/" was dropped from it.
    if (Out.startsWith(' ')) {
      EXPECT_TRUE(StripBlanks(In).startsWith('/'));
    }
    if (Out.endsWith(' ')) {
      EXPECT_TRUE(StripBlanks(In).endsWith('/'));
    }
    // Each "//" pass halves a run of slashes (rounding up): "//" needs at least "///".
    const int OutRun = LongestSlashRun(Out);
    if (OutRun >= 2) {
      EXPECT_GE(LongestSlashRun(In), 2 * OutRun - 1);
    }
  }
}

TEST(TCheckStringFilterProperty, TextsOfTheSetWithoutSlashesPassUnchanged) {
  const TCheckString Check;
  const QString Pool = QStringLiteral("aZ09 '()+,-.:?");
  std::mt19937 Random(4711);
  std::uniform_int_distribution<int> Len(0, 30);
  std::uniform_int_distribution<int> Pick(0, int(Pool.size()) - 1);
  for (int Round = 0; Round < 2000; ++Round) {
    QString In;
    for (int n = Len(Random); n > 0; --n) In += Pool[Pick(Random)];
    In = StripBlanks(In);
    SCOPED_TRACE(In.toStdString());
    EXPECT_EQ(Check.FilterToUFT8(In), In);
  }
}

}  // namespace
