// TCompoundFile: a read-only reader of compound files (the structured
// storage an OLE container saves: sectors, a FAT, a mini stream and a
// directory of storages and streams). Every offset, chain and size is
// checked against the data, so truncated or hostile files give an error,
// never a read outside the bytes or an endless chain.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace qlx::ole {

// The signature a compound file starts with.
inline constexpr char CompoundFileSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

class TCompoundFile {
public:
  // Reads the header, the FAT, the mini FAT and the directory of data;
  // false with error set when they cannot be read.
  bool Open(const QByteArray &data, QString &error);

  // The names of the streams, in directory order.
  std::vector<QString> StreamNames() const;
  // The content of the named stream; nothing when there is no such stream or
  // its chain is broken (error set).
  std::optional<QByteArray> ReadStream(const QString &name, QString &error) const;

private:
  struct TEntry {
    QString name;
    int type = 0; // 1 storage, 2 stream, 5 root
    quint32 start = 0;
    quint64 size = 0;
  };

  std::optional<QByteArray> ReadChain(quint32 start, quint64 size, QString &error) const;
  std::optional<QByteArray> ReadMiniChain(quint32 start, quint64 size, QString &error) const;
  std::optional<QByteArray> Sector(quint32 index) const;

  QByteArray data_;
  int sectorSize_ = 512;
  int miniSectorSize_ = 64;
  quint32 miniCutoff_ = 4096;
  std::vector<quint32> fat_, miniFat_;
  std::vector<TEntry> entries_;
  QByteArray miniStream_;
};

} // namespace qlx::ole
