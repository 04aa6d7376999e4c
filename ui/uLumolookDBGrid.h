#pragma once
// TLumolookDBGrid: the look of the suite's data grids. Column widths computed
// from the data, widths, order and font size remembered per window in a
// settings file, colours for the sort column and for the print status, font
// size steps. Every grid operation does nothing without a table, looks at no
// more than the first 100 columns, compares names without regard to case and
// makes a read-only grid writable for the time of its change.

#include <QString>
#include <QStringList>

#include "platform/widgets/uVclBase.h"

namespace vcl {
class TDBGrid;
class TLabel;
}  // namespace vcl

class TLumolookDBGrid {
 public:
  TLumolookDBGrid();
  ~TLumolookDBGrid();
  TLumolookDBGrid(const TLumolookDBGrid&) = delete;
  TLumolookDBGrid& operator=(const TLumolookDBGrid&) = delete;

  void Init();

  // --- the column-width file of a window ---------------------------------------------------
  // DirDataMitDbNr + window name + ".Ini".
  static QString ColumnWidthFile(const QString& aFormName);
  bool DisplayBreitenFromIniEinlesen(const QString& aFormName, vcl::TDBGrid* aDBGrid);
  bool DisplayBreitenToIniSichern(const QString& aFormName, vcl::TDBGrid* aDBGrid);
  // True when the file is gone afterwards.
  bool DisplayBreitenReset(const QString& aFormName, vcl::TDBGrid* aDBGrid);
  // The last read found the widths in the older, narrower form and widened them.
  bool DisplayBreitenFromIniEinlesenAltFormat() const {
    return fDisplayBreitenFromIniEinlesenAltFormat;
  }
  static QString MeldungSpaltenbreitenNeuEinstellen();

  // --- widths from the data (over at most 999999, 100, 100 and 30 records) ------------------
  void OptimierungAlles(vcl::TDBGrid* aDBGrid, double aZoomFaktor, bool aOverDBGridSizeOK);
  void OptimierungMittel(vcl::TDBGrid* aDBGrid, double aZoomFaktor, bool aOverDBGridSizeOK);
  void OptimierungMinimalSpalteBreite(vcl::TDBGrid* aDBGrid, double aZoomFaktor,
                                      bool aOverDBGridSizeOK);
  void OptimierungKurz(vcl::TDBGrid* aDBGrid, double aZoomFaktor, bool aOverDBGridSizeOK);

  // --- fonts
  // --------------------------------------------------------------------------------------
  static int SchriftPlus(int FontSizeAktuell);
  static int SchriftMinus(int FontSizeAktuell);
  int NurSpaltenbreiteNeuBerechnen(vcl::TDBGrid* aDBGrid, int VonFontSize, int ZielFontSize);
  int SchriftUndSpaltenNeuBerechnen(vcl::TDBGrid* aDBGrid, int VonFontSize, int ZielFontSize);
  void DisplayFormatStandardAll(vcl::TDBGrid* aDBGrid);

  // --- order, titles, widths, visibility
  // ----------------------------------------------------------
  void FeldIndexNeuSetzen(vcl::TDBGrid* aDBGrid, const QString& aFieldname, int aNewIndex);
  void SpalteReihenfolgeIndexEinstellen(vcl::TDBGrid* aDBGrid,
                                        const QStringList& xFelderInReihenfolge);
  void SpalteTitelAnpassen(vcl::TDBGrid* aDBGrid, const QString& aFeldname,
                           const QString& aTitelNeu);
  void SpalteDisplayWidth(vcl::TDBGrid* aDBGrid, const QString& aFeldname, int aDisplayWidth);
  void SpalteDBGridVisibleOFF(vcl::TDBGrid* aDBGrid, const QString& aSpalteTitel);
  void SpalteDBGridVisibleON(vcl::TDBGrid* aDBGrid, const QString& aSpalteTitel);
  void SpalteDBGridVisibleOFFAbFeld(vcl::TDBGrid* aDBGrid, const QString& aSpalteTitel);
  void SpalteDBGridVisibleONAlle(vcl::TDBGrid* aDBGrid);
  void SpalteDBGridVisibleOFFAlle(vcl::TDBGrid* aDBGrid);

  // --- sort and print-status colours ------------------------------------------------------------
  void SpalteSortON(vcl::TDBGrid* aDBGrid, const QString& aFeldname);
  void SpalteSortOFF(vcl::TDBGrid* aDBGrid, const QString& aFeldname);
  bool SortZusatzSpalteEinfaerben(const QString& aFeldnameSortZusatzAnzeige, vcl::TDBGrid* aDBGrid);
  void SpalteDruckStatusGrau(vcl::TDBGrid* aDBGrid, const QString& aFeldname);
  void SpalteDruckStatusNormal(vcl::TDBGrid* aDBGrid, const QString& aFeldname);
  void SpalteDruckStatusChange(vcl::TDBGrid* aDBGrid, const QString& aFeldname);
  bool IsSpalteDruckStatusGrau(vcl::TDBGrid* aDBGrid, const QString& aFeldname);
  void GridTitelColorSilverZurueckstellen(vcl::TDBGrid* aDbGrid);

 private:
  void Optimierung(vcl::TDBGrid* aDBGrid, int aMaxRecords, bool aOverDBGridSizeOK);
  void BeginFileWork();
  void EndFileWork();

  vcl::TCursor fCursorSave = vcl::crDefault;
  bool fDisplayBreitenFromIniEinlesenAltFormat = false;
  QString fLastDBGridname;
  QString fLastFeldnameSortAnzeige;
  vcl::TLabel* lbVersteckt = nullptr;
};
