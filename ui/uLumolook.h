#pragma once
// TLumolook: the final look of a suite window at its set-up. A zoom factor from
// the screen's work area scales the window, its controls and fonts; a thin teal
// frame goes round the window; the hint bar ("pnlHint" with "lbHint1"/"lbHint2")
// and the information panel ("pnlInfo", "pnlInfoInnen", "bbInfo") are built
// from the window's named components; input fields are coloured open or closed
// (window tag 65000 or 0). Also the hint-line texts and some small look helpers.
//
// One instance per program (gInitAll->Lumolook); Init runs before the first
// set-up. The set-up never throws: a failure sets the application status to
// -40 and writes an error-log line.

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/widgets/uVclControls.h"

namespace vcl {
class TDBGrid;
class TForm;
}  // namespace vcl

// A round picture of aSide pixels in aColor with a white bold Arial symbol, for
// buttons; a disabled button shows it greyed.
QPixmap RoundGlyph(const QColor& aColor, QChar aSymbol, int aSide);

// Horizontal and vertical zoom of one set-up.
struct TZoomFaktor {
  double Width = 1.0;
  double Height = 1.0;
};

class TLumolook {
 public:
  TLumolook() = default;
  TLumolook(const TLumolook&) = delete;
  TLumolook& operator=(const TLumolook&) = delete;

  // Zoom percentage ("ZoomProzent" in "Bildschirm", default 84), frame thickness
  // from the primary screen's resolution, the field colours of the environment.
  void Init(const QString& aLumoIniFileName);

  // Full set-up with the zoom from the work-area width against aBasisWidth
  // (capped at 1.3 unless the window is maximised); fields open or closed.
  void Einstellen2020(vcl::TForm* aForm, int aBasisWidth, bool aOeffnen);
  // Older full set-up with the zoom from the work area against the window's size.
  void Einstellen(vcl::TForm* aForm, bool aOeffnen);

  // Colours the window's input fields as open; tag 65000. Result: FelderOffen.
  bool FeldColorOpen(vcl::TForm* aForm);
  // Colours them as closed; tag 0.
  void FeldColorClose(vcl::TForm* aForm);

  // Shows the information panel centred on its window, or hides it when shown.
  void DoInfo(vcl::TPanel* aInfoPanel);

  // The control's hint split into up to four lines; result = line 1.
  QString HintZeileHolen(vcl::TComponent* aSender, QString& aHint2, QString& aHint3,
                         QString& aHint4);
  // The two hint-bar lines while the mouse moves over aSender at height aYPos;
  // over a data grid's title row its lines 3 and 4 where there are some.
  QString HintMouseMoveAll(vcl::TComponent* aSender, int aYPos, QString& aHintZeile2);
  // First and last line of a hint text.
  QString HintZeileAufteilen(const QString& aHint, QString& aHint2) const;
  // Clickable controls with the default cursor get the hand cursor.
  void CheckCursorHand(vcl::TComponent* aSender) const;

  // Small operations.
  void HintPanel(vcl::TPanel* aPanel) const;
  void PanelEnableShowOtherFontColor(vcl::TPanel* aPanel, const QColor& aColor) const;
  int PanelHoeheViaButtonsBerechnen(vcl::TPanel* aPanel) const;
  void RadioGroupZentrieren(vcl::TRadioGroup* aCompo, vcl::TForm* aForm) const;
  void CheckboxWeiteJustieren(vcl::TCheckBox* cbSubDir, vcl::TForm* aForm) const;
  bool ColorSwitchByTagIdViaSpeedButton(vcl::TComponent* aSender) const;
  void ColorForColumnFineYellow(vcl::TDBGrid* DBGridAlClient, const QString& ColumnFieldname) const;
  void ColorForColumnTwiceFineYellow(vcl::TDBGrid* DBGridAlClient, const QString& ColumnFieldname,
                                     const QString& ColumnFieldnameSupplement) const;
  void MenuKleinStandard(vcl::TForm* aForm) const;
  double TabulatorWeiteInch(int FontSize) const;

  int RanddickeProgrammTopBottom() const { return fRanddickeProgrammTopBottom; }
  int RanddickeProgrammLeftRight() const { return fRanddickeProgrammLeftRight; }
  double ZoomFaktorWidth() const { return fZoomFaktorLastWidth; }
  double ZoomFaktorHeight() const { return fZoomFaktorLastHeight; }
  bool FelderOffen() const { return fFelderOffen; }
  int ZoomProzentConfig() const { return fZoomProzentConfig; }
  // The information panel of the last window set up; null when it had none.
  vcl::TPanel* InfoPanel() const { return fInfoPanel; }

  // The rules without widgets.
  // Zoom of Einstellen2020; a base width of 0 or less gives factor 1.
  static TZoomFaktor ZoomFaktor2020(int aWorkAreaWidth, int aBasisWidth, int aZoomProzent,
                                    bool aMaximiert);
  // Zoom of Einstellen; a window without size gives factor 1.
  static TZoomFaktor ZoomFaktorAlt(int aWorkAreaWidth, int aWorkAreaHeight, int aFormWidth,
                                   int aFormHeight, int aZoomProzent, bool aMaximiert);
  // A hint split into four lines at CR (or, without any CR, at "#").
  static QStringList HintZeilen(const QString& aHint);

 private:
  void Einrichten(vcl::TForm* aForm, bool aOeffnen, bool aNach2020, int aBasisWidth);
  void Rahmen(vcl::TForm* aForm);
  void SchriftUndZoomen(vcl::TForm* aForm);
  void InfoPanelEinrichten(vcl::TForm* aForm, vcl::TPanel* aBasis);
  void HintBarEinrichten(vcl::TForm* aForm, vcl::TPanel* aBasis);
  void FeldColor(vcl::TForm* aForm, bool aOpen);

  int fZoomProzentConfig = 84;
  int fRanddickeProgrammTopBottom = 6;
  int fRanddickeProgrammLeftRight = 3;
  double fZoomFaktorLastWidth = 1.0;
  double fZoomFaktorLastHeight = 1.0;
  bool fRandUntenBreiter = false;
  QColor clFeldOpen = QColor(228, 255, 179);
  QColor clFeldClose = QColor(255, 255, 191);
  bool fFelderOffen = false;
  QPointer<vcl::TPanel> fInfoPanel;
};
