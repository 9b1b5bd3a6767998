// TqlxPictureCache: the pictures of picture objects kept once each, as the
// bytes their graphics write, in large append-only segment streams (in memory
// or in temporary files), while the objects keep only a 1-based entry number
// (ImageIndex; 0 = no picture). Prepared pages and the designer's snapshots
// keep their pictures here.
//
// An entry is the segment index and the offset of its first byte; it runs to
// the next entry of the same segment, or to the segment's end. Entries are
// only ever appended; Clear empties the cache and deletes segment files.
#pragma once

#include "platform/rtl/streams.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class TqlxPictureView;
class TqlxXMLItem;

// A stream that can pretend to end early: while a reported end is set, the
// stream's size is that end, seeks from the end count from it and reads stop
// there, so a picture decoder reading one entry never sees the next.
class TqlxReportedEnd {
public:
  virtual ~TqlxReportedEnd() = default;
  static constexpr Int64 None = -1;
  Int64 ReportedEnd() const { return reportedEnd_; }
  void SetReportedEnd(Int64 value) { reportedEnd_ = value; }

protected:
  Int64 reportedEnd_ = None;
};

template <typename Base> class TqlxSegmentStream : public Base, public TqlxReportedEnd {
public:
  using Base::Base;
  Int64 Read(void *buffer, Int64 count) override {
    if (reportedEnd_ != None)
      count = std::clamp<Int64>(reportedEnd_ - Base::Seek(0, soCurrent), 0, count);
    return Base::Read(buffer, count);
  }
  Int64 Seek(Int64 offset, TSeekOrigin origin) override {
    if (reportedEnd_ != None && origin == soEnd)
      return Base::Seek(reportedEnd_ + offset, soBeginning);
    return Base::Seek(offset, origin);
  }
  Int64 Size() override { return reportedEnd_ != None ? reportedEnd_ : Base::Size(); }
};

class TqlxMemoryStream : public TqlxSegmentStream<TMemoryStream> {
public:
  using TqlxSegmentStream::TqlxSegmentStream;
};

class TqlxFileStream : public TqlxSegmentStream<TFileStream> {
public:
  using TqlxSegmentStream::TqlxSegmentStream;
};

struct TqlxCacheEntry {
  std::int32_t Segment = 0;
  std::int32_t Offset = 0;
};
using TqlxCacheList = std::vector<TqlxCacheEntry>;

class TqlxPictureCache {
public:
  // A segment holding more than this many bytes takes no further entries, so
  // that offsets stay well within 32 bits.
  static constexpr Int64 DefaultSegmentLimit = 1789569705; // (2^31 - 1) div 6 * 5

  // Empty, in memory. A smaller segment limit serves tests of several segments.
  explicit TqlxPictureCache(Int64 segmentLimit = DefaultSegmentLimit);
  ~TqlxPictureCache();
  TqlxPictureCache(const TqlxPictureCache &) = delete;
  TqlxPictureCache &operator=(const TqlxPictureCache &) = delete;

  // Frees every segment (deleting segment files) and every entry.
  void Clear();

  // The folder of segment files (empty: the system's temporary folder) and
  // whether segments are files; both are ignored once a segment exists.
  const QString &TempDir() const { return tempDir_; }
  void SetTempDir(const QString &folder);
  bool UseFileCache() const { return useFileCache_; }
  void SetUseFileCache(bool value);

  // Opens a new entry at the end of the last segment, starting a segment when
  // there is none or the last one is full, and positions the segment there.
  void BeginEntry();
  // Stores the object's graphic as a new entry and sets its ImageIndex; 0 for
  // an object without a graphic. A graphic that fails to save leaves no entry.
  void StorePicture(TqlxPictureView *picture);
  // Loads the graphic of the object's ImageIndex into it; an index outside
  // 1..Count clears its picture.
  void RestorePicture(TqlxPictureView *picture);

  // Replaces the contents by the entries of element's children (any name),
  // each holding its bytes in hexadecimal in the attribute "stream". Bad
  // hexadecimal raises EConvertError and leaves the cache empty.
  void ReadFromXML(TqlxXMLItem *element);
  // Replaces element's children by one "item" per entry, in entry order.
  void WriteToXML(TqlxXMLItem *element);

  int Count() const { return int(entries_.size()); }
  const TqlxCacheList &Entries() const { return entries_; }
  int SegmentCount() const { return int(segments_.size()); }
  // The segment files in segment order (file mode only).
  const QStringList &TempFiles() const { return tempFiles_; }

private:
  struct TSegment {
    std::unique_ptr<TStream> stream;
    TqlxReportedEnd *end = nullptr;
  };
  void AddSegment();
  Int64 EntryLength(int index);
  AnsiString EntryBytes(int index);

  Int64 segmentLimit_;
  TqlxCacheList entries_;
  std::vector<TSegment> segments_;
  QStringList tempFiles_;
  QString tempDir_;
  bool useFileCache_ = false;
};
