#pragma once
// TfmMainKovaZahlschein (fmMainKovaZahlschein), the program's only window and
// the conductor of a run: at creation it reads the run switches of the
// hand-over file, at its first activation it fills the printer and tray lists
// and arms the start timer, which either waits for the user or makes the
// output on its own (a PDF, or a PDF followed by the print). After an output
// the close timer closes the window, which ends the program.

#include <QString>

#include "app/uZahlscheinDatei.h"
#include "platform/rtl/uFehler.h"
#include "platform/rtl/uRtl.h"
#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uVclForms.h"
#include "ui/FormLumo.h"

class TfmMainKovaZahlschein : public TFormLumoGUI {
 public:
  explicit TfmMainKovaZahlschein(vcl::TComponent* aOwner = nullptr);
  ~TfmMainKovaZahlschein() override;

  // Handlers of the window design.
  void FormCreate(vcl::TComponent* aSender);
  void FormActivate(vcl::TComponent* aSender);
  void FormClose(vcl::TComponent* aSender, vcl::TCloseAction& aAction);
  void FormDestroy(vcl::TComponent* aSender);
  void FormKeyDown(vcl::TComponent* aSender, int& aKey, int aShift);
  void bbInfoClick(vcl::TComponent* aSender);
  void bbDruckenClick(vcl::TComponent* aSender);
  void bbPDFClick(vcl::TComponent* aSender);
  void bbAbbruchClick(vcl::TComponent* aSender);
  void cbPrinterListeChange(vcl::TComponent* aSender);
  void cbPapierschachtChange(vcl::TComponent* aSender);
  void cbPrinterListeMouseEnter(vcl::TComponent* aSender);
  void lbHint1MouseMove(vcl::TComponent* aSender, int aX, int aY);
  void lbTestmodusClick(vcl::TComponent* aSender);
  void TimerStartTimer(vcl::TComponent* aSender);
  void TimerCloseTimer(vcl::TComponent* aSender);

  // "Zahlschein_vom_<yyyy-mm-dd>_Zur_DruckNr_<invoice number>_<DATAnnnn>" +
  // aExtension, with the invoice number of aZahlschein. Path separators in it
  // become "-", so that the name never leaves the PDF directory; a long invoice
  // number is cut so that the name fits the file system. Empty (and a beep)
  // when it cannot be built.
  QString PdfFileName(const TZahlscheinDatei& aZahlschein, const QString& aExtension);

  // The run switches of the hand-over file as read at creation.
  bool EsSeitenStopp() const { return fEsSeitenStopp; }
  bool EsAusgabeStopp() const { return fEsAusgabeStopp; }
  bool EsPdfAusgabe() const { return fEsPdfAusgabe; }
  bool EsPdfAusgabeSilent() const { return fEsPdfAusgabeSilent; }
  // 0 nothing done, 1 printed, 6 PDF written, 3 begun but not finished or left.
  int RunResult() const { return fModalResult; }
  // The failure of the last output sequence; none after success or when no
  // output was asked for. The main block makes the exit code of it.
  const rtl::TFehler& AusgabeFehler() const { return fAusgabeFehler; }
  // The written files did not all reach the disk. A PDF reported as made may
  // be lost, so its outcome turns to FEHLER with aFehler as the reason; a
  // printed bill went out and keeps its outcome.
  void NichtAufDemDatentraeger(const rtl::TFehler& aFehler);

  // Design components.
  vcl::TPanel* pnlBasisAlclient;
  vcl::TPanel* pnlOben;
  vcl::TLabel* lbGrosstitel;
  vcl::TBitBtn* bbInfo;
  vcl::TPanel* pnlHint;
  vcl::TLabel* lbHint1;
  vcl::TLabel* lbHint2;
  vcl::TBitBtn* bbDrucken;
  vcl::TBitBtn* bbPDF;
  vcl::TBitBtn* bbAbbruch;
  vcl::TPanel* pnlAnzeige;
  vcl::TLabel* lbAnzeige;
  vcl::TPanel* pnlLinks;
  vcl::TPanel* pnlRechts;
  vcl::TPanel* pnlMitteZSInfosAlClient;
  vcl::TImage* Image1;
  vcl::TLabel* Label3;
  vcl::TLabel* lbTestmodus;
  vcl::TCheckBox* cbMitBetrag;
  vcl::TLabel* Label4;
  vcl::TLabel* lbBitteWarten;
  vcl::TLabel* lbBittePapierZahlschein;
  vcl::TLabel* Label5;
  vcl::TComboBox* cbPrinterListe;
  vcl::TComboBox* cbPapierschacht;
  vcl::TLabel* Label11;
  // Beside the tray list: whether the chosen printer's paper has the
  // perforation, so that the page goes without cut lines.
  vcl::TLabel* lbPerforiert;
  vcl::TPanel* pnlInfo;
  vcl::TPanel* pnlInfoInnen;
  vcl::TTimer* TimerStart;
  vcl::TTimer* TimerClose;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;

 private:
  void CreateComponents();
  void CreateInfoPanel();
  // Once: at the window's first paint or right after the start timer is armed,
  // whichever comes first.
  void SchriftenEinrichten();
  // A PDF, or a PDF and then the page on paper; then the close timer.
  void AusgabeSequenz(bool aPapier, bool aPdfOeffnen);
  // A press that comes while an output runs, or after one while the window
  // closes, is dropped: one output per press.
  bool AusgabeGesperrt() const;
  void AusgabeAbschliessen(bool aPapier, const rtl::TFehler& aPdf, const rtl::TFehler& aDruck);
  // The outcome keys for the calling program.
  void ErgebnisSchreiben(const rtl::TFehler& aFehler);
  rtl::TFehler Protokolliert(const rtl::TFehler& aFehler) const;
  rtl::TFehler OutputPdf(bool aOpenIt);
  rtl::TFehler OutputPaper();
  rtl::TFehler OutputAll(bool aPdf);
  // The seven steps of OutputAll.
  rtl::TFehler BeginOutput();
  rtl::TFehler PrinterChosen();
  rtl::TFehler InitReportAll(bool aPdf);
  void TellOutput(bool aOk) const;
  rtl::TFehler PrepareOutput();
  rtl::TFehler ExecuteOutput(bool aPdf);
  rtl::TFehler PrintOnPaper();
  rtl::TFehler FinishOutput(bool aPdf, rtl::TFehler aFehler);
  void PrinterChanged();
  void ShowPerforiert(const QString& aDrucker);
  void FillPrinterLists();
  void ShowInfo();
  QString HandoverPath() const;
  void ZahlscheinNachfuehren();
  bool MessageOpen() const;
  // Developer messages: shown only on developer or debug machines.
  void Entwickler(const QString& aAnzeige) const;
  void WriteTiming(const QString& aMethode, rtl::TDateTime aStart) const;

  bool fFormActivated = false;
  bool fCheckboxChanging = false;
  bool fEsSeitenStopp = true;
  bool fEsAusgabeStopp = true;
  bool fEsPdfAusgabe = true;
  bool fEsPdfAusgabeSilent = false;
  // The hand-over file, read once at creation for the whole run.
  TZahlscheinDatei fZahlschein;
  bool fDruckerOK = false;
  int fModalResult = 0;
  bool fAusgabeLaeuft = false;
  rtl::TFehler fAusgabeFehler;
  // The last output sequence was a PDF alone and its outcome OK.
  bool fPdfGemeldet = false;
  // The stages of the activation run once: a closing message activates the
  // window again and must neither reset the user's choices nor start a
  // second automatic output.
  bool fActivationDone = false;
  bool fSchriftenEingerichtet = false;
};

extern TfmMainKovaZahlschein* fmMainKovaZahlschein;
