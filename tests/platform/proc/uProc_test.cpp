// The process layer: /proc listing without zombies, starting without a shell,
// and a wait that keeps the event loop running without using the processor.
#include "platform/proc/uProc.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <ctime>

// Lets gtest print QString values in failure messages as quoted text.
inline void PrintTo(const QString& aText, std::ostream* aOut) {
  *aOut << '"' << aText.toStdString() << '"';
}

namespace {

// Returns on the first entry with aPid and copies its ExeName into aName if one is given. When the
// pid is not found, aName is left untouched.
bool Listed(qint64 aPid, QString* aName = nullptr) {
  const QList<proc::TProcessEntry> list = proc::ProcessList();
  for (const proc::TProcessEntry& p : list)
    if (p.Pid == aPid) {
      if (aName) *aName = p.ExeName;
      return true;
    }
  return false;
}

// Polls every 20 ms for up to 10 s. The bytes count only once they end with the END line the
// script writes last, so a half-written file is never compared. On timeout the empty result fails
// the comparison instead of hanging.
QByteArray WaitForContent(const QString& aPath) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 10000) {
    QFile f(aPath);
    if (f.open(QIODevice::ReadOnly)) {
      QByteArray data = f.readAll();
      if (data.endsWith("END\n")) return data;
    }
    QThread::msleep(20);
  }
  return {};
}

TEST(Proc, ProcessListHoldsThisProgramAndNoZombies) {
  QString name;
  ASSERT_TRUE(Listed(::getpid(), &name));
  EXPECT_EQ(name, QFileInfo(QCoreApplication::applicationFilePath()).fileName());

  // The exited child stays a zombie until the waitpid below collects it. The loop allows up to 5 s
  // for the exit to land, and waitpid returning the pid shows it was still uncollected while
  // missing from the list.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  // Ended but not yet collected: it runs nothing any more.
  QElapsedTimer clock;
  clock.start();
  while (Listed(child) && clock.elapsed() < 5000) QThread::msleep(10);
  EXPECT_FALSE(Listed(child));
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
}

TEST(Proc, StartDetachedPassesEachArgumentAsItIs) {
  QTemporaryDir dir;
  const QString script = dir.path() + "/args.sh";
  QFile f(script);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The script writes its argument count, each argument in brackets, its working directory and
  // END. It writes them to out.txt next to itself, found through $0, so the place does not depend
  // on the working directory.
  f.write(
      "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; pwd; echo END; } > "
      "\"$(dirname \"$0\")/out.txt\"\n");
  f.close();
  f.setPermissions(f.permissions() | QFile::ExeOwner);
  EXPECT_TRUE(proc::IsExecutable(script));
  QDir().mkpath(dir.path() + "/work");
  qint64 pid = 0;
  // If a shell took part, these arguments would split or would create x or y in work. The checks
  // below expect three intact arguments and neither file.
  ASSERT_TRUE(proc::StartDetached(script, {"a b", "'; touch x'", "$(touch y)"},
                                  dir.path() + "/work", &pid));
  EXPECT_GT(pid, 0);
  EXPECT_EQ(
      WaitForContent(dir.path() + "/out.txt"),
      "3\n[a b]\n['; touch x']\n[$(touch y)]\n" + (dir.path() + "/work").toUtf8() + "\nEND\n");
  EXPECT_FALSE(QFileInfo::exists(dir.path() + "/work/x"));
  EXPECT_FALSE(QFileInfo::exists(dir.path() + "/work/y"));

  EXPECT_FALSE(proc::StartDetached(dir.path() + "/fehlt", {}));
  EXPECT_FALSE(proc::StartDetached(QString(), {}));
  EXPECT_FALSE(proc::IsExecutable(dir.path()));
  EXPECT_FALSE(proc::IsExecutable(dir.path() + "/out.txt"));
}

TEST(Proc, SplitCommandLineFollowsTheSuitePlatformsRules) {
  struct TCase {
    const char* Text;
    QStringList Arguments;
  };
  // A backslash counts only before a double quote. Two backslashes give one and the quote still
  // opens a group, three give a backslash and a literal quote. Inside quotes a doubled quote is a
  // literal one, and an unclosed quote runs to the end.
  const TCase cases[] = {
      {"DATA1003 TESTMODUS", {"DATA1003", "TESTMODUS"}},
      {"  a \t  b  ", {"a", "b"}},
      {"", {}},
      {"   ", {}},
      {R"("C:\Eigene Daten\x.ini" TESTMODUS)", {R"(C:\Eigene Daten\x.ini)", "TESTMODUS"}},
      {R"(a"b c"d)", {"ab cd"}},
      {R"("")", {""}},
      {R"(a "" b)", {"a", "", "b"}},
      {R"("a""b")", {R"(a"b)"}},
      {R"(\"a)", {R"("a)"}},
      {R"(a\\"b c")", {R"(a\b c)"}},
      {R"(a\\\"b)", {R"(a\"b)"}},
      {R"(C:\Pfad\ x)", {R"(C:\Pfad\)", "x"}},
      {R"("offen bis zum Ende)", {"offen bis zum Ende"}},
      {R"(;touch x $(touch y))", {";touch", "x", "$(touch", "y)"}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(proc::SplitCommandLine(QString::fromUtf8(c.Text)), c.Arguments) << c.Text;
}

TEST(Proc, CurrentDirectory) {
  const QString before = proc::CurrentDir();
  QTemporaryDir dir;
  EXPECT_TRUE(proc::SetCurrentDir(dir.path()));
  // CurrentDir is compared with the canonical path, because the temporary path may reach the
  // directory through links.
  EXPECT_EQ(proc::CurrentDir(), QFileInfo(dir.path()).canonicalFilePath());
  EXPECT_FALSE(proc::SetCurrentDir(dir.path() + "/fehlt"));
  EXPECT_FALSE(proc::SetCurrentDir(QString()));
  // EXPECT does not stop the test, so the original directory is set back even after a failed
  // check.
  EXPECT_TRUE(proc::SetCurrentDir(before));
}

// The wait handles timers and costs next to no processor time (a busy loop
// would cost the whole wait).
TEST(Proc, WaitHandlingEventsKeepsTheLoopAliveWithoutSpinning) {
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  // A 50 ms timer ticks about 12 times in 600 ms. Asking for at least 5 allows for a slow machine
  // and still proves that events ran during the wait.
  timer.start(50);
  QElapsedTimer clock;
  clock.start();
  // std::clock counts the process's processor time. Staying under 300 ms over a 600 ms wait rules
  // out a busy loop.
  const std::clock_t cpuBefore = std::clock();
  proc::WaitHandlingEvents(600);
  const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
  EXPECT_GE(clock.elapsed(), 600);
  EXPECT_GE(ticks, 5);
  EXPECT_LT(cpuMs, 300.0);
  clock.restart();
  // Zero and negative waits must return at once.
  proc::WaitHandlingEvents(0);
  proc::WaitHandlingEvents(-5);
  EXPECT_LT(clock.elapsed(), 100);
}

}  // namespace
