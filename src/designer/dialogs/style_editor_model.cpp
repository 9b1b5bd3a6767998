// The style editor's decisions.
#include "designer/dialogs/style_editor_model.h"

#include "designer/dialogs/checked_file_load.h"
#include "report/document/report.h"
#include "report/objects/styles.h"

#include <algorithm>

TqlxStyleEditorModel::TqlxStyleEditorModel(TqlxReport &report)
    : report_(report), styles_(std::make_unique<TqlxStyles>()) {
  // Edits go to this copy; the report's own styles change only in Apply, so dropping the model
  // cancels them.
  styles_->Assign(&report.Styles());
  Select(0);
}

TqlxStyleEditorModel::~TqlxStyleEditorModel() = default;

int TqlxStyleEditorModel::Count() const { return styles_->Count(); }

// The empty list is handled apart because clamp needs a lower bound no greater than the upper one,
// and Count() - 1 would be -1.
void TqlxStyleEditorModel::Select(int index) { selected_ = Count() == 0 ? -1 : std::clamp(index, 0, Count() - 1); }

TqlxStyleItem *TqlxStyleEditorModel::SelectedItem() const {
  return selected_ < 0 ? nullptr : styles_->Items(selected_);
}

void TqlxStyleEditorModel::Add() {
  styles_->Add()->CreateUniqueName();
  Select(Count() - 1);
}

void TqlxStyleEditorModel::DeleteSelected() {
  if (selected_ < 0)
    return;
  const int index = selected_;
  styles_->Delete(index);
  // Selects the item that moved into the gap, or the new last one: deleting index 2 of three
  // leaves two items and clamps to 1.
  Select(index);
}

void TqlxStyleEditorModel::RenameSelected(const QString &name) {
  if (TqlxStyleItem *item = SelectedItem())
    item->SetName(name);
}

void TqlxStyleEditorModel::Load(const QString &fileName) {
  // Read into a separate list first, so a load that throws leaves the edited styles and the
  // selection as they were.
  TqlxStyles loaded;
  LoadCheckedFile(fileName, "style", [&](TStream &stream) { loaded.LoadFromStream(stream); });
  styles_->Assign(&loaded);
  Select(0);
}

QString TqlxStyleEditorModel::Save(const QString &fileName) {
  const QString target = WithExtension(fileName, ".qs3");
  styles_->SaveToFile(target);
  // The name really written, which can differ from fileName in its extension.
  return target;
}

void TqlxStyleEditorModel::Apply() { report_.Styles().Assign(styles_.get()); }
