// The barcode, check box and gradient objects as scripts see them: their
// enumerations by name, set on the objects, and the objects as views.
#include "binding_test_support.h"

#include "objects/barcode/barcode_view.h"
#include "objects/check_box_view.h"
#include "objects/gradient_view.h"

#include <gtest/gtest.h>

namespace {

TEST(AddOnObjectBindings, ScriptsSetTheEnumeratedPropertiesByName) {
  qlx::test::TBoundScript host;
  TqlxBarCodeView barcode(nullptr);
  TqlxGradientView gradient(nullptr);
  TqlxCheckBoxView box(nullptr);
  // The script works on these stack objects themselves, under the names given here, so what the
  // program assigns can be read back through the C++ getters afterwards.
  host.Script().AddObject("Barcode1", &barcode);
  host.Script().AddObject("Gradient1", &gradient);
  host.Script().AddObject("CheckBox1", &box);
  ASSERT_EQ(host.Run("begin\n"
                     "  Barcode1.BarType := bcCodeUPC_E1; Barcode1.Rotation := 270;\n"
                     "  Gradient1.Style := gsHorizCenter;\n"
                     "  CheckBox1.CheckStyle := csPlus; CheckBox1.UncheckStyle := usMinus;\n"
                     "  Barcode1.Tag := bcCodeEAN128C;\n"
                     "  WriteLn(Barcode1 is TqlxView);\n"
                     "end."),
            "");
  // An empty result from Run only means that the program compiled; an assignment refused while it
  // ran shows up here instead.
  ASSERT_EQ(host.RunError(), "");
  EXPECT_EQ(barcode.BarType(), bcCodeUPC_E1);
  EXPECT_EQ(barcode.Rotation(), 270);
  EXPECT_EQ(gradient.Style(), gsHorizCenter);
  EXPECT_EQ(box.CheckStyle(), csPlus);
  EXPECT_EQ(box.UncheckStyle(), usMinus);
  // Tag is a plain number, not an enumerated property, so the constant arrives as its ordinal:
  // bcCodeEAN128C reads back as 22.
  EXPECT_EQ(barcode.Tag(), 22);
  EXPECT_EQ(host.Output(), "True\n");
}

} // namespace
