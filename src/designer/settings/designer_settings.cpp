// Reading and writing the designer window's settings.
#include "designer/settings/designer_settings.h"

#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_lists.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr char kValidKey[] = "SettingsValid";

// A stored grid step of 0 is treated like a missing one; other values, negative ones too, pass
// unchanged.
double NonZeroOr(double value, double fallback) { return value == 0 ? fallback : value; }

QString ToCommaText(const QStringList &items) {
  TStringList list;
  // Taken by value because the replacements below change the item. The pair "\r\n" is replaced
  // first so that it becomes one space, not two.
  for (QString item : items) {
    // One value per key: a line break inside an item would split the ini line.
    item.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
    list.Add(item);
  }
  return list.CommaText();
}

// Reverses ToCommaText. Since that function leaves no line break inside an item, a break in the
// stored text marks the older form.
QStringList FromStoredList(const QString &text) {
  TStringList list;
  // Older stores held one item per line.
  if (text.contains('\n') || text.contains('\r'))
    list.SetText(text);
  else
    list.SetCommaText(text);
  QStringList items;
  for (int i = 0; i < list.Count(); ++i)
    items << list.Strings(i);
  return items;
}

// Casting the pointer gives null for another kind of store, where casting the reference would
// throw.
bool IsTextIniFile(const TCustomIniFile &store) { return dynamic_cast<const TTextIniFile *>(&store) != nullptr; }

} // namespace

// A missing or zero scale rejects the store at once. After that the marker decides by its value,
// not just its presence; only stores without it are judged by the workspace colour.
bool HasValidDesignerSettings(TCustomIniFile &store) {
  if (store.ReadFloat(kDesignerFormSection, "Scale", 0) == 0)
    return false;
  // Stores written before the marker existed used a black workspace to say
  // "not valid"; now black is a colour like any other.
  if (store.ValueExists(kDesignerFormSection, kValidKey))
    return store.ReadBool(kDesignerFormSection, kValidKey, false);
  return store.ReadInteger(kDesignerFormSection, "WorkspaceColor", clWindow) != 0;
}

// The fallbacks repeat the initialisers of TqlxDesignerSettingsValues, apart from SplitPos, which
// depends on the width. Keep both in step, because Load applies a default-constructed value when
// nothing can be read.
TqlxDesignerSettingsValues ReadDesignerSettings(TCustomIniFile &store, int inspectorWidth) {
  TqlxDesignerSettingsValues v;
  const QString s = kDesignerFormSection;
  v.SplitPos = store.ReadInteger(kInspectorSection, "SplitPos", inspectorWidth / 2);
  // Keeps at least 10 pixels for the value column: at width 159 a stored 149 stays, while 150
  // falls back to 79.
  if (v.SplitPos > inspectorWidth - 10)
    v.SplitPos = inspectorWidth / 2;
  v.Split1Pos = store.ReadInteger(kInspectorSection, "Split1Pos", 65);
  if (v.Split1Pos < 10)
    v.Split1Pos = 65;
  v.Scale = store.ReadFloat(s, "Scale", 1);
  v.ShowGrid = store.ReadBool(s, "ShowGrid", true);
  v.GridAlign = store.ReadBool(s, "GridAlign", true);
  v.ShowRulers = store.ReadBool(s, "ShowRulers", true);
  v.ShowGuides = store.ReadBool(s, "ShowGuides", true);
  v.Grid1 = NonZeroOr(store.ReadFloat(s, "Grid1", 0.1), 0.1);
  v.Grid2 = NonZeroOr(store.ReadFloat(s, "Grid2", 0.1), 0.1);
  v.Grid3 = NonZeroOr(store.ReadFloat(s, "Grid3", 4), 4);
  v.Grid4 = NonZeroOr(store.ReadFloat(s, "Grid4", 4), 4);
  v.Units = store.ReadInteger(s, "Units", 0);
  v.ScriptFontName = store.ReadString(s, "ScriptFontName", "Courier New");
  v.ScriptFontSize = store.ReadInteger(s, "ScriptFontSize", 10);
  v.MemoFontName = store.ReadString(s, "MemoFontName", "Arial");
  v.MemoFontSize = store.ReadInteger(s, "MemoFontSize", 10);
  v.UseObjectFont = store.ReadBool(s, "UseObjectFont", true);
  v.WorkspaceColor = store.ReadInteger(s, "WorkspaceColor", clWindow);
  v.ToolsColor = store.ReadInteger(s, "ToolsColor", clWindow);
  v.GridLCD = store.ReadBool(s, "GridLCD", false);
  v.EditAfterInsert = store.ReadBool(s, "EditAfterInsert", false);
  v.RecentFiles = FromStoredList(store.ReadString(s, "RecentFiles", QString()));
  v.FreeBands = store.ReadBool(s, "FreeBands", false);
  v.BandsGap = store.ReadInteger(s, "BandsGap", 4);
  v.ShowBandCaptions = store.ReadBool(s, "ShowBandCaptions", true);
  v.DropFields = store.ReadBool(s, "DropFields", true);
  v.ShowStartup = store.ReadBool(s, "ShowStartup", true);
  v.WatchList = FromStoredList(store.ReadString(s, "WatchList", QString()));
  return v;
}

void WriteDesignerSettings(TCustomIniFile &store, const TqlxDesignerSettingsValues &v, bool asText) {
  // The outer quotes are the pair the ini reader removes, so quotes that belong to the comma text
  // itself survive the round trip.
  const auto list = [asText](const QStringList &items) {
    const QString text = ToCommaText(items);
    return asText ? '"' + text + '"' : text;
  };
  store.WriteInteger(kInspectorSection, "SplitPos", v.SplitPos);
  store.WriteInteger(kInspectorSection, "Split1Pos", v.Split1Pos);
  const QString s = kDesignerFormSection;
  store.WriteFloat(s, "Scale", v.Scale);
  store.WriteBool(s, "ShowGrid", v.ShowGrid);
  store.WriteBool(s, "GridAlign", v.GridAlign);
  store.WriteBool(s, "ShowRulers", v.ShowRulers);
  store.WriteBool(s, "ShowGuides", v.ShowGuides);
  store.WriteFloat(s, "Grid1", v.Grid1);
  store.WriteFloat(s, "Grid2", v.Grid2);
  store.WriteFloat(s, "Grid3", v.Grid3);
  store.WriteFloat(s, "Grid4", v.Grid4);
  store.WriteInteger(s, "Units", v.Units);
  store.WriteString(s, "ScriptFontName", v.ScriptFontName);
  store.WriteInteger(s, "ScriptFontSize", v.ScriptFontSize);
  store.WriteString(s, "MemoFontName", v.MemoFontName);
  store.WriteInteger(s, "MemoFontSize", v.MemoFontSize);
  store.WriteBool(s, "UseObjectFont", v.UseObjectFont);
  store.WriteInteger(s, "WorkspaceColor", v.WorkspaceColor);
  store.WriteInteger(s, "ToolsColor", v.ToolsColor);
  store.WriteBool(s, "GridLCD", v.GridLCD);
  store.WriteBool(s, "EditAfterInsert", v.EditAfterInsert);
  store.WriteBool(s, "LocalizedOI", v.LocalizedOI);
  store.WriteString(s, "RecentFiles", list(v.RecentFiles));
  store.WriteBool(s, "FreeBands", v.FreeBands);
  store.WriteInteger(s, "BandsGap", v.BandsGap);
  store.WriteBool(s, "ShowBandCaptions", v.ShowBandCaptions);
  store.WriteBool(s, "DropFields", v.DropFields);
  store.WriteBool(s, "ShowStartup", v.ShowStartup);
  store.WriteString(s, "WatchList", list(v.WatchList));
  // HasValidDesignerSettings looks for this marker; with it, a workspace colour of 0 (black) no
  // longer makes the settings invalid.
  store.WriteBool(s, kValidKey, true);
}

// The layout holds no Scale, so HasValidDesignerSettings would reject it; Load hands it straight
// to TryRead. Values it does not list come from the reading fallbacks, but EditAfterInsert is
// switched on here, unlike the fallback.
std::unique_ptr<TMemIniFile> DefaultDesignerLayout(int inspectorWidth) {
  static const char *const kLines[] = {
      "[Form4.TqlxObjectInspector]", "Width=159", "Split1Pos=65", "Dock4=LeftDockSite2",
      "[Form4.TqlxDesignerForm]", "EditAfterInsert=1", "Maximized=1",
      "[Form4.TqlxDataTreeForm]", "Width=143", "Dock4=RightDockSite",
      "[Form4.TqlxReportTreeForm]", "Width=159", "Dock4=LeftDockSite2",
      "[Form4.TqlxWatchForm]", "Height=100", "Dock4=CodeDockSite",
      "[ToolBar4.StandardTB]", "Float=0", "Visible=1", "Left=0", "Top=0", "Width=576", "Height=27", "Dock4=DockTop",
      "[ToolBar4.TextTB]", "Float=0", "Visible=1", "Left=0", "Top=27", "Width=651", "Height=27", "Dock4=DockTop",
      "[ToolBar4.FrameTB]", "Float=0", "Visible=1", "Left=651", "Top=27", "Width=305", "Height=27", "Dock4=DockTop",
      "[ToolBar4.AlignTB]", "Visible=0",
      "[ToolBar4.ExtraToolsTB]", "Visible=0",
      "[Dock4.LeftDockSite2]", "Width=160",
      "[Dock4.RightDockSite]", "Width=160"};
  TStringList lines;
  for (const char *line : kLines)
    lines.Add(QString::fromLatin1(line));
  auto layout = std::make_unique<TMemIniFile>(QString());
  layout->SetStrings(lines);
  // Set after the fixed lines because it depends on the width: 159 gives 75, 200 gives 94 and 318
  // gives 150.
  layout->WriteInteger(kInspectorSection, "SplitPos", int(std::lround(75.0 * inspectorWidth / 159)));
  return layout;
}

// Applies the settings before the layout and reports any standard exception as false. Settings
// already applied are not undone when the layout fails; the caller's next attempt applies its own
// over them.
bool TqlxDesignerSettings::TryRead(TCustomIniFile &store, bool positionsOnly) {
  try {
    if (!positionsOnly)
      host_.ApplySettings(ReadDesignerSettings(store, host_.InspectorWidth()));
    host_.RestoreLayout(store, positionsOnly);
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

void TqlxDesignerSettings::Load(bool useDefaults, bool positionsOnly) {
  std::unique_ptr<TCustomIniFile> store;
  try {
    store = host_.OpenSettingsStore();
    // Dropping the store here sends the code below directly to the default layout.
    if (store && (useDefaults || !HasValidDesignerSettings(*store)))
      store.reset();
  } catch (const std::exception &) {
    store.reset();
  }
  // Stored settings, else the default layout, else the built-in values: each
  // tried once, so a layout that cannot be read never loops.
  if (!(store && TryRead(*store, positionsOnly)) && !TryRead(*DefaultDesignerLayout(host_.InspectorWidth()), positionsOnly) &&
      !positionsOnly) {
    // Reached only when both attempts failed and settings were wanted too. SplitPos needs a value
    // here because its initialiser is 0, which would leave no room for the names.
    TqlxDesignerSettingsValues builtIn;
    builtIn.SplitPos = host_.InspectorWidth() / 2;
    try {
      host_.ApplySettings(builtIn);
    } catch (const std::exception &) {
    }
  }
  // Set even when every attempt failed, which allows Save from now on.
  loaded_ = true;
}

bool TqlxDesignerSettings::Save() {
  // Before a load the window does not yet show the stored values, and saving then would overwrite
  // them with its initial state.
  if (host_.IsPreviewDesigner() || !loaded_)
    return false;
  std::unique_ptr<TCustomIniFile> store = host_.OpenSettingsStore();
  if (!store)
    return false;
  const bool asText = IsTextIniFile(*store);
  if (asText) {
    const QString folder = QFileInfo(store->FileName()).absolutePath();
    // mkpath also succeeds when the folder already exists, so false means it could not be created.
    if (!QDir().mkpath(folder))
      return false;
  }
  WriteDesignerSettings(*store, host_.SettingsToSave(), asText);
  host_.SaveLayout(*store);
  // Comes last so that a store which buffers its changes writes settings and layout out together.
  store->UpdateFile();
  return true;
}
