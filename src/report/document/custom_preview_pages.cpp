// The prepared-page store and outline interfaces: the outline the store's base
// makes, and the class variables.
#include "report/document/custom_preview_pages.h"

#include "platform/rtl/property_metadata.h"

namespace {
// Keeps the factories for page stores and outlines, and lets each new store make its own outline.
TqlxPreviewPagesClass previewPagesClass = nullptr;
TqlxOutlineClass outlineClass = nullptr;
} // namespace

TqlxPreviewPagesClass PreviewPagesClass() { return previewPagesClass; }
void SetPreviewPagesClass(TqlxPreviewPagesClass value) { previewPagesClass = value; }
TqlxOutlineClass OutlineClass() { return outlineClass; }
void SetOutlineClass(TqlxOutlineClass value) { outlineClass = value; }

TqlxCustomPreviewPages::TqlxCustomPreviewPages(TqlxReport *report) : report_(report) {
  // Read once, at construction: a class installed later gives this store no outline. The derived
  // store is not yet constructed, so the outline class may keep the pointer but must not call the
  // store's virtual methods.
  if (outlineClass)
    outline_ = outlineClass(this);
}

TqlxCustomPreviewPages::~TqlxCustomPreviewPages() = default;

const TClassInfo &TqlxCustomOutline::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxCustomOutline, TPersistent>("TqlxCustomOutline").Abstract();
  return info;
}
