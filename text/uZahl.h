#pragma once
// Money rounding in Rappen steps (a step of 5 rounds to 0.05 francs) and tolerant
// conversions between texts and numbers. Nothing here throws.

#include <QString>

class TZahl {
 public:
  // Reads the three standard rounding steps from section "Standard" of the data
  // settings file (a suite path) once; a missing file or value leaves the defaults
  // 1, 5 and 5, a step of 0 or less becomes 1.
  explicit TZahl(const QString& aDataIniFilename);

  int RundungKlein() const { return fRundungKlein; }
  int RundungMittel() const { return fRundungMittel; }
  int RundungGross() const { return fRundungGross; }

  // To the nearest multiple of aRappen hundredths, halves away from zero. A step
  // below 0 counts positive, 0 as 1, above 1000000 as 1000000. Values beyond
  // +-99999999 give their integer part only.
  double Runden(double aQuellZahl, int aRappen) const;
  // Cut towards zero to a multiple of aRappen hundredths; steps and large values as
  // for Runden (an infinite value gives 99999999).
  double Abrunden(double aQuellZahl, int aRappen) const;
  // Reads a tolerant number text ("  12,345 ", "1.234.56") and rounds it to
  // aDezimalstellen decimals (halves to even; a negative count rounds to tens,
  // hundreds ...). aFehler tells whether the text was unreadable (the result is then
  // 0) or the rounding impossible (the result is then unrounded).
  double StrToFloatDezimal(const QString& aQuellFeld, int aDezimalstellen, bool& aFehler) const;
  // Two decimals; an unreadable text gives 0.
  double StrToFloatLumoGerundet(const QString& aQuellFeld) const;
  // The nearest integer, halves to even; an unreadable text or one beyond the
  // 32-bit range gives 0.
  int StrToIntLumo(const QString& aQuellFeld) const;
  // "#0.00": "0.00", "1234.50", "-7.10".
  QString FloatToStrLumo(double aValue) const;

 private:
  int fRundungKlein = 1;
  int fRundungMittel = 5;
  int fRundungGross = 5;
};
