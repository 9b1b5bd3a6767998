// A data set's Filter text: comparisons of fields with constants or other
// fields (=, <>, <, >, <=, >=, LIKE with % and _ or * and ?, IS [NOT] NULL),
// joined by AND, OR and NOT with parentheses. Evaluated on the records a data
// set holds; text compares without regard to case.
#pragma once

#include <QString>
#include <memory>

class TDataSet;
struct TFilterNode;

class TFilterExpression {
public:
  // Raises EDatabaseError naming what could not be read.
  explicit TFilterExpression(const QString &text);
  ~TFilterExpression();
  TFilterExpression(TFilterExpression &&) noexcept;
  TFilterExpression &operator=(TFilterExpression &&) noexcept;

  // Whether the data set's current record (or the one its filter probes)
  // passes; a field the data set lacks raises EDatabaseError.
  bool Accepts(const TDataSet &dataSet) const;

private:
  std::unique_ptr<TFilterNode> root_;
};
