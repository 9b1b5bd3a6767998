// The designer options dialog's decisions.
#include "designer/dialogs/designer_options_model.h"

#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "report/text/number_text.h"

namespace {

// A number above 0 as a grid step; EConvertError naming the text otherwise.
double GridStep(const QString &text) {
  const double value = StrToFloatAny(text);
  // Written as a negated test so that NaN is refused too; "value <= 0" would let it through.
  if (!(value > 0))
    throw EConvertError(QString("'%1' is not a valid grid size").arg(text));
  return value;
}

// A whole number of at least least; EConvertError naming the text and what it stands for otherwise.
int WholeNumber(const QString &text, int least, const char *what) {
  // Text that is no whole number already fails in StrToInt; the error below is for numbers out of
  // range, so "0" as a font size (least 1) gives "'0' is not a valid font size".
  const int value = StrToInt(text.trimmed());
  if (value < least)
    throw EConvertError(QString("'%1' is not a valid %2").arg(text, QString::fromLatin1(what)));
  return value;
}

} // namespace

// The incoming settings are kept whole in values_, because Result and Defaults carry over fields
// that have no control here. Numbers become text for the edits and are parsed again only in
// Result.
TqlxDesignerOptionsModel::TqlxDesignerOptionsModel(const TqlxDesignerSettingsValues &values, bool unitsEnabled,
                                                   bool standalone)
    : values_(values), unitsEnabled_(unitsEnabled), standalone_(standalone) {
  Units = values.Units;
  Grid1 = FloatToStr(values.Grid1);
  Grid2 = FloatToStr(values.Grid2);
  Grid3 = FloatToStr(values.Grid3);
  Grid4 = FloatToStr(values.Grid4);
  BandsGap = QString::number(values.BandsGap);
  ShowGrid = values.ShowGrid;
  GridAlign = values.GridAlign;
  EditAfterInsert = values.EditAfterInsert;
  ShowBandCaptions = values.ShowBandCaptions;
  DropFields = values.DropFields;
  ShowStartup = values.ShowStartup;
  FreeBands = values.FreeBands;
  UseObjectFont = values.UseObjectFont;
  GridLCD = values.GridLCD;
  ScriptFontName = values.ScriptFontName;
  ScriptFontSize = QString::number(values.ScriptFontSize);
  MemoFontName = values.MemoFontName;
  MemoFontSize = QString::number(values.MemoFontSize);
  WorkspaceColor = values.WorkspaceColor;
  ToolsColor = values.ToolsColor;
}

// Runs the full conversion and drops its value, so the check cannot differ from what OK stores.
// Only the first failing field is reported, in Result's order: Grid4, the other grids, the gap,
// then the font sizes.
QString TqlxDesignerOptionsModel::InputError() const {
  try {
    (void)Result();
  } catch (const Exception &error) {
    return error.Message();
  }
  return {};
}

TqlxDesignerSettingsValues TqlxDesignerOptionsModel::Result() const {
  TqlxDesignerSettingsValues values = values_;
  values.Grid4 = GridStep(Grid4);
  // With the units locked, the first three grid texts are not even parsed, so bad text in them
  // cannot refuse OK; Grid4 is checked either way.
  if (unitsEnabled_) {
    values.Grid1 = GridStep(Grid1);
    values.Grid2 = GridStep(Grid2);
    values.Grid3 = GridStep(Grid3);
    values.Units = Units;
  }
  values.ShowGrid = ShowGrid;
  values.GridAlign = GridAlign;
  values.EditAfterInsert = EditAfterInsert;
  values.ShowBandCaptions = ShowBandCaptions;
  values.DropFields = DropFields;
  values.ShowStartup = ShowStartup;
  values.FreeBands = FreeBands;
  values.BandsGap = WholeNumber(BandsGap, 0, "gap between bands");
  values.ScriptFontName = ScriptFontName;
  values.ScriptFontSize = WholeNumber(ScriptFontSize, 1, "font size");
  values.MemoFontName = MemoFontName;
  values.MemoFontSize = WholeNumber(MemoFontSize, 1, "font size");
  values.UseObjectFont = UseObjectFont;
  values.WorkspaceColor = WorkspaceColor;
  values.ToolsColor = ToolsColor;
  values.GridLCD = GridLCD;
  return values;
}

TqlxDesignerSettingsValues TqlxDesignerOptionsModel::Defaults() const {
  // Whatever is not copied below falls back to its default, so a setting kept outside the dialog
  // must be listed here to survive a restore.
  TqlxDesignerSettingsValues defaults;
  defaults.SplitPos = values_.SplitPos;
  defaults.Split1Pos = values_.Split1Pos;
  defaults.Scale = values_.Scale;
  defaults.RecentFiles = values_.RecentFiles;
  defaults.WatchList = values_.WatchList;
  defaults.ShowRulers = values_.ShowRulers;
  defaults.ShowGuides = values_.ShowGuides;
  return defaults;
}
