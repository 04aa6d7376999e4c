#include "tests/support/uProgramRun.h"

#include <QProcess>
#include <QProcessEnvironment>

TProgramResult RunProgram(const QString& aExecutable, const TTempDrives& aDrives,
                          const QString& aExeSuitePath) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LUMO_DRIVES", "C=" + aDrives.Root("C"));
  env.insert("LUMO_EXE", aExeSuitePath);
  env.insert("LUMO_MESSAGES", "stderr");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // Its own lock directory, so runs of parallel tests never meet.
  env.insert("XDG_RUNTIME_DIR", aDrives.Scratch());
  p.setProcessEnvironment(env);
  p.start(aExecutable, {});
  TProgramResult r;
  r.Finished = p.waitForFinished(30000);
  if (!r.Finished) p.kill();
  p.waitForFinished(5000);
  r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.Stderr = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}
