// Printers through libcups. The tray texts people see exist only in the
// driver descriptions (PPD), whose interface CUPS marks deprecated; its
// warnings are silenced here, in this one unit.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include "platform/report/uPrinters.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryFile>

#include "platform/report/uReport.h"

namespace report {

namespace {

// Connecting and every answer: at most this long.
const int cConnectMs = 3000;
const double cAnswerSeconds = 3.0;

// Returning 0 ends the wait at once.
int GiveUp(http_t*, void*) { return 0; }

// Our own connection to the scheduler; closed when it goes.
class TConnection {
 public:
  TConnection() {
    fHttp = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         cConnectMs, nullptr);
    if (fHttp) httpSetTimeout(fHttp, cAnswerSeconds, GiveUp, nullptr);
  }
  ~TConnection() {
    if (fHttp) httpClose(fHttp);
  }
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;
  http_t* Http() const { return fHttp; }

 private:
  http_t* fHttp = nullptr;
};

// Driver descriptions are UTF-8 or Latin-1.
QString PpdText(const char* aText) {
  const QByteArray bytes(aText);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(bytes);
}

struct TDests {
  int Count = 0;
  cups_dest_t* Dests = nullptr;
  explicit TDests(http_t* aHttp) {
    if (aHttp) Count = cupsGetDests2(aHttp, &Dests);
  }
  ~TDests() { cupsFreeDests(Count, Dests); }
  TDests(const TDests&) = delete;
  TDests& operator=(const TDests&) = delete;
};

bool TraysFromPpd(http_t* aHttp, const QString& aPrinter, std::vector<TPrinterTray>& aTrays) {
  char path[1024] = "";
  time_t modified = 0;
  const http_status_t status =
      cupsGetPPD3(aHttp, aPrinter.toUtf8().constData(), &modified, path, sizeof path);
  if (status != HTTP_STATUS_OK) return false;
  ppd_file_t* ppd = ppdOpenFile(path);
  unlink(path);
  if (!ppd) return false;
  if (ppd_option_t* slot = ppdFindOption(ppd, "InputSlot")) {
    for (int i = 0; i < slot->num_choices; ++i)
      aTrays.push_back({PpdText(slot->choices[i].text), "InputSlot",
                        QString::fromUtf8(slot->choices[i].choice)});
  }
  ppdClose(ppd);
  return true;
}

void TraysFromIpp(http_t* aHttp, const QString& aPrinter, std::vector<TPrinterTray>& aTrays) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", aPrinter.toUtf8().constData());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "media-source-supported");
  ipp_t* response = cupsDoRequest(aHttp, request, "/");
  if (!response) return;
  if (ipp_attribute_t* sources =
          ippFindAttribute(response, "media-source-supported", IPP_TAG_ZERO)) {
    for (int i = 0; i < ippGetCount(sources); ++i) {
      const char* keyword = ippGetString(sources, i, nullptr);
      if (keyword)
        aTrays.push_back({QString::fromUtf8(keyword), "media-source", QString::fromUtf8(keyword)});
    }
  }
  ippDelete(response);
}

}  // namespace

QStringList PrinterNames() {
  TConnection connection;
  TDests dests(connection.Http());
  QStringList names;
  for (int i = 0; i < dests.Count; ++i)
    if (!dests.Dests[i].instance) names << QString::fromUtf8(dests.Dests[i].name);
  return names;
}

QString DefaultPrinterName() {
  TConnection connection;
  TDests dests(connection.Http());
  for (int i = 0; i < dests.Count; ++i)
    if (dests.Dests[i].is_default) return QString::fromUtf8(dests.Dests[i].name);
  return QString();
}

std::vector<TPrinterTray> PrinterTrays(const QString& aPrinter) {
  std::vector<TPrinterTray> trays;
  if (aPrinter.isEmpty()) return trays;
  TConnection connection;
  if (!connection.Http()) return trays;
  if (!TraysFromPpd(connection.Http(), aPrinter, trays))
    TraysFromIpp(connection.Http(), aPrinter, trays);
  return trays;
}

int PrintPdfFile(const QString& aNativePath, const QString& aPrinter, int aTray,
                 const QString& aTitle, QString* aError) {
  auto fail = [&](const QString& aWhy) {
    if (aError) *aError = aWhy;
    return 0;
  };
  if (aPrinter.isEmpty()) return fail("no printer");
  if (!QFile::exists(aNativePath)) return fail("no file " + aNativePath);
  const std::vector<TPrinterTray> trays =
      aTray >= 0 ? PrinterTrays(aPrinter) : std::vector<TPrinterTray>();
  TConnection connection;
  if (!connection.Http()) return fail("no print scheduler");
  cups_option_t* options = nullptr;
  int count = 0;
  count = cupsAddOption("copies", "1", count, &options);
  if (aTray >= 0 && aTray < int(trays.size()))
    count = cupsAddOption(trays[size_t(aTray)].Option.toUtf8().constData(),
                          trays[size_t(aTray)].Keyword.toUtf8().constData(), count, &options);
  const int job =
      cupsPrintFile2(connection.Http(), aPrinter.toUtf8().constData(),
                     aNativePath.toUtf8().constData(), aTitle.toUtf8().constData(), count, options);
  cupsFreeOptions(count, options);
  if (job <= 0) return fail(QString::fromUtf8(cupsLastErrorString()));
  return job;
}

int PrintPage(const TPreparedPage& aPage, const QString& aPrinter, int aTray, const QString& aTitle,
              QString* aError) {
  TPdfOptions options;
  options.Title = aTitle;
  QByteArray pdf;
  if (!ExportPdfToBytes(aPage, options, pdf, aError)) return 0;
  QTemporaryFile file;
  if (!file.open() || file.write(pdf) != pdf.size() || !file.flush()) {
    if (aError) *aError = "no temporary file";
    return 0;
  }
  return PrintPdfFile(file.fileName(), aPrinter, aTray, aTitle, aError);
}

int PrintReport(const TReport& aReport, const QString& aTitle, QString* aError) {
  if (!aReport.IsPrepared()) {
    if (aError) *aError = "no prepared page";
    return 0;
  }
  const QString printer =
      aReport.PrinterName().isEmpty() ? Printers().CurrentName() : aReport.PrinterName();
  return PrintPage(aReport.Prepared(), printer, aReport.Prepared().Bin, aTitle, aError);
}

// --- the facility's printer list ---------------------------------------------------

void TPrinters::Refresh() {
  fNames = PrinterNames();
  fLoaded = true;
  fCurrent = fNames.isEmpty() ? -1 : std::max(0, int(fNames.indexOf(DefaultPrinterName())));
  fTraysLoaded = false;
  fTrays.clear();
}

void TPrinters::EnsureLoaded() {
  if (!fLoaded) Refresh();
}

const QStringList& TPrinters::Names() {
  EnsureLoaded();
  return fNames;
}

int TPrinters::CurrentIndex() {
  EnsureLoaded();
  return fCurrent;
}

void TPrinters::SetCurrentIndex(int aIndex) {
  EnsureLoaded();
  int index = aIndex;
  if (index < 0 || index >= fNames.size())
    index = fNames.isEmpty() ? -1 : std::max(0, int(fNames.indexOf(DefaultPrinterName())));
  if (index != fCurrent) {
    fTraysLoaded = false;
    fTrays.clear();
  }
  fCurrent = index;
}

QString TPrinters::CurrentName() {
  EnsureLoaded();
  return fCurrent >= 0 ? fNames[fCurrent] : QString();
}

const std::vector<TPrinterTray>& TPrinters::CurrentTrays() {
  EnsureLoaded();
  if (!fTraysLoaded) {
    fTrays = PrinterTrays(CurrentName());
    fTraysLoaded = true;
  }
  return fTrays;
}

QStringList TPrinters::CurrentTrayNames() {
  QStringList names;
  for (const TPrinterTray& tray : CurrentTrays()) names << tray.Name;
  return names;
}

int TPrinters::TrayNumber(const QString& aName) {
  const std::vector<TPrinterTray>& trays = CurrentTrays();
  for (size_t i = 0; i < trays.size(); ++i)
    if (trays[i].Name.compare(aName, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

TPrinters& Printers() {
  static TPrinters printers;
  return printers;
}

}  // namespace report
