// TqlxPropertyList: one row per published property of an object, each with the
// editor that shows and sets it; sets and held objects expand into sub-lists.
// MergePropertyLists intersects the lists of several selected objects so that
// each remaining editor acts on all of them.
#pragma once

#include "designer/inspector/property_editor.h"

#include <functional>
#include <memory>
#include <vector>

class TPropInfo;
class TqlxPropertyList;

struct TqlxPropertyItem {
  std::unique_ptr<TqlxPropertyEditor> Editor;
  // Whether the inspector shows the sub-rows.
  bool Expanded = false;
  std::unique_ptr<TqlxPropertyList> SubProperties;
};

class TqlxPropertyList {
public:
  explicit TqlxPropertyList(TqlxCustomDesigner *designer, TqlxPropertyList *parentList = nullptr);
  ~TqlxPropertyList();

  int Count() const { return int(items_.size()); }
  // EListError outside 0..Count-1.
  TqlxPropertyItem &GetItem(int index) const;
  // The row whose editor shows that caption; nullptr when none.
  TqlxPropertyItem *FindItem(const QString &propName) const;
  TqlxPropertyItem &Add();
  // Moves the rows that match into other (appended in order); other then
  // holds the rows for this list's object.
  void MoveItemsTo(TqlxPropertyList &other, const std::function<bool(const TqlxPropertyItem &)> &matches);

  TObject *Component() const { return component_; }
  TqlxCustomDesigner *Designer() const { return designer_; }
  TqlxPropertyList *ParentList() const { return parentList_; }

  // Remembers object and fills the list with its properties, sorted by name:
  // no row for a property whose kind has no editor or that the registry hides.
  void SetComponent(TObject *object);

  // Keeps the rows that allow several objects and that other has too (same
  // caption, same kind).
  void IntersectWith(const TqlxPropertyList &other);
  // Adds the first object of each of other's rows to this list's row of the
  // same caption and kind. Sub-rows are matched the same way, by caption and
  // kind, never by position; a row whose held object is missing in other loses
  // its sub-rows.
  void MergeObjects(const TqlxPropertyList &other);

private:
  void FillProperties(TObject *object);
  std::unique_ptr<TqlxPropertyEditor> CreatePropertyEditor(const TPropInfo &prop, const QString &typeName,
                                                           TObject *object,
                                                           const TqlxPropertyEditorClass *defaultClass) const;
  // Whether object is listed by this list or one that holds it: listing it
  // again would never end.
  bool IsListedAbove(const TObject *object) const;

  TqlxCustomDesigner *designer_;
  TqlxPropertyList *parentList_;
  TObject *component_ = nullptr;
  std::vector<std::unique_ptr<TqlxPropertyItem>> items_;
};

// The rows common to all objects, each editor acting on all of them (values
// read from the first); nullptr for no object. The caller owns the result.
std::unique_ptr<TqlxPropertyList> MergePropertyLists(const std::vector<TObject *> &objects,
                                                     TqlxCustomDesigner *designer);
