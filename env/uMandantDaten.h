#pragma once
// TMandantDaten: the identity of the mandant whose data set is current (name,
// additions, street, place, telephone numbers) from section "Mandant" of the
// data settings file; for data set 1001 the suite settings file stands in for
// the first six. Read on every access; the values are kept by other programs.

#include <QString>

class TMandantDaten {
 public:
  TMandantDaten() = default;

  QString MandantName();
  QString MandantZusatz();
  QString MandantStrasse();
  QString MandantOrt();
  QString MandantTelefon();
  QString MandantHandy();
  // From the data settings file only.
  QString MandantZusatz1();
  QString MandantZusatz2();
  // The name, then ", " and the street and ", " and the place where present.
  QString MiniAbsender();

 private:
  static QString Lookup(const QString& aKey, bool aSuiteFallback);

  QString fMandantName;
  QString fMandantZusatz;
  QString fMandantStrasse;
  QString fMandantOrt;
  QString fMandantTelefon;
  QString fMandantHandy;
  QString fMandantZusatz1;
  QString fMandantZusatz2;
};
