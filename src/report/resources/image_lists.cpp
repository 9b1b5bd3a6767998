// The store's image lists: built-in picture strips (resources/images/*.png,
// embedded at build time) cut into tiles on first use.
#include "platform/graphics/bitmap.h"
#include "report/resources/resources.h"

#include <QImage>
#include <memory>
#include <string_view>

namespace qlx::embedded {
extern const std::string_view DesgnButtonsStrip;
extern const std::string_view PreviewButtonsStrip;
extern const std::string_view ObjectButtonsStrip;
extern const std::string_view WizardButtonsStrip;
} // namespace qlx::embedded

namespace {

// The strip as a bitmap whose transparent colour is its bottom-left pixel; an
// empty bitmap when the bytes are no PNG picture.
std::unique_ptr<TBitmap> StripBitmap(std::string_view png) {
  auto bitmap = std::make_unique<TBitmap>();
  QImage image;
  if (image.loadFromData(reinterpret_cast<const uchar *>(png.data()), int(png.size()), "PNG"))
    bitmap->SetImage(image);
  return bitmap;
}

} // namespace

TImageList &TqlxResources::DesgnButtonsList() {
  if (desgnButtons_.Count() == 0) {
    // The disabled twins are cut from the same strip and must stay parallel.
    disabledButtons_.Clear();
    SetDesgnButtons(StripBitmap(qlx::embedded::DesgnButtonsStrip).get(), false);
  }
  return desgnButtons_;
}

TImageList &TqlxResources::DisabledButtonsList() {
  DesgnButtonsList();
  return disabledButtons_;
}

TImageList &TqlxResources::PreviewButtonsList() {
  if (previewButtons_.Count() == 0)
    SetPreviewButtons(StripBitmap(qlx::embedded::PreviewButtonsStrip).get(), false);
  return previewButtons_;
}

TImageList &TqlxResources::ObjectButtonsList() {
  if (objectButtons_.Count() == 0)
    SetObjectButtons(StripBitmap(qlx::embedded::ObjectButtonsStrip).get(), false);
  return objectButtons_;
}

TImageList &TqlxResources::WizardButtonsList() {
  if (wizardButtons_.Count() == 0)
    SetWizardButtons(StripBitmap(qlx::embedded::WizardButtonsStrip).get(), false);
  return wizardButtons_;
}

void TqlxResources::SetDesgnButtons(TBitmap *bitmap, bool replace) {
  if (replace) {
    desgnButtons_.Clear();
    disabledButtons_.Clear();
  }
  SliceBitmapToImageLists(bitmap, desgnButtons_.Width(), desgnButtons_.Height(), &disabledButtons_, desgnButtons_);
}

void TqlxResources::SetPreviewButtons(TBitmap *bitmap, bool replace) {
  if (replace)
    previewButtons_.Clear();
  SliceBitmapToImageLists(bitmap, previewButtons_.Width(), previewButtons_.Height(), nullptr, previewButtons_);
}

void TqlxResources::SetObjectButtons(TBitmap *bitmap, bool replace) {
  if (replace)
    objectButtons_.Clear();
  SliceBitmapToImageLists(bitmap, objectButtons_.Width(), objectButtons_.Height(), nullptr, objectButtons_);
}

void TqlxResources::SetWizardButtons(TBitmap *bitmap, bool replace) {
  if (replace)
    wizardButtons_.Clear();
  SliceBitmapToImageLists(bitmap, wizardButtons_.Width(), wizardButtons_.Height(), nullptr, wizardButtons_);
}
