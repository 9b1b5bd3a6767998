// The page settings dialog's decisions, without widgets: the paper list of the
// current printer (identified by number), sizes and margins shown in the
// designer's units, a chosen paper filling the size fields in the chosen
// orientation, a typed size choosing the custom paper, and what OK writes onto
// the edited page. A size or margin left as shown keeps its exact millimetres.
#pragma once

#include "engine/dialogs/page_lengths.h"
#include "engine/dialogs/paper_choices.h"

#include <QString>

class TqlxCustomPrinter;
class TqlxReport;
class TqlxReportPage;

class TqlxPageSettingsModel {
public:
  // The designer's measurement units.
  enum TUnits { muCentimetres, muInches, muPixels, muChars };

  // Shows page; sizes in units (inches for muInches, centimetres otherwise).
  TqlxPageSettingsModel(TqlxReportPage &page, TqlxCustomPrinter &printer, int units);
  // "Units" of the designer window's settings in the report's store; 0 when
  // the store has none.
  static int StoredUnits(const TqlxReport &report);

  // "in" for inches, "cm" for every other unit.
  QString UnitText() const;
  double ToUnits(double millimetres) const;
  double FromUnits(double value) const;

  const TqlxPaperChoices &Papers() const { return papers_; }
  int PaperIndex() const { return paperIndex_; }
  // The printer takes the paper in the chosen orientation and the size fields
  // show its size; the custom paper takes the typed size.
  void ChoosePaper(int index);
  void ChooseOrientation(bool landscape);
  // A size was typed: the custom paper is chosen.
  void SizeTyped();
  bool Landscape() const { return landscape_; }

  QString Width, Height;
  QString LeftMargin, TopMargin, RightMargin, BottomMargin;
  bool ApplyToAll = false;

  // The message of the first size or margin that is not a number, or of a
  // paper no wider or higher than its margins; empty when all are right.
  QString InputError() const;
  // OK: orientation, size, paper and margins onto the page, which arranges
  // its bands again. Raises EConvertError for a field that is not a number.
  void Apply();

private:
  QString Shown(double millimetres) const;
  double Typed(const QString &text) const;
  // Shows millimetres in a field and remembers them behind its text.
  QString Show(TqlxShownLength &shown, double millimetres) const;
  double Read(const TqlxShownLength &shown, const QString &text) const;

  TqlxReportPage &page_;
  TqlxCustomPrinter &printer_;
  int units_;
  TqlxPaperChoices papers_;
  int paperIndex_ = 0;
  bool landscape_ = false;
  TqlxShownLength width_, height_, left_, top_, right_, bottom_;
};
