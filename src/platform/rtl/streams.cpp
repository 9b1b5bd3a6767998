// Stream implementations: TStream helpers, TMemoryStream, TFileStream over POSIX files.
#include "platform/rtl/streams.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/temp_files.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Moves bytes between memory, files and strings on top of three primitives, Read, Write and Seek;
// the exact-size, copy and whole-content helpers are built from them. Read and Write may report a
// short count, which ReadBuffer and WriteBuffer turn into an exception. The memory stream keeps
// its bytes in one string with a position beside it, while the file stream leaves the position to
// the descriptor it owns and closes. The default Size finds the end by seeking there and back, so
// it needs a stream that can seek.
Int64 TStream::Size() {
  Int64 position = Seek(0, soCurrent);
  Int64 size = Seek(0, soEnd);
  Seek(position, soBeginning);
  return size;
}

void TStream::SetSize(Int64) { throw EStreamError("Stream does not support resizing"); }

void TStream::ReadBuffer(void *buffer, Int64 count) {
  if (count > 0 && Read(buffer, count) != count)
    throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void *buffer, Int64 count) {
  if (count > 0 && Write(buffer, count) != count)
    throw EWriteError("Stream write error");
}

Int64 TStream::CopyFrom(TStream &source, Int64 count) {
  if (count == 0) {
    // Size leaves the position where it found it, so the copy still starts at 0.
    source.SetPosition(0);
    count = source.Size();
  }
  const Int64 total = count;
  // The buffer holds at most 65537 bytes however large the source is: 100000 bytes go as one chunk
  // of 65537 and one of 34463.
  std::vector<char> buffer(std::min<Int64>(count, 65536) + 1);
  while (count > 0) {
    Int64 chunk = std::min<Int64>(count, Int64(buffer.size()));
    source.ReadBuffer(buffer.data(), chunk);
    WriteBuffer(buffer.data(), chunk);
    count -= chunk;
  }
  return total;
}

AnsiString TStream::ReadRemaining() {
  Int64 remaining = Size() - Position();
  AnsiString bytes;
  if (remaining <= 0)
    return bytes;
  bytes.resize(size_t(remaining));
  // Read may deliver less than Size promised, for instance when a file shrinks meanwhile, so the
  // string is cut to the bytes received.
  bytes.resize(size_t(Read(bytes.data(), remaining)));
  return bytes;
}

// --- TMemoryStream ---------------------------------------------------------

Int64 TMemoryStream::Read(void *buffer, Int64 count) {
  // Seek allows a position beyond the end; available is then negative and the read returns 0.
  Int64 available = Int64(data_.size()) - position_;
  if (count <= 0 || available <= 0)
    return 0;
  Int64 n = std::min(count, available);
  std::memcpy(buffer, data_.data() + position_, size_t(n));
  position_ += n;
  return n;
}

Int64 TMemoryStream::Write(const void *buffer, Int64 count) {
  if (count <= 0)
    return 0;
  // The data grows only when the write passes its end: with 3 bytes and position 5, writing 2
  // bytes gives a size of 7.
  Int64 end = position_ + count;
  if (end > Int64(data_.size()))
    data_.resize(size_t(end));
  std::memcpy(data_.data() + position_, buffer, size_t(count));
  position_ = end;
  return count;
}

Int64 TMemoryStream::Seek(Int64 offset, TSeekOrigin origin) {
  Int64 base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : Int64(data_.size());
  // A target before the start becomes 0, whereas a file stream raises EStreamError for it; there
  // is no upper limit.
  position_ = std::max<Int64>(0, base + offset);
  return position_;
}

void TMemoryStream::SetSize(Int64 size) {
  data_.resize(size_t(std::max<Int64>(0, size)));
  position_ = std::min(position_, Int64(data_.size()));
}

void TMemoryStream::Clear() {
  data_.clear();
  position_ = 0;
}

AnsiString TMemoryStream::TakeBytes() {
  AnsiString bytes = std::move(data_);
  // A moved-from string has no guaranteed content, so Clear makes it empty and resets the position
  // with it.
  Clear();
  return bytes;
}

void TMemoryStream::LoadFromStream(TStream &source) {
  source.SetPosition(0);
  data_ = source.ReadRemaining();
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const QString &fileName) {
  data_ = ReadFileBytes(fileName);
  position_ = 0;
}

void TMemoryStream::SaveToStream(TStream &destination) {
  // Writes the whole content whatever position_ is, and leaves position_ alone.
  destination.WriteBuffer(data_.data(), Int64(data_.size()));
}

void TMemoryStream::SaveToFile(const QString &fileName) { WriteFileBytesSafely(fileName, data_); }

// --- TFileStream -----------------------------------------------------------

static QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

TFileStream::TFileStream(const QString &fileName, unsigned mode) : fileName_(fileName) {
  const QByteArray path = QFile::encodeName(fileName);
  // Creation must be tested first: the access bits of fmCreate are 0, so the switch below would
  // take it for a read-only open.
  if (mode == fmCreate || (mode & 0xFF00) == fmCreate) {
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0)
      throw EFCreateError(QString("Cannot create file \"%1\". %2").arg(fileName, ErrnoText()));
    return;
  }
  int flags = O_CLOEXEC;
  // Share modes start at 0x10 and do not touch these two bits: fmOpenRead | fmShareDenyWrite is
  // 0x0020, which gives 0 and opens read-only.
  switch (mode & 0x3) {
  case fmOpenWrite: flags |= O_WRONLY; break;
  case fmOpenReadWrite: flags |= O_RDWR; break;
  default: flags |= O_RDONLY; break;
  }
  fd_ = ::open(path.constData(), flags);
  if (fd_ < 0)
    throw EFOpenError(QString("Cannot open file \"%1\". %2").arg(fileName, ErrnoText()));
  struct stat info;
  // POSIX lets a directory be opened read-only, so it is refused here. The descriptor is closed by
  // hand because a destructor does not run when its constructor throws.
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw EFOpenError(QString("Cannot open file \"%1\". Is a directory").arg(fileName));
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0)
    ::close(fd_);
}

namespace {

// Repeats a read or write of the part not yet done until all count bytes are
// done, the file ends or the call fails; a call cut short by a signal is retried.
template <class Transfer> Int64 TransferFully(Int64 count, Transfer transfer) {
  Int64 done = 0;
  while (done < count) {
    ssize_t n = transfer(done, size_t(count - done));
    if (n < 0 && errno == EINTR)
      continue;
    // Zero is the end of the file and a negative result a failure; both end as a short count,
    // which callers see only by comparing it with count.
    if (n <= 0)
      break;
    done += n;
  }
  return done;
}

} // namespace

Int64 TFileStream::Read(void *buffer, Int64 count) {
  char *out = static_cast<char *>(buffer);
  return TransferFully(count, [&](Int64 done, size_t rest) { return ::read(fd_, out + done, rest); });
}

Int64 TFileStream::Write(const void *buffer, Int64 count) {
  const char *in = static_cast<const char *>(buffer);
  return TransferFully(count, [&](Int64 done, size_t rest) { return ::write(fd_, in + done, rest); });
}

Int64 TFileStream::Seek(Int64 offset, TSeekOrigin origin) {
  int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  off_t result = ::lseek(fd_, off_t(offset), whence);
  if (result < 0)
    throw EStreamError(QString("Cannot seek in file \"%1\". %2").arg(fileName_, ErrnoText()));
  return Int64(result);
}

void TFileStream::SetSize(Int64 size) {
  if (::ftruncate(fd_, off_t(size)) != 0)
    throw EStreamError(QString("Cannot resize file \"%1\". %2").arg(fileName_, ErrnoText()));
  // ftruncate does not move the file position, so after shrinking it is brought back to the new
  // end, as the memory stream does.
  if (Position() > size)
    SetPosition(size);
}

AnsiString ReadFileBytes(const QString &fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  return file.ReadRemaining();
}

void WriteFileBytesSafely(const QString &fileName, const AnsiString &bytes) {
  TSafeFileWriter writer(fileName);
  writer.Stream().WriteString(bytes);
  writer.Commit();
}
