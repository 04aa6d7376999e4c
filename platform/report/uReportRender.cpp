// Drawing a prepared page with cairo and pango (PNG), the font checks, the QR
// matrix, and the PDF export, which the PDF writer makes.

#include <cairo.h>
#include <pango/pangocairo.h>
#include <qrencode.h>

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/fs/uFs.h"
#include "platform/report/uPdfWriter.h"
#include "platform/report/uReport.h"
#include "platform/report/uTextLayout.h"

namespace report {

namespace {

// Write callback for cairo_surface_write_to_png_stream: the closure is the QByteArray that
// ExportPngToBytes passes, each chunk is appended in order, and it always reports success.
cairo_status_t AppendToBytes(void* aClosure, const unsigned char* aData, unsigned int aLength) {
  static_cast<QByteArray*>(aClosure)->append(reinterpret_cast<const char*>(aData), int(aLength));
  return CAIRO_STATUS_SUCCESS;
}

// lsDot gives a dash of one width on and two widths off, e.g. width 0.5 gives 0.5 on and 1.0 off;
// every other style resets the dash to solid so that no earlier pattern is left in the state.
void SetLineStyle(cairo_t* aCr, TLineStyle aStyle, double aWidth) {
  cairo_set_line_width(aCr, aWidth);
  if (aStyle == lsDot) {
    const double dash[] = {aWidth, 2 * aWidth};
    cairo_set_dash(aCr, dash, 2, 0);
  } else {
    cairo_set_dash(aCr, nullptr, 0, 0);
  }
}

void DrawLine(cairo_t* aCr, const TPreparedItem& aItem) {
  // A width of zero or less draws nothing.
  if (aItem.LineWidth <= 0) return;
  cairo_save(aCr);
  SetLineStyle(aCr, aItem.LineStyle, aItem.LineWidth);
  cairo_set_source_rgb(aCr, 0, 0, 0);
  cairo_move_to(aCr, aItem.Left, aItem.Top);
  // Width and Height are the offset of the end point from Left/Top, so a zero Height gives a
  // horizontal line.
  cairo_line_to(aCr, aItem.Left + aItem.Width, aItem.Top + aItem.Height);
  cairo_stroke(aCr);
  cairo_restore(aCr);
}

void DrawText(cairo_t* aCr, const TPreparedItem& aItem) {
  if (aItem.Text.isEmpty()) return;
  // The layout comes from the shared cache; ForEachDrawnLine works out each line's left end and
  // baseline, and stops at lines a clipped item has no room for.
  const TLayoutRef layout = ItemLayout(aItem);
  cairo_save(aCr);
  cairo_set_source_rgb(aCr, 0, 0, 0);
  ForEachDrawnLine(aItem, layout.get(), [aCr](const TPlacedLine& aLine) {
    cairo_move_to(aCr, aLine.X, aLine.Baseline);
    // The line is drawn with its baseline at the current point, which is why each line is moved to
    // first.
    pango_cairo_show_layout_line(aCr, aLine.Line);
  });
  cairo_restore(aCr);
}

void DrawPath(cairo_t* aCr, const TPreparedItem& aItem) {
  std::vector<TPathStep> steps;
  // Path data that does not parse, or has no steps, draws nothing.
  if (!ParsePath(aItem.PathData, steps) || steps.empty()) return;
  cairo_save(aCr);
  cairo_new_path(aCr);
  // Path points are relative to the item's top left.
  const double x0 = aItem.Left;
  const double y0 = aItem.Top;
  for (const TPathStep& step : steps) {
    const std::vector<double>& p = step.Points;
    switch (step.Command) {
      case 'M':
        cairo_move_to(aCr, x0 + p[0], y0 + p[1]);
        break;
      case 'L':
        cairo_line_to(aCr, x0 + p[0], y0 + p[1]);
        break;
      case 'C':
        cairo_curve_to(aCr, x0 + p[0], y0 + p[1], x0 + p[2], y0 + p[3], x0 + p[4], y0 + p[5]);
        break;
      // Every command other than M, L and C closes the current subpath.
      default:
        cairo_close_path(aCr);
        break;
    }
  }
  // Color is packed as 0xRRGGBB, bits above are ignored; e.g. 0x336699 gives 0.2, 0.4, 0.6.
  cairo_set_source_rgb(aCr, ((aItem.Color >> 16) & 0xFF) / 255.0,
                       ((aItem.Color >> 8) & 0xFF) / 255.0, (aItem.Color & 0xFF) / 255.0);
  // Fill takes precedence: a filled path is not outlined, and an unfilled path without a positive
  // width draws nothing.
  if (aItem.Fill) {
    // Non-zero: shapes that overlap stay filled, a contour drawn the other way
    // round cuts a hole.
    cairo_set_fill_rule(aCr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(aCr);
  } else if (aItem.LineWidth > 0) {
    SetLineStyle(aCr, aItem.LineStyle, aItem.LineWidth);
    // Flat ends and sharp corners: the ink ends where the path does.
    cairo_set_line_cap(aCr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(aCr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(aCr);
  }
  cairo_restore(aCr);
}

// The symbol as a 1-bit stencil, one pixel per module, painted black through it
// without smoothing: every module a sharp square at any resolution.
void DrawQr(cairo_t* aCr, const TPreparedItem& aItem) {
  // The text is encoded as UTF-8; empty text or a failed encoding yields Size 0 and nothing is
  // drawn.
  const TQrMatrix matrix = EncodeQr(aItem.Text.toUtf8());
  if (matrix.Size == 0 || aItem.Width <= 0) return;
  const int size = matrix.Size;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, size, size);
  // A failed surface must still be destroyed.
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(mask);
    return;
  }
  // Flushed before its pixels are written directly; mark_dirty below tells cairo they changed.
  cairo_surface_flush(mask);
  unsigned char* bits = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  for (int row = 0; row < size; ++row) {
    // A1 pixels are bits of native 32-bit words, the first pixel in the lowest bit
    // on a little-endian machine.
    auto* line = reinterpret_cast<uint32_t*>(bits + ptrdiff_t(row) * stride);
    // Rows are addressed by the stride, which can exceed the bits needed, and each row is cleared
    // over its full stride so that only dark modules are ink.
    std::fill(line, line + stride / 4, 0u);
    for (int col = 0; col < size; ++col) {
      // E.g. column 37 sets word 1, bit 5 on little-endian, or 0x80000000 >> 5 on big-endian.
      if (!matrix.Dark(row, col)) continue;
      if constexpr (std::endian::native == std::endian::little)
        line[col / 32] |= 1u << (col % 32);
      else
        line[col / 32] |= 0x80000000u >> (col % 32);
    }
  }
  cairo_surface_mark_dirty(mask);
  // Scaled to the object's width, centred across, at the object's top.
  const double module = aItem.Width / size;
  // As module is Width divided by size, the offset is zero up to rounding: the symbol fills the
  // width, e.g. width 100 and 25 modules give 4 units a module, and its height equals the width
  // whatever Height is.
  const double x0 = aItem.Left + (aItem.Width - module * size) / 2;
  cairo_save(aCr);
  cairo_translate(aCr, x0, aItem.Top);
  cairo_scale(aCr, module, module);
  cairo_set_source_rgb(aCr, 0, 0, 0);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
  // Nearest-neighbour scaling keeps each module a sharp square.
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_mask(aCr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_restore(aCr);
  cairo_surface_destroy(mask);
}

// A cairo image of the picture; null when the data is no picture.
cairo_surface_t* PictureSurface(const TPreparedItem& aItem, QImage& aKeep) {
  const QImage image = PictureImage(aItem);
  if (image.isNull()) return nullptr;
  // Qt's premultiplied 32-bit pixels are laid out as cairo's ARGB32.
  aKeep = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return cairo_image_surface_create_for_data(aKeep.bits(), CAIRO_FORMAT_ARGB32, aKeep.width(),
                                             aKeep.height(), int(aKeep.bytesPerLine()));
}

void DrawPicture(cairo_t* aCr, const TPreparedItem& aItem) {
  QImage keep;
  cairo_surface_t* surface = PictureSurface(aItem, keep);
  if (!surface) return;
  // Pixels are drawn as units, one pixel per unit unless the picture is stretched.
  const double w = keep.width();
  const double h = keep.height();
  cairo_save(aCr);
  // First clip to the item's box, so an oversized picture is cut at the box.
  cairo_rectangle(aCr, aItem.Left, aItem.Top, aItem.Width, aItem.Height);
  cairo_clip(aCr);
  // Stretched wins over Center and scales each axis on its own, e.g. 200x100 pixels into a 50x50
  // box gives 0.25 across and 0.5 down.
  if (aItem.Stretched) {
    cairo_translate(aCr, aItem.Left, aItem.Top);
    cairo_scale(aCr, aItem.Width / w, aItem.Height / h);
  } else if (aItem.Center) {
    // E.g. a 60-pixel picture in a 100-unit box starts 20 units in; a picture larger than the box
    // gets a negative offset and is cropped evenly on both sides.
    cairo_translate(aCr, aItem.Left + (aItem.Width - w) / 2, aItem.Top + (aItem.Height - h) / 2);
  } else {
    cairo_translate(aCr, aItem.Left, aItem.Top);
  }
  // The picture's own bounds too: padding must not spill into the rest of the box.
  cairo_rectangle(aCr, 0, 0, w, h);
  cairo_clip(aCr);
  cairo_set_source_surface(aCr, surface, 0, 0);
  // Smoothing filter for pictures, unlike the QR stencil.
  cairo_pattern_set_filter(cairo_get_source(aCr), CAIRO_FILTER_GOOD);
  // Edge pixels are not blended with the void around the picture.
  cairo_pattern_set_extend(cairo_get_source(aCr), CAIRO_EXTEND_PAD);
  cairo_paint(aCr);
  cairo_restore(aCr);
  cairo_surface_destroy(surface);
}

// Draws the page in units; the caller has set the scale to its device.
void DrawPage(cairo_t* aCr, const TPreparedPage& aPage) {
  // Items are drawn in list order, so later items paint over earlier ones; kinds outside the
  // switch are skipped.
  for (const TPreparedItem& item : aPage.Items) {
    switch (item.Kind) {
      case okText:
        DrawText(aCr, item);
        break;
      case okPicture:
        DrawPicture(aCr, item);
        break;
      case okLine:
        DrawLine(aCr, item);
        break;
      case okQrCode:
        DrawQr(aCr, item);
        break;
      case okPath:
        DrawPath(aCr, item);
        break;
    }
  }
}

// Families that lay out with the same widths as the named one.
struct TMetricTwins {
  const char* Family;
  std::initializer_list<const char*> Twins;
};
// The relation is one-way: only the wanted family is looked up here, so wanting a twin and getting
// the named family is refused.
const TMetricTwins cMetricTwins[] = {
    {"Arial", {"Liberation Sans", "Arimo"}},
    {"Times New Roman", {"Liberation Serif", "Tinos"}},
    {"Courier New", {"Liberation Mono", "Cousine"}},
};

// Where a refused page's failure comes from.
const char* const cCheckFonts = "CheckFonts";

// All comparisons ignore case.
bool IsSameOrTwin(const QString& aWanted, const QString& aGot) {
  if (aGot.compare(aWanted, Qt::CaseInsensitive) == 0) return true;
  for (const TMetricTwins& t : cMetricTwins) {
    if (aWanted.compare(QLatin1String(t.Family), Qt::CaseInsensitive) != 0) continue;
    for (const char* twin : t.Twins)
      if (aGot.compare(QLatin1String(twin), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace

TTextExtent MeasureText(const TPreparedItem& aItem) {
  TTextExtent extent;
  if (aItem.Text.isEmpty()) return extent;
  const TLayoutRef layout = ItemLayout(aItem);
  // Every line is visited, even those a clipped item would not draw; Baseline comes from the first
  // line, Height from the bottom of the last, each plus the top gap only.
  ForEachLine(aItem, layout.get(), [&extent](const TLineSpan& aSpan) {
    if (aSpan.Index == 0) extent.Baseline = cTextGapY + aSpan.Baseline;
    extent.Lines = aSpan.Index + 1;
    extent.Height = cTextGapY + aSpan.Bottom;
    return true;
  });
  return extent;
}

// Fills the caches ahead of use: resolved families for both weights, layouts of a sample text in
// four sizes and two weights, and the PDF writer's preparation of each of their fonts.
void WarmUpFonts(const QString& aFamily) {
  // The font check's own lookups.
  for (bool bold : {false, true}) ResolvedFontFamily(aFamily, bold);
  TPreparedItem item;
  item.Kind = okText;
  item.Width = 300;
  item.Height = 20;
  item.Text = QStringLiteral("Zahlteil 0123456789");
  item.Font.Name = aFamily;
  for (double size : {6.0, 8.0, 10.0, 11.0}) {
    for (bool bold : {false, true}) {
      item.Font.Size = size;
      item.Font.Bold = bold;
      const TLayoutRef layout = ItemLayout(item);
      PangoLayoutLine* line = pango_layout_get_line_readonly(layout.get(), 0);
      // Only the font of the first run of the first line is handed on; a layout line without runs
      // is skipped.
      if (line && line->runs)
        PrepareFontForPdf(static_cast<PangoGlyphItem*>(line->runs->data)->item->analysis.font);
    }
  }
}

QImage PictureImage(const TPreparedItem& aItem) {
  QImage image;
  // Empty or undecodable data gives a null image.
  if (aItem.PictureData.isEmpty() || !image.loadFromData(aItem.PictureData)) return QImage();
  // Unpremultiplied, so the white test below sees the true colour bits.
  image = image.convertToFormat(QImage::Format_ARGB32);
  if (aItem.TransparentWhite) {
    for (int y = 0; y < image.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        // Clear, the colour kept: a smoothed edge does not darken.
        if ((line[x] & 0x00FFFFFFu) == 0x00FFFFFFu) line[x] = 0x00FFFFFFu;
    }
  }
  return image;
}

QString ResolvedFontFamily(const QString& aFamily, bool aBold) {
  TReportFont wanted;
  wanted.Name = aFamily;
  wanted.Bold = aBold;
  return ResolvedFamily(wanted);
}

rtl::TFehler CheckFonts(const TPreparedPage& aPage) {
  // Each family and weight pair, e.g. "Arial/bold", is checked once per page, and only for text
  // items with text.
  QStringList checked;
  for (const TPreparedItem& item : aPage.Items) {
    if (item.Kind != okText || item.Text.isEmpty()) continue;
    const QString key = item.Font.Name + (item.Font.Bold ? "/bold" : "");
    if (checked.contains(key)) continue;
    checked << key;
    const QString got = ResolvedFontFamily(item.Font.Name, item.Font.Bold);
    // The first mismatch ends the check with an Eingabe failure whose step is cCheckFonts, which
    // IsFontFailure recognises; a page without text items passes.
    if (!IsSameOrTwin(item.Font.Name, got))
      return {rtl::TFehler::TArt::Eingabe,
              "die Schrift \"" + item.Font.Name + "\" ist nicht installiert, das System nähme \"" +
                  got + "\"",
              cCheckFonts};
  }
  return {};
}

bool IsFontFailure(const rtl::TFehler& aFehler) {
  return aFehler.Art() == rtl::TFehler::TArt::Eingabe && aFehler.Wo() == QLatin1String(cCheckFonts);
}

TQrMatrix EncodeQr(const QByteArray& aData) {
  TQrMatrix matrix;
  if (aData.isEmpty()) return matrix;
  // Version 0 lets the library pick the smallest symbol that holds the data, at error correction
  // level M.
  QRcode* code =
      QRcode_encodeData(int(aData.size()),
                        reinterpret_cast<const unsigned char*>(aData.constData()), 0, QR_ECLEVEL_M);
  if (!code) return matrix;
  matrix.Size = code->width;
  matrix.Modules.resize(size_t(code->width) * size_t(code->width));
  // The library's module bytes carry further flags; only the lowest bit means dark. Modules are
  // stored row by row, width times width.
  for (size_t i = 0; i < matrix.Modules.size(); ++i) matrix.Modules[i] = (code->data[i] & 1) != 0;
  QRcode_free(code);
  return matrix;
}

rtl::TFehler ExportPdfToBytes(const TPreparedPage& aPage, const TPdfOptions& aOptions,
                              QByteArray& aData) {
  // Cleared up front, so a font failure leaves aData empty.
  aData.clear();
  // Another family would lay the texts out with other widths: no silent stand-in.
  if (aPage.Width > 0 && aPage.Height > 0)
    if (rtl::TFehler fehler = CheckFonts(aPage)) return fehler;
  return WritePdf(aPage, aOptions, aData);
}

rtl::TFehler ExportPdf(const TPreparedPage& aPage, const QString& aSuitePath,
                       const TPdfOptions& aOptions) {
  QByteArray data;
  if (rtl::TFehler fehler = ExportPdfToBytes(aPage, aOptions, data)) return fehler;
  // The file is written only after the whole PDF was made, replacing any file at the path.
  return fs::WriteFileChecked(aSuitePath, data, fs::TSync::Durable, fs::TLink::Ersetzen);
}

bool ExportPngToBytes(const TPreparedPage& aPage, double aDpi, QByteArray& aData) {
  aData.clear();
  // !(aDpi > 0) also refuses NaN; no font check is made for PNG.
  if (aPage.Width <= 0 || aPage.Height <= 0 || !(aDpi > 0) || aDpi > 600) return false;
  // Page units are 1/96 inch: at 300 dpi the scale is 3.125, and a 794-unit page becomes
  // ceil(2481.25) = 2482 pixels wide.
  const double scale = aDpi / 96.0;
  const int w = int(std::ceil(aPage.Width * scale));
  const int h = int(std::ceil(aPage.Height * scale));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // Scaled after the white fill, so DrawPage works in page units.
  cairo_scale(cr, scale, scale);
  DrawPage(cr, aPage);
  // A cairo context keeps its first error, so one check after drawing catches a failure anywhere
  // in DrawPage.
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  const bool written = drawn && cairo_surface_write_to_png_stream(surface, AppendToBytes, &aData) ==
                                    CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  // Any failure, including a partly streamed PNG, leaves aData empty.
  if (!written) aData.clear();
  return written;
}

bool ExportPng(const TPreparedPage& aPage, const QString& aSuitePath, double aDpi) {
  QByteArray data;
  return ExportPngToBytes(aPage, aDpi, data) &&
         fs::WriteFileAtomic(aSuitePath, data, fs::TSync::Durable, fs::TLink::Ersetzen);
}

bool OpenWithViewer(const QString& aSuitePath) {
  if (!fs::FileExists(aSuitePath)) return false;
  // True means only that xdg-open was started, not that a viewer showed the file.
  return QProcess::startDetached("xdg-open", {fs::ToNativePath(aSuitePath)});
}

}  // namespace report
