/*
 * Tests TBilder's picture handling: BildHolen loads a BMP from a temporary drive into a TImage,
 * optionally in grey; BmpLesen decodes BMP bytes under a pixel limit; BildZoomenAlsKopie draws a
 * scaled copy into another TImage; GrauWert and Grau convert colours to grey. The fixture sets up
 * temporary drives, a form that owns the TImages and one TBilder for each test. Helpers build BMP
 * bytes in memory and write them as native files under drive C, which the code under test then
 * reads through paths such as "C:\\name.bmp".
 */
#include "data/uBilder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <cmath>
#include <utility>

#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uVclForms.h"
#include "tests/support/uTempDrives.h"

using vcl::TImage;

namespace {

// Saves through a QBuffer into memory, so the bytes of any format QImage can write are available
// without touching the disk.
QByteArray Encoded(const QImage& aImage, const char* aFormat) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  aImage.save(&buffer, aFormat);
  return bytes;
}

// Format_RGB32 keeps pixels opaque, so pixel() compares equal to plain qRgb values.
QImage Filled(int aWidth, int aHeight, QColor aColour) {
  QImage image(aWidth, aHeight, QImage::Format_RGB32);
  image.fill(aColour);
  return image;
}

// A run-length BMP (8 bits, one colour) of the given size whose data ends at once:
// a few bytes for any number of pixels.
QByteArray RleBmp(qint32 aWidth, qint32 aHeight) {
  QByteArray b;
  // Writes aValue little-endian in aSize bytes, as BMP header fields are stored; put(60, 4)
  // appends 3C 00 00 00.
  const auto put = [&b](qint64 aValue, int aSize) {
    for (int i = 0; i < aSize; ++i) b += char((aValue >> (8 * i)) & 0xff);
  };
  // In RLE8 data the escape 0 followed by 1 marks the end of the bitmap, so no pixel data follows.
  const QByteArray data("\0\1", 2);  // end of the picture
  b += "BM";
  // File size: 14-byte file header, 40-byte info header, one 4-byte palette entry and 2 data
  // bytes, 60 bytes in all.
  put(14 + 40 + 4 + data.size(), 4);
  put(0, 4);
  put(14 + 40 + 4, 4);  // where the data begins
  // The info header in its fixed order: header size, width, height, planes, bits per pixel,
  // compression, data size, two resolutions, colours used, important colours, then the single
  // palette entry.
  for (const auto& [value, size] : {std::pair<qint64, int>{40, 4},
                                    {aWidth, 4},
                                    {aHeight, 4},
                                    {1, 2},
                                    {8, 2},
                                    {1, 4} /* RLE8 */,
                                    {data.size(), 4},
                                    {0, 4},
                                    {0, 4},
                                    {1, 4},
                                    {0, 4},
                                    {0, 4} /* the colour */})
    put(value, size);
  return b + data;
}

// fForm is declared before fBild, and members are built in declaration order, so the form exists
// when fBild is created with it as parent.
class BilderTest : public ::testing::Test {
 protected:
  void WriteBmp(const QString& aRelative, const QImage& aImage) const {
    TTempDrives::WriteNative(fDrives.Native("C", aRelative), Encoded(aImage, "BMP"));
  }
  // Converts the held pixmap to a QImage so single pixels can be compared.
  QImage Held(const TImage* aImage) const { return aImage->Picture().toImage(); }

  TTempDrives fDrives;
  vcl::TForm fForm{nullptr};
  TImage* fBild = new TImage(&fForm);
  TBilder fBilder;
};

TEST_F(BilderTest, GreyValuesFollowTheWeightsAndRoundHalvesToEven) {
  const QList<QRgb> colours = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                               qRgb(255, 255, 255), qRgb(128, 128, 128)};
  QImage image(colours.size(), 1, QImage::Format_RGB32);
  for (int x = 0; x < colours.size(); ++x) image.setPixel(x, 0, colours[x]);
  WriteBmp("farben.bmp", image);

  // Without the grey flag the loaded pixels keep their colours.
  ASSERT_TRUE(fBilder.BildHolen("C:\\farben.bmp", fBild, false));
  EXPECT_EQ(Held(fBild).pixel(0, 0), qRgb(255, 0, 0));  // colours stay without OnlyGray

  // The differently cased drive letter and file name still find farben.bmp.
  ASSERT_TRUE(fBilder.BildHolen("c:\\FARBEN.BMP", fBild, true));
  // These match weights of 0.3, 0.6 and 0.1: red 76.5 and blue 25.5 are halves and go to the even
  // neighbours 76 and 26, while green gives 153.
  const int expected[] = {76, 153, 26, 255, 128};
  const QImage grey = Held(fBild);
  for (int x = 0; x < colours.size(); ++x)
    EXPECT_EQ(grey.pixel(x, 0), qRgb(expected[x], expected[x], expected[x])) << "pixel " << x;
}

TEST_F(BilderTest, AMissingFileKeepsThePictureHeld) {
  fBild->SetPicture(QPixmap::fromImage(Filled(7, 5, Qt::red)));
  // A file that does not exist is not an error while a picture is already held; that picture
  // stays.
  EXPECT_TRUE(fBilder.BildHolen("C:\\fehlt.bmp", fBild, false));
  EXPECT_EQ(Held(fBild).size(), QSize(7, 5));
  EXPECT_EQ(Held(fBild).pixel(3, 3), qRgb(255, 0, 0));

  // The picture held is turned grey as a loaded one would be.
  EXPECT_TRUE(fBilder.BildHolen("C:\\fehlt.bmp", fBild, true));
  EXPECT_EQ(Held(fBild).pixel(3, 3), qRgb(76, 76, 76));

  // An empty file name fails even though a picture is held.
  EXPECT_FALSE(fBilder.BildHolen("", fBild, false));
  TImage* leer = new TImage(&fForm);
  // A missing file with no picture held fails and leaves the picture null.
  EXPECT_FALSE(fBilder.BildHolen("C:\\fehlt.bmp", leer, false));
  EXPECT_TRUE(leer->Picture().isNull());
}

TEST_F(BilderTest, ADamagedOrForeignFileGivesFalseAndKeepsThePicture) {
  const QByteArray bmp = Encoded(Filled(40, 30, Qt::blue), "BMP");
  // Each case must fail. The last one declares 33,292,306 pixels in a 60-byte file.
  const QList<QPair<const char*, QByteArray>> cases = {
      {"empty", QByteArray()},
      {"header only", bmp.left(14)},
      {"cut short", bmp.left(60)},
      {"garbage", QByteArray(500, '\xa5')},
      {"png under a bmp name", Encoded(Filled(4, 4, Qt::green), "PNG")},
      {"16,646,153 x 2 pixels in 60 bytes", RleBmp(16646153, 2)},
  };
  fBild->SetPicture(QPixmap::fromImage(Filled(7, 5, Qt::red)));
  for (const auto& c : cases) {
    TTempDrives::WriteNative(fDrives.Native("C", "bild.bmp"), c.second);
    // The grey flag is set, so the unchanged red pixel also shows that a failed load does not turn
    // the held picture grey.
    EXPECT_FALSE(fBilder.BildHolen("C:\\bild.bmp", fBild, true)) << c.first;
    EXPECT_EQ(Held(fBild).size(), QSize(7, 5)) << c.first;
    EXPECT_EQ(Held(fBild).pixel(0, 0), qRgb(255, 0, 0)) << c.first;
  }
}

TEST(BmpLesenTest, PicturesUpToTheirPixelLimitAreRead) {
  QImage image;
  // 4000 x 4000 is 16,000,000 pixels and is read, while 4001 x 4000 (16,004,000) is refused, so
  // the limit lies between the two. The tall case checks the limit with width and height swapped.
  EXPECT_TRUE(TBilder::BmpLesen(RleBmp(4000, 4000), image));
  EXPECT_EQ(image.size(), QSize(4000, 4000));
  for (const QSize& size : {QSize(4001, 4000), QSize(2, 16646153)}) {
    SCOPED_TRACE(size.width());
    EXPECT_FALSE(TBilder::BmpLesen(RleBmp(size.width(), size.height()), image));
  }
}

// The left half of the original is red and the right half is blue. At 0.5 the halves land at x
// 0-49 and 50-99 of a 100 x 50 area.
TEST_F(BilderTest, ZoomingByHalfDrawsIntoTheTopLeftQuarter) {
  QImage original = Filled(200, 100, Qt::red);
  for (int y = 0; y < 100; ++y)
    for (int x = 100; x < 200; ++x) original.setPixel(x, y, qRgb(0, 0, 255));
  fBild->SetPicture(QPixmap::fromImage(original));
  TImage* kopie = new TImage(&fForm);
  kopie->resize(200, 100);

  ASSERT_TRUE(fBilder.BildZoomenAlsKopie(fBild, kopie, 0.5));
  const QImage copy = Held(kopie);
  ASSERT_EQ(copy.size(), QSize(200, 100));
  EXPECT_EQ(copy.pixel(10, 10), qRgb(255, 0, 0));
  EXPECT_EQ(copy.pixel(49, 49), qRgb(255, 0, 0));
  EXPECT_EQ(copy.pixel(50, 10), qRgb(0, 0, 255));
  EXPECT_EQ(copy.pixel(99, 49), qRgb(0, 0, 255));
  // Outside 0,0-100,50 the copy stays as it was.
  EXPECT_EQ(copy.pixel(100, 10), qRgb(255, 255, 255));
  EXPECT_EQ(copy.pixel(10, 50), qRgb(255, 255, 255));
}

// At factor 1.0 and at 0.0 the 20 x 10 original covers only its own size, and pixel 20,10 of the
// green 30 x 30 copy is left untouched.
TEST_F(BilderTest, FactorsOneAndZeroCopyAtFullSize) {
  fBild->SetPicture(QPixmap::fromImage(Filled(20, 10, Qt::red)));
  for (double factor : {1.0, 0.0}) {
    TImage* kopie = new TImage(&fForm);
    kopie->SetPicture(QPixmap::fromImage(Filled(30, 30, Qt::green)));
    ASSERT_TRUE(fBilder.BildZoomenAlsKopie(fBild, kopie, factor)) << factor;
    EXPECT_EQ(Held(kopie).pixel(19, 9), qRgb(255, 0, 0)) << factor;
    EXPECT_EQ(Held(kopie).pixel(20, 10), qRgb(0, 255, 0)) << factor;
  }
}

TEST_F(BilderTest, NothingToCopyOrNowhereToDraw) {
  TImage* kopie = new TImage(&fForm);
  kopie->resize(0, 0);
  // fBild holds no picture yet.
  EXPECT_FALSE(fBilder.BildZoomenAlsKopie(fBild, kopie, 0.5));  // no original
  fBild->SetPicture(QPixmap::fromImage(Filled(20, 10, Qt::red)));
  EXPECT_FALSE(fBilder.BildZoomenAlsKopie(fBild, kopie, 0.5));  // a copy without size
  // Factors that give no whole-pixel size draw nothing and leave the copy as it was.
  kopie->SetPicture(QPixmap::fromImage(Filled(10, 10, Qt::green)));
  // With 0.01 the 20 x 10 original would shrink to 0.2 x 0.1 pixels.
  for (double factor : {1e300, -2.0, std::nan(""), 0.01}) {
    EXPECT_TRUE(fBilder.BildZoomenAlsKopie(fBild, kopie, factor)) << factor;
    EXPECT_EQ(Held(kopie).pixel(0, 0), qRgb(0, 255, 0)) << factor;
  }
}

TEST(GrauTest, TheWholePictureAgreesWithTheSingleValue) {
  // Extended precision decides ties that exact tenths would round the other way.
  EXPECT_EQ(TBilder::GrauWert(0, 1, 99), 11);   // exactly 10.5
  EXPECT_EQ(TBilder::GrauWert(0, 2, 173), 19);  // exactly 18.5
  EXPECT_EQ(TBilder::GrauWert(255, 0, 0), 76);  // 76.5 to the even side

  // Each row of 37 columns steps blue by 7 from 0 to 252 for one red value, and the 256 rows vary
  // green, so every red and green pair is covered.
  QImage all(256 * 37, 256, QImage::Format_RGB32);
  for (int r = 0; r < 256; ++r)
    for (int g = 0; g < 256; ++g)
      for (int b = 0, k = 0; b < 256; b += 7, ++k) all.setPixel(r * 37 + k, g, qRgb(r, g, b));
  // Grau over the whole picture must give the same value as GrauWert for each pixel; any mismatch
  // is counted in wrong.
  const QImage grey = TBilder::Grau(all);
  int wrong = 0;
  for (int r = 0; r < 256; ++r)
    for (int g = 0; g < 256; ++g)
      for (int b = 0, k = 0; b < 256; b += 7, ++k) {
        const int v = TBilder::GrauWert(r, g, b);
        wrong += grey.pixel(r * 37 + k, g) != qRgb(v, v, v);
      }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
