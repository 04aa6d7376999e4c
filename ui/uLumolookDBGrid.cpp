/*
 * Adjusts the columns of data-bound grids: widths computed from a scan of the records, widths,
 * positions and font size saved to and restored from a per-window settings file, font-size steps
 * with proportional rescaling, visibility, titles, and colours that mark a sort column or a grey
 * print status. The grid operations take the grid as a parameter, so the class keeps only the
 * saved cursor, the old-format flag of the last read and two remembered names. Column changes copy
 * a TColumn out, edit it and write it back with SetColumn, mostly inside a TReadOnlyGuard. Column
 * loops stop at cMaxColumns, and most methods return at once when the grid has no data set.
 */
#include "ui/uLumolookDBGrid.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <vector>

#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/rtl/uRtl.h"
#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uVclDb.h"
#include "platform/widgets/uVclForms.h"

using vcl::TColumn;
using vcl::TDBGrid;

namespace {

// Upper bound on the column indexes any method here reads or writes; a field whose column index is
// at or above it is treated like a missing one.
const int cMaxColumns = 100;
// Settings-file section holding one width per field name, written by DisplayBreitenToIniSichern
// and read back by DisplayBreitenFromIniEinlesen.
const QString cSectionWidth = QStringLiteral("FeldSpaltenBreite");
// Section holding each field's column position, stored under the same field-name keys as the
// widths.
const QString cSectionIndex = QStringLiteral("FeldIndex");
// Section holding the font size per grid name.
const QString cSectionFontSize = QStringLiteral("DBGridFontSizeSave");
// Stored widths filling less than 1/1.7 of the grid were written by the older form.
const double cAltFormatFactor = 1.7;
// Fields whose Tag equals this still get a width in Optimierung but are left out of the total that
// the scaling factor divides by.
const int cTagNotCounted = 9;

// Colour set used by the sort and print-status methods; the literal values are the fallback when
// gLumo is absent.
struct TColours {
  QColor TitleFontON{0, 0, 0};
  QColor TitleFontGrau{128, 128, 128};
  QColor ColumnsON{255, 255, 255};
  QColor ColumnsGrau{192, 192, 192};
  QColor SortON{236, 255, 128};
};

// Takes a fresh copy of the colours on each call, so later changes to gLumo's colours show up at
// the next call.
TColours Colours() {
  TColours c;
  if (gLumo) {
    c.TitleFontON = gLumo->clTitleFontON;
    c.TitleFontGrau = gLumo->clTitleFontDruckStatusGrau;
    c.ColumnsON = gLumo->clColumnsON;
    c.ColumnsGrau = gLumo->clColumnsDruckStatusGrau;
    c.SortON = gLumo->clSortON;
  }
  return c;
}

// A developer's notice only.
void DebugBeep() {
  // Beeps only when gLumo exists and reports IsDebugAll; otherwise the call does nothing.
  if (gLumo && gLumo->IsDebugAll()) gLumo->BeepFix();
}

// Guard used at the top of most grid methods: false for a null grid or for a grid without a data
// set.
bool HasData(const TDBGrid* aGrid) { return aGrid && aGrid->DataSet(); }

// Number of columns the loops visit, e.g. a grid with 130 columns gives 100.
int ColumnLimit(const TDBGrid* aGrid) { return std::min(aGrid->ColumnCount(), cMaxColumns); }

// A read-only grid is writable while a change runs.
class TReadOnlyGuard {
 public:
  // Remembers whether the grid was read-only and clears the flag only then, so a grid that was
  // writable is never touched.
  explicit TReadOnlyGuard(TDBGrid* aGrid) : fGrid(aGrid), fSaved(aGrid->ReadOnly()) {
    if (fSaved) fGrid->SetReadOnly(false);
  }
  // Restores read-only on every exit from the scope, including when an exception leaves the
  // change.
  ~TReadOnlyGuard() {
    if (fSaved) fGrid->SetReadOnly(true);
  }
  // Copies are deleted so that two guards cannot both restore the same flag.
  TReadOnlyGuard(const TReadOnlyGuard&) = delete;
  TReadOnlyGuard& operator=(const TReadOnlyGuard&) = delete;

 private:
  TDBGrid* fGrid;
  bool fSaved;
};

// Runs aChange on the column of a field, inside the guard.
template <class F>
void WithFieldColumn(TDBGrid* aGrid, const QString& aFieldName, F aChange) {
  // Nothing happens for a grid without data, for an unknown field or for a column at index 100 or
  // beyond.
  if (!HasData(aGrid)) return;
  const int i = aGrid->ColumnOfField(aFieldName);
  if (i < 0 || i >= cMaxColumns) return;
  TReadOnlyGuard guard(aGrid);
  // The column is copied, changed by aChange and written back whole; a change made to the copy
  // alone does not reach the grid.
  TColumn c = aGrid->Column(i);
  aChange(c);
  aGrid->SetColumn(i, c);
}

// The first column whose field name, display name or title is aTitle.
int ColumnByTitle(const TDBGrid* aGrid, const QString& aTitle) {
  // Each column is checked against the field name, then the field's display name, then the title,
  // all without regard to case; the first column that matches any of them wins.
  for (int i = 0; i < ColumnLimit(aGrid); ++i) {
    const table::TField* f = aGrid->ColumnField(i);
    if (rtl::SameText(aGrid->Column(i).FieldName, aTitle) ||
        (f && rtl::SameText(f->DisplayName(), aTitle)) ||
        rtl::SameText(aGrid->ColumnTitle(i), aTitle))
      return i;
  }
  // -1 when no column matches; SetVisible then does nothing.
  return -1;
}

// Changes Visible for columns aFrom up to but not including aTo, with aTo cut down to the column
// limit; a negative aFrom, as from a failed title search, changes nothing.
void SetVisible(TDBGrid* aGrid, int aFrom, int aTo, bool aVisible) {
  if (aFrom < 0) return;
  TReadOnlyGuard guard(aGrid);
  for (int i = aFrom; i < std::min(aTo, ColumnLimit(aGrid)); ++i) {
    TColumn c = aGrid->Column(i);
    c.Visible = aVisible;
    aGrid->SetColumn(i, c);
  }
}

// Starts from the grid's current title font of column aIndex and sets HasTitleFont so the edited
// font is the one written back with the column.
void SetTitleBold(TDBGrid* aGrid, TColumn& aColumn, int aIndex, bool aBold) {
  aColumn.TitleFont = aGrid->ColumnTitleFont(aIndex);
  aColumn.TitleFont.setBold(aBold);
  aColumn.HasTitleFont = true;
}

// Float and currency fields share the float measure and the "#0.00" display format.
bool IsFloatField(table::TFieldType aType) {
  return aType == table::ftFloat || aType == table::ftCurrency;
}

// --- measuring for the optimisation ----------------------------------------------------------

struct TMeasure {
  int Length = 0;   // l
  int Minimum = 0;  // t
};

// A missing field gives {0, 0}, which Optimierung neither counts nor lets raise the minimum.
// Floats are measured as "%1.2f", so 12.5 gives "12.50", length 5; null or zero gives 4. Whole
// numbers use their text, null gives 5. Booleans give 2, dates 7 or 4 when null. Text is measured
// without trailing blanks; a text shorter than 2 characters is raised to 2 with minimum 4.
TMeasure Measure(const table::TField* aField) {
  if (!aField) return {};
  const table::TFieldType type = aField->DataType();
  if (IsFloatField(type)) {
    const double v = aField->AsFloat();
    if (aField->IsNull() || v == 0) return {4, 6};
    return {int(QString::asprintf("%1.2f", v).size()), 6};
  }
  if (table::IsWholeType(type)) {
    if (aField->IsNull()) return {5, 5};
    return {int(aField->AsString().size()), 5};
  }
  if (type == table::ftBoolean) return {2, 2};
  if (type == table::ftDate || type == table::ftDateTime) return {aField->IsNull() ? 4 : 7, 4};
  const int l = int(rtl::TrimRight(aField->AsString()).size());
  return l < 2 ? TMeasure{2, 4} : TMeasure{l, 0};
}

// Collected per column across the scanned records; Optimierung turns them into one width value per
// column.
struct TColumnStats {
  int m = 0;  // largest type minimum
  int x = 0;  // longest value
  int s = 0;  // sum of lengths
  int c = 0;  // values counted
};

}  // namespace

// --- life --------------------------------------------------------------------------------------

TLumolookDBGrid::TLumolookDBGrid() { Init(); }

// Deleting a null label, when Init never created one, is harmless.
TLumolookDBGrid::~TLumolookDBGrid() { delete lbVersteckt; }

// Clears the remembered grid and sort-field names; the label is created at most once, however
// often Init runs.
void TLumolookDBGrid::Init() {
  fLastDBGridname.clear();
  fLastFeldnameSortAnzeige.clear();
  // The hidden label needs the window system; without it the label stays absent.
  if (!lbVersteckt && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    lbVersteckt = new vcl::TLabel(nullptr);
    lbVersteckt->SetName("lbVersteckt");
    lbVersteckt->SetVisible(false);
  }
}

// --- the column-width file ----------------------------------------------------------------------

QString TLumolookDBGrid::ColumnWidthFile(const QString& aFormName) {
  // Needs gLumo; the callers check it before calling.
  return gLumo->DirDataMitDbNr() + gLumo->X() + aFormName + ".Ini";
}

QString TLumolookDBGrid::MeldungSpaltenbreitenNeuEinstellen() {
  const QString br = QStringLiteral("\r\n");
  return "Die Spaltenbreiten wurden provisorisch automatisch angepasst." + br +
         "Bitte neue Programme für optimale Darstellung einmalig einstellen." + br +
         "Im Block \"Zoomen\" -> Knopf \"Reset\" anklicken; Programm startet neu." + br +
         "Danke, Ihr Programmauthor.";
}

// Saves the current cursor so EndFileWork can restore it; a second BeginFileWork before
// EndFileWork would overwrite the saved cursor, so calls must not nest.
void TLumolookDBGrid::BeginFileWork() {
  fCursorSave = vcl::Screen()->Cursor();
  vcl::Screen()->SetCursor(vcl::crHourGlass);
}

void TLumolookDBGrid::EndFileWork() { vcl::Screen()->SetCursor(fCursorSave); }

// Returns false without a grid, data set or gLumo; true once the file exists, even when the stored
// font size disables reading the widths. A missing file leaves the grid unchanged and returns
// false.
bool TLumolookDBGrid::DisplayBreitenFromIniEinlesen(const QString& aFormName, TDBGrid* aDBGrid) {
  if (!HasData(aDBGrid) || !gLumo) return false;
  // Reset first so the flag describes only this read.
  fDisplayBreitenFromIniEinlesenAltFormat = false;
  BeginFileWork();
  bool result = false;
  try {
    const QString file = ColumnWidthFile(aFormName);
    if (fs::FileExists(file)) {
      TReadOnlyGuard guard(aDBGrid);
      fLastDBGridname = aDBGrid->Name();
      auto readInt = [&file](const QString& aSection, const QString& aKey, int aDefault) {
        return rtl::StrToIntDef(rtl::Trim(profile::ReadString(file, aSection, aKey, "")), aDefault);
      };
      // 0 as default means "not stored under the grid's name".
      int size = readInt(cSectionFontSize, aDBGrid->Name(), 0);
      // A size found under the short name, or the default 14, is written under the full name so
      // the next read finds it directly.
      if (size == 0) {
        // Older files name the grid without "AlClient".
        QString shortName = aDBGrid->Name();
        shortName.remove("AlClient", Qt::CaseInsensitive);
        size = readInt(cSectionFontSize, shortName, 14);
        profile::WriteString(file, cSectionFontSize, aDBGrid->Name(), rtl::IntToStr(size));
      }
      // A stored size of zero or less skips widths, positions and the font size; the file still
      // counts as read.
      if (size > 0) {
        // The fields are taken before any column moves, so that each stored width
        // reaches its own column once.
        double sum = 0;
        QStringList fields;
        // Only as many columns as the data set has fields are restored.
        const int n = std::min(aDBGrid->DataSet()->FieldCount(), ColumnLimit(aDBGrid));
        for (int i = 0; i < n; ++i) fields << aDBGrid->Column(i).FieldName;
        // Each field's column is looked up again by name, because MoveColumn shifts the other
        // columns and an index taken earlier may point to another field.
        for (int j = n - 1; j >= 0; --j) {
          try {
            const int i = aDBGrid->ColumnOfField(fields[j]);
            const table::TField* f = aDBGrid->ColumnField(i);
            // Columns without a field or with an invisible field keep their width and position.
            if (!f || !f->Visible()) {
              DebugBeep();
              continue;
            }
            const QString name = f->FieldName();
            TColumn c = aDBGrid->Column(i);
            // A field not in the file keeps the grid's default width for that column.
            c.Width = readInt(cSectionWidth, name, aDBGrid->DefaultWidth(i));
            sum += c.Width;
            aDBGrid->SetColumn(i, c);
            const int position = readInt(cSectionIndex, name, -1);
            if (position >= 0) aDBGrid->MoveColumn(i, position);
          } catch (const std::exception& e) {
            qWarning("column widths: column %d skipped: %s", j, e.what());
          }
        }
        // The width sum is scaled to the new font size, e.g. a sum of 400 read at font 10 with a
        // stored size of 14 becomes 560, before comparing it with the grid width.
        if (aDBGrid->FontSize() > 0) sum = size * sum / aDBGrid->FontSize();
        aDBGrid->SetFontSize(size);
        // Example: a grid 850 wide gives 850 / 1.7 = 500; a scaled sum of 400 is below that, so
        // every visible column is widened by 1.7, a width of 100 becoming 170.
        if (aDBGrid->Width() / cAltFormatFactor > sum) {
          fDisplayBreitenFromIniEinlesenAltFormat = true;
          for (int i = 0; i < ColumnLimit(aDBGrid); ++i) {
            TColumn c = aDBGrid->Column(i);
            if (!c.Visible) continue;
            c.Width = int(std::trunc(c.Width * cAltFormatFactor));
            aDBGrid->SetColumn(i, c);
          }
        }
      }
      result = true;
    }
  } catch (const std::exception& e) {
    qWarning("column widths not read: %s", e.what());
  }
  EndFileWork();
  return result;
}

// Writes width and position for each column with a field name, then the grid's font size; the
// result is that last write's result, so column writes that fail do not make it false.
bool TLumolookDBGrid::DisplayBreitenToIniSichern(const QString& aFormName, TDBGrid* aDBGrid) {
  if (!HasData(aDBGrid) || !gLumo) return false;
  BeginFileWork();
  bool result = false;
  try {
    const QString file = ColumnWidthFile(aFormName);
    for (int i = 0; i < ColumnLimit(aDBGrid); ++i) {
      const TColumn c = aDBGrid->Column(i);
      if (c.FieldName.isEmpty()) continue;
      // A position is written only when the width for the same field was written.
      if (!profile::WriteString(file, cSectionWidth, c.FieldName, rtl::IntToStr(c.Width))) continue;
      profile::WriteString(file, cSectionIndex, c.FieldName, rtl::IntToStr(i));
    }
    result = profile::WriteString(file, cSectionFontSize, aDBGrid->Name(),
                                  rtl::IntToStr(aDBGrid->FontSize()));
  } catch (const std::exception& e) {
    qWarning("column widths not stored: %s", e.what());
  }
  EndFileWork();
  return result;
}

// Deletes the window's file; the grid argument is not used. The result is also true when no file
// existed.
bool TLumolookDBGrid::DisplayBreitenReset(const QString& aFormName, TDBGrid*) {
  if (!gLumo) return false;
  BeginFileWork();
  const QString file = ColumnWidthFile(aFormName);
  if (fs::FileExists(file)) fs::DeleteFile(file);
  const bool result = !fs::FileExists(file);
  EndFileWork();
  return result;
}

// --- optimisation
// ----------------------------------------------------------------------------------

void TLumolookDBGrid::OptimierungAlles(TDBGrid* aDBGrid, double, bool aOverDBGridSizeOK) {
  // 999999 records is in effect the whole data set.
  Optimierung(aDBGrid, 999999, aOverDBGridSizeOK);
}

void TLumolookDBGrid::OptimierungMittel(TDBGrid* aDBGrid, double, bool aOverDBGridSizeOK) {
  Optimierung(aDBGrid, 100, aOverDBGridSizeOK);
}

void TLumolookDBGrid::OptimierungMinimalSpalteBreite(TDBGrid* aDBGrid, double,
                                                     bool aOverDBGridSizeOK) {
  Optimierung(aDBGrid, 100, aOverDBGridSizeOK);
}

void TLumolookDBGrid::OptimierungKurz(TDBGrid* aDBGrid, double, bool aOverDBGridSizeOK) {
  Optimierung(aDBGrid, 30, aOverDBGridSizeOK);
}

// Returns for a missing or inactive data set. Scans up to aMaxRecords records from the first,
// measuring each visible column, then turns the stats into one value per column and scales all
// values to the grid's client width.
void TLumolookDBGrid::Optimierung(TDBGrid* aDBGrid, int aMaxRecords, bool aOverDBGridSizeOK) {
  if (!HasData(aDBGrid) || !aDBGrid->DataSet()->Active()) return;
  table::TClientDataSet* ds = aDBGrid->DataSet();
  TReadOnlyGuard guard(aDBGrid);
  const TColours colours = Colours();
  const int n = ColumnLimit(aDBGrid);
  std::vector<TColumnStats> stats(static_cast<size_t>(n));
  // Records whether DisableControls was called, so EnableControls runs only then.
  bool frozen = false;
  try {
    if (!ds->IsEmpty()) {
      ds->DisableControls();
      frozen = true;
      ds->First();
      // The fields of the visible columns, looked up once for the whole scan.
      std::vector<std::pair<int, const table::TField*>> measured;
      for (int i = 0; i < n; ++i)
        if (aDBGrid->Column(i).Visible) measured.emplace_back(i, aDBGrid->ColumnField(i));
      // Stops at aMaxRecords or at the end of the data set, whichever comes first.
      for (int r = 0; r < aMaxRecords && !ds->Eof(); ++r) {
        for (const auto& [i, field] : measured) {
          try {
            const TMeasure l = Measure(field);
            TColumnStats& st = stats[size_t(i)];
            st.m = std::max(st.m, l.Minimum);
            // Values of length 0 raise the minimum but are not counted in the average or longest
            // value.
            if (l.Length >= 1) {
              st.x = std::max(st.x, l.Length);
              st.s += l.Length;
              st.c += 1;
            }
          } catch (const std::exception& e) {
            DebugBeep();
            qWarning("optimisation: column %d not measured: %s", i, e.what());
          }
        }
        ds->Next();
      }
    }
  } catch (const std::exception& e) {
    qWarning("optimisation: scan ended: %s", e.what());
  }

  // Per column the average length, bounded by the longest value and the type's minimum.
  std::vector<int> v(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    TColumn c = aDBGrid->Column(i);
    if (!c.Visible) continue;
    const TColumnStats& st = stats[size_t(i)];
    // A grey title is turned back on first; it turns grey again below only when nothing was
    // counted for the column.
    if (c.TitleFontColor == colours.TitleFontGrau) c.TitleFontColor = colours.TitleFontON;
    int w = 1;
    // Rounded average length, e.g. lengths 3, 5 and 10 give 18 / 3 = 6.
    if (st.c > 0)
      w = int(std::nearbyint(double(st.s) / st.c));
    else
      c.TitleFontColor = colours.TitleFontGrau;
    // When the longest value is not above the average, the longest is used. Otherwise the value is
    // raised to the type minimum and a fifth of the remaining gap to the longest is added: lengths
    // 2, 2 and 20 give an average of 8, plus (20 - 8) / 5 = 2, so 10.
    if (st.x <= w) {
      w = st.x;
    } else {
      w = std::max(w, st.m);
      const int extra = (st.x - w) / 5;
      if (extra > 0) w += extra;
    }
    v[size_t(i)] = w;
    aDBGrid->SetColumn(i, c);
  }

  int total = 0;
  try {
    for (int i = 0; i < n; ++i) {
      const table::TField* f = aDBGrid->ColumnField(i);
      if (aDBGrid->Column(i).Visible && f && f->Tag() != cTagNotCounted) total += v[size_t(i)];
    }
  } catch (const std::exception&) {
    total = std::max(total, 40);
  }

  if (total > 0) {
    // With aOverDBGridSizeOK the columns may fill 1.105 times the client width; otherwise 0.98
    // keeps them inside it, except for small totals of 41 or less, which use 1.093.
    const double factor = aOverDBGridSizeOK ? 1.105 : (total <= 41 ? 1.093 : 0.98);
    // Example: client width 800 and total 40 use 1.093, so k = 800 / 40 * 1.093 = 21.86 and a
    // value of 6 gives trunc(131.16) = 131.
    const double k = double(aDBGrid->ClientWidth()) / total * factor;
    for (int i = 0; i < n; ++i) {
      TColumn c = aDBGrid->Column(i);
      if (!c.Visible) continue;
      // Every visible column ends at least 2 wide; values below 1 get exactly 2.
      c.Width = v[size_t(i)] >= 1 ? std::max(int(std::trunc(v[size_t(i)] * k)), 2) : 2;
      if (c.Width == 2) DebugBeep();
      aDBGrid->SetColumn(i, c);
    }
  }
  if (frozen) ds->EnableControls();
}

// --- fonts
// -------------------------------------------------------------------------------------------

int TLumolookDBGrid::SchriftPlus(int FontSizeAktuell) {
  // Steps up: below 8 jumps to 8, up to 15 by one, up to 34 by two, else 36; e.g. 7 gives 8, 12
  // gives 13, 20 gives 22, 35 gives 36.
  if (FontSizeAktuell < 8) return 8;
  if (FontSizeAktuell <= 15) return FontSizeAktuell + 1;
  if (FontSizeAktuell <= 34) return FontSizeAktuell + 2;
  return 36;
}

int TLumolookDBGrid::SchriftMinus(int FontSizeAktuell) {
  // Steps down: above 36 gives 36, from 18 by two, from 9 by one, else 8; e.g. 40 gives 36, 20
  // gives 18, 10 gives 9, 8 gives 8.
  if (FontSizeAktuell > 36) return 36;
  if (FontSizeAktuell >= 18) return FontSizeAktuell - 2;
  if (FontSizeAktuell >= 9) return FontSizeAktuell - 1;
  return 8;
}

// Rescales widths by ZielFontSize / VonFontSize and returns the grid's current font size, not
// ZielFontSize; the font size itself is not changed here.
int TLumolookDBGrid::NurSpaltenbreiteNeuBerechnen(TDBGrid* aDBGrid, int VonFontSize,
                                                  int ZielFontSize) {
  if (!aDBGrid) return 0;
  if (!HasData(aDBGrid) || VonFontSize == ZielFontSize) return aDBGrid->FontSize();
  // The source size is taken as at least 6, which also keeps the division away from zero or
  // negative sizes.
  const int von = std::max(VonFontSize, 6);
  TReadOnlyGuard guard(aDBGrid);
  for (int i = 0; i < ColumnLimit(aDBGrid); ++i) {
    TColumn c = aDBGrid->Column(i);
    // Widths of 2 or less, such as the minimum from Optimierung, are kept as they are.
    if (c.Width <= 2) continue;
    // Example: width 100 from 10 to 12 gives 120; from 4 to 12 uses 6 and gives 200.
    c.Width = int(std::lround(double(ZielFontSize) * c.Width / von));
    aDBGrid->SetColumn(i, c);
  }
  return aDBGrid->FontSize();
}

int TLumolookDBGrid::SchriftUndSpaltenNeuBerechnen(TDBGrid* aDBGrid, int VonFontSize,
                                                   int ZielFontSize) {
  if (!aDBGrid) return 0;
  if (!HasData(aDBGrid) || VonFontSize == ZielFontSize) return aDBGrid->FontSize();
  {
    // The guard ends before the width step, which takes its own guard.
    TReadOnlyGuard guard(aDBGrid);
    aDBGrid->ScaleBy(ZielFontSize, std::max(VonFontSize, 6));
  }
  return NurSpaltenbreiteNeuBerechnen(aDBGrid, VonFontSize, ZielFontSize);
}

// Applies "#0.00" to every float and currency field of the data set, not only to fields within the
// column limit.
void TLumolookDBGrid::DisplayFormatStandardAll(TDBGrid* aDBGrid) {
  if (!HasData(aDBGrid)) return;
  TReadOnlyGuard guard(aDBGrid);
  table::TClientDataSet* ds = aDBGrid->DataSet();
  for (int i = 0; i < ds->FieldCount(); ++i)
    if (IsFloatField(ds->Fields(i)->DataType())) ds->Fields(i)->SetDisplayFormat("#0.00");
}

// --- order, titles, widths, visibility ---------------------------------------------------------

void TLumolookDBGrid::FeldIndexNeuSetzen(TDBGrid* aDBGrid, const QString& aFieldname,
                                         int aNewIndex) {
  if (!HasData(aDBGrid)) return;
  const int i = aDBGrid->ColumnOfField(aFieldname);
  if (i < 0 || i >= cMaxColumns) return;
  // The last valid position is taken from the field count, not the column count.
  const int last = aDBGrid->DataSet()->FieldCount() - 1;
  TReadOnlyGuard guard(aDBGrid);
  // A negative index or one past the last field moves the column to the last field position.
  aDBGrid->MoveColumn(i, (aNewIndex < 0 || aNewIndex > last) ? last : aNewIndex);
}

void TLumolookDBGrid::SpalteReihenfolgeIndexEinstellen(TDBGrid* aDBGrid,
                                                       const QStringList& xFelderInReihenfolge) {
  if (!HasData(aDBGrid)) return;
  TReadOnlyGuard guard(aDBGrid);
  // Works from the end of the list, moving each listed field's column to its list index, cut down
  // to the last column; names without a column in range are skipped.
  for (int i = int(xFelderInReihenfolge.size()) - 1; i >= 0; --i) {
    const int from = aDBGrid->ColumnOfField(xFelderInReihenfolge[i]);
    if (from < 0 || from >= cMaxColumns) continue;
    const int last = aDBGrid->ColumnCount() - 1;
    aDBGrid->MoveColumn(from, std::min(i, last));
  }
}

void TLumolookDBGrid::SpalteTitelAnpassen(TDBGrid* aDBGrid, const QString& aFeldname,
                                          const QString& aTitelNeu) {
  WithFieldColumn(aDBGrid, aFeldname, [&](TColumn& c) { c.TitleCaption = aTitelNeu; });
}

void TLumolookDBGrid::SpalteDisplayWidth(TDBGrid* aDBGrid, const QString& aFeldname,
                                         int aDisplayWidth) {
  WithFieldColumn(aDBGrid, aFeldname, [&](TColumn& c) { c.Width = aDisplayWidth; });
}

void TLumolookDBGrid::SpalteDBGridVisibleOFF(TDBGrid* aDBGrid, const QString& aSpalteTitel) {
  if (!HasData(aDBGrid)) return;
  const int i = ColumnByTitle(aDBGrid, aSpalteTitel);
  SetVisible(aDBGrid, i, i + 1, false);
}

void TLumolookDBGrid::SpalteDBGridVisibleON(TDBGrid* aDBGrid, const QString& aSpalteTitel) {
  if (!HasData(aDBGrid)) return;
  const int i = ColumnByTitle(aDBGrid, aSpalteTitel);
  SetVisible(aDBGrid, i, i + 1, true);
}

void TLumolookDBGrid::SpalteDBGridVisibleOFFAbFeld(TDBGrid* aDBGrid, const QString& aSpalteTitel) {
  if (!HasData(aDBGrid)) return;
  // Hides the matching column and every column after it; an unknown title hides nothing.
  SetVisible(aDBGrid, ColumnByTitle(aDBGrid, aSpalteTitel), cMaxColumns, false);
}

void TLumolookDBGrid::SpalteDBGridVisibleONAlle(TDBGrid* aDBGrid) {
  if (HasData(aDBGrid)) SetVisible(aDBGrid, 0, cMaxColumns, true);
}

void TLumolookDBGrid::SpalteDBGridVisibleOFFAlle(TDBGrid* aDBGrid) {
  if (HasData(aDBGrid)) SetVisible(aDBGrid, 0, cMaxColumns, false);
}

// --- colours
// -------------------------------------------------------------------------------------------

void TLumolookDBGrid::SpalteSortON(TDBGrid* aDBGrid, const QString& aFeldname) {
  // The index is found before the change so that SetTitleBold reads the title font of the same
  // column WithFieldColumn edits.
  const int i = aDBGrid ? aDBGrid->ColumnOfField(aFeldname) : -1;
  WithFieldColumn(aDBGrid, aFeldname, [&](TColumn& c) {
    c.Color = Colours().SortON;
    SetTitleBold(aDBGrid, c, i, true);
  });
}

void TLumolookDBGrid::SpalteSortOFF(TDBGrid* aDBGrid, const QString& aFeldname) {
  const int i = aDBGrid ? aDBGrid->ColumnOfField(aFeldname) : -1;
  WithFieldColumn(aDBGrid, aFeldname, [&](TColumn& c) {
    const TColours colours = Colours();
    SetTitleBold(aDBGrid, c, i, false);
    // The background goes back to grey when the title marks the grey print status, otherwise to
    // the normal column colour.
    c.Color = c.TitleFontColor == colours.TitleFontGrau ? colours.ColumnsGrau : colours.ColumnsON;
  });
}

bool TLumolookDBGrid::SortZusatzSpalteEinfaerben(const QString& aFeldnameSortZusatzAnzeige,
                                                 TDBGrid* aDBGrid) {
  if (!HasData(aDBGrid)) return false;
  // The name is remembered even when empty or when no column matches.
  fLastFeldnameSortAnzeige = aFeldnameSortZusatzAnzeige;
  // An empty name colours nothing and counts as success.
  if (aFeldnameSortZusatzAnzeige.isEmpty()) return true;
  try {
    TReadOnlyGuard guard(aDBGrid);
    for (int i = 0; i < ColumnLimit(aDBGrid); ++i) {
      TColumn c = aDBGrid->Column(i);
      // Only the first visible column with that field name is coloured; colours set earlier on
      // other columns stay.
      if (!c.Visible || !table::SameFieldName(c.FieldName, aFeldnameSortZusatzAnzeige)) continue;
      c.Color = Colours().SortON;
      aDBGrid->SetColumn(i, c);
      break;
    }
    return true;
  } catch (const std::exception& e) {
    qWarning("sort colour: %s", e.what());
    return false;
  }
}

void TLumolookDBGrid::SpalteDruckStatusGrau(TDBGrid* aDBGrid, const QString& aFeldname) {
  WithFieldColumn(aDBGrid, aFeldname, [](TColumn& c) {
    const TColours colours = Colours();
    c.TitleFontColor = colours.TitleFontGrau;
    // A column coloured as sort column keeps that background; only its title turns grey.
    if (c.Color != colours.SortON) c.Color = colours.ColumnsGrau;
  });
}

void TLumolookDBGrid::SpalteDruckStatusNormal(TDBGrid* aDBGrid, const QString& aFeldname) {
  WithFieldColumn(aDBGrid, aFeldname, [](TColumn& c) {
    const TColours colours = Colours();
    c.TitleFontColor = colours.TitleFontON;
    if (c.Color != colours.SortON) c.Color = colours.ColumnsON;
  });
}

void TLumolookDBGrid::SpalteDruckStatusChange(TDBGrid* aDBGrid, const QString& aFeldname) {
  // The title colour decides the current state, so this toggles between grey and normal.
  if (IsSpalteDruckStatusGrau(aDBGrid, aFeldname))
    SpalteDruckStatusNormal(aDBGrid, aFeldname);
  else
    SpalteDruckStatusGrau(aDBGrid, aFeldname);
}

bool TLumolookDBGrid::IsSpalteDruckStatusGrau(TDBGrid* aDBGrid, const QString& aFeldname) {
  if (!HasData(aDBGrid)) return false;
  const int i = aDBGrid->ColumnOfField(aFeldname);
  // The grey state is read from the title font colour only, not from the background.
  return i >= 0 && i < cMaxColumns && aDBGrid->Column(i).TitleFontColor == Colours().TitleFontGrau;
}

// Turns grey titles of visible columns back to normal; backgrounds and hidden columns are left as
// they are.
void TLumolookDBGrid::GridTitelColorSilverZurueckstellen(TDBGrid* aDbGrid) {
  if (!HasData(aDbGrid)) return;
  TReadOnlyGuard guard(aDbGrid);
  const TColours colours = Colours();
  for (int i = 0; i < ColumnLimit(aDbGrid); ++i) {
    TColumn c = aDbGrid->Column(i);
    if (!c.Visible || c.TitleFontColor != colours.TitleFontGrau) continue;
    c.TitleFontColor = colours.TitleFontON;
    aDbGrid->SetColumn(i, c);
  }
}
