#include "export/pdf/pdf_output.h"

#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <libdeflate.h>
#include <vector>

namespace {

// "00" to "99": numbers are written two digits at a time.
constexpr auto kPdfDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[std::size_t(2 * i)] = char('0' + i / 10);
    pairs[std::size_t(2 * i + 1)] = char('0' + i % 10);
  }
  return pairs;
}();

// Writes the two digits of value (below 100) before p.
char *PutDigitPair(char *p, unsigned long long value) {
  p -= 2;
  std::memcpy(p, kPdfDigitPairs.data() + 2 * value, 2);
  return p;
}

// std::llround without its library call: halves away from zero. The
// truncated value and the remainder are exact for any |value| below 2^63.
long long RoundHalfAway(double value) {
  const auto whole = static_cast<long long>(value);
  const double rest = value - static_cast<double>(whole);
  return rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole;
}

} // namespace

char *WritePdfFloat(char *out, double value) {
  // Page coordinates are far below the range where hundredths stop being
  // exact in a 64-bit integer; anything beyond it is not a position.
  if (!std::isfinite(value) || std::fabs(value) > 1e15)
    value = 0;
  long long hundredths = RoundHalfAway(value * 100);
  // Written backwards up to the middle, then copied as a whole
  // PdfFloatMaxSize bytes, which out has room for: a copy of a known size is
  // a few moves, not a library call.
  char text[2 * PdfFloatMaxSize];
  char *end = text + PdfFloatMaxSize;
  const bool negative = hundredths < 0;
  unsigned long long magnitude = negative ? 0ULL - (unsigned long long)hundredths : (unsigned long long)hundredths;
  char *p = PutDigitPair(end, magnitude % 100);
  magnitude /= 100;
  *--p = '.';
  for (; magnitude >= 100; magnitude /= 100)
    p = PutDigitPair(p, magnitude % 100);
  if (magnitude >= 10)
    p = PutDigitPair(p, magnitude);
  else
    *--p = char('0' + magnitude);
  if (negative)
    *--p = '-';
  std::memcpy(out, p, PdfFloatMaxSize);
  return out + (end - p);
}

void AppendPdfInt(std::string &out, long long value) {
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
  char text[PdfFloatMaxSize];
  return QByteArray(text, WritePdfFloat(text, value) - text);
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

QByteArray PdfDeflate(const QByteArray &bytes, int level) { return TqlxPDFDeflater(level).Compress(bytes); }

// libdeflate compresses whole buffers about twice as fast as zlib at its
// fastest level, into the same zlib format and no larger.
struct TqlxPDFDeflater::TState {
  libdeflate_compressor *compressor = nullptr;
  std::vector<char> buffer; // kept between calls
};

TqlxPDFDeflater::TqlxPDFDeflater(int level) : state_(std::make_unique<TState>()) {
  state_->compressor = libdeflate_alloc_compressor(level);
  if (!state_->compressor)
    throw EStreamError(QStringLiteral("Compression failed"));
}

TqlxPDFDeflater::~TqlxPDFDeflater() { libdeflate_free_compressor(state_->compressor); }

QByteArray TqlxPDFDeflater::Compress(const char *data, qsizetype size) {
  std::vector<char> &buffer = state_->buffer;
  const std::size_t bound = libdeflate_zlib_compress_bound(state_->compressor, std::size_t(size));
  if (buffer.size() < bound)
    buffer.resize(bound);
  const std::size_t written =
      libdeflate_zlib_compress(state_->compressor, data, std::size_t(size), buffer.data(), bound);
  if (written == 0)
    throw EStreamError(QStringLiteral("Compression failed"));
  return QByteArray(buffer.data(), qsizetype(written));
}
