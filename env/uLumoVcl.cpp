/*
 * Chooses the environment object's narrow font at construction, preferring the narrow installed
 * font over the plain one, and offers a delay that keeps handling events and a case-blind lookup
 * of installed font names.
 */
#include "env/uLumoVcl.h"

#include <exception>

#include "env/uLumo_Common.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSys.h"

TLumoVcl* gLumoVcl = nullptr;

TLumoVcl::TLumoVcl() {
  try {
    // Without gLumo the choice is made but not stored.
    if (gLumo) gLumo->SetSchriftnameSmall(SchriftExist("Arial Narrow") ? "Arial Narrow" : "Arial");
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

void TLumoVcl::Delay(quint32 aMiliSec) const { sys::DelayHandlingEvents(aMiliSec); }

bool TLumoVcl::SchriftExist(const QString& aSchrift) const {
  try {
    const QStringList fonts = sys::InstalledFonts();
    for (const QString& f : fonts)
      if (rtl::SameText(f, aSchrift)) return true;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
  return false;
}
