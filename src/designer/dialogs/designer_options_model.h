// The decisions of the designer options dialog: what it shows of the
// designer's settings, and what OK writes back. Grid steps and the band gap
// are checked before anything is written; "Restore defaults" leaves the
// default settings in force.
#pragma once

#include "designer/settings/designer_settings.h"

class TqlxDesignerOptionsModel {
public:
  // unitsEnabled: neither a dialog page nor a dot-matrix page is shown, so
  // the units and their grid steps may change; standalone: the designer offers
  // its start-up screen.
  TqlxDesignerOptionsModel(const TqlxDesignerSettingsValues &values, bool unitsEnabled, bool standalone);

  bool UnitsEnabled() const { return unitsEnabled_; }
  bool StartupVisible() const { return standalone_; }

  // The controls' values; numbers as typed ("0,25" and "0.25" both mean a quarter).
  int Units = 0;
  QString Grid1, Grid2, Grid3, Grid4, BandsGap;
  bool ShowGrid = false, GridAlign = false, EditAfterInsert = false, ShowBandCaptions = false, DropFields = false,
       ShowStartup = false, FreeBands = false, UseObjectFont = false, GridLCD = false;
  QString ScriptFontName, MemoFontName;
  QString ScriptFontSize, MemoFontSize;
  // The colours the dialog holds until OK.
  TColor WorkspaceColor = clWindow, ToolsColor = clWindow;

  // Why OK is refused (a grid step that is no number above 0, a gap that is no
  // whole number of at least 0, a font size no whole number above 0); empty
  // when it may close.
  QString InputError() const;
  // The values with the dialog's choices; the units and their steps stay as
  // they were while UnitsEnabled is false. Call after InputError is empty.
  TqlxDesignerSettingsValues Result() const;
  // The default settings, with what the designer keeps outside the dialog
  // (recent files, watches, layout dividers, zoom) as it was.
  TqlxDesignerSettingsValues Defaults() const;

private:
  TqlxDesignerSettingsValues values_;
  bool unitsEnabled_, standalone_;
};
