// The shared renderer and the global text lock: one lock for every renderer,
// released on every way out of a measure-or-draw sequence.
#include "report/text/shared_draw_text.h"
#include "report/text/text_layout_support.h"

#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Measures like the fixed provider until told to fail, as a font that cannot be
// loaded does.
class TFailingMetrics : public TFixedTextMetrics {
public:
  void Extents(const TFontData &font, QStringView text, int *cumulative) override {
    if (fail)
      throw EInvalidGraphic(QStringLiteral("Font file cannot be loaded"));
    TFixedTextMetrics::Extents(font, text, cumulative);
  }
  bool fail = true;
};

TEST(SharedDrawTextTest, SharedRendererExistsAfterStartup) {
  ASSERT_NE(SharedDrawText(), nullptr);
  EXPECT_TRUE(SharedDrawText()->Wysiwyg());
}

TEST(SharedDrawTextTest, LockIsReleasedWhenLayoutFails) {
  auto failing = std::make_unique<TFailingMetrics>();
  TFailingMetrics *metrics = failing.get();
  TqlxDrawText renderer(std::move(failing));
  TFont font;
  font.SetSize(12);
  TqlxWideStrings lines;
  lines.Add("aaa bbb ccc ddd");
  auto layout = [&] {
    TqlxTextLock lock(renderer);
    EXPECT_EQ(TextLockDepth(), 1);
    renderer.SetFont(font);
    renderer.SetLayoutOptions(true, false, 0, true, false, false, false);
    renderer.SetGeometry(Rect(0, 0, 80, 100), Rect(0, 0, 80, 100), 1, 1, 1);
    renderer.LayoutText(lines);
  };
  EXPECT_THROW(layout(), EInvalidGraphic);
  EXPECT_EQ(TextLockDepth(), 0);

  // Another thread can take the lock now, and the renderer lays out afresh.
  bool taken = false;
  std::thread other([&] {
    TqlxTextLock lock(*SharedDrawText());
    taken = true;
  });
  other.join();
  EXPECT_TRUE(taken);
  metrics->fail = false;
  layout();
  EXPECT_EQ(renderer.Lines().Count(), 2);
}

TEST(SharedDrawTextTest, LockIsRecursiveAndSharedByAllRenderers) {
  TLayoutFixture a;
  TLayoutFixture b;
  std::atomic<bool> released{false};
  std::atomic<bool> waitedForRelease{false};
  std::thread other;
  {
    TqlxTextLock outer(*a.renderer);
    TqlxTextLock inner(*a.renderer);
    EXPECT_EQ(TextLockDepth(), 2);
    // Another renderer's lock is this same lock: the thread gets it only after
    // this scope lets go.
    other = std::thread([&] {
      TqlxTextLock lock(*b.renderer);
      waitedForRelease = released.load();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    released = true;
  }
  other.join();
  EXPECT_TRUE(waitedForRelease);
  EXPECT_EQ(TextLockDepth(), 0);
  // An Unlock without a Lock is ignored.
  a.renderer->Unlock();
  EXPECT_EQ(TextLockDepth(), 0);
}

} // namespace
