/*
 * Sends each message request to the installed sink, or else to a default that shows a QMessageBox.
 * Without a widget application, or when LUMO_MESSAGES=stderr is set, the text goes to standard
 * error instead. In that mode the answer is read from standard input in polls of at most 20 ms,
 * with events processed between them, so the application keeps running while it waits. An
 * exception from the sink is logged and answered with OK.
 */
#include "platform/sys/uSysMessage.h"

#include <poll.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <optional>

#include "platform/rtl/uRtl.h"

namespace sys {

namespace {

constexpr int cSliceMs = 20;

TMessageSink& Sink() {
  static TMessageSink sink;
  return sink;
}

void WriteLine(const QString& aText) {
  std::fprintf(stderr, "%s\n", aText.toUtf8().constData());
  std::fflush(stderr);
}

// One line from standard input, waiting at most until aDeadline while the event
// loop goes on. Nothing when the input is closed, ends or the time is up.
std::optional<QByteArray> ReadLine(const QDeadlineTimer& aDeadline) {
  QByteArray line;
  for (;;) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    // With no deadline each poll waits 20 ms; with 7 ms left it waits 7, so the deadline is not
    // overrun by a whole slice.
    const int slice =
        aDeadline.isForever() ? cSliceMs : int(qMin<qint64>(cSliceMs, aDeadline.remainingTime()));
    const int ready = ::poll(&input, 1, slice);
    if (ready > 0) {
      // An invalid or closed input descriptor can never deliver a line, so the wait ends at once.
      if (input.revents & POLLNVAL) return std::nullopt;
      char c = 0;
      // The input is read one byte at a time, so nothing past the newline is consumed. At end of
      // input a partial line still counts as the answer.
      if (::read(STDIN_FILENO, &c, 1) != 1)
        return line.isEmpty() ? std::nullopt : std::optional(line);
      if (c == '\n') return line;
      line += c;
      continue;
    }
    // A poll interrupted by a signal is retried; any other poll error gives up.
    if (ready < 0 && errno != EINTR) return std::nullopt;
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (aDeadline.hasExpired()) return std::nullopt;
  }
}

// The dialog's stand-in without a screen: the text on standard error, the answer
// from standard input; a message that closes by itself waits at most its time.
int AnswerOnStderr(const TMessageRequest& aRequest) {
  if (aRequest.Plain) {
    WriteLine(aRequest.Anzeige);
    return cAnswerOk;
  }
  // Real line breaks become "#" so the message stays on one line of the log.
  WriteLine("zahlschein: Meldung: " + QString(aRequest.Anzeige).replace("\r\n", "#"));
  const QDeadlineTimer deadline = aRequest.Automatic ? QDeadlineTimer(AutoCloseMs(aRequest.MS))
                                                     : QDeadlineTimer(QDeadlineTimer::Forever);
  const std::optional<QByteArray> line = ReadLine(deadline);
  if (!line) return cAnswerOk;
  // Text that is not a number, and zero or negative numbers, give OK. For example "3" answers 3,
  // while "" gives 0 and so OK.
  const int answer = line->trimmed().toInt();
  return answer > 0 ? answer : cAnswerOk;
}

}  // namespace

// 5 and 40000 both give 5000, while 2000 stays 2000.
int AutoCloseMs(int aMS) { return aMS < 10 || aMS > 30000 ? cDefaultAutoCloseMs : aMS; }

bool MessagesOnStderr() { return qgetenv("LUMO_MESSAGES") == "stderr"; }

bool ChooseScreen() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
    if (!qEnvironmentVariableIsEmpty(name)) return true;
  if (!MessagesOnStderr()) return false;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return true;
}

TMessageSink SetMessageSink(TMessageSink aSink) {
  TMessageSink old = std::move(Sink());
  Sink() = std::move(aSink);
  return old;
}

bool HasMessageSink() { return bool(Sink()); }

int ShowPlainMessage(const TMessageRequest& aRequest) {
  if (MessagesOnStderr()) return AnswerOnStderr(aRequest);
  // Plain texts are shown as given; in all others "#" becomes a line break.
  const QString text =
      aRequest.Plain ? aRequest.Anzeige : QString(aRequest.Anzeige).replace('#', "\r\n");
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    WriteLine(text);
    return cAnswerOk;
  }
  QMessageBox::information(nullptr, QApplication::applicationName(), text);
  return cAnswerOk;
}

int ShowMessage(const TMessageRequest& aRequest) {
  try {
    // The sink is read again on each call, so a sink replaced in between takes effect at once.
    return Sink() ? Sink()(aRequest) : ShowPlainMessage(aRequest);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return cAnswerOk;
  }
}

void ShowSystemMessage(const QString& aText) { ShowMessage({aText, false, 0, true}); }

}  // namespace sys

void LumoShowOK(const QString& aAnzeige) { sys::ShowMessage({aAnzeige, false, 0, false}); }

void LumoShowMiliSec(int aMS, const QString& aAnzeige) {
  sys::ShowMessage({aAnzeige, true, aMS, false});
}
