/*
 * Keeps the chosen printer and trays and ties combo boxes to the report facility's printer list.
 * Choosing a printer sets the facility's current index, and fPrintername is always read back from
 * the facility, so it names the printer that actually took effect. LoadPrinterAll fills the list,
 * picks an entry, applies it and checks it. LoadPaperBinAll must switch to the given printer
 * before reading trays, because tray names belong to the facility's current printer.
 */
#include "app/uReportAll_lm.h"

#include "env/uIniFileUtils.h"
#include "env/uLumo_Common.h"
#include "platform/report/uPrinters.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSysMessage.h"
#include "platform/widgets/uVclControls.h"
#include "registry/uInitAll.h"

TReportAll* ReportAll = nullptr;

namespace {

// Searched in this order when the wanted tray is not listed.
const char* const cDefaultPaperBins[] = {"Automatisch auswählen", "Standard", "Vorgabe", "Default"};

}  // namespace

TReportAll::TReportAll(vcl::TComponent* aOwner) : vcl::TComponent(aOwner) {
  SetName("ReportAll");
  InitNewReport();
}

void TReportAll::InitNewReport() {
  fFilenameOutput.clear();
  fPaperBinFirstPage.clear();
  fPaperBinOtherPages.clear();
  fIsPdf = false;
}

bool TReportAll::PapierPerforiert(const QString& aDruckerName) {
  // Returns false instead of dereferencing when the name is empty or the settings objects are not
  // yet set up.
  if (aDruckerName.isEmpty() || !gInitAll || !gInitAll->IniFileUtils) return false;
  return gInitAll->IniFileUtils->LoadFromDataSwitch(aDruckerName, cKeyEinzahlungsscheinPerforiert,
                                                    false);
}

// Two passes, so an exact match wins over an earlier partial one: for {"HP LaserJet", "HP"}, "hp"
// gives 1; "laser" fails the first pass and gives 0 in the second.
int TReportAll::FindStringIndex(const QStringList& aList, const QString& aName) {
  if (aName.isEmpty()) return -1;
  const QString wanted = rtl::UpperCase(aName);
  for (qsizetype i = 0; i < aList.size(); ++i)
    if (rtl::UpperCase(aList[i]) == wanted) return int(i);
  for (qsizetype i = 0; i < aList.size(); ++i)
    if (rtl::UpperCase(aList[i]).contains(wanted)) return int(i);
  return -1;
}

QString TReportAll::Printername() {
  // Passing an empty name leaves the facility's index alone and only adopts its current name.
  if (fPrintername.isEmpty()) SetPrintername(QString());
  return fPrintername;
}

void TReportAll::SetPrintername(const QString& aName) {
  report::TPrinters& printers = report::Printers();
  if (!aName.isEmpty()) printers.SetCurrentIndex(FindStringIndex(printers.Names(), aName));
  fPrintername = printers.CurrentName();
}

bool TReportAll::SetPrinternameChecked(const QString& aName) {
  SetPrintername(aName);
  // False when the lookup hit a different printer, e.g. "HP" choosing "HP LaserJet", or none.
  return fPrintername == aName;
}

bool TReportAll::FillPrinterCombo(vcl::TComboBox& aCombo) {
  aCombo.ClearItems();
  aCombo.SetSorted(false);
  aCombo.SetTextHint("Bitte Drucker vorwählen");
  for (const QString& name : report::Printers().Names()) aCombo.AddItem(name);
  return aCombo.count() > 0;
}

bool TReportAll::SelectPrinterInCombo(vcl::TComboBox& aCombo, const QString& aName) {
  const QStringList items = aCombo.Items();
  aCombo.SetItemIndex(FindStringIndex(items, aName));
  // The suite's standard printer, then the system's, are tried only while nothing is selected.
  if (aCombo.ItemIndex() < 0 && gLumo)
    aCombo.SetItemIndex(FindStringIndex(items, gLumo->StandardDruckernameLumosoft()));
  if (aCombo.ItemIndex() < 0 && gLumo)
    aCombo.SetItemIndex(FindStringIndex(items, gLumo->StandardDruckernameWindows()));
  return aCombo.ItemIndex() >= 0;
}

bool TReportAll::LoadPrinterAll(vcl::TComboBox& aComboBoxForPrinter,
                                const QString& aDruckerNameVorwahl) {
  // Each step runs only after the previous one succeeded, so the first failure ends the chain with
  // false.
  bool ok = FillPrinterCombo(aComboBoxForPrinter);
  if (ok) ok = SelectPrinterInCombo(aComboBoxForPrinter, aDruckerNameVorwahl);
  if (ok) ok = SetPrinternameChecked(aComboBoxForPrinter.Text());
  if (ok) ok = AfterPrinterChangedPrepare(aComboBoxForPrinter);
  return ok;
}

bool TReportAll::AfterPrinterChangedPrepare(vcl::TComboBox& cbPrinterListe) {
  if (cbPrinterListe.ItemIndex() >= 0 && Printername() != cbPrinterListe.Text())
    SetPrintername(cbPrinterListe.Text());
  // Succeeds only when the facility's printer name equals the combo text exactly.
  const bool ok = cbPrinterListe.count() > 0 && fPrintername == cbPrinterListe.Text();
  if (!ok) {
    if (gLumo) gLumo->BeepFix();
    sys::ShowSystemMessage("Achtung: kein Drucker gefunden!");
  }
  return ok;
}

int TReportAll::DefaultPaperBinIndex() {
  const QStringList trays = report::Printers().CurrentTrayNames();
  // The array's order is the priority; the first tray found wins.
  for (const char* name : cDefaultPaperBins) {
    const int index = FindStringIndex(trays, QString::fromUtf8(name));
    if (index >= 0) return index;
  }
  return -1;
}

bool TReportAll::LoadPaperBinAll(vcl::TComboBox& aComboBoxForPaperBin,
                                 const QString& aDruckerNameAktuell,
                                 const QString& aPaperBinVorwahl) {
  // Must come first, because CurrentTrayNames lists the trays of the facility's current printer.
  if (Printername() != aDruckerNameAktuell) SetPrintername(aDruckerNameAktuell);
  aComboBoxForPaperBin.ClearItems();
  aComboBoxForPaperBin.SetSorted(false);
  const QStringList trays = report::Printers().CurrentTrayNames();
  for (const QString& tray : trays) aComboBoxForPaperBin.AddItem(tray);
  aComboBoxForPaperBin.SetItemIndex(FindStringIndex(trays, aPaperBinVorwahl));
  if (aComboBoxForPaperBin.ItemIndex() < 0)
    aComboBoxForPaperBin.SetItemIndex(DefaultPaperBinIndex());
  const bool ok = aComboBoxForPaperBin.ItemIndex() >= 0;
  if (ok) {
    // Both fields take the wanted name as passed, even when the selection came from the
    // default-tray fallback.
    fPaperBinFirstPage = aPaperBinVorwahl;
    fPaperBinOtherPages = aPaperBinVorwahl;
  }
  return ok;
}
