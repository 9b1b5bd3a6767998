// Dialog pages: their form and bounds, what a template stores of them, the
// modal run with its events routed to script procedures, and the inheritance
// conflict dialog.
#include "platform/forms/std_controls.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "report/data/report_options.h"
#include "report/dialogs/dialog_form.h"
#include "report/dialogs/dialog_page.h"
#include "report/dialogs/inherit_error_form.h"
#include "report/document/report.h"

#include <array>
#include "support/script_event_log.h"

#include <QWidget>
#include <array>
#include <gtest/gtest.h>

namespace {

using qlx::test::CompileEventScript;
using qlx::test::NotedCalls;

// The page's events, each noting its call with the sender's name.
const char kPageEvents[] = "procedure PageShow(Sender: Variant);\nbegin Note('PageShow(' + Who(Sender) + ')') end;\n"
                           "procedure PageActivate(Sender: Variant);\n"
                           "begin Note('PageActivate(' + Who(Sender) + ')') end;\n"
                           "procedure PageDeactivate(Sender: Variant);\n"
                           "begin Note('PageDeactivate(' + Who(Sender) + ')') end;\n"
                           "procedure PageHide(Sender: Variant);\nbegin Note('PageHide(' + Who(Sender) + ')') end;\n"
                           "var Asked: Integer;\nvar FirstCanClose: Boolean;\n"
                           "procedure PageCloseQuery(Sender: Variant; var CanClose: Boolean);\n"
                           "begin\n"
                           "  Note('PageCloseQuery(' + Who(Sender) + ', ' + VarToStr(CanClose) + ')');\n"
                           "  Asked := Asked + 1;\n"
                           "  if Asked = 1 then CanClose := FirstCanClose\n"
                           "end;";

// The members are built in the order declared and destroyed in reverse, so the headless UI is
// there before the report and page and outlasts the report. The page is made with the report as
// its owner and is not deleted here.
class DialogPage : public testing::Test {
protected:
  // The page exists by now, since member initializers run before this body. The name is what the
  // save and load test looks up with FindObject.
  DialogPage() { page->SetName("DialogPage1"); }
  // A failed ASSERT returns from this helper only, so the calling test would go on and fail at its
  // own expectations too.
  void CompilePageEvents() {
    ASSERT_TRUE(CompileEventScript(report, kPageEvents, page->Form())) << report.Errors().Text().toStdString();
  }

  TScopedHeadlessUI ui;
  TqlxReport report;
  TqlxDialogPage *page = new TqlxDialogPage(&report);
};

TEST_F(DialogPage, ClientSizeMakesTheOuterSizeAndOnlyTheClientSizeIsStored) {
  // The page takes fractions but the form has whole pixels: 320.4 becomes 320, and 40.6 further
  // down becomes 41, so values are rounded and not cut.
  page->SetClientWidth(320.4);
  page->SetClientHeight(200);
  EXPECT_EQ(page->Form()->ClientWidth(), 320);
  // The outer width was never set; the page reads it from its form, which grew with the client
  // area.
  EXPECT_EQ(page->Width(), page->Form()->Width()) << "client width plus the form's borders";
  EXPECT_EQ(page->Height(), page->Form()->Height());
  page->SetCaption("Filter");
  EXPECT_EQ(page->Form()->Caption(), "Filter");
  page->SetLeft(40.6);
  EXPECT_EQ(page->Form()->Left(), 41);

  TMemoryStream stream;
  page->SaveToStream(stream);
  const QString xml = QString::fromUtf8(stream.TakeBytes());
  EXPECT_TRUE(xml.contains(R"(ClientWidth="320")")) << xml.toStdString();
  EXPECT_TRUE(xml.contains(R"(ClientHeight="200")"));
  // The blank in front matters: without it the search would also match inside ClientWidth, which
  // is stored.
  EXPECT_FALSE(xml.contains(" Width=")) << "Width and Height are never stored";
  EXPECT_FALSE(xml.contains(" Height="));
  EXPECT_EQ(page->ClassDescription(), "Dialog form");
}

TEST_F(DialogPage, ANewPageHasNoCaptionAndAStoredCaptionIsKept) {
  EXPECT_EQ(page->Caption(), "");
  TMemoryStream stream;
  page->SaveToStream(stream);
  const QString xml = QString::fromUtf8(stream.TakeBytes());
  // An empty caption is written as no attribute at all, so the reader has to end with an empty
  // caption by itself.
  EXPECT_FALSE(xml.contains("Caption=")) << xml.toStdString();

  // Read back, a template keeps the caption it stored, a blank one too.
  for (const QString caption : {"", " ", "Filter"}) {
    page->SetCaption(caption);
    TMemoryStream saved;
    report.SaveToStream(saved);
    // Loading starts at the current position, which saving left at the end of the stream.
    saved.SetPosition(0);
    // A fresh report is used so that the caption can come from nowhere but the stream.
    TqlxReport loaded;
    loaded.LoadFromStream(saved);
    // The cast gives null both when the object is missing and when it is of another class; the
    // ASSERT stops the test before it is used.
    auto *again = dynamic_cast<TqlxDialogPage *>(loaded.FindObject("DialogPage1"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Caption(), caption);
  }
}

TEST_F(DialogPage, FormSkipsItsResourceOnlyInThreadSafeMode) {
  EXPECT_FALSE(page->Form()->SkipFormResource());
  // The option is set before the second page is built. The fixture's page already had its form by
  // then and keeps its own setting.
  report.EngineOptions().SetThreadSafeMode(true);
  auto *threadSafe = new TqlxDialogPage(&report);
  EXPECT_TRUE(threadSafe->Form()->SkipFormResource());
  EXPECT_EQ(threadSafe->Tag(), 0) << "the page's tag is restored";
  // The font must be right even though this form did not load its resource.
  EXPECT_EQ(threadSafe->Form()->Font()->Name(), "Tahoma");
}

TEST_F(DialogPage, ModalRunRoutesTheFormsEventsWithTheFormAsSender) {
  // Outside a build the page's events run only with this option off. Left on, the log compared
  // below would stay empty.
  report.EngineOptions().SetDestroyForms(false);
  page->SetOnShow("PageShow");
  page->SetOnActivate("PageActivate");
  page->SetOnCloseQuery("PageCloseQuery");
  page->SetOnDeactivate("PageDeactivate");
  page->SetOnHide("PageHide");
  CompilePageEvents();
  // The variable is declared in the script, so it is set after the compilation. PageCloseQuery
  // copies it into CanClose on its first call.
  report.SetScriptVariable("FirstCanClose", Variant(true));
  // The headless UI answers the modal run from this list. One answer is enough here because the
  // first close is accepted.
  ui->modalAnswers = {mrOk};
  EXPECT_EQ(page->ShowModal(), mrOk);
  EXPECT_EQ(page->ModalResult(), mrOk);
  // The order is what counts: the close query comes before deactivation and hiding, and its "True"
  // is the CanClose value the procedure receives.
  EXPECT_EQ(NotedCalls(report), (QStringList{"PageShow(TqlxDialogForm)", "PageActivate(TqlxDialogForm)",
                                             "PageCloseQuery(TqlxDialogForm, True)", "PageDeactivate(TqlxDialogForm)",
                                             "PageHide(TqlxDialogForm)"}));
  EXPECT_EQ(page->Form()->FormStyle(), fsStayOnTop) << "the form stays on top after its run";
}

TEST_F(DialogPage, CloseQueryProcedureDecidesAndWithoutOneTheFormCloses) {
  struct TCase {
    const char *procedure;
    // What the script puts into CanClose at the first query; it has no effect in the row without a
    // procedure.
    bool firstCanClose;
    // The answer that ends the run: the first one when its close is accepted, otherwise the next.
    int result;
  };
  const TCase cases[] = {
      {"", true, mrOk},                 // the form's own refusing handler is replaced
      {"PageCloseQuery", true, mrOk},   // CanClose left as it came
      {"PageCloseQuery", false, mrCancel}, // the first close refused: the next answer
  };
  report.EngineOptions().SetDestroyForms(false);
  CompilePageEvents();
  for (const TCase &c : cases) {
    // The script counts its queries across runs and obeys FirstCanClose only when the count is 1,
    // so the count must start again for each case.
    report.SetScriptVariable("Asked", Variant(0));
    report.SetScriptVariable("FirstCanClose", Variant(c.firstCanClose));
    page->SetOnCloseQuery(c.procedure);
    // In the refusing case mrOk is turned down. The second query finds Asked at 2 and leaves
    // CanClose as it came, so the run ends with mrCancel. Assigning the list also drops an answer
    // the case before did not use.
    ui->modalAnswers = {mrOk, mrCancel};
    EXPECT_EQ(page->ShowModal(), c.result) << c.procedure << " " << c.firstCanClose;
  }
}

TEST_F(DialogPage, EventsRunOutsideABuildOnlyWhenFormsAreKept) {
  page->SetOnShow("PageShow");
  CompilePageEvents();
  for (bool destroyForms : {true, false}) {
    // The log is emptied so that notes of one pass cannot count in the next.
    report.SetScriptVariable("Log", Variant(QString()));
    report.EngineOptions().SetDestroyForms(destroyForms);
    page->ShowModal();
    EXPECT_EQ(page->AlwaysRunEvents(), !destroyForms);
    EXPECT_EQ(NotedCalls(report), destroyForms ? QStringList() : QStringList{"PageShow(TqlxDialogForm)"})
        << "DestroyForms " << destroyForms;
  }
}

// A forced event finds its procedure in the compiled script: before the first
// compilation there is none, and the form closes as if the page had no event.
TEST_F(DialogPage, ForcedEventsRunOnlyOnceTheScriptIsCompiled) {
  report.EngineOptions().SetDestroyForms(false);
  page->SetOnCloseQuery("PageCloseQuery");
  // The text is only set here, not compiled. If the event could already find this procedure, the
  // close below would be refused.
  report.ScriptText()->SetText("procedure PageCloseQuery(Sender: Variant; var CanClose: Boolean);\n"
                               "begin CanClose := False end;\nbegin end.");
  ui->modalAnswers = {mrOk};
  EXPECT_EQ(page->ShowModal(), mrOk);
  // The missing procedure is passed over silently and leaves no error line.
  EXPECT_EQ(report.Errors().Count(), 0);

  ASSERT_TRUE(report.CompileScript());
  // Both answers are refused and no third is left, so the modal run ends in an exception instead
  // of going round forever.
  ui->modalAnswers = {mrOk, mrCancel};
  EXPECT_THROW(page->ShowModal(), EInvalidOperation) << "the procedure refuses every close";
}

TEST_F(DialogPage, ActivationTakesWhereTheUserLeftTheForm) {
  // With this position the form opens at its own Left and Top, so the coordinates can be followed
  // from run to run.
  page->SetPosition(poDesigned);
  page->SetLeft(10);
  page->SetTop(20);
  // Stands in for a user who drags the form while it is open; the size is passed back unchanged.
  ui->onShowModal = [&](TForm &form) { form.SetBounds(333, 144, form.Width(), form.Height()); };
  page->ShowModal();
  EXPECT_EQ(page->Left(), 10) << "the form moved after its activation";
  // Nothing moves the form in the second run, so the 333 and 144 read after it are the place where
  // the first run left it.
  ui->onShowModal = nullptr;
  page->ShowModal();
  EXPECT_EQ(page->Left(), 333);
  EXPECT_EQ(page->Top(), 144);
}

TEST(InheritErrorForm, OkMeansDeleteUnlessRenameIsChosenAndCancelGivesUp) {
  TScopedHeadlessUI ui;
  struct TCase {
    bool chooseRename;
    bool cancel;
    // True stands for delete, false for rename, and no value for a cancelled dialog.
    std::optional<bool> answer;
  };
  for (const TCase c : {TCase{false, false, true}, TCase{true, false, false}, TCase{false, true, std::nullopt}}) {
    // Plays the user while Ask is running. The case is captured by reference, which holds because
    // Ask is called in the same pass of the loop.
    ui->onShowModal = [&](TForm &form) {
      // A cast to a reference throws for another form, so a wrong dialog cannot pass unnoticed.
      auto &dialog = dynamic_cast<TqlxInheritErrorForm &>(form);
      EXPECT_EQ(dialog.Caption(), "Inherit error");
      EXPECT_EQ(dialog.MessageL()->Caption(), "Base and inherited reports have duplicate objects. What should we do?");
      // The message wraps within its own place instead of shrinking to a letter.
      const TLabel &message = *dialog.MessageL();
      EXPECT_EQ((std::array{message.Left(), message.Top(), message.Width(), message.Height()}), (std::array{60, 16, 185, 41}));
      // Delete is chosen beforehand, which is why OK alone gives true in the first case.
      EXPECT_TRUE(dialog.DeleteRB()->Checked());
      if (c.chooseRename)
        dialog.RenameRB()->SetChecked(true);
      (c.cancel ? dialog.CancelB() : dialog.OkB())->Click();
    };
    EXPECT_EQ(TqlxInheritErrorForm::Ask(), c.answer) << c.chooseRename << c.cancel;
  }
}

} // namespace
