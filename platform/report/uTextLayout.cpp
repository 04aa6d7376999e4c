#include "platform/report/uTextLayout.h"

#include <pango/pangocairo.h>

#include <QHash>
#include <algorithm>

namespace report {

namespace {

// Enough for the texts of several different pages; beyond it the cache starts
// afresh rather than growing with every bill's changing texts.
const int cMaxLayouts = 1024;

PangoAlignment Alignment(THAlign aAlign) {
  return aAlign == haRight    ? PANGO_ALIGN_RIGHT
         : aAlign == haCenter ? PANGO_ALIGN_CENTER
                              : PANGO_ALIGN_LEFT;
}

// What decides a layout: text, font, and for wrapped text width and alignment.
struct TLayoutKey {
  QString Text, Family;
  double Size = 0, Width = -1;
  bool Bold = false;
  int Align = -1;
  bool operator==(const TLayoutKey&) const = default;
};

size_t qHash(const TLayoutKey& aKey, size_t aSeed = 0) {
  return qHashMulti(aSeed, aKey.Text, aKey.Family, aKey.Size, aKey.Width, aKey.Bold, aKey.Align);
}

TLayoutKey Key(const TPreparedItem& aItem, double aInnerWidth) {
  TLayoutKey key{aItem.Text, aItem.Font.Name, aItem.Font.Size};
  key.Bold = aItem.Font.Bold;
  if (aItem.WordWrap) {
    key.Width = aInnerWidth;
    key.Align = aItem.HAlign;
  }
  return key;
}

// The layouts by what decides them, on one context of the current font map.
struct TLayoutCache {
  PangoFontMap* FontMap = nullptr;
  PangoContext* Context = nullptr;
  QHash<TLayoutKey, PangoLayout*> Layouts;
  QHash<QString, QString> Families;  // family and weight wanted -> family given

  void Clear() {
    for (PangoLayout* layout : std::as_const(Layouts)) g_object_unref(layout);
    Layouts.clear();
    Families.clear();
    if (Context) g_object_unref(Context);
    Context = nullptr;
    FontMap = nullptr;
  }

  // A context at the identity matrix, hinting off: the measures of every device.
  PangoContext* CurrentContext() {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    if (map != FontMap) {
      Clear();
      FontMap = map;
      Context = pango_font_map_create_context(map);
      cairo_font_options_t* options = cairo_font_options_create();
      cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
      cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
      pango_cairo_context_set_font_options(Context, options);
      cairo_font_options_destroy(options);
      pango_context_set_round_glyph_positions(Context, FALSE);
    }
    return Context;
  }
};

TLayoutCache& Cache() {
  // The program draws on one thread; the cache lives as long as the process.
  static TLayoutCache cache;
  return cache;
}

PangoLayout* NewLayout(PangoContext* aContext, const TPreparedItem& aItem, double aInnerWidth) {
  PangoLayout* layout = pango_layout_new(aContext);
  PangoFontDescription* font = NewFontDescription(aItem.Font);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  const QByteArray utf8 = aItem.Text.toUtf8();
  pango_layout_set_text(layout, utf8.constData(), int(utf8.size()));
  if (aItem.WordWrap) {
    pango_layout_set_width(layout, int(aInnerWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // Each wrapped line is aligned within the width by pango itself.
    pango_layout_set_alignment(layout, Alignment(aItem.HAlign));
  } else {
    pango_layout_set_width(layout, -1);
  }
  return layout;
}

}  // namespace

PangoFontDescription* NewFontDescription(const TReportFont& aFont) {
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, aFont.Name.toUtf8().constData());
  pango_font_description_set_weight(font, aFont.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // Absolute size in user units (1/96 inch): independent of pango's resolution.
  pango_font_description_set_absolute_size(font, aFont.Size * cUnitsPerPt * PANGO_SCALE);
  return font;
}

TLayoutRef::~TLayoutRef() {
  if (fLayout) g_object_unref(fLayout);
}

TLayoutRef ItemLayout(const TPreparedItem& aItem) {
  TLayoutCache& cache = Cache();
  PangoContext* context = cache.CurrentContext();
  const double innerWidth = std::max(0.0, aItem.Width - 2 * cTextGapX);
  const TLayoutKey key = Key(aItem, innerWidth);
  PangoLayout* layout = cache.Layouts.value(key);
  if (!layout) {
    if (cache.Layouts.size() >= cMaxLayouts) {
      for (PangoLayout* old : std::as_const(cache.Layouts)) g_object_unref(old);
      cache.Layouts.clear();
    }
    layout = NewLayout(context, aItem, innerWidth);
    cache.Layouts.insert(key, layout);
  }
  g_object_ref(layout);
  return TLayoutRef(layout);
}

void ForEachDrawnLine(const TPreparedItem& aItem, PangoLayout* aLayout,
                      const std::function<void(const TPlacedLine&)>& aDraw) {
  double x = aItem.Left + cTextGapX;
  if (!aItem.WordWrap) {
    int layoutWidth = 0;
    pango_layout_get_size(aLayout, &layoutWidth, nullptr);
    const double textWidth = double(layoutWidth) / PANGO_SCALE;
    if (aItem.HAlign == haRight) x = aItem.Left + aItem.Width - cTextGapX - textWidth;
    if (aItem.HAlign == haCenter) x = aItem.Left + (aItem.Width - textWidth) / 2;
  }
  const double top = aItem.Top + cTextGapY;
  const double bottom = aItem.Top + aItem.Height;
  ForEachLine(aItem, aLayout, [&](const TLineSpan& aSpan) {
    if (aItem.Clipped && aSpan.Index > 0 && top + aSpan.Bottom > bottom + 0.01) return false;
    TPlacedLine placed;
    placed.Line = aSpan.Line;
    // Lines of a wrapped layout carry their own offset within the layout width.
    placed.X = x + aSpan.X;
    placed.Baseline = top + aSpan.Baseline;
    aDraw(placed);
    return true;
  });
}

void ForEachLine(const TPreparedItem& aItem, PangoLayout* aLayout,
                 const std::function<bool(const TLineSpan&)>& aVisit) {
  PangoLayoutIter* iter = pango_layout_get_iter(aLayout);
  double firstBaseline = 0;
  int index = 0;
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    const double baseline = double(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
    if (index == 0) firstBaseline = baseline;
    TLineSpan span;
    span.Line = pango_layout_iter_get_line_readonly(iter);
    span.Index = index;
    span.X = double(logical.x) / PANGO_SCALE;
    // A pitch of its own puts every baseline that far below the one before.
    span.Baseline = aItem.LinePitch > 0 ? firstBaseline + index * aItem.LinePitch : baseline;
    span.Bottom = span.Baseline + double(logical.y + logical.height) / PANGO_SCALE - baseline;
    if (!aVisit(span)) break;
    ++index;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
}

QString ResolvedFamily(const TReportFont& aFont) {
  TLayoutCache& cache = Cache();
  PangoContext* context = cache.CurrentContext();
  const QString key = aFont.Name + (aFont.Bold ? QStringLiteral("/bold") : QString());
  const auto known = cache.Families.constFind(key);
  if (known != cache.Families.constEnd()) return *known;
  PangoFontDescription* description = NewFontDescription(aFont);
  PangoFont* font = pango_font_map_load_font(cache.FontMap, context, description);
  pango_font_description_free(description);
  QString family;
  if (font) {
    PangoFontDescription* got = pango_font_describe(font);
    family = QString::fromUtf8(pango_font_description_get_family(got));
    pango_font_description_free(got);
    g_object_unref(font);
  }
  cache.Families.insert(key, family);
  return family;
}

void ClearLayoutCache() { Cache().Clear(); }

}  // namespace report
