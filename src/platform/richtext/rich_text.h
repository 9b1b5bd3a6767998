// TRichText: formatted text held in a QTextDocument, with what a report
// object needs of it: loading RTF or plain text, saving RTF (all or a
// range), its plain text, replacing a range keeping its format, laying it
// out into a rectangle (the formatted bottom and the first character that
// did not fit), measuring, and drawing onto a TCanvas as text runs, fills
// and pictures, so that preview, printer, metafiles and exports get the
// same picture. Positions are the document's own: one per character, one
// per paragraph end. Sizes are pixels at 96 dpi; the text is laid out with
// design metrics on a device of the resolution set (96 dpi unless a printer's
// is given), so it breaks alike on screen and on that device.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QTextDocument;
class TCanvas;

namespace qlx::richtext {

struct TRichFit {
  double bottom = 0;     // bottom of the last line that fits; 0 when none does
  int firstUnfitted = 0; // position of the first character that did not fit (Length() when all fit)
};

class TRichText {
public:
  TRichText();
  ~TRichText();
  TRichText(const TRichText &) = delete;
  TRichText &operator=(const TRichText &) = delete;

  // Loading and clearing replace the document: take it anew after them.
  QTextDocument &Document() const { return *document_; }

  // RTF when the bytes start as RTF, otherwise text in the system code page
  // shown in the default font. Returns the reader's error lines.
  QStringList Load(const QByteArray &bytes);
  void SetPlainText(const QString &text);
  void Clear();
  // The RTF of the range [from, to); to < 0: the end.
  QByteArray SaveRtf(int from = 0, int to = -1) const;
  // Lines separated by CR LF.
  QString PlainText() const;
  // One character per position: paragraph ends as "\r", pictures as U+FFFC.
  QString Text() const;
  // Characters without the final paragraph end.
  int Length() const;

  // Replaces [from, to) by text in the format of the range's first character.
  void Replace(int from, int to, const QString &text);
  void Remove(int from, int to);
  // The first paragraph starts at its left indent (a continued paragraph).
  void ClearFirstLineIndent();

  // The dots per inch the text is laid out at (96 by default); sizes stay
  // pixels at 96 dpi.
  void SetResolution(int dotsPerInch);
  int Resolution() const { return resolution_; }

  // Lays out in width pixels; the lines whose bottom is within height fit.
  // With atLeastOneLine the first line counts as fitting whatever its height.
  TRichFit Fit(double width, double height, bool atLeastOneLine = false) const;
  // The height the whole text needs in width pixels; 0 when it is empty.
  double ContentHeight(double width) const;
  // Draws the lines that fit into the rectangle, in canvas pixels.
  void Draw(TCanvas &canvas, double left, double top, double width, double height) const;

  // The font plain text is shown in.
  static constexpr const char *DefaultFontName = "MS Sans Serif";
  static constexpr double DefaultFontSize = 8;

private:
  static std::unique_ptr<QTextDocument> NewDocument();
  void Layout(double width) const;

  std::unique_ptr<QTextDocument> document_;
  int resolution_ = 96;
  // Layout units to pixels at 96 dpi.
  double toPixels_ = 1;
};

} // namespace qlx::richtext
