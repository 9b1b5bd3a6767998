// Enumerations the inspector draws: Boolean values as check boxes (one click
// right of the divider flips them), brush styles as filled squares and frame
// styles as sample lines, beside the value and each list entry.
#pragma once

#include "designer/inspector/kind_editors.h"

// Listed "False", "True".
class TqlxBooleanProperty : public TqlxEnumProperty {
public:
  static constexpr const char *kClassName = "TqlxBooleanProperty";
  using TqlxEnumProperty::TqlxEnumProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efValueList | efMultiSelect | efOwnerDrawn; }
  TqlxSampleKind SampleKind() const override { return TqlxSampleKind::CheckBox; }
};

class TqlxBrushProperty : public TqlxEnumProperty {
public:
  static constexpr const char *kClassName = "TqlxBrushProperty";
  using TqlxEnumProperty::TqlxEnumProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efValueList | efMultiSelect | efOwnerDrawn; }
  TqlxSampleKind SampleKind() const override { return TqlxSampleKind::BrushStyle; }
};

// The sample is a white box with a line across: 36 pixels before a list
// entry's text, 38 before the value's.
class TqlxFrameStyleProperty : public TqlxEnumProperty {
public:
  static constexpr const char *kClassName = "TqlxFrameStyleProperty";
  using TqlxEnumProperty::TqlxEnumProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efValueList | efMultiSelect | efOwnerDrawn; }
  int GetListSampleWidth() const override { return 36; }
  TqlxSampleKind SampleKind() const override { return TqlxSampleKind::FrameStyle; }
  int ListTextLeft(const TRect &item) const override { return item.Left + 40; }
  int ValueTextLeft(const TRect &cell) const override { return cell.Left + 38; }
  // The white boxes of a list entry and of the value; the line runs across
  // the box's middle from 1 pixel inside its left edge, 32 pixels long.
  static TRect ListBoxRect(const TRect &item) { return Rect(item.Left + 2, item.Top + 2, item.Left + 36, item.Bottom - 2); }
  static TRect ValueBoxRect(const TRect &cell) { return Rect(cell.Left, cell.Top + 1, cell.Left + 34, cell.Bottom - 4); }
};

void RegisterSamplePropertyEditors();
