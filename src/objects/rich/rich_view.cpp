// The rich text object: its stored content, drawing, data, expressions,
// measuring and splitting.
#include "objects/rich/rich_view.h"

#include "objects/object_errors.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/metafile.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/streams.h"
#include "report/data/data_set.h"
#include "report/data/report_hooks.h"
#include "report/objects/printers.h"
#include "report/resources/resources.h"
#include "report/text/bracketed_text.h"
#include "report/text/wide_strings.h"

#include <QTextDocument>

#include <cmath>
#include <limits>
#include <set>

namespace {

// Holds a rich text document and takes it through a report run: loading, filling with data,
// expanding expressions, measuring, drawing and splitting. The content exists twice, as the live
// document behind Text() and as storedBytes_, the bytes as loaded, which ContentBytes returns
// while the document is unmodified. Filling and splitting overwrite the document, so the print
// state has to be saved before them and RestoreAfterPrint brings the content back. Splitting
// starts with InitPart; each DrawPart that fits something then leaves that piece in the document
// and the remainder in partStream_.
const QString DefaultDelimiters = QStringLiteral("[,]");

} // namespace

const TClassInfo &TqlxRichView::StaticClassInfo() {
  using T = TqlxRichView;
  // ExpressionDelimiters may be empty, which makes ExpandExpressions do nothing. That differs from
  // the default, so StreamsEmpty is there to let the empty value be saved too.
  static const TClassInfo info =
      TClassBuilder<T, TqlxStretcheable>("TqlxRichView")
          .Property("AllowExpressions", &T::AllowExpressions, &T::SetAllowExpressions)
          .Default(true)
          .Property("BrushStyle", &T::BrushStyle, &T::SetBrushStyle)
          .Default(bsSolid)
          .Property("Color", &T::Color, &T::SetColor)
          .TypeName("TColor")
          .Default(clNone)
          .Property("Cursor", &T::Cursor, &T::SetCursor)
          .TypeName("TCursor")
          .Default(0)
          .Property("DataField", &T::DataField, &T::SetDataField)
          .Property("DataSet", &T::DataSet, &T::SetDataSet)
          .Property("DataSetName", &T::DataSetName, &T::SetDataSetName)
          .Property("ExpressionDelimiters", &T::ExpressionDelimiters, &T::SetExpressionDelimiters)
          .Stored([](const T &view) { return view.ExpressionDelimiters() != DefaultDelimiters; })
          .StreamsEmpty()
          .Property("FlowTo", &T::FlowTo, &T::SetFlowTo)
          .Property("Frame", &T::Frame, &T::SetFrame)
          .Property("GapX", &T::GapX, &T::SetGapX)
          .Property("GapY", &T::GapY, &T::SetGapY)
          .Property("TagStr", &T::TagStr, &T::SetTagStr)
          .Property("URL", &T::URL, &T::SetURL)
          .Property("Wysiwyg", &T::Wysiwyg, &T::SetWysiwyg)
          .Default(true);
  return info;
}

TqlxRichView::TqlxRichView(TComponent *owner) : TqlxStretcheable(owner), richEdit_(std::make_unique<TRxRichEdit>()) {}

TqlxRichView::~TqlxRichView() = default;

QString TqlxRichView::ClassDescription() const { return qlxResources().Get("obRich"); }

// --- Content ------------------------------------------------------------------------------------------------

void TqlxRichView::DefineProperties(TFiler &filer) {
  TqlxStretcheable::DefineProperties(filer);
  // Reads through LoadStored rather than LoadContent, so that saving an untouched object writes
  // the loaded bytes back as they were.
  filer.DefineBinaryProperty(
      QStringLiteral("RichEdit"),
      [this](TStream &stream) {
        AnsiString bytes(size_t(std::max<Int64>(0, stream.Size() - stream.Position())), '\0');
        stream.ReadBuffer(bytes.data(), Int64(bytes.size()));
        LoadStored(QByteArray(bytes.data(), qsizetype(bytes.size())));
      },
      [this](TStream &stream) {
        const QByteArray bytes = ContentBytes();
        stream.WriteBuffer(bytes.constData(), bytes.size());
      },
      true);
}

QByteArray TqlxRichView::ContentBytes() const {
  // Code that changes the document must set its modified flag or clear storedBytes_; otherwise the
  // old content would be returned here and saved.
  if (!storedBytes_.isEmpty() && !Text().Document().isModified())
    return storedBytes_;
  return Text().SaveRtf();
}

void TqlxRichView::LoadContent(const QByteArray &bytes) {
  storedBytes_.clear();
  AddObjectErrors(*this, Text().Load(bytes));
  // Together with the cleared storedBytes_ this makes ContentBytes write the RTF anew from the
  // document.
  Text().Document().setModified(true);
}

void TqlxRichView::LoadStored(const QByteArray &bytes) {
  AddObjectErrors(*this, Text().Load(bytes));
  storedBytes_ = bytes;
  // Comes after Load, since loading may change the flag itself.
  Text().Document().setModified(false);
}

QString TqlxRichView::ComponentText() const {
  if (PlainTextMode())
    return Text().PlainText();
  // Latin-1 maps each byte to one character, so no byte of the content is lost.
  return QString::fromLatin1(ContentBytes());
}

// --- Drawing ------------------------------------------------------------------------------------------------

int TqlxRichView::ReferenceResolution() const {
  // With Wysiwyg the text is laid out at the printer's resolution, so that lines break as they
  // will on paper. Without a usable printer the screen's resolution serves.
  if (wysiwyg_) {
    TqlxPrinters &printers = SharedPrinters();
    if (printers.HasRealPrinters() && printers.Current() && printers.Current()->DpiY() > 0)
      return printers.Current()->DpiY();
  }
  return ScreenPixelsPerInch;
}

qlx::richtext::TRichText &TqlxRichView::ReferenceText() const {
  // Set anew on each call, because the current printer or the Wysiwyg setting may have changed
  // since the last layout.
  Text().SetResolution(ReferenceResolution());
  return Text();
}

std::unique_ptr<TMetafile> TqlxRichView::RenderMetafile() {
  auto metafile = std::make_unique<TMetafile>();
  metafile->SetWidth(std::max(0, int(std::lround(Width()))));
  metafile->SetHeight(std::max(0, int(std::lround(Height()))));
  // Declared after the metafile, so this canvas is destroyed before the caller gets to use the
  // result.
  TMetafileCanvas drawing(metafile.get(), 0);
  ReferenceText().Draw(drawing, gapX_, gapY_, Width() - 2 * gapX_, Height() - 2 * gapY_);
  return metafile;
}

void TqlxRichView::Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  PrepareCanvasRect(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawBackground();
  const int width = int(std::lround(Width())), height = int(std::lround(Height()));
  if (width > 0 && height > 0 && x1_ > x_ && y1_ > y_) {
    // Laid out at the object's own size, then stretched into its place on
    // the canvas, so that every scale shows the same lines; at the object's
    // own size the stretch would only move the drawing.
    if (x1_ - x_ == width && y1_ - y_ == height)
      ReferenceText().Draw(*canvas, x_ + gapX_, y_ + gapY_, Width() - 2 * gapX_, Height() - 2 * gapY_);
    else
      RenderMetafile()->Draw(*canvas, Rect(x_, y_, x1_, y1_));
  }
  DrawFrame();
}

// --- Printing -----------------------------------------------------------------------------------------------

void TqlxRichView::SavePrintState() {
  // SaveForPrint and ReceiveFlow both come here, and the first call wins: a second one would
  // replace the original with content already filled in.
  if (printSaved_)
    return;
  printSaved_ = true;
  printStream_ = ContentBytes();
  savedAllowExpressions_ = allowExpressions_;
}

void TqlxRichView::SaveForPrint() {
  TqlxStretcheable::SaveForPrint();
  SavePrintState();
}

void TqlxRichView::RestoreAfterPrint() {
  if (printSaved_) {
    printSaved_ = false;
    // LoadStored makes the saved bytes the stored ones again, so a template saved after printing
    // is unchanged.
    LoadStored(printStream_);
    allowExpressions_ = savedAllowExpressions_;
  }
  TqlxStretcheable::RestoreAfterPrint();
}

void TqlxRichView::ReceiveFlow(const QByteArray &bytes, bool continuesParagraph) {
  // Text may flow in before this object's own SaveForPrint has run, so the original is saved here
  // as well.
  SavePrintState();
  LoadContent(bytes);
  if (continuesParagraph)
    Text().ClearFirstLineIndent();
  // The sender has had its turn at expanding the text, so brackets that came in with the data must
  // not be evaluated here. RestoreAfterPrint brings the setting back.
  allowExpressions_ = false;
}

void TqlxRichView::FetchData() {
  TqlxStretcheable::FetchData();
  if (HasDataField()) {
    if (DataSet()->IsBlobField(DataField())) {
      TMemoryStream blob;
      DataSet()->CopyBlobTo(DataField(), blob);
      const QByteArray bytes(blob.Bytes().data(), qsizetype(blob.Bytes().size()));
      if (qlx::richtext::LooksLikeRtf(bytes)) {
        LoadContent(bytes);
      } else {
        // A memo's bytes are text in its own encoding (UTF-16 in a wide
        // memo), which the data set decodes as for a text object; one that
        // gives only bytes has them read as text in the system code page.
        TqlxWideStrings lines;
        DataSet()->CopyBlobTo(DataField(), lines);
        if (lines.Count() == 0 && !bytes.isEmpty())
          LoadContent(bytes);
        else
          LoadFieldText(lines.TextWithoutLastBreak());
      }
    } else {
      LoadFieldText(VarToStr(DataSet()->FieldValue(DataField())));
    }
  }
  // Runs after the field is loaded, so expressions inside the field's text are expanded too, and
  // before the flow, so the next object receives finished text.
  if (allowExpressions_)
    ExpandExpressions();
  if (flowTo_) {
    // Cuts the text at this object's height: the part that fits stays here and the remainder goes
    // to flowTo_, with a flag telling whether the cut fell inside a paragraph.
    InitPart();
    DrawPart();
    flowTo_->ReceiveFlow(partStream_, midParagraph_);
  }
}

void TqlxRichView::LoadFieldText(const QString &value) {
  // The system code page bytes serve to recognise and load RTF. Other text is set from value
  // itself, so characters outside that code page survive.
  const AnsiString bytes = WideToSystem(value);
  if (qlx::richtext::LooksLikeRtf(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())))) {
    LoadContent(QByteArray(bytes.data(), qsizetype(bytes.size())));
  } else {
    storedBytes_.clear();
    Text().SetPlainText(value);
  }
}

void TqlxRichView::ExpandExpressions() {
  IqlxReportHooks *hooks = ReportHooks(this);
  if (!hooks)
    return;
  // Splits at the first comma: "[,]" gives "[" and "]". Without a comma the closing part is empty
  // and nothing is expanded.
  const qsizetype comma = expressionDelimiters_.indexOf(QLatin1Char(','));
  const QString open = expressionDelimiters_.left(comma < 0 ? expressionDelimiters_.size() : comma).left(255);
  const QString close = comma < 0 ? QString() : expressionDelimiters_.mid(comma + 1).left(255);
  if (open.isEmpty() || close.isEmpty())
    return;
  // The document's own positions: a paragraph end is one character, so the
  // replaced range is the one found whatever the line breaks were.
  QString text = Text().Text();
  qsizetype from = 0;
  for (qsizetype found; (found = text.indexOf(open, from)) >= 0;) {
    int start = int(found), end = 0;
    const QString expression = GetBracketedText(text, open, close, start, end);
    // An empty pair stays as written and the scan goes on after it.
    if (expression.isEmpty() && IsClosedBracket(start, end, open, expression, close)) {
      from = end + 1;
      continue;
    }
    // An unclosed expression ends the expansion.
    if (end < start + open.size() || QStringView(text).mid(end - close.size() + 1, close.size()) != close)
      break;
    QString value = VarToStr(hooks->Calc(expression));
    // A line break becomes one character, as in the document, so the positions in text and in the
    // document stay equal.
    value.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // end is the last character of the closing delimiter, and the same change is made to the
    // document and to the local copy. In "Sum: [X]!" with the value 12, start is 5 and end is 7;
    // characters 5 to 7 are replaced and the scan goes on at 7, the "!". Delimiters inside a value
    // are thus not expanded again.
    Text().Replace(start, end + 1, value);
    text.replace(start, end + 1 - start, value);
    from = start + value.size();
  }
}

void TqlxRichView::SetFlowTo(TqlxRichView *value) {
  // Follows the chain from value and refuses it when it leads back here, before flowTo_ is
  // touched. The seen set ends the walk if the chain has a loop that does not include this object.
  std::set<const TqlxRichView *> seen;
  for (const TqlxRichView *next = value; next && seen.insert(next).second; next = next->flowTo_)
    if (next == this)
      throw EInvalidOperation(QString("%1 cannot flow its text back to itself").arg(Name()));
  if (flowTo_)
    flowTo_->RemoveFreeNotification(this);
  flowTo_ = value;
  if (flowTo_)
    flowTo_->FreeNotification(this);
}

void TqlxRichView::Notification(TComponent *component, TOperation operation) {
  TqlxStretcheable::Notification(component, operation);
  // SetFlowTo asked for this notice; without it flowTo_ would point to a destroyed object.
  if (operation == opRemove && component == flowTo_)
    flowTo_ = nullptr;
}

// --- Measuring and splitting --------------------------------------------------------------------------------

double TqlxRichView::CalcHeight() {
  if (Text().Length() == 0)
    return 0;
  // The gaps count twice, and 2 is added on top: a content height of 100.4 with gapY_ 1 gives 100
  // + 2 + 2 = 104.
  return std::round(ReferenceText().ContentHeight(Width() - 2 * gapX_)) + 2 * gapY_ + 2;
}

void TqlxRichView::InitPart() {
  partStream_ = Text().SaveRtf();
  midParagraph_ = false;
  partsLeft_ = true;
}

double TqlxRichView::DrawPart() { return DrawPiece(false); }

double TqlxRichView::DrawPartAtLeastOneLine() { return DrawPiece(true); }

void TqlxRichView::LoadPartsLeft(qlx::richtext::TRichText &text) const {
  text.Load(partStream_);
  // The saved remainder does not know that it starts in the middle of a paragraph, so the indent
  // of a first line has to be taken away again.
  if (midParagraph_)
    text.ClearFirstLineIndent();
  text.SetResolution(ReferenceResolution());
}

double TqlxRichView::PartsLeftHeight() {
  if (!partsLeft_)
    return 0;
  // Laid out apart: the control holds the piece drawn last.
  qlx::richtext::TRichText rest;
  LoadPartsLeft(rest);
  // With no limit on the height everything fits, so bottom is the height of all the remaining
  // text.
  return rest.Fit(Width() - 2 * gapX_, std::numeric_limits<double>::infinity()).bottom + 2 * gapY_;
}

double TqlxRichView::DrawPiece(bool atLeastOneLine) {
  qlx::richtext::TRichText &text = Text();
  // The document is about to hold just a piece, so ContentBytes must not return the loaded bytes
  // any more.
  storedBytes_.clear();
  LoadPartsLeft(text);
  const double pageHeight = Height() - 2 * gapY_;
  const qlx::richtext::TRichFit fit = text.Fit(Width() - 2 * gapX_, pageHeight, atLeastOneLine);
  // Nothing fitted. The whole height is reported as unused, and partStream_ and partsLeft_ stay as
  // they were, so the same remainder can be tried again.
  if (fit.firstUnfitted == 0 && text.Length() > 0)
    return Height();
  // The unused height: with Height() 102, gapY_ 1 and a bottom of 90.2, round(100 - 90.2) + 2 +
  // 0.1 = 12.1.
  const double left = std::round(pageHeight - fit.bottom) + 2 * gapY_ + 0.1;
  if (left < 0 && !atLeastOneLine)
    return Height();
  const QString positions = text.Text();
  // The piece ends inside a paragraph when its last character is not a paragraph end. With one
  // character or none the earlier value stays.
  if (fit.firstUnfitted > 1)
    midParagraph_ = positions[fit.firstUnfitted - 1] != QLatin1Char('\r');
  if (fit.firstUnfitted >= text.Length()) {
    // An empty range, so the remainder becomes a document without text. The result is then capped
    // at zero: 12.1 gives 0, which sets a finished text apart from a cut one with space left.
    partStream_ = text.SaveRtf(text.Length(), text.Length());
    partsLeft_ = false;
    return std::min(left, 0.0);
  }
  // The tail has to be saved before it is removed from the document.
  partStream_ = text.SaveRtf(fit.firstUnfitted, text.Length());
  text.Remove(fit.firstUnfitted, text.Length());
  return left;
}
