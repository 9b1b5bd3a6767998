// The chart object's component editor: Edit opens the chart editor on a
// working copy, and the context menu's "3D View" and "Show Axis" set every
// selected chart that may be modified, before the items every view has.
#pragma once

#include "designer/editors/view_editors.h"

class TqlxChartEditor : public TqlxViewEditor {
public:
  static constexpr const char *kClassName = "TqlxChartEditor";
  static constexpr int View3DTag = 1;
  static constexpr int AxisTag = 2;
  using TqlxViewEditor::TqlxViewEditor;

  bool HasEditor() const override { return true; }
  // True when the dialog closed with OK (the object then took the working copy).
  bool Edit() override;
  void BuildMenuItems() override;
  bool ExecuteMenuItem(int tag, bool checked) override;
};

namespace qlx::objects_ui {
// The chart editor's start-up: the component editor and the properties the inspector hides.
void RegisterChartEditor();
} // namespace qlx::objects_ui
