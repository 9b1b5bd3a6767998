// The component editors of the bands and the report page. A band's menu
// commands change the first selected object only, never one locked against
// modification; the menus are built only while at most one object is selected.
#pragma once

#include "designer/inspector/component_editor.h"

class TqlxBand;

// The report page's editor opens the page settings dialog for a page that is
// not a sub-report's, through the dialog hook of the designer's Page Settings.
class TqlxPageEditor : public TqlxComponentEditor {
public:
  static constexpr const char *kClassName = "TqlxPageEditor";
  using TqlxComponentEditor::TqlxComponentEditor;
  bool HasEditor() const override;
  bool Edit() override;
};

class TqlxBandEditor : public TqlxComponentEditor {
public:
  static constexpr const char *kClassName = "TqlxBandEditor";
  enum Tag { StretchTag = 10, SplitTag = 11, KeepChildTag = 12, PrintChildTag = 13, StartPageTag = 14 };
  using TqlxComponentEditor::TqlxComponentEditor;
  void BuildMenuItems() override;
  bool ExecuteMenuItem(int tag, bool checked) override;

protected:
  // The band the commands change: the first selected object (the edited one
  // without a designer); nullptr when it is no band or may not be modified.
  TqlxBand *TargetBand() const;
  // Whether menus are built: at most one object selected.
  bool SingleSelection() const;
};

class TqlxDataBandEditor : public TqlxBandEditor {
public:
  static constexpr const char *kClassName = "TqlxDataBandEditor";
  enum Tag { PrintIfEmptyTag = 0, FooterAfterEachTag = 1, KeepDetailTag = 2, KeepFooterTag = 3, KeepHeaderTag = 4 };
  using TqlxBandEditor::TqlxBandEditor;
  bool HasEditor() const override;
  bool Edit() override;
  void BuildMenuItems() override;
  bool ExecuteMenuItem(int tag, bool checked) override;
};

class TqlxHeaderEditor : public TqlxBandEditor {
public:
  static constexpr const char *kClassName = "TqlxHeaderEditor";
  static constexpr int ReprintTag = 0;
  using TqlxBandEditor::TqlxBandEditor;
  void BuildMenuItems() override;
  bool ExecuteMenuItem(int tag, bool checked) override;
};

class TqlxPageHeaderEditor : public TqlxBandEditor {
public:
  static constexpr const char *kClassName = "TqlxPageHeaderEditor";
  static constexpr int OnFirstTag = 0;
  using TqlxBandEditor::TqlxBandEditor;
  void BuildMenuItems() override;
  bool ExecuteMenuItem(int tag, bool checked) override;
};

// Its own two switches, without the band items.
class TqlxPageFooterEditor : public TqlxBandEditor {
public:
  static constexpr const char *kClassName = "TqlxPageFooterEditor";
  enum Tag { OnFirstTag = 0, OnLastTag = 1 };
  using TqlxBandEditor::TqlxBandEditor;
  void BuildMenuItems() override;
  bool ExecuteMenuItem(int tag, bool checked) override;
};

class TqlxGroupHeaderEditor : public TqlxBandEditor {
public:
  static constexpr const char *kClassName = "TqlxGroupHeaderEditor";
  enum Tag { KeepGroupTag = 0, ReprintTag = 1, DrillDownTag = 2, ResetPageNoTag = 3 };
  using TqlxBandEditor::TqlxBandEditor;
  bool HasEditor() const override;
  bool Edit() override;
  void BuildMenuItems() override;
  bool ExecuteMenuItem(int tag, bool checked) override;
};

// "Stretch" only.
class TqlxColumnHeaderEditor : public TqlxBandEditor {
public:
  static constexpr const char *kClassName = "TqlxColumnHeaderEditor";
  using TqlxBandEditor::TqlxBandEditor;
  void BuildMenuItems() override;
  bool ExecuteMenuItem(int tag, bool checked) override;
};

// No commands: these bands have no switch of their own.
class TqlxColumnFooterEditor : public TqlxBandEditor {
public:
  static constexpr const char *kClassName = "TqlxColumnFooterEditor";
  using TqlxBandEditor::TqlxBandEditor;
  void BuildMenuItems() override {}
  bool ExecuteMenuItem(int, bool) override { return false; }
};

class TqlxOverlayEditor : public TqlxBandEditor {
public:
  static constexpr const char *kClassName = "TqlxOverlayEditor";
  using TqlxBandEditor::TqlxBandEditor;
  void BuildMenuItems() override {}
  bool ExecuteMenuItem(int, bool) override { return false; }
};
