// TfmPodesavanjeStupaca: "Podešavanje stupaca", where the user chooses which
// fields a grid shows, in which order and how wide. It edits the entries of a
// TzrColumnSettingsModel and gives the grid its column lines on OK.
#pragma once

#include "shell/grid/column_settings_model.h"

#include <QDialog>

class QListView;
class QSpinBox;
class QPushButton;
class TzrDBGrid;

class TfmPodesavanjeStupaca : public QDialog {
public:
  TfmPodesavanjeStupaca(TzrDBGrid &grid, QWidget *owner);

  TzrColumnSettingsModel &Model() { return model_; }
  QListView *List() const { return lvColumns_; }
  QSpinBox *WidthBox() const { return edColumnWidth_; }
  // The selected entry's row; -1 for none.
  int Selected() const;
  void MoveTo(int row, int to);
  int LeftColumn() const { return leftColumn_; }

  void done(int result) override;

private:
  void UpdateActions();
  QPushButton *AddButton(const char *name, const QString &caption, std::function<void()> command);

  TzrDBGrid &grid_;
  TzrColumnSettingsModel model_;
  QListView *lvColumns_ = nullptr;
  QSpinBox *edColumnWidth_ = nullptr;
  QPushButton *naVrh_ = nullptr, *gore_ = nullptr, *dolje_ = nullptr, *prikazi_ = nullptr, *sakrij_ = nullptr,
              *prikaziSve_ = nullptr, *sakrijSve_ = nullptr;
  int leftColumn_ = 1;
  bool showingWidth_ = false;
};
