// Arbitrary bytes as a BMP file: the loader refuses them or gives a picture,
// never crashes; a picture it gives turns grey pixel by pixel.
#include <QImage>
#include <cstdint>
#include <cstdlib>

#include "data/uBilder.h"

namespace {

void Check(bool aCondition) {
  if (!aCondition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  const QByteArray data(reinterpret_cast<const char*>(aData), qsizetype(aSize));
  QImage image;
  if (!TBilder::BmpLesen(data, image)) return 0;
  Check(!image.isNull());
  const QImage grey = TBilder::Grau(image);
  Check(grey.size() == image.size());
  for (int y = 0; y < grey.height(); y += 7)
    for (int x = 0; x < grey.width(); x += 7) {
      const QRgb p = grey.pixel(x, y);
      Check(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
    }
  return 0;
}
