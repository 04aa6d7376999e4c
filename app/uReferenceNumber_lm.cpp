#include "app/uReferenceNumber_lm.h"

#include "platform/rtl/uRtl.h"

namespace {

constexpr int cClientDigits = 16;
constexpr int cInvoiceDigits = 10;
constexpr int cReferenceLength = cClientDigits + cInvoiceDigits + 1;
// ISO 11649: at most 21 characters behind "RF" and the two check digits.
constexpr int cCreditorBaseMax = 21;

// Published table of the recursive modulo 10 procedure of Swiss payment references.
constexpr int cCarryTable[10] = {0, 9, 4, 6, 8, 2, 7, 1, 3, 5};

QString PadFront(const QString& aValue, int aLength) {
  QString Result = rtl::Trim(aValue);
  if (Result.size() < aLength) Result.prepend(QString(aLength - Result.size(), QChar('0')));
  return Result;
}

bool IsDigit(QChar c) { return c >= QChar('0') && c <= QChar('9'); }

// Client part + invoice part, 26 characters, or empty when the numbers break the
// rules of the QR reference. Digits are checked by the callers.
QString BaseDigits(const QString& aInvoiceNumber, const QString& aClientNumber) {
  // The length limit holds for the number as passed, blanks at its ends included.
  if (aInvoiceNumber.size() > cInvoiceDigits) return QString();
  const QString ClientPart = PadFront(aClientNumber, cClientDigits);
  // A longer client part would push the check digit out of the 27 places.
  if (ClientPart.size() > cClientDigits) return QString();
  return ClientPart + PadFront(aInvoiceNumber, cInvoiceDigits);
}

bool AllDigits(const QString& aText) {
  for (QChar c : aText)
    if (!IsDigit(c)) return false;
  return true;
}

// ISO 11649 check digits of a base of digits: the base followed by "RF00", with
// R = 27 and F = 15, taken modulo 97 one digit at a time; 98 minus the rest.
QString CreditorCheckDigits(const QString& aBase) {
  int Rest = 0;
  for (QChar c : aBase + QStringLiteral("271500")) Rest = (Rest * 10 + (c.unicode() - '0')) % 97;
  return QString::number(98 - Rest).rightJustified(2, QChar('0'));
}

QString InGroups(const QString& aText, int aSize) {
  QString Result;
  for (int From = 0; From < aText.size(); From += aSize) {
    if (!Result.isEmpty()) Result += QChar(' ');
    Result += aText.mid(From, aSize);
  }
  return Result;
}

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
  const QString Digits = BaseDigits(aInvoiceNumber, aClientNumber);
  if (Digits.isEmpty()) return FailureValue();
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

QString TReferenceNumber::CreditorReference(const QString& aInvoiceNumber,
                                            const QString& aClientNumber) {
  const QString Digits = BaseDigits(aInvoiceNumber, aClientNumber);
  if (Digits.isEmpty() || !AllDigits(Digits)) return FailureValue();
  int Null = 0;
  while (Null < Digits.size() - 1 && Digits.at(Null) == QChar('0')) ++Null;
  const QString Base = Digits.mid(Null);
  if (Base.size() > cCreditorBaseMax) return FailureValue();
  return InGroups("RF" + CreditorCheckDigits(Base) + Base, 4);
}

QString TReferenceNumber::QRReference(const QString& aInvoiceNumber) {
  return ReferenceNumberNormal(aInvoiceNumber, QStringLiteral("0"));
}
