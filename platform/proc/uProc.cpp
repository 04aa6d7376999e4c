/*
 * Lists running processes from /proc, checks whether a file may be executed, starts programs
 * detached without a shell, splits a parameter text into arguments and waits while events keep
 * running. ProcessList takes each numeric /proc entry, drops those whose stat state is missing, Z
 * or X, and names the rest through ExeNameOf's fallbacks. OpenWithDefault runs xdg-open through
 * StartDetached.
 */
#include "platform/proc/uProc.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>

namespace proc {

namespace {

QByteArray ReadProcFile(const QString& aPath) {
  QFile f(aPath);
  // An unopenable file, such as one of a process that has just ended or one this user may not
  // read, yields an empty array, which callers treat as absent.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// The state letter of /proc/<pid>/stat comes after the command in brackets,
// which may itself hold blanks and brackets; so search from the last ")".
QChar ProcessState(const QString& aPidDir) {
  const QByteArray stat = ReadProcFile(aPidDir + "/stat");
  const qsizetype close = stat.lastIndexOf(')');
  // The state sits two bytes after the last ")", past one blank: in "12 (a) b) S 1", it is "S". A
  // stat too short to hold it gives a null QChar.
  if (close < 0 || close + 2 >= stat.size()) return QChar();
  return QChar::fromLatin1(stat.at(close + 2));
}

QString ExeNameOf(const QString& aPidDir) {
  QString exe = QFile::symLinkTarget(aPidDir + "/exe");
  if (!exe.isEmpty()) {
    static const QString deleted = QStringLiteral(" (deleted)");
    if (exe.endsWith(deleted)) exe.chop(deleted.size());
    return QFileInfo(exe).fileName();
  }
  // Other users' processes hide their executable; their command line is readable.
  const QByteArray cmdline = ReadProcFile(aPidDir + "/cmdline");
  const qsizetype end = cmdline.indexOf('\0');
  // The command line is NUL-separated, so the first field is the program as invoked:
  // "/usr/bin/foo\0-x\0" gives "foo" below.
  const QByteArray first = end < 0 ? cmdline : cmdline.left(end);
  if (!first.isEmpty()) return QFileInfo(QFile::decodeName(first)).fileName();
  // The kernel's short name ends in a newline, which trimmed() removes.
  return QString::fromLocal8Bit(ReadProcFile(aPidDir + "/comm")).trimmed();
}

}  // namespace

QList<TProcessEntry> ProcessList() {
  QList<TProcessEntry> result;
  const QStringList entries =
      QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    bool isPid = false;
    const qint64 pid = entry.toLongLong(&isPid);
    // Entries such as "self" are not numbers and are skipped.
    if (!isPid) continue;
    const QString dir = QStringLiteral("/proc/") + entry;
    const QChar state = ProcessState(dir);
    // A process that ended between the listing and now has no stat any more.
    if (state.isNull() || state == u'Z' || state == u'X') continue;
    const QString name = ExeNameOf(dir);
    if (!name.isEmpty()) result.append(TProcessEntry{pid, name});
  }
  return result;
}

bool IsExecutable(const QString& aNativePath) {
  if (aNativePath.isEmpty()) return false;
  const QFileInfo info(aNativePath);
  // isFile() follows links, so a link to a directory or a dangling link fails; access() then
  // checks execute permission for this user.
  return info.isFile() && ::access(QFile::encodeName(aNativePath).constData(), X_OK) == 0;
}

bool StartDetached(const QString& aProgram, const QStringList& aArguments,
                   const QString& aWorkingDir, qint64* aPid) {
  if (aProgram.isEmpty()) return false;
  qint64 pid = 0;
  // QProcess execs the program itself with the argument vector as given; it
  // reports a failed exec, and the double fork leaves no zombie behind.
  const bool started = QProcess::startDetached(aProgram, aArguments, aWorkingDir, &pid);
  // A failed start leaves 0 in *aPid rather than a stale value.
  if (aPid) *aPid = started ? pid : 0;
  return started;
}

QStringList SplitCommandLine(const QString& aText) {
  QStringList arguments;
  QString current;
  bool inArgument = false;
  bool quoted = false;
  for (qsizetype i = 0; i < aText.size();) {
    const QChar c = aText[i];
    if (!quoted && (c == u' ' || c == u'\t')) {
      if (inArgument) arguments << current;
      current.clear();
      inArgument = false;
      ++i;
      continue;
    }
    // Set even for a quote, so that "" alone yields one empty argument.
    inArgument = true;
    if (c == u'\\') {
      qsizetype n = 0;
      while (i + n < aText.size() && aText[i + n] == u'\\') ++n;
      i += n;
      const bool beforeQuote = i < aText.size() && aText[i] == u'"';
      // Three backslashes before a quote give one backslash and a plain quote; two give one
      // backslash and the quote toggles grouping; two before "b" stay two.
      current += QString(beforeQuote ? n / 2 : n, u'\\');
      if (beforeQuote && n % 2 == 1) {
        current += u'"';
        ++i;
      }
    } else if (c == u'"') {
      // A doubled quote inside quotes adds one quote and keeps the quoting on.
      if (quoted && i + 1 < aText.size() && aText[i + 1] == u'"') {
        current += u'"';
        i += 2;
      } else {
        quoted = !quoted;
        ++i;
      }
    } else {
      current += c;
      ++i;
    }
  }
  if (inArgument) arguments << current;
  return arguments;
}

bool OpenWithDefault(const QString& aNativePath) {
  if (aNativePath.isEmpty()) return false;
  return StartDetached(QStringLiteral("xdg-open"), {aNativePath});
}

QString CurrentDir() { return QDir::currentPath(); }

bool SetCurrentDir(const QString& aNativePath) {
  return !aNativePath.isEmpty() && QDir::setCurrent(aNativePath);
}

void WaitHandlingEvents(int aMiliSec) {
  if (aMiliSec <= 0) return;
  // Without an application object there is no event loop to run.
  if (QCoreApplication::instance() == nullptr) {
    QThread::msleep(static_cast<unsigned long>(aMiliSec));
    return;
  }
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(aMiliSec);
  // Blocks, still handling events, until the single-shot timer's timeout quits the loop.
  loop.exec();
}

}  // namespace proc
