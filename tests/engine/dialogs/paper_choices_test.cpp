// The papers the dialogs offer: unnamed papers show their sizes, and papers
// of one size are told apart, so that a name chooses its own paper.
#include "engine/dialogs/paper_choices.h"
#include "report/objects/printers.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(PaperChoices, PapersOfOneSizeAreToldApartByTheirNumbers) {
  TqlxVirtualPrinter printer;
  printer.LoadDeviceZozo();
  const TqlxPaperChoices papers = PrinterPaperChoices(printer);
  ASSERT_GT(papers.size(), 60u);
  QSet<QString> names;
  for (const TqlxPaperChoice &paper : papers) {
    EXPECT_FALSE(names.contains(paper.name.toLower())) << paper.name.toStdString();
    names.insert(paper.name.toLower());
  }
  const auto nameOf = [&papers](int number) { return papers[size_t(IndexOfPaperChoice(papers, number))].name; };
  EXPECT_EQ(nameOf(1), "215.9 x 279.4 mm");
  EXPECT_EQ(nameOf(2), "215.9 x 279.4 mm (2)");
  EXPECT_EQ(nameOf(18), "215.9 x 279.4 mm (18)");
  EXPECT_EQ(nameOf(9), "210 x 297 mm");
  EXPECT_EQ(nameOf(55), "210 x 297 mm (55)");
}
