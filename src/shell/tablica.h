// TqlxTablica: one sample table of the shell — a client data set in memory
// with a data source for grids and a report data set over it, by whose user
// name templates and the designer find the table. A plain object: it owns its
// three parts and frees them itself.
#pragma once

#include "objects/db/db_data_set.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"

#include <QString>
#include <memory>

class TStream;

class TqlxTablica {
public:
  // An empty table with one integer field "dummy".
  static std::unique_ptr<TqlxTablica> Create();
  // A copy of the structure and records of source.
  static std::unique_ptr<TqlxTablica> CreateFromDataSet(const TClientDataSet &source);
  // The packet file (binary or XML), named after the file; raises EFOpenError,
  // EPacketError (its message begins with the path) or EComponentError (a base
  // name that is no identifier).
  static std::unique_ptr<TqlxTablica> CreateFromFile(const QString &path);
  // The packet in stream; an empty stream leaves the data set without fields.
  static std::unique_ptr<TqlxTablica> CreateFromStream(TStream &stream);

  ~TqlxTablica();
  TqlxTablica(const TqlxTablica &) = delete;
  TqlxTablica &operator=(const TqlxTablica &) = delete;

  const QString &Name() const { return name_; }
  // Names the adapter too; a name that is no identifier raises EComponentError
  // and leaves both names as they were.
  void SetName(const QString &value);
  // Names the table by the data-set name a template uses, which may hold
  // blanks or other characters no component name can: the adapter's component
  // name is value with each of those made "_", its user name value itself.
  void SetDataSetName(const QString &value);
  const QString &FileName() const { return fileName_; }
  // Stores the path and takes its file name without folder and extension as Name.
  void SetFileName(const QString &path);

  // Whether the fields or records differ from what the table held when it was
  // made, loaded or last marked saved.
  bool Modified() const;
  void MarkSaved();

  TqlxDBDataset *DBDataset() const { return dbDataset_.get(); }
  TClientDataSet *CDS() const { return cds_.get(); }
  TDataSource *DataSource() const { return dataSource_.get(); }

private:
  TqlxTablica();

  // The packet the table wrote when it was last marked saved.
  AnsiString Packet() const;

  QString name_;
  QString fileName_;
  AnsiString savedPacket_;
  // Declared so that they are freed adapter first, then the data set, then the source.
  std::unique_ptr<TDataSource> dataSource_;
  std::unique_ptr<TClientDataSet> cds_;
  std::unique_ptr<TqlxDBDataset> dbDataset_;
};
