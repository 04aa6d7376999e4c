#pragma once
// Sets or unsets one environment variable for a test and restores it when the
// object goes, also when an assertion ends the test early.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

class TEnvVar {
 public:
  explicit TEnvVar(const char* aName)
      : fName(aName), fHad(qEnvironmentVariableIsSet(aName)), fOld(qgetenv(aName)) {}
  TEnvVar(const char* aName, const QString& aValue) : TEnvVar(aName) { Set(aValue); }
  ~TEnvVar() {
    if (fHad)
      qputenv(fName, fOld);
    else
      qunsetenv(fName);
  }
  TEnvVar(const TEnvVar&) = delete;
  TEnvVar& operator=(const TEnvVar&) = delete;

  void Set(const QString& aValue) { qputenv(fName, aValue.toUtf8()); }
  void Set(const QByteArray& aValue) { qputenv(fName, aValue); }
  void Set(const char* aValue) { qputenv(fName, aValue); }
  void Unset() { qunsetenv(fName); }

 private:
  const char* fName;
  bool fHad;
  QByteArray fOld;
};
