#pragma once
// TToene: the suite's short acoustic signals, all switched by the warning-tone
// setting ("WARNTON" in section "GENERAL" of the suite settings file). Tones
// play synchronously through the replaceable sound output of the window kit.

#include <QString>

class TToene {
 public:
  TToene() = default;
  // Reads WARNTON and SUPERVISOR from the settings file and looks for the
  // developer directory. Missing or unreadable values give false.
  void Init(const QString& aLumoIniPathFileName);

  bool Warnton() const { return fWarnton; }
  // A change is kept and, when the settings file exists, written back.
  void SetWarnton(bool aValue);

  void BeepKurzNo() const;
  void BeepNo() const;
  void BeepKurzOK() const;
  void BeepOK() const;
  void BeepOnlyDevelopeurAndSupervisor() const;
  void BeepOnlyDevelopeur() const;

 private:
  QString fLumoIniPathFileName;
  bool fWarnton = false;
  bool fSuperVisorIntern = false;
  bool fDevelopeurIntern = false;
};
