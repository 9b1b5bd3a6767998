// What the report wizard's Finish builds: a list report from one data set with
// a title, column titles, group headers, a data band with a text object per
// field laid out in rows that fit the page, group footers and a page footer
// with date, time and page number, styled with the chosen style set.
#pragma once

#include <QString>
#include <functional>
#include <vector>

class TqlxReport;
class TqlxStyles;
struct TqlxStdWizardChoices;

// The widths of the laid-out fields, in report pixels.
struct TqlxWizardColumns {
  std::vector<double> Header, Data, Column;
  // The widest header.
  double WidestHeader = 0;
};

// Each column as wide as the wider of its title and its data. When fit and
// the columns together are wider than pageWidth: if the titles fit, only the
// columns whose data is wider than their title give up width, in proportion
// to that excess; otherwise every column takes its title's share of the page.
TqlxWizardColumns FitWizardColumns(const std::vector<double> &header, const std::vector<double> &data,
                                   double pageWidth, bool fit);

// The width a text needs in a text object of a style item ("Header", "Data").
using TqlxWizardMeasure = std::function<double(const QString &text, const QString &styleItem)>;
// The report model's measure: a text object without parent in the style set's
// item (a dot-matrix text object, without style, for a dot-matrix report).
TqlxWizardMeasure TextObjectMeasure(const TqlxStyles *style, bool dotMatrix);

// Empties report into a new unnamed report and builds the choices into it.
void BuildWizardReport(TqlxReport &report, const TqlxStdWizardChoices &choices, const TqlxWizardMeasure &measure);
