#pragma once
// A shown window with a data grid bound to a small table of the suite's kinds
// of fields, on temporary drives with the environment object in place.

#include <gtest/gtest.h>

#include <QTest>

#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/table/uClientDataSet.h"
#include "platform/widgets/uVclDb.h"
#include "platform/widgets/uVclForms.h"
#include "tests/support/uTempDrives.h"

class TGridFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
    ASSERT_TRUE(fs::ForceDirectories(gLumo->DirDataMitDbNr()));
    fData.AddFieldDef("Nr", table::ftInteger);
    fData.AddFieldDef("Name", table::ftString, 30);
    fData.AddFieldDef("Betrag", table::ftFloat);
    fData.AddFieldDef("Datum", table::ftDate);
    fData.AddFieldDef("Aktiv", table::ftBoolean);
    fData.CreateDataSet();
    fForm.resize(800, 400);
    fGrid = new vcl::TDBGrid(&fForm);
    fGrid->SetName("DBGridBaseAlClient");
    fGrid->SetBounds(0, 0, 780, 380);
    fGrid->SetFontSize(10);
    fGrid->SetDataSet(&fData);
    fForm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fForm));
  }
  void TearDown() override { FreeAndNil(gLumo); }
  // aDatum 0: no date.
  void Add(int aNr, const QString& aName, double aBetrag, rtl::TDateTime aDatum, bool aAktiv) {
    fData.Append();
    fData.FieldByName("Nr")->SetAsInteger(aNr);
    fData.FieldByName("Name")->SetAsString(aName);
    fData.FieldByName("Betrag")->SetAsFloat(aBetrag);
    if (aDatum != 0) fData.FieldByName("Datum")->SetAsDateTime(aDatum);
    fData.FieldByName("Aktiv")->SetAsBoolean(aAktiv);
    fData.Post();
  }
  // The three rows every grid test starts from: a plain one, one of empty
  // values, and one of long ones.
  void AddSampleRows() {
    Add(1, "Anna", 12.5, rtl::EncodeDate(2026, 1, 5), true);
    Add(2, "Bernhard", 0, 0, false);
    Add(3, "Christina-Maria", 1234.5, rtl::EncodeDate(2026, 12, 31), true);
  }
  int Width(const QString& aField) const {
    return fGrid->Column(fGrid->ColumnOfField(aField)).Width;
  }
  vcl::TColumn ColumnOf(const QString& aField) const {
    return fGrid->Column(fGrid->ColumnOfField(aField));
  }

  TTempDrives fDrives;
  table::TClientDataSet fData;
  vcl::TForm fForm{nullptr};
  vcl::TDBGrid* fGrid = nullptr;
};
