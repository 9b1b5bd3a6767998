// The byte output of the PDF writer: a buffer that knows its position in the
// target stream, and the number form every page operator uses.
#pragma once

#include "platform/rtl/streams.h"

#include <QByteArray>
#include <QString>
#include <cstring>
#include <memory>
#include <string>

// Fixed-point text with exactly two decimals and "." ("-0.00" is written "0.00").
QByteArray PdfFloat(double value);
// The same written at out, which has room for PdfFloatMaxSize characters;
// returns the end of what was written.
inline constexpr int PdfFloatMaxSize = 24;
char *WritePdfFloat(char *out, double value);
// A whole number appended to out in decimal.
void AppendPdfInt(std::string &out, long long value);

// An indirect reference to object ("12 0 R").
inline QByteArray PdfRef(int object) { return QByteArray::number(object) + " 0 R"; }

// bytes in the zlib format, compressed at level (1 the fastest to 12 the smallest).
QByteArray PdfDeflate(const QByteArray &bytes, int level);

// A zlib-format compressor kept for many small buffers: its working memory is
// taken once, not per buffer.
class TqlxPDFDeflater {
public:
  explicit TqlxPDFDeflater(int level);
  ~TqlxPDFDeflater();
  TqlxPDFDeflater(const TqlxPDFDeflater &) = delete;
  TqlxPDFDeflater &operator=(const TqlxPDFDeflater &) = delete;
  QByteArray Compress(const QByteArray &bytes) { return Compress(bytes.constData(), bytes.size()); }
  QByteArray Compress(const char *data, qsizetype size);

private:
  struct TState;
  std::unique_ptr<TState> state_;
};

// Buffers writes to a stream; Position() counts what was written in total.
class TqlxPDFOutput {
public:
  explicit TqlxPDFOutput(TStream &stream) : stream_(stream), start_(stream.Position()) {}
  ~TqlxPDFOutput() = default;
  TqlxPDFOutput(const TqlxPDFOutput &) = delete;
  TqlxPDFOutput &operator=(const TqlxPDFOutput &) = delete;

  Int64 Position() const { return start_ + flushed_ + buffer_.size(); }
  void Write(const QByteArray &bytes) { Append(bytes.constData(), bytes.size()); }
  void Write(const char *text) { Append(text, qsizetype(std::strlen(text))); }
  void WriteLn(const QByteArray &bytes) { Write(bytes); Append("\r\n", 2); }
  void WriteLn(const char *text) { Write(text); Append("\r\n", 2); }
  void Append(const char *data, qsizetype size);
  void Flush();

private:
  TStream &stream_;
  Int64 start_;
  Int64 flushed_ = 0;
  QByteArray buffer_;
};
