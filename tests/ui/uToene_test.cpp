/*
 * Tests for TToene, the warning tones. A TRecorder is installed as the sound output and collects
 * every tone sequence instead of playing it. Each case writes WARNTON and SUPERVISOR in section
 * GENERAL of a settings file, runs Init on it and plays all six beeps through PlayAll; a
 * C:\LumoCode directory marks a developer's machine. SynthesizeTone is checked apart for sample
 * counts and silence.
 */
#include "ui/uToene.h"

#include <gtest/gtest.h>

#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/sys/uSoundOut.h"
#include "tests/support/uTempDrives.h"

using sys::TTone;

namespace {

class TRecorder : public sys::TSoundOut {
 public:
  void Play(const QList<TTone>& aSequence) override { Played += aSequence; }
  QList<TTone> Played;
};

const QString cIni = "C:\\RORIDUZ\\lumo.ini";

class ToeneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sys::SetSoundOut(&fRecorder);
    ASSERT_TRUE(fs::ForceDirectories("C:\\RORIDUZ"));
  }
  void TearDown() override { sys::SetSoundOut(nullptr); }
  // A null QString leaves the key unwritten, so a case can have no entry at all.
  void Settings(const QString& aWarnton, const QString& aSupervisor) {
    if (!aWarnton.isNull()) {
      ASSERT_TRUE(profile::WriteString(cIni, "GENERAL", "WARNTON", aWarnton));
    }
    if (!aSupervisor.isNull()) {
      ASSERT_TRUE(profile::WriteString(cIni, "GENERAL", "SUPERVISOR", aSupervisor));
    }
  }
  // Cleared first so only this round is compared; the fixed order matches how the expected lists
  // are concatenated.
  QList<TTone> PlayAll(const TToene& aToene) {
    fRecorder.Played.clear();
    aToene.BeepKurzNo();
    aToene.BeepNo();
    aToene.BeepKurzOK();
    aToene.BeepOK();
    aToene.BeepOnlyDevelopeurAndSupervisor();
    aToene.BeepOnlyDevelopeur();
    return fRecorder.Played;
  }

  TTempDrives fDrives;
  TRecorder fRecorder;
};

// Tones every user hears; cSupervisor and cDeveloper follow for supervisors and developers.
const QList<TTone> cCommon = {{false, 300, 50, 0},
                              {false, 300, 50, 0},
                              {false, 1000, 40, 0},
                              {false, 1500, 40, 100},
                              {false, 2000, 60, 0}};
const QList<TTone> cSupervisor = {{false, 60, 80, 100}, {false, 60, 150, 0}};
const QList<TTone> cDeveloper = {
    {true, 0, 0, 0}, {false, 500, 30, 100}, {true, 0, 0, 0}, {false, 100, 100, 0}};

TEST_F(ToeneTest, SignalsBySettingsAndMachine) {
  struct Case {
    const char* name;
    QString warnton;
    QString supervisor;
    bool developer;
    QList<TTone> expected;
  } cases[] = {
      {"no GENERAL section", QString(), QString(), true, {}},
      {"warning tone off", "0", "1", true, {}},
      {"not a number", "ON", QString(), false, {}},
      {"plain user", "1", "0", false, cCommon},
      {"supervisor", "1", "1", false, cCommon + cSupervisor},
      {"any other number is on", "-3", "2", false, cCommon + cSupervisor},
      {"developer", "1", QString(), true, cCommon + cSupervisor + cDeveloper},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // File and directory are reset per case; the OTHER entry keeps the file present, so only the
    // GENERAL section varies.
    fs::DeleteFile(cIni);
    fs::RemoveDir("C:\\LumoCode");
    ASSERT_TRUE(profile::WriteString(cIni, "OTHER", "X", "1"));
    Settings(c.warnton, c.supervisor);
    if (c.developer) {
      ASSERT_TRUE(fs::ForceDirectories("C:\\LumoCode"));
    }
    TToene toene;
    toene.Init(cIni);
    EXPECT_EQ(PlayAll(toene), c.expected);
  }
}

TEST_F(ToeneTest, MissingFileIsSilence) {
  TToene toene;
  toene.Init("C:\\RORIDUZ\\fehlt.ini");
  EXPECT_FALSE(toene.Warnton());
  EXPECT_TRUE(PlayAll(toene).isEmpty());
}

TEST_F(ToeneTest, WarntonSetterWritesOnlyOnChange) {
  Settings("0", QString());
  TToene toene;
  toene.Init(cIni);
  // Changed behind its back: setting the current value must not write.
  ASSERT_TRUE(profile::WriteString(cIni, "GENERAL", "WARNTON", "7"));
  toene.SetWarnton(false);
  EXPECT_EQ(profile::ReadString(cIni, "GENERAL", "WARNTON", ""), "7");
  toene.SetWarnton(true);
  EXPECT_EQ(profile::ReadString(cIni, "GENERAL", "WARNTON", ""), "1");
  toene.SetWarnton(false);
  EXPECT_EQ(profile::ReadString(cIni, "GENERAL", "WARNTON", ""), "0");
}

TEST_F(ToeneTest, WarntonWithoutFileChangesOnlyTheMemory) {
  TToene toene;
  const QString missing = "C:\\RORIDUZ\\fehlt.ini";
  toene.Init(missing);
  toene.SetWarnton(true);
  EXPECT_TRUE(toene.Warnton());
  // Without a settings file, the setter changes only the value in memory and creates no file.
  EXPECT_FALSE(fs::FileExists(missing));
  fRecorder.Played.clear();
  toene.BeepNo();
  EXPECT_EQ(fRecorder.Played, QList<TTone>({{false, 300, 50, 0}}));
}

TEST(SynthesizeTest, LengthsAndSilence) {
  const QList<qint16> tone = sys::SynthesizeTone(1000, 40, 100, 8000);
  // 40 ms at 8000 Hz is 320 samples of tone; the 100 ms pause adds 800 silent ones.
  ASSERT_EQ(tone.size(), 320 + 800);
  int loud = 0;
  for (int i = 0; i < 320; ++i) loud = std::max(loud, std::abs(int(tone[i])));
  EXPECT_GT(loud, 5000);
  for (int i = 320; i < tone.size(); ++i) ASSERT_EQ(tone[i], 0) << i;
  // Zero frequency or negative lengths give no samples.
  EXPECT_EQ(sys::SynthesizeTone(0, 50, 0, 8000).size(), 0);  // no frequency, no tone
  EXPECT_EQ(sys::SynthesizeTone(300, -5, -5, 8000).size(), 0);
}

}  // namespace
