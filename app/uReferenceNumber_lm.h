#pragma once
// QR references for bills paid to a QR-IBAN: 16 digits from the client number,
// 10 from the invoice number and a check digit (recursive modulo 10), printed in
// the groups 2-5-5-5-5-5.

#include <QString>

class TReferenceNumber {
 public:
  // 27 question marks, without blanks: what a bill shows when no reference can be made.
  static QString FailureValue();

  // The printed reference ("00 00000 00000 01230 00000 47116"), or FailureValue()
  // when the invoice number is longer than 10 characters as passed, the client number
  // is longer than 16 characters after trimming, or either holds anything but digits.
  // Never throws.
  static QString ReferenceNumberNormal(const QString& aInvoiceNumber, const QString& aClientNumber);
  // ReferenceNumberNormal with the client number "0".
  static QString QRReference(const QString& aInvoiceNumber);
};
