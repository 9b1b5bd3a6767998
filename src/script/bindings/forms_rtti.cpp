// Registrations of the controls and forms. Events go through the script
// engine's event adapters: an event property takes the name of a script
// procedure, which then runs when the control fires the event.
#include "script/bindings/forms_rtti.h"

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/forms.h"
#include "platform/forms/std_controls.h"
#include "platform/graphics/canvas.h"
#include "script/bindings/binding_support.h"
#include "script/bindings/event_adapters.h"

#include <string>

namespace qlx::bindings::forms_rtti {

namespace {

// The value assigned to an indexed property is read at position ParamCount(), just after the index
// arguments, which start at 0.
Variant FormsAssignedValue(const TvnMethodHelper &caller) { return caller.ParamValue(caller.ParamCount()); }

void AddConstants(TvnScript &script) {
  // The position in this array is the constant's value: mrNone is 0, mrCancel is 2 and mrYesToAll
  // is 10. Inserting or reordering a name renumbers those after it.
  const char *modalResults[] = {"mrNone",  "mrOk", "mrCancel", "mrAbort",   "mrRetry",   "mrIgnore",
                                "mrYes",   "mrNo", "mrAll",    "mrNoToAll", "mrYesToAll"};
  for (int i = 0; i < int(std::size(modalResults)); ++i)
    script.AddConst(modalResults[i], "Integer", Variant(i));
  // These values are written out because they follow no single sequence. The cursor names run
  // downwards from 0 but crSize breaks the run, sharing -22 with crSizeAll, and the key codes have
  // gaps.
  const struct {
    const char *name;
    int value;
  } constants[] = {
      {"crDefault", 0},      {"crNone", -1},       {"crArrow", -2},        {"crCross", -3},      {"crIBeam", -4},
      {"crSize", -22},       {"crSizeNESW", -6},   {"crSizeNS", -7},       {"crSizeNWSE", -8},   {"crSizeWE", -9},
      {"crUpArrow", -10},    {"crHourGlass", -11}, {"crDrag", -12},        {"crNoDrop", -13},    {"crHSplit", -14},
      {"crVSplit", -15},     {"crMultiDrag", -16}, {"crSQLWait", -17},     {"crNo", -18},        {"crAppStart", -19},
      {"crHelp", -20},       {"crHandPoint", -21}, {"crSizeAll", -22},     {"bsNone", 0},        {"bsSingle", 1},
      {"bsSizeable", 2},     {"bsDialog", 3},      {"bsToolWindow", 4},    {"bsSizeToolWin", 5}, {"VK_RBUTTON", 2},
      {"VK_CANCEL", 3},      {"VK_MBUTTON", 4},    {"VK_BACK", 8},         {"VK_TAB", 9},        {"VK_RETURN", 13},
      {"VK_SHIFT", 16},      {"VK_CONTROL", 17},   {"VK_MENU", 18},        {"VK_PAUSE", 19},     {"VK_CAPITAL", 20},
      {"VK_ESCAPE", 27},     {"VK_SPACE", 32},     {"VK_PRIOR", 33},       {"VK_NEXT", 34},      {"VK_END", 35},
      {"VK_HOME", 36},       {"VK_LEFT", 37},      {"VK_UP", 38},          {"VK_RIGHT", 39},     {"VK_DOWN", 40},
      {"VK_INSERT", 45},     {"VK_DELETE", 46},    {"VK_HELP", 47},        {"VK_LWIN", 91},      {"VK_RWIN", 92},
      {"VK_APPS", 93},       {"VK_MULTIPLY", 106}, {"VK_ADD", 107},        {"VK_SEPARATOR", 108}, {"VK_SUBTRACT", 109},
      {"VK_DECIMAL", 110},   {"VK_DIVIDE", 111},   {"VK_NUMLOCK", 144},    {"VK_SCROLL", 145},
  };
  for (const auto &constant : constants)
    script.AddConst(constant.name, "Integer", Variant(constant.value));
  // VK_NUMPAD0 is 96 and VK_NUMPAD9 is 105, which ends just below VK_MULTIPLY at 106 in the table
  // above.
  for (int i = 0; i <= 9; ++i)
    script.AddConst("VK_NUMPAD" + std::to_string(i), "Integer", Variant(96 + i));
  // The loop starts at 1, so the base is one less than the first code: VK_F1 is 112 and VK_F12 is
  // 123.
  for (int i = 1; i <= 12; ++i)
    script.AddConst("VK_F" + std::to_string(i), "Integer", Variant(111 + i));
}

void AddFormsTypes(TvnScript &script) {
  // These names are registered as plain integer types, without a list of values. The constants
  // that go with them are added one by one, the border styles in AddConstants and the alignments
  // just below.
  for (const char *name : {"TFormBorderStyle", "TBorderStyle", "TAlignment", "TLeftRight"})
    script.AddType(name, fvtInt);
  // The order is left, right, center, so the centered value is 2 and not 1.
  script.AddConst("taLeftJustify", "Integer", Variant(0));
  script.AddConst("taRightJustify", "Integer", Variant(1));
  script.AddConst("taCenter", "Integer", Variant(2));
  // The mouse and key adapters hand scripts the shift state as a numeric mask, so these names must
  // stay in the order of the platform set's bits for a script's test of ssCtrl, say, to look at
  // the right one.
  script.AddEnumSet("TShiftState", "ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble");
  script.AddEnum("TAlign", "alNone, alTop, alBottom, alLeft, alRight, alClient");
  // TvnMouseEvent passes the button as its ordinal, so this order has to agree with the platform's
  // TMouseButton.
  script.AddEnum("TMouseButton", "mbLeft, mbRight, mbMiddle");
  script.AddEnumSet("TAnchors", "akLeft, akTop, akRight, akBottom");
  script.AddEnum("TBevelCut", "bvNone, bvLowered, bvRaised, bvSpace");
  script.AddEnum("TTextLayout", "tlTop, tlCenter, tlBottom");
  script.AddEnum("TEditCharCase", "ecNormal, ecUpperCase, ecLowerCase");
  script.AddEnum("TScrollStyle", "ssNone, ssHorizontal, ssVertical, ssBoth");
  script.AddEnum("TComboBoxStyle", "csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable");
  script.AddEnum("TCheckBoxState", "cbUnchecked, cbChecked, cbGrayed");
  script.AddEnum("TListBoxStyle", "lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable");
  script.AddEnum("TWindowState", "wsNormal, wsMinimized, wsMaximized");
  script.AddEnum("TFormStyle", "fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop");
  script.AddEnumSet("TBorderIcons", "biSystemMenu, biMinimize, biMaximize, biHelp");
  script.AddEnum("TPosition",
                 "poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter");
  // TvnCloseEvent converts this type to an ordinal and back and accepts caNone to caMinimize. The
  // names must therefore match the platform's order, and a new last value needs that range
  // extended too.
  script.AddEnum("TCloseAction", "caNone, caHide, caFree, caMinimize");
}

// A script name for a level of the control hierarchy that this platform folds
// into another class: its objects are those of T. Each name has its own tag N,
// as the class reference lives in the instance of the template.
template <class T, int N> const TvnHostClass &LevelClass(const char *name) {
  // The static is built on the first call only, so a second call with the same T and N but another
  // name would return the first class again. TForm stands behind two levels and so uses the tags 2
  // and 3.
  static const TvnHostClass cls(name, nullptr, &qlx::script::IsInstanceOf<T>, nullptr);
  return cls;
}
// A level no object of this platform belongs to.
bool NoObject(const TObject &) { return false; }
// N alone selects the instance here, so a tag may be used for one name only. Tags 0 to 2 are taken
// in AddControls and 3 and 4 in AddForms; a new empty level needs another number.
template <int N> const TvnHostClass &EmptyLevelClass(const char *name) {
  static const TvnHostClass cls(name, nullptr, &NoObject, nullptr);
  return cls;
}

// A parent that belongs to this module is registered before the classes that name it: TControl,
// then TWinControl, then the controls below them. Keep that order when adding a class.
void AddControls(TvnScript &script) {
  using C = TControl;
  RegisterClass(script, HostClass<TControl>(), "TComponent", [](TvnClassVariable &c) {
    c.AddProperty("Parent", "TWinControl", Getter<C>([](C &self) { return ObjectValue(self.Parent()); }),
                  Setter<C>([](C &self, const Variant &value) {
                    TObject *object = value.ToObject();
                    auto *parent = dynamic_cast<TWinControl *>(object);
                    // The cast gives null both for nil and for an object of the wrong class, so
                    // the original pointer tells them apart. Assigning nil goes on to
                    // SetParent(nullptr), while an object that is not a TWinControl raises the
                    // error and leaves the parent unchanged.
                    if (object && !parent)
                      throw EInvalidCast("Parent must be a windowed control");
                    self.SetParent(parent);
                  }));
    // A script procedure has no result, but its callback must still return a value, so procedures
    // here end with None().
    c.AddMethod("procedure Hide", Method<C>([](C &self, TvnMethodHelper &) {
                  self.SetVisible(false);
                  return None();
                }));
    c.AddMethod("procedure Show", Method<C>([](C &self, TvnMethodHelper &) {
                  self.SetVisible(true);
                  return None();
                }));
    // The callback reads its arguments by position, ALeft at 0 to AHeight at 3, so the parameter
    // list in this text and the indexes below must change together.
    c.AddMethod("procedure SetBounds(ALeft, ATop, AWidth, AHeight: Integer)",
                Method<C>([](C &self, TvnMethodHelper &caller) {
                  self.SetBounds(IntArg(caller, 0), IntArg(caller, 1), IntArg(caller, 2), IntArg(caller, 3));
                  return None();
                }));
    // The attacher casts the instance to the class that declares the setter, so one registration
    // on TControl also serves the controls derived from it.
    c.AddEvent("OnCanResize", EventAttacher<TvnCanResizeEvent>(&C::SetOnCanResize));
    c.AddEvent("OnClick", EventAttacher<TvnNotifyEvent>(&C::SetOnClick));
    c.AddEvent("OnDblClick", EventAttacher<TvnNotifyEvent>(&C::SetOnDblClick));
    // Button presses and releases share an adapter. Moves carry no button, so OnMouseMove needs an
    // adapter with one argument fewer.
    c.AddEvent("OnMouseDown", EventAttacher<TvnMouseEvent>(&C::SetOnMouseDown));
    c.AddEvent("OnMouseMove", EventAttacher<TvnMouseMoveEvent>(&C::SetOnMouseMove));
    c.AddEvent("OnMouseUp", EventAttacher<TvnMouseEvent>(&C::SetOnMouseUp));
    c.AddEvent("OnResize", EventAttacher<TvnNotifyEvent>(&C::SetOnResize));
  });
  using W = TWinControl;
  RegisterClass(script, HostClass<TWinControl>(), "TControl", [](TvnClassVariable &c) {
    c.AddMethod("procedure SetFocus", Method<W>([](W &self, TvnMethodHelper &) {
                  self.SetFocus();
                  return None();
                }));
    c.AddEvent("OnEnter", EventAttacher<TvnNotifyEvent>(&W::SetOnEnter));
    c.AddEvent("OnExit", EventAttacher<TvnNotifyEvent>(&W::SetOnExit));
    // OnKeyDown and OnKeyUp exchange a numeric key code with the script, whereas OnKeyPress
    // exchanges a text, hence the different adapters.
    c.AddEvent("OnKeyDown", EventAttacher<TvnKeyEvent>(&W::SetOnKeyDown));
    c.AddEvent("OnKeyPress", EventAttacher<TvnKeyPressEvent>(&W::SetOnKeyPress));
    c.AddEvent("OnKeyUp", EventAttacher<TvnKeyEvent>(&W::SetOnKeyUp));
  });
  // Scripts can name these two levels, but the controls below are registered directly under
  // TWinControl or TControl, so none of them descends from either.
  RegisterClass(script, EmptyLevelClass<0>("TCustomControl"), "TWinControl");
  RegisterClass(script, EmptyLevelClass<1>("TGraphicControl"), "TControl");
  RegisterClass(script, HostClass<TGroupBox>(), "TWinControl");
  RegisterClass(script, HostClass<TLabel>(), "TControl");
  RegisterClass(script, HostClass<TEdit>(), "TWinControl", [](TvnClassVariable &c) {
    c.AddEvent("OnChange", EventAttacher<TvnNotifyEvent>(&TEdit::SetOnChange));
  });
  // TMemo is a sibling of TEdit here and not its descendant, so it inherits no OnChange and
  // registers its own.
  RegisterClass(script, HostClass<TMemo>(), "TWinControl", [](TvnClassVariable &c) {
    c.AddEvent("OnChange", EventAttacher<TvnNotifyEvent>(&TMemo::SetOnChange));
  });
  using B = TComboBox;
  // The members sit on the custom level, and TComboBox is then registered beneath it with none of
  // its own. Both names accept the same TComboBox objects, so a script variable may be declared
  // with either.
  RegisterClass(script, LevelClass<TComboBox, 0>("TCustomComboBox"), "TWinControl", [](TvnClassVariable &c) {
    c.AddProperty("DroppedDown", "Boolean", Getter<B>([](B &self) { return Variant(self.DroppedDown()); }),
                  Setter<B>([](B &self, const Variant &value) { self.SetDroppedDown(value.ToBool()); }));
    c.AddProperty("ItemIndex", "Integer", Getter<B>([](B &self) { return Variant(self.ItemIndex()); }),
                  Setter<B>([](B &self, const Variant &value) { self.SetItemIndex(value.ToInt()); }));
    c.AddEvent("OnChange", EventAttacher<TvnNotifyEvent>(&B::SetOnChange));
    c.AddEvent("OnDropDown", EventAttacher<TvnNotifyEvent>(&B::SetOnDropDown));
    c.AddEvent("OnCloseUp", EventAttacher<TvnNotifyEvent>(&B::SetOnCloseUp));
  });
  RegisterClass(script, HostClass<TComboBox>(), "TCustomComboBox");
  RegisterClass(script, HostClass<TButton>(), "TWinControl");
  RegisterClass(script, HostClass<TCheckBox>(), "TWinControl");
  RegisterClass(script, HostClass<TRadioButton>(), "TWinControl");
  using L = TListBox;
  RegisterClass(script, LevelClass<TListBox, 1>("TCustomListBox"), "TWinControl", [](TvnClassVariable &c) {
    c.AddProperty("ItemIndex", "Integer", Getter<L>([](L &self) { return Variant(self.ItemIndex()); }),
                  Setter<L>([](L &self, const Variant &value) { self.SetItemIndex(value.ToInt()); }));
    // There is no setter, so the count is read-only for scripts; they change the selection through
    // Selected.
    c.AddProperty("SelCount", "Integer", Getter<L>([](L &self) { return Variant(self.SelCount()); }));
    c.AddIndexProperty("Selected", "Integer", "Boolean",
                       [](TObject *instance, const TvnHostClass *, const AnsiString &name, TvnMethodHelper &caller) {
                         L &self = Self<L>(instance);
                         // One callback serves reading and writing, told apart by the name it
                         // receives: upper case with ".SET" appended for a write. The comparison
                         // is exact, so renaming the property means changing this text too, or
                         // writes would be handled as reads.
                         if (name == "SELECTED.SET") {
                           // For Selected[2] := True, the index 2 is argument 0 and True is the
                           // assigned value that follows it.
                           self.SetSelected(IntArg(caller, 0), FormsAssignedValue(caller).ToBool());
                           return None();
                         }
                         return Variant(self.Selected(IntArg(caller, 0)));
                       });
  });
  RegisterClass(script, HostClass<TListBox>(), "TCustomListBox");
  RegisterClass(script, EmptyLevelClass<2>("TControlScrollBar"), "TPersistent");
}

void AddForms(TvnScript &script) {
  // Objects of this level are recognised by being a TForm, so in scripts a form is the only kind
  // of scrolling control. TScrollBox is a name without objects.
  RegisterClass(script, LevelClass<TForm, 2>("TScrollingWinControl"), "TWinControl");
  RegisterClass(script, EmptyLevelClass<3>("TScrollBox"), "TScrollingWinControl");
  using F = TForm;
  // As with the combo box, the members belong to the custom level and TForm inherits them.
  RegisterClass(script, LevelClass<TForm, 3>("TCustomForm"), "TScrollingWinControl", [](TvnClassVariable &c) {
    c.AddMethod("procedure Close", Method<F>([](F &self, TvnMethodHelper &) {
                  self.Close();
                  return None();
                }));
    // TControl already registers Hide and Show, which only set the visibility. The form level
    // registers them again so that the form's own Hide and Show are called.
    c.AddMethod("procedure Hide", Method<F>([](F &self, TvnMethodHelper &) {
                  self.Hide();
                  return None();
                }));
    c.AddMethod("procedure Show", Method<F>([](F &self, TvnMethodHelper &) {
                  self.Show();
                  return None();
                }));
    // Runs through the UI services, which headless runs answer.
    c.AddMethod("function ShowModal: Integer",
                Method<F>([](F &self, TvnMethodHelper &) { return Variant(self.ShowModal()); }));
    c.AddEvent("OnActivate", EventAttacher<TvnNotifyEvent>(&F::SetOnActivate));
    // OnClose hands back a close action and OnCloseQuery a Boolean, so their adapters are not
    // interchangeable.
    c.AddEvent("OnClose", EventAttacher<TvnCloseEvent>(&F::SetOnClose));
    c.AddEvent("OnCloseQuery", EventAttacher<TvnCloseQueryEvent>(&F::SetOnCloseQuery));
    c.AddEvent("OnCreate", EventAttacher<TvnNotifyEvent>(&F::SetOnCreate));
    c.AddEvent("OnDestroy", EventAttacher<TvnNotifyEvent>(&F::SetOnDestroy));
    c.AddEvent("OnDeactivate", EventAttacher<TvnNotifyEvent>(&F::SetOnDeactivate));
    c.AddEvent("OnHide", EventAttacher<TvnNotifyEvent>(&F::SetOnHide));
    c.AddEvent("OnPaint", EventAttacher<TvnNotifyEvent>(&F::SetOnPaint));
    c.AddEvent("OnShow", EventAttacher<TvnNotifyEvent>(&F::SetOnShow));
    // With a getter only, scripts can draw on the form's canvas but cannot replace it.
    c.AddProperty("Canvas", "TCanvas", Getter<F>([](F &self) { return ObjectValue(self.Canvas()); }));
    // The value is passed on as a plain integer and is not limited to the mr constants, so a
    // script may use results of its own.
    c.AddProperty("ModalResult", "Integer", Getter<F>([](F &self) { return Variant(self.ModalResult()); }),
                  Setter<F>([](F &self, const Variant &value) { self.SetModalResult(value.ToInt()); }));
  });
  RegisterClass(script, HostClass<TForm>(), "TCustomForm");
  RegisterClass(script, EmptyLevelClass<4>("TDataModule"), "TComponent");
}

void AddApplication(TvnScript &script, TApplication &application) {
  using A = TApplication;
  RegisterClass(script, HostClass<TApplication>(), "TComponent", [](TvnClassVariable &c) {
    c.AddMethod("procedure Minimize", Method<A>([](A &self, TvnMethodHelper &) {
                  self.Minimize();
                  return None();
                }));
    c.AddMethod("procedure ProcessMessages", Method<A>([](A &self, TvnMethodHelper &) {
                  self.ProcessMessages();
                  return None();
                }));
    c.AddMethod("procedure Restore", Method<A>([](A &self, TvnMethodHelper &) {
                  self.Restore();
                  return None();
                }));
    c.AddProperty("ExeName", "String", Getter<A>([](A &self) { return Variant(self.ExeName()); }));
  });
  // The script is given the address and not a copy, so the application object must exist for as
  // long as the script can use this name. TFunctions owns it for that reason. The class is
  // registered before the object that needs it.
  script.AddObject("Application", &application);
}

} // namespace

// The application object has no owner, which leaves the unique_ptr as the one that frees it. It is
// created in the initialiser list because the last step of the body passes it by reference.
// AddControls has to run before AddForms, whose first class names TWinControl as its parent.
TFunctions::TFunctions(TvnScript &script)
    : TvnRTTIModule(script), application_(std::make_unique<TApplication>(nullptr)) {
  AddConstants(script);
  AddFormsTypes(script);
  AddControls(script);
  AddForms(script);
  AddApplication(script, *application_);
}

// Defined here because the header only forward-declares TApplication, and deleting it through the
// unique_ptr needs the complete type.
TFunctions::~TFunctions() = default;

} // namespace qlx::bindings::forms_rtti
