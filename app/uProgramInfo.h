#pragma once
// What the program says about itself on the command line: "--help" and
// "--version" are answered before anything else is set up, so asking touches
// no drive, no settings file and no window. The suite's own words (DATA1003,
// TESTMODUS, …) are not affected; they reach the start-up checks as before.
// The help text and the manual page are made from one table, so they say the
// same.

#include <QList>
#include <QString>
#include <QStringList>

namespace ProgramInfo {

// One entry of the help: a word, variable, key or code, and what it means.
struct THelpEntry {
  QString Term;
  QString Text;
};

// A section of the help: its title, a paragraph, then its entries.
struct THelpSection {
  QString Title;      // "Umgebung"; empty for the opening paragraph
  QString ManTitle;   // the manual page's section heading, "UMGEBUNG"
  QString Paragraph;  // may be empty
  QList<THelpEntry> Entries;
};

// The two lines of the synopsis, without "Aufruf:".
QStringList Synopsis();
// The one-line description of the manual page's NAME section.
QString Summary();
// The help's sections in order.
const QList<THelpSection>& Sections();

// "zahlschein 1.0.0".
QString VersionText();
// The help for the terminal, lines of at most 79 characters.
QString HelpText();
// The same as a manual page (roff, section 1).
QString ManPage();
// The text for the first "--help" or "--version" among the arguments (the
// program's path not included); empty when neither is given: a normal run.
QString InfoText(const QStringList& aArgs);

}  // namespace ProgramInfo
