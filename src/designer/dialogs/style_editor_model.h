// The decisions of the style editor: a private copy of the report's style set
// that the dialog edits (add, delete, rename, colour, font, frame, load and
// save) and copies back to the report only on OK.
#pragma once

#include <QString>
#include <memory>

class TqlxReport;
class TqlxStyleItem;
class TqlxStyles;

class TqlxStyleEditorModel {
public:
  explicit TqlxStyleEditorModel(TqlxReport &report);
  TqlxReport &Report() const { return report_; }
  ~TqlxStyleEditorModel();

  TqlxStyles &Styles() { return *styles_; }
  int Count() const;
  // The selected item's index; -1 with none.
  int Selected() const { return selected_; }
  void Select(int index);
  TqlxStyleItem *SelectedItem() const;

  // Appends an item named "Style" and the smallest number the set does not
  // use, and selects it.
  void Add();
  // Frees the selected item; the same index (or the new last one) is selected.
  void DeleteSelected();
  // "Duplicate name" (the item keeping its name) when another item has it.
  void RenameSelected(const QString &name);
  // Replaces the set by the file's; a file that cannot be read or is no style
  // set raises Exception and leaves the set as it was. Selects the first item.
  void Load(const QString &fileName);
  // Writes the set to fileName with the extension ".qs3" (replacing any
  // other) and returns that name.
  QString Save(const QString &fileName);
  // OK: the report's styles take a copy of the set.
  void Apply();

private:
  TqlxReport &report_;
  std::unique_ptr<TqlxStyles> styles_;
  int selected_ = -1;
};
