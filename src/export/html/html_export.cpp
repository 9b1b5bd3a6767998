// The HTML export filter: options, files and folders, the grid settings and
// the pages written from the grid.
#include "export/html/html_export.h"

#include "export/export_colors.h"
#include "export/export_errors.h"
#include "export/export_file.h"
#include "export/grid/alignment_name.h"
#include "export/grid/export_matrix.h"
#include "export/html/html_text.h"
#include "export/image/gif_writer.h"
#include "export/line_sink.h"
#include "platform/forms/ui_services.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/jpeg_codec.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "report/data/report_options.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/resources/progress_form.h"
#include "report/resources/resources.h"
#include "report/text/page_list.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {

// Turns a report into HTML by filling one layout grid and walking it once per document.
// BeginExport checks the target and sets up the grid, ExportView puts objects on it, and EndPage
// either writes and clears it for a page file or leaves the pages to collect until EndExport
// writes them together. WritePage reads the prepared grid row by row and calls CellContent, which
// saves pictures as it meets them. A null grid_ means that no export is running, and file writing
// goes through Guarded, so a failure is reported and the export goes on.
TqlxHTMLExportDialogRunner htmlDialogRunner = nullptr;

const char *const Generator = "<meta name=Generator content=\"Quillax 4.0 https://quillax.example/designer\">";

int Rounded(double value) { return int(Round(value)); }

QByteArray Number(Int64 value) { return QByteArray::number(value); }

// CSS keywords ignore case, so the capitals do no harm. Any alignment other than bottom or center
// counts as top.
const char *VerticalName(TqlxVAlign align) {
  switch (align) {
  case vaBottom:
    return "Bottom";
  case vaCenter:
    return "Middle";
  default:
    return "Top";
  }
}

// The CSS pixels of a font's em. A negative height is the em, written by its
// point size; a positive one is the character cell (as the preview draws it),
// whose em is smaller by the face's leading: its point size would be negative.
int FontPixels(const TFont &font) {
  // CSS counts 96 pixels and 72 points to the inch: 10 points give 13.33, written as 13px.
  if (font.Height() < 0)
    return Rounded(font.Size() * 96.0 / 72);
  // The em is in pixels of the font's own resolution, so 20 at 120 per inch become 16. At least 1
  // keeps tiny text from getting size 0.
  return std::max(1, Rounded(FontEmPixels(font) * 96.0 / font.PixelsPerInch()));
}

// A relative link with its path parts percent-encoded, or an absolute one as a file URL.
QByteArray LinkText(const QString &path) {
  if (QDir::isAbsolutePath(path))
    return HtmlText(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
  // The slash stays as the separator while a space, "#" or ":" in a name is encoded, so "a
  // b.files/" becomes "a%20b.files/" and no part of a name reads as a fragment or a scheme.
  return HtmlText(QString::fromUtf8(QUrl::toPercentEncoding(path, "/")));
}

// The widths of the columns and the heights of the rows as the tables give them.
int ColumnPixels(const TqlxIEMatrix &grid, int column) {
  // Positions are edges, so n of them bound n - 1 columns, and column + 1 must still be a valid
  // position.
  return Rounded(grid.ColumnPos(column + 1) - grid.ColumnPos(column));
}
int RowPixels(const TqlxIEMatrix &grid, int row) {
  // The height is divided by 1.03, so 20.6 gives 20 pixels. A row never gets less than 1, while a
  // narrow column may round to 0.
  return std::max(1, Rounded((grid.RowPos(row + 1) - grid.RowPos(row)) / 1.03));
}
// Adds up the rounded widths instead of rounding the sum, to match the cells WritePage writes: two
// columns of 10.4 give 20, not 21. A span reaching past the last edge is cut there.
int CellsWidth(const TqlxIEMatrix &grid, int column, int span) {
  int width = 0;
  for (int i = column; i < column + span && i + 1 < grid.Width(); ++i)
    width += ColumnPixels(grid, i);
  return width;
}
int CellsHeight(const TqlxIEMatrix &grid, int row, int span) {
  int height = 0;
  for (int i = row; i < row + span && i + 1 < grid.Height(); ++i)
    height += RowPixels(grid, i);
  return height;
}

} // namespace

void SetHTMLExportDialogRunner(TqlxHTMLExportDialogRunner runner) { htmlDialogRunner = runner; }

// Built once, on the first call. The defaults repeat the member initializers in the header, and
// the two must be changed together. UseJpeg and UseGif clear each other in their setters, so when
// both are set to true the later one wins.
const TClassInfo &TqlxHTMLExport::StaticClassInfo() {
  using T = TqlxHTMLExport;
  static const TClassInfo info =
      TClassBuilder<T, TqlxCustomExportFilter>("TqlxHTMLExport")
          .Property("OpenAfterExport", &T::OpenAfterExport, &T::SetOpenAfterExport)
          .Default(false)
          .Property("FixedWidth", &T::FixedWidth, &T::SetFixedWidth)
          .Default(true)
          .Property("ExportPictures", &T::ExportPictures, &T::SetExportPictures)
          .Default(true)
          .Property("PicsInSameFolder", &T::PicsInSameFolder, &T::SetPicsInSameFolder)
          .Default(false)
          .Property("ExportStyles", &T::ExportStyles, &T::SetExportStyles)
          .Default(true)
          .Property("Navigator", &T::Navigator, &T::SetNavigator)
          .Default(false)
          .Property("Multipage", &T::Multipage, &T::SetMultipage)
          .Default(false)
          .Property("MozillaFrames", &T::MozillaFrames, &T::SetMozillaFrames)
          .Default(false)
          .Property("UseJpeg", &T::UseJpeg, &T::SetUseJpeg)
          .Default(true)
          .Property("UseGif", &T::UseGif, &T::SetUseGif)
          .Default(false)
          .Property("AbsLinks", &T::AbsLinks, &T::SetAbsLinks)
          .Default(false)
          .Property("Background", &T::Background, &T::SetBackground)
          .Default(false)
          .Property("Centered", &T::Centered, &T::SetCentered)
          .Default(false)
          .Property("EmptyLines", &T::EmptyLines, &T::SetEmptyLines)
          .Default(true)
          .Property("HTMLDocumentBegin", &T::HTMLDocumentBegin, &T::SetHTMLDocumentBegin)
          .Property("HTMLDocumentBody", &T::HTMLDocumentBody, &T::SetHTMLDocumentBody)
          .Property("HTMLDocumentEnd", &T::HTMLDocumentEnd, &T::SetHTMLDocumentEnd);
  return info;
}

TqlxHTMLExport::TqlxHTMLExport(TComponent *owner) : TqlxCustomExportFilter(owner) { Init(); }

TqlxHTMLExport::TqlxHTMLExport(Unregistered tag) : TqlxCustomExportFilter(tag) { Init(); }

// Shared by both constructors. The begin text leaves the head open, because WritePage adds the
// title and styles and then closes it; a text put in its place must leave it open too. The body
// text starts empty.
void TqlxHTMLExport::Init() {
  documentBegin_ = std::make_unique<TStringList>();
  documentBody_ = std::make_unique<TStringList>();
  documentEnd_ = std::make_unique<TStringList>();
  documentBegin_->Add(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"));
  documentBegin_->Add(QStringLiteral("<html><head>"));
  // Must agree with WritePage, which converts the texts with toUtf8.
  documentBegin_->Add(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"));
  documentBegin_->Add(QString::fromLatin1(Generator));
  documentEnd_->Add(QStringLiteral("</body></html>"));
}

// Defined here because the header only forward-declares the types its unique_ptr members own, and
// deleting them needs the full types.
TqlxHTMLExport::~TqlxHTMLExport() = default;

// These setters fill the filter's own list and do not keep the pointer passed in, so a list
// obtained from a getter stays the same object.
void TqlxHTMLExport::SetHTMLDocumentBegin(TStringList *value) { documentBegin_->Assign(value); }
void TqlxHTMLExport::SetHTMLDocumentBody(TStringList *value) { documentBody_->Assign(value); }
void TqlxHTMLExport::SetHTMLDocumentEnd(TStringList *value) { documentEnd_->Assign(value); }

// Setting false leaves the other format alone, so both can be off; pictures are then written as
// BMP.
void TqlxHTMLExport::SetUseJpeg(bool value) {
  useJpeg_ = value;
  if (value)
    useGif_ = false;
}

void TqlxHTMLExport::SetUseGif(bool value) {
  useGif_ = value;
  if (value)
    useJpeg_ = false;
}

QString TqlxHTMLExport::FilterDescription() const { return qlxResources().Get(QStringLiteral("HTMLexport")); }
QString TqlxHTMLExport::FileFilter() { return qlxResources().Get(QStringLiteral("8210")); }
QString TqlxHTMLExport::DefaultExtension() { return qlxResources().Get(QStringLiteral("8211")); }
int TqlxHTMLExport::ShowSettingsDialog() { return htmlDialogRunner ? htmlDialogRunner(*this) : IDOK; }

// Backslashes are turned first, since Qt splits paths at "/" outside Windows. Just the last
// extension goes: "a.b.html" gives "a.b".
QString TqlxHTMLExport::ExportName() const {
  return QFileInfo(QString(FileName()).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
}

// A bare file name has the path ".", which gives "./".
QString TqlxHTMLExport::ExportFolder() const {
  const QString path = QFileInfo(QString(FileName()).replace(QLatin1Char('\\'), QLatin1Char('/'))).path();
  return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// With pictures in the same folder this is a name prefix and not a folder: "out/report." and
// "img0" make "out/report.img0.jpg".
QString TqlxHTMLExport::PicturesFolder() const {
  if (picsInSameFolder_)
    return ExportFolder() + ExportName() + QLatin1Char('.');
  return ExportFolder() + ExportName() + QStringLiteral(".files/");
}

// The order of the tests matters. Pages and pictures of a multi-page export lie in one folder and
// need no prefix, and the same holds for the navigator's main.html. AbsLinks is tested after the
// first two cases, so it changes nothing for them.
QString TqlxHTMLExport::PicturesLinkPrefix() const {
  if (picsInSameFolder_)
    return ExportName() + QLatin1Char('.');
  if (multipage_)
    return QString();
  if (absLinks_) // the full path also for a file named relative to the working folder
    return QDir::cleanPath(QDir(ExportFolder()).absolutePath()) + QLatin1Char('/') + ExportName() +
           QStringLiteral(".files/");
  if (navigator_)
    return QString();
  return ExportName() + QStringLiteral(".files/");
}

// Empty without a report; the report's file name stands in when its options give no name.
QString TqlxHTMLExport::Title() const {
  TqlxReport *report = Report();
  if (!report)
    return QString();
  if (!report->ReportOptions()->Name().isEmpty())
    return report->ReportOptions()->Name();
  return QFileInfo(QString(report->FileName()).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
}

// Tests the formats in the same order as SavePicture, so that the extension fits the data written.
QString TqlxHTMLExport::PictureExtension() const {
  return useJpeg_ ? QStringLiteral(".jpg") : useGif_ ? QStringLiteral(".gif") : QStringLiteral(".bmp");
}

// The caller gets no result: whatever follows the throwing step inside write is skipped and the
// code after Guarded runs on. Steps that record success therefore come last inside write.
// Exceptions of other types pass through.
void TqlxHTMLExport::Guarded(const std::function<void()> &write) {
  try {
    write();
  } catch (const Exception &error) {
    ReportExportError(Report(), error.Message());
  } catch (const std::exception &error) {
    ReportExportError(Report(), QString::fromUtf8(error.what()));
  }
}

bool TqlxHTMLExport::SavePicture(TBitmap &bitmap, const QString &name) {
  const QString fileName = PicturesFolder() + name + PictureExtension();
  // The folder is made with the first picture (turned texts are pictures
  // even when no other picture is exported).
  if (!picsInSameFolder_ && !PicturesFolderUsable(true))
    return false;
  // Stays false when the guard catches an error, and the caller then leaves out the link to the
  // picture.
  bool saved = false;
  Guarded([&] {
    if (useJpeg_) {
      const AnsiString data = EncodeJpeg(bitmap.Image(), 90);
      SaveExportFile(fileName, QByteArray(data.data(), qsizetype(data.size())));
    } else if (useGif_) {
      SaveBitmapAsGIF(fileName, bitmap);
    } else {
      TMemoryStream stream;
      bitmap.SaveToStream(stream);
      SaveExportFile(fileName, QByteArray(static_cast<const char *>(stream.Memory()), qsizetype(stream.Size())));
    }
    writtenFiles_.append(fileName);
    saved = true;
  });
  return saved;
}

// The folder beside the file for pictures and pages, made now with make and
// else left to the first picture: false, with the error reported, when it
// cannot be made (a file of its name in its place).
bool TqlxHTMLExport::PicturesFolderUsable(bool make) {
  const QString folder = PicturesFolder();
  // Cleaned of its trailing slash, so that a plain file of this name is found as well.
  const QString name = QDir::cleanPath(folder);
  // mkdir makes a single level and returns false for a folder that is already there, which is why
  // isDir is asked next. Without make, a name not yet in use is good enough.
  if ((make && QDir().mkdir(folder)) || QFileInfo(name).isDir() || (!make && !QFileInfo::exists(name)))
    return true;
  ReportExportError(Report(), QStringLiteral("Cannot create folder \"%1\".%2")
                                  .arg(name, QFileInfo::exists(name) ? QStringLiteral(" Is a file") : QString()));
  return false;
}

bool TqlxHTMLExport::BeginExport() {
  writtenFiles_.clear();
  if (FileName().isEmpty())
    return false;
  // The default folder applies just to a name without any folder. The joined name is stored, so
  // the later path methods see it.
  if (!DefaultPath().isEmpty() && QFileInfo(FileName()).fileName() == FileName())
    SetFileName(QDir(DefaultPath()).filePath(FileName()));
  if (!ExportTargetWritable(Report(), FileName()))
    return false;
  // Every picture and page would fail one by one in a folder that cannot be
  // made; pages need it, pictures only once there is one.
  if (!picsInSameFolder_ && (exportPictures_ || multipage_ || navigator_) &&
      !PicturesFolderUsable(multipage_ || navigator_))
    return false;
  // BeginPage counts up before use, so page files start at 1; pictures count up after use and
  // start at img0. The picture count runs on across page files, because they share one folder and
  // equal names would overwrite each other.
  pageCounter_ = 0;
  pictureCounter_ = 0;
  // Pages are written as 1, 2, ... whatever their numbers in the report, so
  // a link to a page goes by its place among the pages written.
  writtenPages_.clear();
  TqlxCustomPreviewPages *prepared = Report() ? Report()->PreviewPages() : nullptr;
  // Walking the report's pages, and not the parsed list, gives ascending numbers without
  // duplicates. With pages 3 and 7 selected the list is {3, 7}, and a link to page 7 leads to
  // written page 2. Without a range it stays empty and links keep their numbers.
  if (prepared && !PageRange.trimmed().isEmpty()) {
    TStringList selected;
    ParsePageList(PageRange, selected, prepared->PageCount());
    for (int page = 1; page <= prepared->PageCount(); ++page)
      if (selected.IndexOf(QString::number(page)) >= 0)
        writtenPages_.push_back(page);
  }
  grid_ = std::make_unique<TqlxIEMatrix>();
  grid_->Report = Report();
  // Off for page files, where the grid is prepared anew for each page.
  grid_->ShowProgress = ShowProgress() && !multipage_;
  grid_->MergeTolerance = 0.5;
  grid_->RotatedAsPicture = true;
  grid_->JoinFrames = true;
  grid_->Background = background_;
  grid_->ExportRichText = true;
  grid_->RichAsPlainText = true;
  grid_->EmptyLines = emptyLines_;
  return true;
}

// Dropping the last background keeps it out of the next page's file when that page has none of its
// own.
void TqlxHTMLExport::BeginPage(TqlxComponent *, int) {
  ++pageCounter_;
  backgroundDrawn_ = false;
  backgroundBitmap_.reset();
}

void TqlxHTMLExport::ExportView(TqlxComponent *object) {
  auto *view = dynamic_cast<TqlxView *>(object);
  if (!grid_ || !view || (!view->Printable() && !ExportNotPrintable()))
    return;
  Guarded([&] { // a picture too large to draw, for one
    // Memos and lines go on the grid in any case; other views need ExportPictures.
    if (dynamic_cast<TqlxCustomMemoView *>(view) || dynamic_cast<TqlxCustomLineView *>(view) || exportPictures_)
      grid_->AddObject(view);
    if (view->Name() == QLatin1String("_pagebackground") && exportPictures_ && background_) {
      backgroundBitmap_ = std::make_unique<TBitmap>();
      backgroundBitmap_->SetPixelFormat(pf24bit);
      backgroundBitmap_->SetSize(std::max(1, Rounded(view->Width())), std::max(1, Rounded(view->Height())));
      // The negative offsets move the view's top left corner to the bitmap's origin.
      view->Draw(backgroundBitmap_->Canvas(), 1, 1, -view->AbsLeft(), -view->AbsTop());
      // Set after drawing, so that a failed draw leaves the page without a background picture;
      // WritePage tests this flag.
      backgroundDrawn_ = true;
    }
  });
}

void TqlxHTMLExport::EndPage(TqlxComponent *page, int index) {
  if (!grid_)
    return;
  // In a single document the page is just added to the grid, and its end later becomes a break
  // between tables.
  if (!multipage_) {
    grid_->AddPage(page, index);
    return;
  }
  // This order is needed: WritePage reads the prepared grid, and clearing it afterwards keeps this
  // page's objects out of the next file.
  grid_->Prepare();
  WriteDocument(PicturesFolder() + QString::number(pageCounter_) + QStringLiteral(".html"));
  grid_->Clear();
}

void TqlxHTMLExport::EndExport() {
  if (!grid_)
    return;
  if (!Failed && !multipage_) {
    grid_->Prepare();
    // With the navigator the export's own file name is taken by the frameset, so the content goes
    // to main.html.
    WriteDocument(navigator_ ? PicturesFolder() + QStringLiteral("main.html") : FileName());
    grid_->Clear();
  }
  if (!Failed && navigator_) {
    WriteNavigator(PicturesFolder() + QStringLiteral("nav.html"));
    WriteFrameset(FileName());
  }
  // Released after a failure too, so that later page calls find no grid and return.
  grid_.reset();
  backgroundBitmap_.reset();
  // A multi-page export without navigator writes nothing under FileName, so its first page is
  // opened instead.
  if (!Failed && openAfterExport_)
    UIServices().OpenDocument(multipage_ && !navigator_ ? PicturesFolder() + QStringLiteral("1.html") : FileName());
}

void TqlxHTMLExport::WriteDocument(const QString &fileName) {
  Guarded([&] {
    SaveExportFile(fileName, [&](QIODevice &out) {
      TqlxLineSink sink(out);
      WritePage(sink);
      // Flushed inside the callback, while out can still be written to.
      sink.Flush();
    });
    writtenFiles_.append(fileName);
  });
}

// The class number is the style's index in the grid, which WritePage writes as the object's
// StyleNo. The comment marks hide the rules from browsers that do not know the style element.
void TqlxHTMLExport::WriteStyles(TqlxLineSink &sink) {
  sink.Line("<style type=\"text/css\"><!-- ");
  sink.Line(".page_break {page-break-before: always;}");
  for (int n = 0; n < grid_->StyleCount(); ++n) {
    const TqlxIEMStyle &style = *grid_->StyleByIndex(n);
    sink.Line(".s" + Number(n) + " {");
    const TFontStyles font = style.Font.Style();
    sink << " font-family: \"" << CssString(style.Font.Name()) << "\";\r\n font-size: "
         << Number(FontPixels(style.Font)) << "px;\r\n color: " << LowerHexColor(style.Font.Color())
         << ";";
    if (font.Contains(fsBold))
      sink << " font-weight: bold;";
    sink << (font.Contains(fsItalic) ? " font-style: italic;" : " font-style: normal;");
    // Both lines go into one declaration, because a second text-decoration would replace the
    // first.
    if (font.Contains(fsUnderline) && font.Contains(fsStrikeOut))
      sink << " text-decoration: underline line-through;";
    else if (font.Contains(fsUnderline))
      sink << " text-decoration: underline;";
    else if (font.Contains(fsStrikeOut))
      sink << " text-decoration: line-through;";
    sink.EndLine();
    // clNone is no color to write as hex, so it is tested first.
    if (style.Color == clNone)
      sink.Line(" background-color: transparent;");
    else
      sink.Line(" background-color: " + LowerHexColor(style.Color) + ";");
    if (style.FrameSides != 0) {
      sink << " border-color:" << LowerHexColor(style.FrameColor) << "; border-style: solid;";
      // With a unit: a bare number is no CSS length. A side thinner than a
      // pixel keeps one, as the preview draws it; 0px would leave it out.
      const QByteArray width = Number(std::max(1, Rounded(style.FrameWidth))) + "px;";
      // Sides without a frame need an explicit zero: the solid style applies to all four, and a
      // side without a width would get the browser's medium one. A 0.4 wide frame on the left
      // alone gives 1px left and 0px for the rest.
      const QByteArray none = "0px;";
      static const struct {
        int side;
        const char *name;
      } sides[] = {{iemLeft, "left"}, {iemRight, "right"}, {iemTop, "top"}, {iemBottom, "bottom"}};
      for (const auto &side : sides)
        sink << " border-" << side.name << "-width: " << ((style.FrameSides & side.side) ? width : none);
      sink.EndLine();
    }
    sink.Line(QByteArray(" text-align: ") + HorizontalAlignName(style.HAlign) + "; vertical-align: " +
              VerticalName(style.VAlign) + ";");
    sink.Line("}");
  }
  sink.Line("--></style>");
}

QByteArray TqlxHTMLExport::CellContent(TqlxIEMObject &object, const QSize &cells) {
  QByteArray content;
  if (object.TextCell) {
    // An empty text becomes a non-breaking space, so the cell still has content.
    content = HtmlCellText(object.Memo.join(QLatin1String("\r\n")), object.AllowHTMLTags).trimmed();
    if (content.isEmpty())
      content = "&nbsp;";
  } else if (object.Image) {
    const QString name = QStringLiteral("img") + QString::number(pictureCounter_);
    // A piece of a picture cut by an object over it shrinks into its cells,
    // keeping its proportions: a larger picture would stretch the table's rows
    // and columns and move every cell beside and below it.
    double scale = 1;
    if (!cells.isEmpty())
      scale = std::min({1.0, double(cells.width()) / object.Image->Width(), double(cells.height()) / object.Image->Height()});
    // The scale changes just the size attributes, not the saved file: a 200 x 100 piece in cells
    // of 100 x 80 gets 0.5 and shows as 100 x 50. If saving fails the cell stays empty and the
    // page goes on.
    if (SavePicture(*object.Image, name))
      content = "<img src=\"" + LinkText(PicturesLinkPrefix() + name + PictureExtension()) + "\" width=\"" +
                Number(std::max(1, Rounded(object.Image->Width() * scale))) + "\" height=\"" +
                Number(std::max(1, Rounded(object.Image->Height() * scale))) + "\" alt=\"\">";
    // Counted after a failure as well, so a number is not used twice.
    ++pictureCounter_;
  }
  const QString &url = object.URL;
  if (url.isEmpty() || !IsSafeLink(url))
    return content;
  QByteArray href;
  // "@7" links to page 7 of the report. With pages 3 and 7 written it becomes "#PageN2", or
  // "2.html" among page files. Text that is no number converts to 0, which is not in the list, and
  // gives no link.
  if (url.startsWith(QLatin1Char('@'))) {
    QString page = url.mid(1);
    if (!writtenPages_.empty()) {
      const int position = WrittenPosition(page.toInt());
      // A page left out has no file or anchor; any other would be the wrong page.
      if (position == 0)
        return content;
      page = QString::number(position);
    }
    href = multipage_ ? LinkText(PicturesLinkPrefix() + page + QStringLiteral(".html")) : "#PageN" + HtmlText(page);
  } else
    href = HtmlText(url);
  return "<a href=\"" + href + "\">" + content + "</a>";
}

// Counting from 1 leaves 0 free for a page that is not found.
int TqlxHTMLExport::WrittenPosition(int page) const {
  const auto found = std::find(writtenPages_.begin(), writtenPages_.end(), page);
  return found == writtenPages_.end() ? 0 : int(found - writtenPages_.begin()) + 1;
}

void TqlxHTMLExport::WritePage(TqlxLineSink &sink) {
  TqlxIEMatrix &grid = *grid_;
  sink << documentBegin_->Text().toUtf8();
  sink.Line("<title>" + HtmlText(Title()) + "</title>");
  if (exportStyles_)
    WriteStyles(sink);
  sink.Line("</head>");
  // The tag stays open for the background attribute; the bgcolor line closes it.
  sink << "<body";
  // Each page of a multi-page export has its own background file: one name
  // for all would show the last page's background on every page.
  const QString background = QStringLiteral("backgrnd") + (multipage_ ? QString::number(pageCounter_) : QString());
  if (backgroundDrawn_ && exportPictures_ && backgroundBitmap_ && SavePicture(*backgroundBitmap_, background))
    sink.Line(" background=\"" + LinkText(PicturesLinkPrefix() + background + PictureExtension()) + "\"");
  sink.Line(" bgcolor=\"#FFFFFF\" text=\"#000000\">");
  sink << documentBody_->Text().toUtf8();
  sink.Line("<a name=\"PageN1\"></a>");

  // Kept without its closing bracket, because the tables after the first add the page_break class
  // to the same text.
  QByteArray table = "<table";
  if (fixedWidth_)
    table += " width=\"" + Number(Rounded(grid.RightEdge() - grid.LeftEdge())) + "\"";
  if (centered_)
    table += " align=\"center\"";
  table += " border=\"0\" cellspacing=\"0\" cellpadding=\"0\"";
  // A first row one pixel high carries the column widths. It is repeated in each table, so that
  // the columns line up from page to page.
  QByteArray columns = "<tr style=\"height: 1px\">";
  if (grid.Width() < 2)
    columns += "<td/>";
  for (int i = 0; i + 1 < grid.Width(); ++i)
    columns += "<td width=\"" + Number(ColumnPixels(grid, i)) + "\"/>";
  columns += "</tr>";
  sink.Line(table + ">");
  sink.Line(columns);

  std::unique_ptr<TqlxProgress> progress;
  if (ShowProgress() && !multipage_) {
    progress = std::make_unique<TqlxProgress>();
    progress->Start(std::max(0, pageCounter_ - 1), qlxResources().Get(QStringLiteral("ProgressWait")), true, true);
  }
  bool tableOpen = true;
  int page = 0;
  for (int j = 0; j + 1 < grid.Height(); ++j) {
    // Stopping here still closes the table and writes the end text, so a cancelled document is
    // complete HTML.
    if (progress && progress->Terminated())
      break;
    // A row may end several pages: the pages after it that show nothing
    // break where it ends.
    const int pagesBefore = page;
    // Both positions are rounded, so a fraction of a unit cannot push the break to the next row.
    // page counts the pages ended so far.
    while (page < grid.PageCount() && Rounded(grid.RowPos(j + 1)) >= Rounded(grid.PageBreakPos(page))) {
      ++page;
      if (progress)
        progress->Step();
    }
    const bool endsPage = page > pagesBefore;
    sink.Line("<tr style=\"height:" + Number(RowPixels(grid, j)) + "px\">");
    for (int k = 0; k + 1 < grid.Width(); ++k) {
      const int index = grid.GetCell(k, j);
      TqlxIEMObject *object = grid.ObjectByIndex(index);
      if (!object) {
        sink << "<td/>";
        continue;
      }
      // An object over several cells is written at the first one met, and its spans cover the
      // others, which must get no cell of their own. The mark stays set, so a filled grid can be
      // written just once.
      if (object->WrittenMark)
        continue;
      object->WrittenMark = 1;
      const TqlxIEMPlacementBox box = grid.ObjectPlacement(index);
      sink << "<td";
      if (box.DX >= 2)
        sink << " colspan=\"" << Number(box.DX) << "\"";
      if (box.DY >= 2)
        sink << " rowspan=\"" << Number(box.DY) << "\"";
      if (exportStyles_ && object->StyleNo >= 0)
        sink << " class=\"s" << Number(object->StyleNo) << "\"";
      // Without text, the space put in the cell would take a full line of the normal font and
      // stretch a low row.
      if (object->Memo.join(QString()).trimmed().isEmpty())
        sink << " style=\"font-size:1px\"";
      // Left empty for a whole object, which makes CellContent keep the picture's size.
      QSize cells;
      if (object->CutFrom && object->Image)
        cells = QSize(CellsWidth(grid, k, box.DX), CellsHeight(grid, j, box.DY));
      sink << ">" << CellContent(*object, cells) << "</td>";
    }
    sink.EndLine();
    sink.Line("</tr>");
    // When a row ends pages 2 and 3, pagesBefore is 1 and page is 3: the anchor of page 3 is
    // written, and that of page 4 if rows follow. Page 2 got its anchor when page 1 ended.
    if (endsPage) {
      sink.Line("</table>");
      tableOpen = false;
      // Each page starting here gets its anchor: the pages that show nothing
      // (ended in this row too), then the next one when rows follow.
      for (int next = pagesBefore + 2; next <= page + 1 && next <= grid.PageCount(); ++next)
        if (next <= page || j + 2 < grid.Height())
          sink.Line("<a name=\"PageN" + Number(next) + "\"></a>");
      // A new table starts only when another row follows; otherwise the document would end with an
      // empty table on a printed page of its own.
      if (j + 2 < grid.Height()) {
        sink.Line(table + " class=\"page_break\">");
        sink.Line(columns);
        tableOpen = true;
      }
    }
  }
  // Still open when the last row ended no page or the loop was cancelled.
  if (tableOpen)
    sink.Line("</table>");
  sink << documentEnd_->Text().toUtf8();
}
