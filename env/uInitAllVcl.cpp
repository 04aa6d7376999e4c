#include "env/uInitAllVcl.h"

#include "env/uLumoVcl.h"
#include "env/uLumo_Common.h"

TInitAllVcl* gInitAllVcl = nullptr;

namespace {
void SetStatus(int aCode) {
  if (gLumo) gLumo->SetAppStatus(aCode);
}
bool StatusAllows() { return !gLumo || gLumo->AppStatus() >= 0; }
}  // namespace

TInitAllVcl::TInitAllVcl() {
  try {
    gLumoVcl = new TLumoVcl();
  } catch (...) {
    SetStatus(-2);
  }
  if (!StatusAllows()) return;
  try {
    CreateMembers();
  } catch (...) {
    SetStatus(-5);
  }
}

TInitAllVcl::~TInitAllVcl() { FreeGuarded(gLumoVcl); }

void TInitAllVcl::CreateMembers() {}
