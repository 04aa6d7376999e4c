#include <gtest/gtest.h>

#include "env/uInitAll.h"
#include "env/uInitAllVcl.h"
#include "env/uLumo_Common.h"
#include "platform/profile/uProfile.h"
#include "platform/sys/uSoundOut.h"
#include "platform/widgets/uVclForms.h"
#include "tests/support/uTempDrives.h"
#include "ui/uFeldfocus.h"
#include "ui/uLumoMessage.h"
#include "ui/uLumolook.h"
#include "ui/uToene.h"

namespace {

class TRecorder : public sys::TSoundOut {
 public:
  void Play(const QList<sys::TTone>& aSequence) override { Played += aSequence; }
  QList<sys::TTone> Played;
};

TEST(RegistryUiTest, MembersOfTheToolkitAreCreatedAndSet) {
  TTempDrives drives;
  TRecorder recorder;
  sys::SetSoundOut(&recorder);
  gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  ASSERT_TRUE(profile::WriteString(gLumo->LumoIniFilename(), "GENERAL", "WARNTON", "1"));
  ASSERT_TRUE(profile::WriteString(gLumo->LumoIniFilename(), "Bildschirm", "ZoomProzent", "90"));
  gInitAll = new TInitAll(QStringList());
  ASSERT_NE(gInitAll->Lumolook, nullptr);
  EXPECT_EQ(gInitAll->Lumolook->ZoomProzentConfig(), 90);  // its Init has run
  ASSERT_NE(gInitAll->FeldFocus, nullptr);
  EXPECT_TRUE(vcl::Screen()->OnActiveControlChange);  // the focus handler is installed
  gInitAllVcl = new TInitAllVcl();
  ASSERT_NE(gInitAll->Toene, nullptr);
  EXPECT_TRUE(gInitAll->Toene->Warnton());  // initialised from the suite settings file
  gInitAll->Toene->BeepNo();
  EXPECT_EQ(recorder.Played.size(), 1);
  ASSERT_NE(gInitAllVcl->LumoMessage, nullptr);
  EXPECT_EQ(gInitAllVcl->LumoMessage->Name(), "fmLumoMessage");
  EXPECT_EQ(vcl::Application()->HintPause, 250);
  EXPECT_EQ(vcl::Application()->HintHidePause, 5000);
  FreeAndNil(gInitAllVcl);
  FreeAndNil(gInitAll);
  EXPECT_FALSE(vcl::Screen()->OnActiveControlChange);
  FreeAndNil(gLumo);
  sys::SetSoundOut(nullptr);
}

}  // namespace
