// Arbitrary bytes as a report template: loading refuses them or gives a layout;
// a layout saves and loads back to the same bytes, prepares, and renders to a PDF
// without a crash. A refused template leaves the loaded one as it was.
#include <QByteArray>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

#include "platform/report/uReport.h"

namespace {

void Check(bool aCondition) {
  if (!aCondition) std::abort();
}

// Rendering is for layouts of a bill's size; huge ones only cost time.
size_t ObjectCount(const report::TReport& aReport) {
  size_t n = 0;
  for (const auto& page : aReport.Pages())
    for (const auto& band : page.Bands) n += band.Objects.size();
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* aArgc, char*** aArgv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*aArgc, *aArgv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  const QByteArray bytes(reinterpret_cast<const char*>(aData), qsizetype(aSize));
  report::TReport report;
  if (!report.LoadFromBytes(bytes).Ok()) {
    Check(report.Pages().empty());
    return 0;
  }
  Check(!report.Pages().empty());
  const QByteArray saved = report.SaveToBytes();
  report::TReport again;
  Check(again.LoadFromBytes(saved).Ok());
  Check(again.SaveToBytes() == saved);
  // A damaged template after a good one keeps the good one.
  if (!again.LoadFromBytes(bytes.left(bytes.size() / 2)).Ok()) Check(again.SaveToBytes() == saved);
  if (ObjectCount(report) > 200 || !report.PrepareReport()) return 0;
  QByteArray pdf;
  if (report::ExportPdfToBytes(report.Prepared(), report::TPdfOptions(), pdf).Ok())
    Check(pdf.startsWith("%PDF-"));
  return 0;
}
