#pragma once
// The visible kinds of the window kit, each one small class over its Qt widget.
// Constructors take the owner (the window, for its component list) and the
// parent widget; without a parent a control sits on its owner.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "platform/widgets/uVclBase.h"

namespace vcl {

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// Panel: outer and inner bevel, caption drawn in the middle.
class TPanel : public QFrame, public TControl {
 public:
  explicit TPanel(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccWinControl | ccCustomControl; }
  QString Caption() const { return fCaption; }
  void SetCaption(const QString& aCaption);
  TBevelCut BevelOuter() const { return fBevelOuter; }
  TBevelCut BevelInner() const { return fBevelInner; }
  void SetBevelOuter(TBevelCut aBevel);
  void SetBevelInner(TBevelCut aBevel);
  // On: the parent's background shows through; off: the panel's own colour.
  bool ParentBackground() const { return fParentBackground; }
  void SetParentBackground(bool aValue);
  TNotifyEvent OnClick;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;
  void ApplyColor() override;

 private:
  void ApplyBevels();
  QString fCaption;
  TBevelCut fBevelOuter = bvRaised;
  TBevelCut fBevelInner = bvNone;
  bool fParentBackground = true;
};

class TLabel : public QLabel, public TControl {
 public:
  explicit TLabel(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccGraphicControl; }
  QString Caption() const { return fCaption; }
  void SetCaption(const QString& aCaption);
  bool AutoSize() const { return fAutoSize; }
  void SetAutoSize(bool aValue);
  // Transparent: the parent shows through; otherwise the label's colour fills it.
  bool Transparent() const { return fTransparent; }
  void SetTransparent(bool aValue);
  TTextLayout Layout() const { return fLayout; }
  void SetLayout(TTextLayout aLayout);
  void SetAlignment(TAlignment aAlignment);
  void SetWordWrap(bool aValue);
  TNotifyEvent OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* aEvent) override;
  void changeEvent(QEvent* aEvent) override;
  void ApplyColor() override;

 private:
  void Fit();
  void ApplyAlignment();
  void KeepTextColour();
  QString fCaption;
  bool fKeepingColour = false;
  bool fAutoSize = true;
  bool fTransparent = false;
  TTextLayout fLayout = tlTop;
  TAlignment fAlignment = taLeftJustify;
};

class TButton : public QPushButton, public TControl {
 public:
  explicit TButton(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccWinControl | ccButtonControl; }
  QString Caption() const { return text(); }
  void SetCaption(const QString& aCaption) { setText(aCaption); }
  // Enter presses the default button when the focus is on no other button.
  bool Default = false;
  // Non-zero: a click sets the window's modal result.
  int ModalResult = 0;
  TNotifyEvent OnClick;
  void Click() { click(); }
};

enum TButtonLayout { blGlyphLeft, blGlyphRight };

// A button with a picture beside its caption.
class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* aOwner, QWidget* aParent = nullptr);
  QPixmap Glyph() const { return fGlyph; }
  void SetGlyph(const QPixmap& aGlyph);
  TButtonLayout Layout() const;
  void SetLayout(TButtonLayout aLayout);

 private:
  QPixmap fGlyph;
};

// A flat button that can stay down; buttons of one group index exclude each other.
class TSpeedButton : public QToolButton, public TControl {
 public:
  explicit TSpeedButton(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccGraphicControl; }
  QString Caption() const { return text(); }
  void SetCaption(const QString& aCaption) { setText(aCaption); }
  bool Down() const { return isChecked(); }
  void SetDown(bool aValue);
  int GroupIndex() const { return fGroupIndex; }
  void SetGroupIndex(int aValue);
  bool AllowAllUp = false;
  // The picture shows beside the caption, not instead of it.
  QPixmap Glyph() const { return fGlyph; }
  void SetGlyph(const QPixmap& aGlyph);
  TNotifyEvent OnClick;

 private:
  int fGroupIndex = 0;
  QPixmap fGlyph;
};

class TEdit : public QLineEdit, public TControl {
 public:
  explicit TEdit(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccWinControl | ccCustomEdit; }
  QString Text() const { return text(); }
  void SetText(const QString& aText) { setText(aText); }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool aValue) { setReadOnly(aValue); }
  // Entering the edit by keyboard selects all its text.
  bool AutoSelect = true;
  int SelStart() const;
  int SelLength() const { return int(selectedText().size()); }
  // Clamped to the text; a start beyond the end puts the caret at the end.
  void SetSelection(int aStart, int aLength);
  void SelectAll() { selectAll(); }
  TNotifyEvent OnChange;

 protected:
  void focusInEvent(QFocusEvent* aEvent) override;
};

class TMemo : public QPlainTextEdit, public TControl {
 public:
  explicit TMemo(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccWinControl | ccCustomEdit; }
  QString Text() const { return toPlainText(); }
  void SetText(const QString& aText);
  // The lines as stored (line breaks CR LF, CR or LF split them).
  QStringList Lines() const;
  void Clear() { clear(); }
  void AddText(const QString& aText);
  // The lines as displayed: wrapped lines count one each.
  int DisplayedLineCount() const;
  TScrollStyle ScrollBars() const { return fScrollBars; }
  void SetScrollBars(TScrollStyle aStyle);
  bool WordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }
  void SetWordWrap(bool aValue);
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool aValue) { setReadOnly(aValue); }
  int SelStart() const;
  void SetSelection(int aStart, int aLength);
  TNotifyEvent OnChange;

 private:
  TScrollStyle fScrollBars = ssNone;
};

// Drop-down list: with csDropDownList (the default) only the items can be
// chosen, so a typed text never becomes a name; csDropDown also takes any text.
enum TComboStyle { csDropDown, csDropDownList };

class TComboBox : public QComboBox, public TControl {
 public:
  explicit TComboBox(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccWinControl | ccListControl; }
  TComboStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
  void SetStyle(TComboStyle aStyle);
  QStringList Items() const;
  void SetItems(const QStringList& aItems);
  void AddItem(const QString& aItem);
  void ClearItems();
  int ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int aIndex);
  QString Text() const { return currentText(); }
  void SetText(const QString& aText);
  bool Sorted() const { return fSorted; }
  void SetSorted(bool aValue);
  // Prompt shown while no item is chosen (and, editable, no text typed).
  QString TextHint() const { return placeholderText(); }
  void SetTextHint(const QString& aText);
  // Lines shown when the list is open.
  int DropDownCount() const { return maxVisibleItems(); }
  void SetDropDownCount(int aCount) { setMaxVisibleItems(aCount); }
  // Caret and selection of the typed text; a pick-only list has neither (0, 0).
  int SelStart() const;
  int SelLength() const;
  // Clamped to the text; a start beyond the end puts the caret at the end.
  void SetSelection(int aStart, int aLength);
  // Only the user's choice or typing: changes made by the program fire nothing.
  TNotifyEvent OnChange;

 protected:
  void ApplyColor() override;
  void paintEvent(QPaintEvent* aEvent) override;

 private:
  void SortItems();
  bool fSorted = false;
};

class TCheckBox : public QCheckBox, public TControl {
 public:
  explicit TCheckBox(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccWinControl | ccButtonControl; }
  QString Caption() const { return text(); }
  void SetCaption(const QString& aCaption) { setText(aCaption); }
  bool Checked() const { return isChecked(); }
  // A change made by the program clicks too, as in the suite's toolkit.
  void SetChecked(bool aValue);
  TNotifyEvent OnClick;
};

class TRadioButton : public QRadioButton, public TControl {
 public:
  explicit TRadioButton(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccWinControl | ccButtonControl; }
  QString Caption() const { return text(); }
  void SetCaption(const QString& aCaption) { setText(aCaption); }
  bool Checked() const { return isChecked(); }
  // Checking it by the program clicks too, as in the suite's toolkit.
  void SetChecked(bool aValue);
  TNotifyEvent OnClick;
};

class TGroupBox : public QGroupBox, public TControl {
 public:
  explicit TGroupBox(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccWinControl | ccCustomControl; }
  QString Caption() const { return title(); }
  void SetCaption(const QString& aCaption) { setTitle(aCaption); }
};

// A group box of radio buttons made from its items, one column.
class TRadioGroup : public QGroupBox, public TControl {
 public:
  explicit TRadioGroup(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccWinControl | ccCustomControl; }
  QString Caption() const { return title(); }
  void SetCaption(const QString& aCaption) { setTitle(aCaption); }
  QStringList Items() const;
  void SetItems(const QStringList& aItems);
  int ItemIndex() const;
  void SetItemIndex(int aIndex);
  TNotifyEvent OnClick;

 private:
  QList<QRadioButton*> fButtons;
};

class TListBox : public QListWidget, public TControl {
 public:
  explicit TListBox(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccWinControl | ccListControl; }
  QStringList Items() const;
  void SetItems(const QStringList& aItems);
  void AddItem(const QString& aItem);
  int ItemIndex() const { return currentRow(); }
  void SetItemIndex(int aIndex) { setCurrentRow(aIndex); }
  bool Sorted() const { return isSortingEnabled(); }
  void SetSorted(bool aValue);
  TNotifyEvent OnClick;
};

// Children go on Content(); the box scrolls when they do not fit.
class TScrollBox : public QScrollArea, public TControl {
 public:
  explicit TScrollBox(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccWinControl | ccScrollingControl; }
  QWidget* Content() const { return widget(); }
};

class TPageControl;

class TTabSheet : public QWidget, public TControl {
 public:
  TTabSheet(TComponent* aOwner, TPageControl* aPageControl);
  int Categories() const override { return ccWinControl | ccTabSheet; }
  QString Caption() const { return fCaption; }
  void SetCaption(const QString& aCaption);
  TPageControl* PageControl() const { return fPageControl; }
  int PageIndex() const;
  bool TabVisible() const;
  void SetTabVisible(bool aValue);

 private:
  QString fCaption;
  TPageControl* fPageControl;
};

class TPageControl : public QTabWidget, public TControl {
 public:
  explicit TPageControl(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccWinControl | ccTabControl; }
  int PageCount() const { return count(); }
  TTabSheet* Pages(int aIndex) const;
  TTabSheet* ActivePage() const;
  void SetActivePage(TTabSheet* aPage);
  int ActivePageIndex() const { return currentIndex(); }
  void SetActivePageIndex(int aIndex) { setCurrentIndex(aIndex); }
  TNotifyEvent OnChange;
};

class TStringGrid : public QTableWidget, public TControl {
 public:
  explicit TStringGrid(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccWinControl | ccCustomControl; }
  int ColCount() const { return columnCount(); }
  void SetColCount(int aValue) { setColumnCount(aValue); }
  int RowCount() const { return rowCount(); }
  void SetRowCount(int aValue) { setRowCount(aValue); }
  QString Cells(int aCol, int aRow) const;
  void SetCells(int aCol, int aRow, const QString& aText);
  int ColWidths(int aCol) const { return columnWidth(aCol); }
  void SetColWidths(int aCol, int aWidth) { setColumnWidth(aCol, aWidth); }
};

class TImage : public QLabel, public TControl {
 public:
  explicit TImage(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccGraphicControl; }
  // False when the file cannot be read as a picture; the image keeps what it held.
  bool LoadFromFile(const QString& aNativePath);
  QPixmap Picture() const { return fPicture; }
  void SetPicture(const QPixmap& aPicture);
  bool Stretch() const { return fStretch; }
  void SetStretch(bool aValue);
  bool Proportional() const { return fProportional; }
  void SetProportional(bool aValue);
  bool Center() const { return fCenter; }
  void SetCenter(bool aValue);
  TNotifyEvent OnClick;

 protected:
  void resizeEvent(QResizeEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;

 private:
  void Refresh();
  QPixmap fPicture;
  bool fStretch = false;
  bool fProportional = false;
  bool fCenter = false;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public QWidget, public TControl {
 public:
  explicit TShape(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccGraphicControl; }
  TShapeType Shape() const { return fShape; }
  void SetShape(TShapeType aShape);
  QColor BrushColor() const { return fBrush; }
  void SetBrushColor(const QColor& aColor);
  QColor PenColor() const { return fPen; }
  void SetPenColor(const QColor& aColor);
  int PenWidth() const { return fPenWidth; }
  void SetPenWidth(int aWidth);

 protected:
  void paintEvent(QPaintEvent* aEvent) override;

 private:
  TShapeType fShape = stRectangle;
  QColor fBrush = Qt::white;
  QColor fPen = Qt::black;
  int fPenWidth = 1;
};

class TProgressBar : public QProgressBar, public TControl {
 public:
  explicit TProgressBar(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccWinControl; }
  int Min() const { return minimum(); }
  int Max() const { return maximum(); }
  void SetMin(int aValue) { setMinimum(aValue); }
  void SetMax(int aValue) { setMaximum(aValue); }
  int Position() const { return value(); }
  void SetPosition(int aValue) { setValue(aValue); }
};

// Dragging it resizes the aligned control before it on the same edge.
class TSplitter : public QFrame, public TControl {
 public:
  explicit TSplitter(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccGraphicControl; }
  int MinSize = 30;
  TNotifyEvent OnMoved;
  // The neighbour it resizes, null when none.
  TControl* Neighbour() const;
  // Moves the edge by aDelta pixels (towards right or bottom positive).
  void MoveBy(int aDelta);

 protected:
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;

 private:
  QPoint fDragStart;
};

// Up-down arrows; with an associated edit the position is shown in it.
class TUpDown : public QSpinBox, public TControl {
 public:
  explicit TUpDown(TComponent* aOwner, QWidget* aParent = nullptr);
  int Categories() const override { return ccWinControl | ccUpDown; }
  int Min() const { return minimum(); }
  int Max() const { return maximum(); }
  void SetMin(int aValue) { setMinimum(aValue); }
  void SetMax(int aValue) { setMaximum(aValue); }
  int Position() const { return value(); }
  void SetPosition(int aValue) { setValue(aValue); }
  TEdit* Associate() const { return fAssociate; }
  void SetAssociate(TEdit* aEdit);
  TNotifyEvent OnClick;

 private:
  TEdit* fAssociate = nullptr;
};

}  // namespace vcl
