#include "data/uBilder.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <climits>
#include <cmath>

#include "platform/fs/uFs.h"
#include "platform/widgets/uVclControls.h"

namespace {

qint64 LittleEndian(const QByteArray& aBytes, int aAt, int aSize) {
  quint64 v = 0;
  for (int i = aSize - 1; i >= 0; --i) v = v << 8 | quint8(aBytes[aAt + i]);
  return qint64(v);
}

// Qt's reader quietly fills in the rows a cut-short file lacks; an uncompressed
// bitmap has to hold all the rows its header announces.
bool CutShort(const QByteArray& aBytes) {
  if (aBytes.size() < 26) return false;  // too short for a header: the reader refuses it
  const qint64 offset = LittleEndian(aBytes, 10, 4);
  const qint64 headerSize = LittleEndian(aBytes, 14, 4);
  qint64 width = 0, height = 0, bits = 0, compression = 0;
  if (headerSize == 12) {
    width = LittleEndian(aBytes, 18, 2);
    height = LittleEndian(aBytes, 20, 2);
    bits = LittleEndian(aBytes, 24, 2);
  } else if (aBytes.size() >= 34) {
    width = qint32(LittleEndian(aBytes, 18, 4));
    height = qint32(LittleEndian(aBytes, 22, 4));
    bits = LittleEndian(aBytes, 28, 2);
    compression = LittleEndian(aBytes, 30, 4);
  }
  // Only the uncompressed kinds (plain and bit fields) have a fixed size.
  if (compression != 0 && compression != 3 && compression != 6) return false;
  const qint64 rowBytes = (std::abs(width) * bits + 31) / 32 * 4;
  // In double: a forged header may announce more than 64 bits can count.
  return double(offset) + double(rowBytes) * double(std::abs(height)) > double(aBytes.size());
}

}  // namespace

bool TBilder::BmpLesen(const QByteArray& aBytes, QImage& aBild) {
  if (CutShort(aBytes)) return false;
  QByteArray bytes = aBytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return false;
  // Only the BMP reader, whatever the bytes look like.
  QImageReader reader(&buffer, "bmp");
  reader.setDecideFormatFromContent(false);
  // The size from the header alone: a few bytes of run-length data can announce
  // a picture whose decoding and grey turn would take seconds.
  const QSize size = reader.size();
  if (!size.isValid() || qint64(size.width()) * size.height() > cMaxBildPixel) return false;
  QImage image;
  if (!reader.read(&image) || image.isNull()) return false;
  aBild = image;
  return true;
}

int TBilder::GrauWert(int aRot, int aGruen, int aBlau) {
  // In extended precision and rounded with halves to even, as the suite's own
  // platform computes it; exact tenths would round a few hundred thousand colours
  // differently.
  const long double g = 0.3L * aRot + 0.6L * aGruen + 0.1L * aBlau;
  return int(std::llrintl(g));
}

QImage TBilder::Grau(const QImage& aBild) {
  // The same products as GrauWert, computed once per channel value.
  static const auto cWeighted = [] {
    std::array<std::array<long double, 256>, 3> w;
    for (int v = 0; v < 256; ++v) {
      w[0][v] = 0.3L * v;
      w[1][v] = 0.6L * v;
      w[2][v] = 0.1L * v;
    }
    return w;
  }();
  QImage result = aBild.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < result.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x) {
      const long double sum = cWeighted[0][qRed(line[x])] + cWeighted[1][qGreen(line[x])] +
                              cWeighted[2][qBlue(line[x])];
      const int g = int(std::llrintl(sum));
      line[x] = qRgb(g, g, g);
    }
  }
  return result;
}

bool TBilder::BildHolen(const QString& PathFileName, vcl::TImage* Bild, bool OnlyGray) {
  if (PathFileName.isEmpty() || Bild == nullptr) return false;
  if (fs::FileExists(PathFileName)) {
    QByteArray bytes;
    QImage image;
    if (!fs::ReadFile(PathFileName, bytes) || !BmpLesen(bytes, image)) return false;
    Bild->SetPicture(QPixmap::fromImage(image));
  }
  if (Bild->Picture().isNull()) return false;
  if (OnlyGray) Bild->SetPicture(QPixmap::fromImage(Grau(Bild->Picture().toImage())));
  return true;
}

bool TBilder::BildZoomenAlsKopie(vcl::TImage* ImageOriginal, vcl::TImage* ImageKopie,
                                 double Zoomfaktor) {
  if (ImageOriginal == nullptr || ImageKopie == nullptr) return false;
  const QPixmap original = ImageOriginal->Picture();
  if (!original.isNull()) {
    const QRect source(0, 0, original.width(), original.height());
    QRect target = source;
    if (Zoomfaktor != 1 && Zoomfaktor != 0) {
      // Sizes beyond whole pixels (or no number at all) draw nothing.
      const double w = source.width() * Zoomfaktor;
      const double h = source.height() * Zoomfaktor;
      const bool fits =
          std::isfinite(w) && std::isfinite(h) && std::abs(w) < INT_MAX && std::abs(h) < INT_MAX;
      target = fits ? QRect(0, 0, int(w), int(h)) : QRect();
    }
    QImage canvas = ImageKopie->Picture().toImage();
    if (canvas.isNull() && ImageKopie->width() > 0 && ImageKopie->height() > 0) {
      canvas = QImage(ImageKopie->width(), ImageKopie->height(), QImage::Format_RGB32);
      canvas.fill(Qt::white);
    }
    if (!canvas.isNull() && !target.isEmpty()) {
      QPainter painter(&canvas);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawPixmap(target, original, source);
      painter.end();
      ImageKopie->SetPicture(QPixmap::fromImage(canvas));
    }
  }
  return !ImageKopie->Picture().isNull();
}
