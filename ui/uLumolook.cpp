/*
 * Einrichten runs one window's set-up in a fixed order: position, zoom factor, frame, scaling,
 * information panel, hint bar, field colours. The zoom factor is kept in
 * fZoomFaktorLastWidth/Height before the later steps run, because SchriftUndZoomen and
 * HintBarEinrichten read it from there rather than taking it as a parameter. Controls other than
 * panels are scaled by a table keyed by their exact dynamic class. Each step catches its own
 * exceptions and only warns, so a failing step leaves the window partly adjusted while the later
 * steps still run. The hint-line and small helpers work alone on whatever control or window they
 * are given.
 */
#include "ui/uLumolook.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <cmath>
#include <exception>
#include <typeindex>
#include <unordered_map>

#include "env/uLumo_Common.h"
#include "platform/profile/uProfile.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSysMessage.h"
#include "platform/widgets/uVclDb.h"
#include "platform/widgets/uVclForms.h"

using namespace vcl;

namespace {

// Teal is used for the frame and the information panel; fine yellow for the hint bar, marked grid
// columns and former fuchsia fields.
const QColor cTeal(0, 128, 128);
const QColor cFineYellow(255, 255, 191);
const QColor cRed(255, 0, 0);
const QColor cFuchsia(255, 0, 255);
const QColor cBlack(0, 0, 0);
const QColor cSilver(192, 192, 192);
const QColor cGray(128, 128, 128);

// Window Tag value set by FeldColorOpen; FeldColorClose puts the Tag back to 0.
const int cTagFelderOffen = 65000;
// Passed both to SetAppStatus and as the code of the error-log line.
const int cErrorEinstellen = -40;
// Text taken after a hint's line break, at most.
const int cHintRestMax = 255;

// The system colour of input fields.
QColor WindowColor() { return QApplication::palette().color(QPalette::Base); }

// Only the red, green and blue values are compared, so two colours that differ just in alpha or
// colour spec still match.
bool SameColor(const QColor& a, const QColor& b) { return a.rgb() == b.rgb(); }

// Cuts toward zero: 2.9 gives 2 and -2.9 gives -2, so every scaled size rounds down.
int Trunc(double aValue) { return int(std::trunc(aValue)); }

// False when the environment does not exist yet, so developer messages are skipped then.
bool IsDevelopeur() { return gLumo && gLumo->IsDevelopeur(); }

// Failures the look only notes: the step goes on or ends quietly.
void Ignored(const char* aWhere, const std::exception& aError) {
  qWarning("Lumolook %s: %s", aWhere, aError.what());
}

// A failed set-up: status -40 and the error-log line; nothing is shown.
void EinstellenFehler(const QString& aName, const QString& aCause) {
  qWarning("Lumolook.Einstellen %s: %s", qUtf8Printable(aName), qUtf8Printable(aCause));
  if (!gLumo) return;
  gLumo->SetAppStatus(cErrorEinstellen);
  gLumo->WriteError(aName, cErrorEinstellen, 0, aName + " / " + "Lumolook.Einstellen");
}

// Beeps first, then shows the system box naming the calling step and the class that has no rule.
void DeveloperMissingClass(const QString& aWhere, const QString& aClassName) {
  if (gLumo) gLumo->BeepFix();
  sys::ShowSystemMessage("Entwickler: Lumolook, \"" + aWhere + "\", es fehlt Class: \"" +
                         aClassName + "\".");
}

// The first component of the window of that kind and name.
template <class T>
T* FindByName(const TForm* aForm, const QString& aName, Qt::CaseSensitivity aCase) {
  // Linear search in the window's component order; the first match wins, so with duplicate names
  // the later ones are never found.
  for (int i = 0; i < aForm->ComponentCount(); ++i) {
    auto* c = dynamic_cast<T*>(aForm->Components(i));
    if (c && c->Name().compare(aName, aCase) == 0) return c;
  }
  return nullptr;
}

TPanel* FindPanel(const TForm* aForm, const QString& aName) {
  return FindByName<TPanel>(aForm, aName, Qt::CaseInsensitive);
}

// Each of the four values is truncated on its own: Left 10 and Width 101 at factor 1.25 become 12
// and 126.
void ScaleBounds(TControl* aControl, const TZoomFaktor& aZoom) {
  aControl->SetBounds(Trunc(aControl->Left() * aZoom.Width), Trunc(aControl->Top() * aZoom.Height),
                      Trunc(aControl->Width() * aZoom.Width),
                      Trunc(aControl->Height() * aZoom.Height));
}

void ScaleFontSize(TControl* aControl, double aFaktor) {
  aControl->SetFontSize(Trunc(aControl->FontSize() * aFaktor));
}

// Controls on black, silver or gray get white text in ApplyClassRule.
bool IsDarkFace(const QColor& aColor) {
  return SameColor(aColor, cBlack) || SameColor(aColor, cSilver) || SameColor(aColor, cGray);
}

// --- the controls of SchriftUndZoomen by their exact class ---------------------------------

enum TFontNameRule { fnKeep, fnArial, fnSmall };
// brLabel scales only the position of an auto-sized label and the full bounds of any other label.
enum TBoundsRule { brKeep, brScale, brLabel };
// frScale scales the font only when the control does not take its parent's font; frAlways scales
// it even then.
enum TFontRule { frKeep, frScale, frAlways };
enum TExtraRule { exNone, exDBEdit, exEdit, exDBText, exFillParent };

// One row per exact class: font name, bounds, font size and a class-specific extra step.
struct TClassRule {
  TFontNameRule Name;
  TBoundsRule Bounds;
  TFontRule Font;
  TExtraRule Extra;
};

// Keyed by std::type_index, so a lookup matches only the exact dynamic class; a class derived from
// a listed one has no row and falls to the developer message. The static table is built once, on
// the first call.
const std::unordered_map<std::type_index, TClassRule>& ClassRules() {
  static const std::unordered_map<std::type_index, TClassRule> rules = {
      {typeid(TImage), {fnKeep, brScale, frKeep, exNone}},
      {typeid(TShape), {fnKeep, brScale, frKeep, exNone}},
      {typeid(TProgressBar), {fnKeep, brScale, frKeep, exNone}},
      {typeid(TSplitter), {fnKeep, brScale, frKeep, exNone}},
      {typeid(TLabel), {fnKeep, brLabel, frScale, exNone}},
      {typeid(TBitBtn), {fnKeep, brScale, frScale, exNone}},
      {typeid(TButton), {fnKeep, brScale, frScale, exNone}},
      {typeid(TSpeedButton), {fnKeep, brScale, frScale, exNone}},
      {typeid(TDBEdit), {fnArial, brScale, frScale, exDBEdit}},
      {typeid(TEdit), {fnArial, brScale, frScale, exEdit}},
      {typeid(TMemo), {fnKeep, brScale, frScale, exNone}},
      {typeid(TDBMemo), {fnKeep, brScale, frScale, exNone}},
      {typeid(TDBComboBox), {fnArial, brScale, frScale, exNone}},
      {typeid(TComboBox), {fnArial, brScale, frScale, exNone}},
      {typeid(TCheckBox), {fnArial, brScale, frScale, exNone}},
      {typeid(TDBCheckBox), {fnArial, brScale, frScale, exNone}},
      {typeid(TRadioGroup), {fnArial, brScale, frScale, exNone}},
      {typeid(TRadioButton), {fnArial, brScale, frScale, exNone}},
      {typeid(TListBox), {fnArial, brScale, frScale, exNone}},
      {typeid(TGroupBox), {fnArial, brScale, frScale, exNone}},
      {typeid(TScrollBox), {fnArial, brScale, frScale, exNone}},
      {typeid(TDBText), {fnKeep, brScale, frScale, exDBText}},
      {typeid(TDBGrid), {fnKeep, brKeep, frAlways, exNone}},
      {typeid(TPageControl), {fnSmall, brScale, frScale, exNone}},
      {typeid(TTabSheet), {fnSmall, brScale, frScale, exNone}},
      {typeid(TStringGrid), {fnSmall, brKeep, frScale, exFillParent}},
  };
  return rules;
}

// Applies one row of the class table to one control, using the zoom of the current set-up.
void ApplyClassRule(TControl* aControl, const TClassRule& aRule, const TZoomFaktor& aZoom) {
  // Edits on the window colour get their plain border back before scaling.
  if (aRule.Extra == exDBEdit || aRule.Extra == exEdit) {
    if (auto* e = dynamic_cast<QLineEdit*>(aControl->Widget());
        e && SameColor(aControl->Color(), WindowColor()))
      e->setFrame(true);
  }
  // A control that takes its parent's font has it scaled with the parent
  // already; naming its font below gives it a font of its own, which must not
  // be scaled a second time.
  const bool ownFont = !aControl->ParentFont();
  // ownFont is read just above, before the font is named here, so it still tells whether the
  // control had a font of its own before the set-up.
  if (aRule.Name == fnArial) aControl->SetFontName("Arial");
  if (aRule.Name == fnSmall && gLumo) aControl->SetFontName(gLumo->SchriftnameSmall());

  if (aRule.Bounds == brScale) {
    ScaleBounds(aControl, aZoom);
  } else if (aRule.Bounds == brLabel) {
    // The static_cast relies on brLabel appearing only in the TLabel row of the table.
    auto* l = static_cast<TLabel*>(aControl);
    // The size of an auto-sized label follows its text and font, so only its position is scaled
    // here.
    if (l->AutoSize()) {
      l->SetLeft(Trunc(l->Left() * aZoom.Width));
      l->SetTop(Trunc(l->Top() * aZoom.Height));
    } else {
      ScaleBounds(l, aZoom);
    }
  }

  // With frScale a parent-font control keeps its size: a TLabel that takes its parent's font is
  // not scaled a second time, while a TDBGrid (frAlways) is always scaled.
  const bool scaleFont = aRule.Font == frAlways || (aRule.Font == frScale && ownFont);
  if (scaleFont) ScaleFontSize(aControl, aZoom.Height);

  // For data-aware edits the white text is set only together with a scaled font; data-aware texts
  // get it whenever their face is dark.
  if (aRule.Extra == exDBEdit && scaleFont && IsDarkFace(aControl->Color()))
    aControl->SetFontColor(Qt::white);
  if (aRule.Extra == exDBText && IsDarkFace(aControl->Color())) aControl->SetFontColor(Qt::white);
  // A string grid is made to fill its parent, which is why its bounds are kept unscaled in the
  // table.
  if (aRule.Extra == exFillParent) aControl->SetAlign(alClient);
}

// Windows owned by a window are adjusted by their own set-up.
bool IsWindowClassName(const QString& aClassName) {
  // Names starting with "TFM" or "TFORM" in any case produce no developer message when no rule is
  // found.
  return aClassName.startsWith("TFM", Qt::CaseInsensitive) ||
         aClassName.startsWith("TFORM", Qt::CaseInsensitive);
}

// --- field colours ----------------------------------------------------------------------------

enum TFeldKind { fkNone, fkEdit, fkCombo };

// Data-aware edit, edit, data-aware combo box, combo box, data-aware memo, memo.
TFeldKind FeldKindOf(TComponent* aComponent) {
  // dynamic_cast also accepts derived classes, so the order of the tests decides the kind. Memos
  // count as edits, which lets a fuchsia memo turn fine yellow in FeldColor as well.
  if (dynamic_cast<TEdit*>(aComponent)) return fkEdit;
  if (dynamic_cast<TComboBox*>(aComponent)) return fkCombo;
  if (dynamic_cast<TMemo*>(aComponent)) return fkEdit;
  return fkNone;
}

}  // namespace

// Fills the pixmap transparent first so that only the circle and the symbol show on the button.
QPixmap RoundGlyph(const QColor& aColor, QChar aSymbol, int aSide) {
  QPixmap p(aSide, aSide);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(aColor);
  // The circle is inset by one pixel on every side: a 22-pixel circle on a 24-pixel side.
  painter.drawEllipse(1, 1, aSide - 2, aSide - 2);
  painter.setPen(Qt::white);
  QFont f("Arial");
  f.setPixelSize(qRound(aSide * 0.625));  // 15 pixels on 24
  f.setBold(true);
  painter.setFont(f);
  painter.drawText(QRect(0, 0, aSide, aSide), Qt::AlignCenter, QString(aSymbol));
  return p;
}

// --- rules without widgets ----------------------------------------------------------------

TZoomFaktor TLumolook::ZoomFaktor2020(int aWorkAreaWidth, int aBasisWidth, int aZoomProzent,
                                      bool aMaximiert) {
  // Example: a work area of 1920 against a base of 1280 at 84 % gives 1.26, which is kept. A work
  // area of 2560 gives 1.68, which is capped at 1.3 unless the window is maximised. The same value
  // is used for both axes.
  TZoomFaktor z;
  if (aBasisWidth <= 0) return z;
  const double f = double(aWorkAreaWidth) / aBasisWidth * aZoomProzent / 100.0;
  if (!std::isfinite(f)) return z;
  // The cap itself, not f * (1.3 / f): that rounds to just below 1.3 for some
  // widths, and a size times it to one pixel less.
  const double g = (f <= 1.3 || aMaximiert) ? f : 1.3;
  z.Width = g;
  z.Height = g;
  return z;
}

TZoomFaktor TLumolook::ZoomFaktorAlt(int aWorkAreaWidth, int aWorkAreaHeight, int aFormWidth,
                                     int aFormHeight, int aZoomProzent, bool aMaximiert) {
  TZoomFaktor z;
  if (aFormWidth <= 0 || aFormHeight <= 0) return z;
  double h = double(aWorkAreaHeight) / aFormHeight * aZoomProzent / 100.0;
  double w = double(aWorkAreaWidth) / aFormWidth * aZoomProzent / 100.0;
  if ((h + w) / 2 > 1.3 && !aMaximiert) {
    const double c = 1.3 / h;
    if (c < 1) {
      h = 1.3;
      w *= c;
    }
  }
  z.Width = w;
  z.Height = h;
  return z;
}

// Always returns exactly four entries, the missing ones empty. "A\rB#C" gives "A", "B", "C" and
// "". At most 255 characters after each separator are kept for the next round. The last piece, the
// one without a separator, is not trimmed.
QStringList TLumolook::HintZeilen(const QString& aHint) {
  QStringList lines;
  QString rest = aHint;
  for (int i = 0; i < 4; ++i) {
    // "#" separates only where no carriage return is left.
    qsizetype p = rest.indexOf('\r');
    if (p < 0) p = rest.indexOf('#');
    if (p < 0) {
      lines << rest;
      rest.clear();
      continue;
    }
    lines << rtl::Trim(rest.left(p));
    rest = rtl::Trim(rest.mid(p + 1, cHintRestMax));
  }
  return lines;
}

// --- Init ---------------------------------------------------------------------------------

void TLumolook::Init(const QString& aLumoIniFileName) {
  // Without an environment the colour defaults of the header stay in place.
  if (gLumo) {
    clFeldOpen = gLumo->clFeldOpen;
    clFeldClose = gLumo->clFeldClose;
  }
  fRanddickeProgrammTopBottom = 6;
  const int w = Screen()->Width();
  const int h = Screen()->Height();
  // The left and right frame thickness is 6 divided by the screen's aspect ratio: 1920×1080 gives
  // 6/1.78, which truncates to 3. A screen without size leaves the value as it was.
  if (w > 0 && h > 0) fRanddickeProgrammLeftRight = Trunc(6.0 / (double(w) / h));
  // A percentage of 0 or less would shrink every window to nothing: the default then.
  fZoomProzentConfig = 84;
  // The percentage is reset to 84 on every Init. Text that is not a number, or a value of 0 or
  // less, keeps 84.
  int prozent = 0;
  if (rtl::TryStrToInt(
          rtl::Trim(profile::ReadString(aLumoIniFileName, "Bildschirm", "ZoomProzent", "")),
          prozent) &&
      prozent > 0)
    fZoomProzentConfig = prozent;
}

// --- window set-up ----------------------------------------------------------------------------

void TLumolook::Einstellen2020(TForm* aForm, int aBasisWidth, bool aOeffnen) {
  Einrichten(aForm, aOeffnen, true, aBasisWidth);
}

void TLumolook::Einstellen(TForm* aForm, bool aOeffnen) { Einrichten(aForm, aOeffnen, false, 0); }

// A null window is only reported, with an empty name. Exceptions that the inner steps do not catch
// themselves end the set-up through EinstellenFehler.
void TLumolook::Einrichten(TForm* aForm, bool aOeffnen, bool aNach2020, int aBasisWidth) {
  if (!aForm) {
    EinstellenFehler(QString(), "no window given");
    return;
  }
  try {
    if (aNach2020) {
      // The 2020 set-up only turns desktop-centred into screen-centred. The older set-up always
      // forces the designed position.
      if (aForm->Position() == poDesktopCenter) aForm->SetPosition(poScreenCenter);
    } else {
      aForm->SetPosition(poDesigned);
    }
    // Maximised windows lift the zoom cap, get the thicker bottom frame, and keep their bounds in
    // SchriftUndZoomen.
    const bool maximiert = aForm->WindowState() == wsMaximized;
    const QRect area = Screen()->WorkAreaRect();
    const TZoomFaktor z =
        aNach2020 ? ZoomFaktor2020(area.width(), aBasisWidth, fZoomProzentConfig, maximiert)
                  : ZoomFaktorAlt(area.width(), area.height(), aForm->Width(), aForm->Height(),
                                  fZoomProzentConfig, maximiert);
    // Must be stored before Rahmen and SchriftUndZoomen run, since the scaling reads the factor
    // from these fields.
    fZoomFaktorLastWidth = z.Width;
    fZoomFaktorLastHeight = z.Height;
    fRandUntenBreiter = maximiert;
    Rahmen(aForm);
    TPanel* basis = FindPanel(aForm, "pnlBasisAlClient");
    SchriftUndZoomen(aForm);
    // Reset so that InfoPanel never still points at the previous window's panel when this window
    // has no "pnlBasisAlClient".
    fInfoPanel = nullptr;
    if (basis) InfoPanelEinrichten(aForm, basis);
    // Called even without a basis panel; it then returns without doing anything.
    HintBarEinrichten(aForm, basis);
    if (aOeffnen)
      FeldColorOpen(aForm);
    else
      FeldColorClose(aForm);
  } catch (const std::exception& e) {
    EinstellenFehler(aForm->Name(), QString::fromUtf8(e.what()));
  }
}

// Four teal panels docked to the window's edges; the bottom one of a maximised
// window is three times as thick.
void TLumolook::Rahmen(TForm* aForm) {
  // The four sides get 4 extra pixels for designed or centred positions. Example with 6 and 3 on a
  // maximised, screen-centred window: left and right 7, top 10, bottom 4 + 18 = 22. Every call
  // adds four new panels.
  try {
    const TPosition p = aForm->Position();
    const int a = (p == poDesigned || p == poScreenCenter || p == poDesktopCenter ||
                   p == poMainFormCenter || p == poOwnerFormCenter)
                      ? 4
                      : 0;
    const int unten =
        fRandUntenBreiter ? 3 * fRanddickeProgrammTopBottom : fRanddickeProgrammTopBottom;
    const struct {
      TAlign Align;
      int Dicke;
    } seiten[] = {{alLeft, a + fRanddickeProgrammLeftRight},
                  {alRight, a + fRanddickeProgrammLeftRight},
                  {alTop, a + fRanddickeProgrammTopBottom},
                  {alBottom, a + unten}};
    for (const auto& s : seiten) {
      // Owned and parented by the window, so the panel stage of SchriftUndZoomen scales these
      // frame panels as well.
      auto* r = new TPanel(aForm, aForm);
      r->SetEnabled(false);
      r->SetCaption(QString());
      r->SetBevelOuter(bvNone);
      r->SetBevelInner(bvNone);
      r->SetParentBackground(false);
      r->SetColor(cTeal);
      if (s.Align == alLeft || s.Align == alRight)
        r->SetWidth(s.Dicke);
      else
        r->SetHeight(s.Dicke);
      r->SetAlign(s.Align);
    }
  } catch (const std::exception& e) {
    // The frame is decoration; the set-up goes on without it.
    Ignored("Rahmen", e);
  }
}

// A failure in stage 1 or 2 ends the whole method, so the later stages are skipped. A failure in
// stage 3 leaves the remaining controls unscaled.
void TLumolook::SchriftUndZoomen(TForm* aForm) {
  const TZoomFaktor z{fZoomFaktorLastWidth, fZoomFaktorLastHeight};
  const bool maximiert = aForm->WindowState() == wsMaximized;
  int formFontSize = 0;
  // Stage 1: the window.
  try {
    aForm->SetFontName("Arial");
    formFontSize = Trunc(aForm->FontSize() * z.Height);
    aForm->SetFontSize(formFontSize);
    if (!maximiert) {
      const QRect area = Screen()->WorkAreaRect();
      const int w = Trunc(aForm->Width() * z.Width);
      const int h = Trunc(aForm->Height() * z.Height);
      // Centred across the work area and placed a third of the way down: a 1200×800 window in
      // 1920×1040 lands at 360, 80.
      aForm->SetBounds((area.width() - w) / 2, (area.height() - h) / 3, w, h);
    }
  } catch (const std::exception& e) {
    Ignored("SchriftUndZoomen", e);
    return;
  }
  // Stage 2: the panels, the frame's among them.
  try {
    for (int i = 0; i < aForm->ComponentCount(); ++i) {
      auto* p = dynamic_cast<TPanel*>(aForm->Components(i));
      if (!p) continue;
      ScaleBounds(p, z);
      // Panels that take their parent's font get the window's new size directly rather than having
      // their old size scaled.
      if (p->ParentFont())
        p->SetFontSize(formFontSize);
      else
        ScaleFontSize(p, z.Height);
    }
  } catch (const std::exception& e) {
    Ignored("SchriftUndZoomen", e);
    return;
  }
  // Stage 3: the other controls, by their exact class.
  try {
    const auto& rules = ClassRules();
    for (int i = 0; i < aForm->ComponentCount(); ++i) {
      auto* c = dynamic_cast<TControl*>(aForm->Components(i));
      // Panels are skipped here because stage 2 already scaled them.
      if (!c || dynamic_cast<TPanel*>(c)) continue;
      // typeid(*c) yields the dynamic class of the control, which the exact-class table needs.
      const auto rule = rules.find(std::type_index(typeid(*c)));
      if (rule != rules.end()) {
        ApplyClassRule(c, rule->second, z);
      } else if (!IsWindowClassName(c->ClassName()) && IsDevelopeur()) {
        DeveloperMissingClass("SchriftUndZoomen", c->ClassName());
      }
    }
  } catch (const std::exception& e) {
    Ignored("SchriftUndZoomen", e);
  }
}

// Moves "pnlOben" to the top of the basis panel. The information panel is moved to the window
// itself, hidden, and set to close when clicked.
void TLumolook::InfoPanelEinrichten(TForm* aForm, TPanel* aBasis) {
  try {
    auto* bbInfo = FindByName<TBitBtn>(aForm, "bbInfo", Qt::CaseSensitive);
    TPanel* oben = FindPanel(aForm, "pnlOben");
    TPanel* info = FindPanel(aForm, "pnlInfo");
    TPanel* innen = FindPanel(aForm, "pnlInfoInnen");
    // Stored before the checks below, so InfoPanel reports "pnlInfo" even when there is no
    // "bbInfo" and the panel is left unprepared.
    fInfoPanel = info;
    if (oben) {
      oben->SetParent(aBasis);
      oben->SetAlign(alTop);
    }
    if (bbInfo) {
      bbInfo->SetHint(
          "Hier oben rechts sind zusätzliche Informationen zum aktuellen Formular.\r\n"
          "1x Anklicken öffnet das Formular, nochmals anklicken schliesst es wieder.");
      bbInfo->SetTabStop(false);
    }
    if (!info || !bbInfo) return;
    info->SetCaption(QString());
    info->Hide();
    info->SetParent(aForm);
    info->SetParentBackground(false);
    info->SetColor(cTeal);
    info->SetEnabled(true);
    info->OnClick = [info](TComponent*) { info->Hide(); };
    info->OnMouseMove = [](TComponent* aSender, int, int) {
      auto* p = dynamic_cast<TPanel*>(aSender);
      if (!p) return;
      p->SetCursor(crHandPoint);
      auto* form = dynamic_cast<TForm*>(p->Owner());
      // The texts are written only when the panel's owner is a TForm and the panel is the one
      // named "pnlInfo".
      if (!form || p->Name().compare("pnlInfo", Qt::CaseInsensitive) != 0) return;
      if (auto* l1 = FindByName<TLabel>(form, "lbHint1", Qt::CaseSensitive))
        l1->SetCaption("Die Info (F11) geht unter anderen auch durch Anklicken wieder weg.");
      if (auto* l2 = FindByName<TLabel>(form, "lbHint2", Qt::CaseSensitive)) l2->SetCaption("..");
    };
    if (!innen) return;
    int hoehe = 0;
    for (TControl* c : innen->DirectControls()) {
      auto* l = dynamic_cast<TLabel*>(c);
      if (!l) continue;
      // Each label's height is 1.67 times its font size. Three labels at size 12 give 20 each, so
      // the panel becomes 60 + 30 = 90 high.
      l->SetHeight(Trunc(l->FontSize() * 1.67));
      hoehe += l->Height();
    }
    info->SetHeight(hoehe + 30);
    int breitest = 0;
    for (int i = 0; i < aForm->ComponentCount(); ++i) {
      auto* l = dynamic_cast<TLabel*>(aForm->Components(i));
      if (!l || l->Parent() != innen) continue;
      l->SetAlign(alTop);
      // Disabled labels lose their caption before the widths are compared.
      if (!l->Enabled()) l->SetCaption(QString());
      breitest = std::max(breitest, l->Width());
    }
    // The inner panel is widened only when it is narrower than the widest label; the outer one
    // whenever it is narrower than that width plus 24.
    if (innen->Width() < breitest) innen->SetWidth(breitest + 24);
    if (info->Width() < breitest + 24) info->SetWidth(breitest + 24);
    innen->SetCaption(QString());
    innen->SetEnabled(false);
    innen->SetParentBackground(false);
    innen->SetParentColor(false);
  } catch (const std::exception& e) {
    Ignored("InfoPanelEinrichten", e);
  }
}

// The basis panel fills the window, and the hint panel is docked to the bottom inside it. Without
// a basis panel or a "pnlHint" nothing changes.
void TLumolook::HintBarEinrichten(TForm* aForm, TPanel* aBasis) {
  try {
    if (!aBasis) return;
    aBasis->SetAlign(alClient);
    aBasis->SetCaption(QString());
    TPanel* hint = FindPanel(aForm, "pnlHint");
    if (!hint) return;
    hint->SetParent(aBasis);
    hint->SetCaption(QString());
    hint->SetParentBackground(false);
    hint->SetColor(cFineYellow);
    hint->SetBevelInner(bvLowered);
    const auto zeile = [this](TLabel* aLabel) {
      QFont f = aLabel->Font();
      f.setBold(true);
      // Bold red text at 10 points times the zoom, never below 1 point.
      f.setPointSize(std::max(1, Trunc(fZoomFaktorLastHeight * 10)));
      aLabel->SetFont(f);
      aLabel->SetFontColor(cRed);
      aLabel->SetTransparent(false);
      aLabel->SetColor(cFineYellow);
      aLabel->SetLayout(tlCenter);
      aLabel->SetCaption(QString());
    };
    if (auto* l1 = FindByName<TLabel>(aForm, "lbHint1", Qt::CaseSensitive)) {
      zeile(l1);
      hint->SetHeight(Trunc(l1->Height() * 1.8));
      l1->SetTop(5);
      if (auto* l2 = FindByName<TLabel>(aForm, "lbHint2", Qt::CaseSensitive)) {
        zeile(l2);
        // With a second label the panel height is 46 times the zoom, replacing the 1.8× height set
        // for the first label. At zoom 1.25 this gives 57, and the second label then starts at 28.
        hint->SetHeight(Trunc(fZoomFaktorLastHeight * 46));
        l2->SetTop(Trunc(hint->Height() / 2.0));
      }
    }
    hint->SetAlign(alBottom);
  } catch (const std::exception& e) {
    Ignored("HintBarEinrichten", e);
  }
}

// --- field colours --------------------------------------------------------------------------

void TLumolook::FeldColor(TForm* aForm, bool aOpen) {
  const QColor fenster = WindowColor();
  const QColor von = aOpen ? clFeldClose : clFeldOpen;
  const QColor zu = aOpen ? clFeldOpen : clFeldClose;
  for (int i = 0; i < aForm->ComponentCount(); ++i) {
    TComponent* c = aForm->Components(i);
    const TFeldKind kind = FeldKindOf(c);
    auto* control = dynamic_cast<TControl*>(c);
    if (kind == fkNone || !control) continue;
    const QColor color = control->Color();
    // Flat fields keep their colour when opened.
    const bool flatBlocks = aOpen && control->BevelKind == bkFlat;
    if ((SameColor(color, fenster) || SameColor(color, von)) && !flatBlocks)
      control->SetColor(zu);
    else if (kind == fkEdit && SameColor(color, cFuchsia))
      control->SetColor(cFineYellow);
  }
}

// A null window yields false and leaves the state closed. After an exception the flag is false,
// while the colours may already be partly changed and the Tag keeps its old value.
bool TLumolook::FeldColorOpen(TForm* aForm) {
  if (!aForm) {
    fFelderOffen = false;
    return false;
  }
  try {
    FeldColor(aForm, true);
    fFelderOffen = true;
    aForm->Tag = cTagFelderOffen;
  } catch (const std::exception& e) {
    Ignored("FeldColorOpen", e);
    fFelderOffen = false;
  }
  return fFelderOffen;
}

void TLumolook::FeldColorClose(TForm* aForm) {
  // Cleared first, so FelderOffen is false even for a null window or a failed colouring.
  fFelderOffen = false;
  if (!aForm) return;
  try {
    FeldColor(aForm, false);
    aForm->Tag = 0;
  } catch (const std::exception& e) {
    Ignored("FeldColorClose", e);
  }
}

// --- information panel ----------------------------------------------------------------------

void TLumolook::DoInfo(TPanel* aInfoPanel) {
  // Toggles the panel: a visible panel is only hidden. Otherwise the inner panel is made 16 pixels
  // smaller and centred with an 8-pixel margin, and the panel is centred on its top-level window
  // (when that is a TForm), 8 pixels to the left, and shown on top.
  if (!aInfoPanel) return;
  try {
    if (aInfoPanel->Visible()) {
      aInfoPanel->Hide();
      return;
    }
    for (TControl* c : aInfoPanel->DirectControls()) {
      auto* innen = dynamic_cast<TPanel*>(c);
      if (!innen || innen->Name() != "pnlInfoInnen") continue;
      innen->SetHeight(aInfoPanel->Height() - 16);
      innen->SetWidth(aInfoPanel->Width() - 16);
      innen->SetTop((aInfoPanel->Height() - innen->Height()) / 2);
      innen->SetLeft((aInfoPanel->Width() - innen->Width()) / 2);
      break;
    }
    if (auto* form = dynamic_cast<TForm*>(aInfoPanel->Widget()->window())) {
      aInfoPanel->SetLeft((form->Width() - aInfoPanel->Width()) / 2 - 8);
      aInfoPanel->SetTop((form->Height() - aInfoPanel->Height()) / 2);
    }
    aInfoPanel->BringToFront();
    aInfoPanel->Show();
  } catch (const std::exception& e) {
    Ignored("DoInfo", e);
  }
}

// --- hint lines -----------------------------------------------------------------------------

QString TLumolook::HintZeileHolen(TComponent* aSender, QString& aHint2, QString& aHint3,
                                  QString& aHint4) {
  // Only controls in the listed categories give their hint. For any other sender all four lines
  // stay empty, and a developer gets a message or, for a non-control, a beep.
  QString hint;
  auto* control = dynamic_cast<TControl*>(aSender);
  const int kinds = ccCustomControl | ccButtonControl | ccGraphicControl | ccCustomEdit |
                    ccScrollingControl | ccListControl | ccTabControl | ccTabSheet | ccUpDown;
  if (control && (control->Categories() & kinds) != 0) {
    hint = control->Hint();
  } else if (IsDevelopeur()) {
    if (control)
      DeveloperMissingClass("HintZeileHolen", control->ClassName());
    else if (gLumo)
      gLumo->BeepFix();
  }
  const QStringList lines = HintZeilen(hint);
  aHint2 = lines.value(1);
  aHint3 = lines.value(2);
  aHint4 = lines.value(3);
  return lines.value(0);
}

QString TLumolook::HintMouseMoveAll(TComponent* aSender, int aYPos, QString& aHintZeile2) {
  CheckCursorHand(aSender);
  QString h2, h3, h4;
  QString h1 = HintZeileHolen(aSender, h2, h3, h4);
  // Over a data grid's title row its own lines 3 and 4 explain the titles.
  if (dynamic_cast<TDBGrid*>(aSender) && aYPos < 20 && !h3.isEmpty()) {
    aHintZeile2 = h4;
    return h3;
  }
  aHintZeile2 = h2;
  return h1;
}

// The second line is the text after the last CR (or, without any CR, after the last "#"), at most
// 255 characters. The result is the text before the first separator of what remains. "A#B\rC"
// gives "A" and "C"; "A#B" gives "A" and "B".
QString TLumolook::HintZeileAufteilen(const QString& aHint, QString& aHint2) const {
  aHint2.clear();
  if (aHint.isEmpty()) return QString();
  QString hint = aHint;
  qsizetype p = hint.lastIndexOf('\r');
  if (p < 0) p = hint.lastIndexOf('#');
  if (p >= 0) {
    aHint2 = rtl::Trim(hint.mid(p + 1, cHintRestMax));
    hint = hint.left(p);
  }
  qsizetype q = hint.indexOf('\r');
  if (q < 0) q = hint.indexOf('#');
  return rtl::Trim(q >= 0 ? hint.left(q) : hint);
}

// Images count as clickable only with a hint, and data texts only on the environment's hand-point
// yellow. A cursor that was already set is kept.
void TLumolook::CheckCursorHand(TComponent* aSender) const {
  auto* c = dynamic_cast<TControl*>(aSender);
  if (!c) return;
  bool hand = false;
  if (dynamic_cast<TButton*>(c) || dynamic_cast<TSpeedButton*>(c) || dynamic_cast<TComboBox*>(c) ||
      dynamic_cast<TCheckBox*>(c) || dynamic_cast<TPageControl*>(c) || dynamic_cast<TDBGrid*>(c) ||
      dynamic_cast<TUpDown*>(c))
    hand = true;
  else if (dynamic_cast<TImage*>(c))
    hand = !c->Hint().isEmpty();
  else if (dynamic_cast<TDBText*>(c))
    hand = gLumo && SameColor(c->Color(), gLumo->clYellowWithHandPoint);
  if (hand && c->Cursor() == crDefault) c->SetCursor(crHandPoint);
}

// --- small operations -------------------------------------------------------------------------

void TLumolook::HintPanel(TPanel* aPanel) const {
  if (!aPanel) return;
  aPanel->SetCaption(QString());
  aPanel->SetBevelInner(bvNone);
  aPanel->SetBevelOuter(bvNone);
}

// Nothing happens when the panel already has this colour. Only its direct children of the listed
// kinds follow; each child has its own try, so one failure does not stop the rest.
void TLumolook::PanelEnableShowOtherFontColor(TPanel* aPanel, const QColor& aColor) const {
  if (!aPanel || SameColor(aPanel->FontColor(), aColor)) return;
  aPanel->SetFontColor(aColor);
  for (TControl* c : aPanel->DirectControls()) {
    try {
      if (dynamic_cast<TButton*>(c) || dynamic_cast<TSpeedButton*>(c) || dynamic_cast<TLabel*>(c) ||
          dynamic_cast<TPanel*>(c) || dynamic_cast<TComboBox*>(c) || dynamic_cast<TCheckBox*>(c) ||
          dynamic_cast<TRadioGroup*>(c) || dynamic_cast<TRadioButton*>(c) ||
          dynamic_cast<TGroupBox*>(c) || dynamic_cast<TTabSheet*>(c))
        c->SetFontColor(aColor);
    } catch (const std::exception& e) {
      Ignored("PanelEnableShowOtherFontColor", e);
    }
  }
}

// A plain sum of the heights of the direct buttons, panels and labels, without gaps or borders.
int TLumolook::PanelHoeheViaButtonsBerechnen(TPanel* aPanel) const {
  if (!aPanel) return 0;
  int sum = 0;
  for (TControl* c : aPanel->DirectControls())
    if (dynamic_cast<TButton*>(c) || dynamic_cast<TSpeedButton*>(c) || dynamic_cast<TPanel*>(c) ||
        dynamic_cast<TLabel*>(c))
      sum += c->Height();
  return sum;
}

// Looks for window panels with the name of the group's parent and centres the group in each one it
// finds, so among panels of the same name the last decides. Example: a panel of 200 and a group of
// 120 give Left 40.
void TLumolook::RadioGroupZentrieren(TRadioGroup* aCompo, TForm* aForm) const {
  if (!aCompo || !aForm || !aCompo->Parent()) return;
  try {
    const QString parentName = aCompo->Parent()->Name();
    for (int i = 0; i < aForm->ComponentCount(); ++i) {
      auto* p = dynamic_cast<TPanel*>(aForm->Components(i));
      if (!p || p->Name() != parentName) continue;
      aCompo->SetLeft(Trunc((p->Width() - aCompo->Width()) / 2.0));
      aCompo->SetTop(Trunc((p->Height() - aCompo->Height()) / 2.0));
    }
  } catch (const std::exception& e) {
    Ignored("RadioGroupZentrieren", e);
  }
}

void TLumolook::CheckboxWeiteJustieren(TCheckBox* cbSubDir, TForm* aForm) const {
  Q_UNUSED(aForm);  // the measuring label needs no window
  if (!cbSubDir) return;
  // An auto-sized label without a parent measures the caption in the check box's font. A text of
  // 80 pixels with FontHeight -11 gives a width of 91.
  TLabel probe(nullptr);
  probe.SetFont(cbSubDir->Font());
  probe.SetAutoSize(true);
  probe.SetCaption(cbSubDir->Caption());
  // The font height is negative for point sizes: the character height is added.
  cbSubDir->SetWidth(probe.Width() - cbSubDir->FontHeight());
}

bool TLumolook::ColorSwitchByTagIdViaSpeedButton(TComponent* aSender) const {
  auto* b = dynamic_cast<TSpeedButton*>(aSender);
  if (!b) return false;
  // Tags above 900 give white, above 700 yellow, above 600 lime, above 500 red, and anything else
  // black. The button is down from 601 on, so tag 650 gives a down button on a green panel. The
  // colour changes only when the parent is a TPanel.
  const int tag = b->Tag;
  b->SetDown(tag > 600);
  if (auto* p = dynamic_cast<TPanel*>(b->Parent())) {
    QColor c = Qt::black;
    if (tag > 900)
      c = Qt::white;
    else if (tag > 700)
      c = Qt::yellow;
    else if (tag > 600)
      c = Qt::green;  // lime
    else if (tag > 500)
      c = Qt::red;
    p->SetColor(c);
  }
  return b->Down();
}

void TLumolook::ColorForColumnFineYellow(TDBGrid* DBGridAlClient,
                                         const QString& ColumnFieldname) const {
  ColorForColumnTwiceFineYellow(DBGridAlClient, ColumnFieldname, ColumnFieldname);
}

void TLumolook::ColorForColumnTwiceFineYellow(TDBGrid* DBGridAlClient,
                                              const QString& ColumnFieldname,
                                              const QString& ColumnFieldnameSupplement) const {
  if (!DBGridAlClient) return;
  // The columns are a copy: the changes take effect only through the SetColumns call below.
  // Columns without a field name keep their colour; every other column not named becomes white.
  QList<TColumn> columns = DBGridAlClient->Columns();
  for (TColumn& c : columns) {
    if (c.FieldName.isEmpty()) continue;
    const bool marked = c.FieldName.compare(ColumnFieldname, Qt::CaseInsensitive) == 0 ||
                        c.FieldName.compare(ColumnFieldnameSupplement, Qt::CaseInsensitive) == 0;
    c.Color = marked ? cFineYellow : QColor(Qt::white);
  }
  DBGridAlClient->SetColumns(columns);
}

void TLumolook::MenuKleinStandard(TForm* aForm) const {
  if (!aForm) return;
  aForm->SetWindowState(wsNormal);
  // A fixed 800×500 normal window, centred on the screen.
  aForm->SetWidth(800);
  aForm->SetHeight(500);
  aForm->SetPosition(poScreenCenter);
}

// The width of one tab character at this font size, in inches: 48 pixels at 96 ppi gives 0.5. When
// the screen resolution is unknown the result is 0.66.
double TLumolook::TabulatorWeiteInch(int FontSize) const {
  const int ppi = Screen()->PixelsPerInch();
  if (ppi <= 0) return 0.66;
  TLabel probe(nullptr);
  probe.SetAutoSize(true);
  probe.SetFontSize(FontSize);
  probe.SetCaption("\t");
  return double(probe.Width()) / ppi;
}
