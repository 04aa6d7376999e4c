#include "app/uReferenceNumber_lm.h"

#include "platform/rtl/uRtl.h"

namespace {

constexpr int cClientDigits = 16;
constexpr int cInvoiceDigits = 10;
constexpr int cReferenceLength = cClientDigits + cInvoiceDigits + 1;

// Published table of the recursive modulo 10 procedure of Swiss payment references.
constexpr int cCarryTable[10] = {0, 9, 4, 6, 8, 2, 7, 1, 3, 5};

QString PadFront(const QString& aValue, int aLength) {
  QString Result = rtl::Trim(aValue);
  if (Result.size() < aLength) Result.prepend(QString(aLength - Result.size(), QChar('0')));
  return Result;
}

bool IsDigit(QChar c) { return c >= QChar('0') && c <= QChar('9'); }

// Check digit over aDigits, or -1 when a character is no digit.
int CheckDigit(const QString& aDigits) {
  int Carry = 0;
  for (QChar c : aDigits) {
    if (!IsDigit(c)) return -1;
    Carry = cCarryTable[(Carry + (c.unicode() - '0')) % 10];
  }
  return (10 - Carry) % 10;
}

}  // namespace

QString TReferenceNumber::FailureValue() { return QString(cReferenceLength, QChar('?')); }

QString TReferenceNumber::ReferenceNumberNormal(const QString& aInvoiceNumber,
                                                const QString& aClientNumber) {
  // The length limit holds for the number as passed, blanks at its ends included.
  if (aInvoiceNumber.size() > cInvoiceDigits) return FailureValue();
  const QString ClientPart = PadFront(aClientNumber, cClientDigits);
  // A longer client part would push the check digit out of the 27 places.
  if (ClientPart.size() > cClientDigits) return FailureValue();
  const QString Digits = ClientPart + PadFront(aInvoiceNumber, cInvoiceDigits);
  const int Check = CheckDigit(Digits);
  if (Check < 0) return FailureValue();
  const QString Work = Digits + QChar('0' + Check);

  static constexpr int cGroups[] = {2, 5, 5, 5, 5, 5};
  QString Result;
  int From = 0;
  for (int Len : cGroups) {
    if (!Result.isEmpty()) Result += QChar(' ');
    Result += Work.mid(From, Len);
    From += Len;
  }
  return Result;
}

QString TReferenceNumber::QRReference(const QString& aInvoiceNumber) {
  return ReferenceNumberNormal(aInvoiceNumber, QStringLiteral("0"));
}
