#include "registry/uInitAllVcl.h"

#include <exception>

#include "env/uAufruf.h"
#include "env/uFromSystem.h"
#include "env/uLumoVcl.h"
#include "env/uLumo_Common.h"
#include "env/uUtilVcl_lm.h"
#include "platform/rtl/uRtl.h"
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
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    SetStatus(-2);
  }
  if (!StatusAllows()) return;
  try {
    CreateMembers();
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    SetStatus(-5);
  }
}

TInitAllVcl::~TInitAllVcl() {
  FreeAndNil(FromSystem);
  FreeAndNil(Aufruf);
  FreeAndNil(UtilVcl);
  FreeAndNil(gLumoVcl);
  // Deferred: a message may still be on the call stack of the event loop.
  fMitMeldung = false;
  SetLumoMessageDialogMaker({});
  SetLumoMessageDialog(nullptr);
  try {
    if (fLumoMessage) fLumoMessage->Release();
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
  fLumoMessage = nullptr;
}

TfmLumoMessage* TInitAllVcl::LumoMessage() {
  if (!fLumoMessage && fMitMeldung) {
    fLumoMessage = new TfmLumoMessage(nullptr);
    SetLumoMessageDialog(fLumoMessage);
  }
  return fLumoMessage;
}

void TInitAllVcl::CreateMembers() {
  fMitMeldung = true;
  SetLumoMessageDialogMaker([this] { return LumoMessage(); });
  UtilVcl = new TUtilVcl();
  Aufruf = new TAufruf();
  FromSystem = new TFromSystem();
}
