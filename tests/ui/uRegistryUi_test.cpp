#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "env/uLumo_Common.h"
#include "platform/profile/uProfile.h"
#include "platform/sys/uSoundOut.h"
#include "platform/sys/uSysMessage.h"
#include "platform/widgets/uVclForms.h"
#include "registry/uInitAll.h"
#include "registry/uInitAllVcl.h"
#include "tests/support/uEnvVar.h"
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
  // The message window is built by the first message, not by the registry; it
  // is the message sink, one window for every message.
  EXPECT_EQ(MessageWindows(), windows);
  EXPECT_TRUE(sys::HasMessageSink());
  for (const char* text : {"erste#Meldung", "zweite"}) {
    QString shown;
    QTimer::singleShot(0, [&] {
      TfmLumoMessage* dialog = gInitAllVcl->LumoMessage();
      ASSERT_NE(dialog, nullptr);
      shown = dialog->MemoShow->Lines().join('|');
      dialog->bbOK->click();
    });
    LumoShowOK(text);
    EXPECT_EQ(shown, QString(text).replace('#', '|'));
  }
  EXPECT_EQ(MessageWindows(), windows + 1);
  EXPECT_EQ(vcl::Application()->HintPause, 250);
  EXPECT_EQ(vcl::Application()->HintHidePause, 5000);
  FreeAndNil(gInitAllVcl);
  EXPECT_FALSE(sys::HasMessageSink());  // the released registry takes no more messages
  FreeAndNil(gInitAll);
  EXPECT_FALSE(vcl::Screen()->OnActiveControlChange);
  FreeAndNil(gLumo);
  sys::SetSoundOut(nullptr);
}

// A sink that is there already (a test's) stays; without a person at the screen
// messages go to standard error, not to a window.
TEST(RegistryUiTest, TheDialogBecomesTheSinkOnlyWhereItIsTheOneToShow) {
  TTempDrives drives;
  gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  QStringList caught;
  sys::SetMessageSink([&](const sys::TMessageRequest& aMessage) {
    caught << aMessage.Anzeige;
    return sys::cAnswerOk;
  });
  gInitAllVcl = new TInitAllVcl();
  LumoShowOK("an den Test");
  FreeAndNil(gInitAllVcl);
  EXPECT_EQ(caught, QStringList({"an den Test"}));
  EXPECT_TRUE(sys::HasMessageSink());  // still the test's
  sys::SetMessageSink({});
  {
    TEnvVar messages("LUMO_MESSAGES", "stderr");
    gInitAllVcl = new TInitAllVcl();
    EXPECT_FALSE(sys::HasMessageSink());
    FreeAndNil(gInitAllVcl);
  }
  FreeAndNil(gLumo);
}

}  // namespace
