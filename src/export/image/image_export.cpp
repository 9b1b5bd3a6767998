// Painting prepared pages onto bitmaps and saving them as JPEG files.
#include "export/image/image_export.h"

#include "export/export_errors.h"
#include "export/export_file.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/held_pixels.h"
#include "platform/forms/ui_services.h"
#include "platform/graphics/jpeg_codec.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_lists.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/objects/report_page.h"
#include "report/objects/view.h"
#include "report/resources/resources.h"
#include "report/text/page_list.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

TqlxImageExportDialogRunner imageDialogRunner = nullptr;

// The resolution the report's pixels are measured in.
constexpr double ReportPixelsPerInch = 96;

} // namespace

void SetImageExportDialogRunner(TqlxImageExportDialogRunner runner) { imageDialogRunner = runner; }

const TClassInfo &TqlxCustomImageExport::StaticClassInfo() {
  using T = TqlxCustomImageExport;
  static const TClassInfo info = TClassBuilder<T, TqlxCustomExportFilter>("TqlxCustomImageExport").Abstract();
  return info;
}

const TClassInfo &TqlxJPEGExport::StaticClassInfo() {
  using T = TqlxJPEGExport;
  static const TClassInfo info = TClassBuilder<T, TqlxCustomImageExport>("TqlxJPEGExport")
                                     .Property("JPEGQuality", &T::JPEGQuality, &T::SetJPEGQuality)
                                     .Default(90)
                                     .Property("CropImages", &T::CropImages, &T::SetCropImages)
                                     .Default(false)
                                     .Property("Monochrome", &T::Monochrome, &T::SetMonochrome)
                                     .Default(false)
                                     .Property("Dpi", &T::Dpi, &T::SetDpi)
                                     .Default(96)
                                     .Property("FilePerPage", &T::FilePerPage, &T::SetFilePerPage)
                                     .Default(true);
  return info;
}

TqlxCustomImageExport::TqlxCustomImageExport(TComponent *owner) : TqlxCustomExportFilter(owner) {}

TqlxCustomImageExport::TqlxCustomImageExport(Unregistered tag) : TqlxCustomExportFilter(tag) {}

TqlxCustomImageExport::~TqlxCustomImageExport() = default;

bool TqlxCustomImageExport::BeginExport() {
  CurrentPageOnly = false;
  pageCounter_ = 0;
  pageShift_ = 0;
  pagesCut_ = 0;
  DropImages();
  if (FileName().isEmpty())
    return false;
  if (dpi_ <= 0) {
    ReportExportError(Report(), QStringLiteral("The image resolution must be positive; %1 dpi is not").arg(dpi_));
    return false;
  }
  if (!DefaultPath().isEmpty() && QFileInfo(FileName()).fileName() == FileName())
    SetFileName(QDir(DefaultPath()).filePath(FileName()));
  if (!TargetsWritable())
    return false;
  scale_ = dpi_ / ReportPixelsPerInch;
  exporting_ = true;
  return true;
}

// The chosen name is refused as every export refuses it; then the names
// written are checked, all before the first is written: a file per page writes
// "x.1.jpg", "x.2.jpg" and so on, never "x.jpg", and one image takes the
// image extension in place of the chosen one ("x.jpeg" is written as "x.jpg").
// So an unwritable one stops the export before it leaves some pages behind.
bool TqlxCustomImageExport::TargetsWritable() {
  if (!ExportTargetWritable(Report(), FileName()))
    return false;
  if (!filePerPage_)
    return ExportTargetWritable(Report(), ImageFileName(QString()));
  const int pages = PagesToExport();
  for (int n = 1; n <= pages; ++n)
    if (!ExportTargetWritable(Report(), ImageFileName(QLatin1Char('.') + QString::number(n))))
      return false;
  return true;
}

// The pages of the prepared report the page range selects (as the export
// driver feeds them), none for a range beyond the last page; one for pages
// fed without a prepared report.
int TqlxCustomImageExport::PagesToExport() const {
  TqlxCustomPreviewPages *prepared = Report() ? Report()->PreviewPages() : nullptr;
  const int count = prepared ? prepared->PageCount() : 0;
  if (count <= 0)
    return 1;
  if (PageRange.trimmed().isEmpty())
    return count;
  TStringList selected;
  ParsePageList(PageRange, selected, count);
  QSet<QString> distinct;
  for (int i = 0; i < selected.Count(); ++i)
    distinct.insert(selected.Strings(i));
  return int(distinct.size());
}

void TqlxCustomImageExport::BeginPage(TqlxComponent *page, int) {
  if (!exporting_)
    return;
  ++pageCounter_;
  // Pages below the height limit of a single image would only be cut away.
  if (!filePerPage_ && pageShift_ >= MaxImageHeight) {
    ++pagesCut_;
    return;
  }
  const int width = std::max(1, HeldPixels(page->Width() * scale_));
  const int height = std::max(1, HeldPixels(page->Height() * scale_));
  try {
    bitmap_ = std::make_unique<TBitmap>();
    bitmap_->SetPixelFormat(pf24bit);
    bitmap_->SetSize(width, height);
  } catch (const Exception &error) { // too many pixels at this resolution: the page is left out
    bitmap_.reset();
    ReportExportError(Report(), error.Message());
    return;
  }
  bitmap_->Canvas()->Brush()->SetColor(clWhite);
  bitmap_->Canvas()->FillRect(TRect(0, 0, width, height));
  if (filePerPage_ || pageCounter_ == 1) {
    usedLeft_ = usedTop_ = std::numeric_limits<int>::max();
    usedRight_ = usedBottom_ = 0;
  }
}

void TqlxCustomImageExport::ExportView(TqlxComponent *object) {
  auto *view = dynamic_cast<TqlxView *>(object);
  if (!bitmap_ || !view || !view->Printable())
    return;
  if (view->Name() != QLatin1String("_pagebackground")) {
    // A line drawn up or to the left keeps a negative width or height: its
    // area runs from the lesser to the greater of its two corners.
    const double left = std::min(view->AbsLeft(), view->AbsLeft() + view->Width());
    const double top = std::min(view->AbsTop(), view->AbsTop() + view->Height());
    const double right = left + std::abs(view->Width()), bottom = top + std::abs(view->Height());
    usedLeft_ = std::min(usedLeft_, HeldPixels(left * scale_));
    usedTop_ = std::min(usedTop_, HeldPixels(top * scale_) + pageShift_);
    usedRight_ = std::max(usedRight_, HeldPixels(right * scale_) + 1);
    usedBottom_ = std::max(usedBottom_, HeldPixels(bottom * scale_) + pageShift_ + 1);
  }
  view->Draw(bitmap_->Canvas(), scale_, scale_, 0, 0);
}

void TqlxCustomImageExport::EndPage(TqlxComponent *, int) {
  if (!bitmap_)
    return;
  if (filePerPage_) {
    pageImages_.push_back(bitmap_->Image());
    bitmap_.reset();
    CompleteImage();
    return;
  }
  pageImages_.push_back(bitmap_->Image());
  pageShift_ += pageImages_.back().height();
  bitmap_.reset();
}

void TqlxCustomImageExport::EndExport() {
  if (exporting_ && !filePerPage_ && !pageImages_.empty() && !Failed)
    CompleteImage();
  DropImages();
  exporting_ = false;
}

void TqlxCustomImageExport::DropImages() {
  bitmap_.reset();
  pageImages_.clear();
}

// The pages drawn so far, one below the other (a single image stops at
// MaxImageHeight), cropped to the objects' area, saved and dropped.
void TqlxCustomImageExport::CompleteImage() {
  int width = 0, height = 0;
  for (const QImage &page : pageImages_) {
    width = std::max(width, page.width());
    height += page.height();
  }
  const int fullHeight = height;
  if (!filePerPage_)
    height = std::min(height, MaxImageHeight);
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    int y = 0;
    for (const QImage &page : pageImages_) {
      painter.drawImage(0, y, page);
      y += page.height();
    }
  }
  pageImages_.clear();
  if (cropImages_) {
    // When nothing but the background was drawn the whole image stays.
    if (usedRight_ > usedLeft_ && usedBottom_ > usedTop_) {
      const QRect used = QRect(usedLeft_, usedTop_, usedRight_ - usedLeft_, usedBottom_ - usedTop_);
      image = image.copy(used.intersected(image.rect()));
    }
  }
  if (monochrome_)
    image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).convertToFormat(QImage::Format_RGB32);
  try {
    WriteImageFile(image, filePerPage_ ? QLatin1Char('.') + QString::number(pageCounter_) : QString());
  } catch (const Exception &error) {
    ReportExportError(Report(), error.Message());
  } catch (const std::exception &error) {
    ReportExportError(Report(), QString::fromUtf8(error.what()));
  }
  if (fullHeight > height || pagesCut_ > 0)
    ReportExportError(Report(), QStringLiteral("The image is cut at %1 pixels: %2 pixels and %3 more pages did not "
                                               "fit; export one file per page to keep them")
                                    .arg(MaxImageHeight)
                                    .arg(fullHeight - height)
                                    .arg(pagesCut_));
}

QString TqlxCustomImageExport::ImageFileName(const QString &suffix) const {
  const QFileInfo target(FileName());
  QString base = target.fileName();
  const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
  if (dot > 0)
    base.truncate(dot);
  return target.dir().filePath(base + suffix + ImageExtension());
}

QString TqlxJPEGExport::FilterDescription() const { return qlxResources().Get(QStringLiteral("JPEGexport")); }

QString TqlxJPEGExport::ImageFileFilter() const { return qlxResources().Get(QStringLiteral("JPEGexportFilter")); }

int TqlxJPEGExport::ShowSettingsDialog() { return imageDialogRunner ? imageDialogRunner(*this) : IDOK; }

void TqlxJPEGExport::WriteImageFile(const QImage &image, const QString &suffix) {
  const AnsiString data = EncodeJpeg(image, JPEGQuality(), Monochrome(), Dpi());
  SaveExportFile(ImageFileName(suffix), QByteArray(data.data(), qsizetype(data.size())));
}
