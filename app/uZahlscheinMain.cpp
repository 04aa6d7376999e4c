#include "app/uZahlscheinMain.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <exception>

#include "app/MainKovaZahlschein.h"
#include "app/uDMReportZahlschein.h"
#include "app/uProgramInfo.h"
#include "app/uReportAll_lm.h"
#include "env/MonoUse_LM.h"
#include "env/uInitAll.h"
#include "env/uInitAllVcl.h"
#include "env/uLumo_Common.h"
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

void CreateInstances() {
  gLumo = new TLumo("Zahlschein", fs::ExeSuitePath());
  gInitAll = new TInitAll();
  gInitAllVcl = new TInitAllVcl();
  // Created whatever the status; the registries look at the status themselves.
  ReportAll = new TReportAll(nullptr);
  if (gLumo->AppStatus() < 0) return;
  // Its create handler locates the hand-over file.
  DMReportZahlschein = new TDMReportZahlschein();
  // Without a further check: the window's own creation stages look at the status.
  fmMainKovaZahlschein = new TfmMainKovaZahlschein();
  vcl::Application()->MainForm = fmMainKovaZahlschein;
}

// The whole run happens in the window's handlers; closing the window ends the loop.
void RunEventLoop() {
  if (!fmMainKovaZahlschein || !gLumo || gLumo->AppStatus() < 0) return;
  vcl::Application()->Run();
}

}  // namespace

QStringList RunTeardown(const std::vector<TTeardownStep>& aSteps) {
  QStringList failed;
  for (const TTeardownStep& step : aSteps) {
    try {
      step.Free();
    } catch (...) {
      failed << step.Name;
    }
  }
  return failed;
}

int Run(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  const QString info = ProgramInfo::InfoText(args);
  if (!info.isEmpty()) {
    std::fputs(info.toUtf8().constData(), stdout);
    return 0;
  }
  if (!MonoUse_LM::ClaimSingleInstance()) return 0;

  QApplication app(argc, argv);
  QApplication::setApplicationName("zahlschein");
  vcl::Application()->SetTitle("zahlschein");

  try {
    CreateInstances();
    RunEventLoop();
  } catch (const std::exception& e) {
    sys::ShowSystemMessage(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    sys::ShowSystemMessage("Unbekannter Fehler beim Start");
  }
  ReportStatus();

  RunTeardown({
      {"DMReportZahlschein", [] { FreeGuarded(DMReportZahlschein); }},
      {"ReportAll", [] { FreeGuarded(ReportAll); }},
      {"gInitAllVcl", [] { FreeGuarded(gInitAllVcl); }},
      {"gInitAll", [] { FreeGuarded(gInitAll); }},
      // Its destroy handler still needs the environment object.
      {"fmMainKovaZahlschein", [] { FreeGuarded(fmMainKovaZahlschein); }},
      {"gLumo", [] { FreeGuarded(gLumo); }},
  });
  return 0;
}

}  // namespace ZahlscheinMain
