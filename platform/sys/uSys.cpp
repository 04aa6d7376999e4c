#include "platform/sys/uSys.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <future>
#include <mutex>

#include "platform/rtl/uRtl.h"

namespace sys {

namespace {
int gLockFd = -1;

// The font set-up started ahead; a pending one is waited for at exit as well.
std::mutex gFontSetupMutex;
std::future<bool> gFontSetup;

bool FontSetupDone() {
  const std::lock_guard<std::mutex> lock(gFontSetupMutex);
  if (gFontSetup.valid()) return gFontSetup.get();
  return FcInit() != FcFalse;
}
}  // namespace

void StartFontSetup() {
  const std::lock_guard<std::mutex> lock(gFontSetupMutex);
  if (gFontSetup.valid()) return;
  try {
    gFontSetup = std::async(std::launch::async, [] { return FcInit() != FcFalse; });
  } catch (const std::exception& e) {
    // No thread to be had: InstalledFonts loads it when it is needed.
    rtl::LogCaught(__func__, e);
  }
}

namespace {

// A folder that only this user can write: nobody else can plant a link or hold
// a lock under the names in it.
bool IsPrivateDir(const QString& aDir) {
  struct stat st;
  return aDir.startsWith(u'/') && ::lstat(QFile::encodeName(aDir).constData(), &st) == 0 &&
         S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// $XDG_RUNTIME_DIR, else the folder "lumo-locks" in the user's cache folder,
// made for this user alone when missing. Empty when neither is private.
QString LockDir() {
  QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (IsPrivateDir(runtime)) return runtime;
  QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
  if (!cache.startsWith(u'/')) cache = QDir::homePath() + "/.cache";
  QDir().mkpath(cache);
  const QString dir = cache + "/lumo-locks";
  ::mkdir(QFile::encodeName(dir).constData(), 0700);
  return IsPrivateDir(dir) ? dir : QString();
}

}  // namespace

QString InstanceLockPath(const QString& aTitle) {
  // Only the title's file-name-safe characters, so a title cannot point elsewhere.
  QString safe;
  for (QChar c : aTitle) safe += (c.isLetterOrNumber() || c == '_' || c == '-') ? c : QChar('_');
  const QString dir = LockDir();
  return dir.isEmpty() ? QString() : dir + "/" + safe + ".lock";
}

bool AcquireInstanceLock(const QString& aTitle) {
  ReleaseInstanceLock();
  const QString path = InstanceLockPath(aTitle);
  if (path.isEmpty()) {
    rtl::LogFailure(__func__, "no private folder for the lock; the program runs without it");
    return true;
  }
  // Never through a link, and only a plain file counts as the lock.
  const int fd = ::open(QFile::encodeName(path).constData(),
                        O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    rtl::LogFailure(__func__, path + ": not a plain file; the program runs without the lock");
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  gLockFd = fd;
  return true;
}

void ReleaseInstanceLock() {
  if (gLockFd >= 0) {
    ::close(gLockFd);
    gLockFd = -1;
  }
}

QStringList InstalledFonts() {
  QStringList result;
  // The process's one configuration, the one Qt and pango use too: building a
  // private one costs as much as the whole bill.
  if (!FontSetupDone()) return result;
  FcConfig* config = FcConfigGetCurrent();
  if (!config) return result;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(config, pattern, objects);
  QSet<QString> seen;
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* family = nullptr;
      for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch;
           ++n) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
        if (!seen.contains(name)) {
          seen.insert(name);
          result << name;
        }
      }
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return result;
}

quint32 TickCount() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<quint32>(timer.elapsed());
}

void DelayHandlingEvents(quint32 aMiliSec) {
  if (aMiliSec == 0) return;
  if (!QCoreApplication::instance()) {
    QThread::msleep(aMiliSec);
    return;
  }
  // A nested loop that blocks until the next event or the end of the wait.
  QEventLoop loop;
  QTimer::singleShot(std::chrono::milliseconds(aMiliSec), Qt::PreciseTimer, &loop,
                     &QEventLoop::quit);
  loop.exec();
}

void Beep() {
  // The terminal bell is the only default beep a desktop-less Linux has.
  if (isatty(STDERR_FILENO)) {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
}

}  // namespace sys
