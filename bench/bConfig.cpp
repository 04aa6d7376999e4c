// Loading the configuration values, as every start of a suite program does.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "config/uConfigWerte.h"
#include "env/uLumo_Common.h"

namespace {

// A drive C: of our own with the two settings files; aFull gives each a few
// hundred keys in several sections, as a data set in use has.
class TDrive {
 public:
  explicit TDrive(bool aFull) {
    qputenv("LUMO_DRIVES", ("C=" + fDir.path()).toUtf8());
    QDir(fDir.path()).mkpath("RORIDUZ/DATA1001");
    if (aFull) {
      Write("RORIDUZ/DATA1001/data.ini", Settings("AUSGABE", 120) + Settings("AUSGABE2020", 14) +
                                             Settings("STANDARD", 40) + Settings("Mandant", 20));
      Write("RORIDUZ/lumo.ini", Settings("Application", 30) + Settings("AUSGABE", 80));
    }
    gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  }
  ~TDrive() { FreeAndNil(gLumo); }

 private:
  static QByteArray Settings(const QByteArray& aSection, int aKeys) {
    QByteArray s = "[" + aSection + "]\r\n";
    for (int i = 0; i < aKeys; ++i) s += "Schluessel" + QByteArray::number(i) + "=1\r\n";
    return s;
  }
  void Write(const QString& aRelative, const QByteArray& aText) {
    QFile f(fDir.path() + "/" + aRelative);
    if (f.open(QIODevice::WriteOnly)) f.write(aText);
  }
  QTemporaryDir fDir;
};

void BM_ConfigWerte_NoFiles(benchmark::State& aState) {
  const TDrive drive(false);
  for (auto _ : aState) benchmark::DoNotOptimize(TConfigWerte().Inited());
}
BENCHMARK(BM_ConfigWerte_NoFiles)->Unit(benchmark::kMillisecond);

void BM_ConfigWerte_FullFiles(benchmark::State& aState) {
  const TDrive drive(true);
  for (auto _ : aState) benchmark::DoNotOptimize(TConfigWerte().Inited());
}
BENCHMARK(BM_ConfigWerte_FullFiles)->Unit(benchmark::kMillisecond);

}  // namespace
