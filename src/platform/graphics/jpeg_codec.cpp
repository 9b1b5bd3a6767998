// The libjpeg wrapper: decoding from memory and encoding to memory.
//
// libjpeg reports a fatal error by calling error_exit, which must not return.
// Ours longjmps back to the setjmp of the small function that made the library
// call. Those functions hold only trivially destructible locals, and the
// frames the jump skips are libjpeg's own C frames and our C-style callbacks,
// so no C++ destructor is ever bypassed. The C++ side (images, strings,
// exceptions) lives in the callers, which see a false result and raise.
#include "platform/graphics/jpeg_codec.h"

#include "platform/graphics/bmp_codec.h"
#include "platform/rtl/exceptions.h"

#include <QPainter>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// A progressive file may hold any number of scans, each of which makes the
// library walk the whole image; more than this is taken as hostile.
constexpr int MaxScans = 1000;
// The library's own working memory (coefficient buffers of progressive files).
constexpr long MaxLibraryMemory = 1L << 30;
constexpr int MaxJpegSide = 65500;

[[noreturn]] void JpegFail(const QString &why) { throw EInvalidGraphic("JPEG image is not valid: " + why); }

struct TErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr info) {
  auto *manager = reinterpret_cast<TErrorManager *>(info->err);
  manager->pub.format_message(info, manager->message);
  longjmp(manager->jump, 1);
}

// Warnings that mean the data is cut short or damaged inside a segment stop
// the decoding; the library would otherwise fill the rest with grey.
void EmitMessage(j_common_ptr info, int level) {
  if (level >= 0)
    return;
  int code = info->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC)
    ErrorExit(info);
  ++info->err->num_warnings;
}

void OutputMessage(j_common_ptr) {}

void ProgressMonitor(j_common_ptr info) {
  if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MaxScans) {
    auto *manager = reinterpret_cast<TErrorManager *>(info->err);
    std::snprintf(manager->message, sizeof manager->message, "more than %d scans", MaxScans);
    longjmp(manager->jump, 1);
  }
}

void InitErrorManager(TErrorManager &manager) {
  jpeg_std_error(&manager.pub);
  manager.pub.error_exit = ErrorExit;
  manager.pub.emit_message = EmitMessage;
  manager.pub.output_message = OutputMessage;
  manager.message[0] = '\0';
}

// One decompression; its destructor releases the library's memory whatever
// state an error left it in.
struct TDecoder {
  jpeg_decompress_struct info;
  TErrorManager error;
  jpeg_progress_mgr progress;

  TDecoder() {
    std::memset(&info, 0, sizeof info);
    InitErrorManager(error);
    info.err = &error.pub;
    progress.progress_monitor = ProgressMonitor;
  }
  ~TDecoder() { jpeg_destroy_decompress(&info); }
  TDecoder(const TDecoder &) = delete;
  TDecoder &operator=(const TDecoder &) = delete;

  [[noreturn]] void Raise() const { JpegFail(QString::fromLocal8Bit(error.message)); }
};

bool ReadJpegHeader(TDecoder &d, const unsigned char *data, unsigned long size) {
  if (setjmp(d.error.jump))
    return false;
  jpeg_create_decompress(&d.info);
  d.info.mem->max_memory_to_use = MaxLibraryMemory;
  d.info.progress = &d.progress;
  jpeg_mem_src(&d.info, data, size);
  jpeg_read_header(&d.info, TRUE);
  return true;
}

bool PrepareOutput(TDecoder &d, bool grayscale) {
  if (setjmp(d.error.jump))
    return false;
  if (d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK)
    d.info.out_color_space = JCS_CMYK; // the library has no CMYK to RGB conversion: CmykToRgb
  else
    d.info.out_color_space = grayscale ? JCS_GRAYSCALE : JCS_EXT_BGRA;
  jpeg_calc_output_dimensions(&d.info);
  return true;
}

bool ReadRows(TDecoder &d, unsigned char *bits, long bytesPerLine) {
  if (setjmp(d.error.jump))
    return false;
  jpeg_start_decompress(&d.info);
  while (d.info.output_scanline < d.info.output_height) {
    JSAMPROW row = bits + long(d.info.output_scanline) * bytesPerLine;
    jpeg_read_scanlines(&d.info, &row, 1);
  }
  jpeg_finish_decompress(&d.info);
  return true;
}

void StartDecoder(TDecoder &d, const char *data, Int64 size) {
  if (!data || size < 2)
    JpegFail(QStringLiteral("the data has %1 bytes").arg(size < 0 ? 0 : size));
  if (quint64(size) > quint64(~0UL))
    JpegFail(QStringLiteral("%1 bytes are too many").arg(size));
  if (!ReadJpegHeader(d, reinterpret_cast<const unsigned char *>(data), static_cast<unsigned long>(size)))
    d.Raise();
  const long long pixels = static_cast<long long>(d.info.image_width) * d.info.image_height;
  if (d.info.image_width == 0 || d.info.image_height == 0 || pixels > MaxBitmapPixels)
    JpegFail(QStringLiteral("the size %1 x %2 is too large").arg(d.info.image_width).arg(d.info.image_height));
}

// Adobe writes CMYK inverted (0 = full ink); others write it plain.
void CmykToRgb(QImage &image, bool inverted) {
  for (int y = 0; y < image.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    const uchar *cmyk = image.constScanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      int c = cmyk[4 * x], m = cmyk[4 * x + 1], yy = cmyk[4 * x + 2], k = cmyk[4 * x + 3];
      if (!inverted)
        c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
      line[x] = qRgb(c * k / 255, m * k / 255, yy * k / 255);
    }
  }
}

// One compression into a buffer that the library allocates with malloc.
struct TEncoder {
  jpeg_compress_struct info;
  TErrorManager error;
  unsigned char *buffer = nullptr;
  unsigned long bufferSize = 0;

  TEncoder() {
    std::memset(&info, 0, sizeof info);
    InitErrorManager(error);
    info.err = &error.pub;
  }
  ~TEncoder() {
    jpeg_destroy_compress(&info);
    std::free(buffer);
  }
  TEncoder(const TEncoder &) = delete;
  TEncoder &operator=(const TEncoder &) = delete;
};

bool Compress(TEncoder &e, const QImage &pixels, int quality, bool grayscale, int dotsPerInch) {
  if (setjmp(e.error.jump))
    return false;
  jpeg_create_compress(&e.info);
  jpeg_mem_dest(&e.info, &e.buffer, &e.bufferSize);
  e.info.image_width = JDIMENSION(pixels.width());
  e.info.image_height = JDIMENSION(pixels.height());
  e.info.input_components = 3;
  e.info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&e.info);
  if (grayscale)
    jpeg_set_colorspace(&e.info, JCS_GRAYSCALE);
  jpeg_set_quality(&e.info, quality, TRUE);
  if (dotsPerInch > 0) {
    e.info.density_unit = 1; // dots per inch
    e.info.X_density = e.info.Y_density = UINT16(std::min(dotsPerInch, 65535));
  }
  jpeg_start_compress(&e.info, TRUE);
  while (e.info.next_scanline < e.info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels.constScanLine(int(e.info.next_scanline)));
    jpeg_write_scanlines(&e.info, &row, 1);
  }
  jpeg_finish_compress(&e.info);
  return true;
}

// The pixels in the layout the encoder takes, RGB888, with transparent parts
// laid on white.
QImage EncoderInput(const QImage &image) {
  QImage opaque = image;
  if (image.hasAlphaChannel()) {
    opaque = QImage(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
  }
  return opaque.convertToFormat(QImage::Format_RGB888);
}

} // namespace

TJpegInfo ReadJpegInfo(const char *data, Int64 size) {
  TDecoder d;
  StartDecoder(d, data, size);
  TJpegInfo result;
  result.width = int(d.info.image_width);
  result.height = int(d.info.image_height);
  result.components = d.info.num_components;
  result.progressive = d.info.progressive_mode;
  return result;
}

QImage DecodeJpeg(const char *data, Int64 size, bool grayscale) {
  TDecoder d;
  StartDecoder(d, data, size);
  if (!PrepareOutput(d, grayscale))
    d.Raise();
  const bool cmyk = d.info.out_color_space == JCS_CMYK;
  QImage image(int(d.info.output_width), int(d.info.output_height),
               grayscale && !cmyk ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  if (image.isNull())
    JpegFail(QStringLiteral("no memory for %1 x %2 pixels").arg(d.info.output_width).arg(d.info.output_height));
  if (!ReadRows(d, image.bits(), long(image.bytesPerLine())))
    d.Raise();
  if (cmyk)
    CmykToRgb(image, d.info.saw_Adobe_marker);
  return grayscale && cmyk ? GrayscaleImage(image) : image.convertToFormat(QImage::Format_RGB32);
}

QImage GrayscaleImage(const QImage &image) {
  QImage grey = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < grey.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      const int v = (qRed(line[x]) * 19595 + qGreen(line[x]) * 38470 + qBlue(line[x]) * 7471 + 32768) >> 16;
      line[x] = qRgb(v, v, v);
    }
  }
  return grey;
}

AnsiString EncodeJpeg(const QImage &image, int quality, bool grayscale, int dotsPerInch) {
  if (quality < 1 || quality > 100)
    throw EInvalidGraphic(QStringLiteral("JPEG quality %1 is outside 1 to 100").arg(quality));
  if (image.isNull() || image.width() == 0 || image.height() == 0)
    throw EInvalidGraphic(QStringLiteral("An empty image cannot be saved as JPEG"));
  if (image.width() > MaxJpegSide || image.height() > MaxJpegSide)
    throw EInvalidGraphic(QStringLiteral("An image of %1 x %2 pixels is too large for JPEG (at most %3 per side)")
                              .arg(image.width())
                              .arg(image.height())
                              .arg(MaxJpegSide));
  QImage pixels = EncoderInput(image);
  TEncoder e;
  if (!Compress(e, pixels, quality, grayscale, dotsPerInch))
    throw EInvalidGraphic(QStringLiteral("JPEG encoding failed: %1").arg(QString::fromLocal8Bit(e.error.message)));
  return AnsiString(reinterpret_cast<const char *>(e.buffer), e.bufferSize);
}
