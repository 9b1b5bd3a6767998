// The concrete test view's metadata.
#include "view_support.h"

#include "platform/rtl/property_metadata.h"
#include "report/data/data_set.h"

namespace qlx::test {

// The metadata is a function-local static, built on the first call and shared by all later ones,
// so callers may keep the reference and compare its address.
const TClassInfo &TTestView::StaticClassInfo() {
  using T = TTestView;
  // Default and TypeName apply to the property registered just before them, so a new property must
  // not be slipped in between. The getters and setters come from TqlxView; this class only
  // publishes them under the names used in the XML.
  static const TClassInfo info = TClassBuilder<T, TqlxView>("TTestView")
                                     .Property("BrushStyle", &T::BrushStyle, &T::SetBrushStyle)
                                     .Default(bsSolid)
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Default(clTransparent)
                                     .Property("Cursor", &T::Cursor, &T::SetCursor)
                                     .Default(0)
                                     .Property("DataField", &T::DataField, &T::SetDataField)
                                     .Property("DataSet", &T::DataSet, &T::SetDataSet)
                                     .Property("DataSetName", &T::DataSetName, &T::SetDataSetName)
                                     .Property("Frame", &T::Frame, &T::SetFrame)
                                     .Property("TagStr", &T::TagStr, &T::SetTagStr)
                                     .Property("URL", &T::URL, &T::SetURL);
  return info;
}

} // namespace qlx::test
