// TqlxComponentEditor: gives a report object its Edit command and its commands
// in the workspace's context menu. The designer finds a fresh editor for each
// user action (FindComponentEditor), uses it and frees it.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TqlxComponent;
class TqlxCustomDesigner;

// The menu an editor fills with its commands; the designer window copies the
// items into its context menu.
class TqlxEditorMenu {
public:
  struct Item {
    QString Caption; // "-" for a separator
    int Tag = 0;
    bool Checked = false;
    int ImageIndex = -1;
  };
  int Count() const { return int(items_.size()); }
  Item &GetItem(int index) { return *items_.at(size_t(index)); }
  Item *Add(const QString &caption, int tag, bool checked);

private:
  std::vector<std::unique_ptr<Item>> items_;
};

class TqlxComponentEditor {
public:
  static constexpr const char *kClassName = "TqlxComponentEditor";

  // menu may be nullptr when the caller only edits or executes.
  TqlxComponentEditor(TqlxComponent *component, TqlxCustomDesigner *designer, TqlxEditorMenu *menu);
  virtual ~TqlxComponentEditor();
  TqlxComponentEditor(const TqlxComponentEditor &) = delete;
  TqlxComponentEditor &operator=(const TqlxComponentEditor &) = delete;

  // Opens the editor's dialog; true when the object changed.
  virtual bool Edit() { return false; }
  // Whether Edit opens a dialog.
  virtual bool HasEditor() const { return false; }
  // Adds the editor's commands through AddMenuItem.
  virtual void BuildMenuItems() {}
  // Runs the command of tag with the item's new checked state; true when something changed.
  virtual bool ExecuteMenuItem(int tag, bool checked) { return false; }

  TqlxComponent *Component() const { return component_; }
  TqlxCustomDesigner *Designer() const { return designer_; }
  TqlxEditorMenu *Menu() const { return menu_; }

protected:
  // Appends an item to Menu (nothing without a menu); a separator is "-" with tag -1.
  TqlxEditorMenu::Item *AddMenuItem(const QString &caption, int tag, bool checked);

private:
  TqlxComponent *component_;
  TqlxCustomDesigner *designer_;
  TqlxEditorMenu *menu_;
};

// A class reference of a component editor: its name and its constructor.
struct TqlxComponentEditorClass {
  QString ClassName;
  std::function<std::unique_ptr<TqlxComponentEditor>(TqlxComponent *, TqlxCustomDesigner *, TqlxEditorMenu *)> Create;
};

template <class E> const TqlxComponentEditorClass *ComponentEditorClass() {
  static const TqlxComponentEditorClass cls{
      QString::fromUtf8(E::kClassName),
      [](TqlxComponent *component, TqlxCustomDesigner *designer, TqlxEditorMenu *menu) {
        return std::unique_ptr<TqlxComponentEditor>(new E(component, designer, menu));
      }};
  return &cls;
}
