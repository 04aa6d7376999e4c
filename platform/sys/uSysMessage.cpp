#include "platform/sys/uSysMessage.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace sys {

namespace {
std::function<void(const QString&)>& Hook() {
  static std::function<void(const QString&)> hook;
  return hook;
}
}  // namespace

void SetSystemMessageHook(std::function<void(const QString&)> aHook) { Hook() = std::move(aHook); }

void ShowSystemMessage(const QString& aText) {
  if (Hook()) {
    Hook()(aText);
    return;
  }
  const bool toStderr = qgetenv("LUMO_MESSAGES") == "stderr";
  if (toStderr || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
    std::fprintf(stderr, "%s\n", aText.toLocal8Bit().constData());
    std::fflush(stderr);
    return;
  }
  QMessageBox::information(nullptr, QApplication::applicationName(), aText);
}

}  // namespace sys
