/*
 * Derives the title from the executable's file name and uses it as the name of the platform's
 * per-name instance lock.
 */
#include "env/MonoUse_LM.h"

#include <QFileInfo>

#include "platform/fs/uFs.h"
#include "platform/sys/uSys.h"

namespace MonoUse_LM {

QString DefaultTitle(const QString& aExecutablePath) {
  // "zahlschein.exe" gives "zahlschein", then "Zahlschein".
  QString base = QFileInfo(aExecutablePath).completeBaseName();
  if (base.isEmpty()) return base;
  return base.left(1).toUpper() + base.mid(1).toLower();
}

bool ClaimSingleInstance() { return sys::AcquireInstanceLock(DefaultTitle(fs::ExecutablePath())); }

}  // namespace MonoUse_LM
