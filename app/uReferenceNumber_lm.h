#pragma once
// References of a bill, built from the invoice number and the client number:
// the QR reference for bills paid to a QR-IBAN (16 digits from the client
// number, 10 from the invoice number and a check digit, recursive modulo 10,
// printed in the groups 2-5-5-5-5-5), and the ISO 11649 creditor reference for
// bills paid to an ordinary IBAN ("RF", two check digits, the same digits
// without their leading zeros, printed in blocks of four).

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

  // The printed creditor reference ("RF11 1230 0000 0471 1"): the 26 digits that
  // the QR reference starts with, without their leading zeros (at least one digit
  // stays), behind "RF" and the check digits of ISO 11649 (modulo 97). The same
  // numbers fail as for ReferenceNumberNormal, and so do digits that would pass
  // the 21 characters the standard allows: the result is then FailureValue().
  static QString CreditorReference(const QString& aInvoiceNumber, const QString& aClientNumber);
};
