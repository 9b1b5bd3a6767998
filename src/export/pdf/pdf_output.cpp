#include "export/pdf/pdf_output.h"

#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <zlib.h>

char *WritePdfFloat(char *out, double value) {
  // Page coordinates are far below the range where hundredths stop being
  // exact in a 64-bit integer; anything beyond it is not a position.
  if (!std::isfinite(value) || std::fabs(value) > 1e15)
    value = 0;
  long long hundredths = std::llround(value * 100);
  char text[PdfFloatMaxSize];
  char *end = text + sizeof text;
  char *p = end;
  const bool negative = hundredths < 0;
  unsigned long long magnitude = negative ? 0ULL - (unsigned long long)hundredths : (unsigned long long)hundredths;
  *--p = char('0' + magnitude % 10);
  magnitude /= 10;
  *--p = char('0' + magnitude % 10);
  magnitude /= 10;
  *--p = '.';
  do {
    *--p = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (negative)
    *--p = '-';
  return std::copy(p, end, out);
}

void AppendPdfFloat(QByteArray &out, double value) {
  char text[PdfFloatMaxSize];
  out.append(text, WritePdfFloat(text, value) - text);
}

void AppendPdfInt(QByteArray &out, long long value) {
  char text[24];
  char *end = text + sizeof text;
  char *p = end;
  const bool negative = value < 0;
  unsigned long long magnitude = negative ? 0ULL - (unsigned long long)value : (unsigned long long)value;
  do {
    *--p = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (negative)
    *--p = '-';
  out.append(p, end - p);
}

QByteArray PdfFloat(double value) {
  QByteArray out;
  AppendPdfFloat(out, value);
  return out;
}

void TqlxPDFOutput::Append(const char *data, qsizetype size) {
  buffer_.append(data, size);
  if (buffer_.size() >= 1 << 16)
    Flush();
}

void TqlxPDFOutput::Flush() {
  if (buffer_.isEmpty())
    return;
  stream_.WriteBuffer(buffer_.constData(), buffer_.size());
  flushed_ += buffer_.size();
  buffer_.clear();
}

QByteArray PdfDeflate(const QByteArray &bytes, int level) {
  uLongf size = compressBound(uLong(bytes.size()));
  QByteArray out(qsizetype(size), '\0');
  if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(bytes.constData()),
                uLong(bytes.size()), level) != Z_OK)
    throw EStreamError(QStringLiteral("Compression failed"));
  out.resize(qsizetype(size));
  return out;
}

struct TqlxPDFDeflater::TState {
  z_stream stream{};
  std::vector<Bytef> buffer; // kept between calls
};

TqlxPDFDeflater::TqlxPDFDeflater(int level) : state_(std::make_unique<TState>()) {
  if (deflateInit(&state_->stream, level) != Z_OK)
    throw EStreamError(QStringLiteral("Compression failed"));
}

TqlxPDFDeflater::~TqlxPDFDeflater() { deflateEnd(&state_->stream); }

QByteArray TqlxPDFDeflater::Compress(const QByteArray &bytes) {
  z_stream &stream = state_->stream;
  deflateReset(&stream);
  std::vector<Bytef> &buffer = state_->buffer;
  const std::size_t bound = deflateBound(&stream, uLong(bytes.size()));
  if (buffer.size() < bound)
    buffer.resize(bound);
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
  stream.avail_in = uInt(bytes.size());
  stream.next_out = buffer.data();
  stream.avail_out = uInt(bound);
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
    throw EStreamError(QStringLiteral("Compression failed"));
  return QByteArray(reinterpret_cast<const char *>(buffer.data()), qsizetype(stream.total_out));
}
