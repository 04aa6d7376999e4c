/*
 * Builds the visual registry: the constructor sets the hint timing, creates gLumoVcl and then,
 * only while the application status is not negative, the members. A failure in either step is
 * logged and stored as status -2 or -5. CreateMembers routes system messages to a dialog that is
 * built at its first use. The destructor frees the members, stops new dialogs from being built,
 * removes its own sink and releases the dialog.
 */
#include "registry/uInitAllVcl.h"

#include <exception>

#include "env/uAufruf.h"
#include "env/uFromSystem.h"
#include "env/uLumoVcl.h"
#include "env/uLumo_Common.h"
#include "env/uUtilVcl_lm.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSysMessage.h"
#include "platform/widgets/uVclForms.h"
#include "ui/uLumoMessage.h"

TInitAllVcl* gInitAllVcl = nullptr;

namespace {
void SetStatus(int aCode) {
  if (gLumo) gLumo->SetAppStatus(aCode);
}
// Without gLumo there is no status to check, so creation goes on.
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
  // A failed gLumoVcl (-2), or an earlier negative status, leaves every member null.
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
  // Only a sink this object set is cleared; a sink a test installed stays.
  if (fSinkInstalled) sys::SetMessageSink({});
  try {
    if (fLumoMessage) fLumoMessage->Release();
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
  fLumoMessage = nullptr;
}

TfmLumoMessage* TInitAllVcl::LumoMessage() {
  // Before CreateMembers, or once the destructor clears the flag, no dialog is built and the sink
  // shows plain messages.
  if (!fLumoMessage && fMitMeldung) {
    fLumoMessage = new TfmLumoMessage(nullptr);
  }
  return fLumoMessage;
}

void TInitAllVcl::CreateMembers() {
  fMitMeldung = true;
  // Messages go to the dialog when a person is at the screen and nobody (a test)
  // took them already.
  if (!sys::MessagesOnStderr() && !sys::HasMessageSink()) {
    // The lambda captures this, so the destructor must remove it.
    sys::SetMessageSink([this](const sys::TMessageRequest& aRequest) {
      TfmLumoMessage* dialog = LumoMessage();
      return dialog ? dialog->ShowRequest(aRequest) : sys::ShowPlainMessage(aRequest);
    });
    fSinkInstalled = true;
  }
  UtilVcl = new TUtilVcl();
  Aufruf = new TAufruf();
  FromSystem = new TFromSystem();
}
