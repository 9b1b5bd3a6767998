// The component editors of the built-in views: TqlxViewEditor (every view,
// and the base the add-on objects' editors derive from), the text objects'
// editors over TqlxCustomMemoEditor, and the line, picture and sub-report
// editors. Their menu commands change every selected object of their class
// that may be modified; the sub-report's changes the edited one.
#pragma once

#include "designer/inspector/component_editor.h"

#include <vector>

class TqlxCustomMemoView;

class TqlxViewEditor : public TqlxComponentEditor {
public:
  static constexpr const char *kClassName = "TqlxViewEditor";
  enum Tag { ShiftTag = 50, ShiftOverTag = 51, VisibleTag = 52, PrintableTag = 53 };
  using TqlxComponentEditor::TqlxComponentEditor;

  void BuildMenuItems() override;
  bool ExecuteMenuItem(int tag, bool checked) override;

protected:
  // The designer's selection (the edited object alone without a designer),
  // less the objects locked against modification.
  std::vector<TqlxComponent *> ModifiableSelection() const;
};

class TqlxCustomMemoEditor : public TqlxViewEditor {
public:
  static constexpr const char *kClassName = "TqlxCustomMemoEditor";
  enum Tag {
    FormatTag = 1, ClearTag = 2, AutoWidthTag = 3, WordWrapTag = 4, SuppressTag = 5, HideZerosTag = 6,
    ExpressionsTag = 7, HTMLTag = 8, StretchTag = 40, StretchToMaxTag = 41
  };
  using TqlxViewEditor::TqlxViewEditor;

  void BuildMenuItems() override;
  bool ExecuteMenuItem(int tag, bool checked) override;
};

class TqlxMemoEditor : public TqlxCustomMemoEditor {
public:
  static constexpr const char *kClassName = "TqlxMemoEditor";
  using TqlxCustomMemoEditor::TqlxCustomMemoEditor;
  bool HasEditor() const override;
  // The memo dialog; on OK the object takes its text and stops being bound to a field.
  bool Edit() override;
};

class TqlxSysMemoEditor : public TqlxCustomMemoEditor {
public:
  static constexpr const char *kClassName = "TqlxSysMemoEditor";
  using TqlxCustomMemoEditor::TqlxCustomMemoEditor;
  bool HasEditor() const override;
  bool Edit() override;
};

class TqlxLineEditor : public TqlxViewEditor {
public:
  static constexpr const char *kClassName = "TqlxLineEditor";
  enum Tag { DiagonalTag = 0, StretchTag = 1 };
  using TqlxViewEditor::TqlxViewEditor;
  void BuildMenuItems() override;
  bool ExecuteMenuItem(int tag, bool checked) override;
};

class TqlxPictureEditor : public TqlxViewEditor {
public:
  static constexpr const char *kClassName = "TqlxPictureEditor";
  enum Tag { AutoSizeTag = 0, StretchTag = 1, CenterTag = 2, AspectTag = 3 };
  using TqlxViewEditor::TqlxViewEditor;
  bool HasEditor() const override;
  // The picture dialog on a copy; on OK the object takes it and the designer's
  // picture cache stores it under a new image index.
  bool Edit() override;
  void BuildMenuItems() override;
  bool ExecuteMenuItem(int tag, bool checked) override;
};

class TqlxSubreportEditor : public TqlxComponentEditor {
public:
  static constexpr const char *kClassName = "TqlxSubreportEditor";
  static constexpr int PrintOnParentTag = 0;
  using TqlxComponentEditor::TqlxComponentEditor;
  bool HasEditor() const override { return true; }
  // Shows the sub-report's page; changes nothing.
  bool Edit() override;
  void BuildMenuItems() override;
  bool ExecuteMenuItem(int tag, bool checked) override;
};
