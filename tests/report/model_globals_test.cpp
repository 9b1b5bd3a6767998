// The report model's globals: the global variables, the shared float operations
// and the modifier bits.
#include "model_test_classes.h"

#include "platform/rtl/property_metadata.h"
#include "report/model_floats.h"
#include "report/model_globals.h"
#include "report/shift_state.h"
#include "report/variables.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qlx::test;

namespace {

// Shutdown leaves the registry key empty and makes the variables accessor throw. The test starts
// the globals again before it ends, so tests that run later in the same process still find them.
TEST(ModelGlobals, ExistBetweenStartupAndShutdown) {
  EXPECT_EQ(ConnectionsRegistryKey(), "\\Software\\Brennick\\Connections");
  qlxGlobalVariables().SetVariables("Probe", 1);
  // The value was stored as "Probe", so finding it here shows that names match without regard to
  // case.
  EXPECT_EQ(qlxGlobalVariables().Variables("probe").ToInt(), 1);
  qlxGlobalVariables().Clear();

  ShutdownModelGlobals();
  EXPECT_TRUE(ConnectionsRegistryKey().isEmpty());
  EXPECT_ANY_THROW(qlxGlobalVariables());
  StartupModelGlobals();
  EXPECT_EQ(qlxGlobalVariables().Count(), 0);
}

TEST(ModelFloats, ToleranceAndRounding) {
  // A gap of 0.00005 counts as equal and one of 0.0002 does not, so the tolerance lies between the
  // two.
  EXPECT_FALSE(FloatDiffers(1.00005, 1.0));
  EXPECT_TRUE(FloatDiffers(1.0002, 1.0));
  EXPECT_TRUE(FloatDiffers(-1.0002, -1.0));
  EXPECT_DOUBLE_EQ(RoundTo8Places(297.123456789), 297.12345679);
  EXPECT_DOUBLE_EQ(RoundTo8Places(-0.123456784), -0.12345678);
  EXPECT_DOUBLE_EQ(RoundTo8Places(1e15), 1e15); // far beyond 64-bit integers once scaled
}

TEST(ModelGlobals, ShiftStateBits) {
  EXPECT_EQ(ShiftToInt({}), 0);
  EXPECT_EQ(ShiftToInt({ssShift, ssCtrl}), 5);
  EXPECT_EQ(ShiftToInt({ssLeft, ssDouble}), 8 + 64);
}

} // namespace
