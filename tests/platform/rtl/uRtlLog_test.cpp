#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <stdexcept>
#include <vector>

#include "platform/rtl/uRtl.h"

namespace {

struct TLogged {
  QString Wo;
  int Code;
  QString Cause;
  bool OnAppThread;
};

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fBefore = rtl::SetLogSink([this](const QString& aWo, int aCode, const QString& aCause) {
      fLogged.push_back(
          {aWo, aCode, aCause, QThread::currentThread() == QCoreApplication::instance()->thread()});
    });
  }
  void TearDown() override { rtl::SetLogSink(std::move(fBefore)); }

  rtl::TLogSink fBefore;
  std::vector<TLogged> fLogged;
};

TEST_F(LogTest, CaughtAndReportedCausesReachTheSinkWithPlaceAndCode) {
  rtl::LogCaught("Lesen", std::runtime_error("kaputt"));
  rtl::LogFailure("Drucken", "abgelehnt");
  rtl::LogFailure(nullptr, "ohne Ort", -171);
  ASSERT_EQ(fLogged.size(), 3u);
  EXPECT_EQ(fLogged[0].Wo, "Lesen");
  EXPECT_EQ(fLogged[0].Code, rtl::cLogCodeCaught);
  EXPECT_EQ(fLogged[0].Cause, "kaputt");
  EXPECT_EQ(fLogged[1].Code, rtl::cLogCodeFailure);
  EXPECT_EQ(fLogged[1].Cause, "abgelehnt");
  EXPECT_EQ(fLogged[2].Wo, "?");
  EXPECT_EQ(fLogged[2].Code, -171);
}

// The error log's own failure is logged again: that cause must not loop back,
// and a sink that throws does not take the caller down.
TEST_F(LogTest, ASinkThatLogsOrThrowsEndsThere) {
  int calls = 0;
  rtl::SetLogSink([&](const QString&, int, const QString&) {
    ++calls;
    rtl::LogFailure("im Sink", "schreiben misslungen");
    throw std::runtime_error("Sink kaputt");
  });
  rtl::LogFailure("Schritt", "erster Grund");
  rtl::LogFailure("Schritt", "zweiter Grund");
  EXPECT_EQ(calls, 2);
}

// Threads of their own (fonts, printer list) log too; the sink hears of it on
// the application's thread, where the error log is written.
TEST_F(LogTest, ACauseOfAnotherThreadArrivesOnTheApplicationsThread) {
  QThread* worker = QThread::create([] { rtl::LogFailure("Druckerliste", "keine Antwort"); });
  worker->start();
  ASSERT_TRUE(worker->wait(5000));
  delete worker;
  EXPECT_TRUE(fLogged.empty());  // not yet: the event loop brings it
  QCoreApplication::processEvents();
  ASSERT_EQ(fLogged.size(), 1u);
  EXPECT_EQ(fLogged[0].Cause, "keine Antwort");
  EXPECT_TRUE(fLogged[0].OnAppThread);
}

}  // namespace
