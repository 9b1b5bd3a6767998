// The memory of report objects: a thread makes its next objects of a size in
// the blocks of those it freed, and an object made in such a block is the same
// object as one made in new memory.
#include "model_test_classes.h"

#include "platform/rtl/sanitizers.h"
#include "report/components/xml_serializer.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace qlx::test;

namespace {

class ComponentBlocksTest : public testing::Test {
protected:
  void SetUp() override {
    // Under the sanitizers each object has its own allocation, so that they see every use after free.
    if (kUnderMemorySanitizer)
      GTEST_SKIP() << "blocks are not kept under the sanitizers";
    RegisterTestClasses();
  }

  // Every property, also those equal to their defaults, and the state a
  // prepared page gives its objects.
  static AnsiString Everything(TqlxComponent &object) {
    TqlxXMLSerializer serializer;
    serializer.SetWriteAll(true);
    return serializer.ComponentToStr(&object) + " alias=" + object.AliasName().toStdString() +
           " description=" + object.Description().toStdString() + " loading=" + std::to_string(object.IsLoading()) +
           " printing=" + std::to_string(object.IsPrinting()) + " children=" + std::to_string(object.Objects().size()) +
           " source=" + std::to_string(object.SourceObject() != nullptr);
  }
};

TEST_F(ComponentBlocksTest, AnObjectInTheBlockOfAFreedOneReadsLikeANewOne) {
  TTestReport report;
  auto *used = new TTestShapeView(&report);
  used->SetName("Used");
  used->SetBounds(1, 2, 3, 4);
  used->SetShape(skEllipse);
  used->SetCurve(7);
  used->SetColor(5);
  used->SetRatio(0.5);
  used->SetCaption("caption");
  used->SetSymbol('Z');
  used->SetValue(Variant(12));
  used->SetCounter(99);
  used->SetHidden("hidden");
  used->SetVisible(false);
  used->Font()->SetSize(30);
  used->Frame()->SetWidth(2.5);
  used->SetAliasName("m7");
  used->SetDescription("described");
  used->SetIsPrinting(true);
  used->SetSourceObject(used);
  new TTestShapeView(used);
  // Made before the used one is freed, so not in its block.
  auto *fresh = new TTestShapeView(&report);
  const void *block = used;
  delete used;

  auto *again = new TTestShapeView(&report);
  ASSERT_EQ(static_cast<const void *>(again), block) << "the freed object's block serves the next one";
  EXPECT_EQ(Everything(*again), Everything(*fresh));
}

TEST_F(ComponentBlocksTest, ABlockServesObjectsOfItsSizeOnly) {
  TTestReport report;
  auto *band = new TTestBand(&report);
  const void *bandBlock = band;
  delete band;
  static_assert(sizeof(TTestShapeView) > sizeof(TTestBand) + 16);
  std::unique_ptr<TTestShapeView> larger(new TTestShapeView(nullptr));
  EXPECT_NE(static_cast<const void *>(larger.get()), bandBlock);
  std::unique_ptr<TTestBand> same(new TTestBand(nullptr));
  EXPECT_EQ(static_cast<const void *>(same.get()), bandBlock);
}

// Pages rebuilt ahead of an export are made on workers and freed on the
// exporting thread, which then makes its own objects in their blocks.
TEST_F(ComponentBlocksTest, AnObjectMadeOnAnotherThreadLeavesItsBlockToTheOneThatFreesIt) {
  TTestShapeView *made = nullptr;
  std::thread worker([&made] {
    made = new TTestShapeView(nullptr);
    made->SetCurve(3);
  });
  worker.join();
  const void *block = made;
  delete made;
  std::unique_ptr<TTestShapeView> next(new TTestShapeView(nullptr));
  EXPECT_EQ(static_cast<const void *>(next.get()), block);
  EXPECT_EQ(next->Curve(), 0);

  // A thread that ends with blocks kept gives them back; its objects freed later elsewhere go as well.
  TTestShapeView *left = nullptr;
  std::thread ending([&left] {
    delete new TTestShapeView(nullptr);
    left = new TTestShapeView(nullptr);
  });
  ending.join();
  delete left;
}

} // namespace
