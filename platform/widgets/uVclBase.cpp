#include "platform/widgets/uVclBase.h"

#include <cxxabi.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace vcl {

// --- components --------------------------------------------------------------------

TComponent::TComponent(TComponent* aOwner) : fOwner(aOwner) {
  if (fOwner) fOwner->fComponents.append(this);
}

// Freeing one component may free others (a panel takes its children with it);
// each one leaves the list itself, so take the last until none is left.
TComponent::~TComponent() {
  while (!fComponents.isEmpty()) {
    TComponent* c = fComponents.takeLast();
    c->fOwner = nullptr;
    delete c;
  }
  if (fOwner) fOwner->fComponents.removeOne(this);
}

TComponent* TComponent::FindComponent(const QString& aName) const {
  for (TComponent* c : fComponents)
    if (c->Name().compare(aName, Qt::CaseInsensitive) == 0) return c;
  return nullptr;
}

// --- what controls share with windows ----------------------------------------------

THintTiming& HintTiming() {
  static THintTiming timing;
  return timing;
}

TWindowLink* WindowLinkOf(const QWidget* aWidget) {
  return aWidget ? dynamic_cast<TWindowLink*>(aWidget->window()) : nullptr;
}

// --- the event watcher of a control ----------------------------------------------

class TControlFilter : public QObject {
 public:
  explicit TControlFilter(TControl* aControl) : fControl(aControl) {}
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    return fControl->HandleEvent(aWatched, int(aEvent->type()), aEvent);
  }

 private:
  TControl* fControl;
};

namespace {

// Watches a parent widget for resizes and realigns its children.
class TAlignFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::Resize || aEvent->type() == QEvent::LayoutRequest)
      TControl::Realign(static_cast<QWidget*>(aWatched));
    return false;
  }
};

const char* cAlignFilterName = "vclAlignFilter";

void EnsureAlignFilter(QWidget* aParent) {
  if (!aParent) return;
  for (QObject* o : aParent->children())
    if (o->objectName() == QLatin1String(cAlignFilterName)) return;
  auto* f = new TAlignFilter(aParent);
  f->setObjectName(cAlignFilterName);
  aParent->installEventFilter(f);
}

Qt::CursorShape ShapeOf(TCursor aCursor) {
  switch (aCursor) {
    case crHourGlass:
      return Qt::WaitCursor;
    case crAppStart:
      return Qt::BusyCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace

// --- controls --------------------------------------------------------------------------

TControl::TControl(TComponent* aOwner, QWidget* aSelf) : TComponent(aOwner), fSelf(aSelf) {
  fFilter = new TControlFilter(this);
  fSelf->installEventFilter(fFilter);
  // Mouse-move handlers see the mouse also while no button is down.
  fSelf->setMouseTracking(true);
  AdoptParts(fSelf);
  WatchParent();
  // A control made on a showing parent shows with it, as one made before.
  if (QWidget* p = fSelf->parentWidget(); p && !fSelf->isWindow() && p->isVisible()) fSelf->show();
}

TControl::~TControl() {
  if (fSelf) fSelf->removeEventFilter(fFilter);
  delete fFilter;
}

void TControl::SetName(const QString& aName) {
  TComponent::SetName(aName);
  fSelf->setObjectName(aName);
}

TControl* TControl::Of(QObject* aObject) { return dynamic_cast<TControl*>(aObject); }

TControl* TControl::Parent() const {
  if (fSelf->isWindow()) return nullptr;
  for (QWidget* w = fSelf->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (TControl* c = Of(w)) return c;
  return nullptr;
}

namespace {

// Qt keeps the children back to front; plain widgets in between (viewports,
// a scroll box's content, a page control's stack) are looked through.
void CollectControls(const QObject* aObject, QList<TControl*>& aList) {
  for (QObject* o : aObject->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow()) continue;
    if (TControl* c = TControl::Of(w))
      aList.append(c);
    else
      CollectControls(w, aList);
  }
}

}  // namespace

QList<TControl*> TControl::DirectControls() const {
  QList<TControl*> list;
  CollectControls(fSelf, list);
  return list;
}

void TControl::BringToFront() { fSelf->raise(); }
void TControl::SendToBack() { fSelf->lower(); }

QString TControl::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> plain(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  QString name = QString::fromLatin1(status == 0 && plain ? plain.get() : mangled);
  // The kit's namespace and any other qualification are no part of the suite's names.
  const qsizetype colons = name.lastIndexOf("::");
  return colons < 0 ? name : name.mid(colons + 2);
}

bool TControl::ClassNameIs(const QString& aName) const {
  return ClassName().compare(aName, Qt::CaseInsensitive) == 0;
}

void TControl::SetParent(QWidget* aParent) {
  const bool visible = Visible();
  fSelf->setParent(aParent);
  fSelf->setVisible(visible);
  WatchParent();
  if (aParent) Realign(aParent);
}

void TControl::WatchParent() {
  if (fSelf->parentWidget()) EnsureAlignFilter(fSelf->parentWidget());
}

int TControl::Left() const { return fSelf->x(); }
int TControl::Top() const { return fSelf->y(); }
int TControl::Width() const {
  return fSelf->isWindow() ? fSelf->frameGeometry().width() : fSelf->width();
}
int TControl::Height() const {
  return fSelf->isWindow() ? fSelf->frameGeometry().height() : fSelf->height();
}
void TControl::SetLeft(int aValue) { SetBounds(aValue, Top(), Width(), Height()); }
void TControl::SetTop(int aValue) { SetBounds(Left(), aValue, Width(), Height()); }
void TControl::SetWidth(int aValue) { SetBounds(Left(), Top(), aValue, Height()); }
void TControl::SetHeight(int aValue) { SetBounds(Left(), Top(), Width(), aValue); }

void TControl::SetBounds(int aLeft, int aTop, int aWidth, int aHeight) {
  if (fSelf->isWindow()) {
    // Outer size in, client size to Qt: the frame's share comes off.
    const QSize frame = fSelf->frameGeometry().size() - fSelf->size();
    fSelf->move(aLeft, aTop);
    fSelf->resize(std::max(0, aWidth - frame.width()), std::max(0, aHeight - frame.height()));
    // Not framed yet: the frame's share comes off once it is known.
    fOuterWanted = frame.isEmpty() ? QSize(aWidth, aHeight) : QSize();
  } else {
    fSelf->setGeometry(aLeft, aTop, std::max(0, aWidth), std::max(0, aHeight));
  }
  // A hidden widget gets its resize event only when shown; docking must not wait.
  Realign(fSelf);
  if (fAlign != alNone && fSelf->parentWidget()) Realign(fSelf->parentWidget());
}

int TControl::ClientWidth() const { return fSelf->contentsRect().width(); }
int TControl::ClientHeight() const { return fSelf->contentsRect().height(); }

void TControl::SetAlign(TAlign aAlign) {
  fAlign = aAlign;
  if (fSelf->parentWidget()) Realign(fSelf->parentWidget());
}

void TControl::Realign(QWidget* aParent) {
  if (!aParent) return;
  QList<TControl*> kids;
  for (QObject* o : aParent->children()) {
    TControl* c = Of(o);
    if (c && c->fAlign != alNone && c->Visible()) kids.append(c);
  }
  QRect area = aParent->contentsRect();
  auto byKind = [&](TAlign aKind) {
    QList<TControl*> list;
    for (TControl* c : kids)
      if (c->fAlign == aKind) list.append(c);
    // Docking order: nearest to its edge first, ties in creation order.
    std::stable_sort(list.begin(), list.end(), [aKind](TControl* a, TControl* b) {
      switch (aKind) {
        case alTop:
          return a->Top() < b->Top();
        case alBottom:
          return a->Top() + a->Height() > b->Top() + b->Height();
        case alLeft:
          return a->Left() < b->Left();
        case alRight:
          return a->Left() + a->Width() > b->Left() + b->Width();
        default:
          return false;
      }
    });
    return list;
  };
  for (TControl* c : byKind(alTop)) {
    c->fSelf->setGeometry(area.left(), area.top(), area.width(), c->Height());
    area.setTop(area.top() + c->Height());
  }
  for (TControl* c : byKind(alBottom)) {
    c->fSelf->setGeometry(area.left(), area.bottom() + 1 - c->Height(), area.width(), c->Height());
    area.setBottom(area.bottom() - c->Height());
  }
  for (TControl* c : byKind(alLeft)) {
    c->fSelf->setGeometry(area.left(), area.top(), c->Width(), std::max(0, area.height()));
    area.setLeft(area.left() + c->Width());
  }
  for (TControl* c : byKind(alRight)) {
    c->fSelf->setGeometry(area.right() + 1 - c->Width(), area.top(), c->Width(),
                          std::max(0, area.height()));
    area.setRight(area.right() - c->Width());
  }
  for (TControl* c : byKind(alClient))
    c->fSelf->setGeometry(area.left(), area.top(), std::max(0, area.width()),
                          std::max(0, area.height()));
  for (TControl* c : kids) Realign(c->fSelf);
}

QFont TControl::Font() const { return fSelf->font(); }
void TControl::SetFont(const QFont& aFont) { fSelf->setFont(aFont); }
QString TControl::FontName() const { return fSelf->font().family(); }

void TControl::SetFontName(const QString& aName) {
  QFont f = fSelf->font();
  f.setFamily(aName);
  fSelf->setFont(f);
}

// A font given in pixels counts in points at the design's 96 dots per inch.
int TControl::FontSize() const {
  const QFont f = fSelf->font();
  return f.pointSize() > 0 ? f.pointSize() : qRound(f.pixelSize() * 72.0 / 96.0);
}

void TControl::SetFontSize(int aPoints) {
  QFont f = fSelf->font();
  if (aPoints > 0) f.setPointSize(aPoints);
  fSelf->setFont(f);
}

// Pixels per inch of the screen the sizes are for; 96 without one.
static double PixelsPerInchOf(const QWidget* aWidget) {
  const QScreen* s = aWidget->screen();
  return s ? s->logicalDotsPerInch() : 96.0;
}

int TControl::FontHeight() const {
  const QFont f = fSelf->font();
  if (f.pixelSize() > 0) return f.pixelSize();
  return -qRound(f.pointSizeF() * PixelsPerInchOf(fSelf) / 72.0);
}

void TControl::SetFontHeight(int aValue) {
  if (aValue == 0) return;
  QFont f = fSelf->font();
  if (aValue > 0)
    f.setPixelSize(aValue);
  else
    f.setPointSizeF(-aValue * 72.0 / PixelsPerInchOf(fSelf));
  fSelf->setFont(f);
}

bool TControl::ParentFont() const { return !fSelf->testAttribute(Qt::WA_SetFont); }

void TControl::SetParentFont(bool aValue) {
  if (aValue) {
    fSelf->setFont(QFont());
    fSelf->setAttribute(Qt::WA_SetFont, false);
  } else {
    fSelf->setFont(fSelf->font());
  }
}

// Scrolling controls (memos, lists, grids) paint their face on the viewport
// and drop-down lists theirs as input fields: both with the base role.
static QPalette::ColorRole FaceRole(const QWidget* aWidget) {
  if (qobject_cast<const QAbstractScrollArea*>(aWidget) || qobject_cast<const QComboBox*>(aWidget))
    return QPalette::Base;
  return aWidget->backgroundRole();
}

QColor TControl::Color() const {
  if (!fParentColor && fColor.isValid()) return fColor;
  return fSelf->palette().color(FaceRole(fSelf));
}

void TControl::SetColor(const QColor& aColor) {
  fColor = aColor;
  fParentColor = false;
  ApplyColor();
}

void TControl::SetParentColor(bool aValue) {
  fParentColor = aValue;
  ApplyColor();
}

// Only the role the widget paints its face with, so that an edit on a coloured
// panel keeps the window colour, as the suite's controls do.
void TControl::ApplyColor() {
  QPalette p = fSelf->palette();
  const QPalette::ColorRole role = FaceRole(fSelf);
  if (!fParentColor && fColor.isValid()) {
    p.setColor(role, fColor);
    fSelf->setAutoFillBackground(true);
  } else {
    QWidget* parent = fSelf->parentWidget();
    p.setColor(role,
               parent ? parent->palette().color(role) : QApplication::palette(fSelf).color(role));
    fSelf->setAutoFillBackground(false);
  }
  fSelf->setPalette(p);
}

QColor TControl::FontColor() const { return fSelf->palette().color(QPalette::WindowText); }

void TControl::SetFontColor(const QColor& aColor) {
  QPalette p = fSelf->palette();
  p.setColor(QPalette::WindowText, aColor);
  p.setColor(QPalette::Text, aColor);
  p.setColor(QPalette::ButtonText, aColor);
  fSelf->setPalette(p);
}

void TControl::SetHint(const QString& aHint) { fHint = aHint; }

bool TControl::ShowHint() const {
  if (!fParentShowHint) return fShowHint;
  if (TControl* p = Parent()) return p->ShowHint();
  // A window's own control part decides for its top controls.
  if (TControl* w = Of(fSelf->window()); w && w != this) return w->ShowHint();
  return fShowHint;
}

void TControl::SetShowHint(bool aValue) {
  fShowHint = aValue;
  fParentShowHint = false;
}

void TControl::SetParentShowHint(bool aValue) { fParentShowHint = aValue; }

void TControl::SetCursor(TCursor aCursor) {
  fCursor = aCursor;
  if (aCursor == crDefault)
    fSelf->unsetCursor();
  else
    fSelf->setCursor(ShapeOf(aCursor));
}

// A child not yet shown with its window counts as visible unless hidden on purpose.
bool TControl::Visible() const {
  if (fSelf->isWindow()) return fSelf->isVisible();
  return !(fSelf->isHidden() && fSelf->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

void TControl::SetVisible(bool aValue) {
  fSelf->setVisible(aValue);
  if (fAlign != alNone && fSelf->parentWidget()) Realign(fSelf->parentWidget());
}

bool TControl::Enabled() const { return !fSelf->testAttribute(Qt::WA_ForceDisabled); }
void TControl::SetEnabled(bool aValue) { fSelf->setEnabled(aValue); }
bool TControl::Showing() const { return fSelf->isVisible(); }

bool TControl::TabStop() const { return fSelf->focusPolicy() & Qt::TabFocus; }

void TControl::SetTabStop(bool aValue) {
  const Qt::FocusPolicy p = fSelf->focusPolicy();
  if (aValue)
    fSelf->setFocusPolicy(Qt::StrongFocus);
  else if (p != Qt::NoFocus)
    fSelf->setFocusPolicy(Qt::ClickFocus);
}

// Qt keeps one focus chain per window; the siblings are chained in order.
void TControl::SetTabOrder(int aValue) {
  fTabOrder = aValue;
  QWidget* parent = fSelf->parentWidget();
  if (!parent) return;
  QList<TControl*> list;
  for (QObject* o : parent->children())
    if (TControl* c = Of(o); c && c->fTabOrder >= 0) list.append(c);
  std::stable_sort(list.begin(), list.end(),
                   [](TControl* a, TControl* b) { return a->fTabOrder < b->fTabOrder; });
  for (int i = 1; i < list.size(); ++i) QWidget::setTabOrder(list[i - 1]->fSelf, list[i]->fSelf);
}

bool TControl::CanFocus() const {
  if (!fSelf->isVisible() || !fSelf->isEnabled()) return false;
  return fSelf->focusPolicy() != Qt::NoFocus;
}

bool TControl::Focused() const { return fSelf->hasFocus(); }

void TControl::SetFocus() {
  if (QWidget* w = fSelf->window(); w && !w->isActiveWindow()) w->activateWindow();
  fSelf->setFocus(Qt::OtherFocusReason);
}

void TControl::Repaint() { fSelf->update(); }

static bool WindowSwitch(void* aFocusEvent) {
  const Qt::FocusReason r = static_cast<QFocusEvent*>(aFocusEvent)->reason();
  return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
}

// Each part once: a property marks the watched ones.
void TControl::AdoptParts(QWidget* aWidget) {
  for (QObject* o : aWidget->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow() || Of(w)) continue;
    if (!w->property("vclPart").toBool()) {
      w->setProperty("vclPart", true);
      w->installEventFilter(fFilter);
      w->setMouseTracking(true);
    }
    AdoptParts(w);
  }
}

TControl* TControl::OwnerOf(QObject* aObject) {
  for (QObject* o = aObject; o; o = o->parent()) {
    if (TControl* c = Of(o)) return c;
    if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) return nullptr;
  }
  return nullptr;
}

int ShiftOf(int aQtModifiers) {
  int shift = 0;
  if (aQtModifiers & Qt::ShiftModifier) shift |= ssShift;
  if (aQtModifiers & Qt::AltModifier) shift |= ssAlt;
  if (aQtModifiers & Qt::ControlModifier) shift |= ssCtrl;
  return shift;
}

bool TControl::DoKey(QKeyEvent* aEvent) {
  if (fInKey) return false;
  int key = aEvent->key();
  if (OnKeyDown) {
    OnKeyDown(this, key, ShiftOf(int(aEvent->modifiers())));
    if (key == 0) return true;
  }
  if (!OnKeyPress || aEvent->text().isEmpty()) return false;
  const QChar typed = aEvent->text().at(0);
  QChar ch = typed;
  OnKeyPress(this, ch);
  if (ch.isNull()) return true;
  if (ch == typed) return false;
  // Another character: the control gets that one instead.
  fInKey = true;
  QKeyEvent replaced(QEvent::KeyPress, ch.toUpper().unicode(), aEvent->modifiers(), QString(ch));
  QCoreApplication::sendEvent(fSelf, &replaced);
  fInKey = false;
  return true;
}

// The suite's toolkit tells a move to the control under the pointer only: a
// move over a child control is the child's, one over a part (viewport, header)
// the owner's; disabled controls leave theirs to the control below.
bool TControl::HandleMouseMove(QWidget* aWatched, void* aEvent) {
  if (!OnMouseMove || !fSelf->isEnabled()) return false;
  auto* e = static_cast<QMouseEvent*>(aEvent);
  const QPoint at = e->position().toPoint();
  TControl* owner = this;
  if (QWidget* hit = aWatched->childAt(at)) {
    owner = OwnerOf(hit);
    while (owner && owner != this && !owner->fSelf->isEnabled()) owner = owner->Parent();
  }
  if (owner != this) return false;
  // In client coordinates: a scrolling control's border is outside them (its
  // headers inside); a panel's bevel is inside, as the suite's controls count.
  QPoint p = aWatched->mapTo(fSelf, at);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(fSelf))
    p -= QPoint(area->frameWidth(), area->frameWidth());
  OnMouseMove(this, p.x(), p.y());
  return false;
}

bool TControl::HandleEvent(QObject* aWatched, int aType, void* aEvent) {
  if (aWatched != fSelf) {
    // A part of the control: only its mouse moves matter.
    if (QEvent::Type(aType) == QEvent::MouseMove)
      return HandleMouseMove(static_cast<QWidget*>(aWatched), aEvent);
    return false;
  }
  switch (QEvent::Type(aType)) {
    case QEvent::ToolTip: {
      auto* e = static_cast<QHelpEvent*>(aEvent);
      if (fHint.isEmpty() || !ShowHint()) {
        QToolTip::hideText();
      } else {
        QToolTip::showText(e->globalPos(), fHint, fSelf, QRect(), HintTiming().HidePause);
      }
      return true;
    }
    // The window losing or regaining the activation leaves the focus where it is.
    case QEvent::FocusIn:
      if (OnEnter && !WindowSwitch(aEvent)) OnEnter(this);
      return false;
    case QEvent::FocusOut:
      if (OnExit && !WindowSwitch(aEvent)) OnExit(this);
      return false;
    case QEvent::Polish:
    case QEvent::ChildPolished:
      AdoptParts(fSelf);
      return false;
    case QEvent::KeyPress: {
      // A window that routes keys calls DoKey itself, after its key preview.
      if (TWindowLink* w = WindowLinkOf(fSelf); w && w->RoutesKeys()) return false;
      return DoKey(static_cast<QKeyEvent*>(aEvent));
    }
    case QEvent::Enter:
      if (OnMouseEnter) OnMouseEnter(this);
      return false;
    case QEvent::MouseMove:
      return HandleMouseMove(fSelf, aEvent);
    case QEvent::Move:
    case QEvent::Resize:
      if (fOuterWanted.isValid() && fSelf->isWindow() &&
          fSelf->frameGeometry() != fSelf->geometry()) {
        const QSize frame = fSelf->frameGeometry().size() - fSelf->size();
        const QSize wanted = fOuterWanted;
        fOuterWanted = QSize();
        fSelf->resize(std::max(0, wanted.width() - frame.width()),
                      std::max(0, wanted.height() - frame.height()));
      }
      return false;
    default:
      return false;
  }
}

QWidget* ParentFor(TComponent* aOwner, QWidget* aParent) {
  return aParent ? aParent : dynamic_cast<QWidget*>(aOwner);
}

// --- accelerators -----------------------------------------------------------------------

QString StripAccelerator(const QString& aCaption) {
  QString out;
  for (int i = 0; i < aCaption.size(); ++i) {
    if (aCaption[i] == '&' && i + 1 < aCaption.size())
      ++i;
    else if (aCaption[i] == '&')
      continue;
    out += aCaption[i];
  }
  return out;
}

QChar AcceleratorOf(const QString& aCaption) {
  for (int i = 0; i + 1 < aCaption.size(); ++i) {
    if (aCaption[i] != '&') continue;
    if (aCaption[i + 1] != '&') return aCaption[i + 1];
    ++i;
  }
  return QChar();
}

}  // namespace vcl
