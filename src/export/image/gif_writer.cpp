// The GIF89a writer and its LZW coder (variable code width from 9 to 12 bits,
// a 5003-entry hash of prefix and pixel, the table cleared when it is full).
#include "export/image/gif_writer.h"

#include "export/export_file.h"

#include "platform/graphics/bitmap.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

#include <QImage>
#include <array>
#include <vector>

namespace {

// Encodes a picture as a GIF in memory and hands the finished bytes to a stream or a file. The
// picture is reduced to palette indexes, the coder turns runs of indexes into codes, and the
// packer joins the codes into bytes and length-prefixed blocks. The coder and packer append to the
// same byte array as the header, so they have to run exactly between the image header and the
// closing bytes. A coder serves one picture, since Encode does not reset its code counter or width
// at the start.
constexpr int HashSize = 5003;
constexpr int HashShift = 4;
constexpr int MaxBits = 12;
constexpr int MaxMaxCode = 1 << MaxBits;
constexpr int InitialBits = 9;
constexpr int ClearCode = 256;
constexpr int EndCode = 257;

void PutWord(QByteArray &out, int value) {
  out += char(value & 0xFF);
  out += char((value >> 8) & 0xFF);
}

// Packs codes least significant bit first into sub-blocks of at most 254 bytes.
class TCodePacker {
public:
  explicit TCodePacker(QByteArray &out) : out_(out) {}

  void Put(int code, int bits) {
    // Fewer than 8 bits remain from the call before, so with a 12-bit code at most 19 of the 32
    // bits are in use.
    accumulator_ |= std::uint32_t(code) << count_;
    count_ += bits;
    while (count_ >= 8) {
      AddByte(char(accumulator_ & 0xFF));
      accumulator_ >>= 8;
      count_ -= 8;
    }
  }
  void Finish() {
    // The last bits are filled up with zeros to a whole byte.
    if (count_ > 0)
      AddByte(char(accumulator_ & 0xFF));
    accumulator_ = 0;
    count_ = 0;
    FlushBlock();
  }

private:
  void AddByte(char byte) {
    block_[std::size_t(blockLength_++)] = byte;
    if (blockLength_ == 254)
      FlushBlock();
  }
  void FlushBlock() {
    // A block of length 0 would end the image data, so an empty one is never written.
    if (blockLength_ == 0)
      return;
    out_ += char(blockLength_);
    out_.append(block_.data(), blockLength_);
    blockLength_ = 0;
  }

  QByteArray &out_;
  std::uint32_t accumulator_ = 0;
  int count_ = 0;
  std::array<char, 254> block_{};
  int blockLength_ = 0;
};

class TLzwCoder {
public:
  explicit TLzwCoder(QByteArray &out) : packer_(out), hashCodes_(HashSize), codes_(HashSize) {}

  void Encode(const QImage &indexed) {
    // Fills the slots with -1. The initial 0 would look like the stored pair of pixel 0 and prefix
    // 0.
    ClearHash();
    Output(ClearCode);
    bool first = true;
    int prefix = 0;
    for (int y = 0; y < indexed.height(); ++y) {
      const uchar *row = indexed.constScanLine(y);
      for (int x = 0; x < indexed.width(); ++x) {
        const int pixel = row[x];
        if (first) {
          prefix = pixel;
          first = false;
          continue;
        }
        // The prefix is below 4096, so pixel and prefix share no bits and each pair has its own
        // key: pixel 2 after prefix 5 gives 8197.
        const long fcode = (long(pixel) << MaxBits) + prefix;
        // Both operands are below 4096, so the index lies inside the table of 5003.
        int i = (pixel << HashShift) ^ prefix;
        bool found = false;
        if (hashCodes_[std::size_t(i)] == fcode) {
          prefix = codes_[std::size_t(i)];
          found = true;
        } else if (hashCodes_[std::size_t(i)] >= 0) {
          const int step = i == 0 ? 1 : HashSize - i;
          // Ends at the pair or at a free slot. The table holds at most 3838 pairs (codes 258 to
          // 4095), so a free slot exists, and the prime table size lets the fixed step reach it. A
          // new pair is then stored at that i.
          do {
            i -= step;
            if (i < 0)
              i += HashSize;
            if (hashCodes_[std::size_t(i)] == fcode) {
              prefix = codes_[std::size_t(i)];
              found = true;
              break;
            }
          } while (hashCodes_[std::size_t(i)] >= 0);
        }
        if (found)
          continue;
        // The string ending in this pixel is unknown: the known part goes out and the pixel starts
        // the next string.
        Output(prefix);
        prefix = pixel;
        if (freeCode_ < MaxMaxCode) {
          codes_[std::size_t(i)] = freeCode_++;
          hashCodes_[std::size_t(i)] = fcode;
        } else {
          // No code is left, so this pair is not stored and the table starts anew. The clear code
          // itself still goes out with 12 bits, because Output writes before it resets the width.
          ClearHash();
          freeCode_ = ClearCode + 2;
          clearPending_ = true;
          Output(ClearCode);
        }
      }
    }
    // The last string is still pending here; a picture without pixels has none.
    if (!first)
      Output(prefix);
    Output(EndCode);
    packer_.Finish();
  }

private:
  void ClearHash() { std::fill(hashCodes_.begin(), hashCodes_.end(), -1L); }

  void Output(int code) {
    packer_.Put(code, bits_);
    // The width grows once the next free code no longer fits; a clear code
    // starts again at 9 bits.
    if (freeCode_ > maxCode_ || clearPending_) {
      if (clearPending_) {
        bits_ = InitialBits;
        maxCode_ = (1 << bits_) - 1;
        clearPending_ = false;
      } else {
        ++bits_;
        // At 12 bits the limit is 4096, which freeCode_ can reach but not exceed, so the width
        // never becomes 13.
        maxCode_ = bits_ == MaxBits ? MaxMaxCode : (1 << bits_) - 1;
      }
    }
  }

  TCodePacker packer_;
  std::vector<long> hashCodes_;
  std::vector<int> codes_;
  int bits_ = InitialBits;
  int maxCode_ = (1 << InitialBits) - 1;
  int freeCode_ = ClearCode + 2;
  bool clearPending_ = false;
};

} // namespace

QByteArray EncodeGIF(const QImage &image) {
  // The sizes are written as two bytes each; 65536 would come out as 0.
  if (image.width() > 0xFFFF || image.height() > 0xFFFF)
    throw EConvertError(QStringLiteral("A GIF picture is at most 65535 pixels wide and high (%1 x %2)")
                            .arg(image.width())
                            .arg(image.height()));
  QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  QList<QRgb> palette = indexed.colorTable();
  // The header bytes are the same for every picture, so the colour table must always have 256
  // entries.
  palette.resize(256, qRgb(0, 0, 0));

  QByteArray out;
  out.reserve(800 + indexed.width() * indexed.height());
  out += "GIF89a";
  PutWord(out, indexed.width());
  PutWord(out, indexed.height());
  out += char(0xE7);
  out += char(0);
  out += char(0);
  for (QRgb color : palette) {
    out += char(qRed(color));
    out += char(qGreen(color));
    out += char(qBlue(color));
  }
  out += QByteArray("\x21\xF9\x04\x00\x00\x00\x00\x00", 8);
  // The explicit length keeps the final zero byte, and the 7 before the text has to match its
  // number of letters.
  out += QByteArray("\x21\xFE\x07Quillax\x00", 11);
  out += char(0x2C);
  PutWord(out, 0);
  PutWord(out, 0);
  PutWord(out, indexed.width());
  PutWord(out, indexed.height());
  out += char(0);
  out += char(8);
  TLzwCoder(out).Encode(indexed);
  out += char(0);
  out += char(0x3B);
  return out;
}

void WriteGIF(TStream &stream, TBitmap &bitmap) {
  // Encoded completely before the first write, so a picture that is too large raises with the
  // stream untouched.
  const QByteArray data = EncodeGIF(bitmap.Image());
  stream.WriteBuffer(data.constData(), data.size());
}

void SaveBitmapAsGIF(const QString &fileName, TBitmap &bitmap) {
  SaveExportFile(fileName, EncodeGIF(bitmap.Image()));
}
