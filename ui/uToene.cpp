/*
 * Reads two on/off settings from the GENERAL section of a settings file and plays short tone
 * sequences through sys::SoundOut. Every beep is silent unless the WARNTON setting is on; two
 * beeps also need the SUPERVISOR setting or the developer flag, which Init sets when a fixed
 * directory exists. Init must run before the beeps, and SetWarnton writes changes back to the same
 * file.
 */
#include "ui/uToene.h"

#include <exception>

#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSoundOut.h"

using sys::TTone;

namespace {

const QString cSection = QStringLiteral("GENERAL");

// Stored as 1/0; read as a whole number, anything else is the default.
bool ReadBool(const QString& aFile, const QString& aKey, bool aDefault) {
  // Missing or non-numeric text gives the default; any non-zero number is true, e.g. "2" gives
  // true.
  int v = 0;
  if (!rtl::TryStrToInt(rtl::Trim(profile::ReadString(aFile, cSection, aKey, "")), v))
    return aDefault;
  return v != 0;
}

// Falls back to a backslash when gLumo is absent.
QString X() { return gLumo ? gLumo->X() : QStringLiteral("\\"); }

void Play(const QList<TTone>& aSequence) {
  // Sound errors are logged and never reach the caller.
  try {
    sys::SoundOut()->Play(aSequence);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

}  // namespace

void TToene::Init(const QString& aLumoIniPathFileName) {
  // Reset before reading, so a failure leaves the warning tones off; fSuperVisorIntern then keeps
  // its earlier value.
  fWarnton = false;
  fLumoIniPathFileName = aLumoIniPathFileName;
  try {
    fWarnton = ReadBool(aLumoIniPathFileName, "WARNTON", false);
    fSuperVisorIntern = ReadBool(aLumoIniPathFileName, "SUPERVISOR", false);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
  // Checked outside the try, so this flag is set even when reading the file failed.
  fDevelopeurIntern = fs::DirectoryExists("C:" + X() + "LUMOCODE");
}

void TToene::SetWarnton(bool aValue) {
  if (aValue == fWarnton) return;
  fWarnton = aValue;
  try {
    // The in-memory value always changes; the file is written only if it already exists, so this
    // never creates it.
    if (fs::FileExists(fLumoIniPathFileName))
      profile::WriteString(fLumoIniPathFileName, cSection, "WARNTON", aValue ? "1" : "0");
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

void TToene::BeepKurzNo() const {
  if (fWarnton) Play({{false, 300, 50, 0}});
}

void TToene::BeepNo() const {
  if (fWarnton) Play({{false, 300, 50, 0}});
}

void TToene::BeepKurzOK() const {
  if (fWarnton) Play({{false, 1000, 40, 0}});
}

void TToene::BeepOK() const {
  if (fWarnton) Play({{false, 1500, 40, 100}, {false, 2000, 60, 0}});
}

// Needs the warning tones on and either supervisor or developer.
void TToene::BeepOnlyDevelopeurAndSupervisor() const {
  if (fWarnton && (fSuperVisorIntern || fDevelopeurIntern))
    Play({{false, 60, 80, 100}, {false, 60, 150, 0}});
}

void TToene::BeepOnlyDevelopeur() const {
  if (fWarnton && fDevelopeurIntern)
    Play({{true, 0, 0, 0}, {false, 500, 30, 100}, {true, 0, 0, 0}, {false, 100, 100, 0}});
}
