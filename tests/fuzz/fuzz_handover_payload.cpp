// Arbitrary bytes as the hand-over file "Zahlschein.ini", through the bill module
// as a run reads it: the bill record is filled, the QR content built and checked.
// Never a crash; a content that leaves the module keeps the Swiss rules (31 lines,
// only the filter's characters, no broken rule), and reading the file once gives
// what reading it key by key gives.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "app/uDMReportZahlschein.h"
#include "app/uSwissQRPayload.h"
#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/sys/uSysMessage.h"
#include "registry/uRegistries.h"

namespace {

void Check(bool aCondition) {
  if (!aCondition) std::abort();
}

const char* const cKeys[] = {
    "AbsenderName", "AbsenderZeile2", "AbsenderZeile3",     "IBAN",         "QRIBAN",
    "MitReferenz",  "BankSwitch",     "BildAufEsSwitch",    "KundenNummer", "KundenName",
    "KundenZusatz", "KundenStrasse",  "KundenPlzOrtschaft", "DruckNr",      "RechnungsDatum",
    "TotalBetrag",
};

// The registries and the module on a drive of their own, built once per process.
struct TRun {
  QTemporaryDir Drive;
  std::optional<TRegistries> Registries;
  TDMReportZahlschein* DM = nullptr;
  QString Native;

  TRun() {
    qputenv("LUMO_DRIVES", ("C=" + Drive.path()).toUtf8());
    qputenv("LUMO_EXE", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
    // Messages would wait for a person; the fuzzer has none.
    sys::SetMessageSink([](const sys::TMessageRequest&) { return sys::cAnswerOk; });
    Registries.emplace("C:\\RORIDUZ\\ZAHLSCHEIN.EXE", QStringList());
    DM = new TDMReportZahlschein();
    DM->OnSetQRObjektText = [](const QString&) { return true; };
    Native = fs::ToNativePath(DM->PathFileNameZahlschein());
    QDir().mkpath(QFileInfo(Native).path());
  }
};

TRun& Run() {
  static TRun run;
  return run;
}

bool AllowedChar(QChar aChar) {
  const char16_t c = aChar.unicode();
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return QStringLiteral(" '()+,-./:?\r\n").contains(aChar);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* aArgc, char*** aArgv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(*aArgc, *aArgv);
  Run();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  TRun& run = Run();
  {
    QFile file(run.Native);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Check(file.write(reinterpret_cast<const char*>(aData), qint64(aSize)) == qint64(aSize));
  }
  const QString path = run.DM->PathFileNameZahlschein();
  const profile::TReadOnce once(path);
  for (const char* key : cKeys)
    Check(once.ReadString("ZAHLSCHEIN", key, "\x01") ==
          profile::ReadString(path, "ZAHLSCHEIN", key, "\x01"));

  gLumo->SetAppStatus(0);
  Check(run.DM->CreateOutputZahlschein());
  bool mitBetrag = true;
  const bool read = run.DM->ReadZahlschein(mitBetrag);
  if (read && run.DM->SetQRCode(mitBetrag).Ok()) {
    const QString text = run.DM->QRCodeText();
    const QStringList lines = text.split("\r\n");
    Check(lines.size() == TSwissQRPayload::zAnzahl + 1 && lines.last().isEmpty());
    Check(TSwissQRPayload::Pruefen(lines.mid(0, TSwissQRPayload::zAnzahl)).isEmpty());
    for (QChar c : text) Check(AllowedChar(c));
  }
  run.DM->CloseOutputZahlschein();
  return 0;
}
