// TqlxComponent: construction and destruction, the parent/child tree, bounds,
// font inheritance, renaming, unique names, loading, saving and copying.
#include "report/components/component.h"
#include "report/components/numbered_name.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/recent_answers.h"
#include "platform/rtl/string_utils.h"
#include "report/components/class_kind_cache.h"
#include "report/components/class_kinds.h"
#include "report/components/global_model_lock.h"
#include "report/components/report_services.h"
#include "report/components/xml_serializer.h"
#include "report/resources/resources.h"

#include <QSet>
#include <algorithm>
#include <iterator>
#include <mutex>
#include <typeinfo>

namespace {

// Set while CreateForDesign constructs, so that IsDesigning holds from the
// first constructor on.
thread_local bool constructingForDesign = false;

class TDesignConstruction {
public:
  TDesignConstruction() : saved_(constructingForDesign) { constructingForDesign = true; }
  ~TDesignConstruction() { constructingForDesign = saved_; }

private:
  bool saved_;
};

// Keeps the report's reference to the running load's serializer for the time of a read.
class TLoadingSerializerScope {
public:
  TLoadingSerializerScope(IqlxReportServices *report, TqlxXMLSerializer *serializer) : report_(report) {
    if (report_) {
      saved_ = report_->LoadingSerializer();
      report_->SetLoadingSerializer(serializer);
    }
  }
  ~TLoadingSerializerScope() {
    if (report_)
      report_->SetLoadingSerializer(saved_);
  }

private:
  IqlxReportServices *report_;
  TqlxXMLSerializer *saved_ = nullptr;
};

// The cross-cast to the report services walks the whole class hierarchy before
// it fails, and a tree holds many objects of few types: the dynamic types found
// to be no report are remembered, the last few per thread.
thread_local TRecentAnswers<const std::type_info *, bool, 8> nonReportTypes;

// Whether object is a dialog page. Absolute positions ask it of every parent
// they pass, several times for each object drawn or exported, and a tree has
// few parent classes: the last few answers are kept here, by the dynamic type,
// which is at hand without the call that gives the class metadata (both
// depend on the type alone).
bool IsDialogPage(const TqlxComponent &object) {
  thread_local TRecentAnswers<const std::type_info *, bool, 4> known;
  return known.Get(&typeid(object), [&] { return qlx::IsClassOfKnownKind(object.ClassInfo(), qlx::DialogPageKind); });
}

IqlxReportServices *CastToReportServices(TqlxComponent *object) {
  const std::type_info *type = &typeid(*object);
  if (nonReportTypes.Find(type))
    return nullptr;
  auto *services = dynamic_cast<IqlxReportServices *>(object);
  if (!services)
    nonReportTypes.Add(type, true);
  return services;
}

} // namespace

const TEnumInfo &GetEnumInfo(TqlxRestrictionFlag) {
  static const TEnumInfo info("TqlxRestrictionFlag",
                              {"rfDontModify", "rfDontSize", "rfDontMove", "rfDontDelete", "rfDontEdit"},
                              "TqlxRestrictions");
  return info;
}

const TClassInfo &TqlxComponent::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxComponent, TComponent>("TqlxComponent");
  return info;
}

TqlxComponent *AsReportObject(TObject *object) {
  if (!object)
    return nullptr;
  static const TClassInfo &reportObjects = TqlxComponent::StaticClassInfo();
  const TClassInfo *cls = object->ClassInfo();
  if (cls && cls->InheritsFrom(reportObjects))
    return static_cast<TqlxComponent *>(object);
  return dynamic_cast<TqlxComponent *>(object);
}

TqlxComponent::TqlxComponent(TComponent *owner) : TqlxComponent(owner, AsReportObject(owner)) {}

TqlxComponent::TqlxComponent(TComponent *owner, TqlxComponent *parent)
    : TComponent(parent ? parent->OwnerReport() : owner) {
  isDesigning_ = constructingForDesign;
  style_ = {sfPrepared};
  static const TFontData defaultFont = [] {
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(10);
    font.SetColor(clBlack);
    font.SetCharset(DefaultFontCharset);
    return font.Data();
  }();
  // What SetParent and SetParentFont would end with. A new object lies in no
  // tree and has neither children nor a name, so it cannot enclose its parent
  // and changes no name count.
  font_.SetData(parent ? parent->font_.Data() : defaultFont);
  font_.SetOnChange([this](TGraphicsObject *) { HandleFontChange(); });
  parentFont_ = true;
  if (parent) {
    parent_ = parent;
    // Room for a few children at once: a rebuilt page makes a band and its
    // texts one after another, and would grow the list a step at a time.
    if (parent->objects_.capacity() == 0)
      parent->objects_.reserve(4);
    parent->objects_.push_back(this);
  }
}

TqlxComponent::~TqlxComponent() {
  font_.SetOnChange(nullptr);
  SetParent(nullptr);
  Clear();
  // What Clear kept is inherited and belongs to the report; it only loses its parent.
  while (!objects_.empty()) {
    TqlxComponent *child = objects_.back();
    Detach(child);
    if (!child->Owner())
      delete child;
  }
}

TqlxComponent *TqlxComponent::CreateForDesign(const TClassInfo &cls, TComponent *owner, int flags) {
  if (!cls.InheritsFrom(StaticClassInfo()))
    throw EInvalidOperation(QString("%1 is not a report object class").arg(cls.ClassName()));
  TqlxComponent *object;
  {
    TDesignConstruction designing;
    object = static_cast<TqlxComponent *>(cls.Create(owner));
  }
  try {
    object->ApplyDesignFlags(flags);
  } catch (...) {
    delete object; // leaves its parent and owner
    throw;
  }
  return object;
}

// --- Tree ----------------------------------------------------------------------

TqlxComponent *TqlxComponent::TreeRoot() {
  TqlxComponent *root = this;
  while (root->parent_)
    root = root->parent_;
  return root;
}

void TqlxComponent::CountForeignName(const QString &name, int delta) {
  if (name.isEmpty())
    return;
  if (delta > 0) {
    // Counts kept are positive, so a new key's 0 plus delta is its count.
    (*foreignNames_)[TNameKey{name}] += delta;
    return;
  }
  auto found = foreignNames_->find(TNameKey::Borrowed(name));
  if (found != foreignNames_->end() && (found.value() += delta) <= 0)
    foreignNames_->erase(found);
}

void TqlxComponent::CountForeignNames(TqlxComponent *top, int delta) {
  if (top->objects_.empty()) { // the common case: one new or departing object
    if (top->Owner() != this)
      CountForeignName(top->Name(), delta);
    return;
  }
  std::vector<TqlxComponent *> pending{top};
  while (!pending.empty()) {
    TqlxComponent *object = pending.back();
    pending.pop_back();
    if (object->Owner() != this)
      CountForeignName(object->Name(), delta);
    pending.insert(pending.end(), object->objects_.begin(), object->objects_.end());
  }
}

QHash<TNameKey, int> &TqlxComponent::ForeignNames() {
  if (!foreignNames_) {
    foreignNames_ = std::make_unique<QHash<TNameKey, int>>();
    for (TqlxComponent *child : objects_)
      CountForeignNames(child, 1);
  }
  return *foreignNames_;
}

bool TqlxComponent::MayHoldName(const QString &name) {
  if (FindComponent(name))
    return true;
  const QHash<TNameKey, int> &foreign = ForeignNames();
  return !foreign.isEmpty() && foreign.contains(TNameKey::Borrowed(name));
}

void TqlxComponent::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Only owner changes of named descendants matter. A component being built is
  // unnamed; one being destroyed leaves the tree, where its parent uncounts it;
  // taking an object over only lowers a count, and there may be none to lower.
  if (!foreignNames_ || !component || component->Owner() != this || component->Name().isEmpty() ||
      component->ComponentState().Contains(csDestroying) || (operation == opInsert && foreignNames_->isEmpty()))
    return;
  TqlxComponent *object = AsReportObject(component);
  if (object && object != this && object->TreeRoot() == this)
    CountForeignName(object->Name(), operation == opInsert ? -1 : 1);
}

void TqlxComponent::Detach(TqlxComponent *child) {
  TqlxComponent *root = TreeRoot();
  if (root->foreignNames_)
    root->CountForeignNames(child, -1);
  // Searched from the end: Clear takes children from the end.
  auto found = std::find(objects_.rbegin(), objects_.rend(), child);
  if (found != objects_.rend())
    objects_.erase(std::next(found).base());
  child->parent_ = nullptr;
}

void TqlxComponent::MoveChild(TqlxComponent *child, int index) {
  // Searched from the end, where a new child stands.
  const auto found = std::find(objects_.rbegin(), objects_.rend(), child);
  if (found == objects_.rend())
    return;
  const auto from = std::next(found).base();
  const auto to = objects_.begin() + std::clamp(index, 0, int(objects_.size()) - 1);
  if (to < from)
    std::rotate(to, from, from + 1);
  else
    std::rotate(from, from + 1, to + 1);
}

void TqlxComponent::SetParent(TqlxComponent *value) {
  if (value == parent_)
    return;
  TqlxComponent *root = value; // the root of value's tree, which this object joins
  for (TqlxComponent *p = value; p; p = p->parent_) {
    if (p == this)
      throw EInvalidOperation(QString("Cannot place %1 inside %2, which lies inside it")
                                  .arg(Name().isEmpty() ? ClassName() : Name(),
                                       value->Name().isEmpty() ? value->ClassName() : value->Name()));
    root = p;
  }
  if (parent_)
    parent_->Detach(this);
  if (value) {
    foreignNames_.reset(); // no longer a tree root
    parent_ = value;
    value->objects_.push_back(this);
    if (root->foreignNames_)
      root->CountForeignNames(this, 1);
    SetParentFont(parentFont_);
  }
}

void TqlxComponent::Clear() {
  // From the last child to the first: each one then leaves the end of its
  // parent's and its owner's lists, so a large tree is cleared in linear time.
  for (size_t i = objects_.size(); i-- > 0;) {
    if (i >= objects_.size())
      continue; // destroying a child took others with it
    TqlxComponent *child = objects_[i];
    if (child->IsAncestor()) {
      child->Clear();
    } else {
      Detach(child);
      delete child;
    }
  }
}

const std::vector<TqlxComponent *> &TqlxComponent::AllObjects() {
  std::vector<TqlxComponent *> &all = Rare().allObjects;
  all.clear();
  // Depth-first with an explicit stack: a parent before its children, in Objects order.
  std::vector<TqlxComponent *> pending(objects_.rbegin(), objects_.rend());
  while (!pending.empty()) {
    TqlxComponent *object = pending.back();
    pending.pop_back();
    all.push_back(object);
    pending.insert(pending.end(), object->objects_.rbegin(), object->objects_.rend());
  }
  return all;
}

TqlxComponent *TqlxComponent::FindObject(const QString &name) {
  if (name.isEmpty() || (!parent_ && !MayHoldName(name)))
    return nullptr;
  // Depth-first in tree order, without building AllObjects.
  std::vector<std::pair<TqlxComponent *, size_t>> path{{this, 0}};
  while (!path.empty()) {
    auto &[object, next] = path.back();
    if (next == object->objects_.size()) {
      path.pop_back();
      continue;
    }
    TqlxComponent *child = object->objects_[next++];
    if (SameText(child->Name(), name))
      return child;
    path.push_back({child, 0});
  }
  return nullptr;
}

TqlxComponent *TqlxComponent::Page() const {
  for (const TqlxComponent *p = this; p; p = p->parent_)
    if (qlx::IsKindOf(p, qlx::PageKind))
      return const_cast<TqlxComponent *>(p);
  return nullptr;
}

TqlxComponent *TqlxComponent::OwnerReport() const {
  for (const TqlxComponent *p = this; p; p = p->parent_)
    if (p->AsReportServices())
      return const_cast<TqlxComponent *>(p);
  return nullptr;
}

IqlxReportServices *TqlxComponent::ReportServices() const {
  TqlxComponent *report = OwnerReport();
  return report ? report->AsReportServices() : nullptr;
}

IqlxReportServices *TqlxComponent::FindReportServices() const {
  reportServices_ = CastToReportServices(const_cast<TqlxComponent *>(this));
  reportServicesKnown_ = true;
  return reportServices_;
}

// --- Bounds and font -------------------------------------------------------------

void TqlxComponent::SetLeft(double value) {
  if (!(isDesigning_ && restrictions_.Contains(rfDontMove)))
    left_ = value;
}

void TqlxComponent::SetTop(double value) {
  if (!(isDesigning_ && restrictions_.Contains(rfDontMove)))
    top_ = value;
}

void TqlxComponent::SetWidth(double value) {
  if (!(isDesigning_ && restrictions_.Contains(rfDontSize)))
    width_ = value;
}

void TqlxComponent::SetHeight(double value) {
  if (!(isDesigning_ && restrictions_.Contains(rfDontSize)))
    height_ = value;
}

void TqlxComponent::SetBounds(double left, double top, double width, double height) {
  SetLeft(left);
  SetTop(top);
  SetWidth(width);
  SetHeight(height);
}

// The sum of a coordinate over the object and its parents, up to an object
// without parent or one lying on a dialog page.
double TqlxComponent::AbsoluteSum(double (TqlxComponent::*coordinate)() const) const {
  // Read in place: the two coordinates asked for are plain fields.
  const double TqlxComponent::*field =
      coordinate == &TqlxComponent::Left ? &TqlxComponent::left_ : &TqlxComponent::top_;
  double sum = 0;
  for (const TqlxComponent *p = this; p; p = p->parent_) {
    sum += p->*field;
    if (p->parent_ && IsDialogPage(*p->parent_))
      break;
  }
  return sum;
}

double TqlxComponent::AbsLeft() const { return AbsoluteSum(&TqlxComponent::Left); }

double TqlxComponent::AbsTop() const { return AbsoluteSum(&TqlxComponent::Top); }

void TqlxComponent::SetFont(TFont *value) {
  if (value && value != &font_)
    font_.SetData(value->Data()); // what Assign copies, without its cast
  parentFont_ = false;
}

void TqlxComponent::SetParentFont(bool value) {
  if (value && parent_)
    SetFont(parent_->Font());
  parentFont_ = value;
}

void TqlxComponent::SetVisible(bool value) { visible_ = value; }

void TqlxComponent::HandleFontChange() {
  parentFont_ = false;
  for (TqlxComponent *child : objects_)
    if (child->ParentFont())
      child->SetParentFont(true);
}

QString TqlxComponent::ClassDescription() const { return ClassName(); }

// --- State -----------------------------------------------------------------------

bool TqlxComponent::IsLoading() const { return isLoading_ || ComponentState().Contains(csLoading); }

bool TqlxComponent::IsAncestor() const { return ancestorFlag_ || ComponentState().Contains(csAncestor); }

const QString &TqlxComponent::Description() const {
  static const QString none;
  return rare_ ? rare_->description : none;
}

const TqlxSavedBounds &TqlxComponent::SavedBounds() const {
  static const TqlxSavedBounds none;
  return rare_ ? rare_->savedBounds : none;
}

const TqlxSavedBounds &TqlxComponent::StartRect() const {
  static const TqlxSavedBounds none;
  return rare_ ? rare_->startRect : none;
}

QString TqlxComponent::BaseName() const {
  if (rare_ && !rare_->baseName.isEmpty())
    return rare_->baseName;
  QString name = ClassName();
  for (const char *part : {"Tqlx", "View"})
    if (qsizetype at = name.indexOf(QLatin1String(part)); at >= 0)
      name.remove(at, 4);
  return name;
}

// --- Names ---------------------------------------------------------------------------

void TqlxComponent::SetName(const QString &newName) {
  if (SameText(newName, Name()))
    return;
  // One walk up finds both the report (as OwnerReport) and the tree root.
  TqlxComponent *report = nullptr, *root = this;
  for (TqlxComponent *p = this; p; p = p->parent_) {
    if (!report && p->AsReportServices())
      report = p;
    root = p;
  }
  if (!newName.isEmpty() && report) {
    // The name differs from the current one, so any object found is another one.
    if (report->FindObject(newName))
      throw Exception(qlxResources().Get("prDupl"));
    if (IsAncestor())
      throw Exception("Could not rename " + Name() + ", it was introduced in the ancestor report");
  }
  if (root == this || !root->foreignNames_ || Owner() == root) {
    TComponent::SetName(newName);
    return;
  }
  const QString oldName = Name();
  TComponent::SetName(newName);
  root->CountForeignName(oldName, -1);
  root->CountForeignName(newName, 1);
}

void TqlxComponent::MakeUniqueName() {
  QSet<QString> names;
  TqlxComponent *scope = OwnerReport();
  if (!scope)
    scope = parent_;
  if (scope)
    for (TqlxComponent *object : scope->AllObjects())
      names.insert(UpperCase(object->Name()));
  SetName(FreeNumberedName(BaseName(), names));
}

// --- Loading, saving, copying --------------------------------------------------------------

void TqlxComponent::LoadFromStream(TStream &stream) {
  Clear();
  IqlxReportServices *report = ReportServices();
  TqlxXMLSerializer serializer(&stream);
  serializer.SetOwner(OwnerReport());
  {
    TLoadingSerializerScope scope(report, &serializer);
    std::unique_lock<std::recursive_mutex> lock(GlobalModelLock(), std::defer_lock);
    if (report && report->ThreadSafeMode())
      lock.lock();
    serializer.ReadRoot(this);
  }
  if (report)
    report->Errors().AddStrings(serializer.Errors());
}

void TqlxComponent::SaveToStream(TStream &stream, bool saveChildren, bool writeAll, bool plainAncestors) {
  TqlxXMLSerializer serializer(&stream);
  serializer.SetOwner(OwnerReport());
  serializer.SetWriteAll(writeAll);
  if (IqlxReportServices *report = dynamic_cast<IqlxReportServices *>(this))
    serializer.SetOnGetAncestor([report](const QString &name) { return report->GetAncestor(name); });
  serializer.WriteRoot(this, saveChildren, nullptr, plainAncestors);
}

void TqlxComponent::Assign(TPersistent *source) {
  auto *object = dynamic_cast<TqlxComponent *>(source);
  if (!object) {
    TComponent::Assign(source);
    return;
  }
  TMemoryStream copy;
  object->SaveToStream(copy, false, true);
  copy.SetPosition(0);
  LoadFromStream(copy);
}

void TqlxComponent::AssignWithChildren(TqlxComponent *source, bool plainAncestors) {
  if (!source)
    return;
  TMemoryStream copy;
  source->SaveToStream(copy, true, true, plainAncestors);
  copy.SetPosition(0);
  LoadFromStream(copy);
}

AnsiString TqlxComponent::WriteDiff(TqlxComponent *reference) { return WriteFullDiff(reference); }
