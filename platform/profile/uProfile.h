#pragma once
// The settings-file (profile) functions of the platform, as our own code.
// Files are named by suite paths and resolved through the file layer.
// Rules: first matching section and key win; names are compared without regard to
// ASCII case; the value is what follows the first "=", blanks trimmed, one pair of
// enclosing quotes removed, at most 2047 characters. Encoding is detected (UTF-16
// with mark, UTF-8 with mark or valid UTF-8, else Windows-1252) and kept on writing.
// A write replaces the file atomically; a missing file reads as empty. A file is
// read again only when one stat finds it changed (or it changed too recently to
// tell), so many reads of one file cost one read; every change still shows.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/fs/uFs.h"

namespace profile {

QString ReadString(const QString& aFile, const QString& aSection, const QString& aKey,
                   const QString& aDefault);
// Creates the file when missing and its directory exists. A new file is written in
// Windows-1252 like the suite's own; a file whose texts no longer fit its 8-bit code
// page is written as UTF-8 instead, so nothing is lost; so is one whose 8-bit bytes
// would read back as UTF-8. A file of plain ASCII is written like a new file. The
// value is written as given.
// Refused (false, nothing written): section names with "[", "]" or line breaks, keys
// with "=", "[", "]", line breaks or a leading ";" (a comment), values with line
// breaks; they would change the file's structure. An unchanged file is not rewritten.
bool WriteString(const QString& aFile, const QString& aSection, const QString& aKey,
                 const QString& aValue, fs::TSync aSync = fs::TSync::Durable);
// Several keys of one section in one write, all or none; the rules of WriteString.
using TKeyValues = QList<QPair<QString, QString>>;
bool WriteStrings(const QString& aFile, const QString& aSection, const TKeyValues& aValues,
                  fs::TSync aSync = fs::TSync::Durable);
// True when the key or section is gone afterwards, also when the file is missing
// (nothing is created); false when the file cannot be read or written.
// EraseKey removes the key's line in the first section of that name, the one a read
// sees; EraseSection removes every section of that name with all its lines.
bool EraseKey(const QString& aFile, const QString& aSection, const QString& aKey);
bool EraseSection(const QString& aFile, const QString& aSection);
// Names as written in the file, first occurrence of each, file order. Keys are
// those of the first section of that name; lines starting with ";" are comments.
QStringList Sections(const QString& aFile);
QStringList Keys(const QString& aFile, const QString& aSection);
bool SectionExists(const QString& aFile, const QString& aSection);
bool KeyExists(const QString& aFile, const QString& aSection, const QString& aKey);

struct TDocument;

// A file read once for many lookups, with the rules of ReadString; changes made
// to the file afterwards are not seen. A missing file reads as empty.
class TReadOnce {
 public:
  explicit TReadOnce(const QString& aFile);
  ~TReadOnce();
  TReadOnce(const TReadOnce&) = delete;
  TReadOnce& operator=(const TReadOnce&) = delete;
  QString ReadString(const QString& aSection, const QString& aKey, const QString& aDefault) const;

 private:
  std::unique_ptr<TDocument> fDoc;
};

}  // namespace profile
