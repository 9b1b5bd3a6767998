// The rich text engine: loading, saving, editing ranges and laying out.
#include "platform/richtext/rich_text.h"

#include "platform/graphics/gui_application.h"
#include "platform/richtext/rich_fonts.h"
#include "platform/richtext/rtf_charsets.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/rtl/code_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <map>
#include <mutex>

namespace qlx::richtext {

namespace {

// The layout's device of a resolution, whatever the screen's, so that point
// sizes turn into the same pixels everywhere. Never freed: documents of
// static objects may outlive any other owner.
QPaintDevice *LayoutDevice(int dotsPerInch) {
  static std::mutex lock;
  static auto *devices = new std::map<int, QImage *>;
  std::lock_guard guard(lock);
  QImage *&device = (*devices)[dotsPerInch];
  if (!device) {
    device = new QImage(1, 1, QImage::Format_ARGB32);
    const int dotsPerMeter = int(std::lround(dotsPerInch / 0.0254));
    device->setDotsPerMeterX(dotsPerMeter);
    device->setDotsPerMeterY(dotsPerMeter);
  }
  return device;
}

} // namespace

// A document without a layout yet: text goes in without being laid out on
// the way, the layout comes when it is first needed.
std::unique_ptr<QTextDocument> TRichText::NewDocument() {
  // Its layout reads fonts.
  EnsureGuiApplication();
  auto document = std::make_unique<QTextDocument>();
  // A null page keeps the layout from laying out when it is made, before it
  // has its device (see Layout).
  document->setPageSize(QSizeF(0, 0));
  document->setDocumentMargin(0);
  document->setUseDesignMetrics(true);
  document->setUndoRedoEnabled(false);
  QTextOption option = document->defaultTextOption();
  option.setTabStopDistance(DefaultTabStopPixels);
  document->setDefaultTextOption(option);
  QFont font(QString::fromLatin1(DefaultFontName));
  font.setPointSizeF(DefaultFontSize);
  SubstituteForLayout(font.family());
  document->setDefaultFont(font);
  return document;
}

TRichText::TRichText() : document_(NewDocument()) {}

TRichText::~TRichText() = default;

QStringList TRichText::Load(const QByteArray &bytes) {
  if (!LooksLikeRtf(bytes)) {
    SetPlainText(SystemToWide(AnsiString(bytes.constData(), size_t(bytes.size()))));
    return {};
  }
  auto document = NewDocument();
  QTextCursor cursor(document.get());
  const QStringList errors = ReadRtf(bytes, cursor);
  document_ = std::move(document);
  return errors;
}

void TRichText::SetPlainText(const QString &text) {
  Clear();
  QString normal = text;
  normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QTextCursor(document_.get()).insertText(normal);
}

void TRichText::Clear() { document_ = NewDocument(); }

QByteArray TRichText::SaveRtf(int from, int to) const { return WriteRtf(*document_, from, to); }

QString TRichText::PlainText() const {
  QString text;
  for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
    if (block != document_->begin())
      text += QLatin1String("\r\n");
    QString line = block.text();
    line.replace(QChar(QChar::LineSeparator), QLatin1String("\r\n"));
    line.remove(QChar(QChar::ObjectReplacementCharacter));
    text += line;
  }
  return text;
}

QString TRichText::Text() const {
  QString text;
  text.reserve(Length());
  for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
    if (block != document_->begin())
      text += QLatin1Char('\r');
    text += block.text();
  }
  return text;
}

int TRichText::Length() const { return document_->characterCount() - 1; }

void TRichText::Replace(int from, int to, const QString &text) {
  const int length = Length();
  from = std::clamp(from, 0, length);
  to = std::clamp(to, from, length);
  QTextCursor cursor(document_.get());
  // The format of the first replaced character: the one the cursor sees after it.
  cursor.setPosition(std::min(from + 1, std::max(to, from)));
  const QTextCharFormat format = to > from ? cursor.charFormat() : QTextCharFormat();
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  if (to > from)
    cursor.insertText(text, format);
  else
    cursor.insertText(text);
}

void TRichText::Remove(int from, int to) { Replace(from, to, QString()); }

void TRichText::ClearFirstLineIndent() {
  QTextCursor cursor(document_->begin());
  QTextBlockFormat format = cursor.blockFormat();
  format.setTextIndent(0);
  cursor.setBlockFormat(format);
}

void TRichText::SetResolution(int dotsPerInch) {
  resolution_ = std::clamp(dotsPerInch, 24, 4800);
  toPixels_ = 96.0 / resolution_;
}

void TRichText::Layout(double width) const {
  const double textWidth = std::max(1.0, width / toPixels_);
  QAbstractTextDocumentLayout *layout = document_->documentLayout();
  QPaintDevice *device = LayoutDevice(resolution_);
  if (layout->paintDevice() != device) {
    // A new document's layout was made just now with a null page, so it has
    // laid out nothing yet: the text is laid out once, on our device. On a
    // device of another resolution every block is laid out anew.
    layout->setPaintDevice(device);
    // Lines keep their glyphs once laid out, so that drawing does not shape
    // the text again to find the characters' places.
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next())
      block.layout()->setCacheEnabled(true);
    document_->setPageSize(QSizeF(0, 0));
    document_->setTextWidth(textWidth);
  } else if (document_->textWidth() != textWidth) {
    document_->setTextWidth(textWidth);
  }
  layout->documentSize(); // lays out every block
}

TRichFit TRichText::Fit(double width, double height, bool atLeastOneLine) const {
  Layout(width);
  TRichFit fit;
  fit.firstUnfitted = Length();
  bool first = true;
  for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
    QTextLayout *lines = block.layout();
    const double top = lines->position().y();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      const double bottom = (top + line.y() + line.height()) * toPixels_;
      if (bottom > height + 0.01 && !(atLeastOneLine && first)) {
        fit.firstUnfitted = block.position() + line.textStart();
        return fit;
      }
      fit.bottom = bottom;
      first = false;
    }
  }
  return fit;
}

double TRichText::ContentHeight(double width) const {
  if (Length() == 0)
    return 0;
  Layout(width);
  return document_->documentLayout()->documentSize().height() * toPixels_;
}

} // namespace qlx::richtext
