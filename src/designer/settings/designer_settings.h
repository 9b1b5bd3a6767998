// The designer window's own settings and window layout in the report's
// settings store: what is read and written, the fallbacks, and the built-in
// default layout of a first start. The window (the host) gathers and applies
// the values and its layout; every rule about them is here.
#pragma once

#include "platform/graphics/colors.h"

#include <QString>
#include <QStringList>
#include <memory>

class TCustomIniFile;
class TMemIniFile;

inline constexpr char kDesignerFormSection[] = "Form4.TqlxDesignerForm";
inline constexpr char kInspectorSection[] = "Form4.TqlxObjectInspector";

struct TqlxDesignerSettingsValues {
  // The object inspector's name/value divider and the one above its help panel.
  int SplitPos = 0;
  int Split1Pos = 65;
  double Scale = 1;
  bool ShowGrid = true, GridAlign = true, ShowRulers = true, ShowGuides = true;
  // Grid steps: centimetres, inches, pixels, and pixels of dialog pages.
  double Grid1 = 0.1, Grid2 = 0.1, Grid3 = 4, Grid4 = 4;
  // The user's own units (not those a dot-matrix or dialog page forces).
  int Units = 0;
  QString ScriptFontName = "Courier New";
  int ScriptFontSize = 10;
  QString MemoFontName = "Arial";
  int MemoFontSize = 10;
  bool UseObjectFont = true;
  TColor WorkspaceColor = clWindow;
  TColor ToolsColor = clWindow;
  bool GridLCD = false, EditAfterInsert = false;
  // Written with the settings, never read back.
  bool LocalizedOI = false;
  QStringList RecentFiles;
  bool FreeBands = false;
  int BandsGap = 4;
  bool ShowBandCaptions = true, DropFields = true, ShowStartup = true;
  // The debugger's watch expressions.
  QStringList WatchList;
};

// The designer window as its settings see it.
class IqlxDesignerSettingsHost {
public:
  virtual ~IqlxDesignerSettingsHost() = default;
  // A designer window opened from a preview stores nothing.
  virtual bool IsPreviewDesigner() const = 0;
  // A fresh store of the report's settings location.
  virtual std::unique_ptr<TCustomIniFile> OpenSettingsStore() = 0;
  virtual int InspectorWidth() const = 0;
  virtual TqlxDesignerSettingsValues SettingsToSave() const = 0;
  // Applies values through the window's setters (zoom, units, colours ...).
  virtual void ApplySettings(const TqlxDesignerSettingsValues &values) = 0;
  // The form, toolbar and dock states of the window and its tool windows.
  virtual void SaveLayout(TCustomIniFile &store) = 0;
  // positionsOnly: the designer window's own form state only.
  virtual void RestoreLayout(TCustomIniFile &store, bool positionsOnly) = 0;
};

// The values stored in store, each missing or out-of-range one replaced as the
// reading rules say (inspectorWidth places the dividers).
TqlxDesignerSettingsValues ReadDesignerSettings(TCustomIniFile &store, int inspectorWidth);
// Writes every value; list values as comma text, in double quotes when asText
// (an ini file, whose reader takes the quotes off again). Marks the stored
// settings valid.
void WriteDesignerSettings(TCustomIniFile &store, const TqlxDesignerSettingsValues &values, bool asText);
// Whether store holds settings written by a designer (else the default layout is used).
bool HasValidDesignerSettings(TCustomIniFile &store);
// The built-in layout of a first start, for an inspector inspectorWidth wide:
// its name/value divider keeps the share of the width it has in the layout's
// own 159-pixel inspector, so a wider inspector shows the names whole.
std::unique_ptr<TMemIniFile> DefaultDesignerLayout(int inspectorWidth = 159);

class TqlxDesignerSettings {
public:
  explicit TqlxDesignerSettings(IqlxDesignerSettingsHost &host) : host_(host) {}

  // Reads the stored settings, or the default layout when asked, when nothing
  // valid is stored or when reading fails; when even the default layout fails,
  // the built-in values apply without a layout. Never raises.
  void Load(bool useDefaults, bool positionsOnly);
  // Writes the settings and the layout; false when nothing was written: from a
  // preview designer, before the settings were loaded, or when the folder of
  // an ini file cannot be created. Write errors of the store raise.
  bool Save();
  bool Loaded() const { return loaded_; }

private:
  bool TryRead(TCustomIniFile &store, bool positionsOnly);

  IqlxDesignerSettingsHost &host_;
  bool loaded_ = false;
};
