// Runs under a private font configuration that knows neither Arial nor a
// metric twin of it (FONTCONFIG_FILE, set by CTest): the bill must not go out
// in a stand-in family.

#include <QDir>
#include <QFileInfo>

#include "platform/report/uReport.h"
#include "tests/app/uDMReportFixture.h"

using namespace dmtest;

namespace {

TEST_F(DMReportAusgabeTest, WithoutArialOrATwinNoPdfIsWrittenAndTheUserAndTheLogAreTold) {
  ASSERT_FALSE(qgetenv("FONTCONFIG_FILE").isEmpty()) << "runs only under its font configuration";
  const QString family = report::ResolvedFontFamily("Arial", false);
  ASSERT_FALSE(QStringList({"Arial", "Liberation Sans", "Arimo"}).contains(family))
      << "the private configuration still has " << family.toStdString();

  Start();
  WriteHandover("TotalBetrag=150.00\r\n" + cBill);
  ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
  EXPECT_FALSE(fDM->DoReportPdf(cPdfDir, "bill.pdf", true).Ok());
  EXPECT_FALSE(QFileInfo::exists(fs::ToNativePath(cPdfDir + "\\bill.pdf")));
  EXPECT_TRUE(QDir(fs::ToNativePath(cPdfDir)).entryList(QDir::Files).isEmpty())
      << "nothing half-written";
  EXPECT_TRUE(fOpened.isEmpty());
  ASSERT_EQ(fMiliSec.size(), 1u);
  EXPECT_EQ(fMiliSec[0].first, 10000);
  const QString grund =
      "die Schrift \"Arial\" ist nicht installiert, das System nähme \"" + family + "\"";
  EXPECT_EQ(fMiliSec[0].second,
            "Sorry, die QR-Rechnung wird so nicht ausgegeben.#Grund: " + grund + ".");
  EXPECT_TRUE(
      ErrorLog().contains(", uDMReportZahlschein, -170, 00:00_000, DMReportZahlschein / "
                          "DoReportPdf: CheckFonts: " +
                          grund))
      << ErrorLog().toStdString();

  // Printing refuses the same page the same way, before any printer is asked
  // (a second later: the log keeps one line per moment).
  rtl::SetClock([] { return rtl::FromQDateTime(QDateTime(QDate(2026, 12, 17), QTime(10, 0, 1))); });
  EXPECT_EQ(fDM->DoReportPrint().Art(), rtl::TFehler::TArt::Eingabe);
  EXPECT_EQ(fMiliSec.size(), 2u);
  EXPECT_TRUE(ErrorLog().contains(
      "-170, 00:00_000, DMReportZahlschein / DoReportPrint: CheckFonts: " + grund))
      << ErrorLog().toStdString();
  EXPECT_EQ(gLumo->AppStatus(), 0) << "the run goes on; only this output failed";
}

}  // namespace
