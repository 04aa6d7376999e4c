#pragma once
// TDbGridUtil: column look-ups, column colours and the search filter of the
// suite's data grids. Stateless. The look-ups first paint the grid's first
// column white, as the suite's grids expect after a look-up.

#include <QColor>
#include <QString>

namespace table {
class TField;
}
namespace vcl {
class TDBGrid;
}

class TDbGridUtil {
 public:
  // A filter for the grid's table: every word of aSuchwert must match some
  // column (AND of OR-lists); empty when there are no words.
  QString FilterVorbereitenProSuchwert(vcl::TDBGrid* aDBGrid, const QString& aSuchwert) const;

  void GrundeinstellungGridFarbe(vcl::TDBGrid* aDBGrid, const QColor& aGrundFarbe) const;
  void SpaltenFarbe(vcl::TDBGrid* aDBGrid, const QString& aFeldname, const QColor& aFarbe) const;
  void ColorColumn(vcl::TDBGrid* aDBGrid, const QString& aFeldname, const QColor& aFarbe) const;
  void SortSpalteColor(vcl::TDBGrid* aDBGrid, const QString& aSortFeld) const;
  // The display label of the sort field, empty when none.
  QString SortAnzeigeNeu(vcl::TDBGrid* aDbGrid, const QString& aSortHauptFeld) const;

  int SpaltenNrViaTitelFeststellen(vcl::TDBGrid* aDBGrid, const QString& aSpaltentitel) const;
  int SpaltenNrViaFeldnameFeststellen(vcl::TDBGrid* aDBGrid, const QString& aFeldname) const;
  int CountOfColumnsVisible(vcl::TDBGrid* aDBGrid) const;
  void CheckDbGridSpaltenVisibleAutomatik(vcl::TDBGrid* aDBGrid) const;
  bool FieldPositionLeft(const table::TField* aField, vcl::TDBGrid* aDBGrid, int& aFieldLeft,
                         int& aFieldWidth) const;
  QString FieldnameFeststellenWithPosition(vcl::TDBGrid* aDBGrid, int aPositionX) const;
  // The cell under the mouse pointer: data column (0 = the first column) and
  // row (0 = the titles).
  bool ColAndRowFromCursorInDBGrid(vcl::TDBGrid* aDBGrid, int& aCol, int& aRow) const;

  void AnzeigeAusschalten(vcl::TDBGrid* aDbGrid) const;
  void AnzeigeEinschalten(vcl::TDBGrid* aDbGrid) const;
};
