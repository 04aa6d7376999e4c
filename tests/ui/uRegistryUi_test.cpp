#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "env/uLumo_Common.h"
#include "platform/profile/uProfile.h"
#include "platform/sys/uSoundOut.h"
#include "platform/widgets/uVclForms.h"
#include "registry/uInitAll.h"
#include "registry/uInitAllVcl.h"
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

// Message windows alive, released ones of earlier tests included.
qsizetype MessageWindows() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::count_if(windows.cbegin(), windows.cend(), [](const QWidget* aWindow) {
    return aWindow->objectName() == "fmLumoMessage";
  });
}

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
  const qsizetype windows = MessageWindows();
  gInitAllVcl = new TInitAllVcl();
  ASSERT_NE(gInitAll->Toene, nullptr);
  EXPECT_TRUE(gInitAll->Toene->Warnton());  // initialised from the suite settings file
  gInitAll->Toene->BeepNo();
  EXPECT_EQ(recorder.Played.size(), 1);
  // The message window is built by the first message, not by the registry.
  EXPECT_EQ(MessageWindows(), windows);
  TfmLumoMessage* dialog = LumoMessageDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Name(), "fmLumoMessage");
  EXPECT_EQ(gInitAllVcl->LumoMessage(), dialog);
  EXPECT_EQ(LumoMessageDialog(), dialog);  // one window, not one per message
  EXPECT_EQ(MessageWindows(), windows + 1);
  EXPECT_EQ(vcl::Application()->HintPause, 250);
  EXPECT_EQ(vcl::Application()->HintHidePause, 5000);
  FreeAndNil(gInitAllVcl);
  EXPECT_EQ(LumoMessageDialog(), nullptr);  // the released registry makes no new one
  FreeAndNil(gInitAll);
  EXPECT_FALSE(vcl::Screen()->OnActiveControlChange);
  FreeAndNil(gLumo);
  sys::SetSoundOut(nullptr);
}

}  // namespace
