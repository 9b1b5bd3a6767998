// Object handles: issued once per object, dead after destruction, never reused.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"

#include <gtest/gtest.h>
#include <memory>

// Checks that an object keeps one handle for life, that the handle stops working once the object
// is destroyed, and that null and 0 stand for each other.
TEST(ObjectHandles, IssuedOnceAndStaleAfterDestruction) {
  auto obj = std::make_unique<TObject>();
  TObjectHandle h = TObjectHandles::HandleOf(obj.get());
  EXPECT_NE(h, 0u);
  EXPECT_EQ(TObjectHandles::HandleOf(obj.get()), h);
  EXPECT_EQ(TObjectHandles::ObjectOf(h), obj.get());
  obj.reset();
  EXPECT_FALSE(TObjectHandles::IsLive(h));
  EXPECT_THROW(TObjectHandles::ObjectOf(h), EInvalidPointer);

  // This object may land at the address just freed, so a handle derived from the address could
  // repeat.
  auto other = std::make_unique<TObject>();
  EXPECT_NE(TObjectHandles::HandleOf(other.get()), h); // ids are not reused
  EXPECT_EQ(TObjectHandles::HandleOf(nullptr), 0u);
  EXPECT_EQ(TObjectHandles::ObjectOf(0), nullptr);
  EXPECT_THROW(TObjectHandles::ObjectOf(0xFFFFFFF0u), EInvalidPointer);
}
