// Sample pictures for the picture format tests: the pixel pattern shared with
// tests/tools/picture_fixtures.py, the files it made (tests/fixtures/graphics),
// running it to decode a PNG, pixel comparison, refused loads.
#pragma once

#include "platform/graphics/graphic.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <string>

namespace qlx::test {

// The pattern picture_fixtures.py draws (alpha only when withAlpha).
inline QRgb PatternPixel(int x, int y, bool withAlpha) {
  return qRgba((x * 37 + y * 11) & 255, (x * 5 + y * 53) & 255, (x * x + y) & 255, withAlpha ? (x * 16 + y * 8) & 255 : 255);
}

inline QImage PatternImage(int width, int height, bool withAlpha) {
  QImage image(width, height, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, PatternPixel(x, y, withAlpha));
  return image;
}

// A smooth picture, which JPEG keeps closely.
inline QImage GradientImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128 + (x - y) * 64 / width));
  return image;
}

// A 32-bit little-endian length field.
inline std::string LittleEndian32(uint32_t value) {
  return std::string{char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

// Overwrites 4 bytes at offset with a little-endian value.
inline void PutLittleEndian32(std::string &bytes, std::size_t offset, uint32_t value) {
  bytes.replace(offset, 4, LittleEndian32(value));
}

// The largest difference of one channel (alpha included) between two images
// of the same size; 256 when the sizes differ.
inline int MaxChannelDifference(const QImage &a, const QImage &b) {
  if (a.size() != b.size())
    return 256;
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  return worst;
}

// A file of tests/fixtures/graphics.
inline std::string GraphicsFixture(const char *name) { return ReadFile(FixturePath(QString("graphics/") + name)); }

// Runs tests/tools/picture_fixtures.py with arguments and input; false (with
// why) when python3 is missing or the script fails.
inline bool RunFixtureScript(const QStringList &arguments, const std::string &input, std::string &output,
                             std::string &why) {
  if (!HaveTool("python3")) {
    why = "python3 is not installed";
    return false;
  }
  ToolResult result = RunTool("python3", QStringList{TestToolPath("picture_fixtures.py")} + arguments, input);
  if (result.exitCode != 0) {
    why = "picture_fixtures.py failed: " + result.err;
    return false;
  }
  output = result.out;
  return true;
}

// Loading bytes into graphic must raise EInvalidGraphic with a message that
// starts with prefix and contains part, and leave the stream where it was;
// name tells the case in failures.
inline void ExpectRefused(TGraphic &graphic, const std::string &bytes, const QString &prefix, const char *part,
                          const char *name) {
  TMemoryStream stream(bytes);
  try {
    graphic.LoadFromStream(stream);
    ADD_FAILURE() << name << " loaded";
  } catch (const EInvalidGraphic &e) {
    EXPECT_TRUE(e.Message().startsWith(prefix)) << name << ": " << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains(QString::fromUtf8(part))) << name << ": " << e.Message().toStdString();
  }
  EXPECT_EQ(stream.Position(), 0) << name;
}

} // namespace qlx::test
