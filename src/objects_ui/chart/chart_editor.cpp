/*
 * Connects a chart object with its editor dialog, its two context menu switches and the property
 * inspector. The dialog edits a working copy, while the menu items write straight to the charts in
 * the selection. The registration at the end makes the designer use this editor for chart objects
 * and trims the property lists shown for the chart, its series and the report object.
 */
#include "objects_ui/chart/chart_editor.h"

#include "designer/inspector/editor_registries.h"
#include "objects/chart/chart_view.h"
#include "objects_ui/chart/chart_editor_form.h"
#include "platform/chart/chart.h"
#include "report/resources/resources.h"

#include <QApplication>

// Makes no check for rfDontModify itself: ShowChartEditor refuses a locked chart and returns
// false, just as for Cancel.
bool TqlxChartEditor::Edit() {
  auto *chart = static_cast<TqlxChartView *>(Component());
  return qlx::objects_ui::ShowChartEditor(*chart, Designer(), QApplication::activeWindow());
}

void TqlxChartEditor::BuildMenuItems() {
  // The check marks come from the edited chart alone, even if other selected charts differ;
  // choosing an item then brings them all to the same state.
  TChart &chart = *static_cast<TqlxChartView *>(Component())->Chart();
  AddMenuItem(qlxResources().Get("ch3D"), View3DTag, chart.View3D());
  AddMenuItem(qlxResources().Get("chAxis"), AxisTag, chart.AxisVisible());
  TqlxViewEditor::BuildMenuItems();
}

bool TqlxChartEditor::ExecuteMenuItem(int tag, bool checked) {
  const bool viewResult = TqlxViewEditor::ExecuteMenuItem(tag, checked);
  bool chartSelected = false;
  for (TqlxComponent *object : ModifiableSelection())
    if (auto *chart = dynamic_cast<TqlxChartView *>(object)) {
      chartSelected = true;
      if (tag == View3DTag)
        chart->Chart()->SetView3D(checked);
      else if (tag == AxisTag)
        chart->Chart()->SetAxisVisible(checked);
    }
  return viewResult || chartSelected;
}

namespace qlx::objects_ui {

// Must run when the designer's registries can be used, before a chart is edited or inspected
// there.
void RegisterChartEditor() {
  ComponentEditorRegistry().RegisterComponentEditor(&TqlxChartView::StaticClassInfo(),
                                                    ComponentEditorClass<TqlxChartEditor>());
  TqlxPropertyEditorCollection &editors = PropertyEditorRegistry();
  // Names are separated by semicolons and belong to the class given with them, so the chart, its
  // series and the report object each need their own list.
  editors.HideProperties(
      &TCustomChart::StaticClassInfo(),
      "Align;AllowPanning;AllowZoom;Anchors;AnimatedZoom;AnimatedZoomSteps;AutoSize;BackImage;BackImageInside;"
      "BackImageMode;BevelInner;BevelOuter;BevelWidth;BorderStyle;BorderWidth;ClipPoints;Color;Constraints;Cursor;"
      "DragCursor;DragKind;DragMode;DockSite;Enabled;Foot;Frame;Height;HelpContext;HelpType;HelpKeyword;Hint;Left;"
      "Locked;MarginBottom;MarginLeft;MarginRight;MarginTop;MaxPointsPerPage;Name;Page;ParentColor;ParentShowHint;"
      "PopupMenu;PrintProportional;ScaleLastPage;ScrollMouseButton;SeriesList;ShowHint;TabOrder;TabStop;Tag;Top;"
      "UseDockManager;Visible;Width");
  editors.HideProperties(&TChartSeries::StaticClassInfo(),
                         "ColorSource;Cursor;DataSource;Name;ParentChart;Tag;XLabelsSource");
  editors.HideProperties(&TqlxChartView::StaticClassInfo(), "SeriesData;BrushStyle");
}

} // namespace qlx::objects_ui
