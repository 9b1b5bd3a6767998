// The main window's logic: the table list, placeholders for what the template
// needs, saving tables and "Design now..." with the logging stand-in designer.
#include "shell/main_form_controller.h"
#include "shell/template_scanner.h"

#include "designer/settings/designer_component.h"
#include "platform/db/data_source.h"
#include "platform/forms/ui_services.h"
#include "report/data/global_data_sets.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/document/run_machinery_support.h"
#include "support/test_support.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;
using qlx::test::RunLog;
using qlx::test::TLogDesigner;
using qlx::test::ScratchDir;
using qlx::test::WriteFile;

// orders_report.qx3 needs Orders (Amount a number, Name and Tax text), "Order
// Lines" (no identifier), Invoices, Customers (City) and Order_Lines ("Unit Price").
const QStringList kNeeded = {"Orders", "Order Lines", "Invoices", "Customers", "Order_Lines"};

// What the designer saw of the report when it opened.
struct TDesignerVisit {
  // Copied while the modal designer is open, so that a test can still check the values after
  // DesignNow has returned.
  QString fileName;
  bool dotMatrix = false;
  int pages = 0;
  // Names in the order ListGlobalDataSets gives them, repeats included.
  QStringList liveTables;
};

class MainFormController : public testing::Test {
protected:
  void SetUp() override {
    // The hook is static, so it outlives a test. Setting it here replaces one that captured an
    // earlier fixture; a test that needs other behaviour assigns its own afterwards.
    TLogDesigner::onShowModal = [this](TLogDesigner &designer) {
      TqlxReport *report = designer.Report();
      TDesignerVisit visit{report->FileName(), report->DotMatrixReport(), report->PagesCount(), {}};
      TStringList names;
      ListGlobalDataSets(names);
      for (int i = 0; i < names.Count(); ++i)
        visit.liveTables << names.Strings(i);
      visits_.push_back(visit);
    };
    // Tests overwrite the template, so they work on a copy in the scratch folder.
    QFile::copy(FixturePath("data/orders_report.qx3"), Template());
    controller_.OnChange = [this] { ++changes_; };
  }

  // Puts a fixture's content under a file name of the test's choice, because the controller takes
  // the table name and the saved format from that name.
  QString Packet(const QString &name, const char *fixture = "data/orders_changes.xml") {
    const QString path = dir_.File(name);
    // QFile::copy does not overwrite, so an earlier file of the same name has to go first.
    QFile::remove(path);
    QFile::copy(FixturePath(fixture), path);
    return path;
  }
  QString Template() const { return dir_.File("orders_report.qx3"); }
  QStringList TableNames() const {
    QStringList names;
    for (int i = 0; i < controller_.TableCount(); ++i)
      names << controller_.Tables(i)->Name();
    return names;
  }

  // Declared before the controller, so the machinery, the headless UI and the scratch folder exist
  // before it and outlive it.
  qlx::test::TRunMachinery machinery_;
  TScopedHeadlessUI ui_;
  ScratchDir dir_;
  TQXDesController controller_;
  int changes_ = 0;
  std::vector<TDesignerVisit> visits_;
};

TEST_F(MainFormController, InsertsPacketsOnceByNameIgnoringCase) {
  EXPECT_FALSE(controller_.TablesShown());
  // The table names are the file names without folder and extension. Here kupci equals Kupci apart
  // from case, so the second file is skipped without a message and Racuni is still loaded.
  controller_.InsertCDS(false, Packet("Kupci.xml"), {Packet("kupci.cds", "data/all_types.cds"), Packet("Racuni.cds", "data/all_types.cds")});
  EXPECT_EQ(TableNames(), QStringList({"Kupci", "Racuni"}));
  EXPECT_EQ(controller_.Tables(0)->CDS()->RecordCount(), 4); // the XML packet, not the later binary one
  EXPECT_TRUE(controller_.TablesShown());
  EXPECT_TRUE(controller_.CDSExists("KUPCI"));
  EXPECT_TRUE(ui_->messages.empty());
}

TEST_F(MainFormController, AFailingFileStopsTheInsertAndIsShown) {
  controller_.InsertCDS(false, Packet("prvi.xml"), {Template(), Packet("zadnji.xml")});
  // Files go in one by one: prvi was in before the template failed as a packet and stays, while
  // zadnji is never reached.
  EXPECT_EQ(TableNames(), QStringList({"prvi"}));
  EXPECT_FALSE(controller_.TablesShown()); // visibility is not updated after an error
  ASSERT_EQ(ui_->messages.size(), 1u);
  EXPECT_TRUE(ui_->messages[0].text.contains("not a client-data-set packet")) << ui_->messages[0].text.toStdString();
}

TEST_F(MainFormController, CtrlAloneAsksForAPlaceholderAndNeverLoadsFiles) {
  // A queued answer holds whether the prompt was confirmed and the text typed into it; a prompt
  // uses up one.
  ui_->inputAnswers.push_back({true, "Racuni"});
  controller_.InsertCDS(true, Packet("Kupci.xml"), {Packet("Drugi.xml")});
  // One prompt for the whole call, although two files were handed over.
  ASSERT_EQ(ui_->inputPrompts.size(), 1u);
  EXPECT_EQ(TableNames(), QStringList({"Racuni"}));
  // A cancelled prompt discards its text and shows no message, unlike the confirmed blank names
  // further down.
  ui_->inputAnswers.push_back({false, "Ignored"});
  controller_.InsertCDS(true, Packet("Kupci.xml"), {});
  EXPECT_EQ(TableNames(), QStringList({"Racuni"}));
  EXPECT_TRUE(ui_->messages.empty());
  // No name, or blanks only: the user is told what is missing.
  for (const char *blank : {"", "  "}) {
    ui_->messages.clear();
    ui_->inputAnswers.push_back({true, blank});
    controller_.InsertCDS(true, Packet("Kupci.xml"), {});
    EXPECT_EQ(TableNames(), QStringList({"Racuni"})) << '"' << blank << '"';
    ASSERT_EQ(ui_->messages.size(), 1u) << '"' << blank << '"';
    EXPECT_EQ(ui_->messages[0].text, "Niste upisali ime za dummy CDS");
  }
}

TEST_F(MainFormController, TablesLeaveTheLiveListWhenDeleted) {
  controller_.InsertCDS(false, Packet("Kupci.xml"), {Packet("Racuni.xml")});
  auto live = [] {
    TStringList names;
    ListGlobalDataSets(names);
    // Text() ends its last line with a break too, so the empty part after it is skipped.
    return names.Text().split("\r\n", Qt::SkipEmptyParts).join(' ');
  };
  EXPECT_EQ(live(), "qlxDBDataset1 Kupci Racuni");
  // Binds the grid to the table that the next call deletes, so the deletion has to detach it.
  controller_.SelectCDS(0);
  EXPECT_EQ(controller_.GridSource().DataSet(), controller_.Tables(0)->CDS());
  controller_.DeleteCDS(0);
  EXPECT_EQ(controller_.GridSource().DataSet(), nullptr); // the grid never shows a freed table
  EXPECT_EQ(live(), "qlxDBDataset1 Racuni");
  EXPECT_TRUE(controller_.TablesShown());
  controller_.DeleteCDS(5); // no entry there: nothing happens
  // Racuni moved down to index 0 when Kupci was deleted, and with it the last table goes.
  controller_.DeleteCDS(0);
  EXPECT_EQ(live(), "qlxDBDataset1"); // the window's own adapter
  EXPECT_FALSE(controller_.TablesShown());
  controller_.InsertCDS(false, Packet("Kupci.xml"), {});
  controller_.DeleteAllCDS();
  EXPECT_EQ(controller_.TableCount(), 0);
  EXPECT_FALSE(controller_.TablesShown());
  EXPECT_EQ(live(), "qlxDBDataset1"); // the window's own adapter
}

TEST_F(MainFormController, TablesWithUnsavedChangesGoOnlyWhenTheUserSaysSo) {
  controller_.InsertCDS(false, Packet("Kupci.xml"), {Packet("Racuni.xml")});
  controller_.InsertDummyCDS("Prazna");
  // Untouched tables go at once, without a question.
  controller_.DeleteCDS(2);
  EXPECT_EQ(TableNames(), QStringList({"Kupci", "Racuni"}));
  EXPECT_TRUE(ui_->messages.empty());

  // The reference is used again for the second change below. It stays valid until then because
  // this table survives both No answers, the save and the deletion of Racuni.
  TClientDataSet &kupci = *controller_.Tables(0)->CDS();
  kupci.First();
  // Removing a record leaves a change that is not yet in the file, which is what the question is
  // about.
  kupci.Delete();
  const QString question = TQXDesController::UnsavedTablesQuestion({"Kupci"});
  // No keeps the changed table, whichever button asked.
  for (const std::function<void()> &drop : {std::function<void()>([this] { controller_.DeleteCDS(0); }),
                                            std::function<void()>([this] { controller_.DeleteAllCDS(); })}) {
    ui_->messages.clear();
    ui_->messageAnswers = {IDNO};
    drop();
    // Even DeleteAllCDS asks a single question, and it names only the changed table. With No, the
    // unchanged Racuni stays as well.
    ASSERT_EQ(ui_->messages.size(), 1u);
    EXPECT_EQ(ui_->messages[0].text, question);
    EXPECT_EQ(TableNames(), QStringList({"Kupci", "Racuni"}));
  }
  // Saved, the table has nothing to lose; a new change asks again, and Yes drops it.
  controller_.SaveCDS(0);
  ui_->messages.clear();
  // Index 1 is Racuni, which has no changes, so it goes without a question and leaves Kupci alone
  // for the last step.
  controller_.DeleteCDS(1);
  EXPECT_TRUE(ui_->messages.empty());
  kupci.First();
  kupci.Delete();
  ui_->messageAnswers = {IDYES};
  controller_.DeleteAllCDS();
  EXPECT_EQ(ui_->messages.size(), 1u);
  EXPECT_EQ(controller_.TableCount(), 0);
  EXPECT_FALSE(controller_.TablesShown());
}

TEST_F(MainFormController, TemplatePathSetsTitleAndScansOnlyExistingFiles) {
  EXPECT_EQ(controller_.Title(), "Quillax Designer");
  controller_.SetTemplatePath(Template());
  EXPECT_EQ(controller_.Title(), "Quillax Designer - orders_report");
  EXPECT_EQ(controller_.MissingDataSets(), kNeeded);
  // Each call reports one change even when the path names no readable file: an unfinished name, a
  // folder and an empty path add three.
  const int changes = changes_;
  for (const QString &partial : {dir_.File("ord"), dir_.Path(), QString()})
    controller_.SetTemplatePath(partial);
  // The requirements of the earlier template must not linger once the path no longer names a file.
  EXPECT_EQ(controller_.Requirements().Count(), 0);
  EXPECT_EQ(changes_, changes + 3);
  EXPECT_TRUE(ui_->messages.empty());
  EXPECT_EQ(controller_.Title(), "Quillax Designer");
  // An existing file that is no template is scanned, and its error shown
  // with the file's name.
  const QString text = dir_.File("notes.qx3");
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("hello world\n");
  file.close();
  // One file is well-formed XML of another kind, the other is no XML at all despite its extension;
  // both end in one message and no requirements.
  for (const QString &path : {Packet("Kupci.xml"), text}) {
    ui_->messages.clear();
    controller_.SetTemplatePath(path);
    ASSERT_EQ(ui_->messages.size(), 1u) << path.toStdString();
    EXPECT_TRUE(ui_->messages[0].text.startsWith(path + ": ")) << ui_->messages[0].text.toStdString();
    EXPECT_EQ(controller_.Requirements().Count(), 0);
  }
}

TEST_F(MainFormController, MissingSetsAreComparedIgnoringCase) {
  controller_.SetTemplatePath(Template());
  controller_.InsertCDS(false, Packet("orders.xml"), {Packet("INVOICES.xml")});
  // Here orders covers Orders and INVOICES covers Invoices. The three left keep the order in which
  // the template needs them.
  EXPECT_EQ(controller_.MissingDataSets(), QStringList({"Order Lines", "Customers", "Order_Lines"}));
  EXPECT_EQ(TQXDesController::MissingDataSetsQuestion({"A", "B"}),
            QStringLiteral("Nedostaju datasetovi\r\nA\r\nB\r\n\r\nŽelite li ih ubaciti automatski?"));
}

TEST_F(MainFormController, PlaceholdersTakeTheRequiredFields) {
  controller_.SetTemplatePath(Template());
  // The name is matched to the required Orders without regard to case, but the table keeps the
  // spelling it was given.
  EXPECT_TRUE(controller_.InsertDummyCDS("orders"));
  EXPECT_TRUE(controller_.InsertDummyCDS("Invoices"));
  EXPECT_TRUE(controller_.InsertDummyCDS("Order_Lines"));
  EXPECT_TRUE(controller_.InsertDummyCDS("Nepoznata"));
  // A name already in the list is refused through the return value alone, with no message.
  EXPECT_FALSE(controller_.InsertDummyCDS("ORDERS"));
  ASSERT_EQ(TableNames(), QStringList({"orders", "Invoices", "Order_Lines", "Nepoznata"}));
  // Describes a table's fields as name, type and size, such as "Amount ftFloat 0".
  auto structure = [this](int index) {
    QStringList fields;
    TFields &list = controller_.Tables(index)->CDS()->Fields();
    for (int i = 0; i < list.Count(); ++i)
      fields << QString("%1 %2 %3").arg(list[i]->FieldName(), FieldTypeName(list[i]->DataType())).arg(list[i]->Size());
    return fields;
  };
  // A field needed as a number becomes ftFloat, one needed as text becomes ftString of size 20.
  EXPECT_EQ(structure(0), QStringList({"Amount ftFloat 0", "Name ftString 20", "Tax ftString 20"}));
  // The template names no fields for Invoices and does not know Nepoznata at all; both get the
  // single column DummyCol, so no placeholder is left without fields.
  EXPECT_EQ(structure(1), QStringList({"DummyCol ftString 20"}));
  EXPECT_EQ(structure(2), QStringList({"Unit Price ftString 20"}));
  EXPECT_EQ(structure(3), QStringList({"DummyCol ftString 20"}));
  EXPECT_EQ(controller_.Tables(0)->CDS()->RecordCount(), 0);
  EXPECT_TRUE(ui_->messages.empty());
  // A data-set name with a blank is no component name, yet templates find the
  // placeholder by it: without it the preview says the data set does not exist.
  EXPECT_TRUE(controller_.InsertDummyCDS("Order Lines"));
  ASSERT_EQ(controller_.TableCount(), 5);
  const TqlxTablica &lines = *controller_.Tables(4);
  EXPECT_EQ(lines.Name(), "Order Lines");
  EXPECT_EQ(lines.DBDataset()->UserName(), "Order Lines");
  // The blank becomes an underscore in the component name only; the user name keeps it.
  EXPECT_EQ(lines.DBDataset()->Name(), "Order_Lines");
  TqlxReport report(nullptr);
  // A table called Order_Lines is in the list too, so the lookup has to go by the user name to
  // return this adapter and not the other one.
  EXPECT_EQ(FindGlobalDataSet(nullptr, "Order Lines", &report), lines.DBDataset());
  EXPECT_FALSE(controller_.InsertDummyCDS("order lines"));
  EXPECT_TRUE(ui_->messages.empty());
}

TEST_F(MainFormController, SavesXmlForXmlInAnyCaseElseBinary) {
  controller_.InsertCDS(false, Packet("Prvi.XML"), {Packet("Drugi.cds", "data/all_types.cds")});
  // The packets hold four and three records. Deleting one from each before saving means that the
  // counts of 3 and 2 read back below can come only from rewritten files.
  for (int i = 0; i < 2; ++i) {
    controller_.Tables(i)->CDS()->First();
    controller_.Tables(i)->CDS()->Delete();
    controller_.SaveCDS(i);
  }
  // A find result of 0 means that the file begins with the XML declaration.
  EXPECT_EQ(qlx::test::ReadFile(dir_.File("Prvi.XML")).rfind("<?xml", 0), 0u);
  EXPECT_EQ(qlx::test::ReadFile(dir_.File("Drugi.cds")).find("<?xml"), std::string::npos);
  EXPECT_EQ(TqlxTablica::CreateFromFile(dir_.File("Prvi.XML"))->CDS()->RecordCount(), 3);
  EXPECT_EQ(TqlxTablica::CreateFromFile(dir_.File("Drugi.cds"))->CDS()->RecordCount(), 2);
  EXPECT_TRUE(ui_->messages.empty());
  // A placeholder has no file: an error, and nothing written.
  controller_.InsertDummyCDS("Treci");
  // The placeholder stands at index 2, after the two packets.
  controller_.SaveCDS(2);
  EXPECT_EQ(ui_->messages.size(), 1u);
}

TEST_F(MainFormController, DesignNowWithoutTemplateOpensANewReport) {
  controller_.SetTemplatePath(Template());
  // No goes on to the designer without adding the missing data sets.
  ui_->messageAnswers = {IDNO};
  controller_.DesignNow();
  // Without a template nothing is required, so the second run asks no question and needs no queued
  // answer.
  controller_.SetTemplatePath("");
  // Set between the runs, so the first visit has it off and the new report has it on.
  controller_.SetDotMatrix(true);
  controller_.DesignNow();
  ASSERT_EQ(visits_.size(), 2u);
  EXPECT_EQ(visits_[0].fileName, Template());
  EXPECT_FALSE(visits_[0].dotMatrix);
  EXPECT_EQ(visits_[1].fileName, ""); // never the template designed before
  EXPECT_TRUE(visits_[1].dotMatrix);
  EXPECT_EQ(visits_[1].pages, 0);
  EXPECT_EQ(ui_->messages.size(), 1u); // only the question of the first run
}

TEST_F(MainFormController, DesignNowAsksAboutMissingDataSets) {
  controller_.SetTemplatePath(Template());
  // These two packets cover Orders and Customers, so three of the five needed sets remain.
  controller_.InsertCDSFile(Packet("Orders.xml"));
  controller_.InsertCDSFile(Packet("Customers.cds", "data/all_types.cds"));
  const QString question = TQXDesController::MissingDataSetsQuestion({"Order Lines", "Invoices", "Order_Lines"});
  // The cases build on one another, so visits and tables are running totals. Cancel opens nothing,
  // No opens the designer with the tables as they are, and Yes first adds the three missing ones
  // as placeholders and then opens it a second time.
  struct Case {
    int answer;
    std::size_t visits;
    QStringList tables;
    std::size_t messages;
  } cases[] = {
      {IDCANCEL, 0, {"Orders", "Customers"}, 1},
      {IDNO, 1, {"Orders", "Customers"}, 1},
      {IDYES, 2, {"Orders", "Customers", "Order Lines", "Invoices", "Order_Lines"}, 1},
  };
  for (const Case &c : cases) {
    // Cleared in each round, so the message count covers this answer alone.
    ui_->messages.clear();
    ui_->messageAnswers = {c.answer};
    controller_.DesignNow();
    ASSERT_EQ(ui_->messages.size(), c.messages) << c.answer;
    EXPECT_EQ(ui_->messages[0].text, question);
    // The low four bits of the flags hold the button set; masking them leaves out the icon and
    // other options.
    EXPECT_EQ(ui_->messages[0].flags & 0xF, unsigned(MB_YESNOCANCEL));
    EXPECT_EQ(visits_.size(), c.visits) << c.answer;
    EXPECT_EQ(TableNames(), c.tables) << c.answer;
  }
  const TDesignerVisit &visit = visits_.back();
  EXPECT_EQ(visit.fileName, Template());
  EXPECT_EQ(visit.pages, 2);
  // The window's adapter comes first, then the two packets and the three placeholders. Orders and
  // Order Lines appear a second time while the template is open in the designer.
  EXPECT_EQ(visit.liveTables, QStringList({"qlxDBDataset1", "Orders", "Customers", "Order Lines", "Invoices", "Order_Lines", "Orders", "Order Lines"}));
  EXPECT_TRUE(controller_.TablesShown()); // every table made is listed
}

TEST_F(MainFormController, WhatTheDesignerSavedIsWhatTheNextDesignNowAsksAbout) {
  controller_.SetTemplatePath(Template());
  // The designer saves the template with data sets of another report.
  const QString saved = FixturePath("data/grouped_rows.qx3");
  // Swaps the file while the designer is open, as a save would. This hook replaces the recording
  // one, so visits_ stays empty here.
  TLogDesigner::onShowModal = [this, saved](TLogDesigner &) {
    QFile::remove(Template());
    QFile::copy(saved, Template());
  };
  ui_->messageAnswers = {IDNO};
  controller_.DesignNow();
  // The expected names come from scanning the saved fixture directly, so the test follows that
  // file if its data sets change.
  TQXIzvjestaj expected;
  TQXIzvjestajLoader().Ucitaj(saved, expected);
  ASSERT_GT(expected.Count(), 0);
  QStringList names;
  for (int i = 0; i < expected.Count(); ++i)
    names << expected.Tables(i)->Name();
  // If both templates needed the same sets, the next check would pass even without a new scan
  // after the designer closes.
  ASSERT_NE(names, kNeeded);
  EXPECT_EQ(controller_.MissingDataSets(), names);
  EXPECT_EQ(ui_->messages.size(), 1u); // the question, no scan error
  // A template the scan cannot read was reported when it was chosen; closing
  // the designer does not report it again.
  TLogDesigner::onShowModal = [this](TLogDesigner &) {
    QFile file(Template());
    // ASSERT_TRUE works here because the lambda returns void; a failure leaves the lambda, not the
    // test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("hello world\n");
  };
  ui_->messages.clear();
  ui_->messageAnswers = {IDNO};
  // The question rests on the requirements found before. The overwritten file is scanned only
  // after the designer closes, which leaves none and adds no message.
  controller_.DesignNow();
  EXPECT_EQ(controller_.Requirements().Count(), 0);
  EXPECT_EQ(ui_->messages.size(), 1u); // the question alone
}

TEST_F(MainFormController, ARelativeTemplatePathReachesTheDesignerWhole) {
  // The current folder belongs to the whole process, so it is restored before the first assertion
  // that could end the test early.
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir_.Path()));
  controller_.SetTemplatePath("orders_report.qx3");
  ui_->messageAnswers = {IDNO};
  controller_.DesignNow();
  QDir::setCurrent(before);
  ASSERT_EQ(visits_.size(), 1u);
  // The report receives the full path although only a bare file name was set.
  EXPECT_EQ(visits_[0].fileName, QFileInfo(Template()).absoluteFilePath());
  EXPECT_EQ(visits_[0].pages, 2);
}

// A parent template named without a folder lies beside its descendant,
// wherever the program runs from.
TEST_F(MainFormController, ADescendantTemplateFindsItsParentBesideIt) {
  const char *header = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  WriteFile(dir_.File("base.qx3"), std::string(header) + "<TqlxReport><TqlxReportPage Name=\"Page1\"/></TqlxReport>");
  WriteFile(dir_.File("child.qx3"), std::string(header) + "<TqlxReport ParentReport=\"base.qx3\"><inherited "
                                                          "Name=\"Page1\"/><TqlxReportPage Name=\"Page2\"/></TqlxReport>");
  // If the program ran in the scratch folder, the bare name base.qx3 would be found there anyway
  // and the test would prove nothing.
  ASSERT_NE(QDir::currentPath(), QDir(dir_.Path()).absolutePath());
  controller_.SetTemplatePath(dir_.File("child.qx3"));
  controller_.DesignNow();
  // Neither template names a data set, so not even a question is expected; any message is reported
  // with its text.
  for (const auto &message : ui_->messages)
    ADD_FAILURE() << message.text.toStdString();
  ASSERT_EQ(visits_.size(), 1u);
  EXPECT_EQ(visits_[0].pages, 3); // Data, the inherited Page1 and its own Page2
}

TEST_F(MainFormController, DesignNowOnAMissingTemplateShowsTheErrorAndOpensNothing) {
  controller_.SetTemplatePath(dir_.File("nema.qx3"));
  controller_.DesignNow();
  EXPECT_TRUE(visits_.empty());
  // The single message comes from DesignNow, since choosing a path that does not exist shows
  // nothing.
  ASSERT_EQ(ui_->messages.size(), 1u);
  EXPECT_TRUE(ui_->messages[0].text.contains("nema.qx3")) << ui_->messages[0].text.toStdString();
}

TEST_F(MainFormController, DesignNowOnAFileThatIsNoTemplateOpensNothing) {
  // The designer would save an empty report over the file.
  controller_.SetTemplatePath(Packet("Kupci.xml"));
  // Choosing the file has already shown its scan error; clearing it leaves only what DesignNow
  // reports.
  ui_->messages.clear();
  controller_.DesignNow();
  EXPECT_TRUE(visits_.empty());
  ASSERT_EQ(ui_->messages.size(), 1u);
  EXPECT_TRUE(ui_->messages[0].text.contains("no report template")) << ui_->messages[0].text.toStdString();
}

TEST_F(MainFormController, TablesTheEditorLeavesAreShownAndAnEmptyListHides) {
  // The editor adds a table to an empty list, then deletes it again.
  controller_.OnEditTables = [this] {
    // The editor works on the controller's own list, so EditTables has to work out visibility
    // again once it returns.
    auto &tables = controller_.TableList();
    if (tables.empty()) {
      tables.push_back(TqlxTablica::Create());
      tables.back()->SetName("Racuni");
    } else {
      tables.clear();
    }
  };
  // The first round finds the list empty and adds Racuni, the second finds it filled and clears
  // it.
  for (const bool shown : {true, false}) {
    controller_.EditTables();
    EXPECT_EQ(controller_.TablesShown(), shown);
    EXPECT_EQ(controller_.TableCount(), shown ? 1 : 0);
  }
}

TEST_F(MainFormController, ADesignerThatShowsGetsTheTablesCommandWhichRefreshesItsDataTree) {
  controller_.InsertCDS(false, Packet("Kupci.xml"), {Packet("Racuni.xml")});
  // Puts Kupci in the grid, so the editor below erases exactly the table being shown.
  controller_.SelectCDS(0);
  std::vector<TqlxCustomDesigner *> given;
  controller_.OnDesignerShown = [&given](TqlxCustomDesigner &designer) { given.push_back(&designer); };
  // The editor deletes the table the grid shows and adds one.
  controller_.OnEditTables = [this] {
    auto &tables = controller_.TableList();
    tables.erase(tables.begin());
    tables.push_back(TqlxTablica::Create());
    tables.back()->SetName("qlxDB2");
  };
  TqlxCustomDesigner *shown = nullptr;
  TLogDesigner::onShowModal = [&](TLogDesigner &designer) {
    CurrentDesigner()->OnShow(&designer); // as the designer window does when it first shows
    shown = &designer;
    EXPECT_EQ(controller_.DesignerForm(), &designer);
    // Emptied just before the command, so the log holds only what EditTables causes.
    RunLog().clear();
    controller_.EditTables();
    EXPECT_EQ(RunLog(), QStringList({"RefreshDataTree"}));
  };
  controller_.DesignNow();
  ASSERT_NE(shown, nullptr);
  // The callback ran once, for this designer. After DesignNow both pointers are only compared,
  // never followed.
  EXPECT_EQ(given, std::vector<TqlxCustomDesigner *>({shown}));
  EXPECT_EQ(TableNames(), QStringList({"Racuni", "qlxDB2"}));
  EXPECT_EQ(controller_.GridSource().DataSet(), nullptr);
  // The designer is gone: the command reaches no freed window.
  EXPECT_EQ(controller_.DesignerForm(), nullptr);
  RunLog().clear();
  // Without an editor the command still runs, and the empty log shows that it refreshed no
  // designer.
  controller_.OnEditTables = nullptr;
  controller_.EditTables();
  EXPECT_TRUE(RunLog().isEmpty());
}

} // namespace
