#pragma once
// The window kit's base: components (name, owner, tag) and the control part
// shared by every visible kind (bounds, alignment, font, colour, hint, cursor,
// visibility, enabling, focus). Each kind is a Qt widget that is also a
// TControl, so a rule that speaks of "every label" is a dynamic_cast.

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <functional>

class QWidget;
class QObject;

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

class TControl : public TComponent {
 public:
  TControl(TComponent* aOwner, QWidget* aSelf);
  ~TControl() override;

  void SetName(const QString& aName) override;
  QWidget* Widget() const { return fSelf; }
  // The control this one sits on, null for a window or a bare widget parent.
  TControl* Parent() const;
  void SetParent(QWidget* aParent);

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
  std::function<void(TComponent* aSender, int aX, int aY)> OnMouseMove;

  // Places the aligned children of aParent; runs again on every resize.
  static void Realign(QWidget* aParent);
  // The control part of a widget, null for plain Qt widgets.
  static TControl* Of(QObject* aObject);

 protected:
  // Kinds whose background is painted by Qt's palette role other than Window.
  virtual void ApplyColor();

 private:
  friend class TControlFilter;
  bool HandleEvent(QObject* aWatched, int aType, void* aEvent);
  void WatchParent();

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
};

// The parent widget of a new control: the one given, else the owner when that is
// a widget (a control without a parent would become a window of its own).
QWidget* ParentFor(TComponent* aOwner, QWidget* aParent);

// "&Stopp" -> "Stopp"; "&&" stays a literal "&".
QString StripAccelerator(const QString& aCaption);
// The accelerator letter of a caption, null when none.
QChar AcceleratorOf(const QString& aCaption);

}  // namespace vcl
