// TqlxPropertyEditor: turns one published property of the selected objects
// into the text the object inspector shows, and text typed or picked by the
// user back into a value written to every selected object. Values are read
// from the first object and written through the published-property metadata.
#pragma once

#include "platform/graphics/colors.h"
#include "platform/graphics/geometry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/types.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TObject;
class TPersistent;
class TPropInfo;
class TqlxComponent;
class TqlxCustomDesigner;

// What the inspector offers for a row (bit values are those the system defines).
enum TqlxEditorFlag : unsigned {
  efValueList = 1,     // a drop-down list filled by FillValueList
  efSortedList = 2,    // the value list is sorted
  efDialog = 4,        // a "..." button that runs Edit
  efMultiSelect = 8,   // the row stays when several objects are selected
  efSubProperties = 16,
  efReadOnly = 32,     // the value cannot be typed
  efOwnerDrawn = 64,   // the value and the list entries carry a drawn sample
};
using TqlxEditorFlags = unsigned;

// The drawn samples beside a value other than a colour swatch.
enum class TqlxSampleKind { None, BrushStyle, FrameStyle, CheckBox };

// Raised when a value reached some of the selected objects before a later one
// refused it: the objects already changed stay changed, so the designer must
// still mark the report modified (and take its undo snapshot).
class EPropertyWriteIncomplete : public Exception {
public:
  EPropertyWriteIncomplete(const QString &message, int changedObjects)
      : Exception(message), changedObjects_(changedObjects) {}
  int ChangedObjects() const { return changedObjects_; }

private:
  int changedObjects_;
};

class TqlxPropertyEditor;

// A class reference of a property editor: its name and its virtual constructor.
struct TqlxPropertyEditorClass {
  QString ClassName;
  std::function<std::unique_ptr<TqlxPropertyEditor>(TqlxCustomDesigner *)> Create;
};

// The class reference of editor class E (one per class for the whole run).
template <class E> const TqlxPropertyEditorClass *PropertyEditorClass() {
  static const TqlxPropertyEditorClass cls{QString::fromUtf8(E::kClassName), [](TqlxCustomDesigner *designer) {
                                             return std::unique_ptr<TqlxPropertyEditor>(new E(designer));
                                           }};
  return &cls;
}

class TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TqlxPropertyEditor";

  explicit TqlxPropertyEditor(TqlxCustomDesigner *designer);
  virtual ~TqlxPropertyEditor();
  TqlxPropertyEditor(const TqlxPropertyEditor &) = delete;
  TqlxPropertyEditor &operator=(const TqlxPropertyEditor &) = delete;

  // Steps to the value after the current one in the value list (the first
  // after the last or an unknown one); false when there is no list.
  virtual bool Edit();
  virtual TqlxEditorFlags GetEditorFlags() const;
  // The row caption.
  virtual QString GetPropName() const;
  // Extra width of an owner-drawn drop-down entry.
  virtual int GetListSampleWidth() const;
  virtual QString GetValueText() const;
  // Clears Values, sorted exactly when the flags ask for a sorted list.
  virtual void FillValueList();
  virtual void SetValueText(const QString &text);

  // Owner-drawn samples: the colour of the value (index -1) or of list entry
  // index; false when the editor draws no colour sample there.
  virtual bool SampleColor(int index, TColor &color) const;
  // Where the samples go: in a list entry, and in the value cell.
  static TRect ListSampleRect(const TRect &item);
  static TRect ValueSampleRect(const TRect &cell);
  // The other samples: their kind, and the ordinal one shows for the value
  // (index -1) or list entry index (a style, 1 for a ticked box); false when
  // there is none there.
  virtual TqlxSampleKind SampleKind() const { return TqlxSampleKind::None; }
  virtual bool SampleOrdinal(int index, int &ordinal) const;
  // Where the text starts in a list entry and in the value cell.
  virtual int ListTextLeft(const TRect &item) const { return item.Left + ItemHeight + 4; }
  virtual int ValueTextLeft(const TRect &cell) const { return cell.Left + ItemHeight - 2; }

  TqlxCustomDesigner *Designer() const { return designer_; }
  // One entry per selected object, with the property's metadata on that object.
  void AddObject(TObject *object, const TPropInfo *prop);
  const std::vector<TObject *> &EditedObjects() const { return editedObjects_; }
  const std::vector<const TPropInfo *> &PropInfos() const { return propInfos_; }

  int ItemHeight = 0;
  QStringList Values;
  bool ValuesSorted() const { return valuesSorted_; }
  // Appends one entry (in its sorted place when the list is sorted).
  void AddValue(const QString &text);

  TObject *GetInstance() const;
  TqlxComponent *GetComponent() const;
  const TPropInfo *GetPropZozo() const;
  Int64 GetOrdValue() const;
  double GetFloatValue() const;
  QString GetStrValue() const;
  TPersistent *GetObjectValue() const;
  // Writes to every edited object whose property has a setter; others are
  // skipped. A refusal after some objects changed raises EPropertyWriteIncomplete.
  void SetOrdValue(Int64 value);
  void SetFloatValue(double value);
  void SetStrValue(const QString &value);
  void SetObjectValue(TPersistent *value);

protected:
  // The error every editor raises for a value it cannot take.
  [[noreturn]] static void ThrowInvalidValue();
  void WriteAll(const std::function<void(TObject *, const TPropInfo *)> &write);

private:
  TqlxCustomDesigner *designer_;
  std::vector<TObject *> editedObjects_;
  std::vector<const TPropInfo *> propInfos_;
  bool valuesSorted_ = false;
};
