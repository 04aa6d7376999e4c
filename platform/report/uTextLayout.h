#pragma once
// Text of a prepared item laid out by pango, shared by measuring, the PDF
// writer and the cairo drawing: one layout per text, font, width and
// alignment, kept while the process lives so that a bill's fixed labels are
// shaped once and its texts are not shaped again for drawing after measuring.

#include <pango/pango.h>

#include <functional>

#include "platform/report/uReport.h"

namespace report {

// Inner gap of a text object between its bounds and its text.
constexpr double cTextGapX = 2;
constexpr double cTextGapY = 1;

// A counted reference to a layout of the cache; the layout stays valid for
// as long as the reference lives, even if the cache drops it meanwhile.
class TLayoutRef {
 public:
  explicit TLayoutRef(PangoLayout* aLayout = nullptr) : fLayout(aLayout) {}
  TLayoutRef(const TLayoutRef&) = delete;
  TLayoutRef& operator=(const TLayoutRef&) = delete;
  ~TLayoutRef();
  PangoLayout* get() const { return fLayout; }

 private:
  PangoLayout* fLayout;
};

// The item's text laid out in its font, width, wrapping and alignment; glyph
// positions unrounded and metrics unhinted, so that text keeps the font's own
// widths at every size and on every device.
TLayoutRef ItemLayout(const TPreparedItem& aItem);

// One line of a text item as it is drawn: the left end of its baseline in
// page units.
struct TPlacedLine {
  PangoLayoutLine* Line = nullptr;
  double X = 0, Baseline = 0;
};
// One line of a laid-out text, in units from the text's top left (inside the
// item's gaps): its left end, its baseline and the bottom of its line box,
// the item's own line pitch applied.
struct TLineSpan {
  PangoLayoutLine* Line = nullptr;
  int Index = 0;
  double X = 0, Baseline = 0, Bottom = 0;
};
// Every line of the layout, top to bottom, until the visitor says false.
void ForEachLine(const TPreparedItem& aItem, PangoLayout* aLayout,
                 const std::function<bool(const TLineSpan&)>& aVisit);

// The lines of the item that are drawn: the first always, further lines while
// they fit into a clipped item's height.
void ForEachDrawnLine(const TPreparedItem& aItem, PangoLayout* aLayout,
                      const std::function<void(const TPlacedLine&)>& aDraw);

// A new description of the font at its absolute size in page units; the
// caller frees it.
PangoFontDescription* NewFontDescription(const TReportFont& aFont);

// The family that the current font map gives for the font's family and
// weight; remembered with the layouts, as both hold while the font map does.
QString ResolvedFamily(const TReportFont& aFont);

// Drops every cached layout; the next use lays out afresh.
void ClearLayoutCache();

}  // namespace report
