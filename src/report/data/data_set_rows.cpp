#include "report/data/data_set_rows.h"

#include "report/data/data_set.h"

void VisitEveryRow(TqlxDataSet &dataSet, const std::function<void()> &visit) {
  const bool atEnd = dataSet.Eof();
  const int row = dataSet.RecNo();
  dataSet.First();
  while (!dataSet.Eof()) {
    visit();
    dataSet.Next();
  }
  if (atEnd)
    return;
  // Data sets move forward only: back to the first row and on to the one left.
  dataSet.First();
  while (dataSet.RecNo() < row && !dataSet.Eof())
    dataSet.Next();
}
