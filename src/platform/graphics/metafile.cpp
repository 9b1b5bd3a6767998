// TMetafile: header checks, record walks, size from the header, placeholder.
#include "platform/graphics/metafile.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic_data.h"
#include "platform/graphics/metafile_player.h"
#include "platform/graphics/metafile_recording.h"
#include "platform/rtl/property_metadata.h"

#include <algorithm>
#include <cstring>

namespace {

// Holds a metafile either as file bytes in data_ or as a canvas's drawing in recording_; loading
// drops the recording and StartRecording clears the bytes. A load runs through Parse, which picks
// the format by the first four bytes, takes the size from the header and walks the records, and
// the members change only once that and the reading have succeeded. SetSize rewrites the header
// inside data_ along with width_ and height_, so the bytes can be saved as they stand. Draw plays
// whichever form is present.
constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr quint32 EmfSignature = 0x464D4520; // " EMF"
constexpr int PlaceableHeaderSize = 22;
constexpr int WmfHeaderSize = 18;
constexpr int EmfMinimumHeaderSize = 88;
constexpr quint32 EMR_HEADER = 1;
constexpr quint32 EMR_EOF = 14;
constexpr int HundredthMillimetresPerInch = 2540;

[[noreturn]] void MetafileFail(const QString &why) { throw EInvalidGraphic("Metafile is not valid: " + why); }

using qlx::graphics::LittleEndian16;
using qlx::graphics::LittleEndian32;
using qlx::graphics::PutLittleEndian16;
using qlx::graphics::PutLittleEndian32;
using TInput = qlx::graphics::TBoundedInput;

qint32 MetafileS32(const uchar *p) { return qint32(LittleEndian32(p)); }

// a * b / c rounded half away from zero, as the platform's MetafileMulDiv.
long long MetafileMulDiv(long long a, long long b, long long c) {
  long long product = a * b;
  long long half = c / 2;
  return product >= 0 ? (product + half) / c : -((-product + half) / c);
}

// Takes long long so that the range is checked before the value is narrowed to int.
int CheckedPixels(long long pixels, const char *what) {
  if (pixels < 0 || pixels > MaxDeviceCoordinate)
    MetafileFail(QStringLiteral("the %1 of %2 pixels is out of range").arg(QLatin1String(what)).arg(pixels));
  return int(pixels);
}

// XOR of the ten 16-bit words in bytes 0 to 19 of the placeable header; the stored checksum
// follows them at byte 20 and is not part of the sum.
quint16 AldusChecksum(const uchar *header) {
  quint16 sum = 0;
  for (int i = 0; i < 10; ++i)
    sum ^= LittleEndian16(header + 2 * i);
  return sum;
}

struct TParsed {
  // The length the header declares, which may be less than the data available.
  Int64 length = 0;
  bool enhanced = false;
  int width = 0;
  int height = 0;
};

const uchar *MetafileBytes(const AnsiString &s) { return reinterpret_cast<const uchar *>(s.data()); }

void SizeFromEmfFrame(const uchar *header, TParsed &parsed) {
  // The frame is left, top, right, bottom at bytes 24, 28, 32 and 36. Widening before the
  // subtraction keeps two extreme 32-bit edges from overflowing. At 96 pixels per inch a frame
  // 2540 wide, one inch, gives 96 pixels.
  const long long width = (long long)MetafileS32(header + 32) - MetafileS32(header + 24);
  const long long height = (long long)MetafileS32(header + 36) - MetafileS32(header + 28);
  parsed.width = CheckedPixels(MetafileMulDiv(width, ScreenPixelsPerInch, HundredthMillimetresPerInch), "width");
  parsed.height = CheckedPixels(MetafileMulDiv(height, ScreenPixelsPerInch, HundredthMillimetresPerInch), "height");
}

void SizeFromPlaceableBox(const uchar *header, TParsed &parsed) {
  const int inch = LittleEndian16(header + 14);
  // The units per inch are the divisor below, so 0 has to be refused first.
  if (inch == 0)
    MetafileFail(QStringLiteral("the placeable header gives 0 units per inch"));
  // Box edges are signed 16-bit values, hence the qint16 casts. With 1440 units per inch, a box
  // from -1440 to 1440 is 2880 wide and gives 192 pixels at 96 per inch.
  const long long width = (long long)qint16(LittleEndian16(header + 10)) - qint16(LittleEndian16(header + 6));
  const long long height = (long long)qint16(LittleEndian16(header + 12)) - qint16(LittleEndian16(header + 8));
  parsed.width = CheckedPixels(MetafileMulDiv(width, ScreenPixelsPerInch, inch), "width");
  parsed.height = CheckedPixels(MetafileMulDiv(height, ScreenPixelsPerInch, inch), "height");
}

TParsed ParseEmf(TInput &input) {
  TParsed parsed;
  parsed.enhanced = true;
  AnsiString header = input.Read(0, EmfMinimumHeaderSize, QStringLiteral("the EMF header"));
  const uchar *h = MetafileBytes(header);
  if (LittleEndian32(h) != EMR_HEADER || LittleEndian32(h + 40) != EmfSignature)
    MetafileFail(QStringLiteral("the data does not start with an EMF header"));
  const quint32 headerSize = LittleEndian32(h + 4), total = LittleEndian32(h + 48);
  if (headerSize < EmfMinimumHeaderSize || headerSize % 4 != 0 || total < headerSize)
    MetafileFail(QStringLiteral("header size %1 and file size %2 do not fit").arg(headerSize).arg(total));
  // From here on total bounds the walk, so the records have to end inside the declared size even
  // when more data follows.
  if (Int64(total) > input.Size())
    MetafileFail(QStringLiteral("the header gives %1 bytes, but the data has %2").arg(total).arg(input.Size()));
  SizeFromEmfFrame(h, parsed);
  Int64 at = headerSize;
  for (;;) {
    if (Int64(total) - at < 8)
      MetafileFail(QStringLiteral("the records end at byte %1 without an end-of-file record").arg(at));
    AnsiString record = input.Read(at, 8, QStringLiteral("a record header"));
    const quint32 type = LittleEndian32(MetafileBytes(record)), size = LittleEndian32(MetafileBytes(record) + 4);
    // A size of at least 8 moves the walk forward each time, so a record of size 0 cannot loop
    // forever. Comparing with the bytes left, in 64 bits, avoids an overflow in at + size.
    if (size < 8 || size % 4 != 0 || Int64(size) > Int64(total) - at)
      MetafileFail(QStringLiteral("the record of type %1 at byte %2 has the size %3").arg(type).arg(at).arg(size));
    at += size;
    if (type == EMR_EOF)
      break;
  }
  parsed.length = total;
  return parsed;
}

TParsed ParsePlaceableWmf(TInput &input) {
  TParsed parsed;
  AnsiString header = input.Read(0, PlaceableHeaderSize + WmfHeaderSize, QStringLiteral("the placeable and WMF headers"));
  const uchar *h = MetafileBytes(header);
  if (LittleEndian32(h) != PlaceableKey)
    MetafileFail(QStringLiteral("the data does not start with a placeable metafile header"));
  if (AldusChecksum(h) != LittleEndian16(h + 20))
    MetafileFail(QStringLiteral("the checksum of the placeable header does not match"));
  SizeFromPlaceableBox(h, parsed);
  const uchar *w = h + PlaceableHeaderSize;
  const int type = LittleEndian16(w), headerWords = LittleEndian16(w + 2), version = LittleEndian16(w + 4);
  const Int64 words = LittleEndian32(w + 6);
  if ((type != 1 && type != 2) || headerWords != WmfHeaderSize / 2 || (version != 0x0100 && version != 0x0300))
    MetafileFail(QStringLiteral("unknown WMF header (type %1, size %2, version %3)").arg(type).arg(headerWords).arg(version, 0, 16));
  // The WMF header counts its size in 16-bit words and leaves out the 22 placeable bytes. The
  // smallest file has 12 words, 24 bytes: total is 46, the walk starts at byte 40, and the 6 bytes
  // left hold just the end record.
  const Int64 total = PlaceableHeaderSize + 2 * words;
  if (words * 2 < WmfHeaderSize || total > input.Size())
    MetafileFail(QStringLiteral("the header gives %1 words, but the data has %2 bytes").arg(words).arg(input.Size()));
  Int64 at = PlaceableHeaderSize + WmfHeaderSize;
  for (;;) {
    if (total - at < 6)
      MetafileFail(QStringLiteral("the records end at byte %1 without an end-of-file record").arg(at));
    AnsiString record = input.Read(at, 6, QStringLiteral("a record header"));
    // Record sizes are in words too, and include the 6-byte header; widening to Int64 before
    // doubling keeps a large count from wrapping.
    const Int64 size = Int64(LittleEndian32(MetafileBytes(record))) * 2;
    const int function = LittleEndian16(MetafileBytes(record) + 4);
    if (size < 6 || size > total - at)
      MetafileFail(QStringLiteral("the record of function %1 at byte %2 has %3 bytes").arg(function, 0, 16).arg(at).arg(size));
    at += size;
    if (function == 0)
      break;
  }
  parsed.length = total;
  return parsed;
}

// Data without the placeable key goes to ParseEmf, so a plain WMF lacking that header is refused
// there.
TParsed Parse(TStream &stream) {
  TInput input(stream, QStringLiteral("Metafile is not valid: "));
  AnsiString key = input.Read(0, 4, QStringLiteral("the first record"));
  return LittleEndian32(MetafileBytes(key)) == PlaceableKey ? ParsePlaceableWmf(input) : ParseEmf(input);
}

} // namespace

const TClassInfo &TMetafile::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TMetafile, TGraphic>("TMetafile");
  return info;
}

TMetafile::TMetafile() = default;

TMetafile::~TMetafile() = default;

int TMetafile::Width() const {
  // Uses the right edge rather than the width of the bounds, because the size counts from x = 0: a
  // drawing from 10 to 50 is 50 wide. One wholly left of 0 gives 0.
  return width_ == 0 && recording_ ? std::max(0, recording_->Bounds().Right) : width_;
}

int TMetafile::Height() const {
  return height_ == 0 && recording_ ? std::max(0, recording_->Bounds().Bottom) : height_;
}

bool TMetafile::Empty() const { return data_.empty() && (!recording_ || recording_->Empty()); }

// Leaves width_ and height_ alone, so a size set beforehand applies to the recording; a 0 lets
// Width or Height follow the recorded bounds.
std::shared_ptr<TMetafileRecording> TMetafile::StartRecording() {
  data_.clear();
  enhanced_ = false;
  recording_ = std::make_shared<TMetafileRecording>();
  Changed();
  return recording_;
}

void TMetafile::RefuseToSaveRecording() const {
  // An empty recording passes, and the metafile is then saved as an empty one.
  if (recording_ && !recording_->Empty())
    throw EInvalidGraphic(QStringLiteral("A metafile recorded by a canvas cannot be saved"));
}

// Passes the stored height_, not Height(), so that an unset height of a recording stays 0 and goes
// on following its bounds.
void TMetafile::SetWidth(int value) { SetSize(value, height_); }

void TMetafile::SetHeight(int value) { SetSize(width_, value); }

void TMetafile::SetSize(int width, int height) {
  if (width == width_ && height == height_)
    return;
  if (width < 0 || height < 0 || width > MaxDeviceCoordinate || height > MaxDeviceCoordinate)
    throw EInvalidGraphic(QStringLiteral("A metafile of %1 x %2 pixels cannot be made").arg(width).arg(height));
  if (!data_.empty()) {
    // The header is changed in a copy, so the exception below leaves the kept bytes and the size
    // as they were.
    AnsiString patched = data_;
    auto *h = reinterpret_cast<uchar *>(patched.data());
    if (enhanced_) {
      PutLittleEndian32(h + 32, quint32(MetafileS32(h + 24) + MetafileMulDiv(width, HundredthMillimetresPerInch, ScreenPixelsPerInch)));
      PutLittleEndian32(h + 36, quint32(MetafileS32(h + 28) + MetafileMulDiv(height, HundredthMillimetresPerInch, ScreenPixelsPerInch)));
    } else {
      const int inch = LittleEndian16(h + 14);
      const long long right = qint16(LittleEndian16(h + 6)) + MetafileMulDiv(width, inch, ScreenPixelsPerInch);
      const long long bottom = qint16(LittleEndian16(h + 8)) + MetafileMulDiv(height, inch, ScreenPixelsPerInch);
      // The box edges must fit a signed 16-bit field. With 1440 units per inch and left at 0, 2000
      // pixels need 30000 and fit, while 2200 need 33000 and are refused.
      if (right > 32767 || bottom > 32767)
        throw EInvalidGraphic(QStringLiteral("A metafile of %1 x %2 pixels does not fit its header (%3 units per inch)")
                                  .arg(width)
                                  .arg(height)
                                  .arg(inch));
      PutLittleEndian16(h + 10, quint32(right));
      PutLittleEndian16(h + 12, quint32(bottom));
      // Comes after both edges are written, since the checksum covers them; in the other order the
      // saved file would fail the check in ParsePlaceableWmf.
      PutLittleEndian16(h + 20, AldusChecksum(h));
    }
    data_ = std::move(patched);
  }
  width_ = width;
  height_ = height;
  Changed();
}

void TMetafile::Draw(TCanvas &canvas, const TRect &rect) {
  if (Empty() || rect.IsEmpty())
    return;
  if (recording_) {
    // The recording's area from (0, 0) to its size is the source that gets scaled into rect.
    recording_->Play(canvas, Rect(0, 0, Width(), Height()), rect);
    return;
  }
  if (!PlayMetafile(canvas, data_, rect))
    DrawMetafilePlaceholder(canvas, rect);
}

void DrawMetafilePlaceholder(TCanvas &canvas, const TRect &rect) {
  const TPenData pen = canvas.Pen()->Data();
  const TBrushData brush = canvas.Brush()->Data();
  const TBackgroundMode mode = canvas.BackgroundMode();
  TPenData grey;
  grey.color = clGray;
  canvas.Pen()->SetData(grey);
  canvas.Brush()->SetStyle(bsClear);
  canvas.Rectangle(rect);
  canvas.MoveTo(rect.Left, rect.Top);
  // The diagonals stay within rect, whose last column is Right - 1: for 0 to 100 they end at 99.
  canvas.LineTo(rect.Right - 1, rect.Bottom - 1);
  canvas.MoveTo(rect.Left, rect.Bottom - 1);
  canvas.LineTo(rect.Right - 1, rect.Top);
  canvas.Pen()->SetData(pen);
  canvas.Brush()->SetData(brush);
  canvas.SetBackgroundMode(mode);
}

void TMetafile::LoadFromStream(TStream &stream) {
  const Int64 start = stream.Position();
  TParsed parsed;
  AnsiString bytes;
  try {
    parsed = Parse(stream);
    // Parsing has moved the stream, so it goes back to the start and then reads exactly the
    // declared length, which leaves it just behind the metafile.
    stream.SetPosition(start);
    bytes.resize(std::size_t(parsed.length));
    stream.ReadBuffer(bytes.data(), parsed.length);
  } catch (...) {
    stream.SetPosition(start);
    throw;
  }
  recording_.reset();
  data_ = std::move(bytes);
  enhanced_ = parsed.enhanced;
  width_ = parsed.width;
  height_ = parsed.height;
  Changed();
}

void TMetafile::SaveToStream(TStream &stream) {
  RefuseToSaveRecording();
  stream.WriteString(data_);
}

void TMetafile::ReadData(TStream &stream) {
  AnsiString bytes = qlx::graphics::ReadSizedData(stream, QStringLiteral("Metafile"), true);
  if (bytes.empty()) {
    Assign(nullptr);
    return;
  }
  // The block is parsed from a stream of its own, so the walk cannot run on into the data after
  // it. Bytes in the block beyond the metafile's declared length are dropped.
  TMemoryStream data(std::move(bytes));
  LoadFromStream(data);
}

void TMetafile::WriteData(TStream &stream) {
  // Checked before anything is written, so a refused recording leaves no length field in the
  // stream.
  RefuseToSaveRecording();
  qlx::graphics::WriteSizedData(stream, data_, true);
}

void TMetafile::Assign(TPersistent *source) {
  if (!source || dynamic_cast<TMetafile *>(source)) {
    // The cast is valid because source is either null, which stays null, or was just found to be a
    // TMetafile.
    auto *metafile = static_cast<TMetafile *>(source);
    recording_ = metafile ? metafile->recording_ : nullptr;
    data_ = metafile ? metafile->data_ : AnsiString();
    enhanced_ = metafile && metafile->enhanced_;
    width_ = metafile ? metafile->width_ : 0;
    height_ = metafile ? metafile->height_ : 0;
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

const TClassInfo &TMetafileCanvas::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TMetafileCanvas, TCanvas>("TMetafileCanvas");
  return info;
}

namespace {

TMetafile &RequiredMetafile(TMetafile *metafile) {
  if (!metafile)
    throw EInvalidGraphic(QStringLiteral("A metafile canvas needs a metafile"));
  return *metafile;
}

} // namespace

TMetafileCanvas::TMetafileCanvas(TMetafile *metafile, int referenceDevice)
    : TCanvas(TMetafileRecording::CreateSurface(RequiredMetafile(metafile).StartRecording())),
      referenceDevice_(referenceDevice) {}

TMetafileCanvas::~TMetafileCanvas() = default;
