#pragma once
// What the program says about itself on the command line: "--help" and
// "--version" are answered before anything else is set up, so asking touches
// no drive, no settings file and no window. The suite's own words (DATA1003,
// TESTMODUS, …) are not affected; they reach the start-up checks as before.

#include <QString>
#include <QStringList>

namespace ProgramInfo {

// "zahlschein 1.0.0".
QString VersionText();
// A short description of the command-line words and the environment.
QString HelpText();
// The text for the first "--help" or "--version" among the arguments (the
// program's path not included); empty when neither is given: a normal run.
QString InfoText(const QStringList& aArgs);

}  // namespace ProgramInfo
