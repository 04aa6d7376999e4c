/*
 * Runs a private cupsd for the tests and drives it through the CUPS client library and the lpadmin
 * tool. The constructor saves CUPS_SERVER, and the destructor stops the scheduler and restores
 * that variable, so the change Start makes lasts only as long as the object. Start writes
 * cupsd.conf and cups-files.conf into the temporary directory, launches cupsd in the foreground
 * and polls its socket until a connection succeeds. ListenOnLoopback must run before Start,
 * because Start reads fPort. AddQueue, SetDefault and StartOffice run lpadmin, which finds the
 * scheduler through the CUPS_SERVER that Start set. WaitForJobs and JobAttributes use the default
 * connection, which cupsSetServer pointed at the same socket.
 */
#include "tests/platform/report/uPrivateCups.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

// Succeeds only when the file opens and every byte is written, so a short write counts as failure.
// WriteOnly truncates an existing file, and the QFile destructor closes it.
bool WriteText(const QString& aPath, const QByteArray& aText) {
  QFile file(aPath);
  return file.open(QIODevice::WriteOnly) && file.write(aText) == aText.size();
}

}  // namespace

// Records whether CUPS_SERVER was set at all, apart from its value, so the destructor can tell an
// unset variable from one set to empty.
TPrivateCups::TPrivateCups() {
  fHadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
  fOldServer = qgetenv("CUPS_SERVER");
}

// Stops the scheduler before restoring the environment. cupsSetServer(nullptr) then makes this
// process's client library choose its server again from the restored environment instead of
// keeping the private socket.
TPrivateCups::~TPrivateCups() {
  Stop();
  if (fHadServer)
    qputenv("CUPS_SERVER", fOldServer);
  else
    qunsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

bool TPrivateCups::Start(QString& aError) {
  if (geteuid() != 0) {
    aError = "the private print scheduler needs root";
    return false;
  }
  // QTemporaryDir creates its directory on construction, so an invalid one means that creation
  // failed and there is nowhere to put the configuration.
  if (!fDir.isValid()) {
    aError = "no temporary directory";
    return false;
  }
  const QString root = fDir.path();
  // The filters run as lp and must reach the spool below this directory.
  chmod(root.toUtf8().constData(), 0755);
  // Creates every directory the configuration names: spool for RequestRoot, state, cache, tmp, log
  // for the three logs, and out for the file devices that AddQueue sets up.
  for (const char* sub : {"spool", "state", "cache", "tmp", "log", "out"}) QDir(root).mkpath(sub);
  // The out directory is writable by everyone, so whichever user the scheduler's children run as
  // can create the Output(name) files there.
  chmod((root + "/out").toUtf8().constData(), 0777);
  fSocket = root + "/cups.sock";
  const QByteArray files = "ServerRoot " + root.toUtf8() + "\nRequestRoot " + root.toUtf8() +
                           "/spool\nStateDir " + root.toUtf8() + "/state\nCacheDir " +
                           root.toUtf8() + "/cache\nTempDir " + root.toUtf8() + "/tmp\nErrorLog " +
                           root.toUtf8() + "/log/error_log\nAccessLog " + root.toUtf8() +
                           "/log/access_log\nPageLog " + root.toUtf8() +
                           "/log/page_log\nFileDevice Yes\nUser lp\nGroup lp\nSystemGroup root\n";
  // The local socket is always a listener. A loopback TCP listener is added only when
  // ListenOnLoopback found a port.
  QByteArray listen = "Listen " + fSocket.toUtf8() + "\n";
  if (fPort > 0) listen += "Listen 127.0.0.1:" + QByteArray::number(fPort) + "\n";
  // Browsing and the web interface are off and the default authentication type is None. The root
  // Location allows every client, so lpadmin and the client library work without credentials.
  // AccessLogLevel all is what makes Requests see every request.
  const QByteArray conf =
      listen +
      "LogLevel warn\nAccessLogLevel all\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
      "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
  if (!WriteText(root + "/cups-files.conf", files) || !WriteText(root + "/cupsd.conf", conf)) {
    aError = "cannot write the configuration";
    return false;
  }
  // Merged channels let one readAll collect stdout and stderr together for the error text.
  fProcess.setProcessChannelMode(QProcess::MergedChannels);
  // -f keeps cupsd in the foreground, so it stays the child of fProcess and Stop can end it. -c
  // and -s point it at the two files written above.
  fProcess.start("/usr/sbin/cupsd",
                 {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
  if (!fProcess.waitForStarted(5000)) {
    aError = "cupsd does not start: " + fProcess.errorString();
    return false;
  }
  // CUPS_SERVER reaches child processes such as lpadmin, and cupsSetServer points this process's
  // client library at the same socket.
  qputenv("CUPS_SERVER", fSocket.toUtf8());
  cupsSetServer(fSocket.toUtf8().constData());
  // Polls every 20 ms for up to 10 s and gives up early if cupsd exits. A connection is attempted
  // only once the socket file exists, and only a successful connect counts as ready.
  const QDeadlineTimer deadline(10000);
  while (!deadline.hasExpired() && Running()) {
    if (QFile::exists(fSocket)) {
      // The socket path serves as the host. The connection is closed at once, because it only
      // proves that cupsd answers.
      http_t* http = httpConnect2(fSocket.toUtf8().constData(), ippPort(), nullptr, AF_UNSPEC,
                                  HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr);
      if (http) {
        httpClose(http);
        return true;
      }
    }
    QThread::msleep(20);
  }
  // The merged output of cupsd gives the reason. Stop then ends a process that may still be
  // running.
  aError = "cupsd does not answer: " + QString::fromUtf8(fProcess.readAll());
  Stop();
  return false;
}

// Binding to port 0 lets the kernel choose the port, which getsockname reads back. If socket, bind
// or getsockname fails, fPort keeps its value, so with 0 Start adds no TCP listener.
void TPrivateCups::ListenOnLoopback() {
  // A port the kernel hands out now; free again when cupsd takes it.
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    fPort = ntohs(address.sin_port);
  if (probe >= 0) close(probe);
}

QString TPrivateCups::LoopbackServer() const {
  return fPort > 0 ? "127.0.0.1:" + QString::number(fPort) : QString();
}

// Returns at once if the process never started or has already ended. Otherwise terminate sends
// SIGTERM first, and kill follows only after 5 s without exit.
void TPrivateCups::Stop() {
  if (fProcess.state() == QProcess::NotRunning) return;
  fProcess.terminate();
  if (!fProcess.waitForFinished(5000)) {
    fProcess.kill();
    fProcess.waitForFinished(5000);
  }
}

// Runs lpadmin from PATH and waits up to 15 s, killing it on a hang. A crash or a nonzero exit
// puts the arguments and lpadmin's merged output into aError.
bool TPrivateCups::Lpadmin(const QStringList& aArgs, QString& aError) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start("lpadmin", aArgs);
  if (!process.waitForFinished(15000)) {
    process.kill();
    process.waitForFinished(5000);
    aError = "lpadmin hangs";
    return false;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    aError = "lpadmin " + aArgs.join(' ') + ": " + QString::fromUtf8(process.readAll());
    return false;
  }
  return true;
}

// Reads the whole access log on each call, so the list grows as cupsd logs more. A log not yet
// created gives an empty list, and empty lines are dropped.
QStringList TPrivateCups::Requests() const {
  QFile log(fDir.path() + "/log/access_log");
  if (!log.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Only builds the path under out/; nothing here checks that the file exists.
QString TPrivateCups::Output(const QString& aQueue) const {
  return fDir.path() + "/out/" + aQueue + ".pdf";
}

bool TPrivateCups::AddQueue(const QString& aName, const QByteArray& aPpd, QString& aError) {
  QStringList args = {"-p", aName, "-E", "-v", "file://" + Output(aName)};
  if (!aPpd.isEmpty()) {
    const QString ppd = fDir.path() + "/" + aName + ".ppd";
    if (!WriteText(ppd, aPpd)) {
      aError = "cannot write the driver description";
      return false;
    }
    args << "-P" << ppd;
  } else {
    args << "-m"
         << "raw";
  }
  return Lpadmin(args, aError);
}

// Stops at the first failing step, leaving that step's message in aError. If a later step fails,
// the scheduler keeps running until Stop or the destructor. Ppd({}) gives a description with no
// tray option.
bool TPrivateCups::StartOffice(QString& aError) {
  return Start(aError) &&
         AddQueue("Buero-Drucker",
                  Ppd({QString::fromUtf8("Automatisch auswählen"), "Fach 1", "Fach 2"}), aError) &&
         AddQueue("Etiketten", Ppd({"Oben", "Unten"}), aError) &&
         AddQueue("Ohne-Faecher", Ppd({}), aError) && SetDefault("Etiketten", aError);
}

bool TPrivateCups::SetDefault(const QString& aName, QString& aError) {
  return Lpadmin({"-d", aName}, aError);
}

// Each round fetches all jobs, completed ones included, over the default connection. A round is
// done when no job is pending, held or processing, that is, when none is below IPP_JSTATE_STOPPED.
// A stopped, aborted or canceled job, or a failed query (count < 0), returns false at once. With
// no jobs, count is 0 and done stays true.
bool TPrivateCups::WaitForJobs() {
  const QDeadlineTimer deadline(15000);
  while (!deadline.hasExpired()) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    bool done = true;
    bool failed = count < 0;
    for (int i = 0; i < count; ++i) {
      if (jobs[i].state < IPP_JSTATE_STOPPED) done = false;
      if (jobs[i].state == IPP_JSTATE_STOPPED || jobs[i].state == IPP_JSTATE_ABORTED ||
          jobs[i].state == IPP_JSTATE_CANCELED)
        failed = true;
    }
    cupsFreeJobs(count, jobs);
    if (failed) return false;
    if (done) return true;
    QThread::msleep(50);
  }
  return false;
}

// Sends Get-Job-Attributes for job aJob and asks for all attributes; cupsDoRequest frees the
// request. The request goes over the default connection to the private socket. Unnamed attributes
// only separate groups and are skipped. Each value is cut to fit the 1024-byte buffer. Without a
// response the list is empty.
QStringList TPrivateCups::JobAttributes(int aJob) {
  QStringList lines;
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(aJob);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  if (!response) return lines;
  for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
    if (!ippGetName(a)) continue;
    char value[1024];
    ippAttributeString(a, value, sizeof value);
    lines << QString::fromUtf8(ippGetName(a)) + "=" + QString::fromUtf8(value);
  }
  ippDelete(response);
  return lines;
}

// Builds a fixed A4 grayscale description. Each tray becomes an InputSlot choice SlotN, whose text
// is the tray text in Latin-1 to match LanguageEncoding ISOLatin1, and Slot1 is the default. For
// example, {"Oben", "Unten"} gives Slot1/Oben and Slot2/Unten. An empty list adds no InputSlot
// option at all.
QByteArray TPrivateCups::Ppd(const QStringList& aTrayTexts) {
  QByteArray ppd =
      "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: "
      "German\n"
      "*LanguageEncoding: ISOLatin1\n*PCFileName: \"LUMOTEST.PPD\"\n*Manufacturer: \"Lumo Test\"\n"
      "*Product: \"(Lumo Test)\"\n*ModelName: \"Lumo Test\"\n*ShortNickName: \"Lumo Test\"\n"
      "*NickName: \"Lumo Test\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: "
      "\"3\"\n*ColorDevice: False\n"
      "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: "
      "Plus90\n"
      "*TTRasterizer: Type42\n"
      // PDF goes to the device as it is: a job needs at least one filter
      // to reach a file device, and this one copies plain data unchanged.
      "*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 gziptoany\"\n"
      "*OpenUI *PageSize: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: A4\n"
      "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
      "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup "
      "*PageRegion\n*DefaultPageRegion: A4\n"
      "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
      "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
      "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n";
  if (!aTrayTexts.isEmpty()) {
    ppd +=
        "*OpenUI *InputSlot/Papierzufuhr: PickOne\n*OrderDependency: 20 AnySetup *InputSlot\n"
        "*DefaultInputSlot: Slot1\n";
    for (qsizetype i = 0; i < aTrayTexts.size(); ++i)
      ppd += "*InputSlot Slot" + QByteArray::number(i + 1) + "/" + aTrayTexts[i].toLatin1() +
             ": \"\"\n";
    ppd += "*CloseUI: *InputSlot\n";
  }
  return ppd;
}
