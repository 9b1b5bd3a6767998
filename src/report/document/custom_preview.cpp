// The preview control and window interfaces and the window class variable.
#include "report/document/custom_preview.h"

#include "platform/rtl/property_metadata.h"
#include "report/document/report.h"

namespace {
// Keeps the factory for preview windows and tells the report when its window is destroyed.
TqlxPreviewFormClass previewFormClass = nullptr;
}

TqlxPreviewFormClass PreviewFormClass() { return previewFormClass; }
void SetPreviewFormClass(TqlxPreviewFormClass value) { previewFormClass = value; }

const TClassInfo &TqlxCustomPreview::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxCustomPreview, TComponent>("TqlxCustomPreview").Abstract();
  return info;
}

TqlxCustomPreviewForm::~TqlxCustomPreviewForm() {
  // When the report goes first, ForgetReport clears report_, and this test then skips the call to
  // it.
  if (report_)
    report_->PreviewFormGone(this);
}
