// The in-memory data set and its packet files.
#include "platform/db/client_data_set.h"

#include "platform/db/cds_binary_reader.h"
#include "platform/db/cds_binary_writer.h"
#include "platform/db/cds_xml_reader.h"
#include "platform/db/cds_xml_writer.h"
#include "platform/db/change_log.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/streams.h"

#include <algorithm>

// Holds a packet in memory and runs a data set over it. Loading parses the bytes into packet_,
// computes view_ as the natural order and rebuilds the field definitions; opening then adds order_
// if an index is current. Record ids are indexes into packet_.records, shared by view_, order_ and
// the base class, so records are marked deleted and not removed. hasData_ tells whether packet_
// can be opened as it is or must first be read from the file, and it outlives closing. Saving
// passes view_ to the writers, so an index never changes the saved order.
const TClassInfo &TClientDataSet::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TClientDataSet, TDataSet>("TClientDataSet");
  return info;
}

TClientDataSet::TClientDataSet(TComponent *owner) : TDataSet(owner), defaultCodePage_(CodePage()) {
  // The definitions of a closed data set come from its file.
  FieldDefs().OnUpdate = [this] {
    if (!hasData_ && !fileName_.isEmpty())
      ReadPacket(ReadFileBytes(fileName_), fileName_);
  };
}

TClientDataSet::~TClientDataSet() {
  // Closing runs the close events while the object is still whole.
  if (Active()) {
    // Both handlers are emptied before Close, so that they are not called for an object being
    // destroyed.
    BeforeClose = nullptr;
    AfterClose = nullptr;
    Close();
  }
}

// The records are dropped only by marking them as not loaded. A name changed while the data set is
// open leaves them in place, and a later reopening shows them again instead of reading the new
// file.
void TClientDataSet::SetFileName(const QString &value) {
  if (value != fileName_ && !Active())
    hasData_ = false;
  fileName_ = value;
}

void TClientDataSet::InternalOpen() {
  if (!hasData_) {
    if (fileName_.isEmpty())
      throw EDatabaseError(QStringLiteral("Missing data provider or data packet"));
    ReadPacket(ReadFileBytes(fileName_), fileName_);
  }
  try {
    BuildOrder();
  } catch (const EDatabaseError &) {
    // The structure changed under the index: the records open in natural order.
    indexName_.clear();
  }
}

// Only the index order goes; packet_ and view_ stay, so closing and opening again keeps edits that
// were never saved.
void TClientDataSet::InternalClose() { order_.reset(); }

// The pointer leads into indexDefs_ and is no longer valid once an index is added or erased.
const TIndexDef *TClientDataSet::FindIndex(const QString &name) const {
  for (const TIndexDef &def : indexDefs_)
    if (def.Name.compare(name, Qt::CaseInsensitive) == 0)
      return &def;
  return nullptr;
}

void TClientDataSet::AddIndex(const QString &name, const QString &fields, TIndexOptions options,
                              const QString &descFields) {
  if (name.isEmpty() || FindIndex(name))
    throw EDatabaseError(QStringLiteral("Index name '%1' is empty or already used").arg(name));
  const QStringList names = fields.split(';', Qt::SkipEmptyParts);
  if (names.isEmpty())
    throw EDatabaseError(QStringLiteral("Index '%1' has no fields").arg(name));
  // Every field is checked before the definition is stored, so a refused call adds nothing. Names
  // in descFields are not checked; one that is not among fields has no effect.
  for (const QString &field : names) {
    const TFieldDef &def = FieldDefs().Find(field.trimmed());
    if (IsBlobType(def.DataType) || def.DataType == ftADT || def.DataType == ftArray || def.DataType == ftDataSet ||
        def.DataType == ftReference)
      throw EDatabaseError(QStringLiteral("Field '%1' cannot be used in an index").arg(def.Name));
  }
  indexDefs_.push_back({name, fields, descFields, options});
}

void TClientDataSet::DeleteIndex(const QString &name) {
  const TIndexDef *def = FindIndex(name);
  if (!def)
    throw EDatabaseError(QStringLiteral("Index '%1' not found").arg(name));
  // The current index is given up before its definition is erased, so that the natural order is
  // back by then.
  if (def->Name.compare(indexName_, Qt::CaseInsensitive) == 0)
    SetIndexName(QString());
  std::erase_if(indexDefs_, [&](const TIndexDef &d) { return d.Name.compare(name, Qt::CaseInsensitive) == 0; });
}

void TClientDataSet::SetIndexName(const QString &value) {
  if (!value.isEmpty() && !FindIndex(value))
    throw EDatabaseError(QStringLiteral("Index '%1' not found").arg(value));
  const QString before = indexName_;
  indexName_ = value;
  // While closed only the name is kept, and InternalOpen builds the order later.
  if (!Active())
    return;
  try {
    BuildOrder();
  } catch (...) {
    // If the new order cannot be built, the former name and its order are put back before the
    // error goes on to the caller.
    indexName_ = before;
    BuildOrder();
    throw;
  }
  RefreshView();
}

// Clearing order_ first means that a failure at any later step leaves the natural order, on which
// InternalOpen relies.
void TClientDataSet::BuildOrder() {
  order_.reset();
  const TIndexDef *def = indexName_.isEmpty() ? nullptr : FindIndex(indexName_);
  if (!def)
    return;
  const QStringList descending = def->DescFields.split(';', Qt::SkipEmptyParts);
  std::vector<TIndexKeyField> keys;
  for (const QString &name : def->Fields.split(';', Qt::SkipEmptyParts)) {
    // The position in FieldDefs serves as the packet's field index, since both lists run in the
    // same order. The range check catches definitions that outnumber the packet's fields.
    const int index = FieldDefs().IndexOf(name.trimmed());
    if (index < 0 || index >= int(packet_.fields.size()))
      throw EDatabaseError(QString::fromLatin1(SFieldNotFound).arg(name.trimmed()));
    const TPacketField &field = packet_.fields[std::size_t(index)];
    // The index option turns every key around, DescFields only those it names: with Fields "A;B"
    // and DescFields "b", A ascends and B descends.
    const bool desc = def->Options.Contains(ixDescending) ||
                      std::ranges::any_of(descending, [&](const QString &d) {
                        return d.trimmed().compare(field.name, Qt::CaseInsensitive) == 0;
                      });
    keys.push_back({index, field.dataType, field.type.layout, desc});
  }
  auto order = std::make_unique<TRecordOrder>(std::move(keys), def->Options.Contains(ixCaseInsensitive), CodePage());
  // The order is built in a local and stored only when complete; cells are fetched by record id
  // through the callback.
  order->Build(view_, [this](int id, int field) { return packet_.records.Cell(id, field); });
  order_ = std::move(order);
}

// The old data goes first, so any failure leaves the data set without records. The form is
// detected from the bytes, not from the name in source, which only prefixes error messages.
void TClientDataSet::ReadPacket(std::string bytes, const QString &source) {
  hasData_ = false;
  packet_ = TDataPacket();
  view_.clear();
  try {
    int valueCodePage = defaultCodePage_;
    TDataPacket packet;
    if (IsBinaryPacket(bytes)) {
      packet = ReadBinaryPacket(std::move(bytes), defaultCodePage_);
      // A locale with a known code page overrides the default one; a result of 0 leaves the
      // default in force.
      if (int lcidPage = CodePageOfLcid(packet.lcid))
        valueCodePage = lcidPage;
    } else if (IsXmlPacket(bytes)) {
      packet = ReadXmlPacket(bytes, defaultCodePage_, valueCodePage);
    } else {
      throw EPacketError(source.isEmpty() ? QStringLiteral("The data is %1").arg(QLatin1String(SNotAPacket))
                                          : QString::fromLatin1(SNotAPacket));
    }
    // The view must be computed before packet is moved away, and a damaged change log is thus
    // found while packet_ is still empty.
    view_ = CurrentView(packet);
    packet_ = std::move(packet);
    SetCodePage(valueCodePage);
  } catch (const EPacketError &error) {
    packet_ = TDataPacket();
    view_.clear();
    throw EPacketError(source.isEmpty() ? error.Message() : QStringLiteral("%1: %2").arg(source, error.Message()));
  }
  // Set before the definitions are touched, so that OnUpdate, which reads only without data,
  // cannot start a second read.
  hasData_ = true;
  FieldDefsFromPacket();
}

void TClientDataSet::FieldDefsFromPacket() {
  TFieldDefs &defs = FieldDefs();
  defs.Clear();
  for (const TPacketField &field : packet_.fields) {
    TFieldDef &def = defs.Add(field.name, field.dataType, FieldSizeOfPacket(field.dataType, field.type));
    // Without a stated width the precision follows from the cell size, two digits for each byte
    // after the first two: a size of 34 gives 64.
    if (field.dataType == ftBCD || field.dataType == ftFMTBcd)
      def.Precision = field.type.width > 0 ? field.type.width : 2 * (field.type.layout.size - 2);
    def.Required = field.attributes & faRequired;
    def.ReadOnly = field.attributes & faReadOnly;
    def.Hidden = field.attributes & faHidden;
  }
  defs.SetUpdated(true);
}

// Closing comes first because ReadPacket replaces the records an open data set is showing. Open
// then finds hasData_ set and does not go to the file.
void TClientDataSet::LoadFromBytes(std::string bytes) {
  Close();
  ReadPacket(std::move(bytes), QString());
  Open();
}

// fileName_ keeps its value; the name given here serves only this load.
void TClientDataSet::LoadFromFile(const QString &fileName) {
  Close();
  ReadPacket(ReadFileBytes(fileName), fileName);
  Open();
}

void TClientDataSet::LoadFromStream(TStream &stream) {
  // Reads from the current position to the end: a stream of 100 bytes at position 40 yields 60.
  std::string bytes(std::size_t(stream.Size() - stream.Position()), '\0');
  stream.ReadBuffer(bytes.data(), Int64(bytes.size()));
  LoadFromBytes(std::move(bytes));
}

// Both XML formats lead to the same UTF-8 writer, and a closed data set is refused.
std::string TClientDataSet::SaveToBytes(TDataPacketFormat format) const {
  CheckActive();
  return format == dfBinary ? WriteBinaryPacket(packet_, view_, CodePage())
                            : WriteXmlPacket(packet_, view_, CodePage());
}

void TClientDataSet::SaveToFile(const QString &fileName) {
  SaveToFile(fileName, fileName.endsWith(".xml", Qt::CaseInsensitive) ? dfXMLUTF8 : dfBinary);
}

void TClientDataSet::SaveToFile(const QString &fileName, TDataPacketFormat format) {
  // The whole packet is built before the file function is called, so an error in encoding leaves
  // the target untouched.
  WriteFileBytesSafely(fileName, SaveToBytes(format));
}

void TClientDataSet::SaveToStream(TStream &stream, TDataPacketFormat format) const {
  std::string bytes = SaveToBytes(format);
  stream.WriteBuffer(bytes.data(), Int64(bytes.size()));
}

void TClientDataSet::CreateDataSet() {
  Close();
  TDataPacket packet;
  // The locale is the one thing carried over from the old packet, so SetLcid may be called before
  // this method.
  packet.lcid = packet_.lcid;
  for (int i = 0; i < FieldDefs().Count(); ++i) {
    const TFieldDef &def = FieldDefs().Items(i);
    TPacketField field;
    field.name = def.Name;
    field.type = PacketTypeOf(def.DataType, def.Size, def.Precision);
    field.dataType = def.DataType;
    // An auto-increment field is marked read-only even if its definition does not say so.
    field.attributes = std::uint16_t((def.Required ? faRequired : 0) | (def.ReadOnly || def.DataType == ftAutoInc ? faReadOnly : 0) |
                                     (def.Hidden ? faHidden : 0));
    packet.fields.push_back(field);
  }
  packet.records.Reset(int(packet.fields.size()));
  if (int lcidPage = CodePageOfLcid(packet.lcid))
    SetCodePage(lcidPage);
  packet_ = std::move(packet);
  view_.clear();
  // Must be set before Open, or InternalOpen would try to read a file or complain that there is no
  // packet.
  hasData_ = true;
  FieldDefs().SetUpdated(true);
  Open();
}

// The packet's own layout wins, since the cells are stored that way; the layout derived from the
// definition serves fields the packet does not have.
TFieldLayout TClientDataSet::LayoutOf(const TFieldDef &def) const {
  const int index = FieldDefs().IndexOf(def.Name);
  return index >= 0 && index < int(packet_.fields.size()) ? packet_.fields[std::size_t(index)].type.layout
                                                          : PacketTypeOf(def.DataType, def.Size, def.Precision).layout;
}

// Without a recordId a new record is added, and its index is returned as the id. Values are
// matched to fields by position, and a missing value stores a null.
int TClientDataSet::InternalPost(std::optional<int> recordId, const std::vector<std::optional<std::string>> &values) {
  TRecordStore &store = packet_.records;
  const int record = recordId ? *recordId : store.AddRecord(0);
  for (std::size_t f = 0; f < values.size(); ++f) {
    if (values[f])
      store.SetCell(record, int(f), *values[f]);
    else
      store.SetCellNull(record, int(f));
  }
  // An edited record keeps its place in the natural order, and a new one goes to the end.
  if (!recordId)
    view_.push_back(record);
  // The cells must be written by now, because Place reads the keys from the store through the
  // callback.
  if (order_)
    order_->Place(record, [this](int id, int field) { return packet_.records.Cell(id, field); });
  return record;
}

void TClientDataSet::InternalDelete(int recordId) {
  view_.erase(std::remove(view_.begin(), view_.end(), recordId), view_.end());
  // The record stays in the store under its deleted status, so the ids of the others do not shift.
  packet_.records.SetStatus(recordId, rsDeleted);
  if (order_)
    order_->Remove(recordId);
}
