// The property editor base: value access on the edited objects and the base
// behaviour of the virtual operations.
#include "designer/inspector/property_editor.h"

#include "platform/rtl/property_metadata.h"
#include "report/components/component.h"
#include "report/resources/resources.h"

#include <algorithm>

// Gives property editors their shared access to the selected objects and the default behaviour
// that derived editors override. An editor starts without objects; AddObject must supply at least
// one before a value is read or written, since the getters use the first object's metadata
// unchecked. Reads come from that first object, while the typed setters all pass through WriteAll,
// which applies the write to the objects one by one. The value list is rebuilt by FillValueList
// and extended by AddValue, which share the sorted flag.
TqlxPropertyEditor::TqlxPropertyEditor(TqlxCustomDesigner *designer) : designer_(designer) {}

TqlxPropertyEditor::~TqlxPropertyEditor() = default;

bool TqlxPropertyEditor::Edit() {
  FillValueList();
  if (Values.isEmpty())
    return false;
  const QString text = GetValueText();
  const auto found = std::find_if(Values.begin(), Values.end(),
                                  [&text](const QString &value) { return value.compare(text, Qt::CaseInsensitive) == 0; });
  // With False, True in the list and "True" shown, the index is 1, the next would be 2, and the
  // step wraps to 0, so "False" is written. Text missing from the list gives -1 and also leads to
  // entry 0.
  const int current = found == Values.end() ? -1 : int(found - Values.begin());
  const int next = current < 0 || current + 1 >= Values.size() ? 0 : current + 1;
  SetValueText(Values[next]);
  return true;
}

TqlxEditorFlags TqlxPropertyEditor::GetEditorFlags() const { return efMultiSelect; }

QString TqlxPropertyEditor::GetPropName() const {
  const TPropInfo *prop = GetPropZozo();
  return prop ? prop->Name() : QString();
}

int TqlxPropertyEditor::GetListSampleWidth() const { return ItemHeight + 2; }

QString TqlxPropertyEditor::GetValueText() const { return "(Unknown)"; }

void TqlxPropertyEditor::FillValueList() {
  Values.clear();
  // The flags are virtual, so the derived editor decides the order. AddValue relies on this flag,
  // which is why it is set while the list is still empty.
  valuesSorted_ = (GetEditorFlags() & efSortedList) != 0;
}

// Text sent to an editor that does not override this is dropped without an error, as for the set
// and held-object rows, which are flagged efReadOnly.
void TqlxPropertyEditor::SetValueText(const QString &) {}

bool TqlxPropertyEditor::SampleColor(int, TColor &) const { return false; }

bool TqlxPropertyEditor::SampleOrdinal(int, int &) const { return false; }

TRect TqlxPropertyEditor::ListSampleRect(const TRect &item) {
  // The sample is a square: an entry at 0, 0 that is 16 high gives 2, 2 to 14, 14.
  return Rect(item.Left + 2, item.Top + 2, item.Left + item.Height() - 2, item.Bottom - 2);
}

TRect TqlxPropertyEditor::ValueSampleRect(const TRect &cell) {
  return Rect(cell.Left, cell.Top + 1, cell.Left + cell.Height() - 5, cell.Bottom - 4);
}

void TqlxPropertyEditor::AddObject(TObject *object, const TPropInfo *prop) {
  // The two vectors run in parallel: entry i of one describes entry i of the other, and WriteAll
  // depends on that. The pointers are not owned here.
  editedObjects_.push_back(object);
  propInfos_.push_back(prop);
}

void TqlxPropertyEditor::AddValue(const QString &text) {
  if (!valuesSorted_) {
    Values.append(text);
    return;
  }
  // The binary search needs the entries already in this same case-insensitive order. Equal texts
  // are kept, the new one after the old.
  auto place = std::upper_bound(Values.begin(), Values.end(), text, [](const QString &a, const QString &b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  Values.insert(place, text);
}

TObject *TqlxPropertyEditor::GetInstance() const { return editedObjects_.empty() ? nullptr : editedObjects_.front(); }

TqlxComponent *TqlxPropertyEditor::GetComponent() const { return AsReportObject(GetInstance()); }

const TPropInfo *TqlxPropertyEditor::GetPropZozo() const { return propInfos_.empty() ? nullptr : propInfos_.front(); }

Int64 TqlxPropertyEditor::GetOrdValue() const {
  const TPropInfo *prop = GetPropZozo();
  // A character property is read as text, and its first UTF-16 unit is the code. Empty text counts
  // as 0, the reverse of what SetOrdValue writes for 0.
  if (prop->Kind() == pkChar) {
    const QString text = prop->GetValue(GetInstance()).ToString();
    return text.isEmpty() ? 0 : text.front().unicode();
  }
  return prop->GetOrdValue(GetInstance());
}

double TqlxPropertyEditor::GetFloatValue() const { return GetPropZozo()->GetValue(GetInstance()).ToDouble(); }

QString TqlxPropertyEditor::GetStrValue() const { return GetPropZozo()->GetValue(GetInstance()).ToString(); }

TPersistent *TqlxPropertyEditor::GetObjectValue() const { return GetPropZozo()->GetObject(GetInstance()); }

void TqlxPropertyEditor::WriteAll(const std::function<void(TObject *, const TPropInfo *)> &write) {
  int changed = 0;
  for (size_t i = 0; i < editedObjects_.size(); ++i) {
    const TPropInfo *prop = propInfos_[i];
    if (prop->IsReadOnly())
      continue;
    // With three objects, a refusal by the second after the first was written raises
    // EPropertyWriteIncomplete with a count of 1, and the third is not tried. A refusal before a
    // successful write is rethrown unchanged, keeping its own type. Skipped read-only properties
    // do not count as changed.
    try {
      write(editedObjects_[i], prop);
    } catch (const Exception &e) {
      if (changed > 0)
        throw EPropertyWriteIncomplete(e.Message(), changed);
      throw;
    }
    ++changed;
  }
}

void TqlxPropertyEditor::SetOrdValue(Int64 value) {
  WriteAll([value](TObject *object, const TPropInfo *prop) {
    if (prop->Kind() == pkChar)
      prop->SetValue(object, Variant(value == 0 ? QString() : QString(QChar(char16_t(value)))));
    else
      prop->SetOrdValue(object, value);
  });
}

void TqlxPropertyEditor::SetFloatValue(double value) {
  WriteAll([value](TObject *object, const TPropInfo *prop) { prop->SetFloatValue(object, value); });
}

void TqlxPropertyEditor::SetStrValue(const QString &value) {
  WriteAll([&value](TObject *object, const TPropInfo *prop) { prop->SetStringValue(object, value); });
}

void TqlxPropertyEditor::SetObjectValue(TPersistent *value) {
  WriteAll([value](TObject *object, const TPropInfo *prop) { prop->SetObject(object, value); });
}

void TqlxPropertyEditor::ThrowInvalidValue() { throw Exception(qlxResources().Get("prInvProp")); }
