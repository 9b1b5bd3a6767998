// Script procedures attached to the events of Qt widgets through the eight
// event adapters and the widget hookup, fired by QTest clicks and keys under the
// offscreen platform: arguments arrive in the procedure's parameters and var
// arguments come back into the widget's behaviour. Also nil detaching, the
// re-entry guard, errors kept out of the event loop and stale adapters.
#include "platform/forms/ui_services.h"
#include "platform/forms/widget_events.h"
#include "platform/rtl/exceptions.h"
#include "script/bindings/event_adapters.h"
#include "script/host_class.h"
#include "script/messages.h"
#include "script/script_test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

// A class that publishes OnClick on its descendants only.
class TTestPlainControl : public TComponent {
public:
  using TComponent::TComponent;
};

// A control as the forms layer publishes one: a component standing for a Qt
// widget, whose events are set through its setters.
class TTestControl : public TTestPlainControl {
public:
  // The hookup object is tied to both sides: it listens to the widget and names this component as
  // the sender. Since the widget owns it and there is no destructor here that deletes it, the
  // setters may only be called while the widget is alive.
  TTestControl(TComponent *owner, QWidget &widget) : TTestPlainControl(owner), events_(new TWidgetEvents(widget, this)) {}

  void SetOnClick(TNotifyEvent e) { events_->SetOnClick(std::move(e)); }
  void SetOnChange(TNotifyEvent e) { events_->SetOnChange(std::move(e)); }
  void SetOnMouseDown(TMouseEvent e) { events_->SetOnMouseDown(std::move(e)); }
  void SetOnMouseMove(TMouseMoveEvent e) { events_->SetOnMouseMove(std::move(e)); }
  void SetOnKeyDown(TKeyEvent e) { events_->SetOnKeyDown(std::move(e)); }
  void SetOnKeyPress(TKeyPressEvent e) { events_->SetOnKeyPress(std::move(e)); }
  void SetOnClose(TCloseEvent e) { events_->SetOnClose(std::move(e)); }
  void SetOnCloseQuery(TCloseQueryEvent e) { events_->SetOnCloseQuery(std::move(e)); }
  void SetOnCanResize(TCanResizeEvent e) { events_->SetOnCanResize(std::move(e)); }

private:
  TWidgetEvents *events_; // owned by the widget
};

namespace {

using qlx::test::AddStatement;
using qlx::test::BuildDesignator;
using qlx::test::DeclareProcedure;
using qlx::test::TParam;

// Each test attaches handlers to real widgets through script designators and then sends Qt events
// to those widgets. Most handlers are C++ functions placed in script procedures, so parameter
// passing is tested without depending on the compiler; the last test does the same with a compiled
// text.
class EventAdapterTest : public ::testing::Test {
protected:
  EventAdapterTest() {
    script.AddRTTI();
    // Each class names its ancestor by string, so they are added from the root down.
    script.AddClass(HostClass<TObject>(), "");
    TvnClassVariable *base = script.AddClass(HostClass<TTestPlainControl>(), "TObject");
    // The event is registered on the base class although its setter belongs to the derived one.
    // Every descendant thus inherits the name OnClick, but attaching works only for an object that
    // really has the setter; the test with Plain relies on this.
    base->AddEvent("OnClick", EventAttacher<TvnNotifyEvent>(&TTestControl::SetOnClick));
    TvnClassVariable *control = script.AddClass(HostClass<TTestControl>(), "TTestPlainControl");
    control->AddEvent("OnChange", EventAttacher<TvnNotifyEvent>(&TTestControl::SetOnChange));
    control->AddEvent("OnMouseDown", EventAttacher<TvnMouseEvent>(&TTestControl::SetOnMouseDown));
    control->AddEvent("OnMouseMove", EventAttacher<TvnMouseMoveEvent>(&TTestControl::SetOnMouseMove));
    control->AddEvent("OnKeyDown", EventAttacher<TvnKeyEvent>(&TTestControl::SetOnKeyDown));
    control->AddEvent("OnKeyPress", EventAttacher<TvnKeyPressEvent>(&TTestControl::SetOnKeyPress));
    control->AddEvent("OnClose", EventAttacher<TvnCloseEvent>(&TTestControl::SetOnClose));
    control->AddEvent("OnCloseQuery", EventAttacher<TvnCloseQueryEvent>(&TTestControl::SetOnCloseQuery));
    control->AddEvent("OnCanResize", EventAttacher<TvnCanResizeEvent>(&TTestControl::SetOnCanResize));

    // The three children are laid out one below the other without overlapping, at heights 10 to
    // 40, 50 to 80 and 90 to 130, all inside the form, so that a click reaches the widget it is
    // meant for.
    form.resize(300, 200);
    button.setGeometry(10, 10, 80, 30);
    edit.setGeometry(10, 50, 200, 30);
    panel.setGeometry(10, 90, 50, 40);
    form.show();
    // Simulated input and focus need a window that is really on screen, even on the offscreen
    // platform, so no test starts before this.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    // These names are the first part of the paths passed to Attach. The script is given the
    // components standing for the widgets, not the widgets, and events report the same components
    // as Sender.
    script.AddObject("Button", &buttonControl);
    script.AddObject("Edit", &editControl);
    script.AddObject("Form", &formControl);
    script.AddObject("Panel", &panelControl);
  }

  // A procedure whose body runs body; params as the event supplies them.
  TvnProcVariable *Handler(const char *name, const std::vector<TParam> &params, std::function<void(TvnProcVariable &)> body) {
    // Declares a script procedure whose only statement calls the C++ body. The body receives the
    // procedure itself, because its parameters have to be read and written through it while it is
    // running. Setting the third field of a parameter to true makes it a var parameter, whose
    // final value goes back to the event.
    TvnProcVariable *procedure = DeclareProcedure(script, name, "", params);
    AddStatement(*procedure->LocalProgram(), [procedure, body] { body(*procedure); });
    return procedure;
  }
  // What a script's "Object.Event := Handler" writes.
  void Attach(const std::string &event, const char *handler) {
    // The handler is passed by name as a string, so an unknown name is noticed only when this
    // write looks it up, and it raises then.
    BuildDesignator(script, event)->WriteValue(Variant(handler));
  }
  // The index counts from 0 and includes Sender, so an event's own first argument is at 1.
  static Variant Param(TvnProcVariable &procedure, int index) { return procedure.Params(index)->ReadValue(); }
  static void SetParam(TvnProcVariable &procedure, int index, const Variant &value) {
    procedure.Params(index)->WriteValue(value);
  }

  // The order of these members matters because they are destroyed in reverse: first the script
  // with its adapters, then the components, then the child widgets and last the form. A child that
  // goes before its parent removes itself from it, so the form does not try to delete members it
  // did not allocate.
  QWidget form;
  QPushButton button{"Go", &form};
  QLineEdit edit{&form};
  QWidget panel{&form};
  TTestControl buttonControl{nullptr, button};
  TTestControl editControl{nullptr, edit};
  TTestControl formControl{nullptr, form};
  TTestControl panelControl{nullptr, panel};
  TvnScript script{nullptr};
};

// The list of senders serves as a counter over the whole test: one click on the button, one on the
// panel, none after detaching, and two text changes, which makes four.
TEST_F(EventAdapterTest, NotifyEventRunsTheProcedureWithTheSenderUntilNilDetachesIt) {
  std::vector<Variant> senders;
  Handler("ButtonClick", {{"Sender", "TObject"}}, [&](TvnProcVariable &p) { senders.push_back(Param(p, 0)); });
  Attach("Button.OnClick", "ButtonClick");
  QTest::mouseClick(&button, Qt::LeftButton);
  ASSERT_EQ(senders.size(), 1u);
  EXPECT_EQ(senders[0].ToObject(), &buttonControl);

  // A widget without a clicked signal clicks on a left press and release inside it.
  Attach("Panel.OnClick", "ButtonClick");
  QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(senders.size(), 2u);
  EXPECT_EQ(senders[1].ToObject(), &panelControl);

  // Writing 0 is how nil reaches the event. It detaches the procedure from the button only; the
  // panel, attached to the same procedure, is not affected.
  Attach("Button.OnClick", "0");
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(senders.size(), 2u);

  // OnChange is a notify event too: every change of the edit's text.
  Attach("Edit.OnChange", "ButtonClick");
  // Each typed letter changes the text once, so two letters add two calls and bring the count from
  // 2 to 4.
  QTest::keyClicks(&edit, "ab");
  EXPECT_EQ(senders.size(), 4u);
  EXPECT_EQ(senders[3].ToObject(), &editControl);
}

TEST_F(EventAdapterTest, MouseEventsPassButtonShiftAndPosition) {
  std::vector<std::vector<int>> downs;
  std::vector<std::vector<int>> moves;
  Handler("MouseDown", {{"Sender", "TObject"}, {"Button", "Integer"}, {"Shift", "Integer"}, {"X", "Integer"}, {"Y", "Integer"}},
          [&](TvnProcVariable &p) {
            downs.push_back({Param(p, 1).ToInt(), Param(p, 2).ToInt(), Param(p, 3).ToInt(), Param(p, 4).ToInt()});
          });
  Handler("MouseMove", {{"Sender", "TObject"}, {"Shift", "Integer"}, {"X", "Integer"}, {"Y", "Integer"}},
          [&](TvnProcVariable &p) { moves.push_back({Param(p, 1).ToInt(), Param(p, 2).ToInt(), Param(p, 3).ToInt()}); });
  Attach("Panel.OnMouseDown", "MouseDown");
  Attach("Panel.OnMouseMove", "MouseMove");

  // The move comes before the press so that no button or modifier is held and the shift value of
  // the first move is 0.
  QTest::mouseMove(&panel, QPoint(7, 8));
  QTest::mousePress(&panel, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 6));
  QTest::mouseRelease(&panel, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 6));
  ASSERT_EQ(downs.size(), 1u);
  // A set arrives in the script as an integer with one bit for each member, at the position of the
  // member's ordinal. The button being pressed is itself part of the set, so a right press with
  // Shift held has both bits.
  const int shiftAndRight = (1 << ssShift) | (1 << ssRight);
  EXPECT_EQ(downs[0], (std::vector<int>{mbRight, shiftAndRight, 5, 6}));
  ASSERT_FALSE(moves.empty());
  // Only the first move is compared, because the press and release elsewhere on the panel may
  // bring further moves.
  EXPECT_EQ(moves.front(), (std::vector<int>{0, 7, 8}));
}

TEST_F(EventAdapterTest, KeyEventWritesTheKeyCodeBack) {
  // Key codes are passed as numbers: 46 for Delete, 36 for Home and 35 for End. Writing 0 drops
  // the key, writing another code makes the widget act on that key, and an untouched value lets it
  // through unchanged.
  Handler("KeyDown", {{"Sender", "TObject"}, {"Key", "Word", true}, {"Shift", "Integer"}}, [&](TvnProcVariable &p) {
    const int key = Param(p, 1).ToInt();
    if (key == 46) // Delete is refused
      SetParam(p, 1, Variant(0));
    if (key == 36) // Home goes to the end instead
      SetParam(p, 1, Variant(35));
  });
  Attach("Edit.OnKeyDown", "KeyDown");
  edit.setText("abc");
  edit.setFocus();
  // With the cursor after a, an accepted Delete would remove b, so an unchanged text proves that
  // the key was dropped.
  edit.setCursorPosition(1);
  QTest::keyClick(&edit, Qt::Key_Delete);
  EXPECT_EQ(edit.text(), "abc");
  QTest::keyClick(&edit, Qt::Key_Home);
  EXPECT_EQ(edit.cursorPosition(), 3);
  // From the end at 3, Left moves to 2 and Backspace removes the b before the cursor, leaving ac.
  // The handler changes neither key, so this also shows that ordinary keys still work.
  QTest::keyClick(&edit, Qt::Key_Left);
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "ac");
}

TEST_F(EventAdapterTest, KeyPressEventChangesOrConsumesTheCharacter) {
  // The character arrives as a string of length one. Writing another character replaces it and
  // writing an empty string consumes it, so abzc ends up as Xbc: a becomes X, z disappears, and b
  // and c pass.
  Handler("KeyPress", {{"Sender", "TObject"}, {"Key", "Char", true}}, [&](TvnProcVariable &p) {
    const QString key = Param(p, 1).ToString();
    if (key == "a")
      SetParam(p, 1, Variant("X"));
    if (key == "z")
      SetParam(p, 1, Variant(QString()));
  });
  Attach("Edit.OnKeyPress", "KeyPress");
  edit.setFocus();
  QTest::keyClicks(&edit, "abzc");
  EXPECT_EQ(edit.text(), "Xbc");
}

TEST_F(EventAdapterTest, CloseQueryAndCloseDecideWhetherTheFormCloses) {
  bool allow = false;
  int action = caNone;
  int queries = 0;
  std::vector<int> actionsSeen;
  // The query comes first and starts out as true, so a form closes unless the handler objects.
  // Only when it stays true is the close event raised, with an action that the handler may change.
  Handler("FormCloseQuery", {{"Sender", "TObject"}, {"CanClose", "Boolean", true}}, [&](TvnProcVariable &p) {
    ++queries;
    EXPECT_TRUE(Param(p, 1).ToBool());
    SetParam(p, 1, Variant(allow));
  });
  Handler("FormClose", {{"Sender", "TObject"}, {"Action", "Integer", true}}, [&](TvnProcVariable &p) {
    actionsSeen.push_back(Param(p, 1).ToInt());
    SetParam(p, 1, Variant(action));
  });
  Attach("Form.OnCloseQuery", "FormCloseQuery");
  Attach("Form.OnClose", "FormClose");

  // The query answers false, so the close event must not be raised at all and the list of actions
  // stays empty.
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(actionsSeen.empty());

  allow = true;
  EXPECT_FALSE(form.close()); // caNone keeps it open
  EXPECT_TRUE(form.isVisible());

  action = caHide;
  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(queries, 3);
  // Three attempts give three queries but only two actions, since the first attempt stopped at the
  // query. Each call is offered caHide: what the handler wrote in the previous call, here caNone,
  // is not carried over.
  EXPECT_EQ(actionsSeen, (std::vector<int>{caHide, caHide}));
}

TEST_F(EventAdapterTest, CanResizeCorrectsOrRefusesTheNewSize) {
  // The handler can correct the size by writing a new width or height, or refuse it altogether by
  // setting Resize to false. It narrows widths above 100 and refuses a height of 13.
  Handler("CanResize",
          {{"Sender", "TObject"}, {"NewWidth", "Integer", true}, {"NewHeight", "Integer", true}, {"Resize", "Boolean", true}},
          [&](TvnProcVariable &p) {
            if (Param(p, 1).ToInt() > 100)
              SetParam(p, 1, Variant(100));
            if (Param(p, 2).ToInt() == 13)
              SetParam(p, 3, Variant(false));
          });
  Attach("Panel.OnCanResize", "CanResize");
  panel.resize(70, 30);
  EXPECT_EQ(panel.size(), QSize(70, 30));
  // The width of 150 is cut to 100 while the height of 40 is accepted as it is. The next resize,
  // to 60 by 13, is refused as a whole, so even its acceptable width has no effect and the panel
  // keeps 100 by 40.
  panel.resize(150, 40);
  EXPECT_EQ(panel.size(), QSize(100, 40));
  panel.resize(60, 13);
  EXPECT_EQ(panel.size(), QSize(100, 40));
}

TEST_F(EventAdapterTest, AHandlerThatFiresItsOwnEventIsNotEnteredAgain) {
  int runs = 0;
  int innerKeys = 0;
  Handler("Reenter", {{"Sender", "TObject"}}, [&](TvnProcVariable &) {
    ++runs;
    button.click(); // the same event again, from inside its handler
  });
  Attach("Button.OnClick", "Reenter");
  QTest::mouseClick(&button, Qt::LeftButton);
  // Without the guard the click inside the handler would start the handler again, and so on
  // without end.
  EXPECT_EQ(runs, 1);

  // The inner event's var argument takes the running call's current value.
  Handler("TypeTwice", {{"Sender", "TObject"}, {"Key", "Char", true}}, [&](TvnProcVariable &p) {
    // The value has to be written before the inner key is sent. The handler is not entered for W,
    // but that key event takes over the Q present in the running call, so the edit receives Q for
    // W and then Q for E, while the handler has been counted once.
    SetParam(p, 1, Variant("Q"));
    ++innerKeys;
    QTest::keyClick(&edit, Qt::Key_W);
  });
  Attach("Edit.OnKeyPress", "TypeTwice");
  edit.setFocus();
  QTest::keyClick(&edit, Qt::Key_E);
  EXPECT_EQ(innerKeys, 1);
  EXPECT_EQ(edit.text(), "QQ");
}

TEST_F(EventAdapterTest, ErrorsInAHandlerAreReportedAndNeverReachTheEventLoop) {
  // Has to be in place before the first error: it collects the message boxes in a list, where a
  // real one would wait for an answer.
  TScopedHeadlessUI ui;
  Handler("Fails", {{"Sender", "TObject"}, {"Key", "Char", true}}, [&](TvnProcVariable &) {
    throw Exception("handler failed");
  });
  Attach("Edit.OnKeyPress", "Fails");
  edit.setFocus();
  // Each key raises its own error, so two keys give two messages; the exception never leaves
  // keyClicks, which goes on to the second key.
  QTest::keyClicks(&edit, "ab");
  EXPECT_EQ(edit.text(), ""); // the keys that raised are dropped
  ASSERT_EQ(ui->messages.size(), 2u);
  EXPECT_EQ(ui->messages[0].text, "handler failed");
  EXPECT_EQ(ui->messages[0].flags, unsigned(MB_OK | MB_ICONERROR));

  // A var argument written back out of range is an error of the same kind.
  Handler("BadAction", {{"Sender", "TObject"}, {"Action", "Integer", true}},
          [&](TvnProcVariable &p) { SetParam(p, 1, Variant(9)); });
  Attach("Form.OnClose", "BadAction");
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(ui->messages.size(), 3u);
  EXPECT_TRUE(ui->messages[2].text.contains("9")) << ui->messages[2].text.toStdString();
}

TEST_F(EventAdapterTest, ParametersBeyondTheEventsGetNullAndValueParametersAreNotWrittenBack) {
  std::vector<Variant> extra;
  // The key press event supplies two arguments, Sender and Key. The procedure declares a third,
  // which is filled with Null instead of making the call fail, and it takes Key by value, so the Z
  // it writes is lost and the edit receives the typed k.
  Handler("Wide", {{"Sender", "TObject"}, {"Key", "Char"}, {"More", "Variant"}}, [&](TvnProcVariable &p) {
    extra.push_back(Param(p, 2));
    SetParam(p, 1, Variant("Z")); // a value parameter: a local change only
  });
  Attach("Edit.OnKeyPress", "Wide");
  edit.setFocus();
  QTest::keyClick(&edit, Qt::Key_K);
  ASSERT_EQ(extra.size(), 1u);
  EXPECT_TRUE(extra[0].IsNull());
  EXPECT_EQ(edit.text(), "k");
}

TEST_F(EventAdapterTest, AssigningSomethingElseThanAProcedureOrAnUnpublishedEventRaises) {
  // The name exists in the script but stands for a variable, which gives the specific event error;
  // a name that is not found at all, as further down, raises as well.
  script.AddVariable("NotAProc", "Integer", Variant(1));
  try {
    Attach("Button.OnClick", "NotAProc");
    FAIL() << "a variable was accepted as an event handler";
  } catch (const Exception &e) {
    EXPECT_EQ(e.Message(), ScriptMessage(SEventError));
  }
  EXPECT_THROW(Attach("Button.OnClick", "NoSuchThing"), Exception);

  // OnClick registered on the base class, but this object's class publishes no such event.
  TTestPlainControl plain(nullptr);
  script.AddObject("Plain", &plain);
  Handler("Click", {{"Sender", "TObject"}}, [](TvnProcVariable &) {});
  // The event name is found through the registered class, so the failure comes from the object: it
  // is no TTestControl and has no setter to call.
  EXPECT_THROW(Attach("Plain.OnClick", "Click"), EPropertyError);
}

TEST_F(EventAdapterTest, AnEventFiredAfterTheScriptFreedItsAdaptersDoesNothing) {
  int runs = 0;
  Handler("Count", {{"Sender", "TObject"}}, [&](TvnProcVariable &) { ++runs; });
  Attach("Button.OnClick", "Count");
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  // The button still holds the event it was given, and nothing detaches it here. The click that
  // follows therefore reaches a call whose adapter no longer exists, which has to be noticed
  // before the freed procedure is touched.
  script.Clear(); // frees the procedure and the adapter
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(runs, 1);
}

TEST_F(EventAdapterTest, ACompiledScriptAttachesItsProceduresToWidgetEvents) {
  // The variable is added before compiling because the program text refers to it without declaring
  // it; afterwards its value is read back from C++.
  script.AddVariable("Clicks", "Integer", Variant(0));
  script.Lines().SetText(
      "procedure ButtonClick(Sender: TObject);\n"
      "begin\n"
      "  if Sender = Button then Clicks := Clicks + 1;\n"
      "end;\n"
      "\n"
      "procedure EditKeyPress(Sender: TObject; var Key: Char);\n"
      "begin\n"
      "  if Key = 'a' then Key := 'X';\n"
      "end;\n"
      "\n"
      "begin\n"
      "  Button.OnClick := @ButtonClick;\n"
      "  Edit.OnKeyPress := @EditKeyPress;\n"
      "end.\n");
  ASSERT_TRUE(script.Compile()) << script.ErrorPlace() << ": " << script.ErrorText().toStdString();
  // Running the program only attaches the two procedures. They are called later, by the simulated
  // input, so they have to remain usable after Execute has returned.
  script.Execute();
  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::mouseClick(&button, Qt::LeftButton);
  // The counter rises only when Sender equals Button, so 2 shows both that each click arrived and
  // that the sender compares equal to the object known to the script.
  EXPECT_EQ(script.Find("Clicks")->ReadValue().ToInt(), 2);
  edit.setFocus();
  QTest::keyClicks(&edit, "abc");
  EXPECT_EQ(edit.text(), "Xbc");
}

} // namespace
