// TqlxFrameEditorForm: the frame editor. Toolbar buttons switch the four lines
// and the shadow, colour, style and width go to the line chosen in the
// frame-line list. The dialog edits a working copy.
#pragma once

#include "designer/dialogs/frame_editor_model.h"

#include <QDialog>
#include <map>

class QAction;
class QComboBox;
class QToolBar;
class TqlxReport;

namespace qlx::designer_ui {

class TqlxFrameEditorForm : public QDialog {
public:
  TqlxFrameEditorForm(TqlxReport *report, const TqlxFrame &frame, QWidget *parent);
  TqlxFrameEditorModel &Model() { return model_; }
  // The button of a tag (1 to 11), for tests and the selectors' anchors.
  QAction *Button(int tag) const { return buttons_.at(tag); }
  // Runs a button's command as its click does; the colour and style buttons
  // open their selectors.
  void Click(int tag);
  // The selectors' answers (tags 70, 80 and 110).
  void ChooseColor(int tag, TColor color);
  void ChooseStyle(int style);

private:
  QToolBar *Bar(const char *name);
  QAction *AddButton(QToolBar *bar, int tag, int image, const char *hint, bool checkable);
  QComboBox *AddWidthList(QToolBar *bar, int tag, const QStringList &choices, const char *name);
  void Refresh();
  // The tool button of a tag, where its selector opens.
  QWidget *ButtonWidget(int tag) const;

  TqlxFrameEditorModel model_;
  std::map<int, QAction *> buttons_;
  QComboBox *lineList_ = nullptr, *width_ = nullptr, *shadowWidth_ = nullptr;
  bool refreshing_ = false;
};

// Edits frame modally; true after OK, when frame has taken the result.
bool EditFrame(TqlxReport *report, TqlxFrame &frame, QWidget *parent);

} // namespace qlx::designer_ui
