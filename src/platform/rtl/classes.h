// The platform's object model: TPersistent (assignment, name paths), TComponent
// (owner, name, owned components, free notification, component state) and
// TCollection / TCollectionItem.
//
// Ownership follows the owner model: a component created with an owner is
// destroyed by it (last created first); destroying a component removes it from
// its owner and notifies every component that asked for a free notification.
// A collection owns its items; destroying an item removes it from its collection.
#pragma once

#include "platform/rtl/component_links.h"
#include "platform/rtl/name_index.h"
#include "platform/rtl/object.h"
#include "platform/rtl/sets.h"

#include "platform/rtl/string_utils.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class TClassInfo;
class TFiler;
class TComponent;
class TCollection;

// Declares the published metadata of a class: StaticClassInfo(), defined in the
// class's .cpp with TClassBuilder (property_metadata.h), and the ClassInfo()
// override that answers it. Every class with metadata puts this first in its
// body, naming itself; TClassBuilder refuses a class (or parent) without it.
#define QLX_CLASS_INFO(ClassName_)                                                                 \
public:                                                                                            \
  using TClassInfoHolder = ClassName_;                                                             \
  static const TClassInfo &StaticClassInfo();                                                      \
  const TClassInfo *ClassInfo() const override { return &StaticClassInfo(); }                      \
                                                                                                   \
private:

class TPersistent : public TObject {
  QLX_CLASS_INFO(TPersistent)
public:
  TPersistent() = default;

  // Copies source into this object. The base lets source->AssignTo(this) do it;
  // when neither class knows the other, EConvertError "Cannot assign a X to a Y".
  virtual void Assign(TPersistent *source);
  // The class name from the object's metadata.
  QString ClassName() const;
  // The name by which designers show the object: the class name, prefixed by the
  // holder's name path ("Owner.TFont"); components answer their Name.
  virtual QString GetNamePath() const;
  // Declares data that is streamed through the binary property stream besides
  // the published properties (TFiler::DefineProperty); the base declares none.
  virtual void DefineProperties(TFiler &filer);

protected:
  virtual void AssignTo(TPersistent *dest);
  // The object that holds this one (owner, collection); nullptr for none.
  virtual TPersistent *GetOwner() const;
  [[noreturn]] void AssignError(const TPersistent *source) const;
};

enum TOperation { opInsert, opRemove };

enum TComponentStateFlag {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance
};
using TComponentState = TSet<TComponentStateFlag>;

class TComponent : public TPersistent {
  QLX_CLASS_INFO(TComponent)
public:
  // With an owner, the owner takes the new component as its last one.
  explicit TComponent(TComponent *owner);
  // Marks the component and its own components csDestroying, notifies the
  // components that asked for free notification, destroys its own components
  // (last first) and leaves its owner.
  ~TComponent() override;

  TComponent *Owner() const { return owner_; }

  const QString &Name() const { return name_; }
  // Renames the component. A non-empty name must be an identifier (EComponentError
  // "'x' is not a valid component name"); another component of the same owner
  // with that name (case-insensitive) gives EComponentError "A component named x
  // already exists". A failed rename keeps the old name.
  virtual void SetName(const QString &newName);
  // SetName with the name another component holds: empty or an identifier, so
  // that is not checked again; every other check and override runs as for SetName.
  void SetNameOf(const TComponent &named);

  int Tag() const { return tag_; }
  void SetTag(int value) { tag_ = value; }

  int ComponentCount() const { return links_ ? int(links_->components.size()) : 0; }
  // The owned component at index; EListError "List index out of bounds (n)" outside.
  TComponent *Components(int index) const;
  // Position in the owner's list; -1 without owner.
  int ComponentIndex() const;
  // Moves the component within its owner's list; the index is clamped to the list.
  void SetComponentIndex(int value);
  // The owned component of that name, compared case-insensitively; nullptr for
  // none or for an empty name.
  TComponent *FindComponent(const QString &name) const;
  // Makes room in the component list and the name index for count more
  // components, for a reader that knows how many it is about to add.
  void ReserveComponentNames(int count);

  // Makes this component the owner of component, taking it from its old owner.
  // Raises EComponentError for a duplicate name or when component is this one or
  // one of its owners (the ownership would form a cycle).
  void InsertComponent(TComponent *component);
  // Releases component from this owner without destroying it.
  void RemoveComponent(TComponent *component);
  // Destroys every owned component, last first.
  void DestroyComponents();
  // Marks this component and its own components csDestroying. Derived
  // destructors that must destroy their components while their own members still
  // exist call Destroying() and DestroyComponents() first.
  void Destroying();

  // Asks to receive Notification(component, opRemove) when component is
  // destroyed; the request is mutual, so component hears of this one's end too.
  void FreeNotification(TComponent *component);
  void RemoveFreeNotification(TComponent *component);

  TComponentState ComponentState() const { return state_; }
  // For the streaming code and the designer, which mark components while they
  // read, write or edit them.
  void IncludeState(TComponentStateFlag flag) { state_.Include(flag); }
  void ExcludeState(TComponentStateFlag flag) { state_.Exclude(flag); }
  void SetDesigning(bool value, bool setChildren = true);
  // Marks the component and all components it owns as coming from an ancestor.
  void SetAncestor(bool value);
  void SetInline(bool value);

  // Called once reading is complete; the base clears csLoading.
  virtual void Loaded();

  QString GetNamePath() const override { return name_; }

protected:
  // Sent to the owner when a component is inserted or removed, and to
  // free-notification partners when one is destroyed. The base forgets the
  // free-notification link of a removed component and passes the notice on to
  // the owned components that listen (last first), so a large tree is not walked
  // for every insert. A component listens once it has a free-notification link
  // or called ListenToNotifications(); overrides call the base.
  virtual void Notification(TComponent *component, TOperation operation);
  // Makes the component hear the notices its owners pass on; a class that
  // overrides Notification calls it in its constructor.
  void ListenToNotifications();
  // Checks a rename of an owned component (or of this one, component == nullptr).
  virtual void ValidateRename(TComponent *component, const QString &curName, const QString &newName);
  TPersistent *GetOwner() const override;

private:
  void SetStateFlag(TComponentStateFlag flag, bool value);
  void RemoveFreeNotifications();
  void Detach(TComponent *component);
  // The part of InsertComponent after its checks, for a component without owner.
  void Adopt(TComponent *component);
  // Name index of the owned components (keys: ASCII upper case, as SameText folds).
  void IndexName(TComponent *component);
  void UnindexName(TComponent *component, const QString &name);
  // Listener bookkeeping: the owned components that notices are passed to, in
  // component order (by order key).
  bool PassesNotices() const { return listens_ || (links_ && !links_->listeners.empty()); }
  void AddListener(TComponent *component);
  void RenumberOrder();

  // What only an owner or a free-notification partner needs, made on first use:
  // most components own nothing and have no partner.
  struct TLinks {
    std::vector<TComponent *> components;   // owned
    TComponentLinks freeNotifies;           // mutual links, not owned
    TNameIndex nameIndex;                   // owned components by name
    int nameClashes = 0;                    // named components missing from nameIndex
    std::vector<TComponent *> listeners;    // owned components that hear notices
    long long nextOrderKey = 0;
  };
  TLinks &Links();

  TComponent *owner_ = nullptr;
  QString name_;
  int tag_ = 0;
  TComponentState state_;
  long long orderKey_ = 0; // rises with the position in the owner's list
  std::unique_ptr<TLinks> links_;
  bool listens_ = false;
  // Set while SetNameOf renames: the name needs no identifier check.
  bool nameKnownValid_ = false;
};

class TCollectionItem : public TPersistent {
  QLX_CLASS_INFO(TCollectionItem)
public:
  // Appends the new item to collection (which then owns it); nullptr for a free item.
  explicit TCollectionItem(TCollection *collection);
  // Leaves the collection.
  ~TCollectionItem() override;

  TCollection *Collection() const { return collection_; }
  // Moves the item to another collection (nullptr: none; the caller then owns
  // it). EListError "Invalid property value" when the item is not of the target
  // collection's item class.
  void SetCollection(TCollection *value);
  // Unique within the collection, never reused there.
  int ID() const { return id_; }
  // Position in the collection; -1 without one.
  int Index() const;
  // Moves the item within its collection; EListError outside the collection.
  virtual void SetIndex(int value);
  // The caption designers show; the base answers the class name.
  virtual QString DisplayName() const;
  virtual void SetDisplayName(const QString &value);
  // "Collection path[index]".
  QString GetNamePath() const override;

protected:
  // Tells the collection that this item (or, with allItems, everything) changed.
  void Changed(bool allItems);
  TPersistent *GetOwner() const override;

private:
  friend class TCollection;
  TCollection *collection_ = nullptr;
  int id_ = 0;
};

class TCollection : public TPersistent {
  QLX_CLASS_INFO(TCollection)
public:
  // itemClass must describe a TCollectionItem class with a factory.
  TCollection(TPersistent *owner, const TClassInfo &itemClass);
  ~TCollection() override;

  const TClassInfo &ItemClass() const { return *itemClass_; }
  TPersistent *Owner() const { return owner_; }

  // A new item of ItemClass at the end.
  TCollectionItem *Add();
  // A new item at index (0..Count).
  TCollectionItem *Insert(int index);
  // Destroys the item at index; EListError outside the collection.
  void Delete(int index);
  // Destroys every item.
  void Clear();
  int Count() const { return int(items_.size()); }
  // EListError "List index out of bounds (n)" outside the collection.
  TCollectionItem *Items(int index) const;
  // The item with that ID; nullptr for none.
  TCollectionItem *FindItemID(int id) const;

  // Update(nullptr) is held back until the last EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  // From another collection: clears this one and adds a copy of each of its
  // items (each item's Assign does the copying).
  void Assign(TPersistent *source) override;
  // The holder's name path and the name of the published property that holds
  // the collection ("Report1.DataSets"); the class name when that is unknown.
  QString GetNamePath() const override;

protected:
  // Called after a change while no update is in progress: item is the changed
  // item, nullptr when the collection as a whole changed. The base does nothing.
  virtual void Update(TCollectionItem *item);
  void Changed();
  TPersistent *GetOwner() const override { return owner_; }

private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem *item);
  void RemoveItem(TCollectionItem *item);

  TPersistent *owner_;
  const TClassInfo *itemClass_;
  std::vector<TCollectionItem *> items_; // owned
  int updateCount_ = 0;
  int nextId_ = 0;
};
