// A small compound file writer for the tests.
#include "compound_file_builder.h"

#include <QtEndian>

namespace qlx::test {

namespace {

constexpr quint32 FreeSector = 0xFFFFFFFF, EndOfChain = 0xFFFFFFFE, FatSector = 0xFFFFFFFD, NoStream = 0xFFFFFFFF;

// Overwrites four bytes in place without a bounds check, so the buffer must already reach offset +
// 4.
void Put32(QByteArray &data, qsizetype offset, quint32 value) {
  qToLittleEndian(value, reinterpret_cast<uchar *>(data.data()) + offset);
}

void Put16(QByteArray &data, qsizetype offset, quint16 value) {
  qToLittleEndian(value, reinterpret_cast<uchar *>(data.data()) + offset);
}

void Append32(QByteArray &data, quint32 value) {
  data.append(4, '\0');
  Put32(data, data.size() - 4, value);
}

// Names are cut to 31 UTF-16 units, which leaves room in the 64-byte name field for the
// terminating zero that the initial fill supplies.
QByteArray Entry(const QString &name, int type, quint32 child, quint32 right, quint32 start, quint32 size) {
  QByteArray entry(128, '\0');
  for (qsizetype i = 0; i < name.size() && i < 31; ++i)
    Put16(entry, 2 * i, name[i].unicode());
  // The length is in bytes and counts the terminator: "Root Entry" has 10 characters and gives 22.
  Put16(entry, 64, quint16((std::min<qsizetype>(name.size(), 31) + 1) * 2));
  entry[66] = char(type);
  entry[67] = 1; // black
  Put32(entry, 68, NoStream);
  Put32(entry, 72, right);
  Put32(entry, 76, child);
  Put32(entry, 116, start);
  Put32(entry, 120, size);
  return entry;
}

} // namespace

// Sector 0 is the FAT, sector 1 the directory, and the streams follow from sector 2. With one
// sector for each table, the root and at most three streams fit, and the FAT is limited to 128
// entries.
QByteArray BuildCompoundFile(const std::vector<std::pair<QString, QByteArray>> &streams) {
  QByteArray header(512, '\0');
  header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  Put16(header, 0x18, 0x3E);
  Put16(header, 0x1A, 3);
  Put16(header, 0x1C, 0xFFFE);
  Put16(header, 0x1E, 9);
  Put16(header, 0x20, 6);
  Put32(header, 0x2C, 1);          // FAT sectors
  Put32(header, 0x30, 1);          // first directory sector
  Put32(header, 0x38, 4096);       // mini stream cutoff
  Put32(header, 0x3C, EndOfChain); // no mini FAT
  Put32(header, 0x44, EndOfChain); // no DIFAT sectors
  for (int i = 0; i < 109; ++i)
    Put32(header, 0x4C + 4 * i, i == 0 ? 0 : FreeSector);

  std::vector<quint32> fat = {FatSector, EndOfChain};
  QByteArray directory = Entry("Root Entry", 5, streams.empty() ? NoStream : 1, NoStream, EndOfChain, 0);
  QByteArray data;
  for (size_t i = 0; i < streams.size(); ++i) {
    QByteArray bytes = streams[i].second;
    const quint32 size = quint32(bytes.size());
    // Every stream is zero-padded to whole sectors and to at least the 4096-byte cutoff, because
    // there is no mini FAT to hold shorter ones. 100 bytes take 8 sectors, 5000 take 10. The
    // directory size is raised to 4096 too, so a short stream reads back with its padding.
    bytes.append(std::max<qsizetype>(4096, (bytes.size() + 511) / 512 * 512) - bytes.size(), '\0');
    const quint32 start = quint32(fat.size());
    // Each entry names the sector after itself: a first stream of 8 sectors starts at 2, stores 3
    // to 9, then ends the chain.
    for (qsizetype s = 0; s < bytes.size() / 512; ++s)
      fat.push_back(s + 1 < bytes.size() / 512 ? quint32(fat.size() + 1) : EndOfChain);
    data += bytes;
    // Each stream is the right sibling of the one before; the root's child is the first.
    directory += Entry(streams[i].first, 2, NoStream, i + 1 < streams.size() ? quint32(i + 2) : NoStream,
                       start, std::max<quint32>(size, 4096));
  }
  directory.append(512 - directory.size() % 512, '\0');
  QByteArray fatSector;
  for (quint32 entry : fat)
    Append32(fatSector, entry);
  // Filling with 0xFF bytes makes the unused entries equal FreeSector.
  fatSector.append(512 - fatSector.size(), '\xFF');
  return header + fatSector + directory.left(512) + data;
}

QByteArray DibPresentation(int width, int height, QRgb color, int himetricWidth, int himetricHeight) {
  QByteArray dib(40, '\0');
  Put32(dib, 0, 40);
  Put32(dib, 4, quint32(width));
  Put32(dib, 8, quint32(height));
  Put16(dib, 12, 1);
  Put16(dib, 14, 24);
  // DIB rows are padded to a multiple of four bytes: width 3 needs 9 bytes and takes 12.
  const int stride = (width * 3 + 3) / 4 * 4;
  for (int y = 0; y < height; ++y) {
    QByteArray row;
    for (int x = 0; x < width; ++x)
      row += QByteArray(1, char(qBlue(color))) + char(qGreen(color)) + char(qRed(color));
    row.append(stride - row.size(), '\0');
    dib += row;
  }
  return PresentationStream(8, dib, himetricWidth, himetricHeight);
}

// Ten little-endian 32-bit fields, 40 bytes, precede the data. The last holds the unpadded data
// length, which still marks the end after BuildCompoundFile adds zeros.
QByteArray PresentationStream(quint32 clipboardFormat, const QByteArray &data, int himetricWidth,
                              int himetricHeight) {
  QByteArray stream;
  for (quint32 value : {0xFFFFFFFFu, clipboardFormat, 4u, 1u, 0xFFFFFFFFu, 2u, 0u, quint32(himetricWidth),
                        quint32(himetricHeight), quint32(data.size())})
    Append32(stream, value);
  return stream + data;
}

} // namespace qlx::test
