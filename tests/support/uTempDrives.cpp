/*
 * Gives one test a fresh set of drive roots inside a temporary directory and puts the environment
 * back afterwards. The constructor saves LUMO_DRIVES and LUMO_EXE, creates one root per letter and
 * a scratch directory, sets LUMO_DRIVES to "letter=root" pairs joined by ";" and unsets LUMO_EXE.
 * The destructor restores or unsets both variables.
 */
#include "tests/support/uTempDrives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TTempDrives::TTempDrives(const QStringList& aLetters) {
  // Whether the variable existed is kept apart from its value, so a variable that was set to an
  // empty text comes back set rather than unset.
  fHadDrives = qEnvironmentVariableIsSet("LUMO_DRIVES");
  fOldDrives = qgetenv("LUMO_DRIVES");
  fHadExe = qEnvironmentVariableIsSet("LUMO_EXE");
  fOldExe = qgetenv("LUMO_EXE");
  QStringList parts;
  for (const QString& l : aLetters) {
    QDir().mkpath(Root(l));
    parts << l + "=" + Root(l);
  }
  QDir().mkpath(Scratch());
  qputenv("LUMO_DRIVES", parts.join(";").toUtf8());
  qunsetenv("LUMO_EXE");
}

TTempDrives::~TTempDrives() {
  if (fHadDrives)
    qputenv("LUMO_DRIVES", fOldDrives);
  else
    qunsetenv("LUMO_DRIVES");
  if (fHadExe)
    qputenv("LUMO_EXE", fOldExe);
  else
    qunsetenv("LUMO_EXE");
}

QString TTempDrives::Root(const QString& aLetter) const {
  // The letter is upper-cased, so "c" and "C" name the same root directory.
  return fDir.path() + "/drive_" + aLetter.toUpper();
}

QString TTempDrives::Native(const QString& aLetter, const QString& aRelative) const {
  return Root(aLetter) + "/" + aRelative;
}

QString TTempDrives::Scratch() const { return fDir.path() + "/scratch"; }

void TTempDrives::WriteNative(const QString& aNativePath, const QByteArray& aData) {
  QDir().mkpath(QFileInfo(aNativePath).path());
  QFile f(aNativePath);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(aData);
}

QByteArray TTempDrives::ReadNative(const QString& aNativePath) {
  QFile f(aNativePath);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
