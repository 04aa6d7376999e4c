// Printers through libcups. The tray texts people see exist only in the
// driver descriptions (PPD), whose interface CUPS marks deprecated; its
// warnings are silenced here, in this one unit.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include "platform/report/uPrinters.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/report/uReport.h"
#include "platform/rtl/uLibrary.h"
#include "platform/rtl/uRtl.h"

namespace report {

namespace {

// How often a silent wait asks whether to go on.
const double cWaitSeconds = 0.25;
// A page on a slow line gets time to travel on top of the time-out.
const qint64 cSlowLineBytesPerSecond = qint64{100} * 1024;

// The client library is loaded when the printers are first needed, on the
// thread that reads them ahead, not when the program starts: it and what it
// draws in cost every run several milliseconds, a run that only writes a PDF
// too. These are the functions we call, resolved once.
// clang-format off
#define CUPS_FUNCTIONS(X) \
  X(cupsAddOption) X(cupsDoRequest) X(cupsEncodeOptions2) X(cupsEncryption) X(cupsFreeOptions) \
  X(cupsGetPPD3) X(cupsGetResponse) X(cupsSendRequest) X(cupsServer) X(cupsUser) \
  X(cupsWriteRequestData) \
  X(httpAddrLocalhost) X(httpAssembleURIf) X(httpClose) X(httpConnect2) X(httpError) \
  X(httpGetAddress) X(httpGetStatus) X(httpSetTimeout) X(httpStatus) \
  X(ippAddBoolean) X(ippAddInteger) X(ippAddString) X(ippAddStrings) X(ippDelete) \
  X(ippErrorString) X(ippFindAttribute) X(ippFirstAttribute) X(ippGetCount) X(ippGetGroupTag) \
  X(ippGetInteger) X(ippGetName) X(ippGetStatusCode) X(ippGetString) X(ippGetValueTag) \
  X(ippLength) X(ippNewRequest) X(ippNextAttribute) X(ippPort) \
  X(ppdClose) X(ppdFindOption) X(ppdOpenFile)
// clang-format on

struct TCupsApi {
  CUPS_FUNCTIONS(RTL_FUNCTION_POINTER)
};

struct TCupsLibrary {
  std::mutex Mutex;
  QByteArray Name = cPrintLibrary;
  bool Tried = false;
  rtl::TFehler Fehler;
  bool Logged = false;
  TCupsApi Api;
};

// Never destroyed: at the end of a run whose list was never taken, the
// thread reading it ahead may still be loading when the statics go.
TCupsLibrary& CupsLibrary() {
  static TCupsLibrary& library = *new TCupsLibrary;
  return library;
}

// Loads the library on the first call; later calls answer as the first did.
// A library that is missing or lacks a function leaves the process without
// printers, with this failure as the cause.
rtl::TFehler CupsLaden() {
  TCupsLibrary& library = CupsLibrary();
  const std::lock_guard<std::mutex> lock(library.Mutex);
  if (library.Tried) return library.Fehler;
  library.Tried = true;
  TCupsApi api;
  library.Fehler = rtl::OpenLibrary(library.Name, "Druckbibliothek", "libcups2",
                                    rtl::TFehler::TArt::Drucker, [&](rtl::TSymbols& aSymbols) {
#define CUPS_RESOLVE(f) aSymbols.Get(api.f, #f);
                                      CUPS_FUNCTIONS(CUPS_RESOLVE)
#undef CUPS_RESOLVE
                                    });
  if (!library.Fehler) library.Api = api;
  return library.Fehler;
}

// The functions; only after CupsLaden() succeeded.
const TCupsApi& Cups() { return CupsLibrary().Api; }

// A library that did not load goes to the error log once per process.
void LogLadeFehler() {
  const rtl::TFehler fehler = CupsLaden();
  if (!fehler) return;
  TCupsLibrary& library = CupsLibrary();
  {
    const std::lock_guard<std::mutex> lock(library.Mutex);
    if (std::exchange(library.Logged, true)) return;
  }
  rtl::LogFailure(fehler.Wo().toUtf8().constData(), fehler.Text());
}

// Our own connection to the scheduler, closed when it goes. Each exchange has
// a budget from the moment it is armed (the first one includes connecting):
// a server that stays silent past it is given up, also in the client
// library's own retry, and the connection then counts as silent, so the steps
// after it are not tried.
class TConnection {
 public:
  TConnection() {
    Arm(cPrintServerTimeOutMs);
    fLadeFehler = CupsLaden();
    if (fLadeFehler) return;
    errno = 0;
    fHttp = Cups().httpConnect2(Cups().cupsServer(), Cups().ippPort(), nullptr, AF_UNSPEC,
                                Cups().cupsEncryption(), 1, cPrintServerTimeOutMs, nullptr);
    if (fHttp)
      Cups().httpSetTimeout(fHttp, cWaitSeconds, &TConnection::GoOnWaiting, this);
    else
      fConnectErrno = errno == EBADF ? 0 : errno;  // EBADF: the library's clean-up, not the cause
  }
  ~TConnection() {
    if (fHttp) Cups().httpClose(fHttp);
  }
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;
  // Null when there is no connection or the server fell silent: never hand
  // null on to the client library, which reads it as its default connection.
  http_t* Http() const { return fSilent ? nullptr : fHttp; }
  void Arm(qint64 aMs) {
    fBudgetMs = aMs;
    fDeadline.setRemainingTime(aMs);
  }
  // Why there is no connection, or why the last exchange brought no answer.
  QString Grund() const {
    if (fLadeFehler) return fLadeFehler.Text();
    const QString server = QString::fromUtf8(Cups().cupsServer());
    if (!fHttp)
      return "keine Verbindung zum Druckserver " + server + ": " +
             (fConnectErrno ? QString::fromLocal8Bit(std::strerror(fConnectErrno))
                            : QString("nicht erreichbar"));
    if (fSilent)
      return "der Druckserver " + server + " antwortet nicht innerhalb von " +
             QString::number(double(fBudgetMs) / 1000.0, 'f', 1) + " s";
    const int error = Cups().httpError(fHttp);
    return "die Verbindung zum Druckserver " + server + " brach ab" +
           (error ? ": " + QString::fromLocal8Bit(std::strerror(error)) : QString());
  }

 private:
  static int GoOnWaiting(http_t*, void* aSelf) {
    TConnection* self = static_cast<TConnection*>(aSelf);
    if (self->fDeadline.hasExpired()) self->fSilent = true;
    return self->fSilent ? 0 : 1;
  }
  http_t* fHttp = nullptr;
  QDeadlineTimer fDeadline;
  qint64 fBudgetMs = 0;
  bool fSilent = false;
  int fConnectErrno = 0;
  rtl::TFehler fLadeFehler;
};

struct TIppFree {
  void operator()(ipp_t* aIpp) const { Cups().ippDelete(aIpp); }
};
using TIpp = std::unique_ptr<ipp_t, TIppFree>;

// How one exchange with the scheduler ended.
struct TAntwort {
  TIpp Ipp;
  // The whole request went out and no refusal came back: the server may act
  // on it, whatever else happened.
  bool Unterwegs = false;
  QString Grund;  // why there is no answer
};

// Sends the request (and the file after it) once and reads the answer. The
// client library's request calls send a request again when its answer does
// not come; a print job must never reach a server twice.
TAntwort Austauschen(TConnection& aConnection, ipp_t* aRequest, const QByteArray& aResource,
                     QFile* aFile) {
  TAntwort antwort;
  http_t* http = aConnection.Http();
  if (!http) {
    antwort.Grund = aConnection.Grund();
    return antwort;
  }
  const size_t length = Cups().ippLength(aRequest) + (aFile ? size_t(aFile->size()) : 0);
  http_status_t status = Cups().cupsSendRequest(http, aRequest, aResource.constData(), length);
  bool vollstaendig = true;
  if (aFile) {
    std::vector<char> buffer(size_t{32} * 1024);
    qint64 gesendet = 0;
    while (status == HTTP_STATUS_CONTINUE && gesendet < aFile->size()) {
      const qint64 n = aFile->read(buffer.data(), qint64(buffer.size()));
      if (n <= 0) break;
      status = Cups().cupsWriteRequestData(http, buffer.data(), size_t(n));
      gesendet += n;
    }
    vollstaendig = gesendet == aFile->size();
  }
  if (vollstaendig && (status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK)) {
    antwort.Unterwegs = true;
    antwort.Ipp.reset(Cups().cupsGetResponse(http, aResource.constData()));
    if (antwort.Ipp) return antwort;
    status = Cups().httpGetStatus(http);
  }
  if (status >= HTTP_STATUS_MULTIPLE_CHOICES) {
    // The server answered, with a refusal of the whole request.
    antwort.Unterwegs = false;
    antwort.Grund = "der Druckserver antwortet " + QString::number(int(status)) + " " +
                    QString::fromUtf8(Cups().httpStatus(status));
  } else if (!vollstaendig) {
    antwort.Grund = "die Druckdatei ist nicht lesbar: " + aFile->errorString();
  } else {
    antwort.Grund = aConnection.Grund();
  }
  return antwort;
}

// Driver descriptions are UTF-8 or Latin-1.
QString PpdText(const char* aText) {
  const QByteArray bytes(aText);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(bytes);
}

bool TraysFromPpd(http_t* aHttp, const QString& aPrinter, std::vector<TPrinterTray>& aTrays) {
  char path[1024] = "";
  time_t modified = 0;
  const http_status_t status =
      Cups().cupsGetPPD3(aHttp, aPrinter.toUtf8().constData(), &modified, path, sizeof path);
  if (status != HTTP_STATUS_OK) return false;
  ppd_file_t* ppd = Cups().ppdOpenFile(path);
  unlink(path);
  if (!ppd) return false;
  if (ppd_option_t* slot = Cups().ppdFindOption(ppd, "InputSlot")) {
    for (int i = 0; i < slot->num_choices; ++i)
      aTrays.push_back({PpdText(slot->choices[i].text), "InputSlot",
                        QString::fromUtf8(slot->choices[i].choice)});
  }
  Cups().ppdClose(ppd);
  return true;
}

void TraysFromIpp(http_t* aHttp, const QString& aPrinter, std::vector<TPrinterTray>& aTrays) {
  char uri[HTTP_MAX_URI];
  Cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                          Cups().ippPort(), "/printers/%s", aPrinter.toUtf8().constData());
  ipp_t* request = Cups().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                      "media-source-supported");
  ipp_t* response = Cups().cupsDoRequest(aHttp, request, "/");
  if (!response) return;
  if (ipp_attribute_t* sources =
          Cups().ippFindAttribute(response, "media-source-supported", IPP_TAG_ZERO)) {
    for (int i = 0; i < Cups().ippGetCount(sources); ++i) {
      const char* keyword = Cups().ippGetString(sources, i, nullptr);
      if (keyword)
        aTrays.push_back({QString::fromUtf8(keyword), "media-source", QString::fromUtf8(keyword)});
    }
  }
  Cups().ippDelete(response);
}

// The names of the scheduler's printers and classes, nothing else about them:
// the answer stays small with hundreds of queues. A print server elsewhere
// leaves out the queues it made for printers it found on the network.
QStringList NamesOf(TConnection& aConnection) {
  QStringList names;
  http_t* http = aConnection.Http();
  if (!http) return names;
  ipp_t* request = Cups().ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                      "printer-name");
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                      Cups().cupsUser());
  if (!Cups().httpAddrLocalhost(Cups().httpGetAddress(http))) {
    Cups().ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_ENUM, "printer-type", 0);
    Cups().ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_ENUM, "printer-type-mask",
                         CUPS_PRINTER_DISCOVERED);
  }
  const TAntwort antwort = Austauschen(aConnection, request, "/", nullptr);
  Cups().ippDelete(request);
  if (!antwort.Ipp) return names;
  for (ipp_attribute_t* a = Cups().ippFirstAttribute(antwort.Ipp.get()); a;
       a = Cups().ippNextAttribute(antwort.Ipp.get())) {
    const char* name = Cups().ippGetName(a);
    if (name && Cups().ippGetGroupTag(a) == IPP_TAG_PRINTER &&
        Cups().ippGetValueTag(a) == IPP_TAG_NAME && !std::strcmp(name, "printer-name"))
      names << QString::fromUtf8(Cups().ippGetString(a, 0, nullptr));
  }
  // In the client library's order, whatever the server's: by name, ASCII
  // letters' case ignored.
  std::stable_sort(names.begin(), names.end(), [](const QString& aA, const QString& aB) {
    return qstricmp(aA.toUtf8().constData(), aB.toUtf8().constData()) < 0;
  });
  return names;
}

// The printer named in the last "Default name[/instance] options" line of an
// lpoptions file; empty without one.
QString LpoptionsDefault(const QString& aPath) {
  QFile file(aPath);
  QString name;
  if (!file.open(QIODevice::ReadOnly)) return name;
  while (!file.atEnd()) {
    QByteArray line = file.readLine();
    if (const qsizetype hash = line.indexOf('#'); hash >= 0) line.truncate(hash);
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() >= 2 && qstricmp(words[0].constData(), "default") == 0)
      name = QString::fromUtf8(words[1]).section('/', 0, 0);
  }
  return name;
}

// The default the user chose, as every CUPS client finds it: LPDEST, or
// PRINTER unless it is "lp", else the Default of the user's lpoptions (not
// for root), else the system's.
QString UserDefault() {
  QString name = qEnvironmentVariable("LPDEST");
  if (name.isEmpty() && qEnvironmentVariable("PRINTER") != "lp")
    name = qEnvironmentVariable("PRINTER");
  if (!name.isEmpty()) return name.section('/', 0, 0);
  if (getuid() != 0) name = LpoptionsDefault(QDir::homePath() + "/.cups/lpoptions");
  if (name.isEmpty()) {
    const QString root = qEnvironmentVariable("CUPS_SERVERROOT", "/etc/cups");
    name = LpoptionsDefault(root + "/lpoptions");
  }
  return name;
}

// The scheduler's own default printer; empty when it has none.
QString ServerDefault(TConnection& aConnection) {
  ipp_t* request = Cups().ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                      "printer-name");
  const TAntwort antwort = Austauschen(aConnection, request, "/", nullptr);
  Cups().ippDelete(request);
  if (!antwort.Ipp || Cups().ippGetStatusCode(antwort.Ipp.get()) > IPP_STATUS_OK_CONFLICTING)
    return {};
  ipp_attribute_t* name = Cups().ippFindAttribute(antwort.Ipp.get(), "printer-name", IPP_TAG_NAME);
  return name ? QString::fromUtf8(Cups().ippGetString(name, 0, nullptr)) : QString();
}

}  // namespace

QStringList PrinterNames(QString* aDefault) {
  if (aDefault) aDefault->clear();
  TConnection connection;
  QStringList names = NamesOf(connection);
  if (!aDefault || names.isEmpty()) return names;
  // The user's choice decides, the server's only without one; a choice that
  // names no queue means no default. Names compare as the client library's.
  QString wanted = UserDefault();
  if (wanted.isEmpty()) wanted = ServerDefault(connection);
  for (const QString& name : names)
    if (!wanted.isEmpty() && qstricmp(name.toUtf8().constData(), wanted.toUtf8().constData()) == 0)
      *aDefault = name;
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

rtl::TErgebnis<int> DruckFehler(const QString& aText, const char* aWo,
                                rtl::TFehler::TArt aArt = rtl::TFehler::TArt::Drucker) {
  return {0, rtl::TFehler(aArt, aText, QString::fromLatin1(aWo))};
}

QString Uri(const QString& aPrinter) {
  char uri[HTTP_MAX_URI];
  Cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                          Cups().ippPort(), "/printers/%s", aPrinter.toUtf8().constData());
  return QString::fromUtf8(uri);
}

// The server's own verdict on the job: its status code and message.
rtl::TErgebnis<int> Urteil(ipp_t* aResponse) {
  const ipp_status_t status = Cups().ippGetStatusCode(aResponse);
  ipp_attribute_t* id = Cups().ippFindAttribute(aResponse, "job-id", IPP_TAG_INTEGER);
  if (status <= IPP_STATUS_OK_CONFLICTING && id && Cups().ippGetInteger(id, 0) > 0)
    return {Cups().ippGetInteger(id, 0), {}};
  ipp_attribute_t* message = Cups().ippFindAttribute(aResponse, "status-message", IPP_TAG_TEXT);
  const QString text = message ? QString::fromUtf8(Cups().ippGetString(message, 0, nullptr))
                               : QString::fromUtf8(Cups().ippErrorString(status));
  if (status <= IPP_STATUS_OK_CONFLICTING)
    return DruckFehler("der Druckserver nahm den Auftrag ohne Nummer an (" + text +
                           "), bitte Druckerwarteschlange prüfen",
                       "PrintPdfFile", rtl::TFehler::TArt::Ungewiss);
  return DruckFehler(text, "PrintPdfFile");
}

// After an answer that did not come: the server is asked for the job with our
// UUID, on a connection of its own. A job it holds counts as taken, as its
// answer would have said; otherwise the outcome stays unknown.
rtl::TErgebnis<int> AuftragSuchen(const QString& aPrinter, const QByteArray& aUuid,
                                  const QString& aGrund) {
  const QString ungewiss = aGrund + "; ob der Auftrag (" + QString::fromLatin1(aUuid) +
                           ") gedruckt wird, ist nicht bekannt, bitte Druckerwarteschlange prüfen";
  TConnection connection;
  ipp_t* request = Cups().ippNewRequest(IPP_OP_GET_JOBS);
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                      Uri(aPrinter).toUtf8().constData());
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                      Cups().cupsUser());
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
  Cups().ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
  static const char* const cWanted[] = {"job-id", "job-uuid", "job-state"};
  Cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3,
                       nullptr, cWanted);
  const TAntwort antwort = Austauschen(connection, request, "/", nullptr);
  Cups().ippDelete(request);
  if (!antwort.Ipp || Cups().ippGetStatusCode(antwort.Ipp.get()) > IPP_STATUS_OK_CONFLICTING)
    return DruckFehler(ungewiss, "PrintPdfFile", rtl::TFehler::TArt::Ungewiss);
  // The jobs come one attribute group each; a nameless attribute ends a group.
  int id = 0;
  int state = 0;
  QByteArray uuid;
  for (ipp_attribute_t* a = Cups().ippFirstAttribute(antwort.Ipp.get());;
       a = Cups().ippNextAttribute(antwort.Ipp.get())) {
    const char* name = a ? Cups().ippGetName(a) : nullptr;
    if (!name) {
      if (uuid == aUuid && id > 0) {
        if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED)
          return DruckFehler("der Auftrag " + QString::number(id) + " wurde abgebrochen",
                             "PrintPdfFile");
        return {id, {}};
      }
      id = state = 0;
      uuid.clear();
      if (!a) break;
      continue;
    }
    if (!std::strcmp(name, "job-id")) id = Cups().ippGetInteger(a, 0);
    if (!std::strcmp(name, "job-state")) state = Cups().ippGetInteger(a, 0);
    if (!std::strcmp(name, "job-uuid")) uuid = Cups().ippGetString(a, 0, nullptr);
  }
  return DruckFehler(ungewiss, "PrintPdfFile", rtl::TFehler::TArt::Ungewiss);
}

// A Print-Job of our own on our connection (the client library's print calls
// look the printer up on connections of their own, without our time-out),
// sent once. The verdict is the server's answer to it; without an answer the
// server is asked for the job by the UUID it carries.
rtl::TErgebnis<int> SendPrintJob(TConnection& aConnection, const QString& aNativePath,
                                 const QString& aPrinter, const QString& aTitle, int aCount,
                                 cups_option_t* aOptions) {
  QFile file(aNativePath);
  if (!file.open(QIODevice::ReadOnly))
    return DruckFehler(aNativePath + ": " + file.errorString(), "PrintPdfFile",
                       rtl::TFehler::TArt::Datei);
  const QByteArray uuid = "urn:uuid:" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
  ipp_t* request = Cups().ippNewRequest(IPP_OP_PRINT_JOB);
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                      Uri(aPrinter).toUtf8().constData());
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                      Cups().cupsUser());
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                      aTitle.toUtf8().constData());
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                      "application/pdf");
  Cups().cupsEncodeOptions2(request, aCount, aOptions, IPP_TAG_OPERATION);
  Cups().cupsEncodeOptions2(request, aCount, aOptions, IPP_TAG_JOB);
  Cups().ippAddString(request, IPP_TAG_JOB, IPP_TAG_URI, "job-uuid", nullptr, uuid.constData());
  const TAntwort antwort =
      Austauschen(aConnection, request, "/printers/" + aPrinter.toUtf8(), &file);
  Cups().ippDelete(request);
  if (antwort.Ipp) return Urteil(antwort.Ipp.get());
  if (!antwort.Unterwegs) return DruckFehler(antwort.Grund, "PrintPdfFile");
  return AuftragSuchen(aPrinter, uuid, antwort.Grund);
}

}  // namespace

std::vector<TPrinterTray> PrinterTrays(const QString& aPrinter) {
  if (aPrinter.isEmpty()) return {};
  TConnection connection;
  return TraysOf(connection, aPrinter);
}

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
  if (!connection.Http()) return DruckFehler(connection.Grund(), __func__);
  cups_option_t* options = nullptr;
  int count = 0;
  count = Cups().cupsAddOption("copies", "1", count, &options);
  if (aTray >= 0 && aTray < int(trays.size()))
    count =
        Cups().cupsAddOption(trays[size_t(aTray)].Option.toUtf8().constData(),
                             trays[size_t(aTray)].Keyword.toUtf8().constData(), count, &options);
  connection.Arm(cPrintServerTimeOutMs +
                 QFileInfo(aNativePath).size() * 1000 / cSlowLineBytesPerSecond);
  rtl::TErgebnis<int> job = SendPrintJob(connection, aNativePath, aPrinter, aTitle, count, options);
  Cups().cupsFreeOptions(count, options);
  return job;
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

void SetPrintLibrary(const QByteArray& aFileName) {
  TCupsLibrary& library = CupsLibrary();
  const std::lock_guard<std::mutex> lock(library.Mutex);
  library.Name = aFileName;
  library.Tried = library.Logged = false;
  library.Fehler = {};
  library.Api = {};
}

// --- the facility's printer list ---------------------------------------------------

namespace {

// The printer that is current after a reading: the default, else the first.
int StartIndex(const QStringList& aNames, const QString& aDefault) {
  return aNames.isEmpty() ? -1 : std::max(0, int(aNames.indexOf(aDefault)));
}

}  // namespace

void TPrinters::Refresh() {
  // Names and default on one connection: a silent server costs one time-out.
  TAnswer answer;
  if (fAhead.valid())
    answer = fAhead.get();
  else
    answer.Names = PrinterNames(&answer.Default);
  fNames = std::move(answer.Names);
  fDefault = std::move(answer.Default);
  fLoaded = true;
  if (fNames.isEmpty()) LogLadeFehler();
  fCurrent = StartIndex(fNames, fDefault);
  fTraysLoaded = answer.TraysLoaded;
  fTrays = std::move(answer.Trays);
}

void TPrinters::Prefetch() {
  if (fAhead.valid()) return;
  try {
    // The client library keeps its settings per thread; the thread reads them
    // from the same environment and files.
    fAhead = std::async(std::launch::async, [] {
      TAnswer answer;
      answer.Names = PrinterNames(&answer.Default);
      if (!answer.Names.isEmpty()) {
        answer.Trays = PrinterTrays(answer.Names[StartIndex(answer.Names, answer.Default)]);
        answer.TraysLoaded = true;
      }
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
  if (index < 0 || index >= fNames.size()) index = StartIndex(fNames, fDefault);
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
