#pragma once
// The environment object and both registries, made as the main block makes
// them: gLumo, then gInitAll, then gInitAllVcl, each whatever the status (the
// registries look at the status themselves). The object frees them in the
// reverse order when it goes. The main block and the tests share it.

#include <QString>
#include <QStringList>
#include <optional>

class TRegistries {
 public:
  // The command line of the application object.
  explicit TRegistries(const QString& aExeSuitePath, const QString& aProgName = "Zahlschein");
  // The given command-line words (without the program path).
  TRegistries(const QString& aExeSuitePath, const QStringList& aParameters,
              const QString& aProgName = "Zahlschein");
  ~TRegistries();
  // Frees both registries and keeps the environment object, for what must still
  // see it (the main window's destroy step).
  void FreeRegistries();
  TRegistries(const TRegistries&) = delete;
  TRegistries& operator=(const TRegistries&) = delete;

 private:
  void Create(const QString& aProgName, const QString& aExeSuitePath,
              const std::optional<QStringList>& aParameters);
};
