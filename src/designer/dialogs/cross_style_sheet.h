// The cross-tab editor's colour styles: "crossstyles.xml" in the settings
// folder, else the one beside the program, else the built-in sheet of ten
// styles; saving always writes the settings folder's file.
#pragma once

#include <QString>
#include <string>

class TqlxStyleSheet;

namespace qlx::designer {

// The built-in sheet: one line of XML after the header line.
std::string BuiltInCrossStyles();
// Where the sheet is read from: the settings folder's file, then the
// program folder's; empty when neither exists (the built-in sheet applies).
QString CrossStyleSheetFile();
// Fills sheet from CrossStyleSheetFile() or the built-in text.
void LoadCrossStyleSheet(TqlxStyleSheet &sheet);
// Writes sheet to the settings folder (a temporary file renamed over the old
// one). A failure raises with the reason; the old file is left as it was.
void SaveCrossStyleSheet(TqlxStyleSheet &sheet);

} // namespace qlx::designer
