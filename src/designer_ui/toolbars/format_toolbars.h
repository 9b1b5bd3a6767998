// The Text, Frame and Align toolbars: every formatting control carries its tag
// and one handler runs the tag's command on the selection; the controls show
// the state the model computes for the selection.
#pragma once

#include "designer/toolbars/format_commands.h"

#include <QObject>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QComboBox;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;
class TqlxDesignerForm;
class TqlxFontComboBox;
class TqlxMemoView;

namespace qlx::designer_ui {

class TFormatToolbars : public QObject {
public:
  TFormatToolbars(TqlxDesignerForm &form, QMainWindow &window);
  // The toolbars' titles and hints from the resource texts again (after a language change).
  void ApplyTexts();
  // Shows the selection's fonts, alignments and frames and enables the controls.
  void Refresh();
  // The style combo's items: "No style" and the report's styles.
  void RefreshStyles();

  // The Standard toolbar's Show Grid and Align to Grid check buttons and Fit to
  // Grid, put before the action before.
  void AddGridButtons(QToolBar &bar, QAction *before);
  QAction *ShowGridButton() const { return showGrid_; }
  QAction *AlignToGridButton() const { return alignToGrid_; }

  // The button of a tag (check buttons, colour and line buttons, commands).
  QAction *Button(int tag) const;
  QComboBox *StyleCombo() const { return style_; }
  TqlxFontComboBox *FontNameCombo() const { return fontName_; }
  QComboBox *FontSizeCombo() const { return fontSize_; }
  QComboBox *FrameWidthCombo() const { return frameWidth_; }
  // Runs after a command changed the selection, for the window's other views.
  std::function<void()> OnChanged;
  // The highlight editor on a text object, true after OK; the highlight button
  // shows only when there is one.
  std::function<bool(TqlxMemoView &)> HighlightEditor;

private:
  QToolBar *BuildTextBar(QMainWindow &window);
  QToolBar *BuildFrameBar(QMainWindow &window);
  QToolBar *BuildAlignBar(QMainWindow &window);
  QAction *AddButton(QToolBar *bar, int tag, int image, bool checkable = false);
  QComboBox *AddCombo(QToolBar *bar, int tag, const QStringList &items, int width);
  // Sets a text from the resource number now and again in ApplyTexts.
  void Bind(int number, std::function<void(const QString &)> set);
  template <typename T> void Hint(T *control, int number) {
    Bind(number, [control](const QString &text) { control->setToolTip(text); });
  }
  // Colour and line buttons open their selector under the button.
  void ChooseColor(int tag);
  void ChooseLineStyle();
  // The command of a tag with what the controls show; rotation for the rotation
  // items, checked for the dot-matrix font items (the check mark before the click).
  void Run(int tag, int rotation = 0, bool checked = false);
  TqlxFormatControls Controls() const;

  TqlxDesignerForm &form_;
  QMainWindow &window_;
  std::map<int, QAction *> buttons_;
  // The Align palette's buttons, in the order of its commands.
  std::vector<QAction *> alignButtons_;
  // Every titled or hinted control with its resource number.
  std::vector<std::pair<int, std::function<void(const QString &)>>> texts_;
  QComboBox *style_ = nullptr, *fontSize_ = nullptr, *frameWidth_ = nullptr;
  QAction *showGrid_ = nullptr, *alignToGrid_ = nullptr;
  TqlxFontComboBox *fontName_ = nullptr;
  bool refreshing_ = false;
  // On a dot-matrix report the font-settings button drops down these instead.
  QMenu *dotMatrixFont_ = nullptr;
  bool dotMatrixReport_ = false;
  TColor lastColor_ = clNone;
  int lastLineStyle_ = 0;
};

} // namespace qlx::designer_ui
