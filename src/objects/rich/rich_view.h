// TqlxRichView, the report object that shows formatted text: typed in its
// editor, loaded from an RTF file or read from a data field. Expressions
// between its delimiters are replaced by their values for each record; the
// object grows with its text, is split across pages by the engine, and
// passes the text that does not fit on to another rich text object
// (FlowTo). Its content is stored as RTF in the "RichEdit" property; bytes
// loaded from a template are written back unchanged until the content
// changes, so nothing the reader does not keep is lost.
#pragma once

#include "objects/rich/rx_rich_edit.h"
#include "report/objects/stretcheable.h"

#include <QByteArray>
#include <memory>

class TMetafile;

class TqlxRichView : public TqlxStretcheable {
  QLX_CLASS_INFO(TqlxRichView)
public:
  explicit TqlxRichView(TComponent *owner);
  ~TqlxRichView() override;

  void DefineProperties(TFiler &filer) override;
  QString ClassDescription() const override;
  // Background, the text laid out at the object's size and stretched into its
  // pixel rectangle (drawn straight onto a canvas of the object's own size),
  // frame.
  void Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  void SaveForPrint() override;
  // The data field's content, then the expressions expanded, then the text
  // that does not fit passed on to FlowTo.
  void FetchData() override;
  void RestoreAfterPrint() override;
  // The content as RTF; as plain text while PlainTextMode is set.
  QString ComponentText() const override;
  // The height the text needs: 0 when it is empty.
  double CalcHeight() override;
  // Keeps the piece of the text that fits the current height and returns the
  // height left free below it (Height when not one line fits).
  double DrawPart() override;
  double DrawPartAtLeastOneLine() override;
  bool HasPartsLeft() const override { return partsLeft_; }
  double PartsLeftHeight() override;
  void InitPart() override;

  // A metafile of the object's size holding the whole text laid out on the
  // reference device inside the gaps.
  std::unique_ptr<TMetafile> RenderMetafile();
  // The dots per inch the text is laid out at: the current printer's when
  // Wysiwyg is on and real printers are installed, otherwise the screen's 96.
  int ReferenceResolution() const;

  // The content's bytes as the template stores them.
  QByteArray ContentBytes() const;
  // Loads RTF or plain text; malformed RTF adds the reader's lines to the
  // report's errors.
  void LoadContent(const QByteArray &bytes);
  // Replaces each expression between the delimiters by its value through the
  // report; inserted values are not scanned again.
  void ExpandExpressions();
  // Takes the text flowed on from another object: already expanded, so not
  // expanded again; a paragraph that continues does not repeat its first-line
  // indent. The design content comes back after printing.
  void ReceiveFlow(const QByteArray &bytes, bool continuesParagraph);

  TRxRichEdit *RichEdit() const { return richEdit_.get(); }
  qlx::richtext::TRichText &Text() const { return richEdit_->Text(); }

  bool AllowExpressions() const { return allowExpressions_; }
  void SetAllowExpressions(bool value) { allowExpressions_ = value; }
  const QString &ExpressionDelimiters() const { return expressionDelimiters_; }
  void SetExpressionDelimiters(const QString &value) { expressionDelimiters_ = value; }
  TqlxRichView *FlowTo() const { return flowTo_; }
  // EInvalidOperation for the object itself or a chain leading back to it.
  void SetFlowTo(TqlxRichView *value);
  double GapX() const { return gapX_; }
  void SetGapX(double value) { gapX_ = value; }
  double GapY() const { return gapY_; }
  void SetGapY(double value) { gapY_ = value; }
  bool Wysiwyg() const { return wysiwyg_; }
  void SetWysiwyg(bool value) { wysiwyg_ = value; }

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  double DrawPiece(bool atLeastOneLine);
  // Loads the text still to be laid out into text, as the next piece starts.
  void LoadPartsLeft(qlx::richtext::TRichText &text) const;
  // Loads bytes as the unchanged content that is written back as it is.
  void LoadStored(const QByteArray &bytes);
  // A field's text: RTF when it starts as RTF, otherwise plain text.
  void LoadFieldText(const QString &value);
  // Saves the design state once per printing, however it started.
  void SavePrintState();
  // The text, laid out on the reference device.
  qlx::richtext::TRichText &ReferenceText() const;

  std::unique_ptr<TRxRichEdit> richEdit_;
  // The template's bytes, written back while the content is unchanged.
  QByteArray storedBytes_;
  QByteArray printStream_, partStream_;
  bool midParagraph_ = false;
  bool partsLeft_ = false;
  bool printSaved_ = false;
  bool savedAllowExpressions_ = true;
  bool allowExpressions_ = true;
  QString expressionDelimiters_ = QStringLiteral("[,]");
  TqlxRichView *flowTo_ = nullptr;
  double gapX_ = 2, gapY_ = 1;
  bool wysiwyg_ = true;
};
