#include "export/pdf/pdf_output.h"

#include "platform/rtl/exceptions.h"

#include <charconv>
#include <zlib.h>
#include <cmath>

QByteArray PdfFloat(double value) {
  if (!std::isfinite(value))
    value = 0;
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  QByteArray out(text, result.ptr - text);
  return out == "-0.00" ? QByteArrayLiteral("0.00") : out;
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
