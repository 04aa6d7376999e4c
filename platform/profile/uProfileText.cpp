#include "platform/profile/uProfileText.h"

#include <QSet>

#include "platform/rtl/uRtl.h"

namespace profile {

namespace {

// --- Windows-1252 ------------------------------------------------------------------

// False when a character has no byte; a file that needs one is written as UTF-8.
bool To1252(const QString& aText, QByteArray& aData) {
  aData.resize(aText.size());
  for (qsizetype i = 0; i < aText.size(); ++i) {
    if (!rtl::ToWindows1252Byte(aText[i].unicode(), aData[i])) return false;
  }
  return true;
}

// --- UTF-8 -------------------------------------------------------------------------

// A byte that is not part of a well-formed sequence becomes the lone surrogate
// U+DC80..U+DCFF and is written back as that byte. Only a file with a UTF-8 mark can
// hold such bytes; without a mark it would have been read as Windows-1252.
constexpr char16_t kEscapeBase = 0xDC00;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed sequence at aData[i], 0 when there is none.
int SequenceLength(const QByteArray& aData, qsizetype i) {
  const qsizetype left = aData.size() - i;
  const unsigned char b0 = static_cast<unsigned char>(aData[i]);
  if (b0 < 0x80) return 1;
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;   // no overlong forms
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (left < length) return 0;
  const unsigned char b1 = static_cast<unsigned char>(aData[i + 1]);
  if (b1 < low || b1 > high) return 0;
  for (int k = 2; k < length; ++k) {
    if (!IsContinuation(static_cast<unsigned char>(aData[i + k]))) return 0;
  }
  return length;
}

char32_t DecodeSequence(const QByteArray& aData, qsizetype i, int aLength) {
  const unsigned char b0 = static_cast<unsigned char>(aData[i]);
  if (aLength == 1) return b0;
  char32_t cp = b0 & (0xFF >> (aLength + 1));
  for (int k = 1; k < aLength; ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(aData[i + k]) & 0x3F);
  return cp;
}

// aClean tells whether every byte was part of a well-formed sequence.
QString FromUtf8(const QByteArray& aData, qsizetype aFrom, bool& aClean) {
  QString text;
  text.reserve(aData.size() - aFrom);
  aClean = true;
  qsizetype i = aFrom;
  while (i < aData.size()) {
    const int length = SequenceLength(aData, i);
    if (length == 0) {
      text.append(QChar(char16_t(kEscapeBase + static_cast<unsigned char>(aData[i]))));
      aClean = false;
      ++i;
      continue;
    }
    const char32_t cp = DecodeSequence(aData, i, length);
    if (cp >= 0x10000) {
      text.append(QChar(QChar::highSurrogate(cp)));
      text.append(QChar(QChar::lowSurrogate(cp)));
    } else {
      text.append(QChar(char16_t(cp)));
    }
    i += length;
  }
  return text;
}

void AppendUtf8(char32_t aCp, QByteArray& aData) {
  if (aCp < 0x80) {
    aData.append(static_cast<char>(aCp));
  } else if (aCp < 0x800) {
    aData.append(static_cast<char>(0xC0 | (aCp >> 6)));
    aData.append(static_cast<char>(0x80 | (aCp & 0x3F)));
  } else if (aCp < 0x10000) {
    aData.append(static_cast<char>(0xE0 | (aCp >> 12)));
    aData.append(static_cast<char>(0x80 | ((aCp >> 6) & 0x3F)));
    aData.append(static_cast<char>(0x80 | (aCp & 0x3F)));
  } else {
    aData.append(static_cast<char>(0xF0 | (aCp >> 18)));
    aData.append(static_cast<char>(0x80 | ((aCp >> 12) & 0x3F)));
    aData.append(static_cast<char>(0x80 | ((aCp >> 6) & 0x3F)));
    aData.append(static_cast<char>(0x80 | (aCp & 0x3F)));
  }
}

bool ToUtf8(const QString& aText, bool aEscapes, QByteArray& aData) {
  aData.reserve(aData.size() + aText.size());
  for (qsizetype i = 0; i < aText.size(); ++i) {
    const char16_t u = aText[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < aText.size() && aText[i + 1].isLowSurrogate()) {
      AppendUtf8(QChar::surrogateToUcs4(u, aText[i + 1].unicode()), aData);
      ++i;
    } else if (QChar::isSurrogate(u)) {
      if (!aEscapes || u < kEscapeBase + 0x80 || u > kEscapeBase + 0xFF) return false;
      aData.append(static_cast<char>(u - kEscapeBase));
    } else {
      AppendUtf8(u, aData);
    }
  }
  return true;
}

bool IsWellFormedUtf8(const QByteArray& aData) {
  qsizetype i = 0;
  while (i < aData.size()) {
    const int length = SequenceLength(aData, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

bool IsAscii(const QByteArray& aData) {
  for (char c : aData) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// --- UTF-16 ------------------------------------------------------------------------

QString FromUtf16(const QByteArray& aData, bool aBigEndian, QByteArray& aTail) {
  const qsizetype units = (aData.size() - 2) / 2;
  QString text(units, Qt::Uninitialized);
  QChar* out = text.data();
  for (qsizetype i = 0; i < units; ++i) {
    const unsigned char a = static_cast<unsigned char>(aData[2 + 2 * i]);
    const unsigned char b = static_cast<unsigned char>(aData[3 + 2 * i]);
    out[i] = QChar(char16_t(aBigEndian ? (a << 8) | b : (b << 8) | a));
  }
  if ((aData.size() - 2) % 2 != 0) aTail = aData.right(1);
  return text;
}

void ToUtf16(const QString& aText, bool aBigEndian, QByteArray& aData) {
  aData.reserve(aData.size() + 2 * aText.size() + 2);
  aData.append(aBigEndian ? "\xFE\xFF" : "\xFF\xFE", 2);
  for (QChar c : aText) {
    const char hi = static_cast<char>(c.unicode() >> 8);
    const char lo = static_cast<char>(c.unicode() & 0xFF);
    aData.append(aBigEndian ? hi : lo);
    aData.append(aBigEndian ? lo : hi);
  }
}

// --- lines -------------------------------------------------------------------------

QString JoinLines(const TDocument& aDoc) {
  qsizetype size = 0;
  for (const TLine& line : aDoc.fLines) size += line.fText.size() + line.fEnd.size();
  QString text;
  text.reserve(size);
  for (const TLine& line : aDoc.fLines) {
    text += line.fText;
    text += line.fEnd;
  }
  return text;
}

// --- names -------------------------------------------------------------------------

bool IsBlank(QChar c) { return c.unicode() <= 0x20; }

QString Trimmed(const QString& s) {
  qsizetype from = 0, to = s.size();
  while (from < to && IsBlank(s[from])) ++from;
  while (to > from && IsBlank(s[to - 1])) --to;
  return s.mid(from, to - from);
}

QChar AsciiUpper(QChar c) { return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c; }

// Names match without regard to the case of a-z only, as the suite's files expect
// (rtl::SameText); compared in place, since every lookup looks at every line.
bool SameName(QStringView a, QStringView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

enum class TKind { Other, Header, Key };

// A line's meaning; the name is a view into the line's text, which must stay.
struct TParsedLine {
  TKind fKind = TKind::Other;
  QStringView fName;       // section or key, trimmed
  qsizetype fEquals = -1;  // position of the first "=" of a key line
};

char16_t Unit(QChar aChar) { return aChar.unicode(); }
char16_t Unit(char aByte) { return static_cast<unsigned char>(aByte); }

// Where a line's name lies, trimmed, and its first "=".
struct TLineSpan {
  TKind fKind = TKind::Other;
  qsizetype fFrom = 0, fLength = 0;
  qsizetype fEquals = -1;
};

// "[name]" (text after "]" ignored) opens a section; "key=value" is a key line;
// ";" starts a comment. Everything else is kept but means nothing. The same on
// decoded text and on the bytes of an 8-bit file: only characters up to U+0020
// and "[", "]", "=", ";" count, and those are the same bytes in every encoding
// read that way.
template <typename Char>
TLineSpan ScanLine(const Char* aText, qsizetype aSize) {
  const auto blank = [](Char c) { return Unit(c) <= 0x20; };
  const auto find = [&](char16_t aWhat, qsizetype aFrom) {
    for (qsizetype i = aFrom; i < aSize; ++i)
      if (Unit(aText[i]) == aWhat) return i;
    return qsizetype{-1};
  };
  const auto trimmed = [&](TKind aKind, qsizetype aFrom, qsizetype aTo) {
    while (aFrom < aTo && blank(aText[aFrom])) ++aFrom;
    while (aTo > aFrom && blank(aText[aTo - 1])) --aTo;
    return TLineSpan{aKind, aFrom, aTo - aFrom, -1};
  };
  qsizetype first = 0;
  while (first < aSize && blank(aText[first])) ++first;
  if (first == aSize || Unit(aText[first]) == u';') return {};
  if (Unit(aText[first]) == u'[') {
    const qsizetype close = find(u']', first + 1);
    return close >= 0 ? trimmed(TKind::Header, first + 1, close) : TLineSpan{};
  }
  const qsizetype equals = find(u'=', first);
  if (equals < 0) return {};
  TLineSpan key = trimmed(TKind::Key, first, equals);
  if (key.fLength == 0) return {};
  key.fEquals = equals;
  return key;
}

TParsedLine ParseLine(QStringView aText) {
  const TLineSpan span = ScanLine(aText.data(), aText.size());
  return {span.fKind, aText.sliced(span.fFrom, span.fLength), span.fEquals};
}

// --- lines -------------------------------------------------------------------------

// The three line ends, shared by every line instead of one copy per line.
const QString& LineEnd(char16_t aFirst, qsizetype aLength) {
  static const QString crlf = QStringLiteral("\r\n"), cr = QStringLiteral("\r"),
                       lf = QStringLiteral("\n");
  if (aLength == 2) return crlf;
  return aFirst == u'\r' ? cr : lf;
}

// Splits aText (decoded text, or the bytes of an 8-bit file) at CR LF, CR and
// LF; aLine makes the text of a line from its start and length. aAll false:
// only section headers and key lines are kept, which is all a lookup looks at,
// and only their text is made; a file of ten million empty lines then costs no
// memory per line.
template <typename Char, typename TMake>
void SplitLines(const Char* aText, qsizetype aSize, TDocument& aDoc, bool aAll,
                const TMake& aLine) {
  qsizetype start = 0;
  qsizetype i = 0;
  const auto add = [&](qsizetype aStart, qsizetype aLength, const QString& aEnd) {
    if (aDoc.fLineEnd.isNull() && !aEnd.isEmpty()) aDoc.fLineEnd = aEnd;
    if (aAll || ScanLine(aText + aStart, aLength).fKind != TKind::Other)
      aDoc.fLines.append(TLine{aLine(aStart, aLength), aEnd});
  };
  aDoc.fLineEnd = QString();
  while (i < aSize) {
    const char16_t c = Unit(aText[i]);
    if (c != u'\r' && c != u'\n') {
      ++i;
      continue;
    }
    const qsizetype endLength =
        (c == u'\r' && i + 1 < aSize && Unit(aText[i + 1]) == u'\n') ? 2 : 1;
    add(start, i - start, LineEnd(c, endLength));
    i += endLength;
    start = i;
  }
  if (start < aSize) add(start, aSize - start, QString());
  if (aDoc.fLineEnd.isNull()) aDoc.fLineEnd = QStringLiteral("\r\n");
}

// Header line of the first section of that name at or after aFrom, -1 when none.
qsizetype FindSection(const TDocument& aDoc, const QString& aName, qsizetype aFrom) {
  if (aName.isEmpty()) return -1;
  for (qsizetype i = aFrom; i < aDoc.fLines.size(); ++i) {
    const TParsedLine parsed = ParseLine(aDoc.fLines[i].fText);
    if (parsed.fKind == TKind::Header && SameName(parsed.fName, aName)) return i;
  }
  return -1;
}

// The line after the section's last line: the next header or the end.
qsizetype SectionEnd(const TDocument& aDoc, qsizetype aHeader) {
  for (qsizetype i = aHeader + 1; i < aDoc.fLines.size(); ++i) {
    if (ParseLine(aDoc.fLines[i].fText).fKind == TKind::Header) return i;
  }
  return aDoc.fLines.size();
}

// Key line in the first section of that name, -1 when none. Reading, writing and
// erasing all look only at the first section, so what one sees the others change.
qsizetype FindKey(const TDocument& aDoc, const QString& aSection, const QString& aKey,
                  TParsedLine& aParsed) {
  if (aKey.isEmpty()) return -1;
  const qsizetype header = FindSection(aDoc, aSection, 0);
  if (header < 0) return -1;
  // One pass to the key or to the section's end, whichever comes first.
  for (qsizetype i = header + 1; i < aDoc.fLines.size(); ++i) {
    aParsed = ParseLine(aDoc.fLines[i].fText);
    if (aParsed.fKind == TKind::Header) return -1;
    if (aParsed.fKind == TKind::Key && SameName(aParsed.fName, aKey)) return i;
  }
  return -1;
}

// Inserts a line; a last line without end gets the file's line end first.
void InsertLine(TDocument& aDoc, qsizetype aAt, const QString& aText) {
  if (aAt > 0 && aDoc.fLines[aAt - 1].fEnd.isEmpty()) aDoc.fLines[aAt - 1].fEnd = aDoc.fLineEnd;
  aDoc.fLines.insert(aAt, TLine{aText, aDoc.fLineEnd});
}

bool HasLineBreak(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

}  // namespace

// --- encoding ----------------------------------------------------------------------

namespace {

// An 8-bit file is split into lines on its bytes (CR and LF are the same bytes
// in UTF-8 and Windows-1252, and never part of another character), and only
// the lines that are kept are decoded.
TDocument DecodeLines(const QByteArray& aData, bool aAll) {
  TDocument doc;
  if (aData.startsWith("\xFF\xFE") || aData.startsWith("\xFE\xFF")) {
    const bool bigEndian = aData.startsWith("\xFE\xFF");
    doc.fEncoding = bigEndian ? TEncoding::Utf16Be : TEncoding::Utf16Le;
    doc.fMark = true;
    const QString text = FromUtf16(aData, bigEndian, doc.fTail);
    SplitLines(text.constData(), text.size(), doc, aAll,
               [&](qsizetype aStart, qsizetype aLength) { return text.mid(aStart, aLength); });
    return doc;
  }
  qsizetype from = 0;
  if (aData.startsWith("\xEF\xBB\xBF")) {
    doc.fEncoding = TEncoding::Utf8;
    doc.fMark = true;
    from = 3;
  } else if (!IsAscii(aData) && IsWellFormedUtf8(aData)) {
    doc.fEncoding = TEncoding::Utf8;
  }
  // Plain ASCII carries no sign of either; it is written like a new file.
  const bool utf8 = doc.fEncoding == TEncoding::Utf8;
  const char* bytes = aData.constData() + from;
  SplitLines(bytes, aData.size() - from, doc, aAll, [&](qsizetype aStart, qsizetype aLength) {
    const QByteArray line = QByteArray::fromRawData(bytes + aStart, aLength);
    bool clean = true;
    return utf8 ? FromUtf8(line, 0, clean) : rtl::FromWindows1252(line);
  });
  return doc;
}

}  // namespace

TDocument Decode(const QByteArray& aData) { return DecodeLines(aData, true); }

TDocument DecodeForReading(const QByteArray& aData) { return DecodeLines(aData, false); }

bool Encode(const TDocument& aDoc, QByteArray& aData) {
  const QString text = JoinLines(aDoc);
  aData.clear();
  switch (aDoc.fEncoding) {
    case TEncoding::Utf16Le:
    case TEncoding::Utf16Be:
      ToUtf16(text, aDoc.fEncoding == TEncoding::Utf16Be, aData);
      aData.append(aDoc.fTail);
      return true;
    case TEncoding::Utf8:
      if (aDoc.fMark) aData.append("\xEF\xBB\xBF");
      return ToUtf8(text, aDoc.fMark, aData);
    case TEncoding::Ansi:
      break;
  }
  // 8-bit bytes that happen to form valid UTF-8 would be read back as UTF-8 and
  // change meaning; such a file, and one whose texts left the code page, goes out
  // as UTF-8, which reads back as written.
  if (To1252(text, aData) && (IsAscii(aData) || !IsWellFormedUtf8(aData))) return true;
  aData.clear();
  return ToUtf8(text, false, aData);
}

// --- names and values --------------------------------------------------------------

bool ValidSectionName(const QString& aSection) {
  const QString name = Trimmed(aSection);
  return !name.isEmpty() && !name.contains(u'[') && !name.contains(u']') && !HasLineBreak(name);
}

bool ValidKeyName(const QString& aKey) {
  const QString name = Trimmed(aKey);
  return !name.isEmpty() && !name.startsWith(u';') && !name.contains(u'=') &&
         !name.contains(u'[') && !name.contains(u']') && !HasLineBreak(name);
}

bool ValidValue(const QString& aValue) { return !HasLineBreak(aValue); }

QString CleanValue(const QString& aRaw) {
  QString value = Trimmed(aRaw);
  if (value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') && value.back() == value[0]) {
    value = value.mid(1, value.size() - 2);
  }
  if (value.size() > MaxValueLength) value.truncate(MaxValueLength);
  return value;
}

bool SwitchFromText(const QString& aText, bool aDefault) {
  const QString v = rtl::UpperCase(rtl::Trim(aText));
  if (v == "OFF" || v == "NO" || v == "0") return false;
  if (v == "ON" || v == "YES" || v == "1") return true;
  return aDefault;
}

// --- lookups and changes ------------------------------------------------------------

bool FindValue(const TDocument& aDoc, const QString& aSection, const QString& aKey,
               QString& aValue) {
  TParsedLine parsed;
  const qsizetype line = FindKey(aDoc, Trimmed(aSection), Trimmed(aKey), parsed);
  if (line < 0) return false;
  aValue = CleanValue(aDoc.fLines[line].fText.mid(parsed.fEquals + 1));
  return true;
}

bool SetValue(TDocument& aDoc, const QString& aSection, const QString& aKey,
              const QString& aValue) {
  if (!ValidSectionName(aSection) || !ValidKeyName(aKey) || !ValidValue(aValue)) return false;
  const QString section = Trimmed(aSection);
  const QString key = Trimmed(aKey);
  TParsedLine parsed;
  const qsizetype line = FindKey(aDoc, section, key, parsed);
  if (line >= 0) {
    // Keep the key as written and the blanks after "="; only the value changes.
    QString& text = aDoc.fLines[line].fText;
    qsizetype keep = parsed.fEquals + 1;
    while (!aValue.isEmpty() && keep < text.size() && (text[keep] == u' ' || text[keep] == u'\t'))
      ++keep;
    text = text.left(keep) + aValue;
    return true;
  }
  const QString keyLine = key + u'=' + aValue;
  const qsizetype header = FindSection(aDoc, section, 0);
  if (header < 0) {
    InsertLine(aDoc, aDoc.fLines.size(), u'[' + section + u']');
    InsertLine(aDoc, aDoc.fLines.size(), keyLine);
    return true;
  }
  // After the section's last key line, so blank lines and comments before the
  // next section stay where they are.
  qsizetype at = header + 1;
  const qsizetype end = SectionEnd(aDoc, header);
  for (qsizetype i = header + 1; i < end; ++i) {
    if (ParseLine(aDoc.fLines[i].fText).fKind == TKind::Key) at = i + 1;
  }
  InsertLine(aDoc, at, keyLine);
  return true;
}

bool RemoveKey(TDocument& aDoc, const QString& aSection, const QString& aKey) {
  TParsedLine parsed;
  const qsizetype line = FindKey(aDoc, Trimmed(aSection), Trimmed(aKey), parsed);
  if (line < 0) return false;
  aDoc.fLines.removeAt(line);
  return true;
}

bool RemoveSection(TDocument& aDoc, const QString& aSection) {
  const QString section = Trimmed(aSection);
  bool removed = false;
  qsizetype header = FindSection(aDoc, section, 0);
  while (header >= 0) {
    aDoc.fLines.remove(header, SectionEnd(aDoc, header) - header);
    removed = true;
    header = FindSection(aDoc, section, header);
  }
  return removed;
}

bool HasSection(const TDocument& aDoc, const QString& aSection) {
  return FindSection(aDoc, Trimmed(aSection), 0) >= 0;
}

QStringList SectionNames(const TDocument& aDoc) {
  QStringList names;
  QSet<QString> seen;
  for (const TLine& line : aDoc.fLines) {
    const TParsedLine parsed = ParseLine(line.fText);
    if (parsed.fKind != TKind::Header || parsed.fName.isEmpty()) continue;
    const QString upper = rtl::UpperCase(parsed.fName.toString());
    if (seen.contains(upper)) continue;
    seen.insert(upper);
    names.append(parsed.fName.toString());
  }
  return names;
}

QStringList KeyNames(const TDocument& aDoc, const QString& aSection) {
  QStringList names;
  const qsizetype header = FindSection(aDoc, Trimmed(aSection), 0);
  if (header < 0) return names;
  QSet<QString> seen;
  const qsizetype end = SectionEnd(aDoc, header);
  for (qsizetype i = header + 1; i < end; ++i) {
    const TParsedLine parsed = ParseLine(aDoc.fLines[i].fText);
    if (parsed.fKind != TKind::Key) continue;
    const QString upper = rtl::UpperCase(parsed.fName.toString());
    if (seen.contains(upper)) continue;
    seen.insert(upper);
    names.append(parsed.fName.toString());
  }
  return names;
}

}  // namespace profile
