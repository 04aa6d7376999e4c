// A data folder the size of a suite's mandant: 200 files of 1 to 200 KB in ten
// sub-folders, packed whole, packed with an inverse filter, and unpacked. Archives
// of many small entries in one folder (up to 20,000), unpacked by us and by the
// "unzip" command: the time per entry stays the same as they grow. Also the BMP
// loader with the grey turn on the advertising picture's size.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "data/uBilder.h"
#include "data/uZipEtUnzip2019_lm.h"
#include "platform/fs/uFs.h"

namespace {

constexpr int cFiles = 200;

quint32 Next(quint32& aSeed) {
  aSeed = aSeed * 1664525u + 1013904223u;
  return aSeed >> 8;
}

// A drive with the folder "C:\QUELLE"; half of each file compresses well.
struct TDrive {
  QTemporaryDir Dir;
  qint64 Bytes = 0;
  TDrive() {
    qputenv("LUMO_DRIVES", ("C=" + Dir.path()).toUtf8());
    quint32 seed = 4711;
    for (int i = 0; i < cFiles; ++i) {
      const QString folder = Dir.path() + "/QUELLE/ordner" + QString::number(i % 10);
      QDir().mkpath(folder);
      QByteArray data(int(1024 + Next(seed) % (200 * 1024)), 'a');
      for (qsizetype k = 0; k < data.size() / 2; ++k) data[k] = char(Next(seed));
      QFile f(folder + "/datei" + QString::number(i) + (i % 4 == 0 ? ".bak" : ".cds"));
      if (f.open(QIODevice::WriteOnly)) f.write(data);
      Bytes += data.size();
    }
  }
};

TDrive& Drive() {
  static TDrive drive;
  return drive;
}

void BM_ZipWholeFolder(benchmark::State& state) {
  TDrive& d = Drive();
  TZipEtUnzip2019 zip;
  for (auto _ : state)
    benchmark::DoNotOptimize(zip.ExecuteZip("C:\\QUELLE", "C:\\t.zip", "*", "", true));
  state.SetBytesProcessed(state.iterations() * d.Bytes);
}
BENCHMARK(BM_ZipWholeFolder)->Unit(benchmark::kMillisecond);

void BM_ZipInverseFilter(benchmark::State& state) {
  TDrive& d = Drive();
  TZipEtUnzip2019 zip;
  for (auto _ : state)
    benchmark::DoNotOptimize(zip.ExecuteZip("C:\\QUELLE", "C:\\f.zip", "*", "*.bak", true));
  state.SetBytesProcessed(state.iterations() * d.Bytes * 3 / 4);
}
BENCHMARK(BM_ZipInverseFilter)->Unit(benchmark::kMillisecond);

void BM_Unzip(benchmark::State& state) {
  TDrive& d = Drive();
  TZipEtUnzip2019 zip;
  zip.ExecuteZip("C:\\QUELLE", "C:\\u.zip", "*", "", true);
  for (auto _ : state) benchmark::DoNotOptimize(zip.ExecuteUnzip("C:\\u.zip", "C:\\ZIEL"));
  state.SetBytesProcessed(state.iterations() * d.Bytes);
}
BENCHMARK(BM_Unzip)->Unit(benchmark::kMillisecond);

// An archive of aEntries small files in one folder, made once per size.
QString ManyEntries(int aEntries) {
  TDrive& d = Drive();
  QString archive = "C:\\viele" + QString::number(aEntries) + ".zip";
  if (fs::FileExists(archive)) return archive;
  const QString folder = d.Dir.path() + "/VIELE" + QString::number(aEntries);
  QDir().mkpath(folder);
  for (int i = 0; i < aEntries; ++i) {
    QFile f(folder + "/eintrag" + QString::number(i) + ".txt");
    if (f.open(QIODevice::WriteOnly)) f.write("Eintrag " + QByteArray::number(i));
  }
  TZipEtUnzip2019 zip;
  zip.ExecuteZip("C:\\VIELE" + QString::number(aEntries), archive, "*", "", true);
  QDir(folder).removeRecursively();
  return archive;
}

// Unpacks the archive of state.range(0) entries into a fresh folder each time;
// the clean-up is not timed.
void UnpackManyEntries(benchmark::State& state,
                       const std::function<bool(const QString&, const QString&)>& aUnpack) {
  const QString archive = ManyEntries(int(state.range(0)));
  for (auto _ : state) {
    if (!aUnpack(archive, "C:\\AUSGEPACKT")) {
      state.SkipWithError("unpacking failed");
      break;
    }
    state.PauseTiming();
    fs::DeleteTree("C:\\AUSGEPACKT");
    state.ResumeTiming();
  }
  state.counters["entries/s"] = benchmark::Counter(
      double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_UnzipManyEntries(benchmark::State& state) {
  TZipEtUnzip2019 zip;
  UnpackManyEntries(state, [&zip](const QString& aArchive, const QString& aTarget) {
    return zip.ExecuteUnzip(aArchive, aTarget);
  });
}

// The yardstick: the "unzip" command on the same archives.
void BM_UnzipCommandManyEntries(benchmark::State& state) {
  UnpackManyEntries(state, [](const QString& aArchive, const QString& aTarget) {
    QProcess unzip;
    unzip.start("unzip", {"-q", "-o", fs::ToNativePath(aArchive), "-d", fs::ToNativePath(aTarget)});
    return unzip.waitForFinished(-1) && unzip.exitCode() == 0;
  });
}

BENCHMARK(BM_UnzipManyEntries)
    ->RangeMultiplier(2)
    ->Range(2500, 20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_UnzipCommandManyEntries)
    ->RangeMultiplier(2)
    ->Range(2500, 20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_BmpLoadGrey(benchmark::State& state) {
  QImage image(1200, 400, QImage::Format_RGB32);
  quint32 seed = 17;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, Next(seed));
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  for (auto _ : state) {
    QImage loaded;
    TBilder::BmpLesen(bmp, loaded);
    benchmark::DoNotOptimize(TBilder::Grau(loaded));
  }
  state.SetBytesProcessed(state.iterations() * bmp.size());
}
BENCHMARK(BM_BmpLoadGrey)->Unit(benchmark::kMillisecond);

}  // namespace
