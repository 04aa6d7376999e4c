// Printers through libcups. The tray texts people see exist only in the
// driver descriptions (PPD), whose interface CUPS marks deprecated; its
// warnings are silenced here, in this one unit.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include "platform/report/uPrinters.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

#include "platform/report/uReport.h"
#include "platform/rtl/uRtl.h"

namespace report {

namespace {

// How often a silent wait asks whether to go on.
const double cWaitSeconds = 0.25;
// A page on a slow line gets time to travel on top of the time-out.
const qint64 cSlowLineBytesPerSecond = qint64{100} * 1024;

// Our own connection to the scheduler, closed when it goes. Each exchange has
// a budget from the moment it is armed (the first one includes connecting):
// a server that stays silent past it is given up, also in the client
// library's own retry, and the connection then counts as silent, so the steps
// after it are not tried.
class TConnection {
 public:
  TConnection() {
    Arm(cPrintServerTimeOutMs);
    fHttp = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         cPrintServerTimeOutMs, nullptr);
    if (fHttp) httpSetTimeout(fHttp, cWaitSeconds, &TConnection::GoOnWaiting, this);
  }
  ~TConnection() {
    if (fHttp) httpClose(fHttp);
  }
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;
  // Null when there is no connection or the server fell silent: never hand
  // null on to the client library, which reads it as its default connection.
  http_t* Http() const { return fSilent ? nullptr : fHttp; }
  void Arm(qint64 aMs) { fDeadline.setRemainingTime(aMs); }

 private:
  static int GoOnWaiting(http_t*, void* aSelf) {
    TConnection* self = static_cast<TConnection*>(aSelf);
    if (self->fDeadline.hasExpired()) self->fSilent = true;
    return self->fSilent ? 0 : 1;
  }
  http_t* fHttp = nullptr;
  QDeadlineTimer fDeadline;
  bool fSilent = false;
};

// Driver descriptions are UTF-8 or Latin-1.
QString PpdText(const char* aText) {
  const QByteArray bytes(aText);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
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

QStringList PrinterNames(QString* aDefault) {
  if (aDefault) aDefault->clear();
  TConnection connection;
  TDests dests(connection.Http());
  QStringList names;
  for (int i = 0; i < dests.Count; ++i) {
    if (dests.Dests[i].instance) continue;
    names << QString::fromUtf8(dests.Dests[i].name);
    if (aDefault && dests.Dests[i].is_default) *aDefault = names.last();
  }
  return names;
}

QString DefaultPrinterName() {
  QString name;
  PrinterNames(&name);
  return name;
}

namespace {

std::vector<TPrinterTray> TraysOf(const TConnection& aConnection, const QString& aPrinter) {
  std::vector<TPrinterTray> trays;
  if (aPrinter.isEmpty() || !aConnection.Http()) return trays;
  if (!TraysFromPpd(aConnection.Http(), aPrinter, trays) && aConnection.Http())
    TraysFromIpp(aConnection.Http(), aPrinter, trays);
  return trays;
}

// A Print-Job of our own on our connection: the client library's print calls
// look the printer up on connections of their own, without our time-out.
int SendPrintJob(http_t* aHttp, const QString& aNativePath, const QString& aPrinter,
                 const QString& aTitle, int aCount, cups_option_t* aOptions, QString& aError) {
  const QByteArray printer = aPrinter.toUtf8();
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", printer.constData());
  ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
               aTitle.toUtf8().constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
               "application/pdf");
  cupsEncodeOptions2(request, aCount, aOptions, IPP_TAG_OPERATION);
  cupsEncodeOptions2(request, aCount, aOptions, IPP_TAG_JOB);
  const QByteArray resource = "/printers/" + printer;
  ipp_t* response =
      cupsDoFileRequest(aHttp, request, resource.constData(), aNativePath.toUtf8().constData());
  int job = 0;
  if (response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING) {
    if (ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
      job = ippGetInteger(id, 0);
  }
  if (job <= 0) aError = QString::fromUtf8(cupsLastErrorString());
  ippDelete(response);
  return job;
}

}  // namespace

std::vector<TPrinterTray> PrinterTrays(const QString& aPrinter) {
  if (aPrinter.isEmpty()) return {};
  TConnection connection;
  return TraysOf(connection, aPrinter);
}

namespace {

rtl::TErgebnis<int> DruckFehler(const QString& aText, const char* aWo,
                                rtl::TFehler::TArt aArt = rtl::TFehler::TArt::Drucker) {
  return {0, rtl::TFehler(aArt, aText, QString::fromLatin1(aWo))};
}

}  // namespace

rtl::TErgebnis<int> PrintPdfFile(const QString& aNativePath, const QString& aPrinter, int aTray,
                                 const QString& aTitle) {
  if (aPrinter.isEmpty()) return DruckFehler("kein Drucker gewählt", __func__);
  if (!QFile::exists(aNativePath))
    return DruckFehler(aNativePath + ": fehlt", __func__, rtl::TFehler::TArt::Datei);
  // Trays and job in one connection: a server that fell silent over the
  // trays is not asked again.
  TConnection connection;
  const std::vector<TPrinterTray> trays =
      aTray >= 0 ? TraysOf(connection, aPrinter) : std::vector<TPrinterTray>();
  if (!connection.Http()) return DruckFehler("the print server does not answer", __func__);
  cups_option_t* options = nullptr;
  int count = 0;
  count = cupsAddOption("copies", "1", count, &options);
  if (aTray >= 0 && aTray < int(trays.size()))
    count = cupsAddOption(trays[size_t(aTray)].Option.toUtf8().constData(),
                          trays[size_t(aTray)].Keyword.toUtf8().constData(), count, &options);
  connection.Arm(cPrintServerTimeOutMs +
                 QFileInfo(aNativePath).size() * 1000 / cSlowLineBytesPerSecond);
  QString why;
  const int job =
      SendPrintJob(connection.Http(), aNativePath, aPrinter, aTitle, count, options, why);
  cupsFreeOptions(count, options);
  if (job <= 0) return DruckFehler(why, __func__);
  return {job, {}};
}

rtl::TErgebnis<int> PrintPage(const TPreparedPage& aPage, const QString& aPrinter, int aTray,
                              const QString& aTitle) {
  TPdfOptions options;
  options.Title = aTitle;
  QByteArray pdf;
  if (rtl::TFehler fehler = ExportPdfToBytes(aPage, options, pdf)) return {0, fehler};
  QTemporaryFile file;
  if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
    return DruckFehler("keine temporäre Datei für den Druck: " + file.errorString(), __func__,
                       rtl::TFehler::TArt::Datei);
  return PrintPdfFile(file.fileName(), aPrinter, aTray, aTitle);
}

QString ReportPrinter(const TReport& aReport) {
  return aReport.PrinterName().isEmpty() ? Printers().CurrentName() : aReport.PrinterName();
}

rtl::TErgebnis<int> PrintReport(const TReport& aReport, const QString& aTitle,
                                const QStringList& aLeaveOut) {
  if (!aReport.IsPrepared())
    return DruckFehler("keine vorbereitete Seite", __func__, rtl::TFehler::TArt::Intern);
  TPreparedPage page = aReport.Prepared();
  std::erase_if(page.Items,
                [&](const TPreparedItem& aItem) { return aLeaveOut.contains(aItem.Name); });
  return PrintPage(page, ReportPrinter(aReport), page.Bin, aTitle);
}

// --- the facility's printer list ---------------------------------------------------

void TPrinters::Refresh() {
  // Names and default in one exchange: a silent server costs one time-out.
  if (fAhead.valid()) {
    TAnswer answer = fAhead.get();
    fNames = std::move(answer.Names);
    fDefault = std::move(answer.Default);
  } else {
    fNames = PrinterNames(&fDefault);
  }
  fLoaded = true;
  fCurrent = fNames.isEmpty() ? -1 : std::max(0, int(fNames.indexOf(fDefault)));
  fTraysLoaded = false;
  fTrays.clear();
}

void TPrinters::Prefetch() {
  if (fAhead.valid()) return;
  try {
    // The client library keeps its settings per thread; the thread reads them
    // from the same environment and files.
    fAhead = std::async(std::launch::async, [] {
      TAnswer answer;
      answer.Names = PrinterNames(&answer.Default);
      return answer;
    });
  } catch (const std::exception& e) {
    // No thread to be had: the list is read when it is first needed.
    rtl::LogCaught(__func__, e);
  }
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
    index = fNames.isEmpty() ? -1 : std::max(0, int(fNames.indexOf(fDefault)));
  if (index != fCurrent) {
    fTraysLoaded = false;
    fTrays.clear();
  }
  fCurrent = index;
}

QString TPrinters::DefaultName() {
  EnsureLoaded();
  return fDefault;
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
