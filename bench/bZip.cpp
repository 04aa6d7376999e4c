// A data folder the size of a suite's mandant: 200 files of 1 to 200 KB in ten
// sub-folders, packed whole, packed with an inverse filter, and unpacked. Also the
// BMP loader with the grey turn on the advertising picture's size.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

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
