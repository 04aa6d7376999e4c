/*
 * Reads and writes report templates as JSON (a format name, a version, then pages holding bands,
 * which hold objects and columns), checks every value on the way in, and prepares the first page
 * as a flat list of placed items for printing or display. Loading goes from LoadFromFile through
 * LoadFromBytes into the Read helpers, which share one TReader that keeps the first error; saving
 * mirrors this with the Write helpers. PrepareReport walks the first page's bands in order. For
 * each band, PrepareBandItems fills in field texts from the data sets given to SetDataSet, grows
 * word-wrapped texts, pushes the objects below them down, then lets FlowColumn re-place column
 * members. The growth of each band moves every later band down.
 */
#include "platform/report/uReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/fs/uFs.h"
#include "platform/report/uTextLayout.h"
#include "platform/table/uClientDataSet.h"

namespace report {

namespace {

// LoadFromBytes refuses a root whose "Format" is not exactly this text, or whose "Version" is not
// exactly this number; SaveToBytes writes both, so saved templates always load back.
const char* const cFormatName = "LumoReport";
const int cFormatVersion = 1;
// Largest position or size accepted in a template (about 2.6 m).
const double cMaxUnits = 10000;
// The least gap that a pushed object keeps below the one that pushes it,
// when the template had more (1 mm).
const double cPushGap = 3.78;

// --- enum texts ------------------------------------------------------------------

struct TNamePair {
  int Value;
  const char* Text;
};

// Each table maps an enum value to its text in the template. Reading compares the text exactly,
// case included, so "text" fails where "Text" passes. A value with no entry is written as an empty
// string, which then fails to read back.
const TNamePair cKindNames[] = {{okText, "Text"},
                                {okPicture, "Picture"},
                                {okLine, "Line"},
                                {okQrCode, "QRCode"},
                                {okPath, "Path"}};
const TNamePair cFormatNames[] = {{fmNone, "None"}, {fmBlocks, "Blocks"}, {fmNumber, "Number"}};
const TNamePair cBandNames[] = {
    {bkPageHeader, "PageHeader"}, {bkMasterData, "MasterData"}, {bkPageFooter, "PageFooter"}};
const TNamePair cAlignNames[] = {{haLeft, "Left"}, {haCenter, "Center"}, {haRight, "Right"}};
const TNamePair cStyleNames[] = {{lsSolid, "Solid"}, {lsDot, "Dot"}};

// A linear search for the first pair with that value; gives an empty QString when none matches.
template <size_t N>
QString NameOf(const TNamePair (&aPairs)[N], int aValue) {
  for (const TNamePair& p : aPairs)
    if (p.Value == aValue) return p.Text;
  return QString();
}

// Leaves aValue untouched when no text matches, so a caller's default survives a failed lookup.
template <size_t N>
bool ValueOf(const TNamePair (&aPairs)[N], const QString& aText, int& aValue) {
  for (const TNamePair& p : aPairs)
    if (aText == QLatin1String(p.Text)) {
      aValue = p.Value;
      return true;
    }
  return false;
}

// --- reading with checks ------------------------------------------------------------
// Each reader leaves the default when the key is absent and fails on a value
// of the wrong type or out of range, naming the key in the error.

struct TReader {
  // Only the first failure is kept, because later calls to Fail see a non-empty Error.
  // LoadFromBytes reports it as the template's error, e.g. bad value "Left" in object Logo.
  QString Error;

  // Always returns false, so each reader can end with return Fail(...), and a chain of readers
  // joined by && stops at the first bad value.
  bool Fail(const QString& aWhere, const QString& aKey) {
    if (Error.isEmpty()) Error = "bad value \"" + aKey + "\" in " + aWhere;
    return false;
  }
  // An absent key keeps aValue as the default. A present key must be a finite JSON number within
  // [aMin, aMax], ±cMaxUnits unless narrowed. For example, "Left": "5" fails as a string, and
  // "Left": 20000 fails as out of range.
  bool Number(const QJsonObject& aObj, const QString& aWhere, const QString& aKey, double& aValue,
              double aMin = -cMaxUnits, double aMax = cMaxUnits) {
    if (!aObj.contains(aKey)) return true;
    const QJsonValue v = aObj.value(aKey);
    if (!v.isDouble()) return Fail(aWhere, aKey);
    const double d = v.toDouble();
    if (!std::isfinite(d) || d < aMin || d > aMax) return Fail(aWhere, aKey);
    aValue = d;
    return true;
  }
  // Starts from aValue, so an absent key keeps it. The value must lie within ±1000000 and have no
  // fractional part: 3.0 gives 3, while 2.5 fails.
  bool Integer(const QJsonObject& aObj, const QString& aWhere, const QString& aKey, int& aValue) {
    double d = aValue;
    if (!Number(aObj, aWhere, aKey, d, -1000000, 1000000)) return false;
    if (d != std::floor(d)) return Fail(aWhere, aKey);
    aValue = int(d);
    return true;
  }
  bool Bool(const QJsonObject& aObj, const QString& aWhere, const QString& aKey, bool& aValue) {
    if (!aObj.contains(aKey)) return true;
    const QJsonValue v = aObj.value(aKey);
    if (!v.isBool()) return Fail(aWhere, aKey);
    aValue = v.toBool();
    return true;
  }
  bool Text(const QJsonObject& aObj, const QString& aWhere, const QString& aKey, QString& aValue) {
    if (!aObj.contains(aKey)) return true;
    const QJsonValue v = aObj.value(aKey);
    if (!v.isString()) return Fail(aWhere, aKey);
    aValue = v.toString();
    return true;
  }
  template <size_t N>
  bool Enum(const QJsonObject& aObj, const QString& aWhere, const QString& aKey,
            const TNamePair (&aPairs)[N], int& aValue) {
    if (!aObj.contains(aKey)) return true;
    const QJsonValue v = aObj.value(aKey);
    if (!v.isString() || !ValueOf(aPairs, v.toString(), aValue)) return Fail(aWhere, aKey);
    return true;
  }
  // A missing Name keeps aValue. The result, read or kept, must hold something other than blanks,
  // or the name fails.
  bool Name(const QJsonObject& aObj, const QString& aWhere, QString& aValue) {
    if (!Text(aObj, aWhere, "Name", aValue)) return false;
    if (aValue.trimmed().isEmpty()) return Fail(aWhere, "Name");
    return true;
  }
  // A colour as "#RRGGBB", six hexadecimal digits.
  bool Color(const QJsonObject& aObj, const QString& aWhere, const QString& aKey,
             uint32_t& aValue) {
    // An absent key keeps the value. Otherwise the text must be exactly seven characters, '#' and
    // then six hex digits in either case, each digit shifted in from the left. For example,
    // "#1A2b3C" gives 0x1A2B3C, while "#FFF" fails on length and "#12345G" fails on the digit.
    if (!aObj.contains(aKey)) return true;
    QString text;
    if (!Text(aObj, aWhere, aKey, text)) return false;
    if (text.size() != 7 || text[0] != '#') return Fail(aWhere, aKey);
    uint32_t value = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
      const char16_t c = text[i].unicode();
      const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                        : c >= u'A' && c <= u'F' ? c - u'A' + 10
                        : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                                 : -1;
      if (digit < 0) return Fail(aWhere, aKey);
      value = value * 16 + uint32_t(digit);
    }
    aValue = value;
    return true;
  }
  // The text goes through toLatin1, and AbortOnBase64DecodingErrors makes any character outside
  // the base64 alphabet fail the read instead of being skipped.
  bool Data(const QJsonObject& aObj, const QString& aWhere, const QString& aKey,
            QByteArray& aValue) {
    QString text;
    if (!Text(aObj, aWhere, aKey, text)) return false;
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return Fail(aWhere, aKey);
    aValue = *decoded;
    return true;
  }
};

// A missing Font keeps aFont, while a Font that is not an object fails. The members are read in
// turn, stopping at the first bad one, and Size must lie within 1..500.
bool ReadFont(TReader& aR, const QJsonObject& aObj, const QString& aWhere, TReportFont& aFont) {
  if (!aObj.contains("Font")) return true;
  if (!aObj.value("Font").isObject()) return aR.Fail(aWhere, "Font");
  const QJsonObject f = aObj.value("Font").toObject();
  return aR.Text(f, aWhere, "Name", aFont.Name) &&
         aR.Number(f, aWhere, "Size", aFont.Size, 1, 500) && aR.Bool(f, aWhere, "Bold", aFont.Bold);
}

// Kind, BlockSize and Decimals are read into local copies (the ints widened to double, so Number
// can range-check them), then checked for whole values. They are stored only when everything
// passed. ThousandSeparator, by contrast, is written straight into aFormat. For example, BlockSize
// 4 passes, 4.5 fails, and 0 fails the range.
bool ReadFormat(TReader& aR, const QJsonObject& aObj, const QString& aWhere,
                TDisplayFormat& aFormat) {
  if (!aObj.contains("DisplayFormat")) return true;
  if (!aObj.value("DisplayFormat").isObject()) return aR.Fail(aWhere, "DisplayFormat");
  const QJsonObject f = aObj.value("DisplayFormat").toObject();
  int kind = aFormat.Kind;
  double blockSize = aFormat.BlockSize;
  double decimals = aFormat.Decimals;
  const bool ok = aR.Enum(f, aWhere, "Kind", cFormatNames, kind) &&
                  aR.Number(f, aWhere, "BlockSize", blockSize, 1, 100) &&
                  aR.Number(f, aWhere, "Decimals", decimals, 0, 20) &&
                  aR.Text(f, aWhere, "ThousandSeparator", aFormat.ThousandSeparator);
  if (!ok) return false;
  if (blockSize != std::floor(blockSize)) return aR.Fail(aWhere, "BlockSize");
  if (decimals != std::floor(decimals)) return aR.Fail(aWhere, "Decimals");
  aFormat.Kind = TFormatKind(kind);
  aFormat.BlockSize = int(blockSize);
  aFormat.Decimals = int(decimals);
  return true;
}

// A present array replaces the whole list, since it is cleared first. Each element must be a
// string that is not only blanks. On a bad element the list is left partly filled, and the caller
// then discards the result.
bool ReadNames(TReader& aR, const QJsonObject& aObj, const QString& aWhere, const QString& aKey,
               QStringList& aNames) {
  if (!aObj.contains(aKey)) return true;
  if (!aObj.value(aKey).isArray()) return aR.Fail(aWhere, aKey);
  aNames.clear();
  for (const QJsonValue v : aObj.value(aKey).toArray()) {
    if (!v.isString() || v.toString().trimmed().isEmpty()) return aR.Fail(aWhere, aKey);
    aNames << v.toString();
  }
  return true;
}

// The name is read first, so every later error names the object. Kind is required, while all other
// keys fall back to the object's current values.
bool ReadObject(TReader& aR, const QJsonObject& aObj, TReportObject& aO) {
  QString where = "object";
  if (!aR.Name(aObj, where, aO.Name)) return false;
  where = "object " + aO.Name;
  int kind = -1;
  // Enum alone would accept a missing key, so the required Kind is checked here.
  if (!aObj.contains("Kind")) return aR.Fail(where, "Kind");
  if (!aR.Enum(aObj, where, "Kind", cKindNames, kind)) return false;
  aO.Kind = TObjectKind(kind);
  int align = aO.HAlign;
  int style = aO.LineStyle;
  const bool ok =
      aR.Number(aObj, where, "Left", aO.Left) && aR.Number(aObj, where, "Top", aO.Top) &&
      aR.Number(aObj, where, "Width", aO.Width) && aR.Number(aObj, where, "Height", aO.Height) &&
      aR.Bool(aObj, where, "Visible", aO.Visible) && aR.Text(aObj, where, "Text", aO.Text) &&
      ReadFont(aR, aObj, where, aO.Font) && aR.Enum(aObj, where, "HAlign", cAlignNames, align) &&
      aR.Bool(aObj, where, "WordWrap", aO.WordWrap) &&
      aR.Bool(aObj, where, "Clipped", aO.Clipped) && aR.Text(aObj, where, "File", aO.PictureFile) &&
      aR.Data(aObj, where, "Data", aO.PictureData) &&
      aR.Bool(aObj, where, "Stretched", aO.Stretched) &&
      aR.Bool(aObj, where, "Center", aO.Center) &&
      aR.Bool(aObj, where, "TransparentWhite", aO.TransparentWhite) &&
      aR.Enum(aObj, where, "LineStyle", cStyleNames, style) &&
      aR.Number(aObj, where, "LineWidth", aO.LineWidth, 0, 100) &&
      aR.Bool(aObj, where, "CanGrow", aO.CanGrow) &&
      ReadNames(aR, aObj, where, "Pushes", aO.Pushes) &&
      ReadFormat(aR, aObj, where, aO.DisplayFormat) && aR.Text(aObj, where, "Path", aO.PathData) &&
      aR.Bool(aObj, where, "Fill", aO.Fill) && aR.Color(aObj, where, "Color", aO.Color);
  // The enum values are stored even after a failed read. The caller drops the object in that case,
  // because false is returned.
  aO.HAlign = THAlign(align);
  aO.LineStyle = TLineStyle(style);
  // A line may run in any direction, so its width or height may be negative; every other kind
  // needs a size of zero or more. A bad Height is also reported under "Width".
  if (ok && aO.Kind != okLine && (aO.Width < 0 || aO.Height < 0)) return aR.Fail(where, "Width");
  std::vector<TPathStep> steps;
  // Path data is checked for every kind. The parsed steps are thrown away, because preparing
  // copies the raw PathData.
  if (ok && !ParsePath(aO.PathData, steps)) return aR.Fail(where, "Path");
  return ok;
}

// Unlike most keys, Blocks is required. Each block must be an array of non-blank names, and blocks
// are kept in template order.
bool ReadColumn(TReader& aR, const QJsonObject& aObj, TReportColumn& aC) {
  QString where = "column";
  if (!aR.Name(aObj, where, aC.Name)) return false;
  where = "column " + aC.Name;
  if (!aR.Number(aObj, where, "Top", aC.Top) || !aR.Number(aObj, where, "Bottom", aC.Bottom) ||
      !aR.Number(aObj, where, "LinePitch", aC.LinePitch, 1, 500) ||
      !aR.Number(aObj, where, "MinSize", aC.MinSize, 0, 500) ||
      !ReadNames(aR, aObj, where, "Headings", aC.Headings))
    return false;
  // A LinePitch read from the template is already at least 1. This check catches an absent key
  // that left a pitch of zero or less.
  if (aC.LinePitch <= 0) return aR.Fail(where, "LinePitch");
  // Top and Bottom may be equal; only a bottom above the top fails.
  if (aC.Bottom < aC.Top) return aR.Fail(where, "Bottom");
  const QJsonValue blocks = aObj.value("Blocks");
  if (!blocks.isArray()) return aR.Fail(where, "Blocks");
  for (const QJsonValue v : blocks.toArray()) {
    if (!v.isArray()) return aR.Fail(where, "Blocks");
    QStringList names;
    // Wrapping the inner array under a "Block" key lets ReadNames check it, so a bad entry is
    // reported as "Block".
    if (!ReadNames(aR, QJsonObject{{"Block", v}}, where, "Block", names)) return false;
    aC.Blocks.push_back(names);
  }
  return true;
}

// Kind is required, and Height must lie within 0..cMaxUnits. Frame is a string of the letters L,
// T, R and B in any order, repeats allowed; any other character fails.
bool ReadBand(TReader& aR, const QJsonObject& aObj, TReportBand& aB) {
  QString where = "band";
  if (!aR.Name(aObj, where, aB.Name)) return false;
  where = "band " + aB.Name;
  int kind = -1;
  if (!aObj.contains("Kind")) return aR.Fail(where, "Kind");
  int style = aB.FrameStyle;
  QString sides;
  if (!aR.Enum(aObj, where, "Kind", cBandNames, kind) || !aR.Number(aObj, where, "Top", aB.Top) ||
      !aR.Number(aObj, where, "Height", aB.Height, 0) || !aR.Text(aObj, where, "Frame", sides) ||
      !aR.Enum(aObj, where, "FrameStyle", cStyleNames, style) ||
      !aR.Number(aObj, where, "FrameWidth", aB.FrameWidth, 0, 100))
    return false;
  aB.Kind = TBandKind(kind);
  aB.FrameStyle = TLineStyle(style);
  // Reset first, so that only the letters listed in Frame set sides.
  aB.FrameSides = 0;
  for (QChar c : sides) {
    const int bit = c == 'L'   ? fsLeft
                    : c == 'T' ? fsTop
                    : c == 'R' ? fsRight
                    : c == 'B' ? fsBottom
                               : 0;
    if (bit == 0) return aR.Fail(where, "Frame");
    aB.FrameSides |= bit;
  }
  const QJsonValue objects = aObj.value("Objects");
  if (objects.isUndefined()) return true;
  if (!objects.isArray()) return aR.Fail(where, "Objects");
  // Every element must be an object. An object's read error ends the band's read, and the message
  // names that object.
  for (const QJsonValue v : objects.toArray()) {
    if (!v.isObject()) return aR.Fail(where, "Objects");
    TReportObject o;
    if (!ReadObject(aR, v.toObject(), o)) return false;
    aB.Objects.push_back(o);
  }
  const QJsonValue columns = aObj.value("Columns");
  if (columns.isUndefined()) return true;
  if (!columns.isArray()) return aR.Fail(where, "Columns");
  for (const QJsonValue v : columns.toArray()) {
    if (!v.isObject()) return aR.Fail(where, "Columns");
    TReportColumn c;
    if (!ReadColumn(aR, v.toObject(), c)) return false;
    aB.Columns.push_back(c);
  }
  return true;
}

// Paper sizes lie within 1..5000 and margins within 0..1000, in the units that PrepareReport
// multiplies by cUnitsPerMm. PaperSize, Bin and BinOtherPages must be whole numbers.
bool ReadPage(TReader& aR, const QJsonObject& aObj, TReportPage& aP) {
  QString where = "page";
  if (!aR.Name(aObj, where, aP.Name)) return false;
  where = "page " + aP.Name;
  if (!aR.Number(aObj, where, "PaperWidth", aP.PaperWidth, 1, 5000) ||
      !aR.Number(aObj, where, "PaperHeight", aP.PaperHeight, 1, 5000) ||
      !aR.Integer(aObj, where, "PaperSize", aP.PaperSize) ||
      !aR.Number(aObj, where, "LeftMargin", aP.LeftMargin, 0, 1000) ||
      !aR.Number(aObj, where, "RightMargin", aP.RightMargin, 0, 1000) ||
      !aR.Number(aObj, where, "TopMargin", aP.TopMargin, 0, 1000) ||
      !aR.Number(aObj, where, "BottomMargin", aP.BottomMargin, 0, 1000) ||
      !aR.Integer(aObj, where, "Bin", aP.Bin) ||
      !aR.Integer(aObj, where, "BinOtherPages", aP.BinOtherPages))
    return false;
  // The margins must leave a printable area on each axis. For example, paper 210 wide with margins
  // of 105 and 105 fails, and so do 110 and 100.
  if (aP.LeftMargin + aP.RightMargin >= aP.PaperWidth ||
      aP.TopMargin + aP.BottomMargin >= aP.PaperHeight)
    return aR.Fail(where, "margins");
  const QJsonValue bands = aObj.value("Bands");
  if (bands.isUndefined()) return true;
  if (!bands.isArray()) return aR.Fail(where, "Bands");
  for (const QJsonValue v : bands.toArray()) {
    if (!v.isObject()) return aR.Fail(where, "Bands");
    TReportBand b;
    if (!ReadBand(aR, v.toObject(), b)) return false;
    aP.Bands.push_back(b);
  }
  return true;
}

// --- writing ------------------------------------------------------------------------

QJsonObject WriteObject(const TReportObject& aO) {
  // Only the keys that the kind uses are written. Reading leaves every other field at its default,
  // so a round trip drops anything else, such as a line's Font. Text is written for text and QR
  // objects only.
  QJsonObject o;
  o["Name"] = aO.Name;
  o["Kind"] = NameOf(cKindNames, aO.Kind);
  o["Left"] = aO.Left;
  o["Top"] = aO.Top;
  o["Width"] = aO.Width;
  o["Height"] = aO.Height;
  o["Visible"] = aO.Visible;
  if (aO.Kind == okText || aO.Kind == okQrCode) o["Text"] = aO.Text;
  if (aO.Kind == okText) {
    o["Font"] = QJsonObject{{"Name", aO.Font.Name}, {"Size", aO.Font.Size}, {"Bold", aO.Font.Bold}};
    o["HAlign"] = NameOf(cAlignNames, aO.HAlign);
    o["WordWrap"] = aO.WordWrap;
    o["Clipped"] = aO.Clipped;
    o["CanGrow"] = aO.CanGrow;
    o["Pushes"] = QJsonArray::fromStringList(aO.Pushes);
    o["DisplayFormat"] = QJsonObject{{"Kind", NameOf(cFormatNames, aO.DisplayFormat.Kind)},
                                     {"BlockSize", aO.DisplayFormat.BlockSize},
                                     {"Decimals", aO.DisplayFormat.Decimals},
                                     {"ThousandSeparator", aO.DisplayFormat.ThousandSeparator}};
  }
  if (aO.Kind == okPicture) {
    o["File"] = aO.PictureFile;
    // Base64 from the raw bytes, read back by TReader::Data. PictureFile is written as well, and
    // PictureOf prefers the file when it can be read.
    o["Data"] = QString::fromLatin1(aO.PictureData.toBase64());
    o["Stretched"] = aO.Stretched;
    o["Center"] = aO.Center;
    o["TransparentWhite"] = aO.TransparentWhite;
  }
  if (aO.Kind == okLine || aO.Kind == okPath) {
    o["LineStyle"] = NameOf(cStyleNames, aO.LineStyle);
    o["LineWidth"] = aO.LineWidth;
  }
  if (aO.Kind == okPath) {
    o["Path"] = aO.PathData;
    o["Fill"] = aO.Fill;
    // Black is the default: templates from before colours stay as they were.
    if (aO.Color != 0x000000)
      o["Color"] = QString("#%1").arg(aO.Color & 0xFFFFFF, 6, 16, QChar('0')).toUpper();
  }
  return o;
}

// Frame sides are always written in the order L, T, R, B. Objects are always written, while
// Columns are written only when the band has some.
QJsonObject WriteBand(const TReportBand& aB) {
  QJsonObject b;
  b["Name"] = aB.Name;
  b["Kind"] = NameOf(cBandNames, aB.Kind);
  b["Top"] = aB.Top;
  b["Height"] = aB.Height;
  QString sides;
  if (aB.FrameSides & fsLeft) sides += 'L';
  if (aB.FrameSides & fsTop) sides += 'T';
  if (aB.FrameSides & fsRight) sides += 'R';
  if (aB.FrameSides & fsBottom) sides += 'B';
  b["Frame"] = sides;
  b["FrameStyle"] = NameOf(cStyleNames, aB.FrameStyle);
  b["FrameWidth"] = aB.FrameWidth;
  QJsonArray objects;
  for (const TReportObject& o : aB.Objects) objects.append(WriteObject(o));
  b["Objects"] = objects;
  if (aB.Columns.empty()) return b;
  QJsonArray columns;
  for (const TReportColumn& c : aB.Columns) {
    QJsonArray blocks;
    // Each block becomes a nested array of names, the shape ReadColumn expects under "Blocks".
    for (const QStringList& block : c.Blocks) blocks.append(QJsonArray::fromStringList(block));
    columns.append(QJsonObject{{"Name", c.Name},
                               {"Top", c.Top},
                               {"Bottom", c.Bottom},
                               {"LinePitch", c.LinePitch},
                               {"MinSize", c.MinSize},
                               {"Headings", QJsonArray::fromStringList(c.Headings)},
                               {"Blocks", blocks}});
  }
  b["Columns"] = columns;
  return b;
}

// Writes every key that ReadPage reads, so a saved page loads with the same values.
QJsonObject WritePage(const TReportPage& aP) {
  QJsonObject p;
  p["Name"] = aP.Name;
  p["PaperWidth"] = aP.PaperWidth;
  p["PaperHeight"] = aP.PaperHeight;
  p["PaperSize"] = aP.PaperSize;
  p["LeftMargin"] = aP.LeftMargin;
  p["RightMargin"] = aP.RightMargin;
  p["TopMargin"] = aP.TopMargin;
  p["BottomMargin"] = aP.BottomMargin;
  p["Bin"] = aP.Bin;
  p["BinOtherPages"] = aP.BinOtherPages;
  QJsonArray bands;
  for (const TReportBand& b : aP.Bands) bands.append(WriteBand(b));
  p["Bands"] = bands;
  return p;
}

// Where a band lies on the sheet (units from the sheet's top). The page
// footer sits on the bottom margin whatever its template position.
double BandTopOnSheet(const TReportPage& aPage, const TReportBand& aBand) {
  // Page values are multiplied by cUnitsPerMm, while band Top and Height are already in sheet
  // units. For example, with PaperHeight 297 and BottomMargin 10, a footer's top is 287 *
  // cUnitsPerMm minus its height.
  const double topMargin = aPage.TopMargin * cUnitsPerMm;
  if (aBand.Kind == bkPageFooter)
    return (aPage.PaperHeight - aPage.BottomMargin) * cUnitsPerMm - aBand.Height;
  return topMargin + aBand.Top;
}

void AddFrameLine(TPreparedPage& aOut, const TReportBand& aBand, double aX1, double aY1, double aX2,
                  double aY2) {
  // Each frame side becomes an okLine item. Its signed width and height run from the first point
  // to the second, so a horizontal side has height 0 and a vertical side has width 0.
  TPreparedItem line;
  line.Kind = okLine;
  line.Name = aBand.Name;
  line.Left = aX1;
  line.Top = aY1;
  line.Width = aX2 - aX1;
  line.Height = aY2 - aY1;
  line.LineStyle = aBand.FrameStyle;
  line.LineWidth = aBand.FrameWidth;
  aOut.Items.push_back(line);
}

// Draws nothing when FrameWidth is zero or less. The bottom comes from aBand.Height, so
// PrepareReport passes a copy whose height already includes the band's growth.
void AddBandFrame(TPreparedPage& aOut, const TReportBand& aBand, double aLeft, double aTop,
                  double aWidth) {
  const double right = aLeft + aWidth;
  const double bottom = aTop + aBand.Height;
  if (aBand.FrameWidth <= 0) return;
  if (aBand.FrameSides & fsTop) AddFrameLine(aOut, aBand, aLeft, aTop, right, aTop);
  if (aBand.FrameSides & fsBottom) AddFrameLine(aOut, aBand, aLeft, bottom, right, bottom);
  if (aBand.FrameSides & fsLeft) AddFrameLine(aOut, aBand, aLeft, aTop, aLeft, bottom);
  if (aBand.FrameSides & fsRight) AddFrameLine(aOut, aBand, right, aTop, right, bottom);
}

// --- columns ------------------------------------------------------------------------

// One object of a column as it is placed.
struct TFlowEntry {
  // The template object and its prepared item; Item points into PrepareBandItems' prepared vector,
  // and the flow writes its placement there.
  const TReportObject* Object = nullptr;
  TPreparedItem* Item = nullptr;
  // Set when the column's Headings list the object, case ignored. Headings keep their font size in
  // every try.
  bool Heading = false;
};
using TFlowRow = std::vector<TFlowEntry>;
using TFlowBlock = std::vector<TFlowRow>;

// How tight a try lays the column out: points off the values' sizes and the
// pitch, and the blank line between blocks as a share of a line.
struct TFlowStep {
  // Shrink is in points, taken off both the value font size and the line pitch. Blank is the gap
  // between blocks in lines: 1 is a full blank line and 0.5 is half of one.
  double Shrink = 0;
  double Blank = 1;
};

// The column's shown objects by block and row; empty texts and empty blocks
// left out.
std::vector<TFlowBlock> FlowBlocks(
    const TReportColumn& aColumn,
    const std::map<QString, std::pair<const TReportObject*, TPreparedItem*>>& aShown) {
  // Names are looked up upper-cased, matching aShown's keys. aShown holds only visible prepared
  // objects, so hidden or unknown names drop out. A row is made of entries whose template Top lies
  // within 0.5 of the row's first entry. Rows follow the order in which the block names them, not
  // their Top.
  std::vector<TFlowBlock> blocks;
  for (const QStringList& names : aColumn.Blocks) {
    TFlowBlock block;
    for (const QString& name : names) {
      const auto found = aShown.find(name.toUpper());
      if (found == aShown.end()) continue;
      const TFlowEntry entry{found->second.first, found->second.second,
                             aColumn.Headings.contains(name, Qt::CaseInsensitive)};
      // A text object whose resolved text is empty takes up no row, so empty fields close up.
      if (entry.Object->Kind == okText && entry.Item->Text.isEmpty()) continue;
      // Objects that share a template line share a row.
      auto row = std::find_if(block.begin(), block.end(), [&entry](const TFlowRow& aRow) {
        return std::fabs(aRow.front().Object->Top - entry.Object->Top) < 0.5;
      });
      if (row == block.end())
        block.push_back({entry});
      else
        row->push_back(entry);
    }
    if (!block.empty()) blocks.push_back(std::move(block));
  }
  return blocks;
}

// Lays the blocks out from aTop with one try's sizes; gives the column's end.
double LayoutFlow(const TReportColumn& aColumn, std::vector<TFlowBlock>& aBlocks, double aTop,
                  const TFlowStep& aStep) {
  // The pitch shrinks with the values, e.g. LinePitch 12 at Shrink 1.5 gives 10.5 points,
  // converted to units with cUnitsPerPt.
  const double pitch = (aColumn.LinePitch - aStep.Shrink) * cUnitsPerPt;
  // Every line's baseline lies where a value's line box centred in the line
  // has it, so that headings and values share one grid.
  double slotBaseline = 0;
  bool haveValue = false;
  for (TFlowBlock& block : aBlocks)
    for (TFlowRow& row : block)
      for (TFlowEntry& e : row) {
        if (e.Object->Kind != okText) continue;
        // Values lose Shrink points but never go below MinSize. For example, a 10 pt value at
        // Shrink 1.5 with MinSize 9 gets 9 rather than 8.5. Headings keep their template size.
        e.Item->Font.Size = e.Heading
                                ? e.Object->Font.Size
                                : std::max(aColumn.MinSize, e.Object->Font.Size - aStep.Shrink);
        e.Item->LinePitch = pitch;
        // Only the first value text found sets the baseline slot. When no value text exists,
        // slotBaseline stays 0.
        if (e.Heading || haveValue) continue;
        TPreparedItem probe = *e.Item;
        // "Hg" has both tall letters and a descender, so the probe measures a full line box
        // whatever the value's own text is.
        probe.Text = QStringLiteral("Hg");
        const TTextExtent line = MeasureText(probe);
        slotBaseline = (pitch - (line.Height - cTextGapY)) / 2 + line.Baseline - cTextGapY;
        haveValue = true;
      }
  // y runs from 0 inside the column and is moved onto aTop afterwards, since the first item's
  // offset is known only once it is placed.
  double y = 0;
  double shift = 0;
  bool first = true;
  for (TFlowBlock& block : aBlocks) {
    // The blank is added between blocks only, never before the first block.
    if (!first) y += aStep.Blank * pitch;
    for (TFlowRow& row : block) {
      double height = 0;
      for (TFlowEntry& e : row) {
        if (e.Object->Kind == okText) {
          const TTextExtent extent = MeasureText(*e.Item);
          // Puts the text's baseline at the row's baseline slot, so that headings and values of
          // differing sizes line up on one grid.
          e.Item->Top = y + slotBaseline + cTextGapY - extent.Baseline;
          e.Item->Height = extent.Height;
          // A text row takes its measured number of lines times the pitch; any other object takes
          // its own height.
          height = std::max(height, extent.Lines * pitch);
        } else {
          e.Item->Top = y;
          height = std::max(height, e.Item->Height);
        }
        // The column's first line begins at its top.
        if (first) {
          // The first placed item lands exactly on aTop; every item is moved by the same amount.
          shift = aTop - e.Item->Top;
          first = false;
        }
      }
      y += height;
    }
  }
  for (TFlowBlock& block : aBlocks)
    for (TFlowRow& row : block)
      for (TFlowEntry& e : row) e.Item->Top += shift;
  // The column's bottom in sheet units, which FlowColumn compares with the column's bottom limit.
  return y + shift;
}

// Places the column's objects, stepping the values down until they fit.
void FlowColumn(const TReportColumn& aColumn, double aBandTop,
                const std::map<QString, std::pair<const TReportObject*, TPreparedItem*>>& aShown) {
  // Each try lays out the same items in place. The first try that ends within the bottom, with
  // 0.01 of slack, stays. When none fits, the last and tightest try stays.
  std::vector<TFlowBlock> blocks = FlowBlocks(aColumn, aShown);
  if (blocks.empty()) return;
  // The largest step down is the most any value font sits above MinSize. With no MinSize the
  // values are never shrunk, and only the halved blank remains as a tighter try.
  double maxShrink = 0;
  if (aColumn.MinSize > 0)
    for (const TFlowBlock& block : blocks)
      for (const TFlowRow& row : block)
        for (const TFlowEntry& e : row)
          if (e.Object->Kind == okText && !e.Heading)
            maxShrink = std::max(maxShrink, e.Object->Font.Size - aColumn.MinSize);
  std::vector<TFlowStep> steps;
  // Steps go by half a point and the last one is capped. For example, a maxShrink of 1.5 gives
  // shrinks of 0, 0.5, 1.0 and 1.5; a maxShrink of 0 gives a single try at 0.
  for (int k = 0; k * 0.5 < maxShrink + 0.25; ++k) steps.push_back({std::min(k * 0.5, maxShrink)});
  // The last resort keeps the full shrink and halves the blank between blocks.
  steps.push_back({maxShrink, 0.5});
  // Column Top and Bottom are measured from the band's top on the sheet.
  const double bottom = aBandTop + aColumn.Bottom;
  for (const TFlowStep& step : steps)
    if (LayoutFlow(aColumn, blocks, aBandTop + aColumn.Top, step) <= bottom + 0.01) return;
}

}  // namespace

// --- display formats and paths ---------------------------------------------------------

QString FormatDisplay(const QString& aText, const TDisplayFormat& aFormat) {
  // fmBlocks removes every space and then inserts one before each BlockSize-th character. For
  // example, "ABCD EFGHIJ" with BlockSize 4 gives "ABCD EFGH IJ".
  if (aFormat.Kind == fmBlocks) {
    QString plain = aText;
    plain.remove(QChar(' '));
    QString out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
      if (i > 0 && i % aFormat.BlockSize == 0) out += QChar(' ');
      out += plain[i];
    }
    return out;
  }
  if (aFormat.Kind == fmNumber) {
    // Only a plain number passes: an optional minus, digits, and an optional point with digits.
    // Text such as "1,5", "1e3" or "+2" comes back unchanged.
    static const QRegularExpression cPlain(QStringLiteral("^(-?)([0-9]+)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = cPlain.match(aText.trimmed());
    if (!m.hasMatch()) return aText;
    QString whole = m.captured(2);
    QString places = m.captured(3);
    // Money is never rounded here: places beyond the wanted ones must be zeros.
    while (places.size() > aFormat.Decimals && places.endsWith(QChar('0'))) places.chop(1);
    if (places.size() > aFormat.Decimals) return aText;
    // Missing places are padded with zeros, e.g. "5" or "5." with Decimals 2 becomes "5.00".
    places = places.leftJustified(aFormat.Decimals, QChar('0'));
    while (whole.size() > 1 && whole.startsWith(QChar('0'))) whole.remove(0, 1);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
      // A separator goes before each position where a multiple of three digits remains. For
      // example, "1234567" with separator "'" becomes "1'234'567".
      if (i > 0 && (whole.size() - i) % 3 == 0) grouped += aFormat.ThousandSeparator;
      grouped += whole[i];
    }
    // The sign is kept as written, so "-0" stays "-0". With Decimals 0 there is no point, e.g.
    // "7.00" gives "7".
    return m.captured(1) + grouped + (aFormat.Decimals > 0 ? "." + places : QString());
  }
  return aText;
}

namespace {

// A number of path data, as C writes it; every page draws its paths anew, and
// this is several times faster than the locale-aware conversion.
bool PathNumber(QStringView aToken, double& aValue) {
  // from_chars reads in the C locale only and does not accept a leading '+', which is stripped
  // first. Tokens of 32 characters or more, or holding any non-ASCII character, fail. The whole
  // token must be used up, so "1.5x" fails. from_chars also accepts inf and nan, which ParsePath
  // rejects afterwards.
  char text[32];
  if (aToken.startsWith(u'+')) aToken = aToken.mid(1);
  if (aToken.isEmpty() || aToken.size() >= qsizetype(sizeof text)) return false;
  for (qsizetype k = 0; k < aToken.size(); ++k) {
    const char16_t c = aToken[k].unicode();
    if (c > 0x7F) return false;
    text[k] = char(c);
  }
  const char* end = text + aToken.size();
  const auto [stop, error] = std::from_chars(text, end, aValue);
  return error == std::errc() && stop == end;
}

}  // namespace

// aSteps is cleared first and may be partly filled when the parse fails.
bool ParsePath(const QString& aData, std::vector<TPathStep>& aSteps) {
  aSteps.clear();
  // Tokens stand apart by blanks or commas; split by hand, a regular expression
  // compiled per path cost more than the rest of the template.
  std::vector<QStringView> tokens;
  const QStringView data(aData);
  qsizetype from = -1;
  // The loop runs one past the end, with a blank standing in for the missing character there, so
  // that the last token is flushed too.
  for (qsizetype k = 0; k <= data.size(); ++k) {
    const char16_t c = k == data.size() ? u' ' : data[k].unicode();
    // Blanks, commas and the control characters tab through carriage return all separate tokens.
    const bool gap = c == u' ' || c == u',' || (c >= u'\t' && c <= u'\r');
    if (gap && from >= 0) {
      tokens.push_back(data.mid(from, k - from));
      from = -1;
    } else if (!gap && from < 0) {
      from = k;
    }
  }
  const qsizetype count0 = qsizetype(tokens.size());
  qsizetype i = 0;
  bool started = false;
  while (i < count0) {
    const QStringView command = tokens[size_t(i++)];
    int count = 0;
    // Commands are single upper-case tokens: M and L take 2 numbers, C takes 6, and Z takes none.
    // "m" fails, and so does "M10,20", because "M10" is not a command.
    if (command == u"M" || command == u"L")
      count = 2;
    else if (command == u"C")
      count = 6;
    else if (command == u"Z")
      count = 0;
    else
      return false;
    // A path begins with a move; lines and curves need a current point.
    if (command != u"M" && !started) return false;
    started = true;
    TPathStep step;
    step.Command = command[0].toLatin1();
    for (int n = 0; n < count; ++n) {
      if (i >= count0) return false;
      double value = 0;
      // Every coordinate must be finite and within ±cMaxUnits. For example, "M 0 0 L 10,5 Z" gives
      // the steps M(0,0), L(10,5) and Z.
      if (!PathNumber(tokens[size_t(i++)], value) || !std::isfinite(value) ||
          std::fabs(value) > cMaxUnits)
        return false;
      step.Points.push_back(value);
    }
    aSteps.push_back(std::move(step));
  }
  return true;
}

// --- template ----------------------------------------------------------------------

rtl::TFehler TReport::LoadFromFile(const QString& aSuitePath) {
  // A read failure is a Datei error naming the path.
  QByteArray data;
  if (!fs::ReadFile(aSuitePath, data))
    return {rtl::TFehler::TArt::Datei, aSuitePath + ": nicht lesbar", __func__};
  // A run prepares its page from the same file each time; the pages as loaded
  // are kept, so that only changed bytes are parsed again.
  if (!fLoadedBytes.isEmpty() && data == fLoadedBytes) {
    fPages = fLoadedPages;
    return {};
  }
  if (rtl::TFehler fehler = LoadFromBytes(data))
    return {fehler.Art(), aSuitePath + ": " + fehler.Text(), fehler.Wo()};
  fLoadedBytes = data;
  fLoadedPages = fPages;
  return {};
}

// Checks run in order: valid JSON object, format name, version, then at least one page. Every page
// is read into a local vector, and fPages is replaced only when all pages pass, so a bad template
// leaves the current pages as they were.
rtl::TFehler TReport::LoadFromBytes(const QByteArray& aData) {
  const auto damaged = [](const QString& aWhy) {
    return rtl::TFehler(rtl::TFehler::TArt::Eingabe, aWhy, "LoadFromBytes");
  };
  QJsonParseError parseError;
  const QJsonDocument doc = QJsonDocument::fromJson(aData, &parseError);
  if (parseError.error != QJsonParseError::NoError || !doc.isObject())
    return damaged("not a report template");
  const QJsonObject root = doc.object();
  if (root.value("Format").toString() != QLatin1String(cFormatName))
    return damaged("not a report template");
  // A missing or non-integer Version reads as -1 and fails this check.
  if (root.value("Version").toInt(-1) != cFormatVersion) return damaged("unknown template version");
  const QJsonValue pages = root.value("Pages");
  if (!pages.isArray() || pages.toArray().isEmpty()) return damaged("template without pages");
  TReader reader;
  std::vector<TReportPage> loaded;
  for (const QJsonValue v : pages.toArray()) {
    TReportPage page;
    if (!v.isObject()) return damaged("bad page");
    if (!ReadPage(reader, v.toObject(), page)) return damaged(reader.Error);
    loaded.push_back(page);
  }
  fPages = std::move(loaded);
  return {};
}

// Writes indented JSON in the shape that LoadFromBytes expects.
QByteArray TReport::SaveToBytes() const {
  QJsonObject root;
  root["Format"] = QLatin1String(cFormatName);
  root["Version"] = cFormatVersion;
  QJsonArray pages;
  for (const TReportPage& p : fPages) pages.append(WritePage(p));
  root["Pages"] = pages;
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

rtl::TFehler TReport::SaveToFile(const QString& aSuitePath) const {
  return fs::WriteFileChecked(aSuitePath, SaveToBytes());
}

// Also drops the prepared page, which may refer to pages that are gone.
void TReport::Clear() {
  fPages.clear();
  ClearPrepared();
}

namespace {

// Names of other lengths differ in any case; a bill looks up dozens of names
// among a hundred objects.
bool SameName(const QString& aName, const QString& aOther) {
  // Checking the sizes first skips the case-insensitive compare for most names. Equal names of the
  // same length compare without regard to case.
  return aName.size() == aOther.size() && aName.compare(aOther, Qt::CaseInsensitive) == 0;
}

}  // namespace

// Gives the first match in template order, or null. The pointer points into fPages, and a later
// load replaces those pages.
TReportPage* TReport::FindPage(const QString& aName) {
  for (TReportPage& p : fPages)
    if (SameName(p.Name, aName)) return &p;
  return nullptr;
}

TReportBand* TReport::FindBand(const QString& aName) {
  for (TReportPage& p : fPages)
    for (TReportBand& b : p.Bands)
      if (SameName(b.Name, aName)) return &b;
  return nullptr;
}

// Searches every band of every page; with duplicate names, the first one in template order wins.
TReportObject* TReport::FindObject(const QString& aName) {
  for (TReportPage& p : fPages)
    for (TReportBand& b : p.Bands)
      for (TReportObject& o : b.Objects)
        if (SameName(o.Name, aName)) return &o;
  return nullptr;
}

// --- data ---------------------------------------------------------------------------------

void TReport::SetDataSet(const QString& aName, table::TClientDataSet* aDataSet) {
  // Keys are upper-cased, so set names in texts match regardless of case. A null data set removes
  // the name. Only the pointer is kept, and ResolveText dereferences it later.
  const QString key = aName.toUpper();
  if (aDataSet)
    fDataSets[key] = aDataSet;
  else
    fDataSets.erase(key);
}

// Replaces [Set."Field"] and [Set.Field] by the field's text on the table's
// current record; an unknown set or field, or a closed or empty table, gives
// an empty text. Other bracketed text stays as it is.
QString TReport::ResolveText(const QString& aText) const {
  // Works through the text by finding the next '[' and then the first ']' and the first '.' after
  // it. Text between placeholders is copied as is. For example, "Sum: [Bill.Total] EUR" gives
  // "Sum: " plus the Total field's display text plus " EUR".
  QString out;
  int pos = 0;
  while (pos < aText.size()) {
    const int open = aText.indexOf('[', pos);
    const int close = open < 0 ? -1 : aText.indexOf(']', open);
    const int dot = open < 0 ? -1 : aText.indexOf('.', open);
    // When a '[' has no ']' after it, or no '.' before its ']', everything from pos onward is
    // copied unchanged and resolution stops.
    if (open < 0 || close < 0 || dot < 0 || dot > close) {
      out += aText.mid(pos);
      break;
    }
    out += aText.mid(pos, open - pos);
    const QString setName = aText.mid(open + 1, dot - open - 1).trimmed();
    QString fieldName = aText.mid(dot + 1, close - dot - 1).trimmed();
    // Quotes are stripped only when they enclose the whole field name, so ["Total"] and [Total]
    // name the same field.
    if (fieldName.size() >= 2 && fieldName.startsWith('"') && fieldName.endsWith('"'))
      fieldName = fieldName.mid(1, fieldName.size() - 2);
    const auto it = fDataSets.find(setName.toUpper());
    if (it == fDataSets.end()) {
      // A set name that was never given to SetDataSet keeps its bracketed text as written.
      out += aText.mid(open, close - open + 1);
    } else {
      const table::TClientDataSet* ds = it->second;
      const table::TField* field =
          ds->Active() && !ds->IsEmpty() ? ds->FindField(fieldName) : nullptr;
      // A registered set with a missing field, or a table that is closed or empty, adds nothing.
      if (field) out += field->DisplayText();
    }
    pos = close + 1;
  }
  return out;
}

// A named picture file that can be read wins over the embedded bytes; otherwise the data stored in
// the template is used.
QByteArray TReport::PictureOf(const TReportObject& aObject) const {
  QByteArray data;
  if (!aObject.PictureFile.isEmpty() && fs::ReadFile(aObject.PictureFile, data)) return data;
  return aObject.PictureData;
}

// --- preparing -----------------------------------------------------------------------------

void TReport::ClearPrepared() {
  fPrepared = TPreparedPage();
  fIsPrepared = false;
}

// Only the first page is prepared, and a template without pages gives false. Page sizes go from
// template units through cUnitsPerMm into sheet units.
bool TReport::PrepareReport() {
  ClearPrepared();
  if (fPages.empty()) return false;
  const TReportPage& page = fPages.front();
  TPreparedPage out;
  out.Width = page.PaperWidth * cUnitsPerMm;
  out.Height = page.PaperHeight * cUnitsPerMm;
  out.Bin = page.Bin;
  out.BinOtherPages = page.BinOtherPages;
  const double left = page.LeftMargin * cUnitsPerMm;
  const double width = (page.PaperWidth - page.LeftMargin - page.RightMargin) * cUnitsPerMm;
  double bandShift = 0;  // growth of the bands above
  // For example, if a band's lowest visible object ended at top+40 and a grown text now ends at
  // top+55, the band grows by 15. Its frame is drawn 15 taller, and every later band that is not a
  // footer moves down by 15.
  for (const TReportBand& band : page.Bands) {
    // The page footer keeps to the bottom margin: it is neither shifted by the bands above it nor
    // grown.
    const bool anchored = band.Kind == bkPageFooter;
    const double top = BandTopOnSheet(page, band) + (anchored ? 0 : bandShift);
    std::vector<TPreparedItem> items = PrepareBandItems(band, left, top);
    // A band holds its objects: it grows as far as its lowest object went down.
    double oldBottom = 0, newBottom = 0;
    for (const TReportObject& o : band.Objects)
      if (o.Visible) oldBottom = std::max(oldBottom, top + o.Top + o.Height);
    for (const TPreparedItem& item : items) newBottom = std::max(newBottom, item.Top + item.Height);
    // Growth is never negative, so a column that laid its items out more tightly does not pull the
    // later bands up.
    const double growth = anchored ? 0 : std::max(0.0, newBottom - oldBottom);
    TReportBand framed = band;
    framed.Height += growth;
    // The frame lines are added before the band's items, so the items are drawn over them.
    AddBandFrame(out, framed, left, top, width);
    for (TPreparedItem& item : items) out.Items.push_back(std::move(item));
    bandShift += growth;
  }
  fPrepared = std::move(out);
  fIsPrepared = true;
  return true;
}

// The band's visible objects on the sheet, top to bottom as they lie, grown
// with their texts and pushed down by the objects above that grew.
std::vector<TPreparedItem> TReport::PrepareBandItems(const TReportBand& aBand, double aLeft,
                                                     double aTop) const {
  // Sorting by Top, with the template order kept among ties, handles each pushing object before
  // the objects it pushes below it. A push aimed at an object handled earlier has no effect.
  std::vector<const TReportObject*> order;
  for (const TReportObject& o : aBand.Objects) order.push_back(&o);
  std::stable_sort(order.begin(), order.end(),
                   [](const TReportObject* a, const TReportObject* b) { return a->Top < b->Top; });
  // Each name upper-cased once, by the object's place in the band.
  std::vector<QString> upper;
  upper.reserve(aBand.Objects.size());
  for (const TReportObject& o : aBand.Objects) upper.push_back(o.Name.toUpper());
  const auto upperOf = [&](const TReportObject* aObject) -> const QString& {
    // order holds pointers into aBand.Objects, so the pointer difference gives the object's index
    // into upper.
    return upper[size_t(aObject - aBand.Objects.data())];
  };
  std::map<QString, const TReportObject*> byName;  // upper-case names
  // emplace keeps the first object of a duplicated name, so pushes by that name reach only that
  // object.
  for (const TReportObject& o : aBand.Objects) byName.emplace(upperOf(&o), &o);
  std::map<QString, double> shifts;  // upper-case names
  std::vector<std::pair<const TReportObject*, TPreparedItem>> prepared;
  for (const TReportObject* o : order) {
    const double shift = shifts[upperOf(o)];
    if (!o->Visible) continue;
    TPreparedItem item;
    item.Kind = o->Kind;
    item.Name = o->Name;
    item.Left = aLeft + o->Left;
    // shift is the largest push received from the objects above, zero when none.
    item.Top = aTop + o->Top + shift;
    item.Width = o->Width;
    item.Height = o->Height;
    item.Font = o->Font;
    item.HAlign = o->HAlign;
    item.WordWrap = o->WordWrap;
    item.Clipped = o->Clipped;
    item.LineStyle = o->LineStyle;
    item.LineWidth = o->LineWidth;
    item.Stretched = o->Stretched;
    item.Center = o->Center;
    item.TransparentWhite = o->TransparentWhite;
    item.PathData = o->PathData;
    item.Fill = o->Fill;
    item.Color = o->Color;
    // A QR code carries its text byte for byte; only text objects show fields.
    if (o->Kind == okText) item.Text = FormatDisplay(ResolveText(o->Text), o->DisplayFormat);
    if (o->Kind == okQrCode) item.Text = o->Text;
    if (o->Kind == okPicture) item.PictureData = PictureOf(*o);
    // Only word-wrapped text that may grow gets taller, and only when it measures more than one
    // line and more than the template height. It never shrinks.
    if (o->Kind == okText && o->CanGrow && o->WordWrap && !item.Text.isEmpty()) {
      const TTextExtent extent = MeasureText(item);
      if (extent.Lines > 1 && extent.Height > item.Height + 0.01) item.Height = extent.Height;
    }
    // An object that grew or moved keeps the objects it pushes clear of its new
    // bottom: a small gap (a line's own spacing) is kept, a wider one (the space
    // between sections) is used up first, down to cPushGap.
    const double oldBottom = o->Top + o->Height;
    const double newBottom = item.Top - aTop + item.Height;
    if (newBottom > oldBottom + 0.01) {
      for (const QString& name : o->Pushes) {
        const auto pushed = byName.find(name.toUpper());
        // Unknown names and pushes an object aims at itself are skipped.
        if (pushed == byName.end() || pushed->second == o) continue;
        const double top = pushed->second->Top;
        const double gap = top - oldBottom;
        double& move = shifts[pushed->first];
        // When several objects push the same one, the largest move wins. A moved object then
        // pushes its own targets in turn, because its new bottom includes the shift.
        move = std::max(move, newBottom + std::min(gap, cPushGap) - top);
      }
    }
    prepared.emplace_back(o, std::move(item));
  }
  // Columns are laid out after all pushing, and they overwrite the Top of their members. The item
  // pointers stay valid because prepared no longer grows.
  for (const TReportColumn& column : aBand.Columns) {
    std::map<QString, std::pair<const TReportObject*, TPreparedItem*>> shown;  // upper-case names
    for (auto& [object, item] : prepared) shown[upperOf(object)] = {object, &item};
    FlowColumn(column, aTop, shown);
  }
  // Drawing order stays the template's.
  std::vector<TPreparedItem> items;
  // Gives the prepared items back in template order, so that later objects still draw over earlier
  // ones; hidden objects have no item.
  for (const TReportObject& o : aBand.Objects)
    for (auto& p : prepared)
      if (p.first == &o) items.push_back(std::move(p.second));
  return items;
}

}  // namespace report
