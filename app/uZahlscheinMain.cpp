#include "app/uZahlscheinMain.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <optional>

#include "app/MainKovaZahlschein.h"
#include "app/uDMReportZahlschein.h"
#include "app/uProgramInfo.h"
#include "app/uReportAll_lm.h"
#include "env/MonoUse_LM.h"
#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/report/uPrinters.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSys.h"
#include "platform/sys/uSysMessage.h"
#include "registry/uRegistries.h"

namespace ZahlscheinMain {

namespace {

// Without a screen the window kit would abort; the run ends with its own code.
constexpr const char* cKeinBildschirm =
    "zahlschein: kein Bildschirm (DISPLAY und WAYLAND_DISPLAY fehlen); ohne Bildschirm mit "
    "LUMO_MESSAGES=stderr starten.";

// Headless runs (LUMO_MESSAGES=stderr) learn the final status on standard error.
void ReportStatus() {
  if (!sys::MessagesOnStderr() || !gLumo) return;
  std::fprintf(stderr, "zahlschein: AppStatus %d\n", gLumo->AppStatus());
  std::fflush(stderr);
}

void CreateModules() {
  // Created whatever the status; the registries look at the status themselves.
  ReportAll = new TReportAll(nullptr);
  if (LumoOr(&TLumo::AppStatus, -1) < 0) return;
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

// What the run wrote (the PDF, the data settings, the error log) reaches the
// disk after the window has done its work and before the calling program learns
// the outcome. Runs while the environment object still logs into the error log;
// when it fails, the hand-over file stays, as after any failed output.
bool SyncWritten() {
  const rtl::TFehler fehler = fs::SyncPending();
  if (fehler.Ok()) return true;
  rtl::LogFailure("SyncPending", fehler.Text(), rtl::cLogCodeSync);
  if (DMReportZahlschein) DMReportZahlschein->SetHandoverBehalten(true);
  if (fmMainKovaZahlschein)
    fmMainKovaZahlschein->NichtAufDemDatentraeger(rtl::TFehler(
        fehler.Art(),
        QString::fromUtf8("die geschriebenen Dateien sind nicht sicher auf dem Datenträger: ") +
            fehler.Text(),
        fehler.Wo()));
  return false;
}

}  // namespace

void FreeModules() {
  FreeAndNil(DMReportZahlschein);
  FreeAndNil(ReportAll);
}

int Run(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  const QString info = ProgramInfo::InfoText(args);
  if (!info.isEmpty()) {
    std::fputs(info.toUtf8().constData(), stdout);
    return 0;
  }
  if (!sys::ChooseScreen()) {
    sys::ShowSystemMessage(QString::fromUtf8(cKeinBildschirm));
    return cExitKeinBildschirm;
  }
  if (!MonoUse_LM::ClaimSingleInstance()) return cExitOK;
  // The disk is waited for once, after the run (see SyncWritten).
  fs::DeferSyncs();
  // The fonts are set up while the application object starts, and the printer
  // list is read while the registries and the window start; the window's
  // activation fills the list from that answer. The list starts after the
  // application object: its load of the print library would hold the loader's
  // lock while the application object loads its platform plugin.
  sys::StartFontSetup();

  QApplication app(argc, argv);
  report::Printers().Prefetch();
  QApplication::setApplicationName("zahlschein");
  vcl::Application()->SetTitle("zahlschein");

  std::optional<TRegistries> registries;
  try {
    registries.emplace(fs::ExeSuitePath());
    CreateModules();
    RunEventLoop();
  } catch (const std::exception& e) {
    sys::ShowSystemMessage(QString::fromLocal8Bit(e.what()));
  }
  ReportStatus();
  const bool synced = SyncWritten();
  const int exitCode = (!synced || (fmMainKovaZahlschein && fmMainKovaZahlschein->AusgabeFehler()))
                           ? cExitAusgabeFehler
                           : cExitOK;

  FreeModules();
  if (registries) registries->FreeRegistries();
  // Its destroy handler still needs the environment object.
  FreeAndNil(fmMainKovaZahlschein);
  registries.reset();
  return exitCode;
}

}  // namespace ZahlscheinMain
