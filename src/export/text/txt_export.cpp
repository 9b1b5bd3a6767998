// The text export filter: options, collecting each page's text objects,
// writing the file and printing it raw afterwards.
#include "export/text/txt_export.h"

#include "export/export_errors.h"
#include "export/export_file.h"
#include "export/raw_print.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/property_metadata.h"
#include "report/objects/memo_view.h"
#include "report/objects/printers.h"
#include "report/resources/resources.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Collects the text objects of each page, lays them out as characters, gathers the pages in
// output_ and saves that as one file, which can then go raw to the printer. BeginExport has to
// come first, then BeginPage, ExportView and EndPage for each page, and EndExport last. The flag
// exporting_ ties them together: until BeginExport has accepted the target, EndPage and EndExport
// do nothing. The two dialog runners are shared by all exporters, and without one its dialog is
// skipped.
TqlxTXTExportDialogRunner txtDialogRunner = nullptr;
TqlxTXTExportDialogRunner printDialogRunner = nullptr;

// One character becomes one byte, which keeps escape sequences and frame characters intact as long
// as they lie within Latin-1.
QByteArray Latin1Bytes(const QString &text) { return text.toLatin1(); }

// The memo's text in 8 bits without the characters 1 and one closing line end.
AnsiString MemoText(const TqlxCustomMemoView &memo) {
  AnsiString text = WideToSystem(memo.Memo()->Text());
  std::erase(text, '\x01');
  // A closing line end left in place would count as an extra empty line in the layout and push
  // bottom-aligned text up one row.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
    text.resize(text.size() - 2);
  return text;
}

// The grid grows with the objects up to the paper's edge; an edge that is no
// number leaves it as it is.
double FarthestEdge(double current, double edge, double paper) {
  // With current 100 and paper 700, an edge of 900 gives 700. The inner maximum keeps the result
  // from shrinking when the paper is smaller than current.
  return edge > current ? std::max(current, std::min(edge, paper)) : current;
}

} // namespace

void SetTXTExportDialogRunner(TqlxTXTExportDialogRunner runner) { txtDialogRunner = runner; }
void SetTXTPrintDialogRunner(TqlxTXTExportDialogRunner runner) { printDialogRunner = runner; }

const TClassInfo &TqlxTXTExport::StaticClassInfo() {
  using T = TqlxTXTExport;
  static const TClassInfo info = TClassBuilder<T, TqlxCustomExportFilter>("TqlxTXTExport")
                                     .Property("ScaleWidth", &T::ScaleWidth, &T::SetScaleWidth)
                                     .Property("ScaleHeight", &T::ScaleHeight, &T::SetScaleHeight)
                                     .Property("Borders", &T::Borders, &T::SetBorders)
                                     .Property("Pseudogrpahic", &T::Pseudogrpahic, &T::SetPseudogrpahic)
                                     .Property("PageBreaks", &T::PageBreaks, &T::SetPageBreaks)
                                     .Property("OEMCodepage", &T::OEMCodepage, &T::SetOEMCodepage)
                                     .Property("EmptyLines", &T::EmptyLines, &T::SetEmptyLines)
                                     .Property("LeadSpaces", &T::LeadSpaces, &T::SetLeadSpaces)
                                     .Property("PrintAfter", &T::PrintAfter, &T::SetPrintAfter)
                                     .Property("PrinterDialog", &T::PrinterDialog, &T::SetPrinterDialog)
                                     .Property("UseSavedProps", &T::UseSavedProps, &T::SetUseSavedProps)
                                     .Property("InitString", &T::InitString, &T::SetInitString)
                                     .Property("CustomFrameSet", &T::CustomFrameSet, &T::SetCustomFrameSet);
  return info;
}

TqlxTXTExport::TqlxTXTExport(TComponent *owner) : TqlxCustomExportFilter(owner) {
  printerTypes_.AddBuiltInTypes();
}

TqlxTXTExport::TqlxTXTExport(Unregistered tag) : TqlxCustomExportFilter(tag) { printerTypes_.AddBuiltInTypes(); }

TqlxTXTExport::~TqlxTXTExport() = default;

QString TqlxTXTExport::FilterDescription() const { return qlxResources().Get(QStringLiteral("TextExport")); }

QString TqlxTXTExport::FileFilter() { return qlxResources().Get(QStringLiteral("8801")); }

QString TqlxTXTExport::DefaultExtension() { return qlxResources().Get(QStringLiteral("8802")); }

int TqlxTXTExport::ShowSettingsDialog() {
  // Without a dialog the settings count as accepted.
  if (!ShowDialog() || !txtDialogRunner)
    return IDOK;
  return txtDialogRunner(*this);
}

bool TqlxTXTExport::BeginExport() {
  pageCount_ = 0;
  objects_.clear();
  output_.clear();
  longestLine_ = lineCount_ = 0;
  // Cleared before the checks, so that a refused export leaves the later steps without effect.
  exporting_ = false;
  if (FileName().isEmpty() && !Previewing)
    return false;
  // Only a bare name is moved to the default path: "report.txt" equals its own file name part,
  // while "out/report.txt" does not and stays as given.
  if (!FileName().isEmpty() && !DefaultPath().isEmpty() && QFileInfo(FileName()).fileName() == FileName())
    SetFileName(QDir(DefaultPath()).filePath(FileName()));
  if (!FileName().isEmpty() && !ExportTargetWritable(Report(), FileName()))
    return false;
  exporting_ = true;
  return true;
}

void TqlxTXTExport::BeginPage(TqlxComponent *page, int) {
  ++pageCount_;
  objects_.clear();
  right_ = bottom_ = 0;
  // Without a page the paper is unbounded, so FarthestEdge limits nothing.
  pageWidth_ = page ? page->Width() : HUGE_VAL;
  pageHeight_ = page ? page->Height() : HUGE_VAL;
  longestLine_ = lineCount_ = 0;
}

void TqlxTXTExport::ExportView(TqlxComponent *object) {
  if (!object)
    return;
  // Every object extends the page, not just memos, so a picture at the bottom still counts towards
  // the page's rows though it draws no characters.
  right_ = FarthestEdge(right_, object->AbsLeft() + object->Width(), pageWidth_);
  bottom_ = FarthestEdge(bottom_, object->AbsTop() + object->Height(), pageHeight_);
  auto *memo = dynamic_cast<TqlxCustomMemoView *>(object);
  // A memo without lines is still kept when it has a frame, since the frame itself is drawn.
  if (!memo || (memo->Memo()->Count() == 0 && memo->Frame()->Typ().Empty()))
    return;
  TqlxTextObject text;
  text.Left = memo->AbsLeft();
  text.Top = memo->AbsTop();
  text.Width = memo->Width();
  text.Height = memo->Height();
  text.Text = MemoText(*memo);
  text.HAlign = memo->HAlign();
  text.VAlign = memo->VAlign();
  text.Frame = memo->Frame()->Typ();
  objects_.push_back(std::move(text));
}

TqlxTextLayoutOptions TqlxTXTExport::LayoutOptions() const {
  TqlxTextLayoutOptions options;
  options.ScaleWidth = ClampTextScale(scaleWidth_);
  options.ScaleHeight = ClampTextScale(scaleHeight_);
  options.Borders = borders_;
  // A custom frame set takes precedence over the pseudographic one; with neither, the options keep
  // their simple default set.
  if (!customFrameSet_.isEmpty())
    options.FrameSet = Latin1Bytes(customFrameSet_).toStdString();
  else if (pseudogrpahic_)
    options.FrameSet = GraphicTextFrameSet;
  options.OEMCodepage = oemCodepage_;
  options.EmptyLines = emptyLines_;
  options.LeadSpaces = leadSpaces_;
  return options;
}

void TqlxTXTExport::EndPage(TqlxComponent *, int) {
  if (!exporting_)
    return;
  const TqlxTextPage page = LayoutTextPage(std::move(objects_), right_, bottom_, LayoutOptions());
  // The vector was moved from, so it is cleared to bring it back to a known empty state.
  objects_.clear();
  output_.append(page.Text.data(), qsizetype(page.Text.size()));
  if (pageBreaks_)
    output_ += '\f';
  // These describe the page just laid out, not the whole document; BeginPage sets them back to
  // zero.
  longestLine_ = page.LongestLine;
  lineCount_ = page.LineCount;
}

void TqlxTXTExport::EndExport() {
  if (!exporting_)
    return;
  exporting_ = false;
  if (Previewing || Failed)
    return;
  // Three pages end in three form feeds with page breaks and in a single one without, so the last
  // sheet is ejected either way.
  if (!pageBreaks_)
    output_ += '\f';
  // The file starts with initString_ as it stands now; PrintAfterExport rebuilds that string only
  // after the file is saved.
  SaveExportFile(FileName(), Latin1Bytes(initString_) + output_);
  PrintAfterExport();
}

void TqlxTXTExport::BuildInitString() {
  // This replaces whatever InitString held; with NONE selected it becomes empty.
  if (printerTypes_.Count() > 0)
    initString_ = QString::fromLatin1(printerTypes_.InitBytes());
}

void TqlxTXTExport::PrintAfterExport() {
  if (!printAfter_ || !SharedPrinters().HasRealPrinters())
    return;
  // Cancelling gives up the printing only, as the file is already written. The dialog runs before
  // BuildInitString so that the bytes follow the selection it leaves behind.
  if (printerDialog_ && printDialogRunner && printDialogRunner(*this) != IDOK)
    return;
  BuildInitString();
  // The setup bytes and the pages form one block of data, so each copy is a job that sets up the
  // printer anew.
  PrintRawBytes(Latin1Bytes(initString_) + output_, FileName(), Copies);
}
