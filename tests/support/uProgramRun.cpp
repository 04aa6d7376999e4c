/*
 * Runs the program as a child process with an environment that points it at the test's drives,
 * without a display. While the program runs, it reads standard error line by line and writes any
 * answer to the program's standard input. It returns the collected output, whether the program
 * ended in time, and its exit code. The second overload only fills in the suite path.
 */
#include "tests/support/uProgramRun.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

TProgramResult RunProgram(const QString& aExecutable, const TTempDrives& aDrives,
                          const TProgramOptions& aOptions) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LUMO_DRIVES", "C=" + aDrives.Root("C"));
  env.insert("LUMO_EXE", aOptions.ExeSuitePath);
  env.insert("LUMO_MESSAGES", "stderr");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // Its own lock directory, so runs of parallel tests never meet.
  env.insert("XDG_RUNTIME_DIR", aDrives.Scratch());
  // Applied after the fixed variables, so a test's own entries can override any of them.
  for (const auto& [name, value] : aOptions.Environment) {
    if (value.isNull())
      env.remove(name);
    else
      env.insert(name, value);
  }
  p.setProcessEnvironment(env);
  if (aOptions.InputEnded) p.setStandardInputFile(QProcess::nullDevice());
  p.setReadChannel(QProcess::StandardError);
  p.start(aExecutable, aOptions.Arguments);
  TProgramResult r;
  QByteArray pending;
  auto takeLines = [&] {
    pending += p.readAllStandardError();
    // Only complete lines are handled; for "ab\ncd", "ab" is taken and "cd" waits in pending for
    // its newline.
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
      const QString line = QString::fromUtf8(pending.left(end));
      pending.remove(0, end + 1);
      r.Stderr += line + "\n";
      // Without a handler every message is confirmed, as a person pressing OK.
      const QByteArray answer = aOptions.OnStderrLine ? aOptions.OnStderrLine(line)
                                : line.startsWith("zahlschein: Meldung: ") ? QByteArray("\n")
                                                                           : QByteArray();
      if (!answer.isEmpty()) p.write(answer);
    }
  };
  const QDeadlineTimer deadline(30000);
  if (p.waitForStarted(5000)) {
    // Polls in 50 ms steps so answers go out while the program waits for them; the whole run is
    // capped at 30 s.
    while (p.state() != QProcess::NotRunning && !deadline.hasExpired()) {
      p.waitForReadyRead(50);
      takeLines();
    }
  }
  r.Finished = p.state() == QProcess::NotRunning;
  if (!r.Finished) p.kill();
  // Lets a killed program end, so the last read below gets whatever it still wrote.
  p.waitForFinished(5000);
  takeLines();
  // A last line without a newline is kept but gets no answer.
  r.Stderr += QString::fromUtf8(pending);
  // A killed or crashed run gives -1, whatever exitCode reports.
  r.ExitCode = r.Finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return r;
}

TProgramResult RunProgram(const QString& aExecutable, const TTempDrives& aDrives,
                          const QString& aExeSuitePath) {
  TProgramOptions options;
  options.ExeSuitePath = aExeSuitePath;
  return RunProgram(aExecutable, aDrives, options);
}
