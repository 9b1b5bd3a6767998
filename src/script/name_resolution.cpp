// Name resolution: building designators from dsgn elements, with blocks, members, indexes and late binding.
#include "script/program_builder.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "script/automation.h"
#include "script/classes.h"
#include "script/designator.h"
#include "script/expression.h"
#include "script/helpers.h"
#include "script/host_class.h"
#include "script/messages.h"
#include "script/names.h"
#include "script/script.h"
#include "script/xml_document.h"

namespace {

// The last step of a designator whose object is known only at run time: it
// keeps the rest of the designator, bound on its first use to the object the
// steps before it reached, through a hidden variable that holds that object.
// The steps before it are evaluated once per use, as in any designator.
class TvnLateBoundHelper : public TvnCustomHelper {
public:
  // The helper owns rest but not holder, which must live as long as the helper does. The source of
  // rest starts with the holder's name, and that is how the two meet.
  TvnLateBoundHelper(TvnCustomVariable *holder, std::unique_ptr<TvnDesignator> rest)
      : TvnCustomHelper(AnsiString(), AnsiString(), fvtVariant), holder_(holder), rest_(std::move(rest)) {}

  Variant ReadValue() override {
    // Has to come before the rest runs, because the rest reads its object from the holder.
    holder_->SetStoredValue(BaseValue());
    rest_->SetResultWanted(ResultWanted());
    return rest_->ReadValue();
  }
  void WriteValue(const Variant &value) override {
    holder_->SetStoredValue(BaseValue());
    TvnCustomVariable *base = BaseItem();
    // Without a step before this one there is no place to return a changed copy to, so only the
    // rest is written.
    if (!base) {
      rest_->WriteValue(value);
      return;
    }
    // The rest may run the same shared indexer as the step before this one.
    const TStepState before(*base);
    rest_->WriteValue(value);
    // A text or an array reached the holder as a copy: what the rest changed
    // in it goes back where it came from. An object was changed in place.
    if (holder_->StoredValue().VarType() == varObject)
      return;
    // The rest may have left its own arguments and base in a shared indexer. Without restoring
    // them, the write below could go to the wrong element.
    before.Restore(*base);
    base->WriteValue(holder_->StoredValue());
  }

private:
  // What a step's item holds for the designator running it: its arguments
  // and, for a helper, the item and value of the step before it.
  class TStepState {
  public:
    // Takes the stored argument values instead of reading them, so no argument is evaluated a
    // second time.
    explicit TStepState(const TvnCustomVariable &item) {
      for (int i = 0; i < item.ParamCount(); ++i)
        params_.push_back(item.Params(i)->StoredValue());
      if (const auto *helper = dynamic_cast<const TvnCustomHelper *>(&item)) {
        baseItem_ = helper->BaseItem();
        baseValue_ = helper->BaseValue();
      }
    }
    void Restore(TvnCustomVariable &item) const {
      // params_ has one entry per parameter of the item it was taken from, so Restore must be
      // given that same item.
      for (int i = 0; i < item.ParamCount(); ++i)
        item.Params(i)->SetStoredValue(params_[std::size_t(i)]);
      if (auto *helper = dynamic_cast<TvnCustomHelper *>(&item)) {
        helper->SetBaseItem(baseItem_);
        helper->SetBaseValue(baseValue_);
      }
    }

  private:
    std::vector<Variant> params_;
    TvnCustomVariable *baseItem_ = nullptr;
    Variant baseValue_ = Variant::Null();
  };

  TvnCustomVariable *holder_;
  std::unique_ptr<TvnDesignator> rest_;
};

// Null, Empty, nil (the integer 0) or a handle of no object.
bool IsNothing(const Variant &value) {
  if (value.IsNull() || value.IsEmpty())
    return true;
  if (value.VarType() == varObject)
    return value.ToHandle() == 0;
  // Only a varInteger of 0 counts as nil. A text, even an empty one, is a value and goes on to the
  // type checks of ResolveMember.
  return value.VarType() == varInteger && value.RawInt() == 0;
}

bool IsAutomationObject(const Variant &value) {
  return value.VarType() == varObject && dynamic_cast<TvnAutomationObject *>(value.ToObject()) != nullptr;
}

// Whether objects of the class can own components (and so be asked for one by name).
bool IsComponentClass(const TvnClassVariable &entry) {
  // Climbs the host metadata from the class to its ancestors; the script's own class entries are
  // asked only when that chain has no TComponent.
  for (const TClassInfo *info = entry.HostClass().Metadata(); info; info = info->Parent())
    if (info->ClassName() == QLatin1String("TComponent"))
      return true;
  return entry.InheritsFrom("TComponent");
}

std::unique_ptr<TvnDesignatorItem> Step(TvnCustomVariable *item, const AnsiString &pos) {
  return std::make_unique<TvnDesignatorItem>(item, pos);
}

std::unique_ptr<TvnXMLItem> NodeElement(const AnsiString &text, const AnsiString &pos) {
  auto node = std::make_unique<TvnXMLItem>();
  node->SetName("node");
  node->SetProp("text", text);
  node->SetProp("pos", pos);
  return node;
}

} // namespace

std::unique_ptr<TvnDesignator> RebuildLateDesignator(const TvnXMLItem &element, TvnScript &program) {
  // Mode 0 builds the designator as written, with no Create or Free step added.
  std::unique_ptr<TvnProgramBuilder> builder = TvnProgramBuilder::ForRunTime(program);
  return builder->BuildDesignator(element, program, 0);
}

// Turns the child elements into steps, from left to right. A node adds a step or marks the last
// one as indexed, and an expr becomes an argument of the last step: A[i] arrives as node A, node
// "[" and expr i, so i goes to the step that "[" chose. Mode 1 adds Create after a class name, and
// mode 2 adds Free at the end.
std::unique_ptr<TvnDesignator> TvnProgramBuilder::BuildDesignator(const TvnXMLItem &element, TvnScript &script,
                                                                  int mode) {
  TNesting nesting(*this);
  auto designator = std::make_unique<TvnDesignator>(&script);
  const int count = element.Count();
  if (count > 0 && Named(*element.Items(0), "addr")) {
    // The address of a procedure is its name, which event properties take as their handler.
    SetErrorPos(*element.Items(0));
    // Exactly one name may follow the address sign, so a member or an index after it is refused.
    if (count != 2)
      Fail(ScriptMessage(SVarRequired));
    const TvnXMLItem &name = *element.Items(1);
    // The procedure's name is kept in a string variable with an empty name that is added to the
    // script, and the designator simply reads it.
    TvnStringVariable *text =
        script.Add(AnsiString(), std::make_unique<TvnStringVariable>(AnsiString(), "String", fvtString));
    text->WriteValue(Variant(SystemToWide(name.Prop("text"))));
    designator->AddStep(Step(text, name.Prop("pos")));
    return FinalizeDesignator(std::move(designator));
  }

  for (int i = 0; i < count; ++i) {
    const TvnXMLItem &child = *element.Items(i);
    SetErrorPos(child);
    if (Named(child, "expr")) {
      // An argument needs a step to belong to, so an expr cannot come first.
      if (designator->Count() == 0)
        Fail(ScriptMessage(SVarRequired));
      designator->Items(designator->Count() - 1)->AddArg(BuildExpression(child, script));
      continue;
    }
    // An address was handled above when it came first; in a later place it is an error.
    if (Named(child, "addr"))
      Fail(ScriptMessage(SVarRequired));
    if (!Named(child, "node"))
      continue;
    const AnsiString pos = child.Prop("pos");
    TStep step;
    if (designator->Count() == 0) {
      step = ResolveFirstName(*designator, element, child.Prop("text"), pos, script);
      // Create is added right after the first name, so the expr elements that follow become the
      // constructor's arguments.
      if (step == TStep::kGoOn && mode == 1) {
        auto *entry = dynamic_cast<TvnClassVariable *>(designator->Items(designator->Count() - 1)->Item());
        if (!entry)
          Fail(ScriptMessage(SClassRequired));
        TvnCustomVariable *create = entry->FindMember("Create");
        if (!create)
          Fail(ScriptMessage(SIdUndeclared) + Quoted("Create"));
        designator->AddStep(Step(create, pos));
      }
    } else {
      step = ResolveMember(*designator, element, i, script);
    }
    // Returned without finalizing or argument checks, since its steps are incomplete. The copied
    // source in it is what gets bound later.
    if (step == TStep::kPending)
      return designator;
    // BindAutomation has already consumed all the remaining elements. The arguments are not
    // checked, because the member names come with no declaration to check them against.
    if (step == TStep::kAutomation)
      return FinalizeDesignator(std::move(designator));
    // The remaining elements now belong to the late-bound step. The code after the loop still
    // runs, so the steps before it get their arguments checked.
    if (step == TStep::kLateRest)
      break;
  }
  if (designator->Count() == 0)
    Fail(ScriptMessage(SVarRequired));

  if (mode == 2) {
    const TvnCustomVariable *object = designator->Items(designator->Count() - 1)->Item();
    // A late-bound step has kind fvtVariant, so an object known only at run time passes here as
    // well.
    if (object->ValueType() != fvtClass && object->ValueType() != fvtVariant)
      Fail(ScriptMessage(SClassRequired));
    // Free is taken from TObject whatever the declared class, because for a variant no class is
    // known yet.
    TvnCustomVariable *free = FindClassType("TObject")->FindMember("Free");
    if (!free)
      Fail(ScriptMessage(SIdUndeclared) + Quoted("Free"));
    designator->AddStep(Step(free, errorPos_));
  }
  std::unique_ptr<TvnDesignator> finished = FinalizeDesignator(std::move(designator));
  CheckArguments(*finished, script);
  return finished;
}

// Searches the open with blocks before the script's own names. A block whose class lacks the name
// passes the search on to the next outer block.
TvnProgramBuilder::TStep TvnProgramBuilder::ResolveFirstName(TvnDesignator &designator, const TvnXMLItem &element,
                                                             const AnsiString &text, const AnsiString &pos,
                                                             TvnScript &script) {
  // The open with blocks of this program, innermost first.
  for (auto entry = withList_.rbegin(); entry != withList_.rend(); ++entry) {
    // The block counts only while its holder's name leads to that same holder in this script's own
    // scope; otherwise the holder cannot be used from here.
    if (script.FindLocal(entry->name) != entry->holder)
      continue;
    // The members of a variant holder are unknown while building. A name the script knows wins and
    // ends the search, outer blocks included. Any other name is recorded as unresolved and left
    // pending, with the holder's name put in front, so that Caption is later resolved as a member
    // of the holder.
    if (entry->holder->ValueType() == fvtVariant) {
      if (script.Find(text))
        break;
      program_.AddUnresolvedName(text);
      MakePending(designator, element, &entry->name);
      return TStep::kPending;
    }
    TvnCustomVariable *member = FindClassType(entry->holder->DeclType())->FindMember(text);
    if (!member)
      continue;
    // The holder goes in as a step of its own, so the member is reached through the object of the
    // with block.
    designator.AddStep(Step(entry->holder, pos));
    designator.AddStep(Step(member, pos));
    return TStep::kGoOn;
  }
  designator.AddStep(Step(FindOrDeclare(script, text), pos));
  return TStep::kGoOn;
}

// Resolves the node at index from the kind of the last step's item. The result tells
// BuildDesignator whether to go on, to return a pending designator, or to stop because the
// remaining elements have been taken over.
TvnProgramBuilder::TStep TvnProgramBuilder::ResolveMember(TvnDesignator &designator, const TvnXMLItem &element,
                                                          int index, TvnScript &script) {
  const TvnXMLItem &node = *element.Items(index);
  const AnsiString text = node.Prop("text");
  const AnsiString pos = node.Prop("pos");
  const bool isIndex = text == "[";
  TvnDesignatorItem &previous = *designator.Items(designator.Count() - 1);
  TvnCustomVariable *reference = previous.Item();

  // An index property takes the index that follows it.
  if (auto *method = dynamic_cast<TvnMethodHelper *>(reference); method && method->IsIndexer() && !previous.Indexed()) {
    if (!isIndex)
      Fail(ScriptMessage(SIndexRequired));
    // The bracket adds no step, so the expr elements after it become arguments of the indexer
    // itself. In Items[1][2] the second bracket finds the mark set and indexes the result instead.
    previous.SetIndexed(true);
    return TStep::kGoOn;
  }

  TvnVarType kind = reference->ValueType();
  AnsiString className = reference->DeclType();
  Variant value;
  const bool valueKnown = KnownValue(*reference, value);
  if (kind == fvtVariant) {
    // What follows a variant depends on what it holds, which only reading it
    // tells: a value that no code computes is looked at now, anything else at run time.
    if (!valueKnown) {
      // Nothing is evaluated here: the elements from index on are packed into a step that resolves
      // them once the value exists.
      BindRestLate(designator, element, index, script);
      return TStep::kLateRest;
    }
    if (IsNothing(value)) {
      // While compiling, a variable normally has no value yet, so an empty one only postpones the
      // work. At run time the value is really missing, and that is an error.
      if (runTime_)
        throw EInvalidPointer(isIndex ? QStringLiteral("Index used on a Null or nil value")
                                      : QStringLiteral("Member %1 used on a Null or nil value").arg(SystemToWide(text)));
      MakePending(designator, element, nullptr);
      return TStep::kPending;
    }
    if (VarIsStr(value)) {
      // Changing kind sends the text through the same string case below as a declared string.
      kind = fvtString;
    } else if (IsAutomationObject(value)) {
      BindAutomation(designator, element, index, script);
      return TStep::kAutomation;
    } else if (value.IsArray()) {
      if (!isIndex)
        Fail(ScriptMessage(SIndexRequired));
      designator.AddStep(Step(SharedHelper(script, "__ArrayHelper"), pos));
      return TStep::kGoOn;
    } else if (value.VarType() == varObject) {
      // Uses the class of the object actually held, so members of a descendant class are found
      // too.
      className = ObjectClassName(*value.ToObject());
      kind = fvtClass;
    } else {
      // What is left, such as a number, has neither members nor elements.
      Fail(ScriptMessage(SArrayRequired));
    }
  }

  switch (kind) {
  case fvtString:
    if (!isIndex)
      Fail(ScriptMessage(SStringError));
    designator.AddStep(Step(SharedHelper(script, "__StringHelper"), pos));
    return TStep::kGoOn;
  case fvtClass: {
    TvnClassVariable *entry = FindClassType(className);
    if (isIndex) {
      // An index directly on an object goes to the default property of its class.
      TvnCustomVariable *defaultMember = entry->DefaultMember();
      if (!defaultMember)
        Fail(QString(ScriptMessage(SClassError)).replace(QStringLiteral("%s"), SystemToWide(className)));
      std::unique_ptr<TvnDesignatorItem> step = Step(defaultMember, pos);
      // This bracket is already the property's index. Without the mark, the next bracket in
      // List[1][2] would be taken for it.
      step->SetIndexed(true);
      designator.AddStep(std::move(step));
      return TStep::kGoOn;
    }
    if (TvnCustomVariable *member = entry->FindMember(text)) {
      designator.AddStep(Step(member, pos));
      return TStep::kGoOn;
    }
    // A component owned by the object, by its name.
    TObject *object = valueKnown && value.VarType() == varObject ? value.ToObject() : nullptr;
    if (auto *owner = dynamic_cast<TComponent *>(object)) {
      if (TComponent *component = owner->FindComponent(SystemToWide(text))) {
        auto holder = std::make_unique<TvnVariable>(AnsiString(), ObjectClassName(*component), fvtClass);
        // The component found now is stored in an unnamed variable, so the designator keeps this
        // object and does not search by name again.
        holder->SetStoredValue(Variant(static_cast<TObject *>(component)));
        designator.AddStep(Step(script.Add(AnsiString(), std::move(holder)), pos));
        return TStep::kGoOn;
      }
    } else if (!valueKnown && IsComponentClass(*entry)) {
      // The object is not known yet and may own a component of this name, so the decision waits
      // until run time instead of failing now.
      BindRestLate(designator, element, index, script);
      return TStep::kLateRest;
    }
    Fail(ScriptMessage(SIdUndeclared) + Quoted(text));
  }
  case fvtArray: {
    if (!isIndex)
      Fail(ScriptMessage(SIndexRequired));
    // An array with a linked item is indexed through that item; the others share one general
    // helper.
    TvnCustomVariable *indexer = reference->LinkedItem();
    designator.AddStep(Step(indexer ? indexer : SharedHelper(script, "__ArrayHelper"), pos));
    return TStep::kGoOn;
  }
  default: Fail(ScriptMessage(SArrayRequired));
  }
}

bool TvnProgramBuilder::KnownValue(TvnCustomVariable &item, Variant &value) const {
  // Only what variables and parameters hold is known without running anything;
  // while compiling, not even the host's value hook is asked.
  if (!dynamic_cast<TvnVariable *>(&item) && !dynamic_cast<TvnParamItem *>(&item))
    return false;
  value = runTime_ ? item.ReadValue() : item.StoredValue();
  return true;
}

// Puts the resolving off by keeping the source in the designator. With holderName, a node for that
// name is inserted first, so the original first name becomes a member of the holder when the copy
// is built.
void TvnProgramBuilder::MakePending(TvnDesignator &designator, const TvnXMLItem &element,
                                    const AnsiString *holderName) {
  // The designator owns a copy, so it does not depend on the caller's element; BindRestLate passes
  // one that ends with its own scope.
  auto copy = std::make_unique<TvnXMLItem>();
  copy->CopyFrom(&element);
  if (holderName)
    copy->InsertItem(0, NodeElement(*holderName, element.Count() > 0 ? element.Items(0)->Prop("pos") : errorPos_));
  designator.SetPendingSource(std::move(copy));
  // Nothing is known of the value until the designator is bound.
  designator.SetValueType(fvtVariant);
  designator.SetDeclType(AnsiString());
  // Whether the target can be assigned to is unknown until it is bound, so writing is left open.
  designator.SetReadOnly(false);
}

// Splits a designator at index. For V.Items[2] with index 1, the step V stays, and the rest
// becomes _LateBound_0, Items, "[" and the expr 2. When the late step runs, it puts the value of V
// into _LateBound_0 and lets the rest resolve from there.
void TvnProgramBuilder::BindRestLate(TvnDesignator &designator, const TvnXMLItem &element, int index,
                                     TvnScript &script) {
  const AnsiString pos = element.Items(index)->Prop("pos");
  const AnsiString name = HiddenName(script, "_LateBound_");
  // Registered under its name because the rest looks it up by that name when it is bound. The
  // helper needs no name, as the step points to it directly.
  TvnVariable *holder = script.Add(name, std::make_unique<TvnVariable>(name, AnsiString(), fvtVariant));
  auto rest = std::make_unique<TvnXMLItem>();
  rest->SetName(element.Name());
  rest->SetText(element.Text());
  rest->AddItem(NodeElement(name, pos));
  for (int i = index; i < element.Count(); ++i) {
    auto child = std::make_unique<TvnXMLItem>();
    child->CopyFrom(element.Items(i));
    rest->AddItem(std::move(child));
  }
  // This designator has no steps yet; it carries only the pending source.
  auto pending = std::make_unique<TvnDesignator>(&script);
  MakePending(*pending, *rest, nullptr);
  auto helper = std::make_unique<TvnLateBoundHelper>(holder, std::move(pending));
  designator.AddStep(Step(script.Add(AnsiString(), std::move(helper)), pos));
}

void TvnProgramBuilder::BindAutomation(TvnDesignator &designator, const TvnXMLItem &element, int index,
                                       TvnScript &script) {
  // Members of an automation object are called by name when the designator runs.
  for (int i = index; i < element.Count(); ++i) {
    const TvnXMLItem &child = *element.Items(i);
    SetErrorPos(child);
    if (Named(child, "node")) {
      const AnsiString text = child.Prop("text");
      // Brackets add nothing here, since the index values that follow are passed as ordinary
      // arguments: Cells[1, 2] becomes the member Cells with two arguments.
      if (text == "[")
        continue;
      TvnOLEHelper *member = script.Add(AnsiString(), std::make_unique<TvnOLEHelper>(text));
      designator.AddStep(Step(member, errorPos_));
    } else if (Named(child, "expr")) {
      TvnDesignatorItem &last = *designator.Items(designator.Count() - 1);
      auto *member = dynamic_cast<TvnOLEHelper *>(last.Item());
      // An expr right after the object, as in Obj[1], has no member name to call and is refused.
      if (!member)
        Fail(ScriptMessage(SArrayRequired));
      last.AddArg(BuildExpression(child, script));
      // Called once for each expr, to keep the helper's parameters in step with the arguments of
      // the designator step.
      member->AddArgument();
    }
  }
}

// Checks the argument count of each step and fills in missing optional arguments, so that each
// checked step ends with one argument per parameter.
void TvnProgramBuilder::CheckArguments(TvnDesignator &designator, TvnScript &script) {
  for (int i = 0; i < designator.Count(); ++i) {
    TvnDesignatorItem &step = *designator.Items(i);
    // A step that is itself a designator is skipped, as there is no parameter list here to compare
    // with.
    if (step.ItemAsDesignator())
      continue;
    TvnCustomVariable &item = *step.Item();
    errorPos_ = step.Pos();
    const int given = step.Count();
    // With three parameters of which the last is optional, one argument is too few, two are
    // completed with the default, and four are too many.
    if (given < item.RequiredParamCount())
      Fail(ScriptMessage(SNotEnoughParams));
    if (given > item.ParamCount())
      Fail(ScriptMessage(STooManyParams));
    // The default is computed before it is read, then wrapped in a constant expression, so a
    // filled-in argument looks like a written one when the step runs.
    for (int k = given; k < item.ParamCount(); ++k) {
      ComputePendingDefault(*item.Params(k));
      auto fallback = std::make_unique<TvnExpression>(&script);
      fallback->AddConstantNode(item.Params(k)->DefaultValue());
      fallback->Complete();
      step.AddArg(std::move(fallback));
    }
    // Runs only over the arguments the script wrote; the defaults added above are not checked. An
    // error points at the argument where its position is known, otherwise at the last position
    // set.
    for (int k = 0; k < given; ++k) {
      if (!step.Args(k)->DeclPos().empty())
        errorPos_ = step.Args(k)->DeclPos();
      CheckAssignable(*item.Params(k), *step.Args(k));
    }
  }
}

// The helpers are ordinary items found by name, and a missing one is reported like any undeclared
// identifier.
TvnCustomVariable *TvnProgramBuilder::SharedHelper(TvnScript &script, const char *name) {
  TvnCustomVariable *helper = script.Find(name);
  if (!helper)
    Fail(ScriptMessage(SIdUndeclared) + Quoted(name));
  return helper;
}

// Gives the first free number counting from 0, so with _LateBound_0 taken the result is
// _LateBound_1. Holder names of open with blocks are avoided even when they are not local to this
// script, because ResolveFirstName recognizes a block by looking up its holder's name.
AnsiString TvnProgramBuilder::HiddenName(TvnScript &script, const AnsiString &prefix) const {
  for (int number = 0;; ++number) {
    const AnsiString name = prefix + std::to_string(number);
    if (script.FindLocal(name))
      continue;
    bool open = false;
    for (const TWithEntry &entry : withList_)
      open = open || SameName(entry.name, name);
    if (!open)
      return name;
  }
}
