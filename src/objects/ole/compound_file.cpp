// Reading compound files, bounds-checked.
#include "objects/ole/compound_file.h"

#include <QtEndian>

namespace qlx::ole {

namespace {

// Reads named streams out of a sector-based file held in memory. Open must succeed first: it
// checks the header, gathers the FAT, and through it reads the directory, the mini FAT and the
// mini stream into members that the const readers then share. ReadStream looks an entry up by name
// and follows its chain through whole sectors or through the mini stream, depending on its size.
// Sector does the range check for whole sectors, and the chain loops count their steps, so a chain
// that runs in a circle ends with an error.
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 MaxRegularSector = 0xFFFFFFFA;
constexpr int HeaderDifatEntries = 109;

quint32 U32(const QByteArray &data, qsizetype offset) {
  return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(data.constData()) + offset);
}

quint16 U16(const QByteArray &data, qsizetype offset) {
  return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(data.constData()) + offset);
}

} // namespace

std::optional<QByteArray> TCompoundFile::Sector(quint32 index) const {
  // The header takes the place of one sector, so with 512-byte sectors index 2 starts at 3 * 512 =
  // 1536. The 64-bit arithmetic keeps a large index from wrapping before the check below.
  const qint64 offset = (qint64(index) + 1) * sectorSize_;
  if (index > MaxRegularSector || offset + sectorSize_ > data_.size())
    return std::nullopt;
  return data_.mid(offset, sectorSize_);
}

bool TCompoundFile::Open(const QByteArray &data, QString &error) {
  data_ = data;
  if (data_.size() < 512 || !data_.startsWith(QByteArray(CompoundFileSignature, 8))) {
    error = QStringLiteral("not a compound file");
    return false;
  }
  const int sectorShift = U16(data_, 0x1E), miniShift = U16(data_, 0x20);
  if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6 || U16(data_, 0x1C) != 0xFFFE) {
    error = QStringLiteral("the compound file's header is not valid");
    return false;
  }
  sectorSize_ = 1 << sectorShift;
  miniSectorSize_ = 1 << miniShift;
  miniCutoff_ = U32(data_, 0x38);
  // Whole sectors after the header: 5120 bytes in 512-byte sectors give 10 - 1 = 9. The lower
  // bound of 0 covers a file shorter than one 4096-byte sector, where the result would be -1.
  const quint32 sectorCount = quint32(std::max<qint64>(0, data_.size() / sectorSize_ - 1));

  // The FAT sectors: 109 in the header, the rest in the DIFAT chain.
  std::vector<quint32> fatSectors;
  const quint32 fatCount = U32(data_, 0x2C);
  if (fatCount > sectorCount) {
    error = QStringLiteral("the compound file has more FAT sectors than sectors");
    return false;
  }
  for (int i = 0; i < HeaderDifatEntries && fatSectors.size() < fatCount; ++i)
    fatSectors.push_back(U32(data_, 0x4C + 4 * i));
  quint32 difat = U32(data_, 0x44);
  // Skipped when the header's entries were enough, so difat is not looked at in that case.
  for (quint32 steps = 0; fatSectors.size() < fatCount; ++steps) {
    const std::optional<QByteArray> sector = Sector(difat);
    if (!sector || steps > sectorCount) {
      error = QStringLiteral("the compound file's DIFAT chain is broken");
      return false;
    }
    // The last number of a DIFAT sector links to the next one: a 512-byte sector holds 127 FAT
    // sector numbers and the link at byte 508.
    const int perSector = sectorSize_ / 4 - 1;
    for (int i = 0; i < perSector && fatSectors.size() < fatCount; ++i)
      fatSectors.push_back(U32(*sector, 4 * i));
    difat = U32(*sector, 4 * perSector);
  }
  fat_.clear();
  for (quint32 index : fatSectors) {
    const std::optional<QByteArray> sector = Sector(index);
    if (!sector) {
      error = QStringLiteral("a FAT sector lies outside the compound file");
      return false;
    }
    for (int i = 0; i < sectorSize_ / 4; ++i)
      fat_.push_back(U32(*sector, 4 * i));
  }

  // ReadChain follows fat_, so the FAT has to be complete by now. Size 0 is passed because the
  // directory is read up to its end marker.
  const std::optional<QByteArray> directory = ReadChain(U32(data_, 0x30), 0, error);
  if (!directory)
    return false;
  entries_.clear();
  for (qsizetype offset = 0; offset + 128 <= directory->size(); offset += 128) {
    TEntry entry;
    // The byte count includes the closing zero: 22 bytes give 22 / 2 - 1 = 10 characters. The cap
    // of 64 keeps the name out of the fields behind it, and a count of 0 gives an empty name
    // instead of -1.
    const int nameBytes = std::min<int>(U16(*directory, offset + 64), 64);
    entry.name = QString::fromUtf16(reinterpret_cast<const char16_t *>(directory->constData() + offset),
                                    std::max(0, nameBytes / 2 - 1));
    entry.type = static_cast<unsigned char>((*directory)[offset + 66]);
    entry.start = U32(*directory, offset + 116);
    entry.size = U32(*directory, offset + 120);
    if (sectorSize_ == 4096)
      entry.size |= quint64(U32(*directory, offset + 124)) << 32;
    entries_.push_back(entry);
  }
  if (entries_.empty() || entries_.front().type != 5) {
    error = QStringLiteral("the compound file has no root entry");
    return false;
  }

  miniFat_.clear();
  if (U32(data_, 0x40) > 0) {
    const std::optional<QByteArray> miniFat = ReadChain(U32(data_, 0x3C), 0, error);
    if (!miniFat)
      return false;
    for (qsizetype i = 0; i + 4 <= miniFat->size(); i += 4)
      miniFat_.push_back(U32(*miniFat, i));
  }
  miniStream_.clear();
  // The root entry's chain holds the mini stream, the shared store that ReadMiniChain cuts small
  // streams from.
  if (entries_.front().size > 0) {
    const std::optional<QByteArray> mini = ReadChain(entries_.front().start, entries_.front().size, error);
    if (!mini)
      return false;
    miniStream_ = *mini;
  }
  return true;
}

// A chain of sectors; size 0 reads to the end of the chain.
std::optional<QByteArray> TCompoundFile::ReadChain(quint32 start, quint64 size, QString &error) const {
  if (size > quint64(data_.size())) {
    error = QStringLiteral("a stream is larger than the compound file");
    return std::nullopt;
  }
  QByteArray result;
  quint32 sector = start;
  for (size_t steps = 0; sector != EndOfChain; ++steps) {
    const std::optional<QByteArray> bytes = Sector(sector);
    // The sector needs a FAT entry as well as bytes, since its successor is read from
    // fat_[sector]. A chain without repeats cannot visit more than fat_.size() sectors.
    if (!bytes || steps > fat_.size() || sector >= fat_.size()) {
      error = QStringLiteral("a sector chain of the compound file is broken");
      return std::nullopt;
    }
    result += *bytes;
    // The rest of the chain is not followed once enough is read: 1000 bytes take two 512-byte
    // sectors, and the 1024 bytes are cut to 1000 at the end.
    if (size > 0 && quint64(result.size()) >= size)
      break;
    sector = fat_[sector];
  }
  if (size > 0 && quint64(result.size()) < size) {
    error = QStringLiteral("a stream of the compound file is truncated");
    return std::nullopt;
  }
  return size > 0 ? result.left(qsizetype(size)) : result;
}

std::optional<QByteArray> TCompoundFile::ReadMiniChain(quint32 start, quint64 size, QString &error) const {
  QByteArray result;
  quint32 sector = start;
  for (size_t steps = 0; quint64(result.size()) < size; ++steps) {
    // Mini sectors count from the start of miniStream_ with no header before them, so sector 3
    // starts at 3 * 64 = 192.
    const qint64 offset = qint64(sector) * miniSectorSize_;
    if (sector == EndOfChain || sector >= miniFat_.size() || steps > miniFat_.size() ||
        offset + miniSectorSize_ > miniStream_.size()) {
      error = QStringLiteral("a mini stream chain of the compound file is broken");
      return std::nullopt;
    }
    result += miniStream_.mid(offset, miniSectorSize_);
    sector = miniFat_[sector];
  }
  return result.left(qsizetype(size));
}

std::vector<QString> TCompoundFile::StreamNames() const {
  std::vector<QString> names;
  for (const TEntry &entry : entries_)
    if (entry.type == 2)
      names.push_back(entry.name);
  return names;
}

std::optional<QByteArray> TCompoundFile::ReadStream(const QString &name, QString &error) const {
  // The first stream of that name in directory order wins, whichever storage it belongs to. An
  // unknown name returns nothing and leaves error untouched.
  for (const TEntry &entry : entries_) {
    if (entry.type != 2 || entry.name != name)
      continue;
    if (entry.size == 0)
      return QByteArray();
    return entry.size < miniCutoff_ ? ReadMiniChain(entry.start, entry.size, error)
                                    : ReadChain(entry.start, entry.size, error);
  }
  return std::nullopt;
}

} // namespace qlx::ole
