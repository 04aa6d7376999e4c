#pragma once
// TBilder loads a bitmap (BMP) picture into an image control, optionally in shades
// of grey, and makes a zoomed copy of a picture. One instance lives in gInitAll as
// Bilder; it has no state. Every operation swallows errors and reports by result;
// a damaged file only gives false.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace vcl {
class TImage;
}

class TBilder {
 public:
  // True when the image holds a picture afterwards: a missing file keeps the picture
  // it held; a damaged one gives false and keeps it too.
  bool BildHolen(const QString& PathFileName, vcl::TImage* Bild, bool OnlyGray);
  // Draws the original's picture, scaled by Zoomfaktor (1 and 0 keep the size), at
  // the top left of the copy's picture; a copy without one gets a white picture of
  // the control's size. True when the copy holds a picture afterwards.
  bool BildZoomenAlsKopie(vcl::TImage* ImageOriginal, vcl::TImage* ImageKopie, double Zoomfaktor);

  // Pictures of more pixels than this are refused before they are decoded: 16
  // million (4000 x 4000), far above the suite's pictures (the advertising
  // picture has 1200 x 400).
  static constexpr qint64 cMaxBildPixel = qint64{16} * 1000 * 1000;
  // The picture of a BMP file's bytes; false for anything that is not a sound BMP
  // or holds more than cMaxBildPixel pixels.
  static bool BmpLesen(const QByteArray& aBytes, QImage& aBild);
  // Every pixel replaced by its grey value.
  static QImage Grau(const QImage& aBild);
  // The nearest whole number to 0.3 red + 0.6 green + 0.1 blue.
  static int GrauWert(int aRot, int aGruen, int aBlau);
};
