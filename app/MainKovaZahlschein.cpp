#include "app/MainKovaZahlschein.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/uDMReportZahlschein.h"
#include "app/uReportAll_lm.h"
#include "env/uAutoTest_lm.h"
#include "env/uFromSystem.h"
#include "env/uIniFileUtils.h"
#include "env/uLumo_Common.h"
#include "env/uMandantDaten.h"
#include "env/uUtil_lm.h"
#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/report/uReport.h"
#include "platform/sys/uSysMessage.h"
#include "registry/uInitAll.h"
#include "registry/uInitAllVcl.h"
#include "ui/uFeldfocus.h"
#include "ui/uLumolook.h"
#include "ui/uToene.h"

using namespace vcl;

TfmMainKovaZahlschein* fmMainKovaZahlschein = nullptr;

namespace {

const QString cUnitName = "MainKovaZahlschein";
const QString cSectionAusgabe = "AUSGABE";
const QColor cLime(0, 255, 0);
const QColor cGrau(128, 128, 128);
const QColor cGelb(255, 255, 0);
// The maker's address, shown as text and as a sample QR code in the middle.
const QString cWebAdresse = "https://lumosoft.example";
const int cTimerMS = 200;
const int cDruckerFehlerMS = 20000;
// A failed output is told this long in a run nobody watches, then the run ends.
const int cAusgabeFehlerMS = 10000;
// The error-log number of a failed output sequence.
const int cErrorAusgabe = -180;

using TArt = rtl::TFehler::TArt;

// What to do, per kind of failure, for the message after a failed output.
struct TRat {
  TArt fArt;
  const char* fText;
};
constexpr TRat cRaete[] = {
    {TArt::Eingabe, "Bitte die Angaben der Rechnung und die Vorlage prüfen und neu ausgeben."},
    {TArt::Datei, "Bitte Speicherplatz und Schreibrechte des Ordners prüfen und neu ausgeben."},
    {TArt::Drucker, "Bitte Drucker und Druckerwarteschlange prüfen und neu drucken."},
    {TArt::Ungewiss, "Bitte Druckerwarteschlange prüfen, bevor neu gedruckt wird."},
    {TArt::Intern, "Bitte neu ausgeben; bleibt der Fehler, den Programmautor benachrichtigen."},
};

// "Sorry, der Einzahlungsschein wurde nicht gedruckt#Grund: …#<what to do>".
QString AusgabeMeldung(bool aPapier, const rtl::TFehler& aFehler) {
  QString rat;
  for (const TRat& r : cRaete)
    if (r.fArt == aFehler.Art()) rat = QString::fromUtf8(r.fText);
  return QString::fromUtf8("Sorry, der Einzahlungsschein wurde nicht ") +
         (aPapier ? "gedruckt" : "als PDF gespeichert") + "#Grund: " + aFehler.Text() +
         (rat.isEmpty() ? QString() : "#" + rat);
}
// The window's design is scaled from this width to the screen's work area.
const int cBasisWidth = 1200;
// Pixels per module of the sample QR code in the design.
const int cQrModulePx = 5;

QFont Px(const QString& aFamily, int aPixels, bool aBold = false) {
  QFont f(aFamily);
  f.setPixelSize(aPixels);
  f.setBold(aBold);
  return f;
}

// Developer messages write a Boolean as -1 or 0.
QString B(bool aValue) { return aValue ? "-1" : "0"; }

// The window's buttons carry round pictures of 24 pixels.
QPixmap Glyph(const QColor& aColor, QChar aSymbol) { return RoundGlyph(aColor, aSymbol, 24); }

// A QR code of the report's own encoder, with the standard quiet zone of four
// modules.
QPixmap QrPicture(const report::TQrMatrix& aMatrix, int aModulePx) {
  const int quiet = 4;
  const int side = (aMatrix.Size + 2 * quiet) * aModulePx;
  QPixmap p(side, side);
  p.fill(Qt::white);
  QPainter painter(&p);
  for (int r = 0; r < aMatrix.Size; ++r)
    for (int c = 0; c < aMatrix.Size; ++c)
      if (aMatrix.Dark(r, c))
        painter.fillRect((c + quiet) * aModulePx, (r + quiet) * aModulePx, aModulePx, aModulePx,
                         Qt::black);
  return p;
}

TIniFileUtils& Ini() {
  if (!gInitAll || !gInitAll->IniFileUtils) throw std::runtime_error("no settings-file utilities");
  return *gInitAll->IniFileUtils;
}

void LogText(const QString& aStep, const QString& aText) {
  if (gLumo)
    gLumo->WriteError(cUnitName, gLumo->AppStatus(), 0,
                      "fmMainKovaZahlschein / " + aStep + ": " + aText);
}

void LogCause(const QString& aStep, const std::exception& aError) {
  LogText(aStep, QString::fromLocal8Bit(aError.what()));
}

void SetStatus(int aCode) {
  if (gLumo) gLumo->SetAppStatus(aCode);
}

bool StatusOK() { return gLumo && gLumo->AppStatus() >= 0; }

void BeepNo() {
  if (gInitAll && gInitAll->Toene) gInitAll->Toene->BeepNo();
}

TLumolook* Look() { return gInitAll ? gInitAll->Lumolook : nullptr; }

// Controls docked to the same edge dock in the order of their places. Scaling
// moves them one at a time and can swap that order, so they are laid out again
// in the design's order, the first one nearest to its edge (right or bottom).
void DockInDesignOrder(QWidget* aParent, const std::vector<TControl*>& aNearestFirst) {
  // Each one moved beyond the edge becomes the nearest, so the farthest goes first.
  int place = 2 * std::max(aParent->width(), aParent->height());
  for (auto c = aNearestFirst.rbegin(); c != aNearestFirst.rend(); ++c) {
    if ((*c)->Align() == alRight) {
      (*c)->SetLeft(place);
      place += (*c)->Width();
    } else {
      (*c)->SetTop(place);
      place += (*c)->Height();
    }
  }
  TControl::Realign(aParent);
}

// The focus goes only where it can go (shown, enabled, of a kind that takes it).
void Focus(TControl* aControl) {
  if (gInitAll && gInitAll->FeldFocus) gInitAll->FeldFocus->CheckSetFocus(aControl);
}

// The sample QR code drawn for the scaled window: its modules grow and
// shrink with the zoom, in whole pixels so that it stays sharp, and the whole
// code with its quiet zone fits the image.
void ScaleQrPicture(TImage* aImage, double aZoom) {
  const report::TQrMatrix m = report::EncodeQr(cWebAdresse.toUtf8());
  const int modules = m.Size + 8;
  const int fit = std::min(aImage->Width(), aImage->Height()) / modules;
  aImage->SetPicture(QrPicture(m, std::max(1, std::min(int(cQrModulePx * aZoom), fit))));
}

// --- the window's design -------------------------------------------------------------

using F = TfmMainKovaZahlschein;
// The field a component goes to; its type is the component's kind.
using TFeld = std::variant<TPanel * F::*, TLabel * F::*, TBitBtn * F::*, TImage * F::*,
                           TCheckBox * F::*, TComboBox * F::*>;

enum class TFarbe { Keine, Schwarz, Gelb, Lime, Fenster };

struct TOrt {
  int fLinks, fOben, fBreite, fHoehe;
};

struct TSchrift {
  const char* fName = nullptr;  // none: the window's font
  int fPixel = 0;
  bool fFett = false;
};

// A button's round picture: its colour and symbol; no symbol, no picture.
struct TSymbol {
  QRgb fFarbe = 0;
  char fZeichen = 0;
};

// One component of the design; texts are UTF-8. Lists are drop-down lists of
// twelve lines, pictures are centred.
struct TKomponente {
  TFeld fFeld;
  const char* fName;
  TPanel* F::*fAuf = nullptr;  // the parent panel; none: the window
  TOrt fOrt = {};
  const char* fCaption = "";
  const char* fHint = "";
  TAlign fAlign = alNone;
  TBevelCut fBevel = bvNone;  // panels
  TSchrift fSchrift = {};
  TFarbe fSchriftFarbe = TFarbe::Keine;
  TFarbe fFarbe = TFarbe::Keine;
  TAlignment fAusrichtung = taLeftJustify;  // labels
  TTextLayout fTextLayout = tlTop;          // labels
  bool fAutoSize = false;                   // labels: the width the font needs
  TSymbol fSymbol = {};                     // buttons
  bool fSymbolRechts = false;               // buttons
  const char* fLeerText = "";               // lists: the prompt while nothing is chosen
  bool fChecked = false;                    // tick boxes
  bool fTabStop = true;
  bool fEnabled = true;
  bool fVisible = true;
};

const char* const cBetragHint =
    "Es können auch QR-Rechnungen ohne Betrag gedruckt werden. #z.B. für Raten-, "
    "Teilzahlungen, bei Gutschriften und Mahnungen.";

// In the order of creation, which is the order of docking.
// clang-format off
const TKomponente cKomponenten[] = {
  {.fFeld = &F::pnlBasisAlclient, .fName = "pnlBasisAlclient", .fOrt = {0, 8, 920, 415}, .fBevel = bvNone},
  {.fFeld = &F::pnlOben, .fName = "pnlOben", .fAuf = &F::pnlBasisAlclient, .fOrt = {0, 0, 920, 53},
   .fAlign = alTop, .fBevel = bvLowered},
  {.fFeld = &F::lbGrosstitel, .fName = "lbGrosstitel", .fAuf = &F::pnlOben, .fOrt = {12, 16, 391, 22},
   .fCaption = "QR-Rechnung drucken (ex Einzahlungsschein)", .fHint = "Titel, Inhalt von diesem Formular",
   .fSchrift = {"Arial", 19}, .fSchriftFarbe = TFarbe::Schwarz, .fAutoSize = true},
  {.fFeld = &F::bbInfo, .fName = "bbInfo", .fAuf = &F::pnlOben, .fOrt = {920 - 79, 2, 79, 49},
   .fCaption = "Info", .fAlign = alRight, .fSchrift = {"Tahoma", 13, true}, .fSymbol = {qRgb(0, 90, 200), 'i'},
   .fTabStop = false},

  {.fFeld = &F::pnlHint, .fName = "pnlHint", .fAuf = &F::pnlBasisAlclient, .fOrt = {0, 366, 920, 49},
   .fHint = "Anzeige Hilfeinformationen", .fAlign = alBottom, .fBevel = bvLowered},
  {.fFeld = &F::lbHint1, .fName = "lbHint1", .fAuf = &F::pnlHint, .fOrt = {5, 6, 740, 16}, .fCaption = "Hint",
   .fSchrift = {"Arial", 13, true}, .fSchriftFarbe = TFarbe::Schwarz, .fFarbe = TFarbe::Fenster},
  {.fFeld = &F::lbHint2, .fName = "lbHint2", .fAuf = &F::pnlHint, .fOrt = {5, 24, 740, 16},
   .fSchrift = {"Arial", 13, true}, .fSchriftFarbe = TFarbe::Schwarz, .fFarbe = TFarbe::Fenster},
  {.fFeld = &F::bbDrucken, .fName = "bbDrucken", .fAuf = &F::pnlHint, .fOrt = {920 - 121, 2, 121, 45},
   .fCaption = "Drucken", .fHint = "Ausgabe auf dem Drucker", .fAlign = alRight,
   .fSymbol = {qRgb(0, 130, 0), 'D'}, .fSymbolRechts = true, .fEnabled = false},
  {.fFeld = &F::bbPDF, .fName = "bbPDF", .fAuf = &F::pnlHint, .fOrt = {920 - 242, 2, 121, 45},
   .fCaption = "PDF", .fHint = "Ausgabe als PDF", .fAlign = alRight,
   .fSymbol = {qRgb(190, 0, 0), 'P'}, .fSymbolRechts = true, .fEnabled = false},
  {.fFeld = &F::bbAbbruch, .fName = "bbAbbruch", .fAuf = &F::pnlHint, .fOrt = {920 - 436, 2, 194, 45},
   .fCaption = "zurück zur Herkunft", .fHint = "Ausgang, zurück zum Herkunftsformular", .fAlign = alRight,
   .fSymbol = {qRgb(90, 90, 90), '<'}, .fTabStop = false},

  {.fFeld = &F::pnlAnzeige, .fName = "pnlAnzeige", .fAuf = &F::pnlBasisAlclient, .fOrt = {0, 338, 920, 28},
   .fAlign = alBottom, .fBevel = bvLowered},
  {.fFeld = &F::lbAnzeige, .fName = "lbAnzeige", .fAuf = &F::pnlAnzeige, .fOrt = {0, 0, 920, 28},
   .fHint = "Info-Zeile für Verschiedenes.", .fAlign = alClient, .fSchrift = {"Arial", 13, true},
   .fFarbe = TFarbe::Gelb, .fAusrichtung = taCenter, .fTextLayout = tlCenter},

  {.fFeld = &F::pnlLinks, .fName = "pnlLinks", .fAuf = &F::pnlBasisAlclient, .fOrt = {0, 53, 280, 285},
   .fAlign = alLeft, .fBevel = bvNone},
  {.fFeld = &F::pnlRechts, .fName = "pnlRechts", .fAuf = &F::pnlBasisAlclient, .fOrt = {640, 53, 280, 285},
   .fAlign = alRight, .fBevel = bvNone},
  {.fFeld = &F::pnlMitteZSInfosAlClient, .fName = "pnlMitteZSInfosAlClient", .fAuf = &F::pnlBasisAlclient,
   .fOrt = {280, 53, 360, 285}, .fAlign = alClient, .fBevel = bvNone},
  {.fFeld = &F::Image1, .fName = "Image1", .fAuf = &F::pnlMitteZSInfosAlClient, .fOrt = {0, 10, 360, 220}},
  {.fFeld = &F::Label3, .fName = "Label3", .fAuf = &F::pnlMitteZSInfosAlClient, .fOrt = {0, 236, 360, 20},
   .fSchrift = {"Arial", 15}, .fAusrichtung = taCenter},

  {.fFeld = &F::lbTestmodus, .fName = "lbTestmodus", .fAuf = &F::pnlRechts, .fOrt = {210, 1, 40, 40},
   .fCaption = "Test#Hauptv", .fHint = "Testmodus aktivieren, Multi-Click#für Hauptverantwortliche oder bei Supportfällen",
   .fSchrift = {"Courier New", 8}, .fAusrichtung = taCenter},
  {.fFeld = &F::cbMitBetrag, .fName = "cbMitBetrag", .fAuf = &F::pnlRechts, .fOrt = {21, 112, 206, 22},
   .fCaption = "Ausgabe mit Betrag (Normalfall)", .fHint = cBetragHint, .fChecked = true, .fTabStop = false},
  {.fFeld = &F::Label4, .fName = "Label4", .fAuf = &F::pnlRechts, .fOrt = {36, 130, 213, 13},
   .fCaption = "(Ausnahmen z.B. Gutschrift, Mahnung, etc.)", .fHint = cBetragHint},
  {.fFeld = &F::lbBitteWarten, .fName = "lbBitteWarten", .fAuf = &F::pnlRechts, .fOrt = {1, 158, 278, 22},
   .fCaption = "Bitte warten  ...", .fHint = "Bitte um einen moment Geduld. ", .fSchrift = {"Arial", 19},
   .fFarbe = TFarbe::Gelb, .fVisible = false},
  {.fFeld = &F::lbBittePapierZahlschein, .fName = "lbBittePapierZahlschein", .fAuf = &F::pnlRechts,
   .fOrt = {1, 180, 278, 18}, .fCaption = "Voreinstellung für Drucken", .fSchrift = {"Arial", 16}, .fVisible = false},
  {.fFeld = &F::Label5, .fName = "Label5", .fAuf = &F::pnlRechts, .fOrt = {1, 198, 278, 16},
   .fCaption = "Drucker und Papiereinzugsschacht",
   .fHint = "Drucker und Papiereinzugsschacht #gemäss Grundeinstellungen/Drucker Einstellungen"},
  {.fFeld = &F::cbPrinterListe, .fName = "cbPrinterListe", .fAuf = &F::pnlRechts, .fOrt = {1, 214, 278, 26},
   .fHint = "Ausgabeberäte / siehe auch Grundeinstellungen /#Standard-Drucker einstellen ",
   .fSchrift = {"Arial", 16}, .fFarbe = TFarbe::Lime},
  {.fFeld = &F::cbPapierschacht, .fName = "cbPapierschacht", .fAuf = &F::pnlRechts, .fOrt = {1, 240, 278, 26},
   .fHint = "Papiereinzugsschacht (siehe auch Grundeinstellungen/Standard-Drucker)",
   .fSchrift = {"Arial", 16}, .fFarbe = TFarbe::Lime, .fLeerText = "Bitte Papierschacht auswählen"},
  {.fFeld = &F::Label11, .fName = "Label11", .fAuf = &F::pnlRechts, .fOrt = {1, 266, 278, 18},
   .fCaption = "Bitte Papier für Zahlschein einlegen",
   .fHint = "Falls gedruckt wird, dann bitte Zahlschein (mit Perforation) einlegen.",
   .fFarbe = TFarbe::Gelb, .fVisible = false},
  {.fFeld = &F::lbPerforiert, .fName = "lbPerforiert", .fAuf = &F::pnlRechts, .fOrt = {1, 266, 278, 18},
   .fHint = "Papier mit Perforation: ohne Schnittlinien und Schere gedruckt, das PDF behält sie. "
            "#Einstellung pro Drucker in data.ini: EINZAHLUNGSSCHEINPERFORIERT=1"},
};
// clang-format on

QColor Farbe(TFarbe aFarbe, const QPalette& aPalette) {
  switch (aFarbe) {
    case TFarbe::Schwarz:
      return Qt::black;
    case TFarbe::Gelb:
      return cGelb;
    case TFarbe::Lime:
      return cLime;
    case TFarbe::Fenster:
      return aPalette.color(QPalette::Window);
    case TFarbe::Keine:
      break;
  }
  return QColor();
}

// Sets a new component as its row says; what a kind lacks, it skips.
template <typename T>
void Einstellen(T& aKomponente, const TKomponente& aZeile, const QPalette& aPalette) {
  T& c = aKomponente;
  const TKomponente& z = aZeile;
  c.SetName(z.fName);
  if constexpr (std::is_same_v<T, TLabel>) c.SetAutoSize(false);
  if constexpr (std::is_same_v<T, TComboBox>) {
    c.SetStyle(csDropDownList);
    c.SetDropDownCount(12);
  }
  c.SetBounds(z.fOrt.fLinks, z.fOrt.fOben, z.fOrt.fBreite, z.fOrt.fHoehe);
  if constexpr (!std::is_same_v<T, TImage> && !std::is_same_v<T, TComboBox>)
    c.SetCaption(QString::fromUtf8(z.fCaption));
  if (z.fAlign != alNone) c.SetAlign(z.fAlign);
  if constexpr (std::is_same_v<T, TPanel>) c.SetBevelOuter(z.fBevel);
  // Labels that size themselves start doing so later (SchriftenEinrichten).
  if constexpr (std::is_same_v<T, TLabel>) {
    if (z.fAusrichtung != taLeftJustify) c.SetAlignment(z.fAusrichtung);
    if (z.fTextLayout != tlTop) c.SetLayout(z.fTextLayout);
  }
  if constexpr (std::is_same_v<T, TImage>) c.SetCenter(true);
  if (z.fSchrift.fName) c.SetFont(Px(z.fSchrift.fName, z.fSchrift.fPixel, z.fSchrift.fFett));
  if (z.fSchriftFarbe != TFarbe::Keine) c.SetFontColor(Farbe(z.fSchriftFarbe, aPalette));
  if (z.fFarbe != TFarbe::Keine) c.SetColor(Farbe(z.fFarbe, aPalette));
  if (*z.fHint) c.SetHint(QString::fromUtf8(z.fHint));
  // Buttons get their pictures later (SchriftenEinrichten).
  if constexpr (std::is_same_v<T, TBitBtn>)
    if (z.fSymbolRechts) c.SetLayout(blGlyphRight);
  if constexpr (std::is_same_v<T, TComboBox>)
    if (*z.fLeerText) c.SetTextHint(QString::fromUtf8(z.fLeerText));
  if constexpr (std::is_same_v<T, TCheckBox>) c.SetChecked(z.fChecked);
  if (!z.fTabStop) c.SetTabStop(false);
  if (!z.fEnabled) c.SetEnabled(false);
  if (!z.fVisible) c.Hide();
}

}  // namespace

// --- creation -----------------------------------------------------------------------------

TfmMainKovaZahlschein::TfmMainKovaZahlschein(TComponent* aOwner) : TFormLumoGUI(aOwner) {
  SetName("fmMainKovaZahlschein");
  SetClientSize(961, 439);
  SetColor(palette().color(QPalette::Button));
  SetFont(Px("Tahoma", 11));
  KeyPreview = true;
  CreateComponents();
  OnCreate = [this](TComponent* aSender) { FormCreate(aSender); };
  OnActivate = [this](TComponent* aSender) { FormActivate(aSender); };
  OnClose = [this](TComponent* aSender, TCloseAction& aAction) { FormClose(aSender, aAction); };
  OnDestroy = [this](TComponent* aSender) { FormDestroy(aSender); };
  OnKeyDown = [this](TComponent* aSender, int& aKey, int aShift) {
    FormKeyDown(aSender, aKey, aShift);
  };
  DoCreate();
}

TfmMainKovaZahlschein::~TfmMainKovaZahlschein() { DoDestroy(); }

void TfmMainKovaZahlschein::CreateComponents() {
  for (const TKomponente& zeile : cKomponenten) {
    QWidget* auf = zeile.fAuf ? static_cast<QWidget*>(this->*zeile.fAuf) : this;
    std::visit(
        [&](auto aFeld) {
          using T = std::remove_pointer_t<std::remove_reference_t<decltype(this->*aFeld)>>;
          auto* komponente = new T(this, auf);
          this->*aFeld = komponente;
          Einstellen(*komponente, zeile, palette());
        },
        zeile.fFeld);
  }
  // The middle shows the maker's address as a QR code (drawn once the look has
  // scaled the window) and as text.
  Label3->SetCaption(cWebAdresse);

  CreateInfoPanel();

  // Every run waits through both timers: a coarse one would add its slack.
  TimerStart = new TTimer(this);
  TimerStart->SetName("TimerStart");
  TimerStart->SetInterval(cTimerMS);
  TimerStart->SetPrecise(true);
  TimerClose = new TTimer(this);
  TimerClose->SetName("TimerClose");
  TimerClose->SetInterval(cTimerMS);
  TimerClose->SetPrecise(true);

  bbInfo->OnClick = [this](TComponent* aSender) { bbInfoClick(aSender); };
  bbDrucken->OnClick = [this](TComponent* aSender) { bbDruckenClick(aSender); };
  bbPDF->OnClick = [this](TComponent* aSender) { bbPDFClick(aSender); };
  bbAbbruch->OnClick = [this](TComponent* aSender) { bbAbbruchClick(aSender); };
  cbPrinterListe->OnChange = [this](TComponent* aSender) { cbPrinterListeChange(aSender); };
  cbPapierschacht->OnChange = [this](TComponent* aSender) { cbPapierschachtChange(aSender); };
  lbTestmodus->OnClick = [this](TComponent* aSender) { lbTestmodusClick(aSender); };
  TimerStart->OnTimer = [this](TComponent* aSender) { TimerStartTimer(aSender); };
  TimerClose->OnTimer = [this](TComponent* aSender) { TimerCloseTimer(aSender); };
  for (TComboBox* c : {cbPrinterListe, cbPapierschacht})
    c->OnMouseEnter = [this](TComponent* aSender) { cbPrinterListeMouseEnter(aSender); };
  // Every control (and the window) tells the hint line where the mouse is.
  OnMouseMove = [this](TComponent* aSender, int aX, int aY) { lbHint1MouseMove(aSender, aX, aY); };
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* c = dynamic_cast<TControl*>(Components(i)); c && !c->OnMouseMove)
      c->OnMouseMove = [this](TComponent* aSender, int aX, int aY) {
        lbHint1MouseMove(aSender, aX, aY);
      };
}

void TfmMainKovaZahlschein::CreateInfoPanel() {
  pnlInfo = new TPanel(this, this);
  pnlInfo->SetName("pnlInfo");
  pnlInfo->SetCaption(QString());
  // Outside the visible area until the info button brings it in.
  pnlInfo->SetBounds(1000, 60, 640, 250);
  pnlInfo->SetBevelOuter(bvRaised);
  pnlInfo->Hide();
  pnlInfoInnen = new TPanel(this, pnlInfo);
  pnlInfoInnen->SetName("pnlInfoInnen");
  pnlInfoInnen->SetCaption(QString());
  pnlInfoInnen->SetBounds(4, 4, 632, 242);
  pnlInfoInnen->SetBevelOuter(bvLowered);
  pnlInfoInnen->SetColor(Qt::white);
  const char* const zeilen[] = {
      "Ausgabe QR-Rechnung",
      "Im Normalfall wird alles automatisch angewählt.",
      "und die QR-Rechnung wird ausgedruckt (oder PDF).",
      "Im letzten moment können Sie aber Drucker, Papiereinzugsschacht anpassen.",
      "Ferner ein Häcklein rausnehmen, damit kein Betrag gedruckt wird.",
      "Mit der Knopfwahl bestimmen Sie, ob auf Papier gedruckt oder ein PDF erstellt wird.",
      "..",
      "Die notwendigen Voreinstellungen sind im Menü unter ",
      "\"Programmeinstellungen\" / \"Einzahlungsscheine einstellen\" zu finden.",
  };
  int top = 10;
  int nr = 1;
  for (const char* zeile : zeilen) {
    auto* l = new TLabel(this, pnlInfoInnen);
    l->SetName("lbInfo" + QString::number(nr));
    l->SetAutoSize(false);
    l->SetBounds(12, top, 610, 20);
    l->SetCaption(QString::fromUtf8(zeile));
    l->SetFont(Px("Arial", 14, nr == 1));
    top += 25;
    ++nr;
  }
}

// Measuring or drawing text sets up its font first (Qt's font database,
// fontconfig's stand-ins, FreeType): milliseconds that the start need not wait
// for where the window is activated before it is painted. The title is
// measured once, in the font the look has scaled; the buttons' pictures are
// drawn then too.
void TfmMainKovaZahlschein::SchriftenEinrichten() {
  if (fSchriftenEingerichtet) return;
  fSchriftenEingerichtet = true;
  for (const TKomponente& zeile : cKomponenten) {
    if (zeile.fAutoSize) (this->*std::get<TLabel * F::*>(zeile.fFeld))->SetAutoSize(true);
    if (zeile.fSymbol.fZeichen)
      (this->*std::get<TBitBtn * F::*>(zeile.fFeld))
          ->SetGlyph(Glyph(QColor(zeile.fSymbol.fFarbe), QChar(zeile.fSymbol.fZeichen)));
  }
}

void TfmMainKovaZahlschein::paintEvent(QPaintEvent* aEvent) {
  SchriftenEinrichten();
  TFormLumoGUI::paintEvent(aEvent);
}

// Empty when the temporary directory cannot be reached (no file is there then).
QString TfmMainKovaZahlschein::HandoverPath() const {
  try {
    const QString name = DMReportZahlschein ? DMReportZahlschein->ZahlscheinConfigName()
                                            : QStringLiteral("Zahlschein.ini");
    return LumoOr([&name](const TLumo& aLumo) { return aLumo.DirTemporaer() + aLumo.X() + name; });
  } catch (const std::exception& e) {
    LogCause("HandoverPath", e);
    return QString();
  }
}

// The value read at creation serves every output; the file is read again only
// when it came after that read, and forgotten when it went.
void TfmMainKovaZahlschein::ZahlscheinNachfuehren() {
  if (fs::FileExists(fZahlschein.fPfad) != fZahlschein.fVorhanden)
    fZahlschein = LeseZahlscheinDatei(fZahlschein.fPfad);
}

void TfmMainKovaZahlschein::Entwickler(const QString& aAnzeige) const {
  if (gLumo && (gLumo->IsDevelopeur() || gLumo->IsDebugAll())) LumoShowOK(aAnzeige);
}

void TfmMainKovaZahlschein::WriteTiming(const QString& aMethode, rtl::TDateTime aStart) const {
  try {
    if (gInitAll && gInitAll->AutoTest)
      gInitAll->AutoTest->AddEnde(0, rtl::Now() - aStart, aMethode, "Startzeit");
  } catch (const std::exception& e) {
    LogCause("AddEnde " + aMethode, e);
  }
}

void TfmMainKovaZahlschein::FormCreate(TComponent* aSender) {
  TFormLumoGUI::FormCreate(aSender);
  const rtl::TDateTime start = rtl::Now();
  if (StatusOK()) {
    try {
      fFormActivated = false;
      // The suite's test switch: a debug machine makes this stage fail on purpose.
      if (gLumo->TestException()) gLumo->TestExceptionStart();
      const QString pfad = HandoverPath();
      fZahlschein = LeseZahlscheinDatei(pfad);
      fEsSeitenStopp = fZahlschein.Schalter(TZahlscheinWert::EsSeitenStopp);
      fEsAusgabeStopp = fZahlschein.Schalter(TZahlscheinWert::EsAusgabeStopp);
      fEsPdfAusgabe = fZahlschein.Schalter(TZahlscheinWert::EsPdfAusgabe);
      fEsPdfAusgabeSilent = fZahlschein.Schalter(TZahlscheinWert::EsPdfAusgabeSilent);
      if (gLumo->IsDevelopeur())
        LumoShowOK(QString::fromUtf8("Entwickler, Parameter:#Aus Datei: \"") + pfad + "\"" +
                   QString::fromUtf8("#EsSeitenStopp (für das Formular): ") + B(fEsSeitenStopp) +
                   "#EsPdfAusgabe (vor Papierausgabe): " + B(fEsPdfAusgabe) +
                   "#EsPdfAusgabeSilent (Hintergrundaktion): " + B(fEsPdfAusgabeSilent));
    } catch (const std::exception& e) {
      SetStatus(-10);
      gLumo->WriteErrorByCreateInit(this);
      LogCause("CreateInit", e);
    }
  }
  if (StatusOK()) {
    // The look never throws: it reports a failure by the status (-40) and its own
    // error-log line; the window then records the failure of its own stage.
    bool ok = false;
    try {
      if (TLumolook* look = Look()) {
        look->Einstellen2020(this, cBasisWidth, true);
        ok = StatusOK();
        if (ok) {
          DockInDesignOrder(pnlHint, {bbDrucken, bbPDF, bbAbbruch});
          DockInDesignOrder(pnlBasisAlclient, {pnlHint, pnlAnzeige});
          ScaleQrPicture(Image1, look->ZoomFaktorHeight());
        }
      }
    } catch (const std::exception& e) {
      LogCause("CreateLumolook", e);
    }
    if (!ok) {
      SetStatus(-20);
      gLumo->WriteError(cUnitName, -20, 0, Name() + " / CreateLumolook");
    }
  }
  if (StatusOK()) {
    try {
      QString mandant;
      if (gInitAll && gInitAll->Mandant) mandant = gInitAll->Mandant->MandantName();
      SetCaption(Application()->Title() + " / " + gLumo->DirDataMitDbNr() + " / " + mandant);
      lbAnzeige->SetCaption(fEsSeitenStopp ? "gestoppt, weiter mit Knopfdruck"
                                           : "Es geht automatisch weiter ..., bitte warten ...");
    } catch (const std::exception& e) {
      SetStatus(-60);
      gLumo->WriteError(cUnitName, -60, 0, Name() + " / CreatePrepareForm");
      LogCause("CreatePrepareForm", e);
    }
  }
  Entwickler("Debug/Entwickler \"FormCreate in fmMainKovaZahlschein\":");
  WriteTiming("FormCreate", start);
}

// --- activation ------------------------------------------------------------------------------

void TfmMainKovaZahlschein::FormActivate(TComponent* aSender) {
  TFormLumoGUI::FormActivate(aSender);
  if (fActivationDone) return;
  fActivationDone = true;
  const rtl::TDateTime start = rtl::Now();
  if (StatusOK()) {
    try {
      cbMitBetrag->SetChecked(true);
    } catch (const std::exception& e) {
      SetStatus(-110);
      gLumo->WriteErrorByActivateInit(this);
      LogCause("ActivateInit", e);
    }
  }
  if (StatusOK()) FillPrinterLists();
  if (StatusOK()) {
    try {
      ZahlscheinNachfuehren();
      if (fZahlschein.fVorhanden)
        cbMitBetrag->SetChecked(fZahlschein.Schalter(TZahlscheinWert::MitBetragSwitch));
    } catch (const std::exception& e) {
      SetStatus(-150);
      LogCause("MitBetragSwitch", e);
    }
  }
  if (StatusOK()) {
    try {
      lbBittePapierZahlschein->Show();
      Application()->BringToFront();
      BringToFront();
    } catch (const std::exception& e) {
      SetStatus(-160);
      LogCause("BringToFront", e);
    }
  }
  try {
    if (!fFormActivated && gLumo) fFormActivated = gLumo->FormActivateFinishEveryForm();
    Screen()->SetCursor(crDefault);
    if (fFormActivated) {
      TimerStart->SetEnabled(true);
      SchriftenEinrichten();
      // The PDF's new name is looked up in its folder of earlier bills meanwhile.
      fs::Prefetch(LumoOr(&TLumo::DirOutputPDFEinzahlungsscheine) +
                   LumoOr(&TLumo::X, QStringLiteral("\\")) + PdfFileName(fZahlschein, ".pdf"));
      // The start timer only waits: the fonts of the bill are matched and its
      // template parsed meanwhile.
      QTimer::singleShot(0, [] {
        report::WarmUpFonts();
        if (DMReportZahlschein) DMReportZahlschein->PreloadTemplate();
      });
    } else
      TimerClose->SetEnabled(true);
  } catch (const std::exception& e) {
    SetStatus(-199);
    LogCause("FormActivateFinish", e);
  }
  Entwickler("Debug/Entwickler \"FormActivate in fmMainKovaZahlschein\":");
  WriteTiming("FormActivate", start);
}

void TfmMainKovaZahlschein::FillPrinterLists() {
  if (!fCheckboxChanging) {
    fCheckboxChanging = true;
    try {
      QString name = gLumo->StandardDruckernameLumosoft();
      if (name.isEmpty() && gInitAllVcl && gInitAllVcl->FromSystem) {
        gLumo->SetStandardDruckernameLumosoft(gInitAllVcl->FromSystem->StandardDruckerWindows());
        name = gLumo->StandardDruckernameLumosoft();
      }
      fDruckerOK = ReportAll && ReportAll->LoadPrinterAll(*cbPrinterListe, name);
    } catch (const std::exception& e) {
      fDruckerOK = false;
      LogCause("LoadPrinterAll", e);
    }
    fCheckboxChanging = false;
  }
  PrinterChanged();
}

void TfmMainKovaZahlschein::PrinterChanged() {
  if (fCheckboxChanging || !ReportAll) return;
  fCheckboxChanging = true;
  bool ok = false;
  try {
    ok = ReportAll->AfterPrinterChangedPrepare(*cbPrinterListe);
  } catch (const std::exception& e) {
    LogCause("AfterPrinterChangedPrepare", e);
  }
  fCheckboxChanging = false;
  try {
    const QString drucker = ReportAll->Printername();
    if (!drucker.isEmpty()) {
      // The suite's printer settings keep, per printer, the tray for payment forms.
      const QString schacht = Ini().LoadFromData(drucker, cKeyEinzahlungsscheinSchacht, "");
      ReportAll->LoadPaperBinAll(*cbPapierschacht, drucker, schacht);
    }
    ShowPerforiert(drucker);
  } catch (const std::exception& e) {
    LogCause("LoadPaperBinAll", e);
  }
  bbPDF->SetEnabled(ok && fDruckerOK);
  bbDrucken->SetEnabled(ok && fDruckerOK);
}

void TfmMainKovaZahlschein::ShowPerforiert(const QString& aDrucker) {
  lbPerforiert->SetCaption(TReportAll::PapierPerforiert(aDrucker)
                               ? QString::fromUtf8("Papier mit Perforation: ohne Schnittlinien")
                               : QString::fromUtf8("Normalpapier: mit Schnittlinien und Schere"));
}

void TfmMainKovaZahlschein::cbPrinterListeChange(TComponent*) { PrinterChanged(); }

void TfmMainKovaZahlschein::cbPapierschachtChange(TComponent*) {
  if (!ReportAll) return;
  ReportAll->SetPaperBinFirstPage(cbPapierschacht->Text());
  ReportAll->SetPaperBinOtherPages(cbPapierschacht->Text());
}

// --- the start and the close -------------------------------------------------------------------

// A message open in its own loop keeps the timers waiting: an output started
// under it would find every further message (the paper confirmation among them)
// answered "No" at once, and a close would end the loop the message runs in.
bool TfmMainKovaZahlschein::MessageOpen() const {
  TForm* active = Screen()->ActiveForm();
  return active && active != this && active->Modal();
}

void TfmMainKovaZahlschein::TimerStartTimer(TComponent*) {
  if (MessageOpen()) return;
  TimerStart->SetEnabled(false);
  if (fEsSeitenStopp) {
    Focus(fEsPdfAusgabe ? bbPDF : bbDrucken);
    // Nobody at the screen to press a button: the stop is a question on
    // standard error, whose default (OK) presses the focused button; a button
    // that cannot be pressed (no printer) leaves with Abbruch.
    if (sys::MessagesOnStderr()) {
      TBitBtn* weiter = fEsPdfAusgabe ? bbPDF : bbDrucken;
      const int answer =
          sys::ShowMessage({"gestoppt, weiter mit Knopfdruck#OK: " + weiter->Caption().remove('&') +
                            ", 3: Abbruch"});
      if (answer != mrAbort && weiter->Enabled())
        weiter->Click();
      else
        bbAbbruchClick(this);
    }
    return;
  }
  Focus(fEsPdfAusgabe ? bbPDF : bbDrucken);
  AusgabeSequenz(!fEsPdfAusgabe, fEsPdfAusgabe && !fEsPdfAusgabeSilent);
}

void TfmMainKovaZahlschein::TimerCloseTimer(TComponent*) {
  if (MessageOpen()) return;
  TimerClose->SetEnabled(false);
  if (gLumo && gLumo->AppStatus() < 0) BeepNo();
  Close();
}

bool TfmMainKovaZahlschein::AusgabeGesperrt() const {
  return fAusgabeLaeuft || TimerClose->Enabled();
}

void TfmMainKovaZahlschein::AusgabeSequenz(bool aPapier, bool aPdfOeffnen) {
  if (AusgabeGesperrt()) return;
  fAusgabeLaeuft = true;
  const rtl::TFehler pdf = OutputPdf(aPdfOeffnen);
  const rtl::TFehler druck = aPapier ? OutputPaper() : rtl::TFehler();
  AusgabeAbschliessen(aPapier, pdf, druck);
  fAusgabeLaeuft = false;
  TimerClose->SetEnabled(true);
}

// A paper run stands or falls with its print; its PDF is told when it alone
// failed. The step that failed has written the error log.
void TfmMainKovaZahlschein::AusgabeAbschliessen(bool aPapier, const rtl::TFehler& aPdf,
                                                const rtl::TFehler& aDruck) {
  const rtl::TFehler& fehler = aPapier ? aDruck : aPdf;
  const bool druckMelden = aPapier && aDruck;
  const rtl::TFehler& gemeldet = druckMelden ? aDruck : aPdf;
  if (gemeldet && !gemeldet.Angezeigt()) {
    const QString text = AusgabeMeldung(druckMelden, gemeldet);
    // Nobody may be at the screen of an automatic run: the message goes by itself.
    if (fEsSeitenStopp)
      LumoShowOK(text);
    else
      LumoShowMiliSec(cAusgabeFehlerMS, text);
  }
  ErgebnisSchreiben(fehler);
  // The request stays for the calling program when nothing went out.
  if (DMReportZahlschein) DMReportZahlschein->SetHandoverBehalten(bool(fehler));
  fAusgabeFehler = fehler;
  fPdfGemeldet = !aPapier && !fehler;
}

// The outcome for the calling program, beside the PDF's name and time.
void TfmMainKovaZahlschein::ErgebnisSchreiben(const rtl::TFehler& aFehler) {
  QString grund = aFehler ? aFehler.Text() : QString();
  grund.replace('\r', ' ').replace('\n', ' ');
  try {
    bool ok =
        Ini().SaveToDataWerte(cSectionAusgabe, {{"LastZahlscheinStatus", aFehler ? "FEHLER" : "OK"},
                                                {"LastZahlscheinFehler", grund.left(1000)}});
    // The reason's key is there after success too, empty: the calling program
    // reads both keys as a pair.
    const QString datei = LumoOr(&TLumo::DataIniFilename);
    if (ok && grund.isEmpty() &&
        profile::ReadString(datei, cSectionAusgabe, "LastZahlscheinFehler", "-") == "-")
      ok = profile::WriteStrings(datei, cSectionAusgabe, {{"LastZahlscheinFehler", ""}});
    if (!ok) LogText("AusgabeAbschliessen", "outcome not written to the data settings file");
  } catch (const std::exception& e) {
    LogCause("AusgabeAbschliessen", e);
  }
}

void TfmMainKovaZahlschein::NichtAufDemDatentraeger(const rtl::TFehler& aFehler) {
  if (!fPdfGemeldet || !aFehler) return;
  ErgebnisSchreiben(aFehler);
  fAusgabeFehler = aFehler;
  fPdfGemeldet = false;
}

void TfmMainKovaZahlschein::bbDruckenClick(TComponent*) { AusgabeSequenz(true, false); }

void TfmMainKovaZahlschein::bbPDFClick(TComponent*) { AusgabeSequenz(false, true); }

void TfmMainKovaZahlschein::bbAbbruchClick(TComponent*) {
  // Leaving in the middle of an output would close the window under it.
  if (fAusgabeLaeuft) return;
  fModalResult = mrAbort;
  Close();
}

void TfmMainKovaZahlschein::bbInfoClick(TComponent*) { ShowInfo(); }

// Shows the information panel over the middle of the window, or hides it.
void TfmMainKovaZahlschein::ShowInfo() {
  if (TLumolook* look = Look()) look->DoInfo(pnlInfo);
}

void TfmMainKovaZahlschein::FormClose(TComponent* aSender, TCloseAction& aAction) {
  TimerStart->SetEnabled(false);
  TimerClose->SetEnabled(false);
  SetModalResult(fModalResult);
  TFormLumoGUI::FormClose(aSender, aAction);
}

void TfmMainKovaZahlschein::FormDestroy(TComponent* aSender) {
  if (gLumo) gLumo->SetAppStatus(-1);
  TFormLumoGUI::FormDestroy(aSender);
}

void TfmMainKovaZahlschein::FormKeyDown(TComponent*, int& aKey, int aShift) {
  if (!fFormActivated) return;
  // F11 opens the info panel, Escape closes it before it cancels anything.
  if ((aKey == Qt::Key_F11 && aShift == 0 && bbInfo->Enabled()) ||
      (aKey == Qt::Key_Escape && pnlInfo->Visible())) {
    aKey = 0;
    ShowInfo();
  } else if (aKey == Qt::Key_Escape && aShift == 0 && bbAbbruch->Enabled()) {
    aKey = 0;
    bbAbbruchClick(bbAbbruch);
  }
}

// --- hint line and test label ---------------------------------------------------------------

void TfmMainKovaZahlschein::lbHint1MouseMove(TComponent* aSender, int, int aY) {
  TLumolook* look = Look();
  if (!look) return;
  QString zeile2;
  lbHint1->SetCaption(look->HintMouseMoveAll(aSender, aY, zeile2));
  lbHint2->SetCaption(zeile2);
}

void TfmMainKovaZahlschein::cbPrinterListeMouseEnter(TComponent* aSender) {
  TLumolook* look = Look();
  if (!look) return;
  QString zeile2, zeile3, zeile4;
  lbHint1->SetCaption(look->HintZeileHolen(aSender, zeile2, zeile3, zeile4));
  lbHint2->SetCaption(zeile2);
}

void TfmMainKovaZahlschein::lbTestmodusClick(TComponent*) {
  if (!gLumo) return;
  gLumo->SetCountTestModus(gLumo->CountTestModus() + 1);
  if (gLumo->CountTestModus() < 6) return;
  if (lbTestmodus->Color() != cLime) {
    lbTestmodus->SetColor(cLime);
  } else {
    lbTestmodus->SetColor(cGrau);
    gLumo->SetCountTestModus(5);
  }
}

// --- output ------------------------------------------------------------------------------------

// A failure of the window's own output steps goes to the error log here; the
// bill module logs its own.
rtl::TFehler TfmMainKovaZahlschein::Protokolliert(const rtl::TFehler& aFehler) const {
  if (gLumo)
    gLumo->WriteError(cUnitName, cErrorAusgabe, 0, Name() + " / " + aFehler.Beschreibung());
  return aFehler;
}

QString TfmMainKovaZahlschein::PdfFileName(const TZahlscheinDatei& aZahlschein,
                                           const QString& aExtension) {
  try {
    QString druckNr = DMReportZahlschein
                          ? DMReportZahlschein->DruckNr(aZahlschein)
                          : QString(ZahlscheinZeile(TZahlscheinWert::DruckNr).fVorgabeFenster);
    // The invoice number is text of the calling program: it must not open sub-folders.
    druckNr.replace('/', '-').replace('\\', '-');
    // A long invoice number is cut so that the name still fits the file system;
    // the date and the data set stay.
    return fs::FitFileName(
        "Zahlschein_vom_" + rtl::FormatDateTime("yyyy-mm-dd", rtl::Date()) + "_Zur_DruckNr_",
        druckNr, "_" + LumoOr(&TLumo::DirDataOnly) + aExtension);
  } catch (const std::exception& e) {
    LogCause("PdfFileName", e);
    BeepNo();
    return QString();
  }
}

rtl::TFehler TfmMainKovaZahlschein::OutputPdf(bool aOpenIt) {
  if (!ReportAll) return rtl::TFehler(TArt::Intern, "kein Drucker-Katalog", "OutputPdf");
  ReportAll->InitNewReport();
  lbBittePapierZahlschein->Hide();
  ReportAll->Setispdf(true);
  ReportAll->SetPdfOpenAutomatic(aOpenIt);
  return OutputAll(true);
}

rtl::TFehler TfmMainKovaZahlschein::OutputPaper() {
  if (!ReportAll) return rtl::TFehler(TArt::Intern, "kein Drucker-Katalog", "OutputPaper");
  ReportAll->InitNewReport();
  lbBittePapierZahlschein->Show();
  ReportAll->Setispdf(false);
  ReportAll->SetPdfOpenAutomatic(false);
  return OutputAll(false);
}

// The output sequence: each step runs only after the steps before it went
// through; the finish runs always and may still fail the output.
rtl::TFehler TfmMainKovaZahlschein::OutputAll(bool aPdf) {
  rtl::TFehler fehler = BeginOutput();
  if (!fehler) fehler = PrinterChosen();
  if (!fehler) fehler = InitReportAll(aPdf);
  TellOutput(!fehler);
  if (!fehler) fehler = PrepareOutput();
  if (!fehler) fehler = ExecuteOutput(aPdf);
  return FinishOutput(aPdf, fehler);
}

// The calling program must never find the name of an earlier PDF.
rtl::TFehler TfmMainKovaZahlschein::BeginOutput() {
  bool ok = false;
  try {
    Screen()->SetCursor(crHourGlass);
    fModalResult = mrAbort;
    // Disabled, a focused button would hand the focus on to the printer list.
    if (bbDrucken->Focused() || bbPDF->Focused()) Focus(bbAbbruch);
    bbDrucken->SetEnabled(false);
    bbPDF->SetEnabled(false);
    lbBitteWarten->Show();
    // Both keys in one write, not synced: the finish writes them again, synced.
    ok = Ini().SaveToDataWerte(
        cSectionAusgabe,
        {{"LastZahlscheinPdfName", ""}, {"LastZahlscheinDate", TIniFileUtils::DatumZeitText(0)}},
        fs::TSync::Plain);
  } catch (const std::exception& e) {
    LogCause("OutputAll Begin", e);
  }
  if (ok) return {};
  return Protokolliert(rtl::TFehler(
      TArt::Datei, "die Datei data.ini nimmt das Ergebnis nicht auf (schreibgeschützt?)",
      "BeginOutput"));
}

rtl::TFehler TfmMainKovaZahlschein::PrinterChosen() {
  if (!cbPrinterListe->Text().isEmpty()) return {};
  LumoShowMiliSec(cDruckerFehlerMS, QString::fromUtf8("Fehler bei Gerätewahl oder Drucker fehlt "
                                                      "in Windows!#Bitte Drucker nochmals wählen "
                                                      "und neu drucken!"));
  Focus(cbPrinterListe);
  return Protokolliert(rtl::TFehler(TArt::Drucker, "kein Drucker gewählt", "PrinterChosen"))
      .Gezeigt();
}

// The catalogue learns printer, tray and PDF target.
rtl::TFehler TfmMainKovaZahlschein::InitReportAll(bool aPdf) {
  try {
    ZahlscheinNachfuehren();
    ReportAll->InitNewReport();
    ReportAll->SetPrintername(cbPrinterListe->Text());
    ReportAll->SetPaperBinFirstPage(cbPapierschacht->Text());
    ReportAll->SetDirReportOutput(LumoOr(&TLumo::DirOutputPDFEinzahlungsscheine));
    ReportAll->SetFilenameOutput(PdfFileName(fZahlschein, ".pdf"));
    pnlAnzeige->SetCaption(ReportAll->DirReportOutput() + LumoOr(&TLumo::X, QStringLiteral("\\")) +
                           ReportAll->FilenameOutput());
    pnlAnzeige->Show();
    ReportAll->Setispdf(aPdf);
    if (aPdf) Entwickler("Entwickler \"InitReportAll\":#IsPdf: " + B(ReportAll->ispdf()));
    if (ReportAll->FilenameOutput().isEmpty())
      return Protokolliert(rtl::TFehler(TArt::Intern, "kein PDF-Name", "InitReportAll"));
    return {};
  } catch (const std::exception& e) {
    return Protokolliert(
        rtl::TFehler(TArt::Intern, QString::fromLocal8Bit(e.what()), "InitReportAll"));
  }
}

void TfmMainKovaZahlschein::TellOutput(bool aOk) const {
  Entwickler("Entwickler, \"OutputAll\":#Info, ein PDF: " + B(ReportAll->ispdf()) +
             "#EsSeitenStopp (Formular): " + B(fEsSeitenStopp) + "#EsAusgabeStopp (Papier): " +
             B(fEsAusgabeStopp) + "#PdfOpenAutomatic: " + B(ReportAll->PdfOpenAutomatic()) +
             "#EsPdfAusgabeSilent: " + B(fEsPdfAusgabeSilent));
  if (!aOk) Entwickler("Entwickler, \"OutputAll:#Ausgabe OK: " + B(aOk));
}

rtl::TFehler TfmMainKovaZahlschein::PrepareOutput() {
  rtl::TFehler fehler =
      DMReportZahlschein
          ? DMReportZahlschein->PrepareAusgabeDirekt(fZahlschein, cbMitBetrag->Checked())
          : Protokolliert(rtl::TFehler(TArt::Intern, "kein Rechnungsmodul", "PrepareOutput"));
  if (fehler) Entwickler("Entwickler, \"nach PrepareOutput\":#Ausgabe OK: " + B(false));
  return fehler;
}

rtl::TFehler TfmMainKovaZahlschein::ExecuteOutput(bool aPdf) {
  rtl::TFehler fehler = aPdf ? DMReportZahlschein->DoReportPdf(ReportAll->DirReportOutput(),
                                                               ReportAll->FilenameOutput(),
                                                               ReportAll->PdfOpenAutomatic())
                             : PrintOnPaper();
  Entwickler("Entwickler, \"nach ExecuteOutput\":#Ausgabe OK: " + B(!fehler));
  return fehler;
}

rtl::TFehler TfmMainKovaZahlschein::PrintOnPaper() {
  if (fEsAusgabeStopp)
    LumoShowOK(
        QString::fromUtf8("STOPP#Bitte Papier für QR-Rechnung einlegen und mit OK bestätigen."));
  if (rtl::TFehler fehler = DMReportZahlschein->DoReportPrint()) return fehler;
  // The calling program takes the deleted hand-over file as the printed bill.
  const QString pfad = HandoverPath();
  if (!pfad.isEmpty() && fs::FileExists(pfad)) {
    // A write-protected hand-over file must go as well.
    if (!gInitAll || !gInitAll->Util || !gInitAll->Util->ForceDeleteFile(pfad))
      LogText("ForceDeleteFile", "hand-over file not deleted: " + pfad);
    cbMitBetrag->SetChecked(true);
  }
  return {};
}

// Runs always, also after a failed step. A PDF whose name the calling program
// never learns is no PDF for it.
rtl::TFehler TfmMainKovaZahlschein::FinishOutput(bool aPdf, rtl::TFehler aFehler) {
  try {
    if (!aFehler && aPdf &&
        !Ini().SaveToDataWerte(cSectionAusgabe,
                               {{"LastZahlscheinPdfName", pnlAnzeige->Caption()},
                                {"LastZahlscheinDate", TIniFileUtils::DatumZeitText(rtl::Now())}}))
      aFehler = Protokolliert(rtl::TFehler(
          TArt::Datei, "die Datei data.ini nimmt den Namen des PDF nicht auf", "FinishOutput"));
    if (!aFehler) {
      fModalResult = aPdf ? mrYes : mrOk;
      if (!aPdf) pnlAnzeige->SetCaption(QString());
    } else {
      if (gLumo) gLumo->BeepFix();
      fModalResult = mrAbort;
    }
  } catch (const std::exception& e) {
    aFehler =
        Protokolliert(rtl::TFehler(TArt::Intern, QString::fromLocal8Bit(e.what()), "FinishOutput"));
  }
  Screen()->SetCursor(crDefault);
  lbBitteWarten->Hide();
  bbDrucken->SetEnabled(fDruckerOK);
  bbPDF->SetEnabled(fDruckerOK);
  return aFehler;
}
