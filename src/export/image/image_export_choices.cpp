// The options of the image export as its dialog shows them.
#include "export/image/image_export_choices.h"

#include "export/image/image_export.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"

namespace {

// A resolution beyond this makes page bitmaps of billions of pixels.
constexpr int MaxDpi = 2400;

// An empty result means the text is accepted. The number is parsed before the range is tested, and
// both bounds are allowed: for JPEG quality "0" gives "JPEG quality must be from 1 to 100", while
// "abc" gives the invalid integer message.
QString RangeError(const QString &text, int low, int high, const QString &what) {
  int value = 0;
  if (!TryStrToInt(text, value))
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
  if (value < low || value > high)
    return QStringLiteral("%1 must be from %2 to %3").arg(what).arg(low).arg(high);
  return {};
}

} // namespace

TqlxImageExportChoices LoadImageExportChoices(const TqlxCustomImageExport &filter) {
  TqlxImageExportChoices choices;
  choices.PageRange = LoadPageRangeChoice(filter);
  choices.Quality = QString::number(filter.JPEGQuality());
  choices.Resolution = QString::number(filter.Dpi());
  // The type of the filter decides this, so it also holds for classes derived from TqlxJPEGExport.
  choices.QualityEnabled = dynamic_cast<const TqlxJPEGExport *>(&filter) != nullptr;
  choices.Crop = filter.CropImages();
  choices.Monochrome = filter.Monochrome();
  choices.SeparateFiles = filter.FilePerPage();
  return choices;
}

QString ImageExportChoicesError(const TqlxImageExportChoices &choices) {
  // Quality is checked even when QualityEnabled is false, so its text must stay a valid number for
  // the other image kinds too. Only the first error is returned.
  QString error = RangeError(choices.Quality, 1, 100, QStringLiteral("JPEG quality"));
  if (error.isEmpty())
    error = RangeError(choices.Resolution, 1, MaxDpi, QStringLiteral("Resolution"));
  return error;
}

void StoreImageExportChoices(const TqlxImageExportChoices &choices, TqlxCustomImageExport &filter) {
  // Both texts are checked before the first setter runs, so a refused choice leaves the filter
  // unchanged.
  if (const QString error = ImageExportChoicesError(choices); !error.isEmpty())
    throw EConvertError(error);
  filter.SetJPEGQuality(StrToInt(choices.Quality));
  filter.SetDpi(StrToInt(choices.Resolution));
  filter.SetCropImages(choices.Crop);
  filter.SetMonochrome(choices.Monochrome);
  filter.SetFilePerPage(choices.SeparateFiles);
  StorePageRangeChoice(choices.PageRange, filter);
}

int FinishImageExportDialog(const TqlxImageExportChoices &choices, TqlxCustomImageExport &filter) {
  // Refused choices throw here, before the save dialog appears. Accepted ones stay in the filter
  // even when that dialog is cancelled.
  StoreImageExportChoices(choices, filter);
  return AskExportFileName(filter, filter.ImageFileFilter(), filter.ImageExtension());
}
