#include "app/uZahlscheinMain.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <optional>

#include "app/uDMReportZahlschein.h"
#include "app/uReportAll_lm.h"
#include "env/MonoUse_LM.h"
#include "env/uLumo_Common.h"
#include "env/uRegistries.h"
#include "platform/fs/uFs.h"
#include "platform/sys/uSysMessage.h"

namespace ZahlscheinMain {

namespace {

// Headless runs (LUMO_MESSAGES=stderr) learn the final status on standard error.
void ReportStatus() {
  if (qgetenv("LUMO_MESSAGES") != "stderr" || !gLumo) return;
  std::fprintf(stderr, "zahlschein: AppStatus %d\n", gLumo->AppStatus());
  std::fflush(stderr);
}

void CreateModules() {
  // Created whatever the status; the registries look at the status themselves.
  ReportAll = new TReportAll(nullptr);
  if (gLumo->AppStatus() < 0) return;
  // Its create handler locates the hand-over file.
  DMReportZahlschein = new TDMReportZahlschein();
  // The main window joins here, without a further check; without a main window
  // there is no event loop to run.
}

}  // namespace

void FreeModules() {
  FreeAndNil(DMReportZahlschein);
  FreeAndNil(ReportAll);
}

int Run(int argc, char** argv) {
  if (!MonoUse_LM::ClaimSingleInstance()) return 0;

  QApplication app(argc, argv);
  QApplication::setApplicationName("zahlschein");
  QApplication::setApplicationDisplayName("zahlschein");

  std::optional<TRegistries> registries;
  try {
    registries.emplace(fs::ExeSuitePath());
    CreateModules();
  } catch (const std::exception& e) {
    sys::ShowSystemMessage(QString::fromLocal8Bit(e.what()));
  }
  ReportStatus();

  FreeModules();
  registries.reset();
  return 0;
}

}  // namespace ZahlscheinMain
