// Byte streams with 64-bit positions: the abstract TStream, memory and file streams.
#pragma once

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

#include <QString>
#include <cstdint>
#include <vector>

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// A TObject, so that scripts can hold streams by handle.
class TStream : public TObject {
public:

  // Reads up to count bytes; returns how many were read (0 at the end).
  virtual Int64 Read(void *buffer, Int64 count) = 0;
  // Writes up to count bytes; returns how many were written.
  virtual Int64 Write(const void *buffer, Int64 count) = 0;
  virtual Int64 Seek(Int64 offset, TSeekOrigin origin) = 0;

  Int64 Position() { return Seek(0, soCurrent); }
  void SetPosition(Int64 position) { Seek(position, soBeginning); }
  virtual Int64 Size();
  virtual void SetSize(Int64 size);

  // Exact-size transfers: a short read raises EReadError, a short write EWriteError.
  void ReadBuffer(void *buffer, Int64 count);
  void WriteBuffer(const void *buffer, Int64 count);
  // Copies count bytes from source's current position; count 0 copies the whole
  // source from its start. Returns the number of bytes copied.
  Int64 CopyFrom(TStream &source, Int64 count);

  void WriteString(const AnsiString &bytes) { WriteBuffer(bytes.data(), Int64(bytes.size())); }
  // The bytes from the current position to the end.
  AnsiString ReadRemaining();
};

class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(AnsiString bytes) : data_(std::move(bytes)) {}

  Int64 Read(void *buffer, Int64 count) override;
  Int64 Write(const void *buffer, Int64 count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  Int64 Size() override { return Int64(data_.size()); }
  void SetSize(Int64 size) override;

  void Clear();
  char *Memory() { return data_.data(); }
  const AnsiString &Bytes() const { return data_; }
  AnsiString TakeBytes();
  void LoadFromStream(TStream &source);
  void LoadFromFile(const QString &fileName);
  void SaveToStream(TStream &destination);
  void SaveToFile(const QString &fileName);

private:
  AnsiString data_;
  Int64 position_ = 0;
};

// Open modes: one access mode, optionally or'ed with a share mode. fmCreate
// creates or truncates. Share modes are accepted for compatibility; this
// platform does not enforce them between processes.
enum : unsigned {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareCompat = 0x0000,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyRead = 0x0030,
  fmShareDenyNone = 0x0040,
  fmCreate = 0xFF00,
};

class TFileStream : public TStream {
public:
  // Raises EFCreateError or EFOpenError naming the file when it cannot be opened.
  TFileStream(const QString &fileName, unsigned mode);
  ~TFileStream() override;
  TFileStream(const TFileStream &) = delete;
  TFileStream &operator=(const TFileStream &) = delete;

  Int64 Read(void *buffer, Int64 count) override;
  Int64 Write(const void *buffer, Int64 count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  void SetSize(Int64 size) override;

  const QString &FileName() const { return fileName_; }

private:
  QString fileName_;
  int fd_ = -1;
};

// Reads a whole file into memory; raises EFOpenError when it cannot be read.
AnsiString ReadFileBytes(const QString &fileName);
// Writes bytes to a temporary file in the target's folder and renames it over
// the target, so a failed write never leaves a truncated file behind.
void WriteFileBytesSafely(const QString &fileName, const AnsiString &bytes);
