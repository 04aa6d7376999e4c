#pragma once
// The window kit's base: components (name, owner, tag) and the control part
// shared by every visible kind (bounds, alignment, font, colour, hint, cursor,
// visibility, enabling, focus). Each kind is a Qt widget that is also a
// TControl, so a rule that speaks of "every label" is a dynamic_cast.

#include <QColor>
#include <QFont>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <typeinfo>

class QKeyEvent;
class QObject;
class QWidget;

namespace vcl {

class TComponent;
using TNotifyEvent = std::function<void(TComponent* aSender)>;

// A named thing owned by another component. The owner keeps its components in
// creation order and frees those still alive when it goes.
class TComponent {
 public:
  explicit TComponent(TComponent* aOwner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  QString Name() const { return fName; }
  virtual void SetName(const QString& aName) { fName = aName; }
  TComponent* Owner() const { return fOwner; }
  int ComponentCount() const { return int(fComponents.size()); }
  TComponent* Components(int aIndex) const { return fComponents.value(aIndex); }
  // The first owned component of that name (case ignored), null when none.
  TComponent* FindComponent(const QString& aName) const;
  int Tag = 0;

 private:
  QString fName;
  TComponent* fOwner = nullptr;
  QList<TComponent*> fComponents;
};

// The suite's docking: alTop, alBottom, alLeft, alRight, then alClient take
// their place from the parent's remaining client area, in that order.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum TCursor { crDefault, crArrow, crHourGlass, crAppStart, crHandPoint, crIBeam };

// Bevel drawn around an input control; flat ones keep their colours in the look rules.
enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };

// Key modifier set of key handlers.
enum TShiftFlag { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
// The set of Qt's keyboard modifiers.
int ShiftOf(int aQtModifiers);

// Key handlers: aKey a Qt::Key value, aShift a TShiftFlag set; setting aKey to
// 0 consumes the key. The press handler gets the typed character (0 consumes it).
using TKeyEvent = std::function<void(TComponent* aSender, int& aKey, int aShift)>;
using TKeyPressEvent = std::function<void(TComponent* aSender, QChar& aKey)>;

// The suite toolkit's control categories, which rules ask about (a control may
// be in several: a combo box is a windowed control and a list control).
enum TControlCategory {
  ccWinControl = 0x001,  // a control with a window of its own (may take the focus)
  ccCustomControl = 0x002,
  ccButtonControl = 0x004,
  ccGraphicControl = 0x008,
  ccCustomEdit = 0x010,
  ccScrollingControl = 0x020,
  ccListControl = 0x040,
  ccTabControl = 0x080,
  ccTabSheet = 0x100,
  ccUpDown = 0x200,
};

// Hint timing in milliseconds (shown after rest, hidden after display); the
// application object sets it.
struct THintTiming {
  int Pause = 500;
  int HidePause = 2500;
};
THintTiming& HintTiming();

// What a control asks of the window it sits on. The window kind implements it,
// so that controls need not know windows.
class TWindowLink {
 public:
  virtual ~TWindowLink() = default;
  virtual void SetModalResult(int aValue) = 0;
  // The window's own key handling calls the focused control's key handlers.
  virtual bool RoutesKeys() const = 0;
};
// The window a widget sits on, null when it is no window of the kit.
TWindowLink* WindowLinkOf(const QWidget* aWidget);

class TControl : public TComponent {
 public:
  TControl(TComponent* aOwner, QWidget* aSelf);
  ~TControl() override;

  void SetName(const QString& aName) override;
  QWidget* Widget() const { return fSelf; }
  // The control this one sits on (across plain Qt widgets in between, such as
  // a scroll box's content), null for a window or a bare widget parent.
  TControl* Parent() const;
  void SetParent(QWidget* aParent);
  // The controls sitting directly on this one, back to front.
  int ControlCount() const { return int(DirectControls().size()); }
  TControl* Controls(int aIndex) const { return DirectControls().value(aIndex); }
  QList<TControl*> DirectControls() const;
  // In front of (behind) its siblings.
  void BringToFront();
  void SendToBack();

  // The class name as the suite writes it ("TLabel"), of the most derived kind.
  QString ClassName() const;
  // Exact class by name, case ignored: descendants do not match.
  bool ClassNameIs(const QString& aName) const;
  // Exact class by type: descendants do not match.
  template <class T>
  bool IsExactly() const {
    return typeid(*this) == typeid(T);
  }
  // TControlCategory set of the kind.
  virtual int Categories() const { return ccWinControl; }
  bool Is(TControlCategory aCategory) const { return (Categories() & aCategory) != 0; }

  // A window's bounds are those of its outer frame (once the window manager
  // has framed it); a child's those of the widget in its parent.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int aValue);
  void SetTop(int aValue);
  void SetWidth(int aValue);
  void SetHeight(int aValue);
  void SetBounds(int aLeft, int aTop, int aWidth, int aHeight);
  int ClientWidth() const;
  int ClientHeight() const;

  TAlign Align() const { return fAlign; }
  void SetAlign(TAlign aAlign);

  // Font: an own font ends the parent font; the parent font takes the parent's.
  QFont Font() const;
  void SetFont(const QFont& aFont);
  QString FontName() const;
  void SetFontName(const QString& aName);
  int FontSize() const;  // points
  void SetFontSize(int aPoints);
  // The suite's font height: negative character height in pixels for a font
  // given in points (at the screen's pixels per inch), positive for pixels.
  int FontHeight() const;
  void SetFontHeight(int aValue);
  bool ParentFont() const;
  void SetParentFont(bool aValue);

  // Colour of the control's face: the one set, else what the platform paints
  // (the window colour for input controls). The parent colour lets the parent's show.
  QColor Color() const;
  void SetColor(const QColor& aColor);
  bool ParentColor() const { return fParentColor; }
  void SetParentColor(bool aValue);
  QColor FontColor() const;
  void SetFontColor(const QColor& aColor);

  QString Hint() const { return fHint; }
  void SetHint(const QString& aHint);
  bool ShowHint() const;  // effective: own flag or, with the parent flag, the parent's
  void SetShowHint(bool aValue);
  bool ParentShowHint() const { return fParentShowHint; }
  void SetParentShowHint(bool aValue);

  TCursor Cursor() const { return fCursor; }
  void SetCursor(TCursor aCursor);

  // The control's own flags, whatever its parents show.
  bool Visible() const;
  void SetVisible(bool aValue);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const;
  void SetEnabled(bool aValue);
  bool Showing() const;

  bool TabStop() const;
  void SetTabStop(bool aValue);
  int TabOrder() const { return fTabOrder; }
  void SetTabOrder(int aValue);
  // Can take the focus: shown, enabled up to the window, and a focus taker.
  bool CanFocus() const;
  bool Focused() const;
  void SetFocus();

  void Repaint();

  TBevelKind BevelKind = bkNone;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TNotifyEvent OnMouseEnter;
  // Moves over this control only (not over its children), in its coordinates.
  std::function<void(TComponent* aSender, int aX, int aY)> OnMouseMove;
  // Keys while the control has the focus (after the window's key preview).
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  // Runs the key handlers for a key event arriving at the control; true when
  // they consumed it. The window calls it when it routes the keys itself.
  bool DoKey(QKeyEvent* aEvent);

  // Places the aligned children of aParent; runs again on every resize.
  static void Realign(QWidget* aParent);
  // The control part of a widget, null for plain Qt widgets.
  static TControl* Of(QObject* aObject);
  // The control a widget belongs to: itself or the nearest control it is a
  // part of (a grid's viewport or header, a list's edit), on the same window.
  static TControl* OwnerOf(QObject* aObject);

 protected:
  // A client size set directly replaces an outer size still waiting for the frame.
  void ForgetOuterSize() { fOuterWanted = QSize(); }
  // Kinds whose background is painted by Qt's palette role other than Window.
  virtual void ApplyColor();

 private:
  friend class TControlFilter;
  bool HandleEvent(QObject* aWatched, int aType, void* aEvent);
  bool HandleMouseMove(QWidget* aWatched, void* aEvent);
  void WatchParent();
  // Watches the plain widgets the control is made of, which receive its mouse.
  void AdoptParts(QWidget* aWidget);

  QWidget* fSelf;
  TAlign fAlign = alNone;
  QColor fColor;
  bool fParentColor = true;
  QString fHint;
  bool fShowHint = false;
  bool fParentShowHint = true;
  TCursor fCursor = crDefault;
  int fTabOrder = -1;
  QObject* fFilter = nullptr;
  bool fInKey = false;
  // A window's outer size asked for before the window manager framed it.
  QSize fOuterWanted;
};

// The parent widget of a new control: the one given, else the owner when that is
// a widget (a control without a parent would become a window of its own).
QWidget* ParentFor(TComponent* aOwner, QWidget* aParent);

// "&Stopp" -> "Stopp"; "&&" stays a literal "&".
QString StripAccelerator(const QString& aCaption);
// The accelerator letter of a caption, null when none.
QChar AcceleratorOf(const QString& aCaption);

}  // namespace vcl
