#include "platform/sys/uSys.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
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

QString InstanceLockPath(const QString& aTitle) {
  // Only the title's file-name-safe characters, so a title cannot point elsewhere.
  QString safe;
  for (QChar c : aTitle) safe += (c.isLetterOrNumber() || c == '_' || c == '-') ? c : QChar('_');
  const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
  if (!runtimeDir.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtimeDir)).isDir())
    return QString::fromLocal8Bit(runtimeDir) + "/" + safe + ".lock";
  return QString("/tmp/%1-%2.lock").arg(safe).arg(getuid());
}

bool AcquireInstanceLock(const QString& aTitle) {
  ReleaseInstanceLock();
  const QByteArray path = QFile::encodeName(InstanceLockPath(aTitle));
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;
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
