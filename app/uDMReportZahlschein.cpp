#include "app/uDMReportZahlschein.h"

#include <QStringList>
#include <exception>
#include <optional>

#include "app/uReportAll_lm.h"
#include "app/uSwissQRPayload.h"
#include "data/uCdsUtil.h"
#include "env/uFromSystem.h"
#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/report/uPrinters.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSysMessage.h"
#include "registry/uInitAll.h"
#include "registry/uInitAllVcl.h"
#include "text/uCheckString.h"
#include "text/uDatum.h"

TDMReportZahlschein* DMReportZahlschein = nullptr;

namespace {

const QString cUnitName = "uDMReportZahlschein";
const int cStatusCreate = -31;
const int cStatusRead = -150;
// Error-log numbers of a failed output, one per cause. The calling program
// cannot tell a failed output from a made one by the hand-over file alone, so
// the error log holds the cause.
const int cErrorSchrift = -170;        // a stand-in font would lay the bill out
const int cErrorDruck = -171;          // the print server refused or never took the job
const int cErrorPdf = -172;            // the PDF was not written
const int cErrorVorlage = -173;        // the template could not be loaded
const int cErrorDruckUngewiss = -174;  // no answer in time: the job may or may not print
const int cErrorQRCode = -175;         // no QR code for this bill: refused, or nowhere to put it
const int cErrorLesen = -176;          // the hand-over file is missing or cannot be read
const int cErrorSeite = -177;          // the page could not be prepared
const int cMeldungMS = 10000;
const QString cTemplateName = "ReportZahlschein.fr3";
const QString cDataSetName = "Zahlschein";
const QString cWerbeBildName = "BildAufEs.bmp";
// The cut lines and their scissors; paper with the perforation needs none.
const QStringList cSchnittlinien = {"LinieTrennung", "Line1", "SchereTrennung", "SchereLine1"};

// Why a step did not go through; no value means it did. The reason may be
// empty where the step's message needs none.
using TFehlschlag = std::optional<QString>;

using W = TZahlscheinWert;

TCdsUtil* CdsUtil() { return gInitAll ? gInitAll->CdsUtil : nullptr; }
TCheckString* CheckString() { return gInitAll ? gInitAll->CheckString : nullptr; }

// Creates the table empty with the text fields of the hand-over file's table.
void TabelleAnlegen(table::TClientDataSet& aTabelle) {
  aTabelle.FieldDefs().clear();
  QStringList Felder;
  for (const TZahlscheinZeile& Zeile : ZahlscheinZeilen()) {
    // IBAN and QR-IBAN fill the same field.
    if (!Zeile.fFeld || Felder.contains(Zeile.fFeld)) continue;
    Felder << Zeile.fFeld;
    aTabelle.AddFieldDef(Zeile.fFeld, table::ftString, Zeile.fGroesse);
  }
  aTabelle.CreateDataSet();
}

// What the payload is built from, as the bill record holds it.
TSwissQRBillDaten DatenAus(const table::TClientDataSet& aSatz) {
  auto Feld = [&aSatz](const char* aName) { return aSatz.FieldByName(aName)->AsString(); };
  TSwissQRBillDaten Daten;
  Daten.fEmpfaengerIBAN = Feld("EmpfaengerIBAN");
  Daten.fAbsenderName = Feld("AbsenderName");
  Daten.fAbsenderZeile2 = Feld("AbsenderZeile2");
  Daten.fAbsenderZeile3 = Feld("AbsenderZeile3");
  Daten.fKundenName = Feld("KundenName");
  Daten.fKundenStrasse = Feld("KundenStrasse");
  Daten.fKundenPlzOrtschaft = Feld("KundenPlzOrtschaft");
  Daten.fTotalBetrag = Feld("TotalBetrag");
  Daten.fReferenzNr = Feld("ReferenzNr");
  Daten.fDruckNr = Feld("DruckNr");
  Daten.fRechnungsDatum = Feld("RechnungsDatum");
  return Daten;
}

// The sample bill of the trial page, by field of the bill record.
const std::pair<const char*, const char*> cProbeBill[] = {
    {"EmpfaengerIBAN", "CH4431999123000889012"},
    {"AbsenderName", "Muster AG"},
    {"AbsenderZeile2", "Bahnhofstrasse 7"},
    {"AbsenderZeile3", "8001 Zürich"},
    {"KundenName", "Pia Muster"},
    {"KundenStrasse", "Marktgasse 28"},
    {"KundenPlzOrtschaft", "9400 Rorschach"},
    {"TotalBetrag", "1949.75"},
    {"DruckNr", "4711"},
    {"RechnungsDatum", "17.12.2026"}};

// The report's QR object "Barcode2D1" gets the text; false when there is none.
bool QRObjektTextSetzen(report::TReport& aReport, const QString& aText) {
  report::TReportObject* QR = aReport.FindObject("Barcode2D1");
  if (!QR || QR->Kind != report::okQrCode) return false;
  QR->Text = aText;
  return true;
}

// The template's fixed texts are German; the bill's language replaces them, and
// its currency the "CHF" of the invoice block and both amount sections.
void TexteSetzen(report::TReport& aReport, TSprache aSprache, const QString& aWaehrung) {
  for (const TObjektText& t : TZahlscheinTexte::ObjektTexte(aSprache))
    if (report::TReportObject* Objekt = aReport.FindObject(t.fObjekt)) Objekt->Text = t.fText;
  for (const char* Name : {"Memo7", "Waehrung1", "Waehrung2"})
    if (report::TReportObject* Objekt = aReport.FindObject(Name)) Objekt->Text = aWaehrung;
}

}  // namespace

// --- creation and end -----------------------------------------------------------------

TDMReportZahlschein::TDMReportZahlschein(vcl::TComponent* aOwner)
    : vcl::TComponent(aOwner), fOutputZahlschein("cdsOutputZahlschein") {
  SetName("DMReportZahlschein");
  fReport.SetDataSet(cDataSetName, &fOutputZahlschein);
  fPdfExport.Title = "Zahlschein";
  fPdfExport.Author = "Lumosoft";
  fPdfExport.Subject = "QR-Rechnung";
  OnSetQRObjektText = [this](const QString& aText) { return SetQRObjektText(aText); };
  DataModuleCreate();
}

// A hand-over file that cannot be deleted stays; the teardown goes on.
TDMReportZahlschein::~TDMReportZahlschein() {
  if (!DataModuleDestroy()) rtl::LogFailure(__func__, "the hand-over file cannot be deleted");
}

// Without the environment object there is no temporary directory to look in.
void TDMReportZahlschein::DataModuleCreate() {
  if (!gLumo) return;
  try {
    fZahlscheinConfigName = "Zahlschein.ini";
    fPathFileNameZahlschein = gLumo->DirTemporaer() + gLumo->X() + fZahlscheinConfigName;
    // A developer machine gets the provisional test file; a real one is never replaced.
    if (!fs::FileExists(fPathFileNameZahlschein) && gLumo->IsDevelopeur()) {
      const QString Prov = gLumo->DirProv() + gLumo->X() + fZahlscheinConfigName;
      if (fs::FileExists(Prov)) fs::CopyFile(Prov, fPathFileNameZahlschein, true);
    }
  } catch (const std::exception& e) {
    rtl::LogCaught("DMReportZahlschein create", e);
    gLumo->SetAppStatus(cStatusCreate);
  }
}

bool TDMReportZahlschein::DataModuleDestroy() {
  try {
    if (fHandoverBehalten) return true;
    if (fPathFileNameZahlschein.isEmpty() || !fs::FileExists(fPathFileNameZahlschein)) return true;
    return fs::DeleteFile(fPathFileNameZahlschein);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

TZahlscheinDatei TDMReportZahlschein::LeseZahlschein() const {
  return LeseZahlscheinDatei(fPathFileNameZahlschein);
}

QString TDMReportZahlschein::DruckNr(const TZahlscheinDatei& aZahlschein) const {
  QString Standard = ZahlscheinZeile(W::DruckNr).fVorgabeFenster;
  try {
    if (!CheckString()) return Standard;
    return Filter(aZahlschein.TextFenster(W::DruckNr));
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return Standard;
  }
}

// --- the bill record ---------------------------------------------------------------

bool TDMReportZahlschein::CreateOutputZahlschein() {
  try {
    fOutputZahlschein.Close();
    TabelleAnlegen(fOutputZahlschein);
    return true;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

void TDMReportZahlschein::CloseOutputZahlschein() {
  try {
    fOutputZahlschein.Close();
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

bool TDMReportZahlschein::ReadZahlschein(bool& aMitBetrag) {
  return ReadZahlschein(LeseZahlschein(), aMitBetrag);
}

bool TDMReportZahlschein::ReadZahlschein(const TZahlscheinDatei& aZahlschein, bool& aMitBetrag) {
  if (!aZahlschein.fVorhanden || !fs::FileExists(fPathFileNameZahlschein)) {
    LumoShowMiliSec(cMeldungMS, "Sorry, Zahlschein-Datei: #\"" + fPathFileNameZahlschein +
                                    "\" #nicht gefunden.");
    return false;
  }
  TFehlschlag Fehler = QString();
  try {
    Fehler = ReadZahlscheinSteps(aZahlschein, aMitBetrag);
  } catch (const std::exception& e) {
    Fehler = QString::fromLocal8Bit(e.what());
  }
  const bool StepsOK = !Fehler;
  if (Fehler) rtl::LogFailure(__func__, *Fehler);
  if (!StepsOK && gLumo) {
    gLumo->WriteError(cUnitName, cStatusRead, 0, Name() + " / ReadZahlschein");
    gLumo->SetAppStatus(cStatusRead);
  }
  // The record is posted also after a failure, as far as it got.
  bool EinRecord = false;
  try {
    TCdsUtil* Util = CdsUtil();
    if (Util) {
      if (Util->CheckEditInsert(&fOutputZahlschein)) Util->RecordSpeichern(&fOutputZahlschein);
      EinRecord = fOutputZahlschein.Active() && fOutputZahlschein.RecordCount() == 1;
    }
  } catch (const std::exception& e) {
    rtl::LogCaught("ReadZahlschein record", e);
    EinRecord = false;
  }
  return StepsOK && EinRecord;
}

std::optional<QString> TDMReportZahlschein::ReadZahlscheinSteps(const TZahlscheinDatei& aZahlschein,
                                                                bool& aMitBetrag) {
  if (!CdsUtil() || !CheckString()) return QString("no data-set or text utilities");
  fOutputZahlschein.EmptyDataSet();
  if (!CdsUtil()->RecordNeu(&fOutputZahlschein)) return QString("no new record");

  fBankSwitch = aZahlschein.Schalter(W::BankSwitch);
  fMitReferenz = aZahlschein.Schalter(W::MitReferenz);
  fBildAufEsSwitch = aZahlschein.Schalter(W::BildAufEsSwitch);
  fSprache = TZahlscheinTexte::Sprache(aZahlschein.Text(W::Sprache),
                                       gLumo ? gLumo->LanguageFDIE() : QString());
  fWaehrung = TSwissQRPayload::WaehrungAus(aZahlschein.Text(W::Waehrung));

  for (const TZahlscheinZeile& Zeile : ZahlscheinZeilen())
    if (Zeile.fRegel == TZahlscheinRegel::Gefiltert)
      Store(Zeile.fWert, Filter(aZahlschein.Text(Zeile.fWert)));

  // The IBAN is often written in groups; the QR code wants it without blanks. A
  // bill with a reference goes to the QR-IBAN; a creditor without one gets a
  // creditor reference on the ordinary IBAN.
  QString Konto = fMitReferenz ? aZahlschein.Text(W::QRIBAN) : QString();
  if (rtl::Trim(Konto).isEmpty()) Konto = aZahlschein.Text(W::IBAN);
  Store(W::IBAN, Filter(Konto.remove(QChar(' '))));

  fDruckNr = Filter(aZahlschein.Text(W::DruckNr));
  if (fMitReferenz) {
    const QString KundenNummer = Filter(aZahlschein.Text(W::KundenNummer));
    const QString IBAN = fOutputZahlschein.FieldByName(ZahlscheinZeile(W::IBAN).fFeld)->AsString();
    Store(W::ReferenzNr, TSwissQRPayload::Referenz(IBAN, fDruckNr, KundenNummer));
  }

  if (!gInitAll || !gInitAll->Datum) return QString("no date utilities");
  fRechnungsDatumLumoOriginal =
      Filter(aZahlschein.Gelesen(W::RechnungsDatum)
                 .value_or(gInitAll->Datum->DateInLumoDatum(rtl::Date())));
  Store(W::RechnungsDatum, fRechnungsDatumLumoOriginal);

  // "0.00" or nothing means the payer fills the amount in; any other text stays
  // as the calling program wrote it.
  if (aMitBetrag) {
    Store(W::TotalBetrag, Filter(aZahlschein.Text(W::TotalBetrag)));
    const QString Betrag =
        fOutputZahlschein.FieldByName(ZahlscheinZeile(W::TotalBetrag).fFeld)->AsString();
    if (Betrag == "0.00" || Betrag.isEmpty()) {
      Store(W::TotalBetrag, "");
      aMitBetrag = false;
    }
  } else {
    Store(W::TotalBetrag, "");
  }
  return std::nullopt;
}

// Callers make sure the text utilities exist; without them nothing passes.
QString TDMReportZahlschein::Filter(const QString& aValue) const {
  return CheckString() ? CheckString()->FilterToUFT8(aValue) : QString();
}

void TDMReportZahlschein::Store(TZahlscheinWert aWert, const QString& aValue) {
  fOutputZahlschein.FieldByName(ZahlscheinZeile(aWert).fFeld)->SetAsString(aValue);
}

// --- the QR code -------------------------------------------------------------------------

QString TDMReportZahlschein::QRCodeValidierenFilename(bool aBankSwitch, bool aMitReferenz) {
  return QString("C:\\prov\\QRCode") + (aBankSwitch ? "_Bank1" : "_Bank0") +
         (aMitReferenz ? "_mit_Ref" : "_ohne_Ref") + "_Validieren.txt";
}

rtl::TFehler TDMReportZahlschein::SetQRCode(bool aMitBetrag) {
  fQRCodeText.clear();
  rtl::TFehler Fehler;
  try {
    Fehler = QRCodeSteps(aMitBetrag);
  } catch (const std::exception& e) {
    Fehler = {rtl::TFehler::TArt::Intern, QString::fromLocal8Bit(e.what()), "SetQRCode"};
  }
  if (!Fehler) return {};
  Protokollieren(cErrorQRCode, "SetQRCode", Fehler);
  // A failure of our own has no reason the person could act on.
  LumoShowMiliSec(cMeldungMS,
                  TSwissQRPayload::FehlerMeldung(
                      Fehler.Art() == rtl::TFehler::TArt::Intern ? QString() : Fehler.Text()));
  return Fehler.Gezeigt();
}

rtl::TFehler TDMReportZahlschein::QRCodeSteps(bool aMitBetrag) {
  TSwissQRBillDaten Daten = DatenAus(fOutputZahlschein);
  Daten.fWaehrung = fWaehrung;
  Daten.fMitReferenz = fMitReferenz;
  Daten.fMitBetrag = aMitBetrag;

  const QStringList Zeilen = TSwissQRPayload::Zeilen(Daten);
  // A bill the bank would refuse must not leave the house looking fine.
  const QList<TSwissQRFehler> Fehler = TSwissQRPayload::Pruefen(Zeilen);
  if (!Fehler.isEmpty()) return {rtl::TFehler::TArt::Eingabe, Fehler.first().fGrund, "SetQRCode"};
  const QString Text = TSwissQRPayload::Text(Zeilen);
  // A bill without its QR code cannot be paid.
  if (!OnSetQRObjektText || !OnSetQRObjektText(Text))
    return {rtl::TFehler::TArt::Eingabe,
            QString("die Vorlage ") + cTemplateName + " hat kein QR-Code-Objekt \"Barcode2D1\"",
            "SetQRCode"};
  if (gLumo && gLumo->IsDevelopeur()) {
    if (!WriteQRCodeValidieren(Zeilen))
      return {rtl::TFehler::TArt::Datei,
              QRCodeValidierenFilename(fBankSwitch, fMitReferenz) + " lässt sich nicht schreiben",
              "SetQRCode"};
    LumoShowOK("Entwickler: #" + Text);
  }
  const bool MitKunde = !(Daten.fKundenName.isEmpty() && Daten.fKundenStrasse.isEmpty() &&
                          Daten.fKundenPlzOrtschaft.isEmpty());
  SetVisibilities(aMitBetrag, MitKunde);
  TexteSetzen(fReport, fSprache, fWaehrung);
  fQRCodeText = Text;
  return {};
}

bool TDMReportZahlschein::WriteQRCodeValidieren(const QStringList& aZeilen) const {
  // The directory is not made: a machine without it is no developer machine for this.
  const QString Datei = QRCodeValidierenFilename(fBankSwitch, fMitReferenz);
  return fs::WriteFileAtomic(Datei, rtl::ToWindows1252(TSwissQRPayload::Text(aZeilen)),
                             fs::TSync::Durable, fs::TLink::Ersetzen);
}

// --- the report ------------------------------------------------------------------------

rtl::TFehler TDMReportZahlschein::PrepareAusgabeDirekt(bool aMitBetrag) {
  return PrepareAusgabeDirekt(LeseZahlschein(), aMitBetrag);
}

rtl::TFehler TDMReportZahlschein::PrepareAusgabeDirekt(const TZahlscheinDatei& aZahlschein,
                                                       bool aMitBetrag) {
  if (!gLumo) return {rtl::TFehler::TArt::Intern, "keine Umgebung", __func__};
  rtl::TFehler Fehler;
  try {
    CreateOutputZahlschein();
    // A failed preparation must not leave the previous bill ready for output.
    fReport.ClearPrepared();
    Fehler = LoadTemplate();
    if (Fehler) Protokollieren(cErrorVorlage, __func__, Fehler);
    // The template names no printer: the current one, unless a tray asks for the
    // catalogue's; an earlier bill's printer must not linger.
    if (!Fehler) fReport.SetPrinterName(QString());
    AdjustBarcodeZoom();
    if (!Fehler) Fehler = Einlesen(aZahlschein, aMitBetrag);
    if (!Fehler) Fehler = SetQRCode(aMitBetrag);
    if (!Fehler) {
      DoPaperBin();
      if (!fReport.PrepareReport())
        Fehler = {rtl::TFehler::TArt::Intern, "die Seite lässt sich nicht vorbereiten", __func__};
      else
        Fehler = QRCodeAufDerSeite(fReport.Prepared(), fQRCodeText);
      if (Fehler) Protokollieren(cErrorSeite, __func__, Fehler);
    }
  } catch (const std::exception& e) {
    Fehler = Misslungen(cErrorSeite, __func__, e);
  }
  // A page without its bill must not be output.
  if (Fehler) fReport.ClearPrepared();
  // The page holds its texts now; the record is not needed any more.
  CloseOutputZahlschein();
  return Fehler;
}

// ReadZahlschein with its cause: a missing file it has said itself, a failed
// reading it has logged.
rtl::TFehler TDMReportZahlschein::Einlesen(const TZahlscheinDatei& aZahlschein, bool& aMitBetrag) {
  if (ReadZahlschein(aZahlschein, aMitBetrag)) return {};
  if (!aZahlschein.fVorhanden || !fs::FileExists(fPathFileNameZahlschein)) {
    const rtl::TFehler Fehler{rtl::TFehler::TArt::Datei,
                              "die Zahlschein-Datei " + fPathFileNameZahlschein + " fehlt",
                              "ReadZahlschein"};
    Protokollieren(cErrorLesen, "ReadZahlschein", Fehler);
    return Fehler.Gezeigt();
  }
  return {rtl::TFehler::TArt::Eingabe,
          "die Zahlschein-Datei " + fPathFileNameZahlschein + " lässt sich nicht lesen",
          "ReadZahlschein"};
}

// The prepared page carries the bill's QR code, with this bill's payload and a
// size; without it nobody can pay the bill. The payload's checks keep it short
// enough to encode, so the symbol is not encoded here a second time.
rtl::TFehler TDMReportZahlschein::QRCodeAufDerSeite(const report::TPreparedPage& aSeite,
                                                    const QString& aText) {
  for (const report::TPreparedItem& Item : aSeite.Items)
    if (Item.Kind == report::okQrCode && Item.Text == aText && Item.Width > 0 && Item.Height > 0)
      return {};
  return {rtl::TFehler::TArt::Eingabe, "der QR-Code fehlt auf der Seite", "QRCodeAufDerSeite"};
}

bool TDMReportZahlschein::PreloadTemplate() {
  if (!gLumo) return false;
  try {
    if (!LoadTemplate().Ok()) return false;
    Probeseite();
    return true;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

// A copy of the loaded template in the suite's language with a sample bill,
// written as PDF into memory and dropped. Nothing is shown, logged or changed
// but what the first bill finds ready: its fixed texts laid out, its fonts
// resolved, checked and shaping, the payload's patterns compiled, the QR and
// PDF encoders warm. A page already prepared stays.
void TDMReportZahlschein::Probeseite() const {
  table::TClientDataSet Tabelle("cdsProbe");
  TabelleAnlegen(Tabelle);
  Tabelle.Append();
  const auto Feld = [&Tabelle](const char* aName) { return Tabelle.FieldByName(aName); };
  for (const auto& [Name, Wert] : cProbeBill) Feld(Name)->SetAsString(Wert);
  Feld("ReferenzNr")
      ->SetAsString(TSwissQRPayload::Referenz(Feld("EmpfaengerIBAN")->AsString(),
                                              Feld("DruckNr")->AsString(), "123"));
  Tabelle.Post();
  TSwissQRBillDaten Daten = DatenAus(Tabelle);
  Daten.fMitReferenz = true;
  Daten.fMitBetrag = true;
  const QStringList Zeilen = TSwissQRPayload::Zeilen(Daten);
  TSwissQRPayload::Pruefen(Zeilen);
  report::TReport Probe;
  Probe.Pages() = fReport.Pages();
  QRObjektTextSetzen(Probe, TSwissQRPayload::Text(Zeilen));
  TexteSetzen(Probe, TZahlscheinTexte::Sprache(QString(), gLumo->LanguageFDIE()), Daten.fWaehrung);
  Probe.SetDataSet(cDataSetName, &Tabelle);
  if (!Probe.PrepareReport()) return;
  QByteArray Pdf;
  report::ExportPdfToBytes(Probe.Prepared(), fPdfExport, Pdf);
}

// The template of the suite's program directory; a fresh installation has none
// there yet, and the one installed with the program stands in.
rtl::TFehler TDMReportZahlschein::LoadTemplate() {
  const QString Vorlage = gLumo->DirProgram() + gLumo->X() + cTemplateName;
  if (fs::FileExists(Vorlage)) return fReport.LoadFromFile(Vorlage);
  QByteArray Installiert;
  if (!fs::ReadInstalledFile(cTemplateName, Installiert))
    return {rtl::TFehler::TArt::Datei, Vorlage + ": die Vorlage fehlt", "LoadTemplate"};
  return fReport.LoadFromBytes(Installiert);
}

bool TDMReportZahlschein::SetQRObjektText(const QString& aText) {
  return QRObjektTextSetzen(fReport, aText);
}

// On an enlarged screen the QR object is made taller by the screen's factor; the
// symbol itself follows the object's width and keeps its size.
void TDMReportZahlschein::AdjustBarcodeZoom() {
  try {
    if (!gInitAllVcl || !gInitAllVcl->FromSystem) return;
    const double Faktor = gInitAllVcl->FromSystem->ZoomFaktorBildschirm();
    if (!(Faktor > 1.0)) return;
    report::TReportObject* QR = fReport.FindObject("Barcode2D1");
    if (QR && QR->Kind == report::okQrCode) QR->Height = QR->Height * Faktor;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

void TDMReportZahlschein::SetVisible(const char* aName, bool aVisible) {
  if (report::TReportObject* Objekt = fReport.FindObject(aName)) Objekt->Visible = aVisible;
}

// Without an amount the payer writes it into the corner-marked frames; without
// a debtor, name and address go into marked fields under their own heading.
void TDMReportZahlschein::SetVisibilities(bool aMitBetrag, bool aMitKunde) {
  SetVisible("SubTitelReferenz1", fMitReferenz);
  SetVisible("SubTitelReferenz2", fMitReferenz);
  SetVisible("TotalBetrag1", aMitBetrag);
  SetVisible("TotalBetrag2", aMitBetrag);
  SetVisible("LeerBetragRahmen1", !aMitBetrag);
  SetVisible("LeerBetragRahmen2", !aMitBetrag);
  SetVisible("Memo1", aMitKunde);
  SetVisible("SubTitelZahlbarDurch2", aMitKunde);
  for (const char* Name : {"ZahlbarDurchLeerTitel1", "ZahlbarDurchLeerRahmen1",
                           "ZahlbarDurchLeerTitel2", "ZahlbarDurchLeerRahmen2"})
    SetVisible(Name, !aMitKunde);
  SetWerbeBild();
}

// A missing advertising picture is said but does not stop the bill: the
// template's own picture stays.
void TDMReportZahlschein::SetWerbeBild() {
  report::TReportObject* Bild = fReport.FindObject("WerbeBild");
  if (!Bild) return;
  Bild->Visible = fBildAufEsSwitch;
  if (!fBildAufEsSwitch) {
    Bild->PictureFile.clear();
    Bild->PictureData.clear();
    return;
  }
  if (!gLumo) return;
  const QString Datei = gLumo->DirDataMitDbNr() + gLumo->X() + cWerbeBildName;
  if (fs::FileExists(Datei))
    Bild->PictureFile = Datei;
  else
    LumoShowMiliSec(cMeldungMS, "Sorry, Werbebild #\"" + Datei + "\" #nicht gefunden.");
}

int TDMReportZahlschein::TrayNumberOrFirst(const QString& aTrayName) const {
  report::TPrinters& Printers = report::Printers();
  const int Nummer = Printers.TrayNumber(aTrayName);
  if (Nummer >= 0) return Nummer;
  return Printers.CurrentTrays().empty() ? -1 : 0;
}

void TDMReportZahlschein::DoPaperBin() {
  try {
    report::TReportPage* Page = fReport.FindPage("Page1");
    if (!Page) return;
    Page->Bin = -1;
    Page->BinOtherPages = -1;
    if (!ReportAll) return;
    const QString First = ReportAll->PaperBinFirstPage();
    if (First.isEmpty()) return;
    const QString Drucker = ReportAll->Printername();
    fReport.SetPrinterName(Drucker);
    // The report's printer is the facility's current one: its trays count.
    report::TPrinters& Printers = report::Printers();
    if (Printers.CurrentName() != Drucker) {
      const int Index = int(Printers.Names().indexOf(Drucker));
      if (Index >= 0) Printers.SetCurrentIndex(Index);
    }
    Page->Bin = TrayNumberOrFirst(First);
    const QString Other = ReportAll->PaperBinOtherPages();
    if (Other.isEmpty()) return;
    int Nummer = TrayNumberOrFirst(Other);
    if (Nummer < 0) Nummer = TrayNumberOrFirst(First);
    Page->BinOtherPages = Nummer;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

rtl::TFehler TDMReportZahlschein::DoReportPdf(const QString& aDirName, const QString& aFileName,
                                              bool aOpenIt) {
  if (!gLumo) return {rtl::TFehler::TArt::Intern, "keine Umgebung", __func__};
  try {
    const QString Pfad = aDirName + gLumo->X() + aFileName;
    const bool Entwickler = gLumo->IsDevelopeur() || gLumo->IsDebugAll();
    const rtl::TFehler Ordner =
        aDirName.isEmpty() ? rtl::TFehler() : fs::ForceDirectoriesChecked(aDirName);
    if (Entwickler) {
      if (aDirName.isEmpty() || !fs::DirectoryExists(aDirName))
        LumoShowOK("Entwickler/Debug --> Parameter-Fehler:#In DoReport PPP mit aDirName: \"" +
                   aDirName + "\"");
      if (aFileName.isEmpty() || !rtl::SameText(fs::ExtractFileExt(aFileName), ".pdf"))
        LumoShowOK("Entwickler/Debug --> Parameter-Fehler:#In DoReport PPP mit aFileName: \"" +
                   aFileName + "\"");
      LumoShowOK(QString("Entwickler/Debug --> Informationen:#Nächster Schritt, "
                         "Ausgabe QR-Rechnung als PDF, Dateiname:#") +
                 Pfad + "#" +
                 (aOpenIt ? QString("Das PDF wird danach sofort geöffnet.")
                          : QString("Das PDF wird im Hintergrund generiert und nicht geöffnet.")));
    }
    rtl::TFehler Fehler = PdfSchreiben(Ordner, aDirName.isEmpty() || aFileName.isEmpty(), Pfad);
    if (!Fehler && aOpenIt) {
      if (OnOpenPdf)
        OnOpenPdf(Pfad);
      else
        report::OpenWithViewer(Pfad);
    }
    if (Entwickler)
      LumoShowOK("Nach Ausgabe QR-Rechnung als PDF, Dateiname:#" + Pfad + "#" +
                 (fs::FileExists(Pfad)
                      ? QString("Das PDF existiert, es geht weiter.")
                      : QString("Das neu erstellte PDF kann nicht gefunden werden.")));
    return Fehler;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return Misslungen(cErrorPdf, __func__, e);
  }
}

// The calling program is told of the PDF: it must really be there. aOrdner is
// how making its directory went.
rtl::TFehler TDMReportZahlschein::PdfSchreiben(const rtl::TFehler& aOrdner, bool aOhneName,
                                               const QString& aPfad) {
  const QString Schritt = "DoReportPdf";
  const auto Gescheitert = [&](const rtl::TFehler& aFehler, int aNummer = cErrorPdf) {
    Protokollieren(aNummer, Schritt, aFehler);
    return aFehler;
  };
  if (!fReport.IsPrepared())
    return Gescheitert({rtl::TFehler::TArt::Intern, "keine vorbereitete Seite", Schritt});
  if (aOhneName)
    return Gescheitert({rtl::TFehler::TArt::Eingabe, "kein Ordner oder Name für das PDF", Schritt});
  if (aOrdner) return Gescheitert(aOrdner);
  // The export checks the fonts first; its refusal is told as the print's is.
  if (rtl::TFehler Fehler = report::ExportPdf(fReport.Prepared(), aPfad, fPdfExport)) {
    if (!report::IsFontFailure(Fehler)) return Gescheitert(Fehler);
    SchriftMelden(Fehler);
    return Gescheitert(Fehler, cErrorSchrift);
  }
  if (!fs::FileExists(aPfad))
    return Gescheitert(
        {rtl::TFehler::TArt::Datei, aPfad + ": nach dem Schreiben nicht da", Schritt});
  return {};
}

rtl::TFehler TDMReportZahlschein::DoReportPrint() {
  try {
    if (rtl::TFehler Fehler = SchriftenPruefen()) {
      Protokollieren(cErrorSchrift, __func__, Fehler);
      return Fehler;
    }
    // A PDF may go to plain paper and keeps its cut lines; the printer whose
    // paper has the perforation prints without them.
    const QStringList Ohne = TReportAll::PapierPerforiert(report::ReportPrinter(fReport))
                                 ? cSchnittlinien
                                 : QStringList();
    const rtl::TErgebnis<int> Auftrag = report::PrintReport(fReport, "Zahlschein", Ohne);
    if (Auftrag.Ok()) return {};
    const bool Ungewiss = Auftrag.Fehler.Art() == rtl::TFehler::TArt::Ungewiss;
    Protokollieren(Ungewiss ? cErrorDruckUngewiss : cErrorDruck, __func__, Auftrag.Fehler);
    return Auftrag.Fehler;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return Misslungen(cErrorDruck, __func__, e);
  }
}

// A stand-in font lays the bill out with other widths: captions wrap, amounts
// shift. Such a bill is not output; the user is told why, the caller logs it.
rtl::TFehler TDMReportZahlschein::SchriftenPruefen() const {
  rtl::TFehler Fehler = report::CheckFonts(fReport.Prepared());
  if (Fehler) SchriftMelden(Fehler);
  return Fehler;
}

void TDMReportZahlschein::SchriftMelden(const rtl::TFehler& aFehler) {
  LumoShowMiliSec(cMeldungMS, "Sorry, die QR-Rechnung wird so nicht ausgegeben.#Grund: " +
                                  aFehler.Text() + ".");
}

// One line in the error log: "DMReportZahlschein / <step>: <where>: <cause>",
// where only when a lower layer named it.
void TDMReportZahlschein::Protokollieren(int aNummer, const QString& aSchritt,
                                         const rtl::TFehler& aFehler) const {
  if (!gLumo) return;
  const QString Grund = aFehler.Wo() == aSchritt ? aFehler.Text() : aFehler.Beschreibung();
  gLumo->WriteError(cUnitName, aNummer, 0, Name() + " / " + aSchritt + ": " + Grund);
}

rtl::TFehler TDMReportZahlschein::Misslungen(int aNummer, const char* aSchritt,
                                             const std::exception& aE) const {
  rtl::TFehler Fehler(rtl::TFehler::TArt::Intern, QString::fromLocal8Bit(aE.what()),
                      QString::fromLatin1(aSchritt));
  Protokollieren(aNummer, aSchritt, Fehler);
  return Fehler;
}
