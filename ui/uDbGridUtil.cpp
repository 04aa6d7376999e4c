/*
 * Helps with data grids: it builds a text filter from a search value over the grid's columns,
 * colours columns, and finds columns by title, field name or screen position. Every entry point
 * does nothing, or returns empty, -1, 0 or false, when the grid or its data set is missing. Only
 * the first 100 columns are considered. Several look-ups paint the first column white first, as a
 * side effect that callers see.
 */
#include "ui/uDbGridUtil.h"

#include <algorithm>

#include "env/uLumo_Common.h"
#include "platform/rtl/uRtl.h"
#include "platform/table/uTableValue.h"
#include "platform/widgets/uVclDb.h"

using vcl::TColumn;
using vcl::TDBGrid;

namespace {

const int cMaxColumns = 100;
const QString cUnitName = QStringLiteral("uDbGridUtil");
const QColor cSortColour(236, 255, 128);

bool HasData(const TDBGrid* aGrid) { return aGrid && aGrid->DataSet(); }

int ColumnLimit(const TDBGrid* aGrid) { return std::min(aGrid->ColumnCount(), cMaxColumns); }

void SetColour(TDBGrid* aGrid, int aIndex, const QColor& aColour) {
  TColumn c = aGrid->Column(aIndex);
  c.Color = aColour;
  aGrid->SetColumn(aIndex, c);
}

// Look-ups start by painting the first column white.
void FirstColumnWhite(TDBGrid* aGrid) {
  if (aGrid->ColumnCount() > 0) SetColour(aGrid, 0, Qt::white);
}

// --- the search filter -----------------------------------------------------------------------

// The words of the search value, each one counted however long the text is.
QStringList Words(const QString& aSuchwert) {
  // Example: "  abc   de " gives "abc" and "de". The TrimLeft after each word keeps repeated
  // blanks from producing empty words; only spaces separate words.
  QStringList words;
  QString rest = rtl::Trim(aSuchwert);
  while (!rest.isEmpty()) {
    const int blank = int(rest.indexOf(' '));
    if (blank < 0) {
      words << rest;
      break;
    }
    words << rest.left(blank);
    rest = rtl::TrimLeft(rest.mid(blank + 1));
  }
  return words;
}

// A plain name as it is; any other in brackets, which the filter reads as a field name.
QString FieldTerm(const QString& aName) {
  // Example: "Kunden Nr" becomes "[Kunden Nr]", while "Kunden_Nr" stays bare.
  for (const QChar ch : aName)
    if (!(ch.isLetterOrNumber() || ch == '_')) return "[" + aName + "]";
  return aName;
}

QString Quoted(const QString& aText) {
  QString t = aText;
  // Single quotes are doubled, so O'Neil becomes 'O''Neil'.
  return "'" + t.replace("'", "''") + "'";
}

// Numbers go into the filter with ".", whatever the process's format says.
QString FilterNumber(double aValue) {
  // The shared format settings are changed for the FloatToStr call and restored right after it.
  rtl::TFormatSettings& settings = rtl::FormatSettings();
  const QChar saved = settings.DecimalSeparator;
  settings.DecimalSeparator = '.';
  QString text = rtl::FloatToStr(aValue);
  settings.DecimalSeparator = saved;
  return text;
}

QString FloatTerm(const QString& aField, const QString& aWord) {
  QString word = aWord;
  word.replace(',', '.');
  double d = 0;
  // This is a copy, so the shared settings stay untouched.
  rtl::TFormatSettings settings = rtl::FormatSettings();
  settings.DecimalSeparator = '.';
  if (!rtl::TryStrToFloat(word, d, settings)) d = 0;
  if (d != 0) {
    const int point = int(word.indexOf('.'));
    const int decimals = point < 0 ? 0 : int(word.size()) - point - 1;
    // Example: "12,5" becomes 12.5 with one decimal and gives the range > 12.4901 and < 12.5999.
    // "12" gives > 11.9901 and < 12.9999. The lower bound is always d - 0.0099.
    const double w = decimals == 0   ? 0.9999
                     : decimals == 1 ? 0.0999
                     : decimals == 2 ? 0.0099
                                     : 0.0009;
    return "(" + aField + " > " + FilterNumber(d - 0.0099) + " AND " + aField + " < " +
           FilterNumber(d + w) + ")";
  }
  // A word that reads as zero, such as "0" or "0,00", matches exactly 0.0; other unreadable words
  // give no term.
  if (aWord.startsWith('0')) return "(" + aField + " = '0.0')";
  return QString();
}

QString Term(const table::TField* aField, const QString& aWord) {
  const QString f = FieldTerm(aField->FieldName());
  const table::TFieldType type = aField->DataType();
  // Text fields match when they contain the word, in any case.
  if (type == table::ftString)
    return "UPPER(" + f + ") LIKE UPPER(" + Quoted("%" + aWord + "%") + ")";
  if (type == table::ftFloat || type == table::ftCurrency) return FloatTerm(f, aWord);
  if (type == table::ftSmallint || type == table::ftInteger || type == table::ftLargeint) {
    qint64 n = 0;
    if (rtl::TryStrToInt64(aWord, n) && n != 0) return "(" + f + " = '" + aWord + "')";
    if (aWord.startsWith('0')) return "(" + f + " = '0')";
    return QString();
  }
  if (type == table::ftDate || type == table::ftDateTime) {
    rtl::TDateTime date = 0;
    // The date is written back in the runtime's own date format, not as typed.
    if (rtl::TryStrToDate(aWord, date)) return "(" + f + " = '" + rtl::DateToStr(date) + "')";
    return QString();
  }
  if (type == table::ftBoolean) {
    bool yes = false;
    if (!table::ParseSuchwortBoolean(aWord, yes)) return QString();
    // True is matched as -1, false as 0.
    return "(" + f + " = '" + (yes ? "-1" : "0") + "')";
  }
  return QString();
}

}  // namespace

// Each word forms an OR group over all columns with a field, and the groups are joined with AND.
// "ab 12" gives (terms for ab) AND (terms for 12); an empty search value gives an empty string.
QString TDbGridUtil::FilterVorbereitenProSuchwert(TDBGrid* aDBGrid,
                                                  const QString& aSuchwert) const {
  if (!HasData(aDBGrid)) return QString();
  QString result;
  const QStringList words = Words(aSuchwert);
  for (int w = 0; w < words.size(); ++w) {
    QStringList terms;
    for (int i = 0; i < ColumnLimit(aDBGrid); ++i) {
      if (aDBGrid->Column(i).FieldName.isEmpty()) continue;
      const table::TField* f = aDBGrid->ColumnField(i);
      if (!f) continue;
      const QString term = Term(f, words[w]);
      if (!term.isEmpty()) terms << term;
    }
    result += (w == 0 ? "(" : " AND (") + terms.join(" OR ") + ")";
  }
  return result;
}

void TDbGridUtil::GrundeinstellungGridFarbe(TDBGrid* aDBGrid, const QColor& aGrundFarbe) const {
  if (!HasData(aDBGrid)) return;
  for (int i = 0; i < ColumnLimit(aDBGrid); ++i) SetColour(aDBGrid, i, aGrundFarbe);
}

void TDbGridUtil::SpaltenFarbe(TDBGrid* aDBGrid, const QString& aFeldname,
                               const QColor& aFarbe) const {
  if (!HasData(aDBGrid)) return;
  const int i = aDBGrid->ColumnOfField(aFeldname);
  // Columns at index 100 and beyond are left unpainted.
  if (i >= 0 && i < cMaxColumns) SetColour(aDBGrid, i, aFarbe);
}

void TDbGridUtil::ColorColumn(TDBGrid* aDBGrid, const QString& aFeldname,
                              const QColor& aFarbe) const {
  if (!HasData(aDBGrid)) return;
  FirstColumnWhite(aDBGrid);
  SpaltenFarbe(aDBGrid, aFeldname, aFarbe);
}

// The sort column gets the sort colour and other columns with a field get the grid's colour. The
// first column stays white only when it has no field name.
void TDbGridUtil::SortSpalteColor(TDBGrid* aDBGrid, const QString& aSortFeld) const {
  if (!HasData(aDBGrid)) return;
  FirstColumnWhite(aDBGrid);
  for (int i = 0; i < ColumnLimit(aDBGrid); ++i) {
    const QString name = aDBGrid->Column(i).FieldName;
    if (name.isEmpty()) continue;
    SetColour(aDBGrid, i, table::SameFieldName(name, aSortFeld) ? cSortColour : aDBGrid->Color());
  }
}

QString TDbGridUtil::SortAnzeigeNeu(TDBGrid* aDbGrid, const QString& aSortHauptFeld) const {
  try {
    SortSpalteColor(aDbGrid, aSortHauptFeld);
    const table::TField* f = HasData(aDbGrid) && !aSortHauptFeld.isEmpty()
                                 ? aDbGrid->DataSet()->FindField(aSortHauptFeld)
                                 : nullptr;
    return f ? f->DisplayName() : QString();
  } catch (const std::exception& e) {
    // Any failure is logged under error number 9999, and the result is empty.
    if (gLumo) gLumo->WriteError(cUnitName, 9999, 0, "SortAnzeigeNeu");
    qWarning("SortAnzeigeNeu: %s", e.what());
    return QString();
  }
}

int TDbGridUtil::SpaltenNrViaTitelFeststellen(TDBGrid* aDBGrid,
                                              const QString& aSpaltentitel) const {
  if (!HasData(aDBGrid)) return -1;
  FirstColumnWhite(aDBGrid);
  // The first column is painted white even when the title is empty.
  if (aSpaltentitel.isEmpty()) return -1;
  for (int i = 0; i < ColumnLimit(aDBGrid); ++i)
    if (rtl::SameText(aDBGrid->ColumnTitle(i), aSpaltentitel)) return i;
  return -1;
}

int TDbGridUtil::SpaltenNrViaFeldnameFeststellen(TDBGrid* aDBGrid, const QString& aFeldname) const {
  if (!HasData(aDBGrid)) return -1;
  FirstColumnWhite(aDBGrid);
  const int i = aDBGrid->ColumnOfField(aFeldname);
  // An index of 100 or more is reported as -1.
  return i < cMaxColumns ? i : -1;
}

int TDbGridUtil::CountOfColumnsVisible(TDBGrid* aDBGrid) const {
  if (!HasData(aDBGrid)) return 0;
  FirstColumnWhite(aDBGrid);
  int count = 0;
  for (int i = 0; i < ColumnLimit(aDBGrid); ++i) {
    const table::TField* f = aDBGrid->ColumnField(i);
    if (f && f->Visible()) ++count;
  }
  return count;
}

void TDbGridUtil::CheckDbGridSpaltenVisibleAutomatik(TDBGrid* aDBGrid) const {
  if (!HasData(aDBGrid)) return;
  // Only the first n columns are checked, n being the count of visible fields. For example, with
  // 10 columns and 4 visible fields only columns 0 to 3 are looked at.
  const int n = std::min(CountOfColumnsVisible(aDBGrid), aDBGrid->ColumnCount());
  for (int i = 0; i < n; ++i) {
    TColumn c = aDBGrid->Column(i);
    const table::TField* f = aDBGrid->ColumnField(i);
    if (c.Visible && f && !f->Visible()) {
      c.Visible = false;
      aDBGrid->SetColumn(i, c);
    }
  }
}

bool TDbGridUtil::FieldPositionLeft(const table::TField* aField, TDBGrid* aDBGrid, int& aFieldLeft,
                                    int& aFieldWidth) const {
  if (!HasData(aDBGrid) || !aField) return false;
  // Each earlier column with a field adds its width plus 3. Example: Left 10, margin 12 and a
  // first column 50 wide give the second column a left of 10+12+53+1 = 76.
  int x = aDBGrid->Left() + aDBGrid->LeftMargin();
  const int n = std::min(CountOfColumnsVisible(aDBGrid), aDBGrid->ColumnCount());
  for (int i = 0; i < n; ++i) {
    const TColumn c = aDBGrid->Column(i);
    if (c.FieldName.isEmpty()) continue;
    if (table::SameFieldName(c.FieldName, aField->FieldName())) {
      aFieldLeft = x + 1;
      aFieldWidth = c.Width + 1;
      return true;
    }
    x += c.Width + 3;
  }
  return false;
}

QString TDbGridUtil::FieldnameFeststellenWithPosition(TDBGrid* aDBGrid, int aPositionX) const {
  if (!HasData(aDBGrid)) return QString();
  FirstColumnWhite(aDBGrid);
  // The first 12 pixels are taken as the indicator, and each column with a field adds its width
  // plus 1. Example: widths 40 and 60 put positions 13 to 52 in the first column and 53 to 113 in
  // the second.
  if (aPositionX < 13) return QString();
  int x0 = 12;
  for (int i = 0; i < ColumnLimit(aDBGrid); ++i) {
    const TColumn c = aDBGrid->Column(i);
    if (c.FieldName.isEmpty()) continue;
    x0 += c.Width + 1;
    if (aPositionX < x0) return c.FieldName;
  }
  return QString();
}

bool TDbGridUtil::ColAndRowFromCursorInDBGrid(TDBGrid* aDBGrid, int& aCol, int& aRow) const {
  aCol = -1;
  aRow = -1;
  if (!aDBGrid || !aDBGrid->CellUnderMouse(aCol, aRow)) return false;
  // The grid counts the indicator as a column, so subtracting 1 makes the first data column 0;
  // over the indicator the result is -1.
  if (aDBGrid->Options() & vcl::dgIndicator) aCol -= 1;
  return true;
}

void TDbGridUtil::AnzeigeAusschalten(TDBGrid* aDbGrid) const {
  // Stops the data set from updating its attached controls until AnzeigeEinschalten enables them
  // again.
  if (HasData(aDbGrid)) aDbGrid->DataSet()->DisableControls();
}

void TDbGridUtil::AnzeigeEinschalten(TDBGrid* aDbGrid) const {
  if (HasData(aDbGrid)) aDbGrid->DataSet()->EnableControls();
}
