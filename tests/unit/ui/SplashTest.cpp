// The splash logo: "logo.bmp" before "logo.jpg", the JPEG decoded by libjpeg, and the
// empty picture when there is no logo or it cannot be read.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <functional>

#include "JpegPicture.h"
#include "Splashscreen.h"
#include "TempProgramFolder.h"

namespace {
// Encodes `img` into an in-memory byte array in `format` at quality 95. A failed save is only
// reported through EXPECT_TRUE; the bytes, possibly empty, are still returned and written as a
// logo.
QByteArray Encoded(const QImage& img, const char* format) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(img.save(&buf, format, 95));
  return bytes;
}

// Builds a picture of one colour. The format defaults to 32-bit RGB; the grey case passes
// Grayscale8 so that the JPEG it encodes has a single channel.
QImage Solid(int w, int h, QColor colour, QImage::Format format = QImage::Format_RGB32) {
  QImage img(w, h, format);
  img.fill(colour);
  return img;
}

// Compares red, green and blue separately and ignores alpha. The default tolerance of 12 leaves
// room for the lossy JPEG round trip; for example, a pixel of (205, 40, 10) is near (200, 40, 10).
bool Near(QRgb a, QColor b, int tolerance = 12) {
  return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
         std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// One logo scenario: `files` writes into the temporary program folder before the logo is loaded.
struct LogoCase {
  const char* name;
  std::function<void(const TempProgramFolder&)> files;
  QSize size;     // empty: the empty picture
  QColor centre;  // the colour in the middle of the picture
};
// Lets gtest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const LogoCase& c, std::ostream* os) { *os << c.name; }


class SplashLogoTest : public ::testing::TestWithParam<LogoCase> {};

TEST_P(SplashLogoTest, LoadsTheLogoOfTheProgramFolder) {
  TempProgramFolder folder;
  const LogoCase& c = GetParam();
  c.files(folder);
  const QImage logo = TfrmSplash::LoadLogo(folder.Path());
  // An empty expected size means the load must give the null image. The early return keeps the
  // pixel checks below off a null picture.
  if (c.size.isEmpty()) {
    EXPECT_TRUE(logo.isNull());
    return;
  }
  // ASSERT rather than EXPECT, so that pixel() is never called on a null image.
  ASSERT_FALSE(logo.isNull());
  EXPECT_EQ(logo.size(), c.size);
  // Samples the centre pixel: for 33x17 that is (16, 8). On a mismatch the pixel is printed in
  // hex.
  EXPECT_TRUE(Near(logo.pixel(logo.width() / 2, logo.height() / 2), c.centre))
      << std::hex << logo.pixel(logo.width() / 2, logo.height() / 2);
}

// Bytes that are not a decodable image. They serve the corrupt-JPEG case and the splash-dialog
// case below.
const QByteArray kGarbage = QByteArray("\xff\xd8\xff\xe0 not really a JPEG at all");

INSTANTIATE_TEST_SUITE_P(
    Files, SplashLogoTest,
    ::testing::Values(
        LogoCase{"BmpChosenOverJpg",
                 [](const TempProgramFolder& f) {
                   // The two files differ in size and colour, so a 10x8 blue result can only have
                   // come from logo.bmp.
                   f.Write("logo.bmp", Encoded(Solid(10, 8, Qt::blue), "BMP"));
                   f.Write("logo.jpg", Encoded(Solid(20, 16, Qt::red), "JPG"));
                 },
                 QSize(10, 8), Qt::blue},
        LogoCase{"JpgAloneDecoded",
                 [](const TempProgramFolder& f) {
                   f.Write("logo.jpg", Encoded(Solid(33, 17, QColor(200, 40, 10)), "JPG"));
                 },
                 QSize(33, 17), QColor(200, 40, 10)},
        LogoCase{"GreyJpgDecoded",
                 [](const TempProgramFolder& f) {
                   // A grey-scale source checks that a one-channel JPEG comes back as the same mid
                   // grey in the colour comparison.
                   f.Write("logo.jpg",
                           Encoded(Solid(12, 12, QColor(128, 128, 128), QImage::Format_Grayscale8), "JPG"));
                 },
                 QSize(12, 12), QColor(128, 128, 128)},
        LogoCase{"NeitherGivesEmpty", [](const TempProgramFolder&) {}, QSize(), QColor()},
        LogoCase{"CorruptJpgGivesEmpty",
                 [](const TempProgramFolder& f) { f.Write("logo.jpg", kGarbage); }, QSize(), QColor()},
        LogoCase{"EmptyJpgGivesEmpty", [](const TempProgramFolder& f) { f.Write("logo.jpg", ""); },
                 QSize(), QColor()},
        LogoCase{"JpgCutInItsHeaderGivesEmpty",
                 [](const TempProgramFolder& f) {
                   // left(60) keeps only the first 60 bytes of a valid JPEG, so the file ends
                   // inside its header.
                   f.Write("logo.jpg", Encoded(Solid(40, 40, Qt::green), "JPG").left(60));
                 },
                 QSize(), QColor()},
        LogoCase{"CorruptBmpGivesEmptyEvenBesideAGoodJpg",
                 [](const TempProgramFolder& f) {
                   // The bitmap wins even when broken: the good logo.jpg beside it is not used, so
                   // the result is empty.
                   f.Write("logo.bmp", "BM this is no bitmap");
                   f.Write("logo.jpg", Encoded(Solid(20, 16, Qt::red), "JPG"));
                 },
                 QSize(), QColor()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplashTest, ShippedLogoDecodes) {
  // OSTLE_SOURCE_DIR points into the source tree, so this reads the logo that ships with the
  // program rather than a generated one.
  const QImage logo = LoadJpegPicture(QStringLiteral(OSTLE_SOURCE_DIR "/data/logo.jpg"));
  ASSERT_FALSE(logo.isNull());
  EXPECT_EQ(logo.size(), QSize(420, 400));
}

TEST(SplashTest, SplashWithAnUnreadableLogoShowsTheEmptyPicture) {
  TempProgramFolder folder;
  folder.Write("logo.jpg", kGarbage);
  // The splash loads its logo from the temporary program folder, which is in effect while `folder`
  // lives.
  TfrmSplash splash;
  EXPECT_TRUE(splash.Picture().isNull());
  // 422x402 is the 420x400 picture area plus a one-pixel frame on each side, which is why the
  // label sits at (1, 1).
  EXPECT_EQ(splash.size(), QSize(422, 402));
  auto* image = splash.findChild<QLabel*>("Image");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->geometry(), QRect(1, 1, 420, 400));
  EXPECT_TRUE(image->pixmap().isNull());
}

TEST(SplashTest, SplashShowsTheLogoStretchedIntoItsPictureArea) {
  TempProgramFolder folder;
  folder.Write("logo.jpg", Encoded(Solid(100, 50, Qt::red), "JPG"));
  TfrmSplash splash;
  ASSERT_FALSE(splash.Picture().isNull());
  const QImage shot = splash.grab().toImage();
  // (50, 200) is far outside the 100x50 source image's own extent but inside the label. It is only
  // red if the picture was stretched over the whole area.
  EXPECT_TRUE(Near(shot.pixel(50, 200), Qt::red, 20)) << "stretched over the whole area";
  // (0, 0) lies on the frame, outside the label, so it must be exactly white (tolerance 0).
  EXPECT_TRUE(Near(shot.pixel(0, 0), Qt::white, 0)) << "the white frame line";
}
}  // namespace
