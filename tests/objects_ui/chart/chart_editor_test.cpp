// The chart's component editor: its context-menu switches and its dialog,
// in which series are added through the gallery (a pie turning the axes off,
// a bar on again), bound to fixed data with as many value boxes as the kind
// needs, and written back to the object on OK only; the form mirrored for a
// right-to-left language, wider but never narrower or of another height, the
// wheel over it scrolling the inspector.
#include "designer/fake_designer.h"
#include "designer/inspector/editor_registries.h"
#include "designer/workspace/page_popup.h"
#include "designer_ui/inspector/object_inspector.h"
#include "objects/chart/chart_view.h"
#include "objects_ui/chart/chart_editor.h"
#include "objects_ui/chart/chart_editor_form.h"
#include "platform/chart/chart.h"
#include "platform/forms/ui_services.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

using qlx::objects_ui::TqlxChartEditorForm;

// A report with one page, one master band and a data set of two fields, set up in a fake designer.
// Members are destroyed in reverse order, so the designer goes before the report it was set up on,
// and the headless UI outlives both.
struct ChartEditorFixture : testing::Test {
  TScopedHeadlessUI ui;
  TqlxReport report;
  TqlxUserDataSet sales{nullptr};
  TqlxMasterData *band = nullptr;
  qlx::test::TFakeDesigner designer{nullptr};

  void SetUp() override {
    sales.SetUserName("Sales");
    // One field per line. The dialog test counts on exactly these two in this order: box entry 1
    // must be the Amount field.
    sales.Fields()->SetText("Region\nAmount");
    report.DataSets().AddDataSet(&sales);
    auto *page = new TqlxReportPage(&report);
    page->SetName("Page1");
    band = new TqlxMasterData(page);
    band->SetName("MasterData1");
    // Binding the band to the data set is what lets the dialog offer the Sales fields once this
    // band is chosen.
    band->SetDataSet(&sales);
    designer.Setup(&report, false);
  }
  TqlxChartView *AddChart(const char *name) {
    auto *chart = new TqlxChartView(band);
    chart->SetName(name);
    chart->SetBounds(0, 0, 300, 200);
    return chart;
  }
  // Opens the chart's dialog through its component editor, lets answer act on it and returns what
  // Edit reports. Edit blocks until the dialog closes, so answer has to end with reject or
  // Confirm.
  bool EditWith(TqlxChartView &chart, const std::function<void(TqlxChartEditorForm &)> &answer) {
    bool seen = false;
    // Queued before Edit is called, the zero timer fires inside the dialog's own event loop, when
    // the form is already the active modal widget. The captured locals are still alive then,
    // because Edit has not returned.
    QTimer::singleShot(0, [&] {
      auto *form = dynamic_cast<TqlxChartEditorForm *>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      seen = true;
      answer(*form);
    });
    TqlxChartEditor editor(&chart, &designer, nullptr);
    EXPECT_TRUE(editor.HasEditor());
    const bool changed = editor.Edit();
    // A failed ASSERT in the timer leaves only the lambda, and an Edit that shows no dialog never
    // runs answer; this check catches both.
    EXPECT_TRUE(seen);
    return changed;
  }
  // How many value boxes the selected series offers. isVisible also needs every parent to be
  // shown, so the count is 0 while the form or the source panel is hidden.
  static int VisibleBoxes(TqlxChartEditorForm &form) {
    int shown = 0;
    for (int i = 0; i < TqlxSeriesItem::ValueCount; ++i)
      shown += form.ValueBox(i)->isVisible() ? 1 : 0;
    return shown;
  }
};

TEST_F(ChartEditorFixture, MenuSwitchesSetEverySelectedChartThatMayChange) {
  TqlxChartView *charts[] = {AddChart("Chart1"), AddChart("Chart2"), AddChart("Locked")};
  charts[2]->SetRestrictions(TqlxRestrictions{rfDontModify});
  designer.LoadReportIntoDesigner();
  designer.SelectedObjects() = {charts[0], charts[1], charts[2]};
  const TqlxPagePopupState state = PagePopupState(designer, ComponentEditorRegistry());
  QStringList items;
  for (const auto &item : state.EditorItems)
    items << item.Caption + (item.Checked ? " [x]" : " [ ]");
  // Only the first two entries, the chart's own switches, are compared; the entries after them are
  // left out.
  EXPECT_EQ(items.mid(0, 2), QStringList({"3D View [x]", "Show Axis [x]"}));
  // True although one of the three charts is locked: it is enough that some selected chart
  // changed. With the locked one alone, at the end of the test, the result is false.
  EXPECT_TRUE(RunEditorMenuItem(designer, TqlxChartEditor::View3DTag, false, ComponentEditorRegistry()));
  EXPECT_TRUE(RunEditorMenuItem(designer, TqlxChartEditor::AxisTag, false, ComponentEditorRegistry()));
  EXPECT_FALSE(charts[1]->Chart()->View3D());
  EXPECT_FALSE(charts[0]->Chart()->AxisVisible());
  EXPECT_TRUE(charts[2]->Chart()->View3D());
  designer.SelectedObjects() = {charts[2]};
  EXPECT_FALSE(RunEditorMenuItem(designer, TqlxChartEditor::View3DTag, false, ComponentEditorRegistry()));
}

TEST_F(ChartEditorFixture, SeriesAddedAndBoundInTheDialogReachTheObjectOnOKOnly) {
  TqlxChartView &chart = *AddChart("Chart1");
  // Puts a fixed answer in place of the gallery, so that AddSeries runs without a second modal
  // dialog waiting for a choice.
  auto addThroughGallery = [](TqlxChartEditorForm &form, const TClassInfo &cls) {
    form.ChooseSeriesClass = [&cls] { return &cls; };
    form.AddSeries();
  };
  // The pie goes into the form's own model only. After Cancel both the chart's series and the list
  // of their data items must still be empty.
  EXPECT_FALSE(EditWith(chart, [&](TqlxChartEditorForm &form) {
    addThroughGallery(form, TPieSeries::StaticClassInfo());
    form.reject();
  }));
  EXPECT_EQ(chart.Chart()->SeriesCount(), 0);
  EXPECT_EQ(chart.SeriesData()->Count(), 0);

  EXPECT_TRUE(EditWith(chart, [&](TqlxChartEditorForm &form) {
    EXPECT_FALSE(form.findChild<QWidget *>("SourcePanel")->isVisible());
    EXPECT_EQ(form.DataSets()->count(), 1);
    EXPECT_EQ(form.DataBands()->itemText(0), "MasterData1");
    addThroughGallery(form, TPieSeries::StaticClassInfo());
    EXPECT_FALSE(form.Model().Chart().AxisVisible());
    // Each added series becomes the selected one, so the count follows the kind just added: 3
    // boxes for the pie, 6 for the arrow, 4 for the bar.
    EXPECT_EQ(VisibleBoxes(form), 3);
    EXPECT_EQ(form.Tree()->topLevelItem(0)->child(0)->text(0), "Pie - Series1");
    EXPECT_FALSE(form.Tree()->topLevelItem(0)->child(0)->icon(0).isNull());
    form.SourceButton(dtFixedData)->click();
    // Typed while the pie is selected. Adding the arrow moves the selection away, so the form has
    // to keep these texts with the pie; they are looked for in the object after OK.
    form.ValueBox(0)->setCurrentText("North;South");
    form.ValueBox(1)->setCurrentText("3;4");
    addThroughGallery(form, TArrowSeries::StaticClassInfo());
    EXPECT_EQ(VisibleBoxes(form), 6);
    addThroughGallery(form, TBarSeries::StaticClassInfo());
    EXPECT_TRUE(form.Model().Chart().AxisVisible());
    EXPECT_EQ(VisibleBoxes(form), 4);
    EXPECT_EQ(form.ValueLabel(2)->text(), "X (optional)");
    // Bound to the band: its data set's fields fill the boxes.
    form.SourceButton(dtBandData)->click();
    form.DataBands()->setCurrentIndex(0);
    // Qt sends activated only when the user picks an entry, not on setCurrentIndex, so the signal
    // is sent by hand.
    emit form.DataBands()->activated(0);
    EXPECT_EQ(form.ValueBox(0)->count(), 2);
    EXPECT_EQ(form.ValueBox(0)->itemText(1), "Sales.\"Amount\"");
    form.ValueBox(0)->setCurrentText("Sales.\"Region\"");
    form.ValueBox(1)->setCurrentText("Sales.\"Amount\"");
    // Renamed in place: the editor shows the name alone, the node keeps its prefix.
    QTreeWidgetItem *barNode = form.Tree()->topLevelItem(0)->child(2);
    form.Tree()->editItem(barNode);
    auto *nameEdit = form.Tree()->findChild<QLineEdit *>();
    ASSERT_NE(nameEdit, nullptr);
    EXPECT_EQ(nameEdit->text(), "Series3");
    nameEdit->setText("Sales");
    // Makes the tree take over the typed text as it does when the user finishes editing, with no
    // key press needed.
    emit form.Tree()->itemDelegate()->commitData(nameEdit);
    EXPECT_EQ(barNode->text(0), "Bar - Sales");
    // The arrow goes again.
    form.SelectItem(1);
    form.DeleteSeries();
    EXPECT_EQ(form.Tree()->topLevelItem(0)->childCount(), 2);
    form.SelectItem(1);
    QApplication::processEvents();
    EXPECT_TRUE(form.grab().save(qlx::test::ArtifactPath("chart_editor.png")));
    form.Confirm();
  }));
  // The chart's series and their data items are two lists matched by index, so both must have lost
  // the arrow. ASSERT stops here, because the lines below index into them.
  ASSERT_EQ(chart.Chart()->SeriesCount(), 2);
  ASSERT_EQ(chart.SeriesData()->Count(), 2);
  const TqlxSeriesItem &pie = *chart.SeriesData()->Items(0);
  EXPECT_EQ(pie.DataType(), dtFixedData);
  EXPECT_EQ(pie.Source(0), "North;South");
  const TqlxSeriesItem &bars = *chart.SeriesData()->Items(1);
  EXPECT_EQ(bars.DataType(), dtBandData);
  EXPECT_EQ(bars.DataBand(), band);
  EXPECT_EQ(bars.Source(1), "Sales.\"Amount\"");
  EXPECT_EQ(chart.Chart()->Series(1)->ClassName(), "TBarSeries");
  EXPECT_EQ(chart.Chart()->Series(1)->Name(), "Sales");
}

TEST_F(ChartEditorFixture, TheGalleryOpensMidScreenAndGivesThePickedKind) {
  // The editor in a corner: the gallery still opens in the middle of the screen.
  QWidget editor;
  // The editor's centre lies near (150, 100), so a gallery centred on its parent would miss the
  // middle of a much larger screen.
  editor.setGeometry(0, 0, 300, 200);
  editor.show();
  for (const bool confirm : {true, false}) {
    QTimer::singleShot(0, [confirm] {
      QWidget *gallery = QApplication::activeModalWidget();
      ASSERT_NE(gallery, nullptr);
      const QPoint middle = gallery->screen()->availableGeometry().center();
      // The horizontal and vertical offsets are added up: 5 and 3 pixels off still pass, 5 and 4
      // do not.
      EXPECT_LE((gallery->geometry().center() - middle).manhattanLength(), 8);
      auto *kinds = gallery->findChild<QListWidget *>("Kinds");
      kinds->setCurrentItem(kinds->findItems("Pie", Qt::MatchExactly).value(0));
      if (confirm)
        static_cast<QDialog *>(gallery)->accept();
      else
        static_cast<QDialog *>(gallery)->reject();
    });
    const TClassInfo *picked = qlx::objects_ui::ChooseSeriesKind(&editor);
    // Class infos are compared by address. The pie is picked in both rounds, so the cancelled one
    // shows that a mere selection gives null.
    EXPECT_EQ(picked, confirm ? &TPieSeries::StaticClassInfo() : nullptr);
  }
}

TEST_F(ChartEditorFixture, FormMirrorsForRightToLeftAndKeepsItsHeightAndLeastWidth) {
  TqlxChartView &chart = *AddChart("Chart1");
  // A series and its data item are added as a pair, as the dialog would do, to keep the two lists
  // in step.
  chart.Chart()->CreateSeries(TBarSeries::StaticClassInfo());
  chart.SeriesData()->Add();
  // The width from the left-to-right round, which must come first: the mirrored round is measured
  // against it.
  int opened = 0;
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    QApplication::setLayoutDirection(direction);
    TqlxChartEditorForm form(chart, &designer, nullptr);
    // The direction is set only while the form is built and put back at once, so that it does not
    // leak into other tests; the form has to keep the one it was built with.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    form.show();
    form.SelectItem(0);
    QApplication::processEvents();
    // The widgets may have different parents, so their left edges are compared in the form's
    // coordinates.
    auto left = [&form](const QWidget *widget) { return widget->mapTo(&form, QPoint(0, 0)).x(); };
    const bool mirrored = direction == Qt::RightToLeft;
    EXPECT_EQ(left(form.Tree()) > left(form.Inspector()), mirrored);
    EXPECT_EQ(left(form.SourceButton(dtDBData)) > left(form.DataSets()), mirrored);
    EXPECT_EQ(left(form.ValueLabel(0)) > left(form.ValueBox(0)), mirrored);

    // Never narrower than it first opened, though it may open wider where it was left wider.
    const QSize shown = form.size();
    if (!mirrored)
      opened = shown.width();
    // Had the form opened at 700 by 500, asking for 1 by 600 must give 700 by 500, and asking for
    // 850 by 400 must give 850 by 500: the width has a lower limit, the height is fixed.
    form.resize(1, shown.height() + 100);
    EXPECT_EQ(form.size(), QSize(opened, shown.height()));
    form.resize(opened + 150, shown.height() - 100);
    EXPECT_EQ(form.size(), QSize(opened + 150, shown.height()));
  }
}

TEST_F(ChartEditorFixture, WheelOverTheFormScrollsTheInspector) {
  TqlxChartView &chart = *AddChart("Chart1");
  TqlxChartEditorForm form(chart, &designer, nullptr);
  form.show();
  QApplication::processEvents();
  // The axes opened: more rows than the inspector shows.
  TqlxInspectorModel &model = form.Inspector()->Model();
  // Opening an axis inserts rows and shifts those below, so each name is searched for from the top
  // and RowCount is read afresh on every turn.
  for (const char *name : {"LeftAxis", "BottomAxis"})
    for (int row = 0; row < model.RowCount(); ++row)
      if (model.Row(row)->Editor->GetPropName() == name) {
        const TRect box = model.Geometry.ExpandBox(row, 0);
        QTest::mouseClick(form.Inspector()->Grid(), Qt::LeftButton, {}, QPoint(box.Left + 4, box.Top + 4));
      }
  QApplication::processEvents();
  QScrollBar *rows = form.Inspector()->findChild<QScrollArea *>()->verticalScrollBar();
  // There must be room for two wheel steps; if the bar reached its end during the second, the
  // check for twice the step would fail.
  ASSERT_GT(rows->maximum(), 2 * model.Geometry.RowHeight);
  // Sends a wheel event straight to the target's centre. A delta of 120 is one notch of a common
  // wheel; negative turns scroll down.
  auto wheel = [](QWidget *target, int delta) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  };
  // Over still parts and over controls alike, but not over the tree.
  auto *hint = form.findChild<QLabel *>("HintL");
  wheel(hint, -120);
  const int step = rows->value();
  EXPECT_GT(step, 0);
  wheel(form.findChild<QWidget *>("OkB"), -120);
  EXPECT_EQ(rows->value(), 2 * step);
  // An upward turn, which would lower the value if it reached the inspector. It is sent to the
  // viewport, the part of the tree that receives wheel events.
  wheel(form.Tree()->viewport(), 120);
  EXPECT_EQ(rows->value(), 2 * step);
  // Two notches up undo the two single notches down, back to the top.
  wheel(form.Inspector()->Grid(), 240);
  EXPECT_EQ(rows->value(), 0);
}

} // namespace

namespace {

// A series' Active row is described as a series', whatever its kind.
TEST_F(ChartEditorFixture, TheSeriesActiveRowIsDescribedForASeries) {
  TqlxChartView &chart = *AddChart("Chart1");
  TqlxChartEditorForm form(chart, &designer, nullptr);
  form.show();
  for (const TClassInfo *kind : {&TBarSeries::StaticClassInfo(), &TPieSeries::StaticClassInfo()}) {
    // The form asks this function for the kind instead of opening the gallery, so each round adds
    // a series of its own kind.
    form.ChooseSeriesClass = [kind] { return kind; };
    form.AddSeries();
    QApplication::processEvents();
    TqlxInspectorModel &model = form.Inspector()->Model();
    // Stays -1 when no row has that name, which the ASSERT below reports together with the kind of
    // series.
    int active = -1;
    for (int row = 0; row < model.RowCount(); ++row)
      if (model.Row(row)->Editor->GetPropName() == "Active")
        active = row;
    ASSERT_GE(active, 0) << kind->ClassName().toStdString();
    // The description belongs to the selected row, so the row has to be made current before the
    // text is read.
    model.SetItemIndex(active);
    EXPECT_EQ(model.Description(), "Determines whether the object is in use: a chart series is drawn, a data set is open")
        << kind->ClassName().toStdString();
  }
}

} // namespace
