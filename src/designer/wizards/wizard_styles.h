// The report wizard's named styles: a style sheet of sets with the items
// "Title", "Header", "Group header", "Data", "Group footer" and "Header line".
// A "wizstyle.xml" in the program's folder replaces the built-in sheet.
#pragma once

#include <QString>
#include <string>

class TqlxStyleSheet;

namespace qlx::designer {

// The built-in sheet as XML text: "Quillax", "Standard", "Soft gray", "Corporate".
std::string BuiltInWizardStyles();
// Fills sheet from folder's "wizstyle.xml", or from the built-in text when the
// file is missing. A file that cannot be read or holds no style set leaves the
// built-in sets; the answer is then the reason, else empty.
QString LoadWizardStyleSheet(TqlxStyleSheet &sheet, const QString &folder);

} // namespace qlx::designer
