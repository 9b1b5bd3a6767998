// The designer's contents tree of a script and the member list of a class.
#include "script/contents_tree.h"

#include "platform/rtl/code_pages.h"
#include "script/classes.h"
#include "script/host_class.h"
#include "script/names.h"
#include "script/script.h"
#include "script/xml_document.h"

#include <algorithm>
#include <vector>

namespace {

const AnsiString kItemName = "item";
const AnsiString kTextProp = "text";

bool IsItemElement(const TvnXMLItem &element) { return SameName(element.Name(), kItemName); }

TvnXMLItem *AddEntry(TvnXMLItem &parent, const AnsiString &text) {
  TvnXMLItem *entry = parent.Add();
  entry->SetName(kItemName);
  entry->SetProp(kTextProp, text);
  return entry;
}

// "property Name: Type", a method's declaration ("index property ..." for an
// indexed property), or "event Name" for events and owned components.
AnsiString MemberText(const TvnCustomVariable &member) {
  if (auto *property = dynamic_cast<const TvnPropertyHelper *>(&member))
    return "property " + property->ItemName() + ": " + property->DisplayTypeName();
  if (auto *method = dynamic_cast<const TvnMethodHelper *>(&member)) {
    const AnsiString &declaration = method->Declaration();
    if (!method->IsIndexer())
      return declaration;
    const std::size_t blank = declaration.find(' ');
    return "index property" + (blank == AnsiString::npos ? AnsiString() : declaration.substr(blank));
  }
  return "event " + member.ItemName();
}

void AddMembers(const TvnClassVariable &classEntry, TvnXMLItem &parent) {
  for (int i = 0; i < classEntry.MemberCount(); ++i)
    AddEntry(parent, MemberText(*classEntry.Members(i)));
}

// One pass over a script's items into the five groups of a contents tree.
class TContentsBuilder {
public:
  explicit TContentsBuilder(TvnXMLItem &root)
      : functions_(root.FindItem("Functions")), classes_(root.FindItem("Classes")), types_(root.FindItem("Types")),
        variables_(root.FindItem("Variables")), constants_(root.FindItem("Constants")) {}

  void Enter(TObject *object, bool functionsOnly) {
    if (auto *function = dynamic_cast<TvnMethodHelper *>(object)) {
      AddFunction(*function);
      return;
    }
    if (functionsOnly)
      return;
    if (auto *classEntry = dynamic_cast<TvnClassVariable *>(object)) {
      AddClass(*classEntry);
      return;
    }
    // Type names, procedures and designator helpers are no variables and are not shown.
    auto *variable = dynamic_cast<TvnVariable *>(object);
    if (!variable)
      return;
    if (variable->ValueType() == fvtEnum)
      AddEnumValue(*variable);
    else
      AddVariable(*variable);
  }

  // Every type list still named after its type becomes an item.
  void FinishTypes() {
    for (int i = 0; i < types_->Count(); ++i) {
      TvnXMLItem *list = types_->Items(i);
      if (IsItemElement(*list) && !IsPending(list))
        continue;
      list->SetProp(kTextProp, list->Name() + ": (" + list->Prop(kTextProp) + ")");
      list->SetName(kItemName);
    }
    pendingTypes_.clear();
  }

private:
  void AddFunction(const TvnMethodHelper &function) {
    TvnXMLItem *category = functions_->FindItem(function.Category());
    category->SetProp(kTextProp, function.Category());
    AddEntry(*category, function.Declaration())->SetProp("description", function.Description());
  }

  void AddClass(const TvnClassVariable &classEntry) {
    TvnXMLItem *entry = AddEntry(*classes_, classEntry.ItemName() + " = class(" + classEntry.AncestorName() + ")");
    AddMembers(classEntry, *entry);
  }

  // The value's name joins the comma list of its type; the list is kept in the
  // "text" of a child of Types named after the type until FinishTypes.
  void AddEnumValue(const TvnVariable &value) {
    if (SameName(value.ItemName(), value.DeclType()))
      return;
    TvnXMLItem *list = TypeList(value.DeclType());
    const AnsiString names = list->Prop(kTextProp);
    list->SetProp(kTextProp, names.empty() ? value.ItemName() : names + "," + value.ItemName());
  }

  void AddVariable(TvnVariable &variable) {
    const AnsiString text = variable.ItemName() + ": " + variable.DisplayTypeName();
    if (variable.ReadOnly())
      AddEntry(*constants_, text + " = " + WideToSystem(VarToStr(variable.ReadValue())));
    else
      AddEntry(*variables_, text);
  }

  // The list of typeName: one started in this pass, else a child of Types named
  // after the type that is no item yet, else a new child. Finished items are
  // never reopened, even for a type that happens to be called "item".
  TvnXMLItem *TypeList(const AnsiString &typeName) {
    for (TvnXMLItem *list : pendingTypes_)
      if (SameName(list->Name(), typeName))
        return list;
    TvnXMLItem *list = nullptr;
    for (int i = 0; i < types_->Count() && !list; ++i) {
      TvnXMLItem *child = types_->Items(i);
      if (!IsItemElement(*child) && SameName(child->Name(), typeName))
        list = child;
    }
    if (!list) {
      list = types_->Add();
      list->SetName(typeName);
    }
    pendingTypes_.push_back(list);
    return list;
  }

  bool IsPending(const TvnXMLItem *list) const {
    return std::find(pendingTypes_.begin(), pendingTypes_.end(), list) != pendingTypes_.end();
  }

  TvnXMLItem *functions_;
  TvnXMLItem *classes_;
  TvnXMLItem *types_;
  TvnXMLItem *variables_;
  TvnXMLItem *constants_;
  std::vector<TvnXMLItem *> pendingTypes_;
};

} // namespace

void GenerateXMLContents(const TvnScript &script, TvnXMLItem &root, bool functionsOnly) {
  TContentsBuilder builder(root);
  for (int i = 0; i < script.Count(); ++i)
    builder.Enter(script.Items(i), functionsOnly);
  builder.FinishTypes();
}

void GenerateMembers(const TvnScript &script, const TvnHostClass &classRef, TvnXMLItem &item) {
  // Class names are unique along a program chain, so the name finds the entry
  // whatever class reference it was registered with.
  const TvnClassVariable *target = script.FindClass(classRef.ClassName());
  if (!target)
    return;
  for (int i = 0; i < script.Count(); ++i) {
    auto *classEntry = dynamic_cast<const TvnClassVariable *>(script.Items(i));
    if (classEntry && target->InheritsFrom(classEntry->ItemName()))
      AddMembers(*classEntry, item);
  }
}
