// TfmFieldMapper: "Import", where the user says which pasted column goes into
// which field: a row per field with the pasted title chosen for it from a
// drop-down list, and commands to map by name or by order.
#pragma once

#include "shell/grid/field_mapper_model.h"

#include <QDialog>

class QTableView;

class TfmFieldMapper : public QDialog {
public:
  explicit TfmFieldMapper(QWidget *owner);

  void AddSource(const QString &title);
  void AddTarget(const QString &name);
  // The title chosen for the index-th target after OK; empty for none.
  QString ChosenSource(int index) const;
  TzrFieldMapperModel &Model() { return model_; }
  QTableView *Grid() const { return grid_; }

protected:
  void showEvent(QShowEvent *event) override;

private:
  TzrFieldMapperModel model_;
  QStringList sources_, targets_;
  QStringList chosen_;
  QTableView *grid_ = nullptr;
};
