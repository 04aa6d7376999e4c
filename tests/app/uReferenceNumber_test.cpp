#include <gtest/gtest.h>

#include <QStringList>
#include <random>

#include "app/uReferenceNumber_lm.h"

namespace {

constexpr const char16_t* cFail = u"???????????????????????????";
const QString cFailure = QString::fromUtf16(cFail);

struct TCase {
  const char16_t* Invoice;
  const char16_t* Client;
  const char16_t* Expected;
};

// Carry of the recursive modulo 10 procedure; a reference with its check digit gives 0.
int Carry(const QString& aDigits) {
  static const int cTable[10] = {0, 9, 4, 6, 8, 2, 7, 1, 3, 5};
  int c = 0;
  for (QChar d : aDigits) c = cTable[(c + d.digitValue()) % 10];
  return c;
}

TEST(TReferenceNumber, WorkedExamplesAndLimits) {
  const TCase Cases[] = {
      {u"4711", u"123", u"00 00000 00000 01230 00000 47116"},
      {u"4711", u"0", u"00 00000 00000 00000 00000 47119"},
      {u"1234567890", u"1234567890123456", u"12 34567 89012 34561 23456 78903"},
      // Empty numbers are all zeros, and so is the check digit.
      {u"", u"", u"00 00000 00000 00000 00000 00000"},
      {u"4711", u"", u"00 00000 00000 00000 00000 47119"},
      // Ten characters with blanks at the ends are trimmed and padded.
      {u" 4711     ", u"123", u"00 00000 00000 01230 00000 47116"},
      {u"\t4711\n", u" 123\r\n", u"00 00000 00000 01230 00000 47116"},
      // A client number of 16 digits once trimmed still fits.
      {u"1234567890", u"  1234567890123456  ", u"12 34567 89012 34561 23456 78903"},
      // Eleven characters fail even when trimming would shorten them.
      {u"12345678901", u"123", cFail},
      {u" 123456789 ", u"123", cFail},
      // Anything but the digits 0 to 9 fails.
      {u"47a1", u"123", cFail},
      {u"4711", u"12-3", cFail},
      {u"47 11", u"123", cFail},
      {u"4711", u"1 23", cFail},
      {u"-4711", u"123", cFail},
      {u"4711", u"\u0661\u0662", cFail},  // Arabic-Indic digits
      {u"4711", u"\uFF11", cFail},        // full-width digit
      // More than 16 client digits leave no place for the check digit at the end.
      {u"4711", u"12345678901234567", cFail},
      {u"4711", u"00000000000000001", cFail},
  };
  for (const TCase& c : Cases) {
    const QString Invoice = QString::fromUtf16(c.Invoice);
    const QString Client = QString::fromUtf16(c.Client);
    SCOPED_TRACE(("invoice '" + Invoice + "' client '" + Client + "'").toStdString());
    EXPECT_EQ(TReferenceNumber::ReferenceNumberNormal(Invoice, Client).toStdString(),
              QString::fromUtf16(c.Expected).toStdString());
  }
}

TEST(TReferenceNumber, FailureValueIs27QuestionMarks) {
  EXPECT_EQ(TReferenceNumber::FailureValue(), cFailure);
}

TEST(TReferenceNumber, QRReferenceUsesClientZero) {
  EXPECT_EQ(TReferenceNumber::QRReference("4711"), "00 00000 00000 00000 00000 47119");
  EXPECT_EQ(TReferenceNumber::QRReference("4711"),
            TReferenceNumber::ReferenceNumberNormal("4711", "0"));
  EXPECT_EQ(TReferenceNumber::QRReference("12345678901"), cFailure);
}

QString RandomDigits(std::mt19937& aRandom, int aMaxLen) {
  std::uniform_int_distribution<int> Len(0, aMaxLen);
  std::uniform_int_distribution<int> Digit(0, 9);
  QString s;
  for (int n = Len(aRandom); n > 0; --n) s += QChar('0' + Digit(aRandom));
  return s;
}

TEST(TReferenceNumber, PropertyRandomNumbersGiveValidReferences) {
  std::mt19937 Random(20250615);
  for (int Round = 0; Round < 3000; ++Round) {
    const QString Invoice = RandomDigits(Random, 10);
    const QString Client = RandomDigits(Random, 16);
    SCOPED_TRACE(("invoice '" + Invoice + "' client '" + Client + "'").toStdString());
    const QString Ref = TReferenceNumber::ReferenceNumberNormal(Invoice, Client);

    ASSERT_EQ(Ref.size(), 32);
    const QStringList Groups = Ref.split(' ');
    ASSERT_EQ(Groups.size(), 6);
    const int Sizes[6] = {2, 5, 5, 5, 5, 5};
    for (int g = 0; g < 6; ++g) EXPECT_EQ(Groups[g].size(), Sizes[g]);

    const QString Digits = Groups.join(QString());
    ASSERT_EQ(Digits.size(), 27);
    for (QChar d : Digits) ASSERT_TRUE(d >= '0' && d <= '9');
    EXPECT_EQ(Digits.left(16), Client.rightJustified(16, '0'));
    EXPECT_EQ(Digits.mid(16, 10), Invoice.rightJustified(10, '0'));
    // The check digit closes the recursive modulo 10 chain over the 26 digits.
    EXPECT_EQ(Carry(Digits), 0);
  }
}

TEST(TReferenceNumber, PropertyCheckDigitCatchesEverySingleDigitChange) {
  std::mt19937 Random(4711);
  std::uniform_int_distribution<int> Place(0, 15);
  std::uniform_int_distribution<int> Step(1, 9);
  for (int Round = 0; Round < 500; ++Round) {
    const QString Client = RandomDigits(Random, 16).rightJustified(16, '0');
    QString Changed = Client;
    const int p = Place(Random);
    Changed[p] = QChar('0' + (Client[p].digitValue() + Step(Random)) % 10);
    SCOPED_TRACE((Client + " / " + Changed).toStdString());
    EXPECT_NE(TReferenceNumber::ReferenceNumberNormal("4711", Client).right(1),
              TReferenceNumber::ReferenceNumberNormal("4711", Changed).right(1));
  }
}

}  // namespace
