#include "app/MainKovaZahlschein.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <exception>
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
#include "platform/report/uReport.h"
#include "registry/uInitAll.h"
#include "registry/uInitAllVcl.h"
#include "ui/uFeldfocus.h"
#include "ui/uLumoMessage.h"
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
const QString cWebAdresse = "https://www.lumosoft.ch";
const int cTimerMS = 200;
const int cDruckerFehlerMS = 20000;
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

// A round picture with a symbol for the buttons; a disabled button shows it greyed.
QPixmap Glyph(const QColor& aColor, QChar aSymbol) {
  QPixmap p(24, 24);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(aColor);
  painter.drawEllipse(1, 1, 22, 22);
  painter.setPen(Qt::white);
  painter.setFont(Px("Arial", 15, true));
  painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QString(aSymbol));
  return p;
}

// The QR code of a text drawn with the report's own encoder, with the
// standard quiet zone of four modules.
QPixmap QrPicture(const QString& aText, int aModulePx) {
  const report::TQrMatrix m = report::EncodeQr(aText.toUtf8());
  const int quiet = 4;
  const int side = (m.Size + 2 * quiet) * aModulePx;
  QPixmap p(side, side);
  p.fill(Qt::white);
  QPainter painter(&p);
  for (int r = 0; r < m.Size; ++r)
    for (int c = 0; c < m.Size; ++c)
      if (m.Dark(r, c))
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

// The sample QR code drawn anew for the scaled window: its modules grow and
// shrink with the zoom, in whole pixels so that it stays sharp, and the whole
// code with its quiet zone fits the image.
void ScaleQrPicture(TImage* aImage, double aZoom) {
  const report::TQrMatrix m = report::EncodeQr(cWebAdresse.toUtf8());
  const int modules = m.Size + 8;
  const int fit = std::min(aImage->Width(), aImage->Height()) / modules;
  aImage->SetPicture(QrPicture(cWebAdresse, std::max(1, std::min(int(cQrModulePx * aZoom), fit))));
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
  auto label = [this](const QString& aName, QWidget* aParent, int aLeft, int aTop, int aWidth,
                      int aHeight, const QString& aCaption) {
    auto* l = new TLabel(this, aParent);
    l->SetName(aName);
    l->SetAutoSize(false);
    l->SetBounds(aLeft, aTop, aWidth, aHeight);
    l->SetCaption(aCaption);
    return l;
  };
  auto panel = [this](const QString& aName, QWidget* aParent) {
    auto* p = new TPanel(this, aParent);
    p->SetName(aName);
    p->SetCaption(QString());
    return p;
  };

  pnlBasisAlclient = panel("pnlBasisAlclient", this);
  pnlBasisAlclient->SetBounds(0, 8, 920, 415);
  pnlBasisAlclient->SetBevelOuter(bvNone);

  pnlOben = panel("pnlOben", pnlBasisAlclient);
  pnlOben->SetBounds(0, 0, 920, 53);
  pnlOben->SetBevelOuter(bvLowered);
  pnlOben->SetAlign(alTop);
  lbGrosstitel =
      label("lbGrosstitel", pnlOben, 12, 16, 391, 22, "QR-Rechnung drucken (ex Einzahlungsschein)");
  // The title takes the width its font needs, as the design's label did.
  lbGrosstitel->SetAutoSize(true);
  lbGrosstitel->SetFont(Px("Arial", 19));
  lbGrosstitel->SetFontColor(Qt::black);
  lbGrosstitel->SetHint("Titel, Inhalt von diesem Formular");
  bbInfo = new TBitBtn(this, pnlOben);
  bbInfo->SetName("bbInfo");
  bbInfo->SetCaption("Info");
  bbInfo->SetBounds(920 - 79, 2, 79, 49);
  bbInfo->SetAlign(alRight);
  bbInfo->SetFont(Px("Tahoma", 13, true));
  bbInfo->SetGlyph(Glyph(QColor(0, 90, 200), 'i'));
  bbInfo->SetTabStop(false);

  pnlHint = panel("pnlHint", pnlBasisAlclient);
  pnlHint->SetBounds(0, 366, 920, 49);
  pnlHint->SetBevelOuter(bvLowered);
  pnlHint->SetAlign(alBottom);
  pnlHint->SetHint("Anzeige Hilfeinformationen");
  lbHint1 = label("lbHint1", pnlHint, 5, 6, 740, 16, "Hint");
  lbHint2 = label("lbHint2", pnlHint, 5, 24, 740, 16, QString());
  for (TLabel* l : {lbHint1, lbHint2}) {
    l->SetFont(Px("Arial", 13, true));
    l->SetFontColor(Qt::black);
    l->SetColor(palette().color(QPalette::Window));
  }
  auto button = [this](const QString& aName, const QString& aCaption, int aLeft, int aWidth,
                       const QString& aHint, const QPixmap& aGlyph) {
    auto* b = new TBitBtn(this, pnlHint);
    b->SetName(aName);
    b->SetCaption(aCaption);
    b->SetBounds(aLeft, 2, aWidth, 45);
    b->SetAlign(alRight);
    b->SetHint(aHint);
    b->SetGlyph(aGlyph);
    return b;
  };
  bbDrucken = button("bbDrucken", "Drucken", 920 - 121, 121, "Ausgabe auf dem Drucker",
                     Glyph(QColor(0, 130, 0), 'D'));
  bbDrucken->SetLayout(blGlyphRight);
  bbDrucken->SetEnabled(false);
  bbPDF = button("bbPDF", "PDF", 920 - 242, 121, "Ausgabe als PDF", Glyph(QColor(190, 0, 0), 'P'));
  bbPDF->SetLayout(blGlyphRight);
  bbPDF->SetEnabled(false);
  bbAbbruch = button("bbAbbruch", QString::fromUtf8("zurück zur Herkunft"), 920 - 436, 194,
                     "Ausgang, zurück zum Herkunftsformular", Glyph(QColor(90, 90, 90), '<'));
  bbAbbruch->SetTabStop(false);

  pnlAnzeige = panel("pnlAnzeige", pnlBasisAlclient);
  pnlAnzeige->SetBounds(0, 338, 920, 28);
  pnlAnzeige->SetBevelOuter(bvLowered);
  pnlAnzeige->SetAlign(alBottom);
  lbAnzeige = label("lbAnzeige", pnlAnzeige, 0, 0, 920, 28, QString());
  lbAnzeige->SetAlign(alClient);
  lbAnzeige->SetColor(cGelb);
  lbAnzeige->SetFont(Px("Arial", 13, true));
  lbAnzeige->SetAlignment(taCenter);
  lbAnzeige->SetLayout(tlCenter);
  lbAnzeige->SetHint(QString::fromUtf8("Info-Zeile für Verschiedenes."));

  pnlLinks = panel("pnlLinks", pnlBasisAlclient);
  pnlLinks->SetBounds(0, 53, 280, 285);
  pnlLinks->SetBevelOuter(bvNone);
  pnlLinks->SetAlign(alLeft);

  pnlRechts = panel("pnlRechts", pnlBasisAlclient);
  pnlRechts->SetBounds(640, 53, 280, 285);
  pnlRechts->SetBevelOuter(bvNone);
  pnlRechts->SetAlign(alRight);

  pnlMitteZSInfosAlClient = panel("pnlMitteZSInfosAlClient", pnlBasisAlclient);
  pnlMitteZSInfosAlClient->SetBounds(280, 53, 360, 285);
  pnlMitteZSInfosAlClient->SetBevelOuter(bvNone);
  pnlMitteZSInfosAlClient->SetAlign(alClient);
  Image1 = new TImage(this, pnlMitteZSInfosAlClient);
  Image1->SetName("Image1");
  Image1->SetPicture(QrPicture(cWebAdresse, 5));
  Image1->SetCenter(true);
  Image1->SetBounds(0, 10, 360, 220);
  Label3 = label("Label3", pnlMitteZSInfosAlClient, 0, 236, 360, 20, cWebAdresse);
  Label3->SetFont(Px("Arial", 15));
  Label3->SetAlignment(taCenter);

  lbTestmodus = label("lbTestmodus", pnlRechts, 210, 1, 40, 40, "Test#Hauptv");
  lbTestmodus->SetFont(Px("Courier New", 8));
  lbTestmodus->SetAlignment(taCenter);
  lbTestmodus->SetHint(
      QString::fromUtf8("Testmodus aktivieren, Multi-Click#für "
                        "Hauptverantwortliche oder bei Supportfällen"));

  const QString betragHint = QString::fromUtf8(
      "Es können auch QR-Rechnungen ohne Betrag gedruckt werden. #z.B. für Raten-, "
      "Teilzahlungen, bei Gutschriften und Mahnungen.");
  cbMitBetrag = new TCheckBox(this, pnlRechts);
  cbMitBetrag->SetName("cbMitBetrag");
  cbMitBetrag->SetBounds(21, 112, 206, 22);
  cbMitBetrag->SetCaption("Ausgabe mit Betrag (Normalfall)");
  cbMitBetrag->SetChecked(true);
  cbMitBetrag->SetTabStop(false);
  cbMitBetrag->SetHint(betragHint);
  Label4 =
      label("Label4", pnlRechts, 36, 130, 213, 13, "(Ausnahmen z.B. Gutschrift, Mahnung, etc.)");
  Label4->SetHint(betragHint);

  lbBitteWarten = label("lbBitteWarten", pnlRechts, 1, 158, 278, 22, "Bitte warten  ...");
  lbBitteWarten->SetColor(cGelb);
  lbBitteWarten->SetFont(Px("Arial", 19));
  lbBitteWarten->SetHint("Bitte um einen moment Geduld. ");
  lbBitteWarten->Hide();
  lbBittePapierZahlschein = label("lbBittePapierZahlschein", pnlRechts, 1, 180, 278, 18,
                                  QString::fromUtf8("Voreinstellung für Drucken"));
  lbBittePapierZahlschein->SetFont(Px("Arial", 16));
  lbBittePapierZahlschein->Hide();
  Label5 = label("Label5", pnlRechts, 1, 198, 278, 16, "Drucker und Papiereinzugsschacht");
  Label5->SetHint(QString::fromUtf8(
      "Drucker und Papiereinzugsschacht #gemäss Grundeinstellungen/Drucker Einstellungen"));

  auto combo = [this](const QString& aName, int aTop, const QString& aHint) {
    auto* c = new TComboBox(this, pnlRechts);
    c->SetName(aName);
    c->SetStyle(csDropDownList);
    c->SetBounds(1, aTop, 278, 26);
    c->SetColor(cLime);
    c->SetDropDownCount(12);
    c->SetFont(Px("Arial", 16));
    c->SetHint(aHint);
    return c;
  };
  cbPrinterListe = combo("cbPrinterListe", 214,
                         QString::fromUtf8("Ausgabeberäte / siehe auch Grundeinstellungen /#"
                                           "Standard-Drucker einstellen "));
  cbPapierschacht = combo("cbPapierschacht", 240,
                          "Papiereinzugsschacht (siehe auch Grundeinstellungen/Standard-Drucker)");
  cbPapierschacht->SetTextHint(QString::fromUtf8("Bitte Papierschacht auswählen"));
  Label11 = label("Label11", pnlRechts, 1, 266, 278, 18,
                  QString::fromUtf8("Bitte Papier für Zahlschein einlegen"));
  Label11->SetColor(cGelb);
  Label11->SetHint(
      QString::fromUtf8("Falls gedruckt wird, dann bitte Zahlschein (mit Perforation) einlegen."));
  Label11->Hide();

  CreateInfoPanel();

  TimerStart = new TTimer(this);
  TimerStart->SetName("TimerStart");
  TimerStart->SetInterval(cTimerMS);
  TimerClose = new TTimer(this);
  TimerClose->SetName("TimerClose");
  TimerClose->SetInterval(cTimerMS);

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
      const QString schacht = Ini().LoadFromData(drucker, "EINZAHLUNGSSCHEINSCHACHT", "");
      ReportAll->LoadPaperBinAll(*cbPapierschacht, drucker, schacht);
    }
  } catch (const std::exception& e) {
    LogCause("LoadPaperBinAll", e);
  }
  bbPDF->SetEnabled(ok && fDruckerOK);
  bbDrucken->SetEnabled(ok && fDruckerOK);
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
  OutputPdf(aPdfOeffnen);
  if (aPapier) OutputPaper();
  fAusgabeLaeuft = false;
  TimerClose->SetEnabled(true);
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

void TfmMainKovaZahlschein::OutputPdf(bool aOpenIt) {
  if (!ReportAll) return;
  ReportAll->InitNewReport();
  lbBittePapierZahlschein->Hide();
  ReportAll->Setispdf(true);
  ReportAll->SetPdfOpenAutomatic(aOpenIt);
  OutputAll(true);
}

void TfmMainKovaZahlschein::OutputPaper() {
  if (!ReportAll) return;
  ReportAll->InitNewReport();
  lbBittePapierZahlschein->Show();
  ReportAll->Setispdf(false);
  ReportAll->SetPdfOpenAutomatic(false);
  OutputAll(false);
}

bool TfmMainKovaZahlschein::OutputAll(bool aPdf) {
  bool ok = false;
  // 1. Begin: the calling program must never find the name of an earlier PDF.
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
    ok = false;
  }
  // 2. A printer is chosen.
  if (ok && cbPrinterListe->Text().isEmpty()) {
    LumoShowMiliSec(cDruckerFehlerMS, QString::fromUtf8("Fehler bei Gerätewahl oder Drucker fehlt "
                                                        "in Windows!#Bitte Drucker nochmals wählen "
                                                        "und neu drucken!"));
    Focus(cbPrinterListe);
    ok = false;
  }
  // 3. The catalogue learns printer, tray and PDF target.
  if (ok) {
    try {
      ZahlscheinNachfuehren();
      ReportAll->InitNewReport();
      ReportAll->SetPrintername(cbPrinterListe->Text());
      ReportAll->SetPaperBinFirstPage(cbPapierschacht->Text());
      ReportAll->SetDirReportOutput(LumoOr(&TLumo::DirOutputPDFEinzahlungsscheine));
      ReportAll->SetFilenameOutput(PdfFileName(fZahlschein, ".pdf"));
      pnlAnzeige->SetCaption(ReportAll->DirReportOutput() +
                             LumoOr(&TLumo::X, QStringLiteral("\\")) + ReportAll->FilenameOutput());
      pnlAnzeige->Show();
      ReportAll->Setispdf(aPdf);
      if (aPdf) Entwickler("Entwickler \"InitReportAll\":#IsPdf: " + B(ReportAll->ispdf()));
    } catch (const std::exception& e) {
      LogCause("InitReportAll", e);
      ok = false;
    }
  }
  // 4.
  Entwickler("Entwickler, \"OutputAll\":#Info, ein PDF: " + B(ReportAll->ispdf()) +
             "#EsSeitenStopp (Formular): " + B(fEsSeitenStopp) + "#EsAusgabeStopp (Papier): " +
             B(fEsAusgabeStopp) + "#PdfOpenAutomatic: " + B(ReportAll->PdfOpenAutomatic()) +
             "#EsPdfAusgabeSilent: " + B(fEsPdfAusgabeSilent));
  if (!ok) Entwickler("Entwickler, \"OutputAll:#Ausgabe OK: " + B(ok));
  // 5. The page.
  if (ok) {
    ok = DMReportZahlschein &&
         DMReportZahlschein->PrepareAusgabeDirekt(fZahlschein, cbMitBetrag->Checked());
    if (!ok) Entwickler("Entwickler, \"nach PrepareOutput\":#Ausgabe OK: " + B(ok));
  }
  // 6. The output itself.
  if (ok) {
    if (aPdf) {
      ok = DMReportZahlschein->DoReportPdf(
          ReportAll->DirReportOutput(), ReportAll->FilenameOutput(), ReportAll->PdfOpenAutomatic());
    } else {
      if (fEsAusgabeStopp)
        LumoShowOK(QString::fromUtf8(
            "STOPP#Bitte Papier für QR-Rechnung einlegen und mit OK bestätigen."));
      ok = DMReportZahlschein->DoReportPrint();
      // The calling program takes the deleted hand-over file as the printed bill.
      const QString pfad = HandoverPath();
      if (ok && !pfad.isEmpty() && fs::FileExists(pfad)) {
        // A write-protected hand-over file must go as well.
        if (!gInitAll || !gInitAll->Util || !gInitAll->Util->ForceDeleteFile(pfad))
          LogText("ForceDeleteFile", "hand-over file not deleted: " + pfad);
        cbMitBetrag->SetChecked(true);
      }
    }
    Entwickler("Entwickler, \"nach ExecuteOutput\":#Ausgabe OK: " + B(ok));
  }
  // 7. Finish, always.
  try {
    if (ok) {
      fModalResult = mrOk;
      if (aPdf) {
        fModalResult = mrYes;
        // The outcome the calling program reads: one write, synced.
        Ini().SaveToDataWerte(cSectionAusgabe,
                              {{"LastZahlscheinPdfName", pnlAnzeige->Caption()},
                               {"LastZahlscheinDate", TIniFileUtils::DatumZeitText(rtl::Now())}});
      } else {
        pnlAnzeige->SetCaption(QString());
      }
    } else {
      if (gLumo) gLumo->BeepFix();
      fModalResult = mrAbort;
    }
  } catch (const std::exception& e) {
    LogCause("OutputAll Finish", e);
  }
  Screen()->SetCursor(crDefault);
  lbBitteWarten->Hide();
  bbDrucken->SetEnabled(fDruckerOK);
  bbPDF->SetEnabled(fDruckerOK);
  return ok;
}
