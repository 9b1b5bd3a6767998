// Writing a document line by line, each line followed by CR LF, to a device
// in large blocks.
#pragma once

#include "platform/rtl/exceptions.h"

#include <QByteArray>
#include <QIODevice>
#include <charconv>

// Collects the document and hands it to the device in large blocks.
class TqlxLineSink {
public:
  explicit TqlxLineSink(QIODevice &out) : out_(out) { buffer_.reserve(BlockSize + 4096); }
  ~TqlxLineSink() = default;

  TqlxLineSink &operator<<(const QByteArray &text) {
    buffer_ += text;
    return *this;
  }
  TqlxLineSink &operator<<(const char *text) {
    buffer_ += text;
    return *this;
  }
  // A whole number in decimal digits, without a temporary text.
  TqlxLineSink &operator<<(long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    buffer_.append(digits, end - digits);
    return *this;
  }
  void EndLine() {
    buffer_ += "\r\n";
    if (buffer_.size() >= BlockSize)
      Flush();
  }
  void Line(const QByteArray &text) {
    buffer_ += text;
    EndLine();
  }
  void Line(const char *text) {
    buffer_ += text;
    EndLine();
  }
  void Flush() {
    if (!buffer_.isEmpty() && out_.write(buffer_) != buffer_.size())
      throw EWriteError(out_.errorString());
    buffer_.resize(0); // keeps the capacity for the next block
  }

private:
  static constexpr qsizetype BlockSize = 1 << 20;
  QIODevice &out_;
  QByteArray buffer_;
};

