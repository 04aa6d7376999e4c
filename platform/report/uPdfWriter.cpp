#include "platform/report/uPdfWriter.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>
#include <libdeflate.h>
#include <pango/pangocairo.h>

#include <QCryptographicHash>
#include <QHash>
#include <QImage>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/uTextLayout.h"

namespace report {

namespace {

// Fast compression: fonts and page shrink to within a few per cent of the
// strongest level at a third of its time.
const int cDeflateLevel = 1;

// --- numbers and strings ---------------------------------------------------------

// A number as PDF writes it: at most three decimals, no exponent. Written from
// the rounded thousandths: a page has thousands of numbers, and the general
// conversion of a double cost more than the rest of its text.
template <class TBuffer>
void AppendNumber(TBuffer& aOut, double aValue) {
  const double thousandths = std::round(aValue * 1000);
  if (!std::isfinite(thousandths) || thousandths == 0) {
    aOut += '0';
    return;
  }
  char buffer[48];
  if (std::fabs(thousandths) >= 1e15) {
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, aValue, std::chars_format::fixed, 3);
    if (ec != std::errc()) {
      aOut += '0';
      return;
    }
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    aOut.append(buffer, end - buffer);
    return;
  }
  const long long value = static_cast<long long>(thousandths);
  const unsigned long long magnitude = static_cast<unsigned long long>(value < 0 ? -value : value);
  char* end = buffer;
  if (value < 0) *end++ = '-';
  end = std::to_chars(end, buffer + sizeof buffer, magnitude / 1000).ptr;
  unsigned fraction = unsigned(magnitude % 1000);
  if (fraction != 0) {
    *end++ = '.';
    for (unsigned unit = 100; fraction != 0; unit /= 10) {
      *end++ = char('0' + fraction / unit);
      fraction %= unit;
    }
  }
  aOut.append(buffer, end - buffer);
}

template <class TBuffer>
void AppendNumbers(TBuffer& aOut, std::initializer_list<double> aValues) {
  for (double v : aValues) {
    AppendNumber(aOut, v);
    aOut += ' ';
  }
}

template <class TBuffer>
void AppendHex4(TBuffer& aOut, unsigned aValue) {
  static const char cDigits[] = "0123456789ABCDEF";
  const char digits[4] = {cDigits[(aValue >> 12) & 0xF], cDigits[(aValue >> 8) & 0xF],
                          cDigits[(aValue >> 4) & 0xF], cDigits[aValue & 0xF]};
  aOut.append(digits, 4);
}

// The page's operators: a plain string, as thousands of small pieces are
// appended to it for every page.
using TOps = std::string;

void Append(TOps& aOut, const QByteArray& aText) {
  aOut.append(aText.constData(), size_t(aText.size()));
}

// A text string: plain ASCII as a literal, anything else as UTF-16 with its mark.
QByteArray TextString(const QString& aText) {
  bool plain = true;
  for (QChar c : aText) plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7F;
  QByteArray out;
  if (plain) {
    out += '(';
    for (QChar c : aText) {
      const char ch = char(c.unicode());
      if (ch == '(' || ch == ')' || ch == '\\') out += '\\';
      out += ch;
    }
    out += ')';
    return out;
  }
  out += "<FEFF";
  for (QChar c : aText) AppendHex4(out, c.unicode());
  out += '>';
  return out;
}

QByteArray PdfDate(const QDateTime& aDate) {
  const QDateTime date = aDate.isValid() ? aDate : QDateTime::currentDateTime();
  return "(D:" + date.toString("yyyyMMddHHmmss").toLatin1() + ")";
}

QByteArray Deflate(const QByteArray& aData) {
  struct TFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
  };
  // One compressor for the process: its set-up is most of a small stream's cost.
  static const std::unique_ptr<libdeflate_compressor, TFree> cCompressor(
      libdeflate_alloc_compressor(cDeflateLevel));
  QByteArray out;
  if (!cCompressor) return out;
  out.resize(qsizetype(libdeflate_zlib_compress_bound(cCompressor.get(), size_t(aData.size()))));
  const size_t size = libdeflate_zlib_compress(
      cCompressor.get(), aData.constData(), size_t(aData.size()), out.data(), size_t(out.size()));
  out.resize(qsizetype(size));
  return out;
}

// --- fonts -----------------------------------------------------------------------

// What a face needs for every document: prepared for subsetting once per process.
struct TFaceData {
  hb_face_t* Source = nullptr;          // pango's face, referenced
  hb_face_t* Prepared = nullptr;        // ready for fast subsetting
  hb_font_t* Metrics = nullptr;         // at one unit per font unit
  hb_subset_input_t* Subset = nullptr;  // what to keep; only the glyphs change per document
  QByteArray PostScriptName;
  bool Cff = false;  // PostScript outlines instead of TrueType ones
  double Scale = 1;  // glyph space (1/1000 em) per font unit
  double Ascent = 0, Descent = 0, CapHeight = 0, ItalicAngle = 0;
  int BBox[4] = {0, 0, 0, 0};
  // The glyphs pango may add where it breaks a word: of U+2010 and of "-".
  std::vector<unsigned> Hyphens;
};

int16_t ReadInt16(const char* aData) {
  return int16_t((uint16_t(uint8_t(aData[0])) << 8) | uint8_t(aData[1]));
}

QByteArray PostScriptName(hb_face_t* aFace) {
  char name[128] = {};
  unsigned length = sizeof name;
  hb_ot_name_get_utf8(aFace, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length, name);
  QByteArray out;
  // Only characters that a name object may hold unescaped.
  for (const char* c = name; *c; ++c)
    if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') ||
        *c == '-')
      out += *c;
  return out.isEmpty() ? QByteArray("Font") : out;
}

// The tables and flags of a subset of the face; the glyph set is left empty.
hb_subset_input_t* NewSubsetInput(bool aCff) {
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (!input) return nullptr;
  // Hinting and layout tables are for shaping and screens, not for a PDF reader.
  hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
  hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (const char* table : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "kern", "gasp", "hdmx",
                            "LTSH", "VDMX", "DSIG", "PCLT", "fpgm", "prep", "cvt "})
    hb_set_add(drop, hb_tag_from_string(table, -1));
  // A TrueType program needs neither names nor PostScript data; an OpenType
  // one keeps them, as some readers look for them.
  if (!aCff) {
    hb_set_add(drop, HB_TAG('n', 'a', 'm', 'e'));
    hb_set_add(drop, HB_TAG('p', 'o', 's', 't'));
  }
  return input;
}

TFaceData MakeFaceData(hb_face_t* aFace) {
  TFaceData data;
  data.Source = hb_face_reference(aFace);
  data.Prepared = hb_subset_preprocess(aFace);
  data.Metrics = hb_font_create(aFace);
  data.PostScriptName = PostScriptName(aFace);
  hb_blob_t* cff = hb_face_reference_table(aFace, HB_TAG('C', 'F', 'F', ' '));
  data.Cff = hb_blob_get_length(cff) > 0;
  hb_blob_destroy(cff);
  data.Subset = NewSubsetInput(data.Cff);
  const unsigned upem = std::max(1u, hb_face_get_upem(aFace));
  data.Scale = 1000.0 / upem;
  hb_position_t value = 0;
  if (hb_ot_metrics_get_position(data.Metrics, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &value))
    data.Ascent = value * data.Scale;
  if (hb_ot_metrics_get_position(data.Metrics, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &value))
    data.Descent = value * data.Scale;
  data.CapHeight = data.Ascent;
  if (hb_ot_metrics_get_position(data.Metrics, HB_OT_METRICS_TAG_CAP_HEIGHT, &value) && value > 0)
    data.CapHeight = value * data.Scale;
  data.ItalicAngle = hb_style_get_value(data.Metrics, HB_STYLE_TAG_SLANT_ANGLE);
  for (hb_codepoint_t hyphen : {0x2010u, 0x2Du}) {
    hb_codepoint_t glyph = 0;
    if (hb_font_get_nominal_glyph(data.Metrics, hyphen, &glyph)) data.Hyphens.push_back(glyph);
  }
  hb_blob_t* head = hb_face_reference_table(aFace, HB_TAG('h', 'e', 'a', 'd'));
  unsigned length = 0;
  const char* bytes = hb_blob_get_data(head, &length);
  if (bytes && length >= 44)
    for (int i = 0; i < 4; ++i)
      data.BBox[i] = int(std::lround(ReadInt16(bytes + 36 + ptrdiff_t(2) * i) * data.Scale));
  hb_blob_destroy(head);
  return data;
}

// The faces met so far; pango keeps one face per font file, so there are few.
// They live as long as the process: the faces' harfbuzz objects are not freed,
// so the list itself is never destroyed and stays reachable to the end.
const TFaceData& FaceData(hb_face_t* aFace) {
  static auto& cFaces = *new std::vector<std::unique_ptr<TFaceData>>;
  for (const auto& face : cFaces)
    if (face->Source == aFace) return *face;
  cFaces.push_back(std::make_unique<TFaceData>(MakeFaceData(aFace)));
  return *cFaces.back();
}

// A face as used by one document: its glyphs and the text each stands for.
struct TDocFont {
  const TFaceData* Face = nullptr;
  QByteArray Resource;  // name in the page's resources
  struct TGlyph {
    QString Text;      // "" when part of a cluster
    double Width = 0;  // advance in glyph space
  };
  std::map<unsigned, TGlyph> Glyphs;  // by glyph id
};

// --- the document ----------------------------------------------------------------

struct TImage {
  QByteArray Resource;
  QByteArray Dictionary;  // without Length and Filter
  QByteArray Data;        // not yet compressed
  QByteArray AlphaData;   // soft mask, empty when opaque
  int Width = 0, Height = 0;
  bool Deflate = true;  // false where compressing would not make it smaller
};

class TPdfDocument {
 public:
  explicit TPdfDocument(const TPreparedPage& aPage) : fPage(aPage) {}

  void DrawPage() {
    // A bill's page takes some 12 KB of operators; one allocation for them.
    fOps.reserve(size_t(32) * 1024);
    // Units from the sheet's top left to points from its bottom left.
    AppendNumbers(fOps, {0.75, 0, 0, -0.75, 0, fPage.Height * 0.75});
    fOps += "cm\n";
    for (const TPreparedItem& item : fPage.Items) {
      switch (item.Kind) {
        case okText:
          DrawText(item);
          break;
        case okLine:
          DrawLine(item);
          break;
        case okPath:
          DrawPath(item);
          break;
        case okQrCode:
          DrawQr(item);
          break;
        case okPicture:
          DrawPicture(item);
          break;
      }
    }
  }

  rtl::TFehler Write(const TPdfOptions& aOptions, QByteArray& aOut);

 private:
  void DrawText(const TPreparedItem& aItem);
  void DrawRun(PangoGlyphItem* aRun, const char* aText, double aX, double aBaseline, double aSize);
  void DrawLine(const TPreparedItem& aItem);
  void DrawPath(const TPreparedItem& aItem);
  void DrawQr(const TPreparedItem& aItem);
  void DrawPicture(const TPreparedItem& aItem);
  TDocFont& FontOf(PangoFont* aFont);

  int NewObject() { return ++fLastObject; }
  void BeginObject(QByteArray& aOut, int aNumber);
  void WriteStream(QByteArray& aOut, int aNumber, const QByteArray& aDictionary,
                   const QByteArray& aData, bool aDeflate = true);
  rtl::TFehler WriteFont(QByteArray& aOut, const TDocFont& aFont, int aFirst);

  const TPreparedPage& fPage;
  TOps fOps;
  std::vector<std::unique_ptr<TDocFont>> fFonts;
  std::vector<TImage> fImages;
  std::vector<qsizetype> fOffsets;  // by object number - 1
  int fLastObject = 0;
};

TDocFont& TPdfDocument::FontOf(PangoFont* aFont) {
  hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(aFont));
  for (const auto& font : fFonts)
    if (font->Face->Source == face) return *font;
  auto font = std::make_unique<TDocFont>();
  font->Face = &FaceData(face);
  font->Resource = "F" + QByteArray::number(qsizetype(fFonts.size()) + 1);
  fFonts.push_back(std::move(font));
  return *fFonts.back();
}

void TPdfDocument::DrawText(const TPreparedItem& aItem) {
  if (aItem.Text.isEmpty()) return;
  const TLayoutRef layout = ItemLayout(aItem);
  const char* text = pango_layout_get_text(layout.get());
  const double size = aItem.Font.Size * cUnitsPerPt;
  ForEachDrawnLine(aItem, layout.get(), [&](const TPlacedLine& aLine) {
    double x = aLine.X;
    for (GSList* r = aLine.Line->runs; r; r = r->next) {
      auto* run = static_cast<PangoGlyphItem*>(r->data);
      x += double(run->start_x_offset) / PANGO_SCALE;
      DrawRun(run, text, x, aLine.Baseline - double(run->y_offset) / PANGO_SCALE, size);
      x += double(pango_glyph_string_get_width(run->glyphs) + run->end_x_offset) / PANGO_SCALE;
    }
  });
}

// The run's glyphs at the positions pango gave them: the font's advances, and
// adjustments where pango's differ (kerning, unrounded positions).
void TPdfDocument::DrawRun(PangoGlyphItem* aRun, const char* aText, double aX, double aBaseline,
                           double aSize) {
  PangoGlyphString* glyphs = aRun->glyphs;
  if (glyphs->num_glyphs == 0) return;
  TDocFont& font = FontOf(aRun->item->analysis.font);
  const char* runText = aText + aRun->item->offset;
  const int runLength = aRun->item->length;
  // Where each glyph's cluster ends: at the next larger cluster start or the run's end.
  std::vector<int> starts(size_t(glyphs->num_glyphs));
  for (int i = 0; i < glyphs->num_glyphs; ++i) starts[size_t(i)] = glyphs->log_clusters[i];
  std::vector<int> sorted = starts;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

  fOps += "BT /";
  Append(fOps, font.Resource);
  fOps += ' ';
  AppendNumber(fOps, aSize);
  fOps += " Tf\n";
  double want = aX;   // where pango puts the next glyph
  double pen = 0;     // where the PDF's text position is
  bool open = false;  // inside a TJ array
  auto startAt = [&](double aAt, double aY) {
    if (open) fOps += "] TJ\n";
    fOps += "1 0 0 -1 ";
    AppendNumbers(fOps, {aAt, aY});
    fOps += "Tm [";
    open = true;
    pen = aAt;
  };
  int previousCluster = -1;
  for (int i = 0; i < glyphs->num_glyphs; ++i) {
    const PangoGlyphInfo& info = glyphs->glyphs[i];
    const double advance = double(info.geometry.width) / PANGO_SCALE;
    const PangoGlyph glyph = info.glyph;
    const bool drawable = glyph != PANGO_GLYPH_EMPTY && !(glyph & PANGO_GLYPH_UNKNOWN_FLAG);
    if (drawable) {
      // The first glyph of a cluster stands for its text, the others for none;
      // a glyph met first inside a cluster takes the text of one it begins. A
      // hyphen behind a cluster's glyph is the one pango adds where it breaks
      // a word: it has no text of its own, but readers must find it.
      const int start = starts[size_t(i)];
      const bool addedHyphen = start == previousCluster &&
                               std::find(font.Face->Hyphens.begin(), font.Face->Hyphens.end(),
                                         glyph) != font.Face->Hyphens.end();
      auto known = font.Glyphs.find(glyph);
      if (known == font.Glyphs.end() ||
          (known->second.Text.isEmpty() && (start != previousCluster || addedHyphen))) {
        QString meaning;
        if (start != previousCluster) {
          const auto next = std::upper_bound(sorted.begin(), sorted.end(), start);
          const int end = next == sorted.end() ? runLength : *next;
          meaning = QString::fromUtf8(runText + start, end - start);
        } else if (addedHyphen) {
          meaning = QStringLiteral("-");
        }
        if (known == font.Glyphs.end()) {
          const double width =
              hb_font_get_glyph_h_advance(font.Face->Metrics, glyph) * font.Face->Scale;
          known = font.Glyphs.emplace(glyph, TDocFont::TGlyph{{}, std::round(width * 1000) / 1000})
                      .first;
        }
        known->second.Text = meaning;
      }
      const double dx = double(info.geometry.x_offset) / PANGO_SCALE;
      const double dy = double(info.geometry.y_offset) / PANGO_SCALE;
      if (!open || dy != 0) {
        startAt(want + dx, aBaseline + dy);
      } else if (std::fabs(want + dx - pen) > 0.0005) {
        // A negative number moves the next glyph right.
        AppendNumber(fOps, (pen - want - dx) * 1000 / aSize);
        pen = want + dx;
      }
      fOps += '<';
      AppendHex4(fOps, glyph);
      fOps += '>';
      pen += known->second.Width * aSize / 1000;
      // A shifted glyph gets a position of its own; the next one starts afresh.
      if (dy != 0) {
        fOps += "] TJ\n";
        open = false;
      }
    }
    previousCluster = starts[size_t(i)];
    want += advance;
  }
  if (open) fOps += "] TJ\n";
  fOps += "ET\n";
}

void SetLineStyle(TOps& aOps, TLineStyle aStyle, double aWidth) {
  AppendNumber(aOps, aWidth);
  aOps += " w ";
  if (aStyle == lsDot) {
    aOps += '[';
    AppendNumbers(aOps, {aWidth, 2 * aWidth});
    aOps += "] 0 d ";
  }
}

void TPdfDocument::DrawLine(const TPreparedItem& aItem) {
  if (aItem.LineWidth <= 0) return;
  fOps += "q ";
  SetLineStyle(fOps, aItem.LineStyle, aItem.LineWidth);
  fOps += "0 G ";
  AppendNumbers(fOps, {aItem.Left, aItem.Top});
  fOps += "m ";
  AppendNumbers(fOps, {aItem.Left + aItem.Width, aItem.Top + aItem.Height});
  fOps += "l S Q\n";
}

// The operators of a path item; nothing when it draws nothing.
TOps PathOperators(const TPreparedItem& aItem) {
  TOps ops;
  std::vector<TPathStep> steps;
  if (!ParsePath(aItem.PathData, steps) || steps.empty()) return ops;
  if (!aItem.Fill && aItem.LineWidth <= 0) return ops;
  ops += "q ";
  AppendNumbers(ops, {((aItem.Color >> 16) & 0xFF) / 255.0, ((aItem.Color >> 8) & 0xFF) / 255.0,
                      (aItem.Color & 0xFF) / 255.0});
  ops += aItem.Fill ? "rg\n" : "RG\n";
  const double x0 = aItem.Left;
  const double y0 = aItem.Top;
  for (const TPathStep& step : steps) {
    const std::vector<double>& p = step.Points;
    switch (step.Command) {
      case 'M':
        AppendNumbers(ops, {x0 + p[0], y0 + p[1]});
        ops += "m\n";
        break;
      case 'L':
        AppendNumbers(ops, {x0 + p[0], y0 + p[1]});
        ops += "l\n";
        break;
      case 'C':
        AppendNumbers(ops, {x0 + p[0], y0 + p[1], x0 + p[2], y0 + p[3], x0 + p[4], y0 + p[5]});
        ops += "c\n";
        break;
      default:
        ops += "h\n";
        break;
    }
  }
  if (aItem.Fill) {
    // Non-zero: shapes that overlap stay filled, a contour drawn the other way
    // round cuts a hole.
    ops += "f Q\n";
  } else {
    // Flat ends and sharp corners (the defaults): the ink ends where the path does.
    SetLineStyle(ops, aItem.LineStyle, aItem.LineWidth);
    ops += "S Q\n";
  }
  return ops;
}

// What a path item's operators follow from.
struct TPathKey {
  QString Data;
  double Left = 0, Top = 0, LineWidth = 0;
  uint32_t Color = 0;
  bool Fill = false;
  int Style = 0;
  bool operator==(const TPathKey&) const = default;
};

size_t qHash(const TPathKey& aKey, size_t aSeed = 0) {
  return qHashMulti(aSeed, aKey.Data, aKey.Left, aKey.Top, aKey.LineWidth, aKey.Color, aKey.Fill,
                    aKey.Style);
}

// A template's paths (the scissors, the corner marks) come back with every
// bill at the same places: their operators are kept for the process. Enough
// for several templates; beyond it the cache starts afresh.
const int cMaxPaths = 256;

void TPdfDocument::DrawPath(const TPreparedItem& aItem) {
  // The program draws on one thread.
  static QHash<TPathKey, TOps> cPaths;
  const TPathKey key{aItem.PathData, aItem.Left, aItem.Top,      aItem.LineWidth,
                     aItem.Color,    aItem.Fill, aItem.LineStyle};
  auto known = cPaths.constFind(key);
  if (known == cPaths.constEnd()) {
    if (cPaths.size() >= cMaxPaths) cPaths.clear();
    known = cPaths.insert(key, PathOperators(aItem));
  }
  fOps += *known;
}

// The symbol as a 1-bit image mask, one sample per module: every module a
// sharp square at any resolution.
void TPdfDocument::DrawQr(const TPreparedItem& aItem) {
  const TQrMatrix matrix = EncodeQr(aItem.Text.toUtf8());
  if (matrix.Size == 0 || aItem.Width <= 0) return;
  const int size = matrix.Size;
  const int rowBytes = (size + 7) / 8;
  TImage image;
  image.Width = image.Height = size;
  image.Data = QByteArray(qsizetype(rowBytes) * size, '\0');
  for (int row = 0; row < size; ++row)
    for (int col = 0; col < size; ++col)
      if (matrix.Dark(row, col)) image.Data[row * rowBytes + col / 8] |= char(0x80 >> (col % 8));
  image.Resource = "Q" + QByteArray::number(qsizetype(fImages.size()) + 1);
  // A symbol's modules are as good as random bits: deflate only makes them longer.
  image.Deflate = false;
  // Decode [1 0]: a set bit is a dark module and takes the fill colour.
  image.Dictionary = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(size) +
                     " /Height " + QByteArray::number(size) +
                     " /ImageMask true /BitsPerComponent 1 /Decode [1 0]";
  const double side = aItem.Width;
  fOps += "q 0 g ";
  // The image's first row on top: its unit square turned upright on the page.
  AppendNumbers(fOps, {side, 0, 0, -side, aItem.Left, aItem.Top + side});
  fOps += "cm /";
  Append(fOps, image.Resource);
  fOps += " Do Q\n";
  fImages.push_back(std::move(image));
}

void TPdfDocument::DrawPicture(const TPreparedItem& aItem) {
  const QImage argb = PictureImage(aItem);
  if (argb.isNull()) return;
  TImage image;
  image.Width = argb.width();
  image.Height = argb.height();
  const qsizetype pixels = qsizetype(image.Width) * image.Height;
  image.Data.resize(pixels * 3);
  QByteArray alpha(pixels, '\0');
  char* rgb = image.Data.data();
  char* a = alpha.data();
  bool opaque = true;
  for (int y = 0; y < image.Height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < image.Width; ++x) {
      const QRgb pixel = line[x];
      *rgb++ = char(qRed(pixel));
      *rgb++ = char(qGreen(pixel));
      *rgb++ = char(qBlue(pixel));
      const int value = qAlpha(pixel);
      *a++ = char(value);
      opaque = opaque && value == 255;
    }
  }
  if (!opaque) image.AlphaData = alpha;
  image.Resource = "P" + QByteArray::number(qsizetype(fImages.size()) + 1);
  // Smoothed when scaled, as on the screen.
  image.Dictionary = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(image.Width) +
                     " /Height " + QByteArray::number(image.Height) +
                     " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate true";
  double w = image.Width;
  double h = image.Height;
  double x = aItem.Left;
  double y = aItem.Top;
  if (aItem.Stretched) {
    w = aItem.Width;
    h = aItem.Height;
  } else if (aItem.Center) {
    x = aItem.Left + (aItem.Width - w) / 2;
    y = aItem.Top + (aItem.Height - h) / 2;
  }
  fOps += "q ";
  AppendNumbers(fOps, {aItem.Left, aItem.Top, aItem.Width, aItem.Height});
  fOps += "re W n ";
  AppendNumbers(fOps, {w, 0, 0, -h, x, y + h});
  fOps += "cm /";
  Append(fOps, image.Resource);
  fOps += " Do Q\n";
  fImages.push_back(std::move(image));
}

void TPdfDocument::BeginObject(QByteArray& aOut, int aNumber) {
  if (fOffsets.size() < size_t(aNumber)) fOffsets.resize(size_t(aNumber), 0);
  fOffsets[size_t(aNumber) - 1] = aOut.size();
  aOut += QByteArray::number(aNumber) + " 0 obj\n";
}

void TPdfDocument::WriteStream(QByteArray& aOut, int aNumber, const QByteArray& aDictionary,
                               const QByteArray& aData, bool aDeflate) {
  const QByteArray packed = aDeflate ? Deflate(aData) : QByteArray();
  // Without a compressor the stream goes as it is.
  const bool deflated = !packed.isEmpty();
  const QByteArray& body = deflated ? packed : aData;
  BeginObject(aOut, aNumber);
  aOut += "<< ";
  aOut += aDictionary;
  if (deflated) aOut += " /Filter /FlateDecode";
  aOut += " /Length ";
  aOut += QByteArray::number(body.size());
  aOut += " >>\nstream\n";
  aOut += body;
  aOut += "\nendstream\nendobj\n";
}

// The text each glyph stands for, so that readers can find and copy the text.
QByteArray ToUnicodeCMap(const TDocFont& aFont) {
  QByteArray map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<std::pair<unsigned, QString>> entries;
  for (const auto& [glyph, used] : aFont.Glyphs)
    if (!used.Text.isEmpty()) entries.emplace_back(glyph, used.Text);
  // A block holds at most 100 entries.
  for (size_t first = 0; first < entries.size(); first += 100) {
    const size_t last = std::min(entries.size(), first + 100);
    map += QByteArray::number(qsizetype(last - first)) + " beginbfchar\n";
    for (size_t i = first; i < last; ++i) {
      map += '<';
      AppendHex4(map, entries[i].first);
      map += "> <";
      for (QChar c : entries[i].second) AppendHex4(map, c.unicode());
      map += ">\n";
    }
    map += "endbfchar\n";
  }
  map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return map;
}

// Widths of the glyphs used, runs of neighbouring glyph ids together.
QByteArray WidthArray(const TDocFont& aFont) {
  QByteArray w = "[";
  unsigned next = 0;
  bool open = false;
  for (const auto& [glyph, used] : aFont.Glyphs) {
    if (!open || glyph != next) {
      if (open) w += "] ";
      w += QByteArray::number(glyph) + " [";
      open = true;
    } else {
      w += ' ';
    }
    AppendNumber(w, used.Width);
    next = glyph + 1;
  }
  if (open) w += ']';
  return w + "]";
}

// Six capitals that tell this subset from others of the same face.
QByteArray SubsetTag(const TDocFont& aFont) {
  size_t hash = qHash(aFont.Face->PostScriptName);
  for (const auto& entry : aFont.Glyphs) hash = hash * 31 + entry.first;
  QByteArray tag;
  for (int i = 0; i < 6; ++i, hash /= 26) tag += char('A' + hash % 26);
  return tag;
}

// The face's glyphs in use, at their own glyph ids: the page's glyph ids are
// the font's, with no table between them.
QByteArray SubsetFont(const TDocFont& aFont) {
  QByteArray out;
  hb_subset_input_t* input = aFont.Face->Subset;
  if (!input) return out;
  hb_set_t* glyphs = hb_subset_input_glyph_set(input);
  hb_set_clear(glyphs);
  for (const auto& entry : aFont.Glyphs) hb_set_add(glyphs, entry.first);
  hb_face_t* subset = hb_subset_or_fail(aFont.Face->Prepared, input);
  if (!subset) return out;
  hb_blob_t* blob = hb_face_reference_blob(subset);
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  if (data) out = QByteArray(data, qsizetype(length));
  hb_blob_destroy(blob);
  hb_face_destroy(subset);
  return out;
}

rtl::TFehler TPdfDocument::WriteFont(QByteArray& aOut, const TDocFont& aFont, int aFirst) {
  const QByteArray program = SubsetFont(aFont);
  if (program.isEmpty())
    return {rtl::TFehler::TArt::Intern,
            "die Schrift " + QString::fromLatin1(aFont.Face->PostScriptName) +
                " lässt sich nicht einbetten",
            "WritePdf"};
  const TFaceData& face = *aFont.Face;
  const QByteArray name = SubsetTag(aFont) + '+' + face.PostScriptName;
  const int type0 = aFirst, cidFont = aFirst + 1, descriptor = aFirst + 2, file = aFirst + 3,
            toUnicode = aFirst + 4;
  BeginObject(aOut, type0);
  aOut += "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
          " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(cidFont) +
          " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>\nendobj\n";
  BeginObject(aOut, cidFont);
  // Character ids are glyph ids: by an identity map for TrueType outlines, by
  // rule for PostScript ones in an OpenType program.
  aOut += "<< /Type /Font /Subtype " + QByteArray(face.Cff ? "/CIDFontType0" : "/CIDFontType2") +
          " /BaseFont /" + name +
          " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
          " /FontDescriptor " +
          QByteArray::number(descriptor) + " 0 R" +
          QByteArray(face.Cff ? "" : " /CIDToGIDMap /Identity") + " /W " + WidthArray(aFont) +
          " >>\nendobj\n";
  BeginObject(aOut, descriptor);
  // Flags: not symbolic, italic when slanted.
  const int flags = 32 | (face.ItalicAngle != 0 ? 64 : 0);
  QByteArray d = "<< /Type /FontDescriptor /FontName /" + name + " /Flags " +
                 QByteArray::number(flags) + " /FontBBox [";
  for (int i = 0; i < 4; ++i) d += QByteArray::number(face.BBox[i]) + (i < 3 ? " " : "");
  d += "] /ItalicAngle ";
  AppendNumber(d, face.ItalicAngle);
  d += " /Ascent ";
  AppendNumber(d, face.Ascent);
  d += " /Descent ";
  AppendNumber(d, face.Descent);
  d += " /CapHeight ";
  AppendNumber(d, face.CapHeight);
  d += " /StemV 80 " + QByteArray(face.Cff ? "/FontFile3 " : "/FontFile2 ") +
       QByteArray::number(file) + " 0 R >>\nendobj\n";
  aOut += d;
  WriteStream(aOut, file,
              face.Cff ? QByteArray("/Subtype /OpenType")
                       : "/Length1 " + QByteArray::number(program.size()),
              program);
  WriteStream(aOut, toUnicode, QByteArray(), ToUnicodeCMap(aFont));
  return {};
}

rtl::TFehler TPdfDocument::Write(const TPdfOptions& aOptions, QByteArray& aOut) {
  // Object numbers: catalogue, page tree, page, contents, information, then
  // five per font and one or two per image.
  const int catalog = NewObject(), pages = NewObject(), page = NewObject(), contents = NewObject(),
            info = NewObject();
  std::vector<int> fontObjects;
  for (size_t i = 0; i < fFonts.size(); ++i) {
    fontObjects.push_back(NewObject());
    for (int k = 0; k < 4; ++k) NewObject();
  }
  std::vector<std::pair<int, int>> imageObjects;  // image, soft mask (0: none)
  for (const TImage& image : fImages) {
    const int object = NewObject();
    imageObjects.emplace_back(object, image.AlphaData.isEmpty() ? 0 : NewObject());
  }

  aOut.clear();
  aOut.reserve(qsizetype(32) * 1024);
  // The comment of high bytes marks the file as binary for transfer programs.
  aOut += "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
  BeginObject(aOut, catalog);
  aOut += "<< /Type /Catalog /Pages " + QByteArray::number(pages) + " 0 R >>\nendobj\n";
  BeginObject(aOut, pages);
  aOut += "<< /Type /Pages /Kids [" + QByteArray::number(page) + " 0 R] /Count 1 >>\nendobj\n";
  BeginObject(aOut, page);
  aOut += "<< /Type /Page /Parent " + QByteArray::number(pages) + " 0 R /MediaBox [0 0 ";
  AppendNumbers(aOut, {fPage.Width * 0.75});
  AppendNumber(aOut, fPage.Height * 0.75);
  aOut += "] /Resources << /ProcSet [/PDF /Text /ImageB /ImageC]";
  if (!fFonts.empty()) {
    aOut += " /Font <<";
    for (size_t i = 0; i < fFonts.size(); ++i)
      aOut += " /" + fFonts[i]->Resource + ' ' + QByteArray::number(fontObjects[i]) + " 0 R";
    aOut += " >>";
  }
  if (!fImages.empty()) {
    aOut += " /XObject <<";
    for (size_t i = 0; i < fImages.size(); ++i)
      aOut += " /" + fImages[i].Resource + ' ' + QByteArray::number(imageObjects[i].first) + " 0 R";
    aOut += " >>";
  }
  aOut += " >> /Contents " + QByteArray::number(contents) + " 0 R >>\nendobj\n";
  WriteStream(aOut, contents, QByteArray(),
              QByteArray::fromRawData(fOps.data(), qsizetype(fOps.size())));
  BeginObject(aOut, info);
  const QByteArray date = PdfDate(aOptions.CreationDate);
  aOut += "<< /Title " + TextString(aOptions.Title) + " /Author " + TextString(aOptions.Author) +
          " /Subject " + TextString(aOptions.Subject) + " /Creator " +
          TextString(aOptions.Creator) + " /CreationDate " + date + " /ModDate " + date +
          " >>\nendobj\n";
  for (size_t i = 0; i < fFonts.size(); ++i)
    if (rtl::TFehler fehler = WriteFont(aOut, *fFonts[i], fontObjects[i])) return fehler;
  for (size_t i = 0; i < fImages.size(); ++i) {
    const TImage& image = fImages[i];
    const auto [object, mask] = imageObjects[i];
    QByteArray dictionary = image.Dictionary;
    if (mask) dictionary += " /SMask " + QByteArray::number(mask) + " 0 R";
    WriteStream(aOut, object, dictionary, image.Data, image.Deflate);
    if (mask)
      WriteStream(aOut, mask,
                  "/Type /XObject /Subtype /Image /Width " + QByteArray::number(image.Width) +
                      " /Height " + QByteArray::number(image.Height) +
                      " /ColorSpace /DeviceGray /BitsPerComponent 8 /Interpolate true",
                  image.AlphaData);
  }

  const qsizetype xref = aOut.size();
  aOut += "xref\n0 " + QByteArray::number(fLastObject + 1) + "\n0000000000 65535 f \n";
  for (qsizetype offset : fOffsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(offset));
    aOut.append(line, 20);
  }
  // The identifier: a digest of what the page shows and when it was made.
  QCryptographicHash digest(QCryptographicHash::Md5);
  digest.addData(QByteArrayView(fOps.data(), qsizetype(fOps.size())));
  digest.addData(date);
  const QByteArray id = digest.result().toHex().toUpper();
  aOut += "trailer\n<< /Size " + QByteArray::number(fLastObject + 1) + " /Root " +
          QByteArray::number(catalog) + " 0 R /Info " + QByteArray::number(info) + " 0 R /ID [<" +
          id + "> <" + id + ">] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return {};
}

}  // namespace

void PrepareFontForPdf(PangoFont* aFont) {
  if (aFont) FaceData(hb_font_get_face(pango_font_get_hb_font(aFont)));
}

rtl::TFehler WritePdf(const TPreparedPage& aPage, const TPdfOptions& aOptions, QByteArray& aData) {
  aData.clear();
  if (aPage.Width <= 0 || aPage.Height <= 0)
    return {rtl::TFehler::TArt::Intern, "die Seite hat keine Grösse", __func__};
  TPdfDocument document(aPage);
  document.DrawPage();
  rtl::TFehler fehler = document.Write(aOptions, aData);
  if (fehler) aData.clear();
  return fehler;
}

}  // namespace report
