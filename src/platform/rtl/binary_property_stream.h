// The platform's binary property stream (what templates carry hex-encoded as
// PropData): TWriter writes values and published properties, TReader reads them
// back with every read bounds-checked.
//
// Layout: each value starts with a one-byte TValueType code; integers are
// little-endian; a property is its name as a short string (length byte, then the
// characters) followed by its value; lists end with vaNull. A collection is
// vaCollection, then per item a list of the item's properties, then vaNull.
//
// Malformed input (truncated data, an unknown value code, a length beyond the
// data, a value of the wrong kind, nesting deeper than MaxNesting) raises
// EReadError naming what was expected and the byte offset; nothing is read past
// the end of the stream.
#pragma once

#include "platform/rtl/classes.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

enum TValueType : std::uint8_t {
  vaNull,
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,
  vaString,
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,
  vaSet,
  vaLString,
  vaNil,
  vaCollection,
  vaSingle,
  vaCurrency,
  vaDate,
  vaWString,
  vaInt64,
  vaUTF8String
};

class TReader;
class TWriter;

using TReaderProc = std::function<void(TReader &)>;
using TWriterProc = std::function<void(TWriter &)>;
using TStreamProc = std::function<void(TStream &)>;

// What TWriter and TReader share: the stream, the root component against which
// references are named, and the hook through which objects stream data of
// their own (TPersistent::DefineProperties).
class TFiler {
public:
  explicit TFiler(TStream &stream) : stream_(stream) {}
  virtual ~TFiler() = default;
  TFiler(const TFiler &) = delete;
  TFiler &operator=(const TFiler &) = delete;

  TStream &Stream() { return stream_; }
  TComponent *Root() const { return root_; }
  void SetRoot(TComponent *root) { root_ = root; }

  // Declares a property that the object reads with readData and writes with
  // writeData; the writer writes it only when hasData is true.
  virtual void DefineProperty(const QString &name, const TReaderProc &readData, const TWriterProc &writeData,
                              bool hasData) = 0;
  // The same for raw bytes, streamed as a vaBinary value.
  virtual void DefineBinaryProperty(const QString &name, const TStreamProc &readData,
                                    const TStreamProc &writeData, bool hasData) = 0;

protected:
  TStream &stream_;
  TComponent *root_ = nullptr;
};

class TWriter : public TFiler {
public:
  explicit TWriter(TStream &stream) : TFiler(stream) {}

  void WriteValue(TValueType value);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  // The smallest of vaInt8, vaInt16, vaInt32 and vaInt64 that holds the value.
  void WriteInteger(Int64 value);
  void WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }
  // 8-bit text: vaString up to 255 bytes, vaLString beyond.
  void WriteString(const AnsiString &value);
  // vaWString: the number of UTF-16 units, then the units.
  void WriteWideString(const QString &value);
  // Text as the system code page holds it when that loses nothing (WriteString),
  // otherwise as wide text.
  void WriteText(const QString &value);
  void WriteChar(QChar value);
  // vaExtended (10-byte extended precision).
  void WriteFloat(double value);
  void WriteSingle(float value);
  // The value times 10000, as currency is held.
  void WriteCurrency(Int64 scaledBy10000);
  void WriteDate(TDateTime value);
  // vaIdent, or vaFalse, vaTrue, vaNil, vaNull for those identifiers.
  void WriteIdent(const QString &ident);
  // vaSet and the member names, as the enumeration names them.
  void WriteSet(std::uint32_t mask, const TEnumInfo &elements);
  void WriteBinary(const AnsiString &bytes);
  // Empty, Null, numbers, dates, Booleans and text; EWriteError for arrays and objects.
  void WriteVariant(const Variant &value);
  // vaCollection, then each item's properties as a list, then the end of list.
  void WriteCollection(TCollection *collection);
  // The property name (prefixed by the path of the sub-object being written) as
  // a short string; EWriteError for a name longer than 255 bytes.
  void WritePropName(const QString &name);

  // Every stored published property whose value is not its default (sub-objects
  // as "Font.Name"...), then what the object defines itself.
  void WriteProperties(TPersistent *instance);
  // Only what the object defines itself (DefineProperties).
  void WriteDefinedProperties(TPersistent *instance);

  void DefineProperty(const QString &name, const TReaderProc &readData, const TWriterProc &writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const QString &name, const TStreamProc &readData, const TStreamProc &writeData,
                            bool hasData) override;

private:
  void WriteProperty(TPersistent *instance, const TPropInfo &prop);
  void WriteShortString(const QByteArray &bytes);
  // code, a 4-byte length and the bytes.
  void WriteCounted(TValueType code, const AnsiString &bytes);
  template <typename V> void WriteLittleEndian(V value);
  QString ReferenceName(const TComponent *component) const;

  QString propPath_;
};

class TReader : public TFiler {
public:
  // How deep lists and collections may nest before the data counts as malformed.
  static constexpr int MaxNesting = 256;

  explicit TReader(TStream &stream) : TFiler(stream) {}

  // The next value code without consuming it.
  TValueType NextValue();
  TValueType ReadValue();
  // True when the next value ends a list (vaNull).
  bool EndOfList() { return NextValue() == vaNull; }
  // True when nothing is left to read.
  bool AtEnd();
  void ReadListBegin();
  void ReadListEnd();

  // vaInt8/16/32 (vaInt64 when it fits).
  int ReadInteger();
  Int64 ReadInt64();
  bool ReadBoolean();
  // A one-character text.
  QChar ReadChar();
  // Extended, single, currency, date or integer values as a double.
  double ReadFloat();
  float ReadSingle();
  Int64 ReadCurrency();
  TDateTime ReadDate();
  // 8-bit text; wide text is converted to the system code page.
  AnsiString ReadString();
  // Wide text; 8-bit text is taken as system code page text.
  QString ReadWideString();
  // vaIdent, or "False", "True", "nil", "Null" for those codes.
  QString ReadIdent();
  std::uint32_t ReadSet(const TEnumInfo &elements);
  AnsiString ReadBinary();
  Variant ReadVariant();
  QString ReadPropName();
  // Reads vaCollection and its items into collection, which is cleared first
  // when the stream holds items.
  void ReadCollection(TCollection *collection);
  // Reads one property (name and value) into instance. The name may be a path
  // through sub-objects ("Font.Name"); a name that is neither a published nor a
  // defined property raises EReadError "Property X does not exist". A reference
  // is recorded and set by FixupReferences. Errors of the value's setter keep
  // their class, their message prefixed by "Error reading <path>: ".
  void ReadProperty(TPersistent *instance);
  // Skips one value of any kind.
  void SkipValue();

  // How reference names are resolved; by default the Root's component of that name.
  void SetFindComponent(std::function<TComponent *(const QString &)> find) { findComponent_ = std::move(find); }
  // Sets every recorded reference whose name resolves; unresolved ones stay
  // unchanged. The record is emptied.
  void FixupReferences();
  // Forgets the recorded references.
  void EndReferences() { fixups_.clear(); }
  int PendingReferences() const { return int(fixups_.size()); }

  void DefineProperty(const QString &name, const TReaderProc &readData, const TWriterProc &writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const QString &name, const TStreamProc &readData, const TStreamProc &writeData,
                            bool hasData) override;

private:
  struct Fixup {
    TPersistent *instance;
    const TPropInfo *prop;
    QString name;
  };
  class NestingGuard;

  void ReadPropValue(TPersistent *instance, const TPropInfo &prop);
  void ReadBytes(void *buffer, Int64 count);
  QByteArray ReadCountedBytes(Int64 count, const char *what);
  std::uint32_t ReadLength(const char *what);
  QByteArray ReadShortString();
  template <typename V> V ReadLittleEndian();
  [[noreturn]] void ValueError(const QString &expected, TValueType found, Int64 offset);
  void SkipCollection();

  std::vector<Fixup> fixups_;
  std::function<TComponent *(const QString &)> findComponent_;
  QString definedName_; // the defined property being looked for by ReadProperty
  bool definedFound_ = false;
  int nesting_ = 0;
};
