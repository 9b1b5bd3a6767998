// Font faces measured on several threads at once: threads that measure with
// known faces only get what the face's own thread gets, while that thread
// goes on making faces and looking code points up; they load nothing.
#include "platform/graphics/font_face.h"

#include <QString>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

std::vector<int> FaceExtents(const TFontFace &face, const QString &text) {
  std::vector<int> extents(std::size_t(text.size()));
  face.Extents(text, extents.data());
  return extents;
}

// Heights no other test asks for, so that these faces start with nothing looked up.
constexpr int kPlainHeight = -37;
constexpr int kBoldHeight = -41;

TEST(FontFaceThreads, KnownFacesMeasureAlikeOnEveryThreadWhileMoreIsLookedUp) {
  const QString texts[] = {QStringLiteral("Customer 12345, Amsterdam"), QString::fromUtf8("Όνομα Ärger 名前")};
  const TFontFace &plain = GetFontFace("Arial", kPlainHeight, {});
  const TFontFace &bold = GetFontFace("Arial", kBoldHeight, {fsBold});
  std::vector<std::vector<int>> expected;
  for (const TFontFace *face : {&plain, &bold})
    for (const QString &text : texts)
      expected.push_back(FaceExtents(*face, text));

  std::atomic<bool> stop = false;
  std::atomic<int> mismatches = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      TKnownFacesOnly knownFaces;
      do {
        std::size_t i = 0;
        for (int height : {kPlainHeight, kBoldHeight})
          for (const QString &text : texts) {
            const TFontStyles style = height == kBoldHeight ? TFontStyles{fsBold} : TFontStyles{};
            if (FaceExtents(GetFontFace("Arial", height, style), text) != expected[i++])
              ++mismatches;
          }
      } while (!stop);
    });
  // Meanwhile this thread fills the same faces' tables and makes new faces.
  for (char32_t c = 0x20; c < 0x250; ++c) {
    plain.Advance(c);
    bold.Advance(c);
  }
  for (int height = -60; height < -50; ++height)
    GetFontFace("Arial", height, {}).TextWidth(u"Wxyz");
  stop = true;
  for (std::thread &thread : threads)
    thread.join();
  EXPECT_EQ(mismatches, 0);
}

TEST(FontFaceThreads, WithKnownFacesOnlyWhatIsNotLoadedYetRaisesAndStaysUnloaded) {
  const TFontFace &face = GetFontFace("Arial", -43, {});
  face.TextWidth(u"abc");
  std::thread([&] {
    TKnownFacesOnly knownFaces;
    EXPECT_GT(face.TextWidth(u"abc"), 0);
    EXPECT_THROW(face.TextWidth(u"xyz"), EFaceNotKnown);
    EXPECT_THROW(face.TextWidth(QString::fromUtf8("名")), EFaceNotKnown);
    EXPECT_THROW(GetFontFace("Arial", -44, {}), EFaceNotKnown);
  }).join();
  // The thread that keeps the faces loads it all.
  EXPECT_GT(face.TextWidth(u"xyz"), 0);
  EXPECT_GT(GetFontFace("Arial", -44, {}).TextWidth(u"abc"), 0);
}

} // namespace
