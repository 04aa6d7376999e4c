/*
 * Every program start runs through ProgrammCallShell: Start wraps it with a flag and the
 * hourglass, and the spreadsheet calls run it in the table's folder. THourGlass and
 * TKeepCurrentDir restore the cursor and the current directory on every way out of their scope,
 * also when ProgrammCallShell throws. PrepareTabelle copies a template table in place before a
 * spreadsheet opens it, but only when no table exists yet. Process checks compare upper-cased
 * names through SuiteProcessName, and the waits poll once per second while handling events.
 */
#include "env/uAufruf.h"

#include <cerrno>
#include <system_error>

#include "env/uLumo_Common.h"
#include "env/uUtil_lm.h"
#include "platform/fs/uFs.h"
#include "platform/proc/uProc.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSysMessage.h"
#include "platform/widgets/uVclForms.h"

namespace {

// Both the program path and the parameter are cut to this length.
constexpr int kMaxPath = 260;  // the buffers of the suite's platform call
// Upper bound of WaitForFile, whatever the caller asks.
constexpr int kMaxWaitForFileSec = 20;

// The screen cursor as hourglass for the life of the object, restored also
// when an error leaves the scope.
class THourGlass {
 public:
  THourGlass() : fSaved(vcl::Screen()->Cursor()) { vcl::Screen()->SetCursor(vcl::crHourGlass); }
  ~THourGlass() { vcl::Screen()->SetCursor(fSaved); }
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;

 private:
  vcl::TCursor fSaved;
};

// Puts the process back into the directory it was in when the object was made.
class TKeepCurrentDir {
 public:
  TKeepCurrentDir() : fSaved(proc::CurrentDir()) {}
  ~TKeepCurrentDir() { proc::SetCurrentDir(fSaved); }
  TKeepCurrentDir(const TKeepCurrentDir&) = delete;
  TKeepCurrentDir& operator=(const TKeepCurrentDir&) = delete;

 private:
  QString fSaved;
};

// A process's name as the suite's platform shows it: in plain upper case, and
// with the ".EXE" its programs carry when the Linux name has no extension.
QString SuiteProcessName(const QString& aExeName) {
  const QString name = rtl::UpperCase(aExeName);
  // "winword" becomes "WINWORD.EXE"; "excel.exe" stays "EXCEL.EXE".
  return fs::ExtractFileExt(name).isEmpty() ? name + QStringLiteral(".EXE") : name;
}

QString TablePath(const QString& aDir, const QString& aName, const QString& aExt) {
  return fs::IncludeTrailingPathDelimiter(aDir) + aName + aExt;
}

// Errors of the table calls are swallowed; the cause goes into the error log.
void LogError(const QString& aWhere, const std::exception& e) {
  // Without gLumo the error is dropped unlogged.
  if (gLumo) gLumo->WriteError("uAufruf", 0, 0, aWhere + ": " + QString::fromLocal8Bit(e.what()));
}

}  // namespace

bool TAufruf::Start(const QString& Programmname, const QString& Parameter) {
  fProgramStarting = true;
  // The flag is cleared by this destructor on every exit, also when ProgrammCallShell throws.
  struct TResetStarting {
    bool& fFlag;
    ~TResetStarting() { fFlag = false; }
  } reset{fProgramStarting};
  THourGlass hourGlass;
  return ProgrammCallShell(QString(), Programmname, Parameter);
}

bool TAufruf::ProgrammCallShell(const QString& sStartDataPath, const QString& sProgrammPathName,
                                const QString& sParameter) {
  // The directory stays changed after the call; the spreadsheet calls wrap it in TKeepCurrentDir
  // to get the old one back.
  if (!sStartDataPath.isEmpty() && !proc::SetCurrentDir(fs::ToNativePath(sStartDataPath)))
    throw std::system_error(ENOENT, std::generic_category(),
                            "Verzeichnis nicht erreichbar: " + sStartDataPath.toStdString());
  // Cut before the checks, so the path checked is the one started.
  const QString program = sProgrammPathName.left(kMaxPath);
  const QString parameter = sParameter.left(kMaxPath);
  if (!fs::FileExists(program)) return false;
  const QString native = fs::ToNativePath(program);
  // An existing file without execute permission gives false.
  if (!proc::IsExecutable(native)) return false;
  // Started detached: the call returns without waiting for the program.
  return proc::StartDetached(native, proc::SplitCommandLine(parameter));
}

void TAufruf::SeitenAnsicht(const QString& aPathFilename) {
  if (fs::FileExists(aPathFilename)) {
    // Failing to open is silent, as with the desktop's own open.
    proc::OpenWithDefault(fs::ToNativePath(aPathFilename));
    return;
  }
  sys::ShowSystemMessage(QStringLiteral("Sorry, die gewünschte Datei fehlt.\r\nDatei: ") +
                         aPathFilename);
}

bool TAufruf::IsProgrammAktiv(const QString& ProgrammExeName) {
  // Only the file name is compared; the folder part is dropped.
  const QString wanted = rtl::UpperCase(fs::ExtractFileName(ProgrammExeName));
  // An empty name would be contained in every process name.
  if (wanted.isEmpty()) return false;
  const QList<proc::TProcessEntry> processes = proc::ProcessList();
  for (const proc::TProcessEntry& p : processes)
    if (SuiteProcessName(p.ExeName).contains(wanted)) return true;
  return false;
}

bool TAufruf::WaitForProgramEnd(const QString& ProgrammExeName) {
  if (!IsProgrammAktiv(ProgrammExeName)) return false;
  for (;;) {
    // No limit: this loops until the process is gone.
    proc::WaitHandlingEvents(1000);
    if (!IsProgrammAktiv(ProgrammExeName)) return true;
  }
}

bool TAufruf::WaitForFile(const QString& PathFileName, int TimeOutSec) {
  if (TimeOutSec < 0) return false;
  // The loop checks min(TimeOutSec, 20) + 1 times: 5 gives six checks about a second apart, 0 a
  // single check.
  for (int i = qMin(TimeOutSec, kMaxWaitForFileSec); i >= 0; --i) {
    if (fs::FileExists(PathFileName)) {
      // One more second, so that a writer can finish the file.
      proc::WaitHandlingEvents(1000);
      return true;
    }
    proc::WaitHandlingEvents(1000);
  }
  return false;
}

bool TAufruf::ProgrammExistsMitShowMessage(const QString& ProgrammExeName) {
  if (fs::FileExists(ProgrammExeName)) return true;
  sys::ShowSystemMessage(
      QStringLiteral("Das Programm \"") + ProgrammExeName +
      QStringLiteral("\" fehlt.\r\nEs wurde ev. vom Antivirus-Programm gelöscht. \r\n"
                     "Prüfen Sie den Quarantäne-Bereich."));
  return false;
}

void TAufruf::PrepareTabelle(const QString& aDirDerTabelle,
                             const QString& aZielFilenameOhneExtension,
                             const QString& aSystemFilenameOhneExtension,
                             const QString& aDirProgrammLumosoft) {
  // Without a folder or a name nothing is prepared.
  if (aDirDerTabelle.isEmpty() || aZielFilenameOhneExtension.isEmpty()) return;
  // Any existing table in one of the three formats stops the copy, so a user's table is never
  // replaced by the template.
  for (const char* ext : {".xlsx", ".xls", ".ods"})
    if (fs::FileExists(TablePath(aDirDerTabelle, aZielFilenameOhneExtension, ext))) return;
  const QString vorlage = aDirProgrammLumosoft + "\\SYSTEM\\" + aSystemFilenameOhneExtension;
  TUtil util;
  // The .xlsx template is preferred; otherwise the .xls template is copied.
  if (fs::FileExists(vorlage + ".xlsx"))
    util.ForceCopyFile(vorlage + ".xlsx",
                       TablePath(aDirDerTabelle, aZielFilenameOhneExtension, ".xlsx"));
  else
    util.ForceCopyFile(vorlage + ".xls",
                       TablePath(aDirDerTabelle, aZielFilenameOhneExtension, ".xls"));
}

bool TAufruf::CallExcelTabelle(const QString& aDirDerTabelle,
                               const QString& aZielFilenameOhneExtension,
                               const QString& aSystemFilenameOhneExtension,
                               const QString& aDirProgrammTabelle,
                               const QString& aDirProgrammLumosoft) {
  PrepareTabelle(aDirDerTabelle, aZielFilenameOhneExtension, aSystemFilenameOhneExtension,
                 aDirProgrammLumosoft);
  // Checked after the preparation, so the table is prepared even when no program folder exists.
  if (!fs::DirectoryExists(aDirProgrammTabelle)) return false;
  bool started = false;
  try {
    // Both guards end with the try block, so cursor and directory are restored also when
    // ProgrammCallShell throws.
    TKeepCurrentDir keepDir;
    THourGlass hourGlass;
    const QString startDir = fs::IncludeTrailingPathDelimiter(aDirDerTabelle);
    const QString program = aDirProgrammTabelle + "\\EXCEL.EXE";
    // The first existing table wins, .xlsx before .xls; later ones are not tried.
    for (const char* ext : {".xlsx", ".xls"}) {
      const QString table = TablePath(aDirDerTabelle, aZielFilenameOhneExtension, ext);
      if (!fs::FileExists(table)) continue;
      started = ProgrammCallShell(startDir, program, table);
      // When the program does not start, the table file itself is tried as the program.
      if (!started) started = ProgrammCallShell(startDir, table, QString());
      break;
    }
  } catch (const std::exception& e) {
    // This is where the std::system_error lands when the table's folder cannot be entered.
    LogError("CallExcelTabelle", e);
    started = false;
  }
  return started;
}

bool TAufruf::CallOpenOfficeTabelle(const QString& aDirDerTabelle,
                                    const QString& aZielFilenameOhneExtension,
                                    const QString& aSystemFilenameOhneExtension,
                                    const QString& aDirProgrammTabelle,
                                    const QString& aDirProgrammLumosoft) {
  PrepareTabelle(aDirDerTabelle, aZielFilenameOhneExtension, aSystemFilenameOhneExtension,
                 aDirProgrammLumosoft);
  if (!fs::DirectoryExists(aDirProgrammTabelle)) return false;
  bool started = false;
  try {
    TKeepCurrentDir keepDir;
    THourGlass hourGlass;
    proc::SetCurrentDir(fs::ToNativePath(aDirProgrammTabelle));
    const QString startDir = fs::IncludeTrailingPathDelimiter(aDirDerTabelle);
    const QString program = aDirProgrammTabelle + "\\SCALC.EXE";
    const QString ods = TablePath(aDirDerTabelle, aZielFilenameOhneExtension, ".ods");
    // The .ods table comes first; .xlsx or .xls is tried only when that did not start.
    if (fs::FileExists(ods)) started = ProgrammCallShell(startDir, program, ods);
    for (const char* ext : {".xlsx", ".xls"}) {
      if (started) break;
      const QString table = TablePath(aDirDerTabelle, aZielFilenameOhneExtension, ext);
      if (!fs::FileExists(table)) continue;
      started = ProgrammCallShell(startDir, program, table);
      break;
    }
  } catch (const std::exception& e) {
    LogError("CallOpenOfficeTabelle", e);
    started = false;
  }
  return started;
}
