#pragma once
// The bill report module as the main block makes it, on fresh drives with the
// template installed; its messages are caught. Shared by the output tests and
// the golden tests of the bill page.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <optional>
#include <utility>
#include <vector>

#include "app/uDMReportZahlschein.h"
#include "app/uReportAll_lm.h"
#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSysMessage.h"
#include "registry/uRegistries.h"
#include "tests/platform/report/uReportFixture.h"
#include "tests/support/uTempDrives.h"

namespace dmtest {

using reporttest::RunTool;
using reporttest::TToolResult;

inline const char* const cHandover = "RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini";
inline const QString cPdfDir = "C:\\RORIDUZ\\PDF\\Einzahlungsscheine";

// A bill as the calling program writes it (UTF-8, an umlaut that the filter
// turns into "ue"); each case adds its switches in front.
inline const QByteArray cBill =
    "AbsenderName=Muster Treuhand AG\r\nAbsenderZeile2=Bahnhofstrasse 7\r\n"
    "AbsenderZeile3=8001 Z\xC3\xBCrich\r\nIBAN=CH93 0076 2011 6238 5295 7\r\n"
    "QRIBAN=CH44 3199 9123 0008 8901 2\r\nKundenNummer=123\r\n"
    "KundenName=Pia Rutschmann\r\nKundenStrasse=Marktgasse 28\r\n"
    "KundenPlzOrtschaft=9400 Rorschach\r\nDruckNr=4711\r\nRechnungsDatum=17.12.2026\r\n";
inline const QString cReferenz = "00 00000 00000 01230 00000 47116";

inline double MmToPx(double aMm) { return aMm / 25.4 * 150; }

// Dark pixels in a box given in millimetres from the sheet's top left.
inline int DarkPixels(const QImage& aPage, double aLeftMm, double aTopMm, double aRightMm,
                      double aBottomMm) {
  int count = 0;
  for (int y = int(MmToPx(aTopMm)); y < int(MmToPx(aBottomMm)); ++y)
    for (int x = int(MmToPx(aLeftMm)); x < int(MmToPx(aRightMm)); ++x)
      if (qGray(aPage.pixel(x, y)) < 128) ++count;
  return count;
}

// The registries as the main block makes them, on fresh drives, with the
// template installed in the program directory; messages are caught.
class DMReportAusgabeTest : public ::testing::Test {
 public:  // the cases' set-up steps reach in
  void Start(const QByteArray& aTemplate = reporttest::TemplateBytes()) {
    if (!aTemplate.isNull())
      TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/ReportZahlschein.fr3"), aTemplate);
    sys::SetMessageSink([this](const sys::TMessageRequest& aMessage) {
      if (aMessage.Plain)
        fSystem << aMessage.Anzeige;
      else if (aMessage.Automatic)
        fMiliSec.push_back({aMessage.MS, aMessage.Anzeige});
      else
        fOK << aMessage.Anzeige;
      return sys::cAnswerOk;
    });
    fRegistries.emplace("C:\\RORIDUZ\\ZAHLSCHEIN.EXE", QStringList());
    ReportAll = new TReportAll(nullptr);
    rtl::SetClock([] { return rtl::FromQDateTime(QDateTime(QDate(2026, 12, 17), QTime(10, 0))); });
    fDM = new TDMReportZahlschein();
    fDM->OnOpenPdf = [this](const QString& aPath) {
      fOpened << aPath;
      return true;
    };
  }

  void TearDown() override {
    FreeAndNil(fDM);
    FreeAndNil(ReportAll);
    fRegistries.reset();
    sys::SetMessageSink({});
    rtl::SetClock({});
  }

  void WriteHandover(const QByteArray& aBody) {
    TTempDrives::WriteNative(fDrives.Native("C", cHandover), "[ZAHLSCHEIN]\r\n" + aBody);
  }

  // The page rendered by poppler at 150 dpi.
  QImage Rendered(const QString& aNativePdf) {
    const QString base = fDrives.Scratch() + "/page";
    QFile::remove(base + ".png");
    EXPECT_TRUE(RunTool("pdftoppm", {"-r", "150", "-png", "-singlefile", aNativePdf, base}).Ran);
    return QImage(base + ".png");
  }

  QByteArray DecodedQr(const QString& aNativePdf) {
    Rendered(aNativePdf);
    const TToolResult scan =
        RunTool("ZXingReader", {"-bytes", "-format", "QRCode", fDrives.Scratch() + "/page.png"});
    EXPECT_TRUE(scan.Ran) << scan.Err.toStdString();
    return scan.Out;
  }

  // The suite's error log as it stands.
  QString ErrorLog() {
    return rtl::FromWindows1252(
        TTempDrives::ReadNative(fDrives.Native("C", "RORIDUZ/ERRORLOG.INI")));
  }

  const report::TPreparedItem* PreparedItem(const QString& aName) {
    for (const report::TPreparedItem& item : fDM->frxReportZahlschein().Prepared().Items)
      if (item.Name == aName) return &item;
    return nullptr;
  }

  TTempDrives fDrives;
  std::optional<TRegistries> fRegistries;
  TDMReportZahlschein* fDM = nullptr;
  std::vector<std::pair<int, QString>> fMiliSec;
  QStringList fOK;
  QStringList fOpened;
  QStringList fSystem;
};

}  // namespace dmtest
