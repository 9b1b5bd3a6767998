// TPersistent, TComponent and TCollection: assignment, ownership, names, free notification.
#include "platform/rtl/classes.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_utils.h"

#include <algorithm>
#include <iterator>

namespace {

[[noreturn]] void ListIndexError(int index) {
  throw EListError(QString("List index out of bounds (%1)").arg(index));
}

// Where component sits in list, a list ordered by the components' order keys.
template <typename Key>
std::vector<TComponent *>::iterator FindOrdered(std::vector<TComponent *> &list, const TComponent *component, Key key) {
  // The binary search needs distinct, rising keys. A component that is not in the list lands on a
  // neighbour, which the pointer comparison rejects: with keys 0, 2 and 5, a search for key 3
  // stops at 5 and gives end().
  auto found = std::lower_bound(list.begin(), list.end(), component,
                                [key](const TComponent *a, const TComponent *b) { return key(a) < key(b); });
  return found != list.end() && *found == component ? found : list.end();
}

} // namespace

// --- TPersistent -----------------------------------------------------------

const TClassInfo &TPersistent::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TPersistent, void>("TPersistent").Abstract();
  return info;
}

// The source gets the chance to write itself into this object through AssignTo. If its class does
// not override that, the base AssignTo comes back to this object's AssignError, which can then
// name both classes. A null source goes straight to the error, with "nil" as its name.
void TPersistent::Assign(TPersistent *source) {
  if (!source)
    AssignError(nullptr);
  source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent *dest) { dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent *source) const {
  QString sourceName = source ? source->ClassName() : QString("nil");
  throw EConvertError(QString("Cannot assign a %1 to a %2").arg(sourceName, ClassName()));
}

QString TPersistent::ClassName() const { return ClassInfo()->ClassName(); }

// Climbs through GetOwner, so each holder adds its own path in front. Held by a component named
// Label1, a TFont answers "Label1.TFont". A holder with an empty path adds nothing, which avoids a
// leading dot.
QString TPersistent::GetNamePath() const {
  QString result = ClassName();
  if (TPersistent *owner = GetOwner()) {
    QString ownerPath = owner->GetNamePath();
    if (!ownerPath.isEmpty())
      result = ownerPath + "." + result;
  }
  return result;
}

void TPersistent::DefineProperties(TFiler &) {}

TPersistent *TPersistent::GetOwner() const { return nullptr; }

// --- TComponent ------------------------------------------------------------

const TClassInfo &TComponent::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TComponent, TPersistent>("TComponent")
                                     .Property("Name", &TComponent::Name, &TComponent::SetName)
                                     .TypeName("TComponentName")
                                     .Stored(false)
                                     .Property("Tag", &TComponent::Tag, &TComponent::SetTag)
                                     .Default(0);
  return info;
}

// A new component has no name and owns nothing, so none of InsertComponent's checks can fail.
TComponent::TComponent(TComponent *owner) {
  if (owner)
    owner->Adopt(this);
}

// The order matters: the whole subtree is marked csDestroying before a partner or owned component
// can react, and the owner is left last. When the owner itself is deleting this component, Detach
// has already cleared owner_ and the last step is skipped. Derived parts are gone by now, so
// virtual calls on this object reach TComponent's versions.
TComponent::~TComponent() {
  Destroying();
  RemoveFreeNotifications();
  DestroyComponents();
  if (owner_)
    owner_->RemoveComponent(this);
}

// Allocates on first call. Code that only reads tests links_ instead, so that a query does not
// create the block.
TComponent::TLinks &TComponent::Links() {
  if (!links_)
    links_ = std::make_unique<TLinks>();
  return *links_;
}

// Without links_ the count is 0, so the range check rejects every index before links_ is
// dereferenced.
TComponent *TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    ListIndexError(index);
  return links_->components[std::size_t(index)];
}

int TComponent::ComponentIndex() const {
  if (!owner_)
    return -1;
  // An owner has its links_ because Adopt creates them before it sets owner_.
  auto &list = owner_->links_->components;
  auto found = FindOrdered(list, this, [](const TComponent *c) { return c->orderKey_; });
  return int(found - list.begin());
}

void TComponent::SetComponentIndex(int value) {
  if (!owner_)
    return;
  std::vector<TComponent *> &list = owner_->links_->components;
  int current = ComponentIndex();
  // The list holds at least this component, so the upper bound is never below 0. In a list of
  // four, -5 becomes 0 and 99 becomes 3.
  value = std::clamp(value, 0, int(list.size()) - 1);
  if (value == current)
    return;
  // The target index counts positions after the removal. Moving A to 2 in A, B, C, D leaves B, C,
  // D and then gives B, C, A, D.
  list.erase(list.begin() + current);
  list.insert(list.begin() + value, this);
  // The moved component still has its old key, so the list is no longer sorted by key and
  // FindOrdered would miss components until the keys are dealt out again.
  owner_->RenumberOrder();
}

void TComponent::RenumberOrder() {
  TLinks &links = *links_;
  links.nextOrderKey = 0;
  for (TComponent *component : links.components)
    component->orderKey_ = links.nextOrderKey++;
  // The listeners follow the same keys. AddListener and Detach search them by halves, so they must
  // be sorted again after the keys change.
  std::sort(links.listeners.begin(), links.listeners.end(),
            [](const TComponent *a, const TComponent *b) { return a->orderKey_ < b->orderKey_; });
}

TComponent *TComponent::FindComponent(const QString &name) const {
  if (name.isEmpty() || !links_)
    return nullptr;
  // With no clashes, every named component is in the index, so its answer is complete and the list
  // need not be walked.
  if (links_->nameClashes == 0)
    return links_->nameIndex.Find(name);
  // An override of ValidateRename let two names clash: the first in list order wins.
  for (TComponent *component : links_->components)
    if (SameText(component->name_, name))
      return component;
  return nullptr;
}

void TComponent::ReserveComponentNames(int count) {
  count = std::max(count, 0);
  // Creates the links even for a count of 0. Only capacity changes here; no component or name is
  // added.
  TLinks &links = Links();
  links.components.reserve(links.components.size() + size_t(count));
  links.nameIndex.Reserve(links.nameIndex.Size() + count);
}

// The index holds one component per name. When the name is taken, the newcomer stays out of the
// index and is counted instead, so "Edit1" followed by "EDIT1" leaves one entry and a nameClashes
// of 1.
void TComponent::IndexName(TComponent *component) {
  TLinks &links = *links_;
  if (!component->name_.isEmpty() && links.nameIndex.Insert(component))
    ++links.nameClashes;
}

// Takes the name as an argument and runs while component is still in the owner's list, so the
// search for a namesake has to skip component itself.
void TComponent::UnindexName(TComponent *component, const QString &name) {
  if (name.isEmpty())
    return;
  TLinks &links = *links_;
  TComponent *indexed = links.nameIndex.Erase(name, component);
  if (!indexed)
    return;
  // Another component holds the index entry, so this one was among those counted as clashes. The
  // entry stays and only the count drops.
  if (indexed != component) {
    --links.nameClashes;
    return;
  }
  if (links.nameClashes == 0)
    return;
  // The entry just removed may have hidden a namesake. The first one in list order takes its
  // place: with A and B both named "Edit1" and A indexed, removing A indexes B and brings
  // nameClashes from 1 to 0.
  for (TComponent *other : links.components)
    if (other != component && SameText(other->name_, name)) {
      links.nameIndex.Insert(other);
      --links.nameClashes;
      return;
    }
}

void TComponent::SetName(const QString &newName) {
  // This comparison is case-sensitive, so a change from "edit1" to "Edit1" is carried out as a
  // rename.
  if (name_ == newName)
    return;
  if (!nameKnownValid_ && !newName.isEmpty() && !IsValidIdent(newName))
    throw EComponentError(QString("'%1' is not a valid component name").arg(newName));
  // The owner checks the name against its other components. Without an owner the component asks
  // itself, with nullptr standing for a rename of its own.
  if (owner_)
    owner_->ValidateRename(this, name_, newName);
  else
    ValidateRename(nullptr, name_, newName);
  // The checks that can refuse the name are done by here, so a refused rename leaves both name and
  // index untouched. The old entry goes before name_ changes, and IndexName then reads the new
  // name_.
  if (owner_)
    owner_->UnindexName(this, name_);
  name_ = newName;
  if (owner_)
    owner_->IndexName(this);
}

void TComponent::SetNameOf(const TComponent &named) {
  nameKnownValid_ = true;
  try {
    SetName(named.Name());
  } catch (...) {
    // The flag must not outlive a failed rename, or the next plain SetName would skip the
    // identifier check.
    nameKnownValid_ = false;
    throw;
  }
  nameKnownValid_ = false;
}

void TComponent::ValidateRename(TComponent *component, const QString &curName, const QString &newName) {
  // A change of case only is let through, since FindComponent would find the component itself.
  // During InsertComponent the component does not belong to this owner yet, so this test is passed
  // over and InsertComponent looks for the duplicate itself.
  if (component && component->owner_ == this && !SameText(curName, newName) && FindComponent(newName))
    throw EComponentError(QString("A component named %1 already exists").arg(newName));
  // While designing, the question climbs the owner chain so that overrides higher up can refuse
  // the name. The base versions up there test no duplicates, because the component is not theirs.
  if (state_.Contains(csDesigning) && owner_)
    owner_->ValidateRename(component, curName, newName);
}

void TComponent::InsertComponent(TComponent *component) {
  if (!component || component->owner_ == this)
    return;
  // Starting at this component also catches an attempt to own itself. If A owns B,
  // B.InsertComponent(A) walks B, then A, and raises the error.
  for (const TComponent *owner = this; owner; owner = owner->owner_)
    if (owner == component)
      throw EComponentError(
          QString("%1 cannot own %2: it is owned by it").arg(GetNamePath(), component->GetNamePath()));
  // Checked before the component leaves its old owner, so a refused insert changes nothing.
  if (!component->name_.isEmpty() && FindComponent(component->name_))
    throw EComponentError(QString("A component named %1 already exists").arg(component->name_));
  ValidateRename(component, QString(), component->name_);
  if (component->owner_)
    component->owner_->RemoveComponent(component);
  Adopt(component);
}

// The key is taken first because the list position and AddListener depend on it; an ever-rising
// key keeps the appended list sorted. The notice goes out last, when the component is listed,
// indexed and owned. Called from the constructor, it announces an object whose derived part does
// not exist yet.
void TComponent::Adopt(TComponent *component) {
  TLinks &links = Links();
  component->orderKey_ = links.nextOrderKey++;
  links.components.push_back(component);
  component->owner_ = this;
  IndexName(component);
  // A component may have begun to listen, or gained listeners below it, while it had no owner.
  // This is where it joins the chain.
  if (component->PassesNotices())
    AddListener(component);
  if (state_.Contains(csDesigning))
    component->SetDesigning(true);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent *component) {
  if (!component || component->owner_ != this)
    return;
  // Sent before Detach, so handlers still find the component in the list and under its name.
  Notification(component, opRemove);
  Detach(component);
}

// Sends no notice. The order key must stay as it is until both sorted lists have been searched,
// and UnindexName needs the owner's component list.
void TComponent::Detach(TComponent *component) {
  TLinks &links = *links_;
  auto key = [](const TComponent *c) { return c->orderKey_; };
  auto listed = FindOrdered(links.listeners, component, key);
  if (listed != links.listeners.end())
    links.listeners.erase(listed);
  UnindexName(component, component->name_);
  auto found = FindOrdered(links.components, component, key);
  if (found != links.components.end())
    links.components.erase(found);
  component->owner_ = nullptr;
}

void TComponent::ListenToNotifications() {
  // Without an owner the wish is only remembered; Adopt acts on it later.
  listens_ = true;
  if (owner_)
    owner_->AddListener(this);
}

void TComponent::AddListener(TComponent *component) {
  std::vector<TComponent *> &listeners = Links().listeners;
  auto key = [](const TComponent *a, const TComponent *b) { return a->orderKey_ < b->orderKey_; };
  auto place = std::lower_bound(listeners.begin(), listeners.end(), component, key);
  // Also ends the climb when this component stayed in its owner's list after its own listeners had
  // left.
  if (place != listeners.end() && *place == component)
    return;
  // Read before the insertion, which makes PassesNotices true. If A owns B and B owns C, C's
  // request lists C in B and then B in A, so a notice given to A gets down to C.
  const bool passedBefore = PassesNotices();
  listeners.insert(place, component);
  // This component now has a listener below it, so its owner must pass notices to it.
  if (!passedBefore && owner_)
    owner_->AddListener(this);
}

void TComponent::DestroyComponents() {
  // The count is read afresh on each pass, because a destructor may remove other components of
  // this list. Detaching first leaves the dying component without an owner, so it does not call
  // RemoveComponent and this owner gets no opRemove from it.
  while (ComponentCount() > 0) {
    TComponent *last = links_->components.back();
    Detach(last);
    delete last;
  }
}

void TComponent::Destroying() {
  // Each owned component's destructor calls this again; the early return saves walking the marked
  // subtree once more at every level.
  if (state_.Contains(csDestroying))
    return;
  state_.Include(csDestroying);
  if (links_)
    for (TComponent *component : links_->components)
      component->Destroying();
}

void TComponent::FreeNotification(TComponent *component) {
  if (!component || component == this)
    return;
  // Kept mutual and kept for components of the same owner as well, so that each
  // side hears of the other's end even while their common owner tears them down.
  Links().freeNotifies.Add(component);
  component->Links().freeNotifies.Add(this);
  // RemoveFreeNotification leaves this flag set, so it tells that a link was made, not that one
  // still exists.
  state_.Include(csFreeNotification);
  component->state_.Include(csFreeNotification);
  // A partner must hear when the other leaves its owner, to forget the link.
  ListenToNotifications();
  component->ListenToNotifications();
}

void TComponent::RemoveFreeNotification(TComponent *component) {
  if (!component)
    return;
  // Both sides are cleared, whichever one asks. links_ is tested rather than created, since a
  // component without links has nothing to forget.
  if (links_)
    links_->freeNotifies.Remove(component);
  if (component->links_)
    component->links_->freeNotifies.Remove(this);
}

void TComponent::RemoveFreeNotifications() {
  while (links_ && !links_->freeNotifies.Empty()) {
    // The link is cut on both sides before the partner is told, so a handler that drops links or
    // destroys components meets no half-removed pair. The loop reads the list afresh after each
    // call.
    TComponent *partner = links_->freeNotifies.TakeLast();
    partner->links_->freeNotifies.Remove(this);
    partner->Notification(this, opRemove);
  }
}

void TComponent::Notification(TComponent *component, TOperation operation) {
  // Notices travel downwards only, from the owner concerned to its listeners. A listening
  // component is listed before its own opInsert is sent, so it hears that notice too.
  if (operation == opRemove && component)
    RemoveFreeNotification(component);
  if (!links_)
    return;
  // By index from the end: a handler may destroy components of this list.
  for (std::size_t i = links_->listeners.size(); i-- > 0;)
    if (i < links_->listeners.size())
      links_->listeners[i]->Notification(component, operation);
}

void TComponent::SetStateFlag(TComponentStateFlag flag, bool value) {
  if (value)
    state_.Include(flag);
  else
    state_.Exclude(flag);
}

// Without setChildren only this component changes. The recursive calls use the default, so
// otherwise the flag reaches the whole subtree.
void TComponent::SetDesigning(bool value, bool setChildren) {
  SetStateFlag(csDesigning, value);
  if (setChildren && links_)
    for (TComponent *component : links_->components)
      component->SetDesigning(value);
}

void TComponent::SetAncestor(bool value) {
  SetStateFlag(csAncestor, value);
  if (links_)
    for (TComponent *component : links_->components)
      component->SetAncestor(value);
}

void TComponent::SetInline(bool value) { SetStateFlag(csInline, value); }

void TComponent::Loaded() { state_.Exclude(csLoading); }

TPersistent *TComponent::GetOwner() const { return owner_; }

// --- TCollectionItem -------------------------------------------------------

const TClassInfo &TCollectionItem::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TCollectionItem, TPersistent>("TCollectionItem");
  return info;
}

TCollectionItem::TCollectionItem(TCollection *collection) {
  // The class check of SetCollection cannot run here: the object is not complete yet.
  if (collection)
    collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
  if (collection_)
    collection_->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection *value) {
  if (collection_ == value)
    return;
  // Checked before the item leaves its present collection, so a refused move changes nothing. A
  // successful move gives the item a new ID from the target's own counter.
  if (value && !ClassInfo()->InheritsFrom(value->ItemClass()))
    throw EListError("Invalid property value");
  if (collection_)
    collection_->RemoveItem(this);
  if (value)
    value->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!collection_)
    return -1;
  const auto &items = collection_->items_;
  // A linear search, unlike ComponentIndex: items keep no order key, so a loop that asks each item
  // for its index takes quadratic time.
  return int(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int value) {
  int current = Index();
  // An item without a collection ignores the call, even for an index that would otherwise raise an
  // error.
  if (current < 0 || current == value)
    return;
  auto &items = collection_->items_;
  if (value < 0 || value >= int(items.size()))
    ListIndexError(value);
  items.erase(items.begin() + current);
  items.insert(items.begin() + value, this);
  // The move shifts other items' positions as well, so the whole collection is reported as
  // changed.
  Changed(true);
}

QString TCollectionItem::DisplayName() const { return ClassName(); }

// The base stores no caption; it only reports the item as changed.
void TCollectionItem::SetDisplayName(const QString &) { Changed(false); }

QString TCollectionItem::GetNamePath() const {
  if (!collection_)
    return ClassName();
  return QString("%1[%2]").arg(collection_->GetNamePath()).arg(Index());
}

// During an update the report is dropped, not queued. The outermost EndUpdate makes up for it with
// a single Update(nullptr).
void TCollectionItem::Changed(bool allItems) {
  if (collection_ && collection_->updateCount_ == 0)
    collection_->Update(allItems ? nullptr : this);
}

TPersistent *TCollectionItem::GetOwner() const { return collection_; }

// --- TCollection -----------------------------------------------------------

const TClassInfo &TCollection::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TCollection, TPersistent>("TCollection");
  return info;
}

// Only the address of itemClass is kept, so the metadata must outlive the collection, as the
// static objects behind StaticClassInfo do.
TCollection::TCollection(TPersistent *owner, const TClassInfo &itemClass) : owner_(owner), itemClass_(&itemClass) {
  if (!itemClass.IsCollectionItemClass())
    throw EInvalidOperation(QString("%1 is not a collection item class").arg(itemClass.ClassName()));
}

TCollection::~TCollection() {
  // Clear raises the count to 2 and brings it back to 1, so its EndUpdate stays silent too.
  updateCount_ = 1; // no Update calls while the items go
  Clear();
}

TCollectionItem *TCollection::Add() {
  return itemClass_->CreateItem(this);
}

TCollectionItem *TCollection::Insert(int index) {
  // Checked before Add, so a bad index leaves no stray item. Count itself is allowed and means the
  // end. With three items, Insert(1) appends at 3 and then moves the item to 1.
  if (index < 0 || index > Count())
    ListIndexError(index);
  TCollectionItem *item = Add();
  item->SetIndex(index);
  return item;
}

// Items raises the error for a bad index before anything is deleted. The item's destructor takes
// it out of the list.
void TCollection::Delete(int index) { delete Items(index); }

void TCollection::Clear() {
  if (items_.empty())
    return;
  BeginUpdate();
  // Each destructor shortens items_ through RemoveItem, which is what ends this loop.
  while (!items_.empty())
    delete items_.back();
  EndUpdate();
}

TCollectionItem *TCollection::Items(int index) const {
  if (index < 0 || index >= Count())
    ListIndexError(index);
  return items_[std::size_t(index)];
}

TCollectionItem *TCollection::FindItemID(int id) const {
  for (TCollectionItem *item : items_)
    if (item->id_ == id)
      return item;
  return nullptr;
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate() {
  // Nested updates count down: from 2 to 1 nothing is sent, from 1 to 0 Update(nullptr) follows,
  // even if nothing changed in between. An EndUpdate without a BeginUpdate leaves the count at 0
  // and still sends it.
  if (updateCount_ > 0)
    --updateCount_;
  Changed();
}

void TCollection::Assign(TPersistent *source) {
  auto *other = dynamic_cast<TCollection *>(source);
  // A null source also arrives here and gets the base's error; a source of another class may still
  // know how to fill a collection through AssignTo.
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  // Clearing first would destroy the very items to be copied.
  if (other == this)
    return;
  BeginUpdate();
  try {
    Clear();
    // Copies are of this collection's item class and get new IDs, since the counter is not reset
    // by Clear.
    for (TCollectionItem *item : other->items_)
      Add()->Assign(item);
  } catch (...) {
    // The count must be balanced on failure as well, or later changes would stay unreported. The
    // old items are gone by then, and the copies made so far remain.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

QString TCollection::GetNamePath() const {
  if (!owner_)
    return ClassName();
  QString ownerPath = owner_->GetNamePath();
  if (ownerPath.isEmpty())
    return ClassName();
  // The name of the owner's published property that holds this collection.
  for (const TPropInfo *prop : owner_->ClassInfo()->Properties())
    if (prop->Kind() == pkObject && prop->GetObject(owner_) == this)
      return ownerPath + "." + prop->Name();
  return ClassName();
}

void TCollection::Update(TCollectionItem *) {}

void TCollection::Changed() {
  if (updateCount_ == 0)
    Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem *item) {
  items_.push_back(item);
  item->collection_ = this;
  // The counter only rises: after items 0, 1 and 2, deleting 2 gives the next item 3. Changed
  // comes last, so Update sees the item with its collection and ID set.
  item->id_ = nextId_++;
  Changed();
}

void TCollection::RemoveItem(TCollectionItem *item) {
  // Searched from the end: Clear and the destructor take the items from the end.
  const auto found = std::find(items_.rbegin(), items_.rend(), item);
  // A reverse iterator's base() points one place behind its element. In A, B, C with B found,
  // found.base() is at C, while the base() of the next one is at B, the item to erase.
  if (found != items_.rend())
    items_.erase(std::next(found).base());
  item->collection_ = nullptr;
  Changed();
}
