// TqlxHTMLExport: the export filter that writes a prepared report as HTML in
// UTF-8: the objects laid on the export grid and written as one table per
// page, a CSS class per cell style, pictures as image files, anchors per
// page, optionally one file per page and a two-frame page navigator.
#pragma once

#include "report/document/export_filter.h"

#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TBitmap;
class TStringList;
class TqlxIEMatrix;
class TqlxIEMObject;
class TqlxLineSink;

class TqlxHTMLExport : public TqlxCustomExportFilter {
  QLX_CLASS_INFO(TqlxHTMLExport)
public:
  explicit TqlxHTMLExport(TComponent *owner);
  explicit TqlxHTMLExport(Unregistered tag);
  ~TqlxHTMLExport() override;

  QString FilterDescription() const override;
  // The options dialog installed by the dialogs' library; OK without one.
  int ShowSettingsDialog() override;
  bool BeginExport() override;
  void BeginPage(TqlxComponent *page, int index) override;
  void ExportView(TqlxComponent *object) override;
  void EndPage(TqlxComponent *page, int index) override;
  void EndExport() override;

  static QString FileFilter();
  static QString DefaultExtension();

  // Every file the last export wrote.
  const QStringList &WrittenFiles() const { return writtenFiles_; }
  // Where pictures and page files go (ends with "/"), and how a page links to them.
  QString PicturesFolder() const;
  QString PicturesLinkPrefix() const;

  // --- Published ---------------------------------------------------------------------
  bool OpenAfterExport() const { return openAfterExport_; }
  void SetOpenAfterExport(bool value) { openAfterExport_ = value; }
  bool FixedWidth() const { return fixedWidth_; }
  void SetFixedWidth(bool value) { fixedWidth_ = value; }
  bool ExportPictures() const { return exportPictures_; }
  void SetExportPictures(bool value) { exportPictures_ = value; }
  bool PicsInSameFolder() const { return picsInSameFolder_; }
  void SetPicsInSameFolder(bool value) { picsInSameFolder_ = value; }
  bool ExportStyles() const { return exportStyles_; }
  void SetExportStyles(bool value) { exportStyles_ = value; }
  bool Navigator() const { return navigator_; }
  void SetNavigator(bool value) { navigator_ = value; }
  bool Multipage() const { return multipage_; }
  void SetMultipage(bool value) { multipage_ = value; }
  bool MozillaFrames() const { return mozillaFrames_; }
  void SetMozillaFrames(bool value) { mozillaFrames_ = value; }
  bool UseJpeg() const { return useJpeg_; }
  // True also clears UseGif.
  void SetUseJpeg(bool value);
  bool UseGif() const { return useGif_; }
  // True also clears UseJpeg.
  void SetUseGif(bool value);
  bool AbsLinks() const { return absLinks_; }
  void SetAbsLinks(bool value) { absLinks_ = value; }
  bool Background() const { return background_; }
  void SetBackground(bool value) { background_ = value; }
  bool Centered() const { return centered_; }
  void SetCentered(bool value) { centered_ = value; }
  bool EmptyLines() const { return emptyLines_; }
  void SetEmptyLines(bool value) { emptyLines_ = value; }
  TStringList *HTMLDocumentBegin() const { return documentBegin_.get(); }
  void SetHTMLDocumentBegin(TStringList *value);
  TStringList *HTMLDocumentBody() const { return documentBody_.get(); }
  void SetHTMLDocumentBody(TStringList *value);
  TStringList *HTMLDocumentEnd() const { return documentEnd_.get(); }
  void SetHTMLDocumentEnd(TStringList *value);

private:
  void Init();
  QString ExportName() const;   // the file name without folder and extension
  QString ExportFolder() const; // the file's folder, ending with "/"
  QString Title() const;
  QString PictureExtension() const;
  // Saves bitmap as PicturesFolder + name + extension; false (reported) when it failed.
  bool SavePicture(TBitmap &bitmap, const QString &name);
  // The folder of pictures and pages, made now with make; false (reported) when it cannot be made.
  bool PicturesFolderUsable(bool make);
  // Runs write in the report's error guard.
  void Guarded(const std::function<void()> &write);
  void WriteDocument(const QString &fileName);
  void WritePage(TqlxLineSink &sink);
  void WriteStyles(TqlxLineSink &sink);
  // cells: the size of the object's cells a piece of a picture fits into;
  // empty for a whole object, which keeps its picture's size.
  QByteArray CellContent(TqlxIEMObject &object, const QSize &cells);
  // The place (from 1) among the pages written of the report's page number
  // page, 0 for a page the page range leaves out.
  int WrittenPosition(int page) const;
  void WriteNavigator(const QString &fileName);
  void WriteFrameset(const QString &fileName);

  bool openAfterExport_ = false;
  bool fixedWidth_ = true;
  bool exportPictures_ = true;
  bool picsInSameFolder_ = false;
  bool exportStyles_ = true;
  bool navigator_ = false;
  bool multipage_ = false;
  bool mozillaFrames_ = false;
  bool useJpeg_ = true;
  bool useGif_ = false;
  bool absLinks_ = false;
  bool background_ = false;
  bool centered_ = false;
  bool emptyLines_ = true;
  std::unique_ptr<TStringList> documentBegin_, documentBody_, documentEnd_;

  // One export.
  std::unique_ptr<TqlxIEMatrix> grid_;
  int pageCounter_ = 0;
  int pictureCounter_ = 0;
  // The report's page numbers the page range selects, in the order written;
  // empty when every page is written.
  std::vector<int> writtenPages_;
  std::unique_ptr<TBitmap> backgroundBitmap_;
  bool backgroundDrawn_ = false;
  QStringList writtenFiles_;
};

// The options dialog with the save dialog: the modal result, 1 for OK.
using TqlxHTMLExportDialogRunner = int (*)(TqlxHTMLExport &filter);
void SetHTMLExportDialogRunner(TqlxHTMLExportDialogRunner runner);
