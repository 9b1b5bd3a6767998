// TClientDataSet: a data set held in memory, loaded from and saved to
// client-data-set packets, binary (.cds) or XML (.xml). Loading detects the form
// by content and shows the current view of the packet's change log; saving
// writes the current view as unmodified records, XML when the file name ends
// in ".xml", binary otherwise.
#pragma once

#include "platform/db/client_index.h"
#include "platform/db/data_packet.h"
#include "platform/db/data_set.h"

#include <memory>
#include <string>
#include <vector>

// Indexes order the records while the data set runs: the current one (IndexName)
// is the order navigation, grids and reports see. Saving writes the natural
// order.
//
// Both XML forms are written in UTF-8, which keeps every character; reading
// also takes 8-bit XML packets.
enum TDataPacketFormat { dfBinary, dfXML, dfXMLUTF8 };

class TClientDataSet : public TDataSet {
  QLX_CLASS_INFO(TClientDataSet)
public:
  explicit TClientDataSet(TComponent *owner);
  ~TClientDataSet() override;

  // Opening with a FileName and no records loads the file.
  const QString &FileName() const { return fileName_; }
  // A new name while closed drops the records, so the next Open reads the file.
  void SetFileName(const QString &value);
  // Code page of ANSI text in packets that name no locale.
  int DefaultCodePage() const { return defaultCodePage_; }
  void SetDefaultCodePage(int value) { defaultCodePage_ = value; }

  // Replaces the data with the packet and opens the data set. A file or bytes
  // that are not a packet, or a damaged packet, raise EPacketError and leave
  // the data set closed and empty.
  void LoadFromFile(const QString &fileName);
  void LoadFromBytes(std::string bytes);
  void LoadFromStream(TStream &stream);
  // Writes through a temporary file renamed over the target.
  void SaveToFile(const QString &fileName);
  void SaveToFile(const QString &fileName, TDataPacketFormat format);
  std::string SaveToBytes(TDataPacketFormat format) const;
  void SaveToStream(TStream &stream, TDataPacketFormat format = dfBinary) const;

  // Empty records with the fields of FieldDefs, opened.
  void CreateDataSet();
  // The locale written to and read from packets (0 for none).
  int Lcid() const { return packet_.lcid; }
  void SetLcid(int value) { packet_.lcid = value; }

  // Adds an index over fields (names separated by ";"), the fields named in
  // descFields running descending. Raises EDatabaseError for a name already
  // used, an empty field list, a field the data set does not have and a BLOB
  // field.
  void AddIndex(const QString &name, const QString &fields, TIndexOptions options,
                const QString &descFields = QString());
  // Drops the index; the natural order returns when it was the current one.
  void DeleteIndex(const QString &name);
  const std::vector<TIndexDef> &IndexDefs() const { return indexDefs_; }
  // The current index; empty for the natural order.
  const QString &IndexName() const { return indexName_; }
  // Makes the index of that name (ignoring case) current, the empty name the
  // natural order; the current record stays current. EDatabaseError for a
  // name no index has.
  void SetIndexName(const QString &value);

protected:
  void InternalOpen() override;
  void InternalClose() override;
  const std::vector<int> &RecordIds() const override { return order_ ? order_->Ids() : view_; }
  const char *RecordCell(int recordId, int fieldIndex) const override {
    return packet_.records.Cell(recordId, fieldIndex);
  }
  int InternalPost(std::optional<int> recordId, const std::vector<std::optional<std::string>> &values) override;
  void InternalDelete(int recordId) override;
  TFieldLayout LayoutOf(const TFieldDef &def) const override;

private:
  // Replaces the records with the packet in bytes; source names it in errors.
  void ReadPacket(std::string bytes, const QString &source);
  void FieldDefsFromPacket();
  const TIndexDef *FindIndex(const QString &name) const;
  // The record order of the current index over the records held; none for
  // the natural order.
  void BuildOrder();

  QString fileName_;
  TDataPacket packet_;
  std::vector<int> view_; // natural order
  std::vector<TIndexDef> indexDefs_;
  QString indexName_;
  std::unique_ptr<TRecordOrder> order_;
  bool hasData_ = false;
  int defaultCodePage_;
};
