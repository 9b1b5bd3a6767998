// Sample tables: creation from packets, names and the parts' links.
#include "shell/tablica.h"

#include "platform/db/db_errors.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_utils.h"

#include <QDir>
#include <QFileInfo>

TqlxTablica::TqlxTablica()
    : dataSource_(std::make_unique<TDataSource>(nullptr)), cds_(std::make_unique<TClientDataSet>(nullptr)),
      dbDataset_(std::make_unique<TqlxDBDataset>(nullptr)) {
  dbDataset_->SetDataSet(cds_.get());
  dataSource_->SetDataSet(cds_.get());
}

TqlxTablica::~TqlxTablica() {
  dbDataset_.reset();
  cds_.reset();
  dataSource_.reset();
}

std::unique_ptr<TqlxTablica> TqlxTablica::Create() {
  std::unique_ptr<TqlxTablica> table(new TqlxTablica);
  table->cds_->FieldDefs().Add("dummy", ftInteger);
  table->cds_->CreateDataSet();
  table->MarkSaved();
  return table;
}

std::unique_ptr<TqlxTablica> TqlxTablica::CreateFromDataSet(const TClientDataSet &source) {
  // An XML packet in UTF-8: a binary one holds field names in the code page,
  // which may lack some of their characters.
  TMemoryStream stream;
  source.SaveToStream(stream, dfXMLUTF8);
  return CreateFromStream(stream);
}

std::unique_ptr<TqlxTablica> TqlxTablica::CreateFromFile(const QString &path) {
  TFileStream stream(path, fmOpenRead | fmShareDenyNone);
  std::unique_ptr<TqlxTablica> table;
  try {
    table = CreateFromStream(stream);
  } catch (const EPacketError &error) {
    // Several files may be chosen at once: the message says which one is no packet.
    throw EPacketError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error.Message()));
  }
  table->SetFileName(path);
  return table;
}

std::unique_ptr<TqlxTablica> TqlxTablica::CreateFromStream(TStream &stream) {
  std::unique_ptr<TqlxTablica> table(new TqlxTablica);
  if (stream.Size() > 0) {
    stream.SetPosition(0);
    table->cds_->Close();
    table->cds_->LoadFromStream(stream);
    table->cds_->Open();
  }
  table->MarkSaved();
  return table;
}

AnsiString TqlxTablica::Packet() const {
  // A data set without fields writes no packet; it has nothing to lose either.
  if (!cds_->Active())
    return {};
  TMemoryStream stream;
  cds_->SaveToStream(stream, dfBinary);
  return stream.Bytes();
}

bool TqlxTablica::Modified() const { return Packet() != savedPacket_; }

void TqlxTablica::MarkSaved() { savedPacket_ = Packet(); }

void TqlxTablica::SetName(const QString &value) {
  dbDataset_->SetName(value);
  name_ = value;
}

void TqlxTablica::SetDataSetName(const QString &value) {
  if (IsValidIdent(value))
    return SetName(value);
  QString ident = value;
  for (QChar &c : ident)
    if (c.unicode() >= 128 || !(c.isLetterOrNumber() || c == u'_'))
      c = u'_';
  if (ident.isEmpty() || ident[0].isDigit())
    ident.prepend(u'_');
  // The user name first: a blank one raises before anything changed.
  dbDataset_->SetUserName(value);
  dbDataset_->SetName(ident);
  name_ = value;
}

void TqlxTablica::SetFileName(const QString &path) {
  fileName_ = path;
  SetName(QFileInfo(path).completeBaseName());
}
