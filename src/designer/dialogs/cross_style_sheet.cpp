// The cross-tab style sheet: built-in styles, where the file is looked for
// and where it is saved.
#include "designer/dialogs/cross_style_sheet.h"

#include "platform/rtl/settings_store.h"
#include "platform/rtl/streams.h"
#include "report/objects/styles.h"
#include "report/resources/app_paths.h"

#include <QDir>
#include <QFileInfo>

namespace qlx::designer {

namespace {

const char *const FileName = "crossstyles.xml";

// One row of the table below. The header colours serve every item except "cell", which has its own
// fill and frame and always font colour 0.
struct TBuiltInStyle {
  const char *name;
  long header, cell, headerFont, headerFrame, cellFrame; // -1: frame colour not written
  bool totalsFirst;                                      // "coltotal" before "colgrand", "rowtotal" before "rowgrand"
};

const TBuiltInStyle BuiltInStyles[] = {
    {"White", 16777215, 16777215, 0, -1, -1, false},
    {"Gray", 14211288, 15790320, 0, 16777215, 16777215, false},
    {"Orange", 4643583, 10218495, 0, 16777215, 16777215, false},
    {"Green", 42107, 53918, 0, 16777215, 16777215, false},
    {"Green and Orange", 52376, 52479, 0, 16777215, 16777215, false},
    {"Blue", 16629143, 16700346, 0, 16777215, 16777215, false},
    {"Blue and White", 16629143, 536870911, 0, 16777215, 14211288, false},
    {"Gray and Orange", 8421504, 52479, 16777215, 16777215, 16777215, true},
    {"Blue and Orange", 16629143, 7000063, 0, 16777215, 16777215, false},
    {"Orange and White", 7000063, 536870911, 0, 16777215, 14211288, false},
};

// Builds one style item. The name goes in without XML escaping, so it must hold no quotes or angle
// brackets. A frame colour of 0 is still written, since only negative values leave the attribute
// out.
std::string Item(const char *name, long color, long fontColor, bool bold, long frameColor) {
  std::string item = std::string("<item Name=\"") + name + "\" Color=\"" + std::to_string(color) + "\" Font.Color=\"" +
                     std::to_string(fontColor) + "\" Font.Style=\"" + (bold ? "1" : "0") + "\"";
  if (frameColor >= 0)
    item += " Frame.Color=\"" + std::to_string(frameColor) + "\"";
  return item + " Frame.Typ=\"15\"/>";
}

} // namespace

std::string BuiltInCrossStyles() {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<stylesheet>";
  // Each style gets the same nine items, and the styles keep the order of the table.
  for (const TBuiltInStyle &s : BuiltInStyles) {
    auto header = [&](const char *name, bool bold) { return Item(name, s.header, s.headerFont, bold, s.headerFrame); };
    // The four total items are the bold ones. They are built ahead so that totalsFirst only has to
    // choose their order in the text; their content is the same either way.
    const std::string colGrand = header("colgrand", true), colTotal = header("coltotal", true);
    const std::string rowGrand = header("rowgrand", true), rowTotal = header("rowtotal", true);
    text += std::string("<style Name=\"") + s.name + "\">" + header("cellheader", false) +
            Item("cell", s.cell, 0, false, s.cellFrame) + header("column", false) +
            (s.totalsFirst ? colTotal + colGrand : colGrand + colTotal) + header("row", false) +
            (s.totalsFirst ? rowTotal + rowGrand : rowGrand + rowTotal) + header("corner", false) + "</style>";
  }
  return text + "</stylesheet>";
}

QString CrossStyleSheetFile() {
  // The order decides: a sheet saved in the settings folder hides the one beside the program.
  for (const QString &folder : {SettingsFolder(), GetAppPath()}) {
    const QString file = QDir(folder).filePath(QString::fromLatin1(FileName));
    if (QFileInfo::exists(file))
      return file;
  }
  return {};
}

void LoadCrossStyleSheet(TqlxStyleSheet &sheet) {
  const QString file = CrossStyleSheetFile();
  // The built-in text stands in for a missing file only. When a file exists but fails to load, the
  // error goes to the caller and no other sheet is tried.
  if (!file.isEmpty()) {
    sheet.LoadFromFile(file);
    return;
  }
  TMemoryStream stream(BuiltInCrossStyles());
  sheet.LoadFromStream(stream);
}

void SaveCrossStyleSheet(TqlxStyleSheet &sheet) {
  // The folder may not exist before the first save; mkpath also creates missing parents and
  // accepts a folder that is already there. From then on CrossStyleSheetFile finds this file
  // first.
  QDir().mkpath(SettingsFolder());
  sheet.SaveToFile(QDir(SettingsFolder()).filePath(QString::fromLatin1(FileName)));
}

} // namespace qlx::designer
