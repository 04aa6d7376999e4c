/*
 * Exercises the widget layer that models owned components and parented controls on top of Qt
 * widgets. It covers ownership lists and freeing, docking by alignment, flags, fonts, colours and
 * hints inherited from parents, and caption accelerators. It also checks the behaviour of edits,
 * memos, combo boxes, speed buttons, splitters, grids, pages, radio groups, up-downs and images.
 * Most tests build a TForm as owner and create controls with it as owner and, where given, another
 * control as parent. They then drive the controls through setters or synthesized Qt input and read
 * the results back through getters or the underlying widgets. Tests that need focus, painting or
 * event delivery show the form first and close it at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uVclForms.h"

using namespace vcl;

namespace {

// Every control created with the form as owner enters its component list in creation order,
// whatever its parent. The label is owned by the form but parented to the panel, so it sits at
// index 1 while its Parent is the panel. FindComponent matches names without regard to case:
// LBINNER finds lbInner.
TEST(ComponentTest, OwnerListsInCreationOrderAndFreesWhatIsLeft) {
  auto* form = new TForm(nullptr);
  auto* panel = new TPanel(form);
  panel->SetName("pnlA");
  auto* inner = new TLabel(form, panel);
  inner->SetName("lbInner");
  auto* timer = new TTimer(form);
  ASSERT_EQ(form->ComponentCount(), 3);
  EXPECT_EQ(form->Components(0), panel);
  EXPECT_EQ(form->Components(1), inner);
  EXPECT_EQ(form->Components(2), timer);
  EXPECT_EQ(form->FindComponent("LBINNER"), inner);
  EXPECT_EQ(inner->Parent(), panel);

  // Freeing the panel takes its child with it; both leave the owner's list.
  delete panel;
  // The count drops from 3 to 1. The panel and its parented label have both left the list, so the
  // timer moves to index 0.
  ASSERT_EQ(form->ComponentCount(), 1);
  EXPECT_EQ(form->Components(0), timer);
  delete form;  // frees the timer without touching freed memory
}

// The form's client area is 400x300 and five panels dock into it. Only the sizes across the
// docking edge are kept from the panels' own bounds: top heights, the bottom height and the left
// width.
TEST(AlignTest, DocksInTheSuitesOrderAndFollowsResizes) {
  TForm form(nullptr);
  form.SetClientSize(400, 300);
  auto* client = new TPanel(&form);
  client->SetAlign(alClient);
  auto* left = new TPanel(&form);
  left->SetWidth(50);
  left->SetAlign(alLeft);
  auto* bottom = new TPanel(&form);
  bottom->SetHeight(30);
  bottom->SetAlign(alBottom);
  auto* top1 = new TPanel(&form);
  top1->SetHeight(40);
  top1->SetAlign(alTop);
  auto* top2 = new TPanel(&form);
  // top2's height of 20 survives docking, while its y of 100 and width of 10 are replaced.
  top2->SetBounds(0, 100, 10, 20);
  top2->SetAlign(alTop);
  // Tops first (nearest the edge first), then bottoms, lefts, the client area last.
  EXPECT_EQ(top1->Widget()->geometry(), QRect(0, 0, 400, 40));
  EXPECT_EQ(top2->Widget()->geometry(), QRect(0, 40, 400, 20));
  EXPECT_EQ(bottom->Widget()->geometry(), QRect(0, 270, 400, 30));
  // The left panel gets the band that the tops and the bottom leave: y = 40 + 20 = 60, height =
  // 300 - 60 - 30 = 210.
  EXPECT_EQ(left->Widget()->geometry(), QRect(0, 60, 50, 210));
  EXPECT_EQ(client->Widget()->geometry(), QRect(50, 60, 350, 210));

  // After the resize to 600x400, the client area is 600 - 50 = 550 wide and 400 - 60 - 30 = 310
  // high, and the bottom panel moves to y 370.
  form.SetClientSize(600, 400);
  EXPECT_EQ(client->Widget()->geometry(), QRect(50, 60, 550, 310));
  EXPECT_EQ(bottom->Widget()->geometry(), QRect(0, 370, 600, 30));

  // A hidden docked control gives its place back.
  top2->Hide();
  // Without top2's 20 rows, the left panel starts at 40 and is 400 - 40 - 30 = 330 high.
  EXPECT_EQ(left->Widget()->geometry(), QRect(0, 40, 50, 330));
}

// Enabled and Visible report the control's own flags. CanFocus and Showing also take the parent
// chain and the shown state of the window into account. So disabling the panel leaves the button's
// Enabled true while CanFocus turns false.
TEST(ControlTest, OwnFlagsDifferFromWhatTheParentsShow) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  auto* button = new TButton(&form, panel);
  panel->SetEnabled(false);
  EXPECT_TRUE(button->Enabled());
  EXPECT_FALSE(button->CanFocus());
  EXPECT_TRUE(button->Visible());
  EXPECT_FALSE(button->Showing());  // the window is not shown
}

// A new label has ParentFont set and takes the form's 11-point Arial. Giving it a font name of its
// own clears ParentFont. Setting ParentFont back discards the own name and returns to the form's.
TEST(ControlTest, ParentFontAndOwnFont) {
  TForm form(nullptr);
  QFont f("Arial");
  f.setPointSize(11);
  form.SetFont(f);
  auto* label = new TLabel(&form);
  EXPECT_TRUE(label->ParentFont());
  EXPECT_EQ(label->FontSize(), 11);
  label->SetFontName("Arial Narrow");
  EXPECT_FALSE(label->ParentFont());
  EXPECT_EQ(label->FontName(), "Arial Narrow");
  label->SetParentFont(true);
  EXPECT_EQ(label->FontName(), "Arial");
}

// With ParentShowHint in effect, the image reports the panel's ShowHint. An explicit
// SetShowHint(false) overrides the panel's true until SetParentShowHint(true) restores
// inheritance.
TEST(ControlTest, HintDisplayFollowsTheParentUnlessSetOwn) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  auto* image = new TImage(&form, panel);
  panel->SetShowHint(true);
  EXPECT_TRUE(image->ShowHint());
  image->SetShowHint(false);
  EXPECT_FALSE(image->ShowHint());
  image->SetParentShowHint(true);
  EXPECT_TRUE(image->ShowHint());
}

// Each case gives a caption, the caption with its accelerator markers removed, and the marked
// letter, or a null QChar when nothing is marked. A doubled && becomes one literal ampersand and
// marks nothing. A trailing & with no letter after it is dropped. The marked letter keeps its
// case, as with b in Ü&berschr.
TEST(AcceleratorTest, CaptionLetters) {
  struct Case {
    const char* caption;
    const char* stripped;
    QChar letter;
  } cases[] = {
      {"&Stopp", "Stopp", 'S'},
      {"Ü&berschr.", "Überschr.", 'b'},
      {"Fish && Chips", "Fish & Chips", QChar()},
      {"plain", "plain", QChar()},
      {"end&", "end", QChar()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // Both strings go through fromUtf8 because one literal holds a non-ASCII character.
    EXPECT_EQ(StripAccelerator(QString::fromUtf8(c.caption)), QString::fromUtf8(c.stripped));
    EXPECT_EQ(AcceleratorOf(QString::fromUtf8(c.caption)), c.letter);
  }
}

// Lines splits the text at CR LF and counts the empty third line, giving 4. DisplayedLineCount
// counts rows as laid out in the 200-pixel-wide memo. Sixty repeats of "word " therefore wrap into
// more rows than 4, and with wrapping off that single text line is one row.
TEST(MemoTest, DisplayedLinesCountWrappedLines) {
  TForm form(nullptr);
  auto* memo = new TMemo(&form);
  memo->SetBounds(0, 0, 200, 100);
  memo->SetWordWrap(true);
  memo->SetText("one\r\ntwo\r\n\r\nfour");
  EXPECT_EQ(memo->Lines().size(), 4);
  EXPECT_EQ(memo->DisplayedLineCount(), 4);
  const int before = memo->DisplayedLineCount();
  memo->SetText(QString("word ").repeated(60));
  EXPECT_GT(memo->DisplayedLineCount(), before);
  memo->SetWordWrap(false);
  EXPECT_EQ(memo->DisplayedLineCount(), 1);
}

// With Sorted set, the items come back in alphabetical order and nothing is chosen yet (-1). On a
// drop-down list, SetText chooses the item that matches without regard to case, so "fach 2" gives
// index 2. Text that matches no item keeps the current choice, and an out-of-range index of 7
// clears the choice to -1.
TEST(ComboBoxTest, SortedItemsIndexAndText) {
  TForm form(nullptr);
  auto* cb = new TComboBox(&form);
  cb->SetStyle(csDropDownList);
  cb->SetSorted(true);
  cb->SetItems({"Fach 2", "automatisch", "Fach 1"});
  EXPECT_EQ(cb->Items(), QStringList({"automatisch", "Fach 1", "Fach 2"}));
  EXPECT_EQ(cb->ItemIndex(), -1);
  cb->SetText("fach 2");
  EXPECT_EQ(cb->ItemIndex(), 2);
  cb->SetText("nowhere");  // a list keeps its choice
  EXPECT_EQ(cb->ItemIndex(), 2);
  cb->SetItemIndex(7);
  EXPECT_EQ(cb->ItemIndex(), -1);
}

// Speed buttons sharing GroupIndex 1 behave like radio buttons: pressing b releases a.
TEST(SpeedButtonTest, OneDownPerGroup) {
  TForm form(nullptr);
  auto* a = new TSpeedButton(&form);
  auto* b = new TSpeedButton(&form);
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  a->SetDown(true);
  b->click();
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  b->click();  // without AllowAllUp the last one stays down
  EXPECT_TRUE(b->Down());
}

// The splitter is put at x 100, the right edge of the 100-wide left-docked panel, and after
// Realign it reports that panel as its Neighbour. MoveBy(40) makes the panel 140 wide and moves
// the splitter to 140 with it. MoveBy(-500) would make the width negative, so the width stops at
// MinSize.
TEST(SplitterTest, DraggingResizesTheNeighbourNotBelowItsMinimum) {
  TForm form(nullptr);
  form.SetClientSize(300, 100);
  auto* left = new TPanel(&form);
  left->SetWidth(100);
  left->SetAlign(alLeft);
  auto* splitter = new TSplitter(&form);
  splitter->SetLeft(100);
  // Realign runs explicitly so the docked layout is settled before Neighbour is read.
  TControl::Realign(&form);
  ASSERT_EQ(splitter->Neighbour(), left);
  splitter->MoveBy(40);
  EXPECT_EQ(left->Width(), 140);
  EXPECT_EQ(splitter->Left(), 140);
  splitter->MoveBy(-500);
  EXPECT_EQ(left->Width(), splitter->MinSize);
}

// The grid is 2x2, so the write at (5,5) lies outside it, and the cell (0,1) that was never
// written reads as empty. Tab sheets parented to the page control become its pages in creation
// order, and a sheet's caption becomes its tab text.
TEST(GridAndPagesTest, CellsAndSheets) {
  TForm form(nullptr);
  auto* grid = new TStringGrid(&form);
  grid->SetColCount(2);
  grid->SetRowCount(2);
  grid->SetCells(1, 0, "x");
  grid->SetCells(5, 5, "ignored");
  EXPECT_EQ(grid->Cells(1, 0), "x");
  EXPECT_EQ(grid->Cells(0, 1), "");

  auto* pages = new TPageControl(&form);
  auto* s1 = new TTabSheet(&form, pages);
  auto* s2 = new TTabSheet(&form, pages);
  s2->SetCaption("Zwei");
  pages->SetActivePage(s2);
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_EQ(pages->Pages(0), s1);
  EXPECT_EQ(pages->tabText(1), "Zwei");
}

}  // namespace

namespace {

// SetSelection clamps both values to the 6-character text Muster. Start 4 with length 99 keeps the
// 2 remaining characters. Start 255 is pulled to the end at 6. A negative start becomes 0 and
// keeps its length of 2.
TEST(EditTest, SelectionIsClampedToTheText) {
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetText("Muster");
  struct Case {
    int start, length, selStart, selLength;
  } cases[] = {{1, 3, 1, 3}, {4, 99, 4, 2}, {255, 0, 6, 0}, {-3, 2, 0, 2}};
  for (const Case& c : cases) {
    // The trace label is the start and length, for example "4,99", so a failing case can be
    // identified.
    SCOPED_TRACE(QString("%1,%2").arg(c.start).arg(c.length).toStdString());
    edit->SetSelection(c.start, c.length);
    EXPECT_EQ(edit->SelStart(), c.selStart);
    EXPECT_EQ(edit->SelLength(), c.selLength);
  }
}

// An edit's default Color is its palette's Base colour. A set colour must change both the reported
// value and the painting, which is sampled at (60,12), the middle of the 120x24 bounds.
// SetParentColor(true) returns both to the original colour.
TEST(ControlTest, ColourIsTheWindowColourUntilSet) {
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  const QColor window = edit->Color();
  EXPECT_EQ(window, edit->palette().color(QPalette::Base));
  edit->SetBounds(0, 0, 120, 24);
  edit->SetColor(QColor(228, 255, 179));
  EXPECT_EQ(edit->Color(), QColor(228, 255, 179));
  EXPECT_EQ(edit->grab().toImage().pixelColor(60, 12), QColor(228, 255, 179)) << "painted";
  edit->SetParentColor(true);
  EXPECT_EQ(edit->Color(), window);
  EXPECT_EQ(edit->grab().toImage().pixelColor(60, 12), window);
}

// Tab order, not creation order, decides the sequence c, a, b. The form is shown and made active
// so that focus can move between its edits at all. SelectNext(false) steps backwards from b to a.
TEST(FormTest, SelectNextFollowsTheTabOrder) {
  TForm form(nullptr);
  auto* a = new TEdit(&form);
  auto* b = new TEdit(&form);
  auto* c = new TEdit(&form);
  c->SetTabOrder(0);
  a->SetTabOrder(1);
  b->SetTabOrder(2);
  form.ShowWindow();
  QApplication::setActiveWindow(&form);
  c->SetFocus();
  form.SelectNext(true);
  EXPECT_EQ(form.ActiveControl(), a);
  form.SelectNext(true);
  EXPECT_EQ(form.ActiveControl(), b);
  form.SelectNext(false);
  EXPECT_EQ(form.ActiveControl(), a);
  form.Close();
}

// Real mouse clicks reach OnClick on a panel and on a label. The different increments, 1 and 10,
// show that each handler ran exactly once, for 11.
TEST(ControlTest, ClicksOnPanelsAndLabelsReachTheirHandlers) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetBounds(0, 0, 50, 50);
  auto* label = new TLabel(&form);
  label->SetCaption("Test");
  int clicks = 0;
  panel->OnClick = [&](TComponent*) { ++clicks; };
  label->OnClick = [&](TComponent*) { clicks += 10; };
  form.ShowWindow();
  QTest::mouseClick(panel, Qt::LeftButton);
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(clicks, 11);
  form.Close();
}

}  // namespace

namespace {

// A radio group starts with no choice, a later SetItemIndex replaces the earlier one, and -1
// clears the choice. The up-down writes its position into the associated edit as text. A position
// above Max is clamped, so 99 becomes 10 in both the position and the edit.
TEST(RadioAndUpDownTest, OneItemChosenAndThePositionShown) {
  TForm form(nullptr);
  auto* group = new TRadioGroup(&form);
  group->SetItems({"Papier", "PDF", "beides"});
  EXPECT_EQ(group->ItemIndex(), -1);
  group->SetItemIndex(2);
  group->SetItemIndex(1);
  EXPECT_EQ(group->ItemIndex(), 1);
  group->SetItemIndex(-1);
  EXPECT_EQ(group->ItemIndex(), -1);

  auto* edit = new TEdit(&form);
  auto* upDown = new TUpDown(&form);
  upDown->SetMax(10);
  upDown->SetAssociate(edit);
  upDown->SetPosition(4);
  EXPECT_EQ(edit->Text(), "4");
  upDown->SetPosition(99);
  EXPECT_EQ(upDown->Position(), 10);
  EXPECT_EQ(edit->Text(), "10");
}

// Two files are prepared in a temporary directory: a valid 6x4 red PNG, and a file whose bytes do
// not form a readable picture. LoadFromFile returns false for the missing file and for the damaged
// one. Neither failure replaces the red picture loaded first, as the size and the first pixel
// show.
TEST(ImageTest, AFailedLoadKeepsThePictureHeld) {
  QTemporaryDir dir;
  QImage red(6, 4, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(dir.filePath("rot.png")));
  QFile damaged(dir.filePath("kaputt.png"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("\x89PNG not a picture");
  damaged.close();

  TForm form(nullptr);
  auto* image = new TImage(&form);
  ASSERT_TRUE(image->LoadFromFile(dir.filePath("rot.png")));
  EXPECT_FALSE(image->LoadFromFile(dir.filePath("fehlt.png")));
  EXPECT_FALSE(image->LoadFromFile(dir.filePath("kaputt.png")));
  EXPECT_EQ(image->Picture().size(), QSize(6, 4));
  EXPECT_EQ(image->Picture().toImage().pixel(0, 0), qRgb(255, 0, 0));
}

}  // namespace

namespace {

// Grabs the widget's rendering and returns the colour 8 pixels left of its centre. For the 160x24
// combo box that is the pixel at x 72, y 12.
QColor CentrePixel(QWidget* aWidget) {
  const QImage image = aWidget->grab().toImage();
  return image.pixelColor(image.width() / 2 - 8, image.height() / 2);
}

// A new combo box defaults to the pick-only style and the same window colour as an edit. With no
// item chosen, no text covers the sampled pixel. So in both styles a set lime colour must fill
// that spot, and returning to the parent colour must paint it differently.
TEST(ComboBoxTest, PickOnlyByDefaultWithTheWindowColourAndThePaintedColour) {
  TForm form(nullptr);
  auto* list = new TComboBox(&form);
  auto* edit = new TEdit(&form);
  EXPECT_EQ(list->Style(), csDropDownList);
  EXPECT_EQ(list->Color(), edit->Color()) << "the window colour, like an edit's";
  list->SetBounds(0, 0, 160, 24);
  list->SetItems({"Fach 1", "Fach 2"});  // none chosen: no text over the face
  const QColor lime(0, 255, 0);
  for (const TComboStyle style : {csDropDownList, csDropDown}) {
    SCOPED_TRACE(style == csDropDown ? "editable" : "pick-only");
    list->SetStyle(style);
    list->SetColor(lime);
    EXPECT_EQ(list->Color(), lime);
    EXPECT_EQ(CentrePixel(list), lime);
    list->SetParentColor(true);
    EXPECT_NE(CentrePixel(list), lime);
  }
}

// OnChange counts only changes made by the user. Filling, sorting, adding, choosing by index or by
// text, and clearing from code all leave the counter at 0.
TEST(ComboBoxTest, OnChangeOnlyForTheUsersChoice) {
  TForm form(nullptr);
  auto* cb = new TComboBox(&form);
  int changes = 0;
  cb->OnChange = [&](TComponent*) { ++changes; };
  // What the program does: fill, sort, choose, clear.
  cb->SetSorted(true);
  cb->SetItems({"b", "a"});
  cb->AddItem("c");
  cb->SetItemIndex(1);
  cb->SetText("c");
  cb->ClearItems();
  cb->SetItems({"Fach 1", "Fach 2", "Fach 3"});
  cb->SetItemIndex(0);
  EXPECT_EQ(changes, 0);
  // The user's: a key on the closed list, then typing into an editable one.
  form.ShowWindow();
  cb->setFocus();
  // The Down key on the focused closed list moves the choice from index 0 to 1 and counts once.
  // After the switch to the editable style, SetText from code does not count, but typing one
  // character into its line edit does.
  QTest::keyClick(cb, Qt::Key_Down);
  EXPECT_EQ(cb->ItemIndex(), 1);
  EXPECT_EQ(changes, 1);
  cb->SetStyle(csDropDown);
  cb->SetText("frei");
  EXPECT_EQ(changes, 1);
  QTest::keyClicks(cb->lineEdit(), "x");
  EXPECT_EQ(changes, 2);
  form.Close();
}

// After the switch to csDropDown, the chosen item's text stays in the line edit. Its selection is
// then clamped like an edit's: start 255 on Muster becomes 6.
TEST(ComboBoxTest, CaretAndSelectionOfTheTypedText) {
  TForm form(nullptr);
  auto* cb = new TComboBox(&form);
  cb->SetItems({"Muster"});
  cb->SetItemIndex(0);
  cb->SetSelection(255, 0);  // a pick-only list has no caret
  EXPECT_EQ(cb->SelStart(), 0);
  EXPECT_EQ(cb->SelLength(), 0);
  cb->SetStyle(csDropDown);
  EXPECT_EQ(cb->Text(), "Muster");
  cb->SetSelection(255, 0);
  EXPECT_EQ(cb->SelStart(), 6);
  EXPECT_EQ(cb->SelLength(), 0);
  cb->SetSelection(1, 3);
  EXPECT_EQ(cb->SelStart(), 1);
  EXPECT_EQ(cb->SelLength(), 3);
}

// The hint is set while the style is still pick-only. Switching to csDropDown creates the line
// edit, which must then carry the hint as its placeholder.
TEST(ComboBoxTest, PromptInBothStyles) {
  TForm form(nullptr);
  auto* cb = new TComboBox(&form);
  cb->SetTextHint("Bitte Drucker vorwählen");
  cb->SetStyle(csDropDown);
  ASSERT_NE(cb->lineEdit(), nullptr);
  EXPECT_EQ(cb->lineEdit()->placeholderText(), "Bitte Drucker vorwählen");
  EXPECT_EQ(cb->TextHint(), "Bitte Drucker vorwählen");
}

}  // namespace

namespace {

// A window kind of the program, as the suite's windows derive from the form.
class TfmProbe : public TForm {
 public:
  using TForm::TForm;
};

// DirectControls lists a control's children back to front. Buttons placed on a scroll box's
// Content widget count as the box's own, and their Parent is the box. Controls(i) returns nullptr
// past the end. BringToFront and SendToBack move the label to the end of the list and back to its
// start.
TEST(ControlFactsTest, DirectChildrenBackToFrontAcrossPlainParts) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  auto* label = new TLabel(&form, panel);
  auto* edit = new TEdit(&form, panel);
  auto* box = new TScrollBox(&form);
  auto* onBox = new TButton(&form, box->Content());
  auto* pages = new TPageControl(&form);
  auto* sheet = new TTabSheet(&form, pages);
  EXPECT_EQ(form.DirectControls(), QList<TControl*>({panel, box, pages}));
  EXPECT_EQ(panel->ControlCount(), 2);
  EXPECT_EQ(panel->Controls(0), label);
  EXPECT_EQ(panel->Controls(1), edit);
  EXPECT_EQ(panel->Controls(2), nullptr);
  EXPECT_EQ(box->DirectControls(), QList<TControl*>({onBox}));
  EXPECT_EQ(onBox->Parent(), box);
  EXPECT_EQ(pages->DirectControls(), QList<TControl*>({sheet}));
  EXPECT_EQ(label->ControlCount(), 0);

  label->BringToFront();
  EXPECT_EQ(panel->DirectControls(), QList<TControl*>({edit, label}));
  label->SendToBack();
  EXPECT_EQ(panel->DirectControls(), QList<TControl*>({label, edit}));
}

// Each case checks the exact class name, a case-insensitive match through ClassNameIs, and the
// category bits. The label, speed button and image carry only ccGraphicControl, while the windowed
// controls carry ccWinControl plus their family. A form subclass reports its own name together
// with the window and scrolling categories.
TEST(ControlFactsTest, ClassNamesExactClassesAndCategories) {
  TForm form(nullptr);
  TfmProbe probe(nullptr);
  struct Case {
    TControl* control;
    const char* name;
    int categories;
  } cases[] = {
      {new TPanel(&form), "TPanel", ccWinControl | ccCustomControl},
      {new TLabel(&form), "TLabel", ccGraphicControl},
      {new TBitBtn(&form), "TBitBtn", ccWinControl | ccButtonControl},
      {new TSpeedButton(&form), "TSpeedButton", ccGraphicControl},
      {new TEdit(&form), "TEdit", ccWinControl | ccCustomEdit},
      {new TMemo(&form), "TMemo", ccWinControl | ccCustomEdit},
      {new TComboBox(&form), "TComboBox", ccWinControl | ccListControl},
      {new TListBox(&form), "TListBox", ccWinControl | ccListControl},
      {new TCheckBox(&form), "TCheckBox", ccWinControl | ccButtonControl},
      {new TScrollBox(&form), "TScrollBox", ccWinControl | ccScrollingControl},
      {new TPageControl(&form), "TPageControl", ccWinControl | ccTabControl},
      {new TStringGrid(&form), "TStringGrid", ccWinControl | ccCustomControl},
      {new TUpDown(&form), "TUpDown", ccWinControl | ccUpDown},
      {new TImage(&form), "TImage", ccGraphicControl},
      {new TProgressBar(&form), "TProgressBar", ccWinControl},
      {&probe, "TfmProbe", ccWinControl | ccScrollingControl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.control->ClassName(), c.name);
    EXPECT_TRUE(c.control->ClassNameIs(QString(c.name).toUpper()));
    EXPECT_EQ(c.control->Categories(), c.categories);
  }
  // Exact class: a descendant is not its ancestor's class.
  auto* bitBtn = new TBitBtn(&form);
  EXPECT_FALSE(bitBtn->IsExactly<TButton>());
  EXPECT_TRUE(bitBtn->IsExactly<TBitBtn>());
  EXPECT_FALSE(bitBtn->ClassNameIs("TButton"));
  // Categories and exact class are separate questions: probe counts as a scrolling control but is
  // not exactly a TForm.
  EXPECT_TRUE(probe.Is(ccScrollingControl));
  EXPECT_FALSE(probe.IsExactly<TForm>());
}

// Controls created after the form is shown are showing without their own Show call. Only the label
// hidden explicitly stays not showing.
TEST(ControlFactsTest, ControlsMadeOnAShowingWindowShow) {
  TForm form(nullptr);
  form.ShowWindow();
  auto* panel = new TPanel(&form);
  auto* label = new TLabel(&form, panel);
  auto* hidden = new TLabel(&form, panel);
  hidden->Hide();
  EXPECT_TRUE(panel->Showing());
  EXPECT_TRUE(label->Showing());
  EXPECT_FALSE(hidden->Showing());
  form.Close();
}

// A negative FontHeight is a point size converted to pixels at the screen's logical DPI, and a
// positive one is a pixel height. At 96 DPI, 12 points give -qRound(12 * 96 / 72) = -16. Setting
// -13, which is 10 points rounded, reads back as a FontSize of 10.
TEST(ControlFactsTest, FontHeightIsNegativeForPointsAndFollowsTheScreen) {
  TForm form(nullptr);
  auto* label = new TLabel(&form);
  const double ppi = label->screen()->logicalDotsPerInch();
  label->SetFontSize(12);
  EXPECT_EQ(label->FontHeight(), -qRound(12 * ppi / 72));
  label->SetFontHeight(13);  // pixels
  EXPECT_EQ(label->FontHeight(), 13);
  EXPECT_EQ(label->font().pixelSize(), 13);
  label->SetFontHeight(-qRound(10 * ppi / 72));
  EXPECT_EQ(label->FontSize(), 10);
}

// Both buttons carry the same caption, so the difference in preferred width comes from the
// 16-pixel glyph alone.
TEST(ControlFactsTest, SpeedButtonShowsGlyphAndCaption) {
  TForm form(nullptr);
  auto* plain = new TSpeedButton(&form);
  plain->SetCaption("Drucken");
  auto* both = new TSpeedButton(&form);
  both->SetCaption("Drucken");
  QPixmap glyph(16, 16);
  glyph.fill(Qt::red);
  both->SetGlyph(glyph);
  // The caption keeps its room next to the picture.
  EXPECT_GT(both->sizeHint().width(), plain->sizeHint().width());
  EXPECT_GE(both->sizeHint().width(), plain->sizeHint().width() + 16);
}

// The test runs twice: once on a form, and once with no owner and a plain widget as parent.
// OnKeyDown sees every key with its shift state and swallows X by setting the key to 0. OnKeyPress
// drops q and turns a into A. Typing "axqb" and then Shift+B leaves "AbB", with six key-down
// entries: a, x, q, b, Shift and B.
TEST(ControlKeysTest, KeyHandlersOfControlsConsumeAndReplace) {
  for (const bool onForm : {true, false}) {
    SCOPED_TRACE(onForm ? "on a window" : "on a bare widget");
    TForm form(nullptr);
    QWidget bare;
    TEdit* edit = onForm ? new TEdit(&form) : new TEdit(nullptr, &bare);
    QStringList seen;
    edit->OnKeyDown = [&](TComponent*, int& aKey, int aShift) {
      seen << QString("down %1 %2").arg(aKey).arg(aShift);
      if (aKey == Qt::Key_X) aKey = 0;
    };
    edit->OnKeyPress = [&](TComponent*, QChar& aKey) {
      if (aKey == 'q') aKey = QChar();
      if (aKey == 'a') aKey = 'A';
    };
    if (onForm)
      form.ShowWindow();
    else
      bare.show();
    edit->setFocus();
    QTest::keyClicks(edit, "axqb");
    QTest::keyClick(edit, 'B', Qt::ShiftModifier);
    EXPECT_EQ(edit->Text(), "AbB");
    // The shift key itself comes down first, as a key of its own.
    ASSERT_EQ(seen.size(), 6) << seen.join(", ").toStdString();
    // The X entry still shows its original code, because the string is recorded before the handler
    // zeroes the key.
    EXPECT_EQ(seen[1], QString("down %1 0").arg(int(Qt::Key_X)));
    EXPECT_EQ(seen[4], QString("down %1 %2").arg(int(Qt::Key_Shift)).arg(int(ssShift)));
    EXPECT_EQ(seen[5], QString("down %1 %2").arg(int(Qt::Key_B)).arg(int(ssShift)));
  }
}

// With key preview the window sees the key first and can take it.
TEST(ControlKeysTest, WindowPreviewComesBeforeTheControl) {
  // With KeyPreview set, Y passes the form and then the edit and is typed, lower case because no
  // shift is held. The form swallows Z, so the edit's handler never sees it and the text stays
  // "y".
  TForm form(nullptr);
  form.KeyPreview = true;
  auto* edit = new TEdit(&form);
  QStringList order;
  form.OnKeyDown = [&](TComponent*, int& aKey, int) {
    order << "form";
    if (aKey == Qt::Key_Z) aKey = 0;
  };
  edit->OnKeyDown = [&](TComponent*, int&, int) { order << "edit"; };
  form.ShowWindow();
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Y);
  QTest::keyClick(edit, Qt::Key_Z);
  EXPECT_EQ(order, QStringList({"form", "edit", "form"}));
  EXPECT_EQ(edit->Text(), "y");
  form.Close();
}

}  // namespace

namespace {

// The same contract as on the X server, through Qt's own delivery: a move over
// a label on a panel is the label's alone, one over a memo reaches the memo
// from its viewport, with the position in the control's client coordinates.
TEST(MouseMoveTest, OnlyTheControlUnderThePointerOffscreen) {
  // The label sits at (20,20) inside the panel, which sits at (10,10). A move to (10,8) in label
  // coordinates must be reported to the label alone, not to the panel or the form. The memo's
  // expected position maps viewport point (40,30) into memo coordinates and then subtracts the
  // frame width, because client coordinates start inside the frame.
  TForm form(nullptr);
  form.SetClientSize(400, 300);
  auto* panel = new TPanel(&form);
  panel->SetBounds(10, 10, 200, 100);
  auto* label = new TLabel(&form, panel);
  label->SetAutoSize(false);
  label->SetBounds(20, 20, 80, 20);
  auto* memo = new TMemo(&form);
  memo->SetBounds(220, 10, 150, 80);
  QStringList seen;
  // record builds one handler per name. aName is captured by value, so each handler keeps its own
  // label after record returns.
  auto record = [&](const char* aName) {
    return [&seen, aName](TComponent*, int aX, int aY) {
      seen << QString("%1 %2,%3").arg(aName).arg(aX).arg(aY);
    };
  };
  form.OnMouseMove = record("form");
  panel->OnMouseMove = record("panel");
  label->OnMouseMove = record("label");
  memo->OnMouseMove = record("memo");
  form.ShowWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::mouseMove(label, QPoint(10, 8));
  QTest::mouseMove(panel, QPoint(150, 70));
  const QPoint inMemo = memo->viewport()->mapTo(memo, QPoint(40, 30)) -
                        QPoint(memo->frameWidth(), memo->frameWidth());
  QTest::mouseMove(memo->viewport(), QPoint(40, 30));
  EXPECT_EQ(seen, QStringList({"label 10,8", "panel 150,70",
                               QString("memo %1,%2").arg(inMemo.x()).arg(inMemo.y())}));
  form.Close();
}

}  // namespace
