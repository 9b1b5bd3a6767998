// The report model's globals: the global variables, the shared float operations
// and the modifier bits.
#include "report/components/model_test_classes.h"

#include "platform/forms/control_host.h"
#include "platform/forms/screen_cursors.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/model_floats.h"
#include "report/data/model_globals.h"
#include "report/data/variables.h"
#include "report/objects/shift_state.h"
#include "support/stand_in_control.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>

using namespace qlx::test;

namespace {

// The globals already exist when a test begins. Variable names ignore case.
TEST(ModelGlobals, ExistBetweenStartupAndShutdown) {
  EXPECT_EQ(ConnectionsRegistryKey(), "\\Software\\Brennick\\Connections");
  qlxGlobalVariables().SetVariables("Probe", 1);
  EXPECT_EQ(qlxGlobalVariables().Variables("probe").ToInt(), 1);
  qlxGlobalVariables().Clear();

  // After the shutdown the variables can't be reached at all: the accessor throws instead of
  // creating them anew. The startup below gives an empty list and also restores the globals for
  // the tests that follow.
  ShutdownModelGlobals();
  EXPECT_TRUE(ConnectionsRegistryKey().isEmpty());
  EXPECT_ANY_THROW(qlxGlobalVariables());
  StartupModelGlobals();
  EXPECT_EQ(qlxGlobalVariables().Count(), 0);
}

TEST(ModelGlobals, ControlHostLivesFromStartupToShutdown) {
  TParentForm *host = ExistingControlHostForm();
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(host->HandleAllocated());
  TStandInControl control;
  control.SetParent(host);

  ShutdownModelGlobals();
  EXPECT_EQ(ExistingControlHostForm(), nullptr);
  // The control outlives the host, so the host's destruction must clear the parent pointer or it
  // would dangle.
  EXPECT_EQ(control.parent, nullptr);
  StartupModelGlobals();
  EXPECT_NE(ExistingControlHostForm(), nullptr);
}

TEST(ModelGlobals, CursorsAreRegisteredWithTheirHotSpotsOnThePicture) {
  std::vector<QImage> pictures;
  for (int id : {150, 151, 152}) {
    SCOPED_TRACE(id);
    const TScreenCursor *cursor = ScreenCursor(id);
    ASSERT_NE(cursor, nullptr);
    QImage picture(cursor->xpm);
    ASSERT_EQ(picture.size(), QSize(16, 16));
    ASSERT_TRUE(picture.rect().contains(cursor->hotX, cursor->hotY));
    // The hot spot must lie on an opaque pixel, so that the point that clicks is part of the
    // visible picture.
    EXPECT_EQ(qAlpha(picture.pixel(cursor->hotX, cursor->hotY)), 255);
    EXPECT_EQ(qAlpha(picture.pixel(15, 0)), 0); // the corners show through
    for (const QImage &other : pictures)
      EXPECT_NE(picture, other);
    pictures.push_back(picture);
  }
  EXPECT_EQ(crHand, 150);
  EXPECT_EQ(crZoom, 151);
  EXPECT_EQ(crFormat, 152);
}

TEST(ModelGlobals, DesignerClassIsNoneUntilSet) {
  EXPECT_EQ(DesignerFormClass(), nullptr);
  SetDesignerFormClass(&TComponent::StaticClassInfo());
  EXPECT_EQ(DesignerFormClass(), &TComponent::StaticClassInfo());
  // The class is kept globally, so it is put back to none for other tests.
  SetDesignerFormClass(nullptr);
}

// The tolerance lies between 0.00005 and 0.0002 and ignores the sign. Rounding to eight places
// turns 29712345678.9 scaled units into 29712345679. Scaling 1e15 gives 1e23, which an integer
// conversion would overflow.
TEST(ModelFloats, ToleranceAndRounding) {
  EXPECT_FALSE(FloatDiffers(1.00005, 1.0));
  EXPECT_TRUE(FloatDiffers(1.0002, 1.0));
  EXPECT_TRUE(FloatDiffers(-1.0002, -1.0));
  EXPECT_DOUBLE_EQ(RoundTo8Places(297.123456789), 297.12345679);
  EXPECT_DOUBLE_EQ(RoundTo8Places(-0.123456784), -0.12345678);
  EXPECT_DOUBLE_EQ(RoundTo8Places(1e15), 1e15); // far beyond 64-bit integers once scaled
}

// Each modifier has its own bit and the set is their sum: Shift with Ctrl gives 5.
TEST(ModelGlobals, ShiftStateBits) {
  EXPECT_EQ(ShiftToInt({}), 0);
  EXPECT_EQ(ShiftToInt({ssShift, ssCtrl}), 5);
  EXPECT_EQ(ShiftToInt({ssLeft, ssDouble}), 8 + 64);
}

} // namespace
