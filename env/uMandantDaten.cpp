/*
 * Reads the mandant's identity entries from section "Mandant" of the data settings file, falling
 * back to the suite settings file for data set 1001. Each getter reads afresh through Lookup and
 * stores the result in its field. MiniAbsender then reuses those fields.
 */
#include "env/uMandantDaten.h"

#include "env/uLumo_Common.h"

namespace {
const char* const cSection = "Mandant";
}

QString TMandantDaten::Lookup(const QString& aKey, bool aSuiteFallback) {
  // Without the global environment object every entry reads as empty.
  if (!gLumo) return QString();
  QString v = TLumo::ReadIniString(gLumo->DataIniFilename(), cSection, aKey, QString());
  // Only the first data set falls back to the suite-wide identity.
  if (v.isEmpty() && aSuiteFallback && gLumo->DbDataNr() == 1001)
    v = TLumo::ReadIniString(gLumo->LumoIniFilename(), cSection, aKey, QString());
  return v;
}

QString TMandantDaten::MandantName() { return fMandantName = Lookup("MandantName", true); }
QString TMandantDaten::MandantZusatz() { return fMandantZusatz = Lookup("Zusatz", true); }
QString TMandantDaten::MandantStrasse() { return fMandantStrasse = Lookup("Strasse", true); }
QString TMandantDaten::MandantOrt() { return fMandantOrt = Lookup("Ort", true); }
QString TMandantDaten::MandantTelefon() { return fMandantTelefon = Lookup("Telefon", true); }
QString TMandantDaten::MandantHandy() { return fMandantHandy = Lookup("Handy", true); }
QString TMandantDaten::MandantZusatz1() { return fMandantZusatz1 = Lookup("Zusatz-1", false); }
QString TMandantDaten::MandantZusatz2() { return fMandantZusatz2 = Lookup("Zusatz-2", false); }

QString TMandantDaten::MiniAbsender() {
  QString result = MandantName();
  // A street or place already held from an earlier call is used as it stands; only an empty field
  // is read again.
  if (fMandantStrasse.isEmpty()) MandantStrasse();
  if (!fMandantStrasse.isEmpty()) result += ", " + fMandantStrasse;
  if (fMandantOrt.isEmpty()) MandantOrt();
  if (!fMandantOrt.isEmpty()) result += ", " + fMandantOrt;
  return result;
}
