// The report wizard's style sheet.
#include "designer/wizards/wizard_styles.h"

#include "platform/rtl/streams.h"
#include "report/objects/styles.h"

#include <QDir>
#include <QFileInfo>

namespace qlx::designer {

namespace {

// Supplies the style sets the wizard offers. LoadWizardStyleSheet reads wizstyle.xml from the
// given folder and falls back to the built-in sets when the file is missing, fails to load or
// holds no set. BuiltInWizardStyles writes those sets as XML, so they enter the sheet through its
// own loader too. A missing file is normal and returns an empty string; only an existing file that
// fails returns an error text.
constexpr long NoFill = 536870911;
constexpr int TopLine = 4, BottomLine = 8;

// The defaults describe plain text, so {"Data"} alone is a complete item: no fill, font height
// -13, not bold, no frame lines.
struct TStyleItem {
  const char *name;
  long color = NoFill;
  long fontColor = 0;
  int fontHeight = -13;
  bool bold = false;
  int frameTyp = 0;
  int frameWidth = 1;
};

// The item names are the keys by which text objects find their style; renaming one here leaves
// objects that use the old name without an item.
struct TStyleSet {
  const char *name;
  TStyleItem title, header, groupHeader, data, groupFooter, headerLine;
};

// Arial 10 is -13 pixels high; titles are -16.
const TStyleSet BuiltInSets[] = {
    {"Quillax",
     {"Title", 8421504, 16777215, -16, true},
     {"Header", NoFill, 128, -13, true},
     {"Group header", 16053492, 128, -13, true},
     {"Data"},
     {"Group footer", NoFill, 0, -13, true},
     {"Header line", NoFill, 0, -13, false, BottomLine, 2}},
    {"Standard",
     {"Title", NoFill, 0, -16, true},
     {"Header", NoFill, 0, -13, true},
     {"Group header", NoFill, 0, -13, false, BottomLine},
     {"Data"},
     {"Group footer", NoFill, 0, -13, false, TopLine},
     {"Header line", NoFill, 0, -13, false, BottomLine, 2}},
    {"Soft gray",
     {"Title", 14211288, 0, -16, true},
     {"Header", 15790320, 0, -13, true},
     {"Group header", 15790320, 0, -13, true},
     {"Data"},
     {"Group footer", NoFill, 0, -13, false, TopLine},
     {"Header line", NoFill, 0, -13, false, 0, 2}},
    {"Corporate",
     {"Title", 0, 16777215, -16, true},
     {"Header", 0, 16777215, -13, true},
     {"Group header", 52479, 0, -13, true},
     {"Data"},
     {"Group footer", NoFill, 0, -13, true},
     {"Header line", NoFill, 0, -13, false, 0, 2}},
};

// Names go into the attributes unescaped, so the table must not use characters that XML reserves,
// such as quotes or ampersands.
std::string ItemXML(const TStyleItem &item) {
  return std::string("<item Name=\"") + item.name + "\" Color=\"" + std::to_string(item.color) + "\" Font.Color=\"" +
         std::to_string(item.fontColor) + "\" Font.Height=\"" + std::to_string(item.fontHeight) +
         "\" Font.Style=\"" + (item.bold ? "1" : "0") + "\" Frame.Typ=\"" + std::to_string(item.frameTyp) +
         "\" Frame.Width=\"" + std::to_string(item.frameWidth) + "\"/>";
}

void LoadBuiltIn(TqlxStyleSheet &sheet) {
  TMemoryStream stream(BuiltInWizardStyles());
  sheet.LoadFromStream(stream);
}

} // namespace

std::string BuiltInWizardStyles() {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<stylesheet>";
  for (const TStyleSet &set : BuiltInSets) {
    text += std::string("<style Name=\"") + set.name + "\">";
    for (const TStyleItem *item :
         {&set.title, &set.header, &set.groupHeader, &set.data, &set.groupFooter, &set.headerLine})
      text += ItemXML(*item);
    text += "</style>";
  }
  return text + "</stylesheet>";
}

QString LoadWizardStyleSheet(TqlxStyleSheet &sheet, const QString &folder) {
  const QString file = QDir(folder).filePath(QStringLiteral("wizstyle.xml"));
  if (!QFileInfo::exists(file)) {
    LoadBuiltIn(sheet);
    return {};
  }
  QString error;
  try {
    sheet.LoadFromFile(file);
    // A file that loads but has no set counts as a failure, as the wizard would have nothing to
    // offer.
    if (sheet.Count() == 0)
      error = QStringLiteral("%1 holds no style set").arg(file);
  } catch (const std::exception &e) {
    error = QStringLiteral("%1 cannot be read: %2").arg(file, QString::fromUtf8(e.what()));
  }
  // Placed after the try block so that one fallback serves both failures; an exception from the
  // built-in load itself reaches the caller.
  if (!error.isEmpty())
    LoadBuiltIn(sheet);
  return error;
}

} // namespace qlx::designer
