// The grid look on a real X server with a window manager (run_x11.sh): a list
// window set up by the look, its grid optimised and coloured, checked by its
// pixels. With LUMO_SCREENSHOT_DIR set, the screen is saved there as
// "lumolookdbgrid.png" for a person to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "env/uLumo_Common.h"
#include "platform/rtl/uRtl.h"
#include "platform/table/uClientDataSet.h"
#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uVclDb.h"
#include "platform/widgets/uVclForms.h"
#include "tests/support/uScreenGrab.h"
#include "tests/support/uTempDrives.h"
#include "ui/FormLumo.h"
#include "ui/uDbGridUtil.h"
#include "ui/uLumolook.h"
#include "ui/uLumolookDBGrid.h"

using namespace vcl;

namespace {

// A customer list as the suite's list windows are built: a title bar, the grid
// filling the rest, set up by the look at its creation.
class TfmKundenListe : public TFormLumoGUI {
 public:
  explicit TfmKundenListe(TLumolook& aLook) : fLook(aLook) {
    SetName("fmKundenListe");
    SetCaption("Kunden");
    SetClientSize(900, 420);
    fData.AddFieldDef("Nr", table::ftInteger);
    fData.AddFieldDef("Name", table::ftString, 40);
    fData.AddFieldDef("Ort", table::ftString, 30);
    fData.AddFieldDef("Betrag", table::ftFloat);
    fData.AddFieldDef("Datum", table::ftDate);
    fData.AddFieldDef("Aktiv", table::ftBoolean);
    fData.CreateDataSet();
    const struct {
      const char* Name;
      const char* Ort;
      double Betrag;
    } rows[] = {{"Muster AG", "Basel", 1250.5},       {"Beispiel GmbH", "Bern", 99.9},
                {"Dritte & Co.", "Zürich", 0},        {"Vierte Genossenschaft", "Luzern", 12.5},
                {"Fünf Sterne Reisen", "Chur", 7800}, {"Sechs", "Olten", 45.05}};
    int nr = 1000;
    for (const auto& r : rows) {
      fData.Append();
      fData.FieldByName("Nr")->SetAsInteger(++nr);
      fData.FieldByName("Name")->SetAsString(r.Name);
      fData.FieldByName("Ort")->SetAsString(r.Ort);
      fData.FieldByName("Betrag")->SetAsFloat(r.Betrag);
      fData.FieldByName("Datum")->SetAsDateTime(rtl::EncodeDate(2026, 12, nr - 1000));
      fData.FieldByName("Aktiv")->SetAsBoolean(nr % 2 == 0);
      fData.Post();
    }
    fData.First();

    pnlBasisAlClient = new TPanel(this, this);
    pnlBasisAlClient->SetName("pnlBasisAlClient");
    pnlOben = new TPanel(this, pnlBasisAlClient);
    pnlOben->SetName("pnlOben");
    pnlOben->SetBounds(0, 0, 900, 50);
    pnlOben->SetAlign(alTop);
    lbTitel = new TLabel(this, pnlOben);
    lbTitel->SetName("lbTitel");
    lbTitel->SetCaption("Kundenliste");
    lbTitel->SetBounds(12, 14, 300, 22);
    DBGridBaseAlClient = new TDBGrid(this, pnlBasisAlClient);
    DBGridBaseAlClient->SetName("DBGridBaseAlClient");
    DBGridBaseAlClient->SetDataSet(&fData);
    OnCreate = [this](TComponent* aSender) {
      FormCreate(aSender);
      fLook.Einstellen2020(this, 1200, true);
    };
    DoCreate();
  }
  ~TfmKundenListe() override { DoDestroy(); }

  TLumolook& fLook;
  table::TClientDataSet fData;
  TPanel *pnlBasisAlClient, *pnlOben;
  TLabel* lbTitel;
  TDBGrid* DBGridBaseAlClient;
};

class GridLookX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
    fLook.Init(gLumo->LumoIniFilename());
  }
  void TearDown() override { FreeAndNil(gLumo); }
  // A point inside a cell, away from the text.
  static QPoint CellEdge(TDBGrid* aGrid, int aRow, const QString& aField) {
    const int logical = aGrid->DataSet()->FieldByName(aField)->Index();
    const QRect r = aGrid->visualRect(aGrid->model()->index(aRow, logical));
    return aGrid->viewport()->mapTo(aGrid, QPoint(r.right() - 2, r.top() + 2));
  }

  TTempDrives fDrives;
  TLumolook fLook;
  TLumolookDBGrid fGridLook;
};

TEST_F(GridLookX11Test, OptimisedAndColouredListWindow) {
  TfmKundenListe f(fLook);
  TDBGrid* grid = f.DBGridBaseAlClient;
  f.ShowWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  fGridLook.DisplayFormatStandardAll(grid);
  fGridLook.OptimierungAlles(grid, 1.0, false);
  fGridLook.SpalteSortON(grid, "Name");
  fGridLook.SpalteDruckStatusGrau(grid, "Ort");
  f.fData.SetRecNo(3);
  QTest::qWait(200);

  // Every column got a width from its values; together they fill the grid.
  int total = 0;
  for (const TColumn& c : grid->Columns()) {
    EXPECT_GT(c.Width, 2) << c.FieldName.toStdString();
    total += c.Width;
  }
  EXPECT_GT(total, grid->ClientWidth() * 9 / 10);
  EXPECT_LE(total, grid->ClientWidth() * 1.105);
  // Pixels: the sort column light lime, the column not printed silver, the
  // current record is the grid's selected row.
  EXPECT_EQ(ScreenPixelAt(grid, CellEdge(grid, 0, "Name")), QColor(236, 255, 128));
  EXPECT_EQ(ScreenPixelAt(grid, CellEdge(grid, 0, "Ort")), QColor(192, 192, 192));
  EXPECT_EQ(grid->currentIndex().row(), 2);
  EXPECT_NE(ScreenPixelAt(grid, CellEdge(grid, 2, "Nr")),
            ScreenPixelAt(grid, CellEdge(grid, 1, "Nr")));

  SaveScreenIfAsked("lumolookdbgrid.png");
  f.Close();
}

}  // namespace
