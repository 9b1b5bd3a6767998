// Image exports: every object of a page draws itself onto a bitmap at the
// chosen resolution, and the bitmaps are saved as image files, one per page
// or all pages one below the other in one image. TqlxJPEGExport writes JPEG.
#pragma once

#include "report/document/export_filter.h"

#include <QImage>
#include <QRect>
#include <vector>

class TBitmap;

class TqlxCustomImageExport : public TqlxCustomExportFilter {
  QLX_CLASS_INFO(TqlxCustomImageExport)
public:
  // A single image is cut at this height, with an export error that says so.
  static constexpr int MaxImageHeight = 30000;

  explicit TqlxCustomImageExport(TComponent *owner);
  explicit TqlxCustomImageExport(Unregistered tag);
  ~TqlxCustomImageExport() override;

  bool BeginExport() override;
  void BeginPage(TqlxComponent *page, int index) override;
  void ExportView(TqlxComponent *object) override;
  void EndPage(TqlxComponent *page, int index) override;
  void EndExport() override;

  int JPEGQuality() const { return jpegQuality_; }
  void SetJPEGQuality(int value) { jpegQuality_ = value; }
  bool CropImages() const { return cropImages_; }
  void SetCropImages(bool value) { cropImages_ = value; }
  bool Monochrome() const { return monochrome_; }
  void SetMonochrome(bool value) { monochrome_ = value; }
  int Dpi() const { return dpi_; }
  void SetDpi(int value) { dpi_ = value; }
  bool FilePerPage() const { return filePerPage_; }
  void SetFilePerPage(bool value) { filePerPage_ = value; }

  // The save dialog's filter text and the images' extension.
  virtual QString ImageFileFilter() const = 0;
  virtual QString ImageExtension() const = 0;

  // Run-time state.
  double Scale() const { return scale_; }
  int PageCounter() const { return pageCounter_; }

protected:
  // Writes image to the file of the current page (or of the single image);
  // suffix is "." and the page number with FilePerPage, empty otherwise.
  virtual void WriteImageFile(const QImage &image, const QString &suffix) = 0;
  // FileName with suffix before the image extension (in place of its own).
  QString ImageFileName(const QString &suffix) const;

private:
  bool TargetsWritable();
  int PagesToExport() const;
  void CompleteImage();
  void DropImages();

  int jpegQuality_ = 90;
  bool cropImages_ = false;
  bool monochrome_ = false;
  int dpi_ = 96;
  bool filePerPage_ = true;

  double scale_ = 1;
  int pageCounter_ = 0;
  int pageShift_ = 0;
  // Pages left out of a single image that reached MaxImageHeight.
  int pagesCut_ = 0;
  // Device pixels of the whole image; empty while no object counted.
  int usedLeft_ = 0, usedTop_ = 0, usedRight_ = 0, usedBottom_ = 0;
  std::unique_ptr<TBitmap> bitmap_;      // the page being drawn
  std::vector<QImage> pageImages_;       // the pages of a single image so far
  bool exporting_ = false;
};

class TqlxJPEGExport : public TqlxCustomImageExport {
  QLX_CLASS_INFO(TqlxJPEGExport)
public:
  explicit TqlxJPEGExport(TComponent *owner) : TqlxCustomImageExport(owner) {}
  explicit TqlxJPEGExport(Unregistered tag) : TqlxCustomImageExport(tag) {}

  QString FilterDescription() const override;
  // The options dialog installed by the dialogs' library; OK without one.
  int ShowSettingsDialog() override;
  QString ImageFileFilter() const override;
  QString ImageExtension() const override { return QStringLiteral(".jpg"); }

protected:
  void WriteImageFile(const QImage &image, const QString &suffix) override;
};

// The options dialog with the save dialog: the modal result, 1 for OK.
using TqlxImageExportDialogRunner = int (*)(TqlxCustomImageExport &filter);
void SetImageExportDialogRunner(TqlxImageExportDialogRunner runner);
