// The designer's toolbars and tool windows on a template of 2,000 text objects
// in 20 bands: the report tree's nodes rebuilt after a change, a Bold click on
// 500 selected text objects with its undo snapshot, laying out a ruler, and
// the data tree's first functions and classes trees. Each is measured on the
// model alone and, in the designer window, with the widgets that show it (the
// Bold button's click refreshes the whole window). Prints ms per run; the
// window stays responsive at 10, 30, 1 and 100 ms.
#include "bench_run.h"

#include "designer/commands/report_commands.h"
#include "designer/designer_controller.h"
#include "designer/rulers/ruler_layout.h"
#include "designer/toolbars/format_commands.h"
#include "designer/trees/data_tree_model.h"
#include "designer/trees/report_tree_model.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "designer_ui/designer_form.h"
#include "designer_ui/designer_window.h"
#include "designer_ui/rulers/ruler.h"
#include "designer_ui/toolbars/format_toolbars.h"
#include "designer_ui/trees/data_tree_form.h"
#include "designer_ui/trees/report_tree_form.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTreeWidget>
#include <QMainWindow>
#include <cstdio>

namespace {

// The benchmarks come in pairs: one calls the model or command function directly, the other goes
// through the widget that shows the same thing. The template fixtures take their designer type as
// a parameter, so model runs use this controller, whose overrides show nothing and answer without
// asking, while window runs use the real designer form. Templates and windows are built before the
// timed loops and stay out of the figures. After the run, main reads each time back from the
// reporter by benchmark name.
class TBenchDesigner : public TqlxDesignerController {
public:
  using TqlxDesignerController::TqlxDesignerController;
  void ShowModal() override {}
  void Show(std::unique_ptr<TqlxCustomDesigner>, bool) override {}
  void QueueStartupScreen() override {}

protected:
  int AskSave() override { return 0; }
  bool SaveReport() override { return true; }
};

// 20 bands of 100 text objects, the first 500 selected.
template <typename TDesigner> struct TLargeTemplateOf {
  // Declared before the designer, which is given its address in Setup, so the report is destroyed
  // after it.
  TqlxReport report;
  TDesigner designer{nullptr};

  TLargeTemplateOf() {
    designer.Setup(&report, false);
    designer.LoadReportIntoDesigner();
    // The page looked up next by name has to exist first, and the new report supplies it.
    TqlxReportCommands(designer).NewReport();
    TqlxComponent *page = report.FindObject("Page1");
    for (int b = 0; b < 20; ++b) {
      auto *band = new TqlxMasterData(page);
      band->SetName(QString("Band%1").arg(b + 1));
      // Bands are 40 high at a pitch of 60, so they never overlap: the first spans 200 to 240, the
      // last 1340 to 1380.
      band->SetBounds(0, 200 + b * 60, 718, 40);
      for (int i = 0; i < 100; ++i) {
        auto *memo = new TqlxMemoView(band);
        memo->SetName(QString("Memo%1_%2").arg(b + 1).arg(i + 1));
        // Ten columns by ten rows fill the band exactly. Object i = 57 goes to column 7, row 5, at
        // left 490 and top 20; the last one ends at 690 across and 40 down.
        memo->SetBounds((i % 10) * 70, (i / 10) * 4, 60, 4);
        memo->SetText(QString("Field %1").arg(i));
      }
    }
    // The bands and text objects were created directly on the page, so the designer's object list
    // is reloaded before the selection is picked from it.
    designer.ReloadPageObjects();
    std::vector<TqlxComponent *> &selection = designer.SelectedObjects();
    selection.clear();
    for (TqlxComponent *object : designer.Objects())
      if (dynamic_cast<TqlxMemoView *>(object) && selection.size() < 500)
        selection.push_back(object);
  }
};
using TLargeTemplate = TLargeTemplateOf<TBenchDesigner>;

// The same template in a designer window with its toolbars and tool windows.
struct TLargeWindow : TLargeTemplateOf<TqlxDesignerForm> {
  qlx::designer_ui::TDesignerWindow *window;
  // The base class is built first, so the template is complete when its window is asked for. The
  // cast is unchecked and relies on the form's window being of this type.
  TLargeWindow() : window(static_cast<qlx::designer_ui::TDesignerWindow *>(designer.Window())) {
    window->resize(1400, 900);
    window->show();
    window->RefreshTabs();
    window->RefreshPage();
    window->RefreshControls();
    // Handles the events pending from showing and resizing, so the first timed run does not pay
    // for them.
    QApplication::processEvents();
  }
  // Runs before the base destroys the designer, which is therefore already marked unmodified when
  // it goes.
  ~TLargeWindow() { designer.SetModified(false); }
};

void BM_ReportTreeRebuild(benchmark::State &state) {
  TLargeTemplate large;
  TqlxReportTreeModel tree(large.designer);
  for (auto _ : state) {
    tree.Rebuild();
    benchmark::DoNotOptimize(tree.CurrentIndex());
  }
}
BENCHMARK(BM_ReportTreeRebuild)->Unit(benchmark::kMillisecond);

void BM_BoldClick500(benchmark::State &state) {
  TLargeTemplate large;
  TqlxFormatRequest bold;
  bold.Tag = ftBold;
  for (auto _ : state) {
    // Flips on every run, so each one asks for the opposite of the run before instead of repeating
    // a style already set.
    bold.Controls.Bold = !bold.Controls.Bold;
    ApplyFormat(large.designer, bold);
  }
}
BENCHMARK(BM_BoldClick500)->Unit(benchmark::kMillisecond);

void BM_RulerLayout(benchmark::State &state) {
  TqlxRulerSettings ruler;
  ruler.Width = 1600;
  ruler.Offset = 40;
  ruler.Position = 3.5;
  // The callback replaces real font measuring with five units a character, so a label "12" counts
  // as 10 wide and no font is involved.
  for (auto _ : state)
    benchmark::DoNotOptimize(LayoutRuler(ruler, [](const QString &text) { return 5 * int(text.size()); }));
}
BENCHMARK(BM_RulerLayout)->Unit(benchmark::kMillisecond);

void BM_FunctionsAndClassesTrees(benchmark::State &state) {
  TqlxReport report;
  for (auto _ : state) {
    // Built anew in each run, so every run pays for filling both trees from nothing.
    TqlxDataTreeModel tree(&report);
    tree.SetTab(dtTabFunctions);
    tree.SetTab(dtTabClasses);
    benchmark::DoNotOptimize(tree.Nodes(dtTabClasses).size());
  }
}
BENCHMARK(BM_FunctionsAndClassesTrees)->Unit(benchmark::kMillisecond);

void BM_ReportTreeWidgetRebuild(benchmark::State &state) {
  TLargeWindow large;
  for (auto _ : state)
    large.window->RefreshReportTree();
}
BENCHMARK(BM_ReportTreeWidgetRebuild)->Unit(benchmark::kMillisecond);

void BM_BoldButtonClick500(benchmark::State &state) {
  TLargeWindow large;
  // Looked up once outside the loop; only the trigger and what it sets off are timed.
  QAction *bold = large.window->FormatToolbars()->Button(ftBold);
  for (auto _ : state)
    bold->trigger();
}
BENCHMARK(BM_BoldButtonClick500)->Unit(benchmark::kMillisecond);

void BM_RulerPaint(benchmark::State &state) {
  // Has the same width, offset and position as BM_RulerLayout, so the two times can be compared.
  // The ruler is never shown: render paints it straight onto the image.
  TqlxRuler ruler(Qt::Horizontal, nullptr);
  ruler.resize(1600, TqlxRuler::Thickness);
  ruler.SetOffset(40);
  ruler.SetPosition(3.5);
  QImage image(ruler.size(), QImage::Format_RGB32);
  for (auto _ : state)
    ruler.render(&image);
}
BENCHMARK(BM_RulerPaint)->Unit(benchmark::kMillisecond);

void BM_FunctionsAndClassesTreeWidgets(benchmark::State &state) {
  TqlxReport report;
  for (auto _ : state) {
    // Creating and destroying the form both fall inside the timed body.
    qlx::designer_ui::TqlxDataTreeForm form(&report, nullptr);
    form.SetTab(dtTabFunctions);
    form.SetTab(dtTabClasses);
    benchmark::DoNotOptimize(form.Tree(dtTabClasses)->topLevelItemCount());
  }
}
BENCHMARK(BM_FunctionsAndClassesTreeWidgets)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun<QApplication> run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 2;
  qlx::bench::TTimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // These names must match the registered functions. A benchmark without a recorded time, such as
  // one filtered out on the command line, prints no line; 0.0123 seconds prints as 12.300 ms.
  for (const char *name : {"BM_ReportTreeRebuild", "BM_BoldClick500", "BM_RulerLayout", "BM_FunctionsAndClassesTrees",
                           "BM_ReportTreeWidgetRebuild", "BM_BoldButtonClick500", "BM_RulerPaint",
                           "BM_FunctionsAndClassesTreeWidgets"})
    if (auto seconds = reporter.Seconds(name))
      std::printf("%s: %.3f ms\n", name, *seconds * 1000);
  return 0;
}
