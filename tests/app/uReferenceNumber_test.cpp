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

// --- creditor reference (ISO 11649) ------------------------------------------------------

// ISO 11649 check: the digits behind "RF" and the check digits, then R = 27,
// F = 15 and the check digits, read as one whole number, leave 1 modulo 97.
// Worked out with a 128-bit number, not digit by digit as the builder does.
int Iso11649Rest(const QString& aReference) {
  const QString Compact = QString(aReference).remove(' ');
  const QString Number = Compact.mid(4) + "2715" + Compact.mid(2, 2);
  unsigned __int128 Value = 0;
  for (QChar d : Number) Value = Value * 10 + unsigned(d.digitValue());
  return int(Value % 97);
}

TEST(TReferenceNumber, CreditorReferenceFromClientAndInvoiceNumber) {
  const TCase Cases[] = {
      // The example of ISO 11649 itself, "RF18 5390 0754 7034", as client 53,
      // invoice 9007547034.
      {u"9007547034", u"53", u"RF18 5390 0754 7034"},
      {u"4711", u"123", u"RF11 1230 0000 0471 1"},
      {u"4711", u"0", u"RF71 4711"},
      {u" 4711 ", u"", u"RF71 4711"},
      // All zeros keep one digit.
      {u"", u"", u"RF04 0"},
      // 21 digits behind the check digits fit, 22 do not.
      {u"0", u"12345678901", u"RF60 1234 5678 9010 0000 0000 0"},
      {u"0", u"123456789012", cFail},
      // The numbers a QR reference cannot take.
      {u"R-4711", u"123", cFail},
      {u"4711", u"12a", cFail},
      {u"12345678901", u"123", cFail},
      {u"4711", u"12345678901234567", cFail},
      {u"4711", u"\uFF11", cFail},
  };
  for (const TCase& c : Cases) {
    const QString Invoice = QString::fromUtf16(c.Invoice);
    const QString Client = QString::fromUtf16(c.Client);
    SCOPED_TRACE(("invoice '" + Invoice + "' client '" + Client + "'").toStdString());
    const QString Ref = TReferenceNumber::CreditorReference(Invoice, Client);
    EXPECT_EQ(Ref.toStdString(), QString::fromUtf16(c.Expected).toStdString());
    if (Ref != cFailure) {
      EXPECT_EQ(Iso11649Rest(Ref), 1);
    }
  }
}

TEST(TReferenceNumber, PropertyCreditorReferenceCarriesTheQRReferenceDigits) {
  std::mt19937 Random(11649);
  int Built = 0;
  for (int Round = 0; Round < 3000; ++Round) {
    const QString Invoice = RandomDigits(Random, 10);
    const QString Client = RandomDigits(Random, 16);
    SCOPED_TRACE(("invoice '" + Invoice + "' client '" + Client + "'").toStdString());
    const QString Ref = TReferenceNumber::CreditorReference(Invoice, Client);
    QString Digits = TReferenceNumber::ReferenceNumberNormal(Invoice, Client).remove(' ').left(26);
    while (Digits.size() > 1 && Digits.startsWith('0')) Digits.remove(0, 1);
    if (Digits.size() > 21) {
      EXPECT_EQ(Ref, cFailure);
      continue;
    }
    ++Built;
    const QStringList Blocks = Ref.split(' ');
    for (int b = 0; b + 1 < Blocks.size(); ++b) EXPECT_EQ(Blocks[b].size(), 4);
    EXPECT_LE(Blocks.last().size(), 4);
    const QString Compact = Blocks.join(QString());
    EXPECT_TRUE(Compact.startsWith("RF"));
    EXPECT_EQ(Compact.mid(4), Digits);
    const int Check = Compact.mid(2, 2).toInt();
    EXPECT_GE(Check, 2);
    EXPECT_LE(Check, 98);
    EXPECT_EQ(Iso11649Rest(Ref), 1);
  }
  EXPECT_GT(Built, 1000);
}

}  // namespace
