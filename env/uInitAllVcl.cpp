/*
 * Sets the hint timing, creates gLumoVcl and then the visual members in a fixed order, recording a
 * failure in the application status; the destructor frees them in reverse order and releases the
 * message window last.
 */
#include "env/uInitAllVcl.h"

#include "env/uAufruf.h"
#include "env/uFromSystem.h"
#include "env/uLumoVcl.h"
#include "env/uLumo_Common.h"
#include "env/uUtilVcl_lm.h"
#include "platform/widgets/uVclForms.h"
#include "ui/uLumoMessage.h"

TInitAllVcl* gInitAllVcl = nullptr;

namespace {
void SetStatus(int aCode) {
  if (gLumo) gLumo->SetAppStatus(aCode);
}
bool StatusAllows() { return !gLumo || gLumo->AppStatus() >= 0; }
}  // namespace

TInitAllVcl::TInitAllVcl() {
  vcl::Application()->SetHintTiming(250, 5000);
  try {
    gLumoVcl = new TLumoVcl();
  } catch (...) {
    SetStatus(-2);
  }
  // Any negative status skips the members, whether it is -2 from just above or one set earlier by
  // TLumo; without gLumo the members are created.
  if (!StatusAllows()) return;
  try {
    CreateMembers();
  } catch (...) {
    SetStatus(-5);
  }
}

TInitAllVcl::~TInitAllVcl() {
  FreeGuarded(FromSystem);
  FreeGuarded(Aufruf);
  FreeGuarded(UtilVcl);
  FreeGuarded(gLumoVcl);
  // Deferred: a message may still be on the call stack of the event loop.
  try {
    if (LumoMessage) LumoMessage->Release();
  } catch (...) {
  }
  LumoMessage = nullptr;
}

void TInitAllVcl::CreateMembers() {
  LumoMessage = new TfmLumoMessage(nullptr);
  UtilVcl = new TUtilVcl();
  Aufruf = new TAufruf();
  FromSystem = new TFromSystem();
}
