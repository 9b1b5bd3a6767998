// Report variables: named values that expressions and scripts read (and scripts
// set). TqlxVariables is the ordered list a report owns (and the one global
// list, qlxGlobalVariables); TqlxArray keeps the same items as an array indexed
// by any value.
//
// Categories live inside the flat list: an item whose name begins with a blank
// is the header of the category named by the rest; the variables of a category
// are the items after its header up to the next header. Items before the first
// header belong to no category. Names compare case-insensitively everywhere and
// the first match wins.
//
// A variables file is XML: root "variables", one child "item" per variable in
// list order, its attributes the variable's published properties as the
// serializer writes them (Name, and Value when set).
#pragma once

#include "platform/rtl/classes.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/variant.h"

#include <QString>

class TStrings;
class TqlxXMLItem;

class TqlxVariable : public TCollectionItem {
  QLX_CLASS_INFO(TqlxVariable)
public:
  // The value is Null at creation.
  explicit TqlxVariable(TCollection *collection);

  const QString &Name() const { return name_; }
  void SetName(const QString &value) { name_ = value; }
  const Variant &Value() const { return value_; }
  void SetValue(const Variant &value) { value_ = value; }
  // Whether the item heads a category (its name begins with a blank).
  bool IsCategoryHeader() const { return name_.startsWith(QLatin1Char(' ')); }

  // Copies Name and Value of another variable.
  void Assign(TPersistent *source) override;

private:
  QString name_;
  Variant value_;
};

class TqlxVariables : public TCollection {
  QLX_CLASS_INFO(TqlxVariables)
public:
  // owner: the report that stores the list with its template, if any.
  explicit TqlxVariables(TPersistent *owner = nullptr);

  TqlxVariable *Add() { return static_cast<TqlxVariable *>(TCollection::Add()); }
  TqlxVariable *Insert(int index) { return static_cast<TqlxVariable *>(TCollection::Insert(index)); }
  TqlxVariable *Items(int index) const { return static_cast<TqlxVariable *>(TCollection::Items(index)); }
  // Position of the first item named name; -1 for none.
  int IndexOf(const QString &name) const;

  // The value of the item named name; Null when there is none.
  Variant Variables(const QString &name) const;
  // Sets the value of the item named name; appends the item when it is missing.
  void SetVariables(const QString &name, const Variant &value);

  // Appends the category names (at most 255 characters each), after clearing
  // list when clearFirst.
  void ListCategories(TStrings &list, bool clearFirst = true) const;
  // Clears list and appends the names of the category's variables; an empty
  // category lists the items before the first header, an unknown one nothing.
  void ListVariablesOf(const QString &category, TStrings &list) const;
  // Frees the category's header and its variables; an unknown category is left alone.
  void RemoveCategory(const QString &category);
  // Frees the first item named name, if any.
  void RemoveVariable(const QString &name);
  // Within an existing category: sets the value of the item named name wherever
  // it is in the list, or adds it as the category's last variable. Does nothing
  // when the category does not exist.
  void PutVariable(const QString &category, const QString &name, const Variant &value);

  // Read a variables file. The whole document is read before the list changes:
  // malformed XML raises TqlxInvalidXMLException and keeps the list as it was;
  // otherwise the list is cleared and, when the root is "variables", refilled.
  void LoadFromFile(const QString &fileName);
  void LoadFromStream(TStream &stream);
  // Clears the list and adds one variable per child "item" of element, its
  // attribute text applied as string values in the system code page while
  // oldFormat, else as UTF-8.
  void ReadItems(TqlxXMLItem *element, bool oldFormat);
  // Write an indented variables file; SaveToFile replaces the file only once
  // the new one is completely written.
  void SaveToFile(const QString &fileName);
  void SaveToStream(TStream &stream);
  // Appends one child "item" per variable to element.
  void WriteItems(TqlxXMLItem *element);

private:
  // Position of the header of category; -1 for none.
  int IndexOfCategory(const QString &category) const;
  // The position after the last variable of the category whose header is at
  // header: the next header or the end of the list.
  int CategoryEnd(int header) const;
};

// The report's process-wide variables, visible to every script as
// qlxGlobalVariables; alive from the model's start-up to its shutdown.
TqlxVariables &qlxGlobalVariables();
void CreateGlobalVariables();
void FreeGlobalVariables();

class TqlxArray : public TCollection {
  QLX_CLASS_INFO(TqlxArray)
public:
  TqlxArray();

  TqlxVariable *Items(int index) const { return static_cast<TqlxVariable *>(TCollection::Items(index)); }
  // Position of the first item whose name is the key's text; -1 for none.
  int IndexOf(const Variant &key) const;
  // The value at key; Null when there is none.
  Variant Variables(const Variant &key) const;
  // Sets the value at key; appends an item named by the key's text when missing.
  void SetVariables(const Variant &key, const Variant &value);
};
