#pragma once
// TAufruf (gInitAllVcl->Aufruf): starts other programs and documents, waits for
// a program or a file, and opens spreadsheet tables with a spreadsheet program.
// Programs are started directly, their parameter split into arguments by the
// suite platform's command-line rules (proc::SplitCommandLine), never through a
// shell; documents open with the desktop's associated program.

#include <QString>

class TAufruf {
 public:
  TAufruf() = default;
  TAufruf(const TAufruf&) = delete;
  TAufruf& operator=(const TAufruf&) = delete;

  // True while Start runs.
  bool ProgramStarting() const { return fProgramStarting; }

  // ProgrammCallShell without start directory, under the hourglass cursor.
  bool Start(const QString& Programmname, const QString& Parameter);
  // Starts the executable program file sProgrammPathName (suite path) with
  // the arguments of sParameter (blanks separate, double quotes group); both
  // are cut to 260 characters first. A non-empty sStartDataPath becomes the current directory
  // first; when it cannot be entered, std::system_error is raised. True when the program started;
  // false when the file is missing or is no program.
  bool ProgrammCallShell(const QString& sStartDataPath, const QString& sProgrammPathName,
                         const QString& sParameter);
  // Opens the file with its associated program, or tells the user it is missing.
  void SeitenAnsicht(const QString& aPathFilename);
  // A running process whose upper-cased file name contains the upper-cased file
  // name of ProgrammExeName. A Linux program's name without an extension counts
  // with the ".EXE" the suite's platform would show: "WORD.EXE" is found in
  // "winword", "WIN.EXE" is not.
  bool IsProgrammAktiv(const QString& ProgrammExeName);
  // Waits, keeping the windows alive, until the program no longer runs; false
  // at once when it is not running. No time limit.
  bool WaitForProgramEnd(const QString& ProgrammExeName);
  bool ProgrammEndeAbwarten(const QString& ProgrammExeName) {
    return WaitForProgramEnd(ProgrammExeName);
  }
  // Up to min(TimeOutSec, 20) + 1 seconds for the file to appear; after it has
  // appeared one more second passes. False at once for a negative time-out.
  bool WaitForFile(const QString& PathFileName, int TimeOutSec);
  // The file exists, else a message to the user and false.
  bool ProgrammExistsMitShowMessage(const QString& ProgrammExeName);

  // Prepare the table from the suite's template and open it with EXCEL.EXE /
  // SCALC.EXE in aDirProgrammTabelle. True when a program was started.
  bool CallExcelTabelle(const QString& aDirDerTabelle, const QString& aZielFilenameOhneExtension,
                        const QString& aSystemFilenameOhneExtension,
                        const QString& aDirProgrammTabelle, const QString& aDirProgrammLumosoft);
  bool CallOpenOfficeTabelle(const QString& aDirDerTabelle,
                             const QString& aZielFilenameOhneExtension,
                             const QString& aSystemFilenameOhneExtension,
                             const QString& aDirProgrammTabelle,
                             const QString& aDirProgrammLumosoft);

 private:
  void PrepareTabelle(const QString& aDirDerTabelle, const QString& aZielFilenameOhneExtension,
                      const QString& aSystemFilenameOhneExtension,
                      const QString& aDirProgrammLumosoft);

  bool fProgramStarting = false;
};
