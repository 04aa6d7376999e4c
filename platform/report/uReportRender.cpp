// Drawing a prepared page with cairo and pango, and the PDF and PNG writers.

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <qrencode.h>

#include <QImage>
#include <QProcess>
#include <cmath>
#include <memory>

#include "platform/fs/uFs.h"
#include "platform/report/uReport.h"

namespace report {

namespace {

// Inner gap of a text object between its bounds and its text.
const double cGapX = 2;
const double cGapY = 1;

cairo_status_t AppendToBytes(void* aClosure, const unsigned char* aData, unsigned int aLength) {
  static_cast<QByteArray*>(aClosure)->append(reinterpret_cast<const char*>(aData), int(aLength));
  return CAIRO_STATUS_SUCCESS;
}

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
  if (aItem.LineWidth <= 0) return;
  cairo_save(aCr);
  SetLineStyle(aCr, aItem.LineStyle, aItem.LineWidth);
  cairo_set_source_rgb(aCr, 0, 0, 0);
  cairo_move_to(aCr, aItem.Left, aItem.Top);
  cairo_line_to(aCr, aItem.Left + aItem.Width, aItem.Top + aItem.Height);
  cairo_stroke(aCr);
  cairo_restore(aCr);
}

// Glyph positions unrounded and metrics unhinted, so that text keeps the
// font's own widths at every size.
void SetExactLayout(PangoLayout* aLayout) {
  PangoContext* context = pango_layout_get_context(aLayout);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
  pango_layout_context_changed(aLayout);
}

void DrawText(cairo_t* aCr, const TPreparedItem& aItem) {
  if (aItem.Text.isEmpty()) return;
  PangoLayout* layout = pango_cairo_create_layout(aCr);
  SetExactLayout(layout);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, aItem.Font.Name.toUtf8().constData());
  pango_font_description_set_weight(font,
                                    aItem.Font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // Absolute size in user units (1/96 inch): independent of pango's resolution.
  pango_font_description_set_absolute_size(font, aItem.Font.Size * cUnitsPerPt * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  const QByteArray utf8 = aItem.Text.toUtf8();
  pango_layout_set_text(layout, utf8.constData(), utf8.size());
  const double innerWidth = std::max(0.0, aItem.Width - 2 * cGapX);
  if (aItem.WordWrap) {
    pango_layout_set_width(layout, int(innerWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  } else {
    pango_layout_set_width(layout, -1);
  }
  double x = aItem.Left + cGapX;
  if (aItem.WordWrap) {
    // Each wrapped line is aligned within the width by pango itself.
    pango_layout_set_alignment(layout, aItem.HAlign == haRight    ? PANGO_ALIGN_RIGHT
                                       : aItem.HAlign == haCenter ? PANGO_ALIGN_CENTER
                                                                  : PANGO_ALIGN_LEFT);
  } else {
    int layoutWidth = 0;
    pango_layout_get_size(layout, &layoutWidth, nullptr);
    const double textWidth = double(layoutWidth) / PANGO_SCALE;
    if (aItem.HAlign == haRight) x = aItem.Left + aItem.Width - cGapX - textWidth;
    if (aItem.HAlign == haCenter) x = aItem.Left + (aItem.Width - textWidth) / 2;
  }
  const double top = aItem.Top + cGapY;
  const double bottom = aItem.Top + aItem.Height;
  cairo_save(aCr);
  cairo_set_source_rgb(aCr, 0, 0, 0);
  // Whole lines only: the first line always, further lines while they fit.
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  int line = 0;
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    const double lineTop = top + double(logical.y) / PANGO_SCALE;
    const double lineBottom = lineTop + double(logical.height) / PANGO_SCALE;
    if (aItem.Clipped && line > 0 && lineBottom > bottom + 0.01) break;
    const double baseline = top + double(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
    // Lines of a wrapped layout carry their own offset within the layout width.
    const double lineX = x + double(logical.x) / PANGO_SCALE;
    cairo_move_to(aCr, lineX, baseline);
    pango_cairo_show_layout_line(aCr, pango_layout_iter_get_line_readonly(iter));
    ++line;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  cairo_restore(aCr);
  g_object_unref(layout);
}

void DrawQr(cairo_t* aCr, const TPreparedItem& aItem) {
  const TQrMatrix matrix = EncodeQr(aItem.Text.toUtf8());
  if (matrix.Size == 0 || aItem.Width <= 0) return;
  // Scaled to the object's width, centred across, at the object's top.
  const double module = aItem.Width / matrix.Size;
  const double x0 = aItem.Left + (aItem.Width - module * matrix.Size) / 2;
  const double y0 = aItem.Top;
  cairo_save(aCr);
  cairo_new_path(aCr);
  // Runs of dark modules in a row become one rectangle; one fill for the
  // whole symbol leaves no seams between neighbours.
  for (int row = 0; row < matrix.Size; ++row) {
    int col = 0;
    while (col < matrix.Size) {
      if (!matrix.Dark(row, col)) {
        ++col;
        continue;
      }
      const int start = col;
      while (col < matrix.Size && matrix.Dark(row, col)) ++col;
      cairo_rectangle(aCr, x0 + start * module, y0 + row * module, (col - start) * module, module);
    }
  }
  cairo_set_fill_rule(aCr, CAIRO_FILL_RULE_WINDING);
  cairo_set_source_rgb(aCr, 0, 0, 0);
  cairo_fill(aCr);
  cairo_restore(aCr);
}

// A cairo image of the picture; null when the data is no picture.
cairo_surface_t* PictureSurface(const TPreparedItem& aItem, QImage& aKeep) {
  QImage image;
  if (aItem.PictureData.isEmpty() || !image.loadFromData(aItem.PictureData)) return nullptr;
  image = image.convertToFormat(QImage::Format_ARGB32);
  if (aItem.TransparentWhite) {
    for (int y = 0; y < image.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if ((line[x] & 0x00FFFFFFu) == 0x00FFFFFFu) line[x] = 0;
    }
  }
  // Qt's premultiplied 32-bit pixels are laid out as cairo's ARGB32.
  aKeep = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return cairo_image_surface_create_for_data(aKeep.bits(), CAIRO_FORMAT_ARGB32, aKeep.width(),
                                             aKeep.height(), int(aKeep.bytesPerLine()));
}

void DrawPicture(cairo_t* aCr, const TPreparedItem& aItem) {
  QImage keep;
  cairo_surface_t* surface = PictureSurface(aItem, keep);
  if (!surface) return;
  const double w = keep.width();
  const double h = keep.height();
  cairo_save(aCr);
  cairo_rectangle(aCr, aItem.Left, aItem.Top, aItem.Width, aItem.Height);
  cairo_clip(aCr);
  if (aItem.Stretched) {
    cairo_translate(aCr, aItem.Left, aItem.Top);
    cairo_scale(aCr, aItem.Width / w, aItem.Height / h);
  } else if (aItem.Center) {
    cairo_translate(aCr, aItem.Left + (aItem.Width - w) / 2, aItem.Top + (aItem.Height - h) / 2);
  } else {
    cairo_translate(aCr, aItem.Left, aItem.Top);
  }
  // The picture's own bounds too: padding must not spill into the rest of the box.
  cairo_rectangle(aCr, 0, 0, w, h);
  cairo_clip(aCr);
  cairo_set_source_surface(aCr, surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(aCr), CAIRO_FILTER_GOOD);
  // Edge pixels are not blended with the void around the picture.
  cairo_pattern_set_extend(cairo_get_source(aCr), CAIRO_EXTEND_PAD);
  cairo_paint(aCr);
  cairo_restore(aCr);
  cairo_surface_destroy(surface);
}

// Draws the page in units; the caller has set the scale to its device.
void DrawPage(cairo_t* aCr, const TPreparedPage& aPage) {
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
    }
  }
}

QByteArray PdfDate(const QDateTime& aDate) {
  const QDateTime date = aDate.isValid() ? aDate : QDateTime::currentDateTime();
  return date.toString("yyyy-MM-ddTHH:mm:ss").toLatin1();
}

}  // namespace

TQrMatrix EncodeQr(const QByteArray& aData) {
  TQrMatrix matrix;
  if (aData.isEmpty()) return matrix;
  QRcode* code =
      QRcode_encodeData(int(aData.size()),
                        reinterpret_cast<const unsigned char*>(aData.constData()), 0, QR_ECLEVEL_M);
  if (!code) return matrix;
  matrix.Size = code->width;
  matrix.Modules.resize(size_t(code->width) * size_t(code->width));
  for (size_t i = 0; i < matrix.Modules.size(); ++i) matrix.Modules[i] = (code->data[i] & 1) != 0;
  QRcode_free(code);
  return matrix;
}

bool ExportPdfToBytes(const TPreparedPage& aPage, const TPdfOptions& aOptions, QByteArray& aData) {
  aData.clear();
  if (aPage.Width <= 0 || aPage.Height <= 0) return false;
  const double ptPerUnit = 1 / cUnitsPerPt;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      AppendToBytes, &aData, aPage.Width * ptPerUnit, aPage.Height * ptPerUnit);
  cairo_pdf_surface_restrict_to_version(surface, CAIRO_PDF_VERSION_1_5);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                 aOptions.Title.toUtf8().constData());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR,
                                 aOptions.Author.toUtf8().constData());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT,
                                 aOptions.Subject.toUtf8().constData());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR,
                                 aOptions.Creator.toUtf8().constData());
  const QByteArray date = PdfDate(aOptions.CreationDate);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, date.constData());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, date.constData());
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, ptPerUnit, ptPerUnit);
  DrawPage(cr, aPage);
  cairo_show_page(cr);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  // A 1.5 file is a valid 1.7 file; the header is changed in place, same length.
  static const QByteArray cOldHeader = "%PDF-1.5";
  static const QByteArray cNewHeader = "%PDF-1.7";
  if (drawn && finished && aData.startsWith(cOldHeader))
    aData.replace(0, cOldHeader.size(), cNewHeader);
  if (!drawn || !finished || !aData.startsWith(cNewHeader)) {
    aData.clear();
    return false;
  }
  return true;
}

bool ExportPdf(const TPreparedPage& aPage, const QString& aSuitePath, const TPdfOptions& aOptions,
               QString* aError) {
  QByteArray data;
  if (!ExportPdfToBytes(aPage, aOptions, data)) {
    if (aError) *aError = "the page could not be drawn";
    return false;
  }
  if (!fs::WriteFileAtomic(aSuitePath, data)) {
    if (aError) *aError = "cannot write " + aSuitePath;
    return false;
  }
  return true;
}

bool ExportPngToBytes(const TPreparedPage& aPage, double aDpi, QByteArray& aData) {
  aData.clear();
  if (aPage.Width <= 0 || aPage.Height <= 0 || !(aDpi > 0) || aDpi > 600) return false;
  const double scale = aDpi / 96.0;
  const int w = int(std::ceil(aPage.Width * scale));
  const int h = int(std::ceil(aPage.Height * scale));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  DrawPage(cr, aPage);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  const bool written = drawn && cairo_surface_write_to_png_stream(surface, AppendToBytes, &aData) ==
                                    CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!written) aData.clear();
  return written;
}

bool ExportPng(const TPreparedPage& aPage, const QString& aSuitePath, double aDpi) {
  QByteArray data;
  return ExportPngToBytes(aPage, aDpi, data) && fs::WriteFileAtomic(aSuitePath, data);
}

bool OpenWithViewer(const QString& aSuitePath) {
  if (!fs::FileExists(aSuitePath)) return false;
  return QProcess::startDetached("xdg-open", {fs::ToNativePath(aSuitePath)});
}

}  // namespace report
