// TField and its descendants: one column of a data set, reading and writing the
// current record's value as text, numbers, dates, bytes or a variant, and its
// display text and width under the data set's format settings.
#pragma once

#include "platform/db/field_types.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/variant.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDataSet;
class TStream;

class TField : public TObject {
public:
  TField(TDataSet *dataSet, const QString &fieldName, TFieldType dataType, int size, const TFieldLayout &layout);

  TDataSet *DataSet() const { return dataSet_; }
  const QString &FieldName() const { return fieldName_; }
  QString DisplayLabel() const { return displayLabel_.isEmpty() ? fieldName_ : displayLabel_; }
  void SetDisplayLabel(const QString &value) { displayLabel_ = value; }
  TFieldType DataType() const { return dataType_; }
  // Characters of string fields, bytes of byte fields, scale of BCD fields.
  int Size() const { return size_; }
  int Precision() const { return precision_; }
  void SetPrecision(int value) { precision_ = value; }
  // 1-based position among the data set's fields.
  int FieldNo() const { return index_ + 1; }
  int Index() const { return index_; }
  const TFieldLayout &Layout() const { return layout_; }

  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  bool Required() const { return required_; }
  void SetRequired(bool value) { required_ = value; }
  // Characters; a width set explicitly wins over the type's default.
  int DisplayWidth() const { return displayWidth_ > 0 ? displayWidth_ : DefaultWidth(); }
  void SetDisplayWidth(int value) { displayWidth_ = value; }
  // Format of numeric and date fields' display text (FormatFloat/FormatDateTime).
  const QString &DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const QString &value) { displayFormat_ = value; }
  // Float and BCD fields: display text in the currency format.
  bool Currency() const { return currency_; }
  void SetCurrency(bool value) { currency_ = value; }

  bool IsNull() const { return Cell() == nullptr; }
  bool IsBlob() const { return IsBlobType(dataType_); }

  QString AsString() const;
  Int64 AsLargeInt() const;
  int AsInteger() const;
  double AsFloat() const;
  ::Currency AsCurrency() const;
  bool AsBoolean() const;
  TDateTime AsDateTime() const;
  Variant AsVariant() const;
  // A decimal field's digits with a full stop, whatever the format settings:
  // every digit, where AsFloat and AsCurrency round.
  QString AsDecimalText() const;
  // True when the field is a decimal holding a value, so AsDecimalText has digits.
  bool HasDecimalText() const;
  // The value before the edit in progress: null while inserting, the value
  // itself in browse state.
  Variant OldValue() const;
  // The stored bytes: blob and byte fields' data, ANSI bytes of strings,
  // UTF-16LE of wide strings and wide memos.
  std::string AsBytes() const;
  // The text shown for the value: DisplayFormat applied, "(MEMO)"-style class
  // descriptions for blobs; OnGetText may replace it.
  QString DisplayText() const;
  // Asked for the text of the value (displayText: for showing, not editing).
  std::function<void(TField *sender, QString &text, bool displayText)> OnGetText;

  void SetAsString(const QString &value);
  void SetAsLargeInt(Int64 value);
  void SetAsInteger(int value) { SetAsLargeInt(value); }
  void SetAsFloat(double value);
  void SetAsCurrency(::Currency value);
  void SetAsBoolean(bool value);
  void SetAsDateTime(TDateTime value);
  void SetAsVariant(const Variant &value);
  void SetAsBytes(std::string_view value);
  void Clear();

  // Blob fields: the value's bytes as a stream.
  void SaveToStream(TStream &stream) const;
  void LoadFromStream(TStream &stream);

private:
  QString FormattedText() const;
  friend class TFields;
  const char *Cell() const;
  void SetCell(std::string bytes);
  int DefaultWidth() const;
  QString ClassDescription() const;
  QString FloatText(double value, bool display) const;
  QString DateTimeText(TDateTime value, bool display) const;
  [[noreturn]] void ConversionError(const QString &typeName) const;
  // Raises EConvertError when bytes, text in the data set's code page, lost a
  // character of text (the code page has none for it).
  void CheckEncoded(const QString &text, const AnsiString &bytes) const;

  TDataSet *dataSet_;
  QString fieldName_;
  QString displayLabel_;
  TFieldType dataType_;
  int size_;
  int precision_ = 0;
  int index_ = 0;
  TFieldLayout layout_;
  bool visible_ = true;
  bool readOnly_ = false;
  bool required_ = false;
  bool currency_ = false;
  int displayWidth_ = 0;
  QString displayFormat_;
};

// The class tree of the platform's fields; each class only fixes its data type.
#define QLX_FIELD_CLASS(Name, Base)                                                                                    \
  class Name : public Base {                                                                                           \
  public:                                                                                                              \
    using Base::Base;                                                                                                  \
  };
QLX_FIELD_CLASS(TStringField, TField)
QLX_FIELD_CLASS(TGuidField, TStringField)
QLX_FIELD_CLASS(TWideStringField, TStringField)
QLX_FIELD_CLASS(TNumericField, TField)
QLX_FIELD_CLASS(TIntegerField, TNumericField)
QLX_FIELD_CLASS(TSmallintField, TIntegerField)
QLX_FIELD_CLASS(TShortintField, TIntegerField)
QLX_FIELD_CLASS(TByteField, TIntegerField)
QLX_FIELD_CLASS(TWordField, TIntegerField)
QLX_FIELD_CLASS(TAutoIncField, TIntegerField)
QLX_FIELD_CLASS(TLongWordField, TNumericField)
QLX_FIELD_CLASS(TLargeintField, TNumericField)
QLX_FIELD_CLASS(TFloatField, TNumericField)
QLX_FIELD_CLASS(TCurrencyField, TFloatField)
QLX_FIELD_CLASS(TSingleField, TNumericField)
QLX_FIELD_CLASS(TExtendedField, TNumericField)
QLX_FIELD_CLASS(TBCDField, TNumericField)
QLX_FIELD_CLASS(TFMTBCDField, TNumericField)
QLX_FIELD_CLASS(TBooleanField, TField)
QLX_FIELD_CLASS(TDateTimeField, TField)
QLX_FIELD_CLASS(TDateField, TDateTimeField)
QLX_FIELD_CLASS(TTimeField, TDateTimeField)
QLX_FIELD_CLASS(TSQLTimeStampField, TField)
QLX_FIELD_CLASS(TBinaryField, TField)
QLX_FIELD_CLASS(TBytesField, TBinaryField)
QLX_FIELD_CLASS(TVarBytesField, TBytesField)
QLX_FIELD_CLASS(TBlobField, TField)
QLX_FIELD_CLASS(TMemoField, TBlobField)
QLX_FIELD_CLASS(TWideMemoField, TMemoField)
QLX_FIELD_CLASS(TGraphicField, TBlobField)
#undef QLX_FIELD_CLASS

// Graphic and typed-binary blobs start with an 8-byte header (1, 0x0100, size
// of the rest); drawing code wants the picture without it.
std::string_view GraphicWithoutHeader(std::string_view blob);

// The fields of a data set, in order; lookups ignore case.
class TFields : public TObject {
public:
  int Count() const { return int(fields_.size()); }
  TField *operator[](int index) const { return fields_[index].get(); }
  TField *FindField(const QString &fieldName) const;
  void Add(std::unique_ptr<TField> field);
  void Clear() { fields_.clear(); }

private:
  std::vector<std::unique_ptr<TField>> fields_;
};

// The field object of the class that stands for the type.
std::unique_ptr<TField> CreateField(TDataSet *dataSet, const QString &fieldName, TFieldType dataType, int size,
                                    const TFieldLayout &layout);
