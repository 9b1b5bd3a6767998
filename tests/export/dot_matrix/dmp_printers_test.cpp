// The dot-matrix printer definitions: the built-in ones and those of a
// "printers.xml", which replaces them only when it loads whole.
#include "export/dot_matrix/dmp_printers.h"

#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks how printer definitions are loaded, inherited and looked up by position, comparing the
// exact bytes each one holds for a code. A definition may take over the codes of an earlier one,
// named by its zero-based position, and then replace some of them. Tests load the built-in set
// first and a user file over it, so a failed load can be told from a successful one. This helper
// does not check for null, so the index must be below the count.
QByteArray Code(const TqlxDMPrinters &printers, int index, TqlxDMPCode code) {
  return printers.Items(index)->Code(code);
}

TEST(DMPPrinters, BuiltInDefinitions) {
  TqlxDMPrinters printers;
  printers.LoadBuiltIn();
  ASSERT_EQ(printers.Count(), 4);
  EXPECT_EQ(printers.Items(0)->Name, "None");
  EXPECT_EQ(Code(printers, 0, dcFormFeed), "\x0C");
  EXPECT_TRUE(Code(printers, 0, dcBoldOn).isEmpty());
  EXPECT_EQ(Code(printers, 1, dcSuperscriptOn), QByteArray("\x1BS\x01"));
  // The length is given because this code ends in a zero byte: read as a C string it would stop
  // after two bytes.
  EXPECT_EQ(Code(printers, 1, dcSubscriptOn), QByteArray("\x1BS\x00", 3));
  EXPECT_EQ(Code(printers, 1, dcFormFeed), "\x0C"); // inherited from None
  EXPECT_EQ(Code(printers, 2, dcLandscape), "\x1B&l1O");
  EXPECT_TRUE(Code(printers, 2, dcCpi15On).isEmpty());
  // IBM Generic: Epson's codes but for Reset and its own 12 and 15 cpi.
  EXPECT_EQ(printers.Items(3)->Name, "IBM Generic");
  EXPECT_TRUE(Code(printers, 3, dcReset).isEmpty());
  // The E is written as \x45 because a hex escape takes in every hex digit after it, and \x1BE
  // would be read as one number.
  EXPECT_EQ(Code(printers, 3, dcBoldOn), "\x1B\x45");
  EXPECT_EQ(Code(printers, 3, dcCpi12On), "\x1B:");
  EXPECT_EQ(Code(printers, 3, dcCpi12Off), "\x12");
  EXPECT_EQ(Code(printers, 3, dcCpi15Off), "\x12");
  // Four definitions occupy positions 0 to 3, so 4 is past the end and gives null.
  EXPECT_EQ(printers.Items(4), nullptr);
}

TEST(DMPPrinters, AUserFileReplacesTheBuiltInOnes) {
  QTemporaryDir dir;
  qlx::test::WriteFile(dir.filePath("printers.xml"),
                       R"(<?xml version="1.0" encoding="utf-8"?>
<printers>
  <printer NAME="Needle" reset="#27#64" FormFeed="0c" BoldOn="1B451"/>
  <printer Name="Needle wide" inherit="0" Reset="1B40" WideOn="1B5701"/>
</printers>)");
  TqlxDMPrinters printers;
  printers.LoadBuiltIn();
  // The argument is the folder, not the file. The mixed spellings NAME, reset and inherit show
  // that attribute names match in any case.
  EXPECT_TRUE(printers.LoadUserFile(dir.path()));
  ASSERT_EQ(printers.Count(), 2);
  EXPECT_EQ(printers.Items(0)->Name, "Needle");
  EXPECT_EQ(Code(printers, 0, dcReset), "\x1B@");
  EXPECT_EQ(Code(printers, 1, dcReset), "\x1B@"); // "#27#64" and "1B40" are the same bytes
  EXPECT_EQ(Code(printers, 0, dcBoldOn), "\x1B\x45"); // an odd last digit is ignored
  EXPECT_EQ(Code(printers, 1, dcBoldOn), "\x1B\x45");
  EXPECT_EQ(Code(printers, 1, dcWideOn), "\x1BW\x01");
  EXPECT_EQ(Code(printers, 1, dcFormFeed), "\x0C");

  QTemporaryDir empty;
  // The two definitions from the earlier load stay; the built-in four do not come back.
  EXPECT_TRUE(printers.LoadUserFile(empty.path())); // no file: nothing changes
  EXPECT_EQ(printers.Count(), 2);
}

TEST(DMPPrinters, AFileThatFailsLeavesTheDefinitionsInPlace) {
  // In order: broken XML, no definitions, inheriting from itself, inheriting from a later one, a
  // position that is no number, a bad hex digit and a bad decimal code.
  const char *const damaged[] = {
      "<printers><printer Name=\"cut off\"",
      "<printers/>",
      "<printers><printer Name=\"a\"/><printer Name=\"self\" Inherit=\"1\"/></printers>",
      "<printers><printer Name=\"later\" Inherit=\"1\"/><printer Name=\"b\"/></printers>",
      "<printers><printer Name=\"a\" Inherit=\"x\"/></printers>",
      "<printers><printer Name=\"a\" BoldOn=\"1G45\"/></printers>",
      "<printers><printer Name=\"a\" BoldOn=\"#27#x\"/></printers>",
  };
  for (const char *text : damaged) {
    QTemporaryDir dir;
    qlx::test::WriteFile(dir.filePath("printers.xml"), text);
    TqlxDMPrinters printers;
    printers.LoadBuiltIn();
    EXPECT_FALSE(printers.LoadUserFile(dir.path())) << text;
    // Some files begin with a valid definition, so a count of four also shows that nothing read
    // before the error was kept.
    ASSERT_EQ(printers.Count(), 4) << text;
    EXPECT_EQ(printers.Items(3)->Name, "IBM Generic") << text;
  }
}

} // namespace
