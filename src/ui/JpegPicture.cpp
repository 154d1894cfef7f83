#include "JpegPicture.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace {
// Pictures beyond this edge length are refused rather than allocated.
constexpr JDIMENSION kMaxEdge = 16384;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// libjpeg calls this on a fatal error; we return to DecodeJpegPicture instead of exiting.
[[noreturn]] void OnFatalError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr) {}  // warnings (a short file) are not printed

// Adobe writes CMYK JPEGs inverted; libjpeg gives the stored values.
QRgb FromInvertedCmyk(const JSAMPLE* p) {
  const int c = p[0], m = p[1], y = p[2], k = p[3];
  return qRgb(c * k / 255, m * k / 255, y * k / 255);
}
}  // namespace

QImage DecodeJpegPicture(const QByteArray& data) {
  if (data.isEmpty()) return QImage();
  jpeg_decompress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);  // so that destroying it before creation is harmless
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnFatalError;
  err.pub.output_message = OnMessage;
  // Owned across the jump, so it is held through a volatile pointer.
  QImage* volatile image = nullptr;
  JSAMPLE* volatile cmykRow = nullptr;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    delete image;
    delete[] cmykRow;
    return QImage();
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_width == 0 || cinfo.output_height == 0 || cinfo.output_width > kMaxEdge ||
      cinfo.output_height > kMaxEdge) {
    jpeg_destroy_decompress(&cinfo);
    return QImage();
  }
  image = new QImage(int(cinfo.output_width), int(cinfo.output_height),
                     cmyk ? QImage::Format_RGB32 : QImage::Format_RGB888);
  if (image->isNull()) {
    jpeg_destroy_decompress(&cinfo);
    delete image;
    return QImage();
  }
  if (cmyk) cmykRow = new JSAMPLE[size_t(cinfo.output_width) * 4];
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = int(cinfo.output_scanline);
    JSAMPROW row = cmyk ? cmykRow : image->scanLine(y);
    jpeg_read_scanlines(&cinfo, &row, 1);
    if (cmyk) {
      auto* out = reinterpret_cast<QRgb*>(image->scanLine(y));
      for (JDIMENSION x = 0; x < cinfo.output_width; ++x) out[x] = FromInvertedCmyk(cmykRow + x * 4);
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  QImage result = std::move(*image);
  delete image;
  delete[] cmykRow;
  return result;
}

QImage LoadJpegPicture(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QImage();
  return DecodeJpegPicture(f.readAll());
}
