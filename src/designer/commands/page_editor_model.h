// The fields of the designer's page dialog for a report page: paper and its
// orientation, margins, paper trays, columns and print options, all lengths
// as text in the designer's units. OK gives them to the page and to the pages
// of the sub-reports on it. A length still showing the text the model gave it
// keeps the exact millimetres behind that text.
#pragma once

#include "engine/dialogs/page_lengths.h"
#include "engine/dialogs/paper_choices.h"

#include <QStringList>
#include <vector>

class TqlxCustomPrinter;
class TqlxReportPage;

class TqlxPageEditorModel {
public:
  TqlxPageEditorModel(TqlxReportPage &page, TqlxCustomPrinter &printer, int units);

  const TqlxPaperChoices &Papers() const { return papers_; }
  int PaperIndex() const { return paperIndex_; }
  // The printer takes the paper in the chosen orientation (a custom paper at
  // the typed size); the size fields show what it made of it.
  void ChoosePaper(int index);
  void ChooseOrientation(bool landscape);
  bool Landscape() const { return landscape_; }
  // A size was typed: the list goes back to its first entry, the custom paper.
  void SizeTyped();
  // The column count changed: the width and positions of that many equal
  // columns across the printable width (0 counts as 1).
  void ColumnsChanged(int count);
  // The printer's trays, the first being its default.
  QStringList BinNames() const;
  // The unit's caption: "cm", "in", "px" or "chr".
  QString UnitText() const;

  QString Width, Height;
  QString LeftMargin, TopMargin, RightMargin, BottomMargin;
  int BinIndex = 0, BinOtherPagesIndex = 0;
  int Columns = 0;
  QString ColumnWidth;
  QStringList ColumnPositions;
  int Duplex = 0;
  bool PrintOnPreviousPage = false, MirrorMargins = false, LargeDesignHeight = false;
  bool EndlessWidth = false, EndlessHeight = false;

  // The message of the first length that is no number or negative, of a paper no wider
  // or higher than its margins, or of columns narrower than a pixel; empty
  // when all are right.
  QString InputError() const;
  // OK: the fields onto the page and the pages of its sub-reports. Raises
  // EConvertError for a length that is no number, and Exception for a
  // negative length or columns narrower than a pixel, before anything changed.
  void Apply();

private:
  // The lengths the model shows, each with the millimetres behind its text.
  enum TLength { lnWidth, lnHeight, lnLeft, lnTop, lnRight, lnBottom, lnColumnWidth, lnCount };
  static bool IsX(TLength length) { return length != lnHeight && length != lnTop && length != lnBottom; }
  QString Shown(bool isX, double millimetres) const;
  double Typed(bool isX, const QString &text) const;
  // Shows millimetres in field length and remembers them behind the text.
  QString Show(TLength length, double millimetres);
  // The text of field length in millimetres: the remembered ones while it
  // still shows the model's own text.
  double Read(TLength length, const QString &text) const;
  // The paper width less the left and right margin, in millimetres.
  double PrintableWidth() const;
  // Raises Exception when Columns would be narrower than a pixel.
  void CheckColumns() const;
  // Raises Exception for the first negative length: the paper would turn
  // over and bands and columns would reach out to the left.
  void CheckNotNegative() const;
  // A column position by its text among those the model showed.
  double ReadPosition(const QString &text) const;
  void ApplyTo(TqlxReportPage &page, double width, double height, const double margins[4], double columnWidth,
               const QStringList &positions) const;

  TqlxReportPage &page_;
  TqlxCustomPrinter &printer_;
  int units_;
  TqlxPaperChoices papers_;
  int paperIndex_ = 0;
  bool landscape_ = false;
  TqlxShownLength shown_[lnCount];
  std::vector<TqlxShownLength> shownPositions_;
};
