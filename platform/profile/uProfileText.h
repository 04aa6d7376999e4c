#pragma once
// The settings-file format without any file access: bytes are decoded into lines,
// looked up and changed line by line, and encoded back. Lines nobody changes go out
// exactly as they came in, so other programs' comments, order and unknown sections
// survive a write. Nothing here throws or touches the disk.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace profile {

// The longest value a read gives; longer ones are cut.
constexpr int MaxValueLength = 2047;

enum class TEncoding {
  Ansi,  // Windows-1252; also a file of plain ASCII or a new file
  Utf8,
  Utf16Le,  // always with mark
  Utf16Be,  // always with mark
};

struct TLine {
  QString fText;
  QString fEnd;  // "\r\n", "\n", "\r", or "" for a last line without end
};

struct TDocument {
  TEncoding fEncoding = TEncoding::Ansi;
  bool fMark = false;         // byte-order mark present
  QString fLineEnd = "\r\n";  // for new lines: the first line end of the file
  QList<TLine> fLines;
  QByteArray fTail;  // a stray last byte of a UTF-16 file, kept as is
};

// Any bytes decode; Encode(Decode(x)) gives x back.
TDocument Decode(const QByteArray& aData);
// For lookups only, never to be encoded again: keeps just the section headers
// and key lines, so every lookup finds what it finds in Decode's document.
TDocument DecodeForReading(const QByteArray& aData);
// False when a text cannot be represented (a lone surrogate outside UTF-16).
// An 8-bit file whose texts no longer fit Windows-1252 is written as UTF-8.
bool Encode(const TDocument& aDoc, QByteArray& aData);

// Names to write: section without "[", "]" and line breaks; key without "=",
// "[", "]" and line breaks, not starting with ";"; value without line breaks.
// Blanks around names do not count.
bool ValidSectionName(const QString& aSection);
bool ValidKeyName(const QString& aKey);
bool ValidValue(const QString& aValue);

// The value as read: trimmed, one pair of enclosing quotes removed, cut to
// MaxValueLength characters.
QString CleanValue(const QString& aRaw);
// A switch as the suite writes it: OFF, NO, 0 and ON, YES, 1 in any case, blanks
// around ignored; anything else gives aDefault.
bool SwitchFromText(const QString& aText, bool aDefault);

// First matching section, first matching key in it.
bool FindValue(const TDocument& aDoc, const QString& aSection, const QString& aKey,
               QString& aValue);
// False only for invalid names or value; the document is then unchanged.
bool SetValue(TDocument& aDoc, const QString& aSection, const QString& aKey, const QString& aValue);
// True when a line was removed.
bool RemoveKey(TDocument& aDoc, const QString& aSection, const QString& aKey);
// Removes every section of that name with all its lines; true when one was removed.
bool RemoveSection(TDocument& aDoc, const QString& aSection);

bool HasSection(const TDocument& aDoc, const QString& aSection);
QStringList SectionNames(const TDocument& aDoc);
QStringList KeyNames(const TDocument& aDoc, const QString& aSection);

}  // namespace profile
