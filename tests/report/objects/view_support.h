// A concrete view for the tests: publishes what the view base leaves to its
// descendants (fill, frame, cursor, tag and hyperlink texts, data binding).
#pragma once

#include "report/objects/view.h"

namespace qlx::test {

class TTestView : public TqlxView {
  QLX_CLASS_INFO(TTestView)
public:
  using TqlxView::TqlxView;
};

} // namespace qlx::test
