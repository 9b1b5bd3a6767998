// The lookup combo box: its list of records, kept from the list source's data set.
#include "platform/forms/db_lookup_combo_box.h"

#include "platform/rtl/property_metadata.h"

#include <QComboBox>
#include <QSignalBlocker>

// Fills a combo box with one item per record of the list source's data set and keeps a key value
// in step with the chosen item. Changes reported by the data link rebuild the list through
// RefreshList, where keys_ and the combo items grow together, so one index serves both. A key
// value set by code selects its item, and an item chosen in the widget sets the key value; both
// then move the data set to that record.
class TDBLookupComboBox::TListLink : public TDataLink {
public:
  explicit TListLink(TDBLookupComboBox &box) : box_(box) {}

protected:
  void ActiveChanged() override { box_.RefreshList(); }
  void DataSetChanged() override { box_.RefreshList(); }

private:
  TDBLookupComboBox &box_;
};

namespace {

bool SameKey(const Variant &a, const Variant &b) {
  try {
    return VarEquals(a, b);
  } catch (const std::exception &) {
    return false; // values that do not compare are different keys
  }
}

} // namespace

const TClassInfo &TDBLookupComboBox::StaticClassInfo() {
  using T = TDBLookupComboBox;
  static const TClassInfo info = TClassBuilder<T, TWinControl>("TDBLookupComboBox")
                                     .Property("KeyField", &T::KeyField, &T::SetKeyField)
                                     .Property("ListField", &T::ListField, &T::SetListField)
                                     .Property("ListSource", &T::ListSource, &T::SetListSource);
  return info;
}

TDBLookupComboBox::TDBLookupComboBox(TComponent *owner)
    : TWinControl(owner, std::make_unique<QComboBox>()), listLink_(std::make_unique<TListLink>(*this)) {
  Combo().setEditable(false);
  SetColor(clWindow);
  QObject::connect(&Combo(), &QComboBox::currentIndexChanged, &Combo(), [this](int index) { ItemChosen(index); });
}

// The widget outlives this body, as TControl frees it later. Both sources of callbacks, the
// combo's signal and the data link, are cut here so that neither reaches ItemChosen or RefreshList
// once the members are gone.
TDBLookupComboBox::~TDBLookupComboBox() {
  QObject::disconnect(&Combo(), nullptr, &Combo(), nullptr);
  listLink_.reset();
}

QComboBox &TDBLookupComboBox::Combo() const { return static_cast<QComboBox &>(Widget()); }

TDataSource *TDBLookupComboBox::ListSource() const { return listLink_->DataSource(); }
void TDBLookupComboBox::SetListSource(TDataSource *value) { listLink_->SetDataSource(value); }

void TDBLookupComboBox::SetKeyField(const QString &value) {
  if (keyField_ == value)
    return;
  keyField_ = value;
  RefreshList();
}

void TDBLookupComboBox::SetListField(const QString &value) {
  if (listField_ == value)
    return;
  listField_ = value;
  RefreshList();
}

// ShowKeyValue must come first, because LocateKey works from the index it selects. A value that is
// not listed is still kept, and a later refresh that lists its key will show it.
void TDBLookupComboBox::SetKeyValue(const Variant &value) {
  keyValue_ = value;
  ShowKeyValue();
  LocateKey();
}

QString TDBLookupComboBox::Text() const { return Combo().currentIndex() >= 0 ? Combo().currentText() : QString(); }

void TDBLookupComboBox::RefreshList() {
  // Clearing the combo and adding its first item change the current index. Unblocked, that signal
  // would run ItemChosen and replace keyValue_ with the first record's key.
  const QSignalBlocker blocker(&Combo());
  keys_.clear();
  Combo().clear();
  listActive_ = false;
  TDataSet *dataSet = listLink_->DataSet();
  // A record being edited is listed once it is posted.
  if (!dataSet || dataSet->State() != dsBrowse)
    return;
  const QString shownName = ShownFieldName();
  TField *keyField = dataSet->FindField(keyField_);
  TField *shownField = shownName.isEmpty() ? keyField : dataSet->FindField(shownName);
  // Fields the data set lacks list nothing, as a data set that is not there does.
  if (!keyField || !shownField)
    return;
  listActive_ = true;
  // The walk below moves the data set's own current record, so the position is saved here and
  // restored afterwards.
  const TBookmark current = dataSet->GetBookmark();
  for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
    keys_.push_back(keyField->AsVariant());
    Combo().addItem(shownField->DisplayText());
  }
  if (!current.isEmpty())
    dataSet->GotoBookmark(current);
  ShowKeyValue();
}

QStringList TDBLookupComboBox::MissingFields() const {
  QStringList missing;
  const TDataSet *dataSet = listLink_->DataSet();
  if (!dataSet || dataSet->State() != dsBrowse)
    return missing;
  // A name used for both key and display is reported once, and an empty name is not reported.
  for (const QString &name : {keyField_, ShownFieldName()})
    if (!name.isEmpty() && !dataSet->FindField(name) && !missing.contains(name))
      missing << name;
  return missing;
}

// Selects the first item whose key matches: with keys 10, 20, 20 and the value 20 the index is 1.
// A null or unlisted value gives -1, which shows no item.
void TDBLookupComboBox::ShowKeyValue() {
  const QSignalBlocker blocker(&Combo());
  int index = -1;
  if (!keyValue_.IsNull())
    for (std::size_t i = 0; i < keys_.size() && index < 0; ++i)
      if (SameKey(keys_[i], keyValue_))
        index = int(i);
  Combo().setCurrentIndex(index);
}

void TDBLookupComboBox::LocateKey() {
  // Only a listed key: one the key field cannot compare with finds nothing anyway.
  const int index = Combo().currentIndex();
  TDataSet *dataSet = listLink_->DataSet();
  // listActive_ is tested before dataSet is used, since it is set only after RefreshList has found
  // a data set and its fields.
  if (listActive_ && index >= 0 && dataSet->State() == dsBrowse)
    dataSet->Locate(keyField_, keys_[std::size_t(index)], {});
}

void TDBLookupComboBox::ItemChosen(int index) {
  // Qt reports -1 when no item is current; the key value is then left as it was.
  if (index < 0 || index >= int(keys_.size()))
    return;
  keyValue_ = keys_[std::size_t(index)];
  // A choice made in the widget must not throw into the event loop.
  try {
    LocateKey();
  } catch (const std::exception &) {
  }
}

// Replaces the base version, because a combo box takes the background of its field and list from
// the Base role.
void TDBLookupComboBox::ApplyColor() {
  QPalette palette = Combo().palette();
  palette.setColor(QPalette::Base, ColorToQColor(Color()));
  Combo().setPalette(palette);
}
