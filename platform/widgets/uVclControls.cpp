/*
 * Implements the kit's concrete controls, each a Qt widget class joined to a TControl by passing
 * ParentFor(aOwner, aParent) to the widget and `this` to the control part. Setters store the
 * suite-side property in a field, then push it into Qt state (palette, alignment, margins, check
 * state, pixmap) through an Apply, Refresh or Fit helper, so the field and the widget stay in
 * step. Qt signals and event overrides are turned into the suite's OnClick and OnChange callbacks,
 * each run only when the std::function is set. Panels paint their own bevels with the shared
 * helpers in the anonymous namespace, one pixel per cut.
 */
#include "platform/widgets/uVclControls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace vcl {

namespace {

// Each bevel cut other than bvNone takes exactly one pixel, so a panel with both an outer and an
// inner cut keeps a 2-pixel margin on every side.
int BevelWidth(TBevelCut aBevel) { return aBevel == bvNone ? 0 : 1; }

// Draws one bevel ring on the rectangle's edge, then shrinks aRect by a pixel on each side so the
// next ring or the contents fall inside it. Raised puts light on the top and left and dark on the
// bottom and right; lowered swaps them. bvSpace draws nothing but still takes its pixel.
void DrawBevel(QPainter& aPainter, QRect& aRect, TBevelCut aBevel, const QPalette& aPalette) {
  if (aBevel == bvNone) return;
  if (aBevel != bvSpace) {
    const QColor light = aPalette.color(QPalette::Light);
    const QColor dark = aPalette.color(QPalette::Dark);
    const QColor topLeft = aBevel == bvRaised ? light : dark;
    const QColor bottomRight = aBevel == bvRaised ? dark : light;
    aPainter.setPen(topLeft);
    aPainter.drawLine(aRect.topLeft(), aRect.topRight());
    aPainter.drawLine(aRect.topLeft(), aRect.bottomLeft());
    aPainter.setPen(bottomRight);
    aPainter.drawLine(aRect.bottomLeft(), aRect.bottomRight());
    aPainter.drawLine(aRect.topRight(), aRect.bottomRight());
  }
  aRect.adjust(1, 1, -1, -1);
}

}  // namespace

// --- panel ------------------------------------------------------------------------------

TPanel::TPanel(TComponent* aOwner, QWidget* aParent)
    : QFrame(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  // Qt's own frame is turned off; the panel paints its bevels in paintEvent and reserves their
  // room through ApplyBevels' margins.
  setFrameShape(QFrame::NoFrame);
  ApplyBevels();
}

void TPanel::SetCaption(const QString& aCaption) {
  fCaption = aCaption;
  update();
}

void TPanel::SetBevelOuter(TBevelCut aBevel) {
  fBevelOuter = aBevel;
  ApplyBevels();
}

void TPanel::SetBevelInner(TBevelCut aBevel) {
  fBevelInner = aBevel;
  ApplyBevels();
}

void TPanel::ApplyBevels() {
  // For example, a raised outer and a lowered inner cut give m = 2, so contentsRect, where the
  // caption is centred, lies inside both rings.
  const int m = BevelWidth(fBevelOuter) + BevelWidth(fBevelInner);
  setContentsMargins(m, m, m, m);
  update();
}

void TPanel::SetParentBackground(bool aValue) {
  fParentBackground = aValue;
  ApplyColor();
}

void TPanel::ApplyColor() {
  QPalette p = palette();
  // The Window role takes the set colour only when the parent colour is off and a valid colour is
  // set; otherwise the inherited palette stays.
  if (!ParentColor() && Color().isValid()) p.setColor(QPalette::Window, Color());
  setPalette(p);
  // With the parent background on, nothing is filled and the parent shows through.
  setAutoFillBackground(!fParentBackground);
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect r = rect();
  r.adjust(0, 0, -1, -1);
  DrawBevel(painter, r, fBevelOuter, palette());
  DrawBevel(painter, r, fBevelInner, palette());
  if (fCaption.isEmpty()) return;
  painter.setPen(palette().color(QPalette::WindowText));
  // The caption is centred in the contents rectangle, inside the bevel margins; CR LF becomes LF
  // so it breaks once.
  painter.drawText(contentsRect(), Qt::AlignCenter, QString(fCaption).replace("\r\n", "\n"));
}

void TPanel::mouseReleaseEvent(QMouseEvent* aEvent) {
  QFrame::mouseReleaseEvent(aEvent);
  // OnClick runs only when the release lands inside the panel, so a press dragged off the panel
  // does not click.
  if (OnClick && rect().contains(aEvent->position().toPoint())) OnClick(this);
}

// --- label ------------------------------------------------------------------------------

TLabel::TLabel(TComponent* aOwner, QWidget* aParent)
    : QLabel(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  // Pushes the default alignment and colour fields into the QLabel before any setter runs.
  ApplyAlignment();
  ApplyColor();
}

// CR LF breaks a caption's line as LF does.
void TLabel::SetCaption(const QString& aCaption) {
  fCaption = aCaption;
  // Only the displayed text has CR LF turned into LF; fCaption keeps the caption as given.
  setText(QString(aCaption).replace("\r\n", "\n"));
  Fit();
}

void TLabel::mouseReleaseEvent(QMouseEvent* aEvent) {
  QLabel::mouseReleaseEvent(aEvent);
  if (OnClick && rect().contains(aEvent->position().toPoint())) OnClick(this);
}

void TLabel::SetAutoSize(bool aValue) {
  fAutoSize = aValue;
  Fit();
}

void TLabel::Fit() {
  // adjustSize resizes the label to its size hint; with AutoSize off the bounds stay as set.
  if (fAutoSize) adjustSize();
}

// A label sizing itself follows its font (a scaled one, a parent's) as it
// follows its caption.
void TLabel::changeEvent(QEvent* aEvent) {
  QLabel::changeEvent(aEvent);
  if (aEvent->type() == QEvent::FontChange) Fit();
  // Enabling and palette changes, including those inherited from a parent, are reconciled with the
  // label's own flag.
  if (aEvent->type() == QEvent::EnabledChange || aEvent->type() == QEvent::PaletteChange)
    KeepTextColour();
}

// Qt greys a label on a disabled panel; the suite's labels are greyed only by
// their own flag, so the text of a disabled panel keeps its colour.
void TLabel::KeepTextColour() {
  // setPalette below raises a PaletteChange that comes back through changeEvent; the flag stops
  // that re-entry.
  if (fKeepingColour) return;
  fKeepingColour = true;
  QPalette p = palette();
  // An enabled label on a disabled parent is painted from Qt's Disabled group, so that group's
  // text colour is set to the active one; a label disabled itself gets the application's disabled
  // colour back.
  const QColor wanted =
      Enabled() ? p.color(QPalette::Active, QPalette::WindowText)
                : QApplication::palette(this).color(QPalette::Disabled, QPalette::WindowText);
  // The palette is set only when the colour differs, so a call with nothing to change raises no
  // further events.
  if (p.color(QPalette::Disabled, QPalette::WindowText) != wanted) {
    p.setColor(QPalette::Disabled, QPalette::WindowText, wanted);
    setPalette(p);
  }
  fKeepingColour = false;
}

void TLabel::SetTransparent(bool aValue) {
  fTransparent = aValue;
  ApplyColor();
}

void TLabel::ApplyColor() {
  QPalette p = palette();
  if (!ParentColor() && Color().isValid()) p.setColor(QPalette::Window, Color());
  setPalette(p);
  // A transparent label fills no background, whatever colour its palette carries.
  setAutoFillBackground(!fTransparent);
}

void TLabel::SetLayout(TTextLayout aLayout) {
  fLayout = aLayout;
  ApplyAlignment();
}

void TLabel::SetAlignment(TAlignment aAlignment) {
  fAlignment = aAlignment;
  ApplyAlignment();
}

void TLabel::SetWordWrap(bool aValue) {
  setWordWrap(aValue);
  Fit();
}

void TLabel::ApplyAlignment() {
  // Horizontal placement comes from TAlignment and vertical from TTextLayout, falling back to left
  // and top; taCenter with tlBottom gives AlignHCenter | AlignBottom.
  Qt::Alignment a = fAlignment == taCenter         ? Qt::AlignHCenter
                    : fAlignment == taRightJustify ? Qt::AlignRight
                                                   : Qt::AlignLeft;
  a |= fLayout == tlCenter   ? Qt::AlignVCenter
       : fLayout == tlBottom ? Qt::AlignBottom
                             : Qt::AlignTop;
  setAlignment(a);
}

// --- buttons ----------------------------------------------------------------------------

TButton::TButton(TComponent* aOwner, QWidget* aParent)
    : QPushButton(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  // Without auto-default, a button in a dialog does not become the default button merely by taking
  // the focus.
  setAutoDefault(false);
  // OnClick runs first, then a nonzero ModalResult goes to the window the button sits on; on a
  // widget that is no kit window it is dropped.
  QObject::connect(this, &QPushButton::clicked, [this] {
    if (OnClick) OnClick(this);
    if (ModalResult != 0)
      if (TWindowLink* w = WindowLinkOf(this)) w->SetModalResult(ModalResult);
  });
}

TBitBtn::TBitBtn(TComponent* aOwner, QWidget* aParent) : TButton(aOwner, aParent) {}

void TBitBtn::SetGlyph(const QPixmap& aGlyph) {
  fGlyph = aGlyph;
  setIcon(QIcon(aGlyph));
  // The icon size follows the glyph so it is drawn unscaled; a null glyph leaves the last icon
  // size in place.
  if (!aGlyph.isNull()) setIconSize(aGlyph.size());
}

// Qt puts the picture after the text when the button runs right to left.
TButtonLayout TBitBtn::Layout() const {
  return layoutDirection() == Qt::RightToLeft ? blGlyphRight : blGlyphLeft;
}

void TBitBtn::SetLayout(TButtonLayout aLayout) {
  // Right-to-left mirrors the whole button, which moves the icon to the text's right.
  setLayoutDirection(aLayout == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

TSpeedButton::TSpeedButton(TComponent* aOwner, QWidget* aParent)
    : QToolButton(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  // Speed buttons are flat until hovered, never take the focus and show text beside the glyph.
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QObject::connect(this, &QToolButton::clicked, [this] {
    // Clicking a down grouped button unchecks it through Qt's toggling; without AllowAllUp it is
    // put down again, so the group keeps a button down. SetDown then raises the others before
    // OnClick sees the settled state.
    if (fGroupIndex != 0 && !isChecked() && !AllowAllUp) setChecked(true);
    if (isChecked() && fGroupIndex != 0) SetDown(true);
    if (OnClick) OnClick(this);
  });
}

void TSpeedButton::SetGlyph(const QPixmap& aGlyph) {
  fGlyph = aGlyph;
  setIcon(QIcon(aGlyph));
  if (!aGlyph.isNull()) setIconSize(aGlyph.size());
}

void TSpeedButton::SetGroupIndex(int aValue) {
  fGroupIndex = aValue;
  // Only grouped buttons are checkable; index 0 leaves a plain push button, which SetDown ignores.
  setCheckable(aValue != 0);
}

// One button of a group down puts the others of the group up.
void TSpeedButton::SetDown(bool aValue) {
  if (fGroupIndex == 0) return;
  setChecked(aValue);
  if (!aValue || !parentWidget()) return;
  // Only direct children of the same parent with the same group index are raised; equal indexes on
  // other parents stay independent.
  for (TSpeedButton* b : parentWidget()->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly))
    if (b != this && b->fGroupIndex == fGroupIndex) b->setChecked(false);
}

// --- edit and memo -----------------------------------------------------------------------

TEdit::TEdit(TComponent* aOwner, QWidget* aParent)
    : QLineEdit(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  // textChanged fires for setText from code as well as for typing, so OnChange runs in both cases.
  QObject::connect(this, &QLineEdit::textChanged, [this] {
    if (OnChange) OnChange(this);
  });
}

// With nothing selected the caret position is the selection start.
int TEdit::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TEdit::SetSelection(int aStart, int aLength) {
  const int n = int(text().size());
  const int start = std::clamp(aStart, 0, n);
  // Both values are clamped to the text: with "hello" (n = 5), SetSelection(3, 10) selects 3..5
  // and SetSelection(-1, 2) selects 0..2. A length of 0 or less just places the caret at start.
  setSelection(start, std::clamp(aLength, 0, n - start));
  if (aLength <= 0) setCursorPosition(start);
}

void TEdit::focusInEvent(QFocusEvent* aEvent) {
  QLineEdit::focusInEvent(aEvent);
  // Qt selects on tab focus by itself; without auto-select the caret stays put.
  if (!AutoSelect && aEvent->reason() == Qt::TabFocusReason) deselect();
}

TMemo::TMemo(TComponent* aOwner, QWidget* aParent)
    : QPlainTextEdit(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  // A new memo has both scroll bars always off.
  SetScrollBars(ssNone);
  QObject::connect(this, &QPlainTextEdit::textChanged, [this] {
    if (OnChange) OnChange(this);
  });
}

void TMemo::SetText(const QString& aText) {
  QString t = aText;
  // CR LF is replaced before a lone CR; the other order would turn each CR LF into two line
  // breaks.
  t.replace("\r\n", "\n").replace('\r', '\n');
  setPlainText(t);
}

void TMemo::AddText(const QString& aText) {
  QString t = aText;
  t.replace("\r\n", "\n").replace('\r', '\n');
  // An empty memo takes the text as its whole content; otherwise appendPlainText adds it as a new
  // paragraph after the last.
  if (toPlainText().isEmpty())
    setPlainText(t);
  else
    appendPlainText(t);
}

QStringList TMemo::Lines() const {
  QStringList lines = toPlainText().split('\n');
  // An empty memo yields no lines rather than one empty line; a trailing LF still yields a final
  // empty entry, so "a\n" gives "a" and "".
  if (lines.size() == 1 && lines[0].isEmpty()) return {};
  return lines;
}

// Laid out here with the box's own width and font, so the count does not wait
// for the widget's lazy layout.
int TMemo::DisplayedLineCount() const {
  // The viewport's size is settled only when shown; the control's own is not.
  int inner = contentsRect().width();
  // Only an always-on vertical bar takes width; SetScrollBars sets no as-needed policy.
  if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
    inner -= verticalScrollBar()->sizeHint().width();
  const qreal margin = document()->documentMargin();
  // The document margin is taken off both sides, and the width is kept at least 1 pixel so a box
  // narrower than its margins still lays out.
  const qreal width = std::max<qreal>(1, inner - 2 * margin);
  int count = 0;
  for (const QString& line : toPlainText().split('\n')) {
    // Without word wrap each paragraph counts one line, and an empty paragraph always counts one.
    if (!WordWrap() || line.isEmpty()) {
      ++count;
      continue;
    }
    QTextLayout layout(line, font());
    QTextOption option;
    // Breaks at word boundaries, or inside a word too long for the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Each line the layout creates at that width counts once; a paragraph twice the width counts
    // about two.
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
      l.setLineWidth(width);
      ++count;
    }
    layout.endLayout();
  }
  return count;
}

void TMemo::SetScrollBars(TScrollStyle aStyle) {
  fScrollBars = aStyle;
  const bool v = aStyle == ssVertical || aStyle == ssBoth;
  const bool h = aStyle == ssHorizontal || aStyle == ssBoth;
  // Each bar is either always shown or always hidden.
  setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetWordWrap(bool aValue) {
  // Wrapping breaks at the widget's width; without it lines stay whole and run past the right
  // edge.
  setLineWrapMode(aValue ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// With no selection selectionStart equals the caret position.
int TMemo::SelStart() const { return textCursor().selectionStart(); }

void TMemo::SetSelection(int aStart, int aLength) {
  QTextCursor c = textCursor();
  // The anchor goes to the clamped start and the caret to the clamped end, so a negative length
  // selects backwards: SetSelection(5, -2) selects 3..5 with the caret at 3.
  c.setPosition(std::clamp(aStart, 0, int(toPlainText().size())));
  c.setPosition(std::clamp(aStart + aLength, 0, int(toPlainText().size())),
                QTextCursor::KeepAnchor);
  setTextCursor(c);
  // Scrolls so the caret is in view after the move.
  ensureCursorVisible();
}

// --- drop-down list ---------------------------------------------------------------------

TComboBox::TComboBox(TComponent* aOwner, QWidget* aParent)
    : QComboBox(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  // With NoInsert, pressing Return in an editable box does not add the typed text as a new item.
  setInsertPolicy(QComboBox::NoInsert);
  // activated comes from the user's pick (mouse, keys, wheel) only.
  QObject::connect(this, &QComboBox::activated, [this] {
    if (OnChange) OnChange(this);
  });
  // Paints the face with the default colour before any setter runs.
  ApplyColor();
}

// The typed text goes with the style change; its own signal reports typing only.
void TComboBox::SetStyle(TComboStyle aStyle) {
  // An unchanged style returns at once, so an editable box never gets a second textEdited
  // connection.
  if (aStyle == Style()) return;
  // Text and prompt are read before setEditable, which creates or removes the line edit; turning
  // pick-only, the text then follows the current item.
  const QString text = currentText();
  const QString hint = placeholderText();
  setEditable(aStyle == csDropDown);
  if (aStyle == csDropDown) {
    lineEdit()->setPlaceholderText(hint);
    setEditText(text);
    // textEdited fires only for the user's typing, not for setEditText, so restoring the text
    // above raises no OnChange.
    QObject::connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
      if (OnChange) OnChange(this);
    });
  }
  // Applied again because a newly created line edit starts with its own palette.
  ApplyColor();
}

void TComboBox::SetTextHint(const QString& aText) {
  setPlaceholderText(aText);
  // An editable box shows its line edit's prompt, so both carry the text.
  if (lineEdit()) lineEdit()->setPlaceholderText(aText);
}

int TComboBox::SelStart() const {
  // A pick-only box has no line edit, so its selection is empty at 0.
  if (!lineEdit()) return 0;
  return lineEdit()->hasSelectedText() ? lineEdit()->selectionStart()
                                       : lineEdit()->cursorPosition();
}

int TComboBox::SelLength() const { return lineEdit() ? int(lineEdit()->selectedText().size()) : 0; }

void TComboBox::SetSelection(int aStart, int aLength) {
  QLineEdit* e = lineEdit();
  if (!e) return;
  const int n = int(e->text().size());
  const int start = std::clamp(aStart, 0, n);
  e->setSelection(start, std::clamp(aLength, 0, n - start));
  if (aLength <= 0) e->setCursorPosition(start);
}

// The face of a pick-only list is painted with the button role, an editable
// one's with the base role: both carry the colour, the window colour by default.
void TComboBox::ApplyColor() {
  QPalette p = palette();
  // A colour set with the parent colour off wins; otherwise the application's Base colour is used,
  // so Base and Button always match.
  const QColor c = !ParentColor() && TControl::Color().isValid()
                       ? TControl::Color()
                       : QApplication::palette(this).color(QPalette::Base);
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Button, c);
  setPalette(p);
  if (lineEdit()) lineEdit()->setPalette(p);
}

// The style shades a pick-only list's face as a button; the suite's lists show
// their colour flat behind the text, as input fields do.
void TComboBox::paintEvent(QPaintEvent* aEvent) {
  // Qt paints first; for a pick-only box the field is filled again with Base over the button
  // shading and the label drawn on top.
  QComboBox::paintEvent(aEvent);
  if (isEditable()) return;
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  painter.fillRect(field, palette().color(QPalette::Base));
  // With nothing chosen the prompt stands in the field, as Qt's own painting does.
  if (currentIndex() < 0 && !placeholderText().isEmpty()) {
    // The prompt is drawn in the palette's placeholder colour in place of the item text.
    option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    option.currentText = placeholderText();
  }
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

QStringList TComboBox::Items() const {
  QStringList items;
  for (int i = 0; i < count(); ++i) items << itemText(i);
  return items;
}

void TComboBox::SetItems(const QStringList& aItems) {
  clear();
  addItems(aItems);
  SortItems();
  // After new items nothing is chosen, and Sorted puts them in order first.
  setCurrentIndex(-1);
}

void TComboBox::AddItem(const QString& aItem) {
  addItem(aItem);
  // The whole list is sorted again on each addition, keeping the chosen item by its text.
  SortItems();
}

void TComboBox::ClearItems() { clear(); }

void TComboBox::SetItemIndex(int aIndex) {
  // An index out of range chooses nothing; an editable box then also clears its text.
  setCurrentIndex(aIndex >= 0 && aIndex < count() ? aIndex : -1);
  if (currentIndex() < 0 && isEditable()) setEditText(QString());
}

// A drop-down list shows the matching item; an editable one takes any text.
void TComboBox::SetText(const QString& aText) {
  // MatchFixedString is an exact match ignoring case, so "abc" chooses "ABC"; a pick-only box with
  // no match keeps its choice.
  const int i = findText(aText, Qt::MatchFixedString);
  if (i >= 0)
    setCurrentIndex(i);
  else if (isEditable())
    setEditText(aText);
}

void TComboBox::SetSorted(bool aValue) {
  fSorted = aValue;
  SortItems();
}

void TComboBox::SortItems() {
  if (!fSorted) return;
  // The current item is remembered by text, and the first case-insensitive match is chosen again
  // after clear; an empty text leaves nothing chosen. stable_sort keeps items equal but for case
  // in their order.
  const QString current = currentText();
  QStringList items = Items();
  std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  clear();
  addItems(items);
  setCurrentIndex(current.isEmpty() ? -1 : findText(current, Qt::MatchFixedString));
}

// --- tick box, radio controls, list box ----------------------------------------------

TCheckBox::TCheckBox(TComponent* aOwner, QWidget* aParent)
    : QCheckBox(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  // clicked fires only for the user's toggles; SetChecked runs OnClick itself for changes from
  // code.
  QObject::connect(this, &QCheckBox::clicked, [this] {
    if (OnClick) OnClick(this);
  });
}

void TCheckBox::SetChecked(bool aValue) {
  // Setting the state it already has does nothing; a real change runs OnClick as a click would.
  if (aValue == isChecked()) return;
  setChecked(aValue);
  if (OnClick) OnClick(this);
}

void TRadioButton::SetChecked(bool aValue) {
  if (aValue == isChecked()) return;
  setChecked(aValue);
  // OnClick runs only when the button becomes checked; siblings unchecked by Qt's exclusivity get
  // no call.
  if (aValue && OnClick) OnClick(this);
}

TRadioButton::TRadioButton(TComponent* aOwner, QWidget* aParent)
    : QRadioButton(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  QObject::connect(this, &QRadioButton::clicked, [this] {
    if (OnClick) OnClick(this);
  });
}

TGroupBox::TGroupBox(TComponent* aOwner, QWidget* aParent)
    : QGroupBox(ParentFor(aOwner, aParent)), TControl(aOwner, this) {}

TRadioGroup::TRadioGroup(TComponent* aOwner, QWidget* aParent)
    : QGroupBox(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  // The group owns a vertical layout; SetItems stacks its buttons in it in item order.
  new QVBoxLayout(this);
}

QStringList TRadioGroup::Items() const {
  QStringList items;
  for (QRadioButton* b : fButtons) items << b->text();
  return items;
}

void TRadioGroup::SetItems(const QStringList& aItems) {
  // The old buttons are deleted, and the new ones start unchecked, so ItemIndex is -1 afterwards.
  qDeleteAll(fButtons);
  fButtons.clear();
  for (const QString& item : aItems) {
    auto* b = new QRadioButton(item, this);
    layout()->addWidget(b);
    QObject::connect(b, &QRadioButton::clicked, [this] {
      if (OnClick) OnClick(this);
    });
    fButtons.append(b);
  }
}

int TRadioGroup::ItemIndex() const {
  for (int i = 0; i < fButtons.size(); ++i)
    if (fButtons[i]->isChecked()) return i;
  return -1;
}

void TRadioGroup::SetItemIndex(int aIndex) {
  for (int i = 0; i < fButtons.size(); ++i) {
    // Exclusivity is off for each change because Qt does not uncheck the checked button of an
    // exclusive set on setChecked(false); so -1 or any out-of-range index leaves every button
    // unchecked.
    fButtons[i]->setAutoExclusive(false);
    fButtons[i]->setChecked(i == aIndex);
    fButtons[i]->setAutoExclusive(true);
  }
}

TListBox::TListBox(TComponent* aOwner, QWidget* aParent)
    : QListWidget(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  // itemClicked fires for clicks on an item, not on empty space or for changes from code.
  QObject::connect(this, &QListWidget::itemClicked, [this] {
    if (OnClick) OnClick(this);
  });
}

QStringList TListBox::Items() const {
  QStringList items;
  for (int i = 0; i < count(); ++i) items << item(i)->text();
  return items;
}

void TListBox::SetItems(const QStringList& aItems) {
  clear();
  addItems(aItems);
}

void TListBox::AddItem(const QString& aItem) { addItem(aItem); }

void TListBox::SetSorted(bool aValue) {
  // With sorting on, the items already there are put in ascending order; turning it off keeps the
  // current order.
  setSortingEnabled(aValue);
  if (aValue) sortItems();
}

// --- scroll box, pages, grid --------------------------------------------------------------

TScrollBox::TScrollBox(TComponent* aOwner, QWidget* aParent)
    : QScrollArea(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  // The plain content widget holds the children; it starts empty and keeps the size it is given
  // instead of following the viewport.
  setWidget(new QWidget());
  widget()->resize(0, 0);
  setWidgetResizable(false);
}

TTabSheet::TTabSheet(TComponent* aOwner, TPageControl* aPageControl)
    : QWidget(aPageControl), TControl(aOwner, this), fPageControl(aPageControl) {
  // A sheet adds its tab with no text, which SetCaption fills; without a page control it has no
  // parent widget.
  if (fPageControl) fPageControl->addTab(this, QString());
}

void TTabSheet::SetCaption(const QString& aCaption) {
  fCaption = aCaption;
  // The tab is found by widget, so the caption reaches the right tab after tabs move.
  if (fPageControl) fPageControl->setTabText(PageIndex(), aCaption);
}

int TTabSheet::PageIndex() const { return fPageControl ? fPageControl->indexOf(this) : -1; }

bool TTabSheet::TabVisible() const {
  // A sheet without a page control is never counted as visible.
  return fPageControl && fPageControl->isTabVisible(PageIndex());
}

void TTabSheet::SetTabVisible(bool aValue) {
  if (fPageControl) fPageControl->setTabVisible(PageIndex(), aValue);
}

TPageControl::TPageControl(TComponent* aOwner, QWidget* aParent)
    : QTabWidget(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  // currentChanged fires for changes from code too, including the first tab added.
  QObject::connect(this, &QTabWidget::currentChanged, [this] {
    if (OnChange) OnChange(this);
  });
}

TTabSheet* TPageControl::Pages(int aIndex) const {
  // Null for an index out of range or a page that is no TTabSheet.
  return dynamic_cast<TTabSheet*>(widget(aIndex));
}
TTabSheet* TPageControl::ActivePage() const { return dynamic_cast<TTabSheet*>(currentWidget()); }
void TPageControl::SetActivePage(TTabSheet* aPage) { setCurrentWidget(aPage); }

TStringGrid::TStringGrid(TComponent* aOwner, QWidget* aParent)
    : QTableWidget(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  // A new grid has 5 columns and 5 rows and shows no headers.
  setColumnCount(5);
  setRowCount(5);
  horizontalHeader()->hide();
  verticalHeader()->hide();
}

QString TStringGrid::Cells(int aCol, int aRow) const {
  // Cells take the column first, Qt's item the row first; a cell never written reads as an empty
  // string.
  const QTableWidgetItem* i = item(aRow, aCol);
  return i ? i->text() : QString();
}

void TStringGrid::SetCells(int aCol, int aRow, const QString& aText) {
  // Writes outside the grid are ignored; a cell's item is created on its first write.
  if (aCol < 0 || aRow < 0 || aCol >= columnCount() || aRow >= rowCount()) return;
  if (QTableWidgetItem* i = item(aRow, aCol))
    i->setText(aText);
  else
    setItem(aRow, aCol, new QTableWidgetItem(aText));
}

// --- image, shape, progress, splitter, up-down -----------------------------------------

TImage::TImage(TComponent* aOwner, QWidget* aParent)
    : QLabel(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

bool TImage::LoadFromFile(const QString& aNativePath) {
  QPixmap p;
  // A file that fails to load returns false and keeps the current picture.
  if (!p.load(aNativePath)) return false;
  SetPicture(p);
  return true;
}

void TImage::SetPicture(const QPixmap& aPicture) {
  fPicture = aPicture;
  Refresh();
}

void TImage::SetStretch(bool aValue) {
  fStretch = aValue;
  Refresh();
}

void TImage::SetProportional(bool aValue) {
  fProportional = aValue;
  Refresh();
}

void TImage::SetCenter(bool aValue) {
  fCenter = aValue;
  setAlignment(aValue ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
}

void TImage::Refresh() {
  // A null picture clears the label.
  if (fPicture.isNull()) {
    clear();
    return;
  }
  if (fStretch)
    setPixmap(fPicture.scaled(size(), fProportional ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio,
                              Qt::SmoothTransformation));
  else
    setPixmap(fPicture);
}

void TImage::resizeEvent(QResizeEvent* aEvent) {
  QLabel::resizeEvent(aEvent);
  // Each resize scales the original again, so quality is not lost through repeated scaling.
  if (fStretch) Refresh();
}

void TImage::mouseReleaseEvent(QMouseEvent* aEvent) {
  QLabel::mouseReleaseEvent(aEvent);
  if (OnClick && rect().contains(aEvent->position().toPoint())) OnClick(this);
}

TShape::TShape(TComponent* aOwner, QWidget* aParent)
    : QWidget(ParentFor(aOwner, aParent)), TControl(aOwner, this) {}

void TShape::SetShape(TShapeType aShape) {
  fShape = aShape;
  update();
}

void TShape::SetBrushColor(const QColor& aColor) {
  fBrush = aColor;
  update();
}

void TShape::SetPenColor(const QColor& aColor) {
  fPen = aColor;
  update();
}

void TShape::SetPenWidth(int aWidth) {
  // Negative widths become 0, which draws no outline.
  fPenWidth = std::max(0, aWidth);
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(fPenWidth > 0 ? QPen(fPen, fPenWidth) : QPen(Qt::NoPen));
  painter.setBrush(fBrush);
  // The outline is inset by half its width so thick pens stay inside the widget: width 3 insets
  // the left and top by 1 and the right and bottom by 2.
  QRect r =
      rect().adjusted(fPenWidth / 2, fPenWidth / 2, -(fPenWidth + 1) / 2, -(fPenWidth + 1) / 2);
  if (fShape == stSquare || fShape == stRoundSquare || fShape == stCircle) {
    // Square kinds use the largest centred square: a 100x60 area gives a 60x60 square starting 20
    // pixels in.
    const int side = std::min(r.width(), r.height());
    r = QRect(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
  }
  switch (fShape) {
    case stRoundRect:
    case stRoundSquare:
      // Corner radii are 25% of the shape's size.
      painter.drawRoundedRect(r, 25, 25, Qt::RelativeSize);
      break;
    case stEllipse:
    case stCircle:
      painter.drawEllipse(r);
      break;
    default:
      painter.drawRect(r);
  }
}

TProgressBar::TProgressBar(TComponent* aOwner, QWidget* aParent)
    : QProgressBar(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  // A new bar runs from 0 to 100, starts at 0 and shows no percentage text.
  setRange(0, 100);
  setValue(0);
  setTextVisible(false);
}

TSplitter::TSplitter(TComponent* aOwner, QWidget* aParent)
    : QFrame(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  // A new splitter docks left and is 3 pixels wide.
  SetAlign(alLeft);
  SetWidth(3);
}

// The neighbour: the control of the same alignment whose edge touches the splitter.
TControl* TSplitter::Neighbour() const {
  if (!parentWidget()) return nullptr;
  // The first visible control with the splitter's alignment and a touching edge wins: a left
  // splitter at Left 120 finds a left panel at 0 with width 120.
  for (QObject* o : parentWidget()->children()) {
    TControl* c = Of(o);
    if (!c || c == this || c->Align() != Align() || !c->Visible()) continue;
    switch (Align()) {
      case alLeft:
        if (c->Left() + c->Width() == Left()) return c;
        break;
      case alRight:
        if (Left() + Width() == c->Left()) return c;
        break;
      case alTop:
        if (c->Top() + c->Height() == Top()) return c;
        break;
      case alBottom:
        if (Top() + Height() == c->Top()) return c;
        break;
      default:
        break;
    }
  }
  return nullptr;
}

void TSplitter::MoveBy(int aDelta) {
  TControl* n = Neighbour();
  if (!n || aDelta == 0) return;
  switch (Align()) {
    case alLeft:
      // A left or top neighbour grows as the splitter moves right or down; a right or bottom one
      // shrinks. No neighbour goes below MinSize.
      n->SetWidth(std::max(MinSize, n->Width() + aDelta));
      break;
    case alRight:
      n->SetWidth(std::max(MinSize, n->Width() - aDelta));
      break;
    case alTop:
      n->SetHeight(std::max(MinSize, n->Height() + aDelta));
      break;
    case alBottom:
      n->SetHeight(std::max(MinSize, n->Height() - aDelta));
      break;
    default:
      return;
  }
  // Realign places every aligned child again, so the splitter follows the neighbour's new edge.
  Realign(parentWidget());
  if (OnMoved) OnMoved(this);
}

void TSplitter::mousePressEvent(QMouseEvent* aEvent) {
  // Global coordinates keep the delta right while the splitter moves under the mouse.
  fDragStart = aEvent->globalPosition().toPoint();
}

void TSplitter::mouseMoveEvent(QMouseEvent* aEvent) {
  if (!(aEvent->buttons() & Qt::LeftButton)) return;
  const QPoint now = aEvent->globalPosition().toPoint();
  const bool horizontal = Align() == alLeft || Align() == alRight;
  // Each move applies only the change since the previous one, and fDragStart then moves to the
  // current point.
  MoveBy(horizontal ? now.x() - fDragStart.x() : now.y() - fDragStart.y());
  fDragStart = now;
}

TUpDown::TUpDown(TComponent* aOwner, QWidget* aParent)
    : QSpinBox(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  setRange(0, 100);
  // valueChanged fires for setValue from code too, so the associated edit always shows the value
  // and OnClick runs.
  QObject::connect(this, &QSpinBox::valueChanged, [this](int aValue) {
    if (fAssociate) fAssociate->setText(QString::number(aValue));
    if (OnClick) OnClick(this);
  });
}

void TUpDown::SetAssociate(TEdit* aEdit) {
  fAssociate = aEdit;
  // Associating an edit writes the current value into it at once.
  if (fAssociate) fAssociate->setText(QString::number(value()));
}

}  // namespace vcl
