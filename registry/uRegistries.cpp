/*
 * Creates gLumo, gInitAll and gInitAllVcl in that order through one Create, whichever constructor
 * is used. Destruction frees the two registries first, then gLumo.
 */
#include "registry/uRegistries.h"

#include "env/uLumo_Common.h"
#include "registry/uInitAll.h"
#include "registry/uInitAllVcl.h"

TRegistries::TRegistries(const QString& aExeSuitePath, const QString& aProgName) {
  Create(aProgName, aExeSuitePath, std::nullopt);
}

TRegistries::TRegistries(const QString& aExeSuitePath, const QStringList& aParameters,
                         const QString& aProgName) {
  Create(aProgName, aExeSuitePath, aParameters);
}

void TRegistries::Create(const QString& aProgName, const QString& aExeSuitePath,
                         const std::optional<QStringList>& aParameters) {
  gLumo = new TLumo(aProgName, aExeSuitePath);
  // With nullopt TInitAll uses its default constructor; an empty list still goes to the list
  // constructor.
  gInitAll = aParameters ? new TInitAll(*aParameters) : new TInitAll();
  gInitAllVcl = new TInitAllVcl();
}

// Each destructor guards its own body, so one failing free never stops the next.
TRegistries::~TRegistries() {
  FreeRegistries();
  // gLumo is freed last, after both registries are gone.
  FreeAndNil(gLumo);
}

void TRegistries::FreeRegistries() {
  FreeAndNil(gInitAllVcl);
  FreeAndNil(gInitAll);
}
