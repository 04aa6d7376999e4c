/*
 * Covers four paths of the message layer: every message call going to one replaceable sink, a sink
 * that throws, the range check on auto-close times, and the mode selected by LUMO_MESSAGES=stderr,
 * where the text goes to standard error and the answer comes from standard input. SetMessageSink
 * returns the sink it replaces, so each test that installs one puts an empty sink back before it
 * ends; the first test expects to find none installed. TStdPipes swaps the process's standard
 * input and error for pipes for one scope, so a test can type an answer before the call and read
 * back what was written after it.
 */
#include "platform/sys/uSysMessage.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <stdexcept>
#include <vector>

#include "platform/rtl/uRtl.h"
#include "tests/support/uEnvVar.h"

namespace {

TEST(MessageSinkTest, EveryMessageGoesToTheOneSinkWhichAnswers) {
  std::vector<sys::TMessageRequest> caught;
  EXPECT_FALSE(sys::HasMessageSink());
  // The returned previous sink is empty, so this test relies on no earlier test leaving a sink
  // behind.
  const sys::TMessageSink before = sys::SetMessageSink([&](const sys::TMessageRequest& aRequest) {
    caught.push_back(aRequest);
    return 7;
  });
  EXPECT_FALSE(before);
  EXPECT_TRUE(sys::HasMessageSink());
  // All four calls, through three different entry points, reach the same lambda; only
  // ShowMessage's answer is checked, and it is the lambda's 7.
  LumoShowOK("a#b");
  LumoShowMiliSec(20000, "c");
  sys::ShowSystemMessage("Start\r\nfehlt");
  EXPECT_EQ(sys::ShowMessage({"d"}), 7);
  // Clearing the sink also hands back the lambda, which shows it was still the installed one.
  const sys::TMessageSink mine = sys::SetMessageSink({});
  EXPECT_TRUE(mine);
  EXPECT_FALSE(sys::HasMessageSink());

  // The fourth request, from ShowMessage, is known only through its answer of 7.
  ASSERT_EQ(caught.size(), 4u);
  EXPECT_EQ(caught[0].Anzeige, "a#b");
  EXPECT_FALSE(caught[0].Automatic);
  EXPECT_FALSE(caught[0].Plain);
  EXPECT_EQ(caught[1].Anzeige, "c");
  EXPECT_TRUE(caught[1].Automatic);
  EXPECT_EQ(caught[1].MS, 20000);
  EXPECT_EQ(caught[2].Anzeige, "Start\r\nfehlt");
  EXPECT_TRUE(caught[2].Plain);
}

TEST(MessageSinkTest, AFailingSinkAnswersOkAndLeavesItsCause) {
  QStringList causes;
  rtl::TLogSink logBefore = rtl::SetLogSink(
      [&](const QString& aWo, int, const QString& aCause) { causes << aWo + ": " + aCause; });
  sys::SetMessageSink([](const sys::TMessageRequest&) -> int { throw std::runtime_error("weg"); });
  // The exception does not leave ShowMessage: the answer falls back to cAnswerOk and the log sink
  // gets "ShowMessage" as place and the exception text as cause.
  EXPECT_EQ(sys::ShowMessage({"x"}), sys::cAnswerOk);
  sys::SetMessageSink({});
  // Both sinks are restored before the comparison, so a failed expectation leaves neither capture
  // in place.
  rtl::SetLogSink(std::move(logBefore));
  EXPECT_EQ(causes, QStringList({"ShowMessage: weg"}));
}

TEST(MessageSinkTest, AutomaticMessagesStayAtLeastTenMsAndAtMostThirtySeconds) {
  // Values outside 10..30000 are not moved to the nearer edge: 9 and 30001 both become
  // cDefaultAutoCloseMs.
  EXPECT_EQ(sys::AutoCloseMs(1500), 1500);
  EXPECT_EQ(sys::AutoCloseMs(10), 10);
  EXPECT_EQ(sys::AutoCloseMs(30000), 30000);
  EXPECT_EQ(sys::AutoCloseMs(9), sys::cDefaultAutoCloseMs);
  EXPECT_EQ(sys::AutoCloseMs(30001), sys::cDefaultAutoCloseMs);
}

// Standard input and error of this process replaced by pipes while it lives.
class TStdPipes {
 public:
  // The originals are saved with dup before dup2 redirects, so the destructor can put them back.
  // The read end of the error pipe is made non-blocking so that Written stops once the pipe is
  // empty.
  TStdPipes() {
    fOk = ::pipe(fIn) == 0 && ::pipe(fErr) == 0;
    fSavedIn = ::dup(STDIN_FILENO);
    fSavedErr = ::dup(STDERR_FILENO);
    ::dup2(fIn[0], STDIN_FILENO);
    ::dup2(fErr[1], STDERR_FILENO);
    ::fcntl(fErr[0], F_SETFL, O_NONBLOCK);
  }
  // Restoring comes before closing, so descriptor 0 is back even after CloseInput closed it;
  // descriptors marked -1 are skipped.
  ~TStdPipes() {
    ::dup2(fSavedIn, STDIN_FILENO);
    ::dup2(fSavedErr, STDERR_FILENO);
    for (int fd : {fIn[0], fIn[1], fErr[0], fErr[1], fSavedIn, fSavedErr})
      if (fd >= 0) ::close(fd);
  }
  TStdPipes(const TStdPipes&) = delete;
  TStdPipes& operator=(const TStdPipes&) = delete;

  bool Ok() const { return fOk; }
  // Nothing reads the pipe while the text is written, so the text must fit into the pipe's buffer.
  void Type(const QByteArray& aText) const { (void)!::write(fIn[1], aText.data(), aText.size()); }
  // The end of input, as a closed terminal or </dev/null gives it.
  void EndInput() {
    ::close(fIn[1]);
    // Marked closed so that the destructor does not close it a second time.
    fIn[1] = -1;
  }
  // No standard input at all, as with <&-.
  static void CloseInput() { ::close(STDIN_FILENO); }
  QByteArray Written() const {
    QByteArray all;
    char buffer[512];
    // The write end of the error pipe stays open, so an empty pipe gives -1 here rather than 0;
    // that ends the loop instead of blocking.
    for (ssize_t n; (n = ::read(fErr[0], buffer, sizeof buffer)) > 0;) all.append(buffer, n);
    return all;
  }

 private:
  bool fOk = false;
  // Index 0 is the read end and index 1 the write end, as ::pipe fills them; -1 means not open.
  int fIn[2] = {-1, -1};
  int fErr[2] = {-1, -1};
  int fSavedIn = -1;
  int fSavedErr = -1;
};

// Nobody at the screen: the text on standard error, the answer from standard
// input; ended or closed input takes OK at once, so the run goes on.
TEST(MessageSinkTest, WithoutAPersonStandardInputAnswers) {
  const TEnvVar mode("LUMO_MESSAGES", "stderr");
  struct TCase {
    const char* fName;
    QByteArray fTyped;
    int fInput;  // 0 open, 1 ended, 2 closed
    int fExpected;
  };
  const std::vector<TCase> cases = {
      {"a number is the button", "7\n", 0, 7},     {"Enter is OK", "\n", 0, sys::cAnswerOk},
      {"a word is OK", "ja\n", 0, sys::cAnswerOk}, {"a last line without its end", "3", 1, 3},
      {"ended input", "", 1, sys::cAnswerOk},      {"closed input", "", 2, sys::cAnswerOk},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    // A fresh pair for each case, so no typed text is left over from the one before.
    TStdPipes pipes;
    ASSERT_TRUE(pipes.Ok());
    pipes.Type(c.fTyped);
    // With ended input a final "3" without a line end is still read as button 3.
    if (c.fInput == 1) pipes.EndInput();
    if (c.fInput == 2) TStdPipes::CloseInput();
    EXPECT_EQ(sys::ShowMessage({"Bitte Papier#einlegen"}), c.fExpected);
    // The "#" is written unchanged, after the prefix "zahlschein: Meldung: ".
    EXPECT_EQ(pipes.Written(), "zahlschein: Meldung: Bitte Papier#einlegen\n");
  }
}

TEST(MessageSinkTest, WithoutAPersonATimedMessageClosesAfterItsTime) {
  const TEnvVar mode("LUMO_MESSAGES", "stderr");
  TStdPipes pipes;
  ASSERT_TRUE(pipes.Ok());
  QElapsedTimer clock;
  clock.start();
  // The input pipe is open but empty, so the OK answer comes from the elapsed time and not from
  // typed input.
  EXPECT_EQ(sys::ShowMessage({"gleich weiter", true, 200}), sys::cAnswerOk);
  EXPECT_GE(clock.elapsed(), 200);
  // The plain box of the start-up phase waits for nobody.
  sys::ShowSystemMessage("Start#fehlt");
  // The system message has no prefix and keeps its "#".
  EXPECT_EQ(pipes.Written(), "zahlschein: Meldung: gleich weiter\nStart#fehlt\n");
}

}  // namespace
