// The printer and tray catalogue against a private print scheduler.

#include <gtest/gtest.h>

#include <ostream>

#include "app/uReportAll_lm.h"
#include "env/uLumo_Common.h"
#include "platform/report/uPrinters.h"
#include "platform/sys/uSysMessage.h"
#include "platform/widgets/uVclControls.h"
#include "tests/platform/report/uPrivateCups.h"
#include "tests/support/uQStringPrint.h"
#include "tests/support/uTempDrives.h"

namespace {

// The exact text the fixture's sink must collect when no printer exists;
// WithoutSchedulerNoPrinterAndTheMessage compares the whole message list against it, so any change
// in wording breaks that test.
const QString cNoPrinter = "Achtung: kein Drucker gefunden!";

// FindStringIndex must prefer an entry equal to the name, ignoring case, over an earlier entry
// that only contains it, and may fold case for ASCII letters only. Trace: "BUERO-DRUCKER" is
// contained in entry 0 but equals entry 1 ignoring case, so 1 wins. An empty name gives -1 rather
// than matching every entry.
TEST(ReportAllFindStringIndex, ExactBeforeContainedAsciiCaseOnly) {
  const QStringList list = {"\\\\server\\Buero-Drucker-Alt", "buero-drucker", "Fach 1",
                            QString::fromUtf8("Größe")};
  struct TCase {
    QString Name;
    int Expected;
  };
  const TCase cases[] = {
      {"", -1},
      {"BUERO-DRUCKER", 1},  // exact, case ignored, wins over the earlier containing entry
      {"Drucker-Alt", 0},    // contained
      {"fach", 2},
      {QString::fromUtf8("GRÖSSE"), -1},  // only ASCII letters change case
      {QString::fromUtf8("grö"), 3},
      {"Fach 3", -1},
  };
  for (const TCase& c : cases) {
    // All rows share one EXPECT, so the trace names the probed string in any failure.
    SCOPED_TRACE(c.Name.toStdString());
    EXPECT_EQ(TReportAll::FindStringIndex(list, c.Name), c.Expected);
  }
  // An empty list yields -1 for any name.
  EXPECT_EQ(TReportAll::FindStringIndex({}, "x"), -1);
}

// A fresh TReportAll starts with automatic PDF opening on, PDF off and no output directory.
// InitNewReport must reset only the per-report fields (file name, both trays, PDF flag), while the
// output directory and the auto-open choice carry over to the next report.
TEST(ReportAllState, CreationAndInitNewReport) {
  TReportAll all(nullptr);
  EXPECT_TRUE(all.PdfOpenAutomatic());
  EXPECT_FALSE(all.ispdf());
  EXPECT_EQ(all.DirReportOutput(), "");
  all.SetFilenameOutput("a.pdf");
  all.SetPaperBinFirstPage("Fach 1");
  all.SetPaperBinOtherPages("Fach 2");
  all.Setispdf(true);
  all.SetDirReportOutput("C:\\PDF");
  all.SetPdfOpenAutomatic(false);
  all.InitNewReport();
  EXPECT_EQ(all.FilenameOutput(), "");
  EXPECT_EQ(all.PaperBinFirstPage(), "");
  EXPECT_EQ(all.PaperBinOtherPages(), "");
  EXPECT_FALSE(all.ispdf());
  EXPECT_EQ(all.DirReportOutput(), "C:\\PDF");
  EXPECT_FALSE(all.PdfOpenAutomatic());
}

// Gives each printer test a temporary drive holding a data.ini with an empty Auftragsprinter
// entry, a global gLumo, a message sink and a private print scheduler. The printer list is
// refreshed only after the scheduler has started, so it sees its queues. TearDown stops the
// scheduler before refreshing, so later tests find no stale queues, and deletes and nulls gLumo.
class ReportAllPrinters : public ::testing::Test {
 protected:
  void SetUp() override {
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/DATA1001/data.ini"),
                             "[AUSGABE]\r\nAuftragsPrinter=\r\n");
    gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
    // Every message is recorded and answered with cAnswerOk, so no test waits on a dialog and each
    // can assert on the shown text.
    sys::SetMessageSink([this](const sys::TMessageRequest& aMessage) {
      fMessages << aMessage.Anzeige;
      return sys::cAnswerOk;
    });
    QString error;
    // Aborts the test with the scheduler's error text when it cannot start.
    ASSERT_TRUE(fCups.StartOffice(error)) << error.toStdString();
    report::Printers().Refresh();
  }
  void TearDown() override {
    fCups.Stop();
    report::Printers().Refresh();
    sys::SetMessageSink({});
    delete gLumo;
    gLumo = nullptr;
  }

  TTempDrives fDrives;
  TPrivateCups fCups;
  QStringList fMessages;
};

// Printername reports what the printer list actually took, not what was written; Etiketten is the
// default queue. Rows run in order on one object: "ohne" matches part of Ohne-Faecher, an unknown
// name falls back to the default, and an empty name keeps the current printer, which after the
// previous row is Etiketten. Comparing with CurrentName shows the choice reached the shared list.
TEST_F(ReportAllPrinters, PrinternameFollowsWhatTookEffect) {
  TReportAll all(nullptr);
  EXPECT_EQ(all.Printername(), "Etiketten") << "before a choice: the current (default) printer";
  struct TCase {
    const char* Written;
    const char* Stored;
  };
  const TCase cases[] = {
      {"Buero-Drucker", "Buero-Drucker"},
      {"ohne", "Ohne-Faecher"},        // part of a name
      {"Gibt-es-nicht", "Etiketten"},  // unknown: the default printer
      {"", "Etiketten"},               // empty: the current printer stays
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Written);
    all.SetPrintername(c.Written);
    EXPECT_EQ(all.Printername(), c.Stored);
    EXPECT_EQ(report::Printers().CurrentName(), c.Stored);
  }
}

// LoadPrinterAll is expected to list every queue, leave the combo unsorted, set the hint and
// select the partial match "buero". An absent name falls back to gLumo's standard printer without
// a message; when that is absent too, it returns false with no selection and the current printer
// stays Ohne-Faecher from the step before.
TEST_F(ReportAllPrinters, LoadPrinterAllChoosesTheWantedOrAStandardPrinter) {
  TReportAll all(nullptr);
  vcl::TComboBox combo(nullptr);
  combo.SetSorted(true);
  ASSERT_TRUE(all.LoadPrinterAll(combo, "buero"));
  EXPECT_EQ(combo.Items(), QStringList({"Buero-Drucker", "Etiketten", "Ohne-Faecher"}));
  EXPECT_FALSE(combo.Sorted());
  EXPECT_EQ(combo.TextHint(), QString::fromUtf8("Bitte Drucker vorwählen"));
  EXPECT_EQ(combo.Text(), "Buero-Drucker");
  EXPECT_EQ(all.Printername(), "Buero-Drucker");
  // Not installed: the suite's standard printer.
  gLumo->SetStandardDruckernameLumosoft("Ohne-Faecher");
  ASSERT_TRUE(all.LoadPrinterAll(combo, "Gibt-es-nicht"));
  EXPECT_EQ(combo.Text(), "Ohne-Faecher");
  EXPECT_EQ(report::Printers().CurrentName(), "Ohne-Faecher");
  EXPECT_TRUE(fMessages.isEmpty());
  // Nothing to fall back on: nothing chosen, the current printer stays.
  gLumo->SetStandardDruckernameLumosoft("Auch-nicht");
  EXPECT_FALSE(all.LoadPrinterAll(combo, "Gibt-es-nicht"));
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(all.Printername(), "Ohne-Faecher");
}

// Each row uses a new object and combo, and presets both trays to "<unchanged>" to detect whether
// LoadPaperBinAll wrote them. The printer is chosen in every row, even a failing one. A listed
// tray is selected ignoring case ("fach 1" gives index 1) and stored as written; an unlisted one
// selects index 0 but keeps the wanted text.
TEST_F(ReportAllPrinters, LoadPaperBinAllSelectsTheWantedOrADefaultTray) {
  struct TCase {
    const char* Printer;
    QString Wanted;
    bool Result;
    int Index;
    QString Stored;  // both tray names afterwards
  };
  const TCase cases[] = {
      {"Buero-Drucker", "Fach 2", true, 2, "Fach 2"},
      {"Buero-Drucker", "fach 1", true, 1, "fach 1"},
      {"Buero-Drucker", "Fach 9", true, 0,
       "Fach 9"},  // unlisted: the default tray, the wanted name kept
      {"Buero-Drucker", "", true, 0, ""},
      {"Etiketten", "Fach 1", false, -1, "<unchanged>"},  // no default names
      {"Etiketten", "unten", true, 1, "unten"},
      {"Ohne-Faecher", "Fach 1", false, -1, "<unchanged>"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Printer << " / " << c.Wanted.toStdString());
    TReportAll all(nullptr);
    all.SetPaperBinFirstPage("<unchanged>");
    all.SetPaperBinOtherPages("<unchanged>");
    vcl::TComboBox combo(nullptr);
    EXPECT_EQ(all.LoadPaperBinAll(combo, c.Printer, c.Wanted), c.Result);
    EXPECT_EQ(all.Printername(), c.Printer);
    EXPECT_EQ(combo.Items(), report::Printers().CurrentTrayNames());
    EXPECT_EQ(combo.ItemIndex(), c.Index);
    EXPECT_EQ(all.PaperBinFirstPage(), c.Stored);
    EXPECT_EQ(all.PaperBinOtherPages(), c.Stored);
  }
}

// Stopping the scheduler and refreshing before constructing TReportAll leaves it with no printers.
// LoadPrinterAll then fails quietly with an empty combo and name; the warning appears once, only
// through AfterPrinterChangedPrepare. The tray list also stays empty.
TEST_F(ReportAllPrinters, WithoutSchedulerNoPrinterAndTheMessage) {
  fCups.Stop();
  report::Printers().Refresh();
  TReportAll all(nullptr);
  vcl::TComboBox combo(nullptr);
  EXPECT_FALSE(all.LoadPrinterAll(combo, "Buero-Drucker"));
  EXPECT_EQ(combo.count(), 0);
  EXPECT_EQ(all.Printername(), "");
  EXPECT_TRUE(fMessages.isEmpty()) << "the message belongs to AfterPrinterChangedPrepare";
  EXPECT_FALSE(all.AfterPrinterChangedPrepare(combo));
  EXPECT_EQ(fMessages, QStringList({cNoPrinter}));
  vcl::TComboBox trays(nullptr);
  EXPECT_FALSE(all.LoadPaperBinAll(trays, "Buero-Drucker", "Fach 1"));
  EXPECT_EQ(trays.count(), 0);
}

}  // namespace
