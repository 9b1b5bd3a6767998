// The picture cache: append-only segments, entries found by segment and
// offset, and the hexadecimal XML form of prepared-report files.
#include "report/document/picture_cache.h"

#include "platform/graphics/picture.h"
#include "platform/rtl/hex_bytes.h"
#include "platform/rtl/temp_files.h"
#include "report/objects/picture_view.h"
#include "report/xml/xml_item.h"

#include <QFile>

// Keeps graphics as raw bytes, one after another in segment streams, and hands them back by
// number. StorePicture opens an entry through BeginEntry, lets the graphic write itself there and
// gives the object the new count as its number; RestorePicture turns that number back into a
// segment and an offset. No length is stored: EntryLength derives it from the next entry or the
// segment's size, so bytes may only be added at the end, after BeginEntry.
TqlxPictureCache::TqlxPictureCache(Int64 segmentLimit) : segmentLimit_(segmentLimit) {}

TqlxPictureCache::~TqlxPictureCache() { Clear(); }

void TqlxPictureCache::Clear() {
  segments_.clear(); // closes the files before they are deleted
  for (const QString &fileName : std::as_const(tempFiles_))
    QFile::remove(fileName);
  tempFiles_.clear();
  entries_.clear();
}

void TqlxPictureCache::SetTempDir(const QString &folder) {
  // Clear drops the segments, so the setting can be changed again after it.
  if (segments_.empty())
    tempDir_ = folder;
}

void TqlxPictureCache::SetUseFileCache(bool value) {
  if (segments_.empty())
    useFileCache_ = value;
}

void TqlxPictureCache::AddSegment() {
  TSegment segment;
  if (useFileCache_) {
    const QString fileName = CreateTempFile(tempDir_, QStringLiteral("qxPic"));
    // Listed before the file is opened, so that Clear removes it even when opening throws.
    tempFiles_.append(fileName);
    auto stream = std::make_unique<TqlxFileStream>(fileName, fmOpenReadWrite);
    // Both members point to the same object, seen through its two base classes; only stream owns
    // it.
    segment.end = stream.get();
    segment.stream = std::move(stream);
  } else {
    auto stream = std::make_unique<TqlxMemoryStream>();
    segment.end = stream.get();
    segment.stream = std::move(stream);
  }
  segments_.push_back(std::move(segment));
}

void TqlxPictureCache::BeginEntry() {
  // The size is tested before an entry, not during it: with a limit of 100, a segment of 100 bytes
  // takes one more entry of whatever length, one of 101 none. An entry is never split.
  if (segments_.empty() || segments_.back().stream->Size() > segmentLimit_)
    AddSegment();
  TStream &segment = *segments_.back().stream;
  const Int64 offset = segment.Size();
  entries_.push_back({std::int32_t(segments_.size() - 1), std::int32_t(offset)});
  segment.SetPosition(offset);
}

// Entries at offsets 0 and 40 of a 100-byte segment are 40 and 60 bytes long. Size must be the
// real one here, so no reported end may be set.
Int64 TqlxPictureCache::EntryLength(int index) {
  const TqlxCacheEntry &entry = entries_[std::size_t(index)];
  if (index + 1 < Count() && entries_[std::size_t(index) + 1].Segment == entry.Segment)
    return entries_[std::size_t(index) + 1].Offset - entry.Offset;
  return segments_[std::size_t(entry.Segment)].stream->Size() - entry.Offset;
}

AnsiString TqlxPictureCache::EntryBytes(int index) {
  TStream &segment = *segments_[std::size_t(entries_[std::size_t(index)].Segment)].stream;
  AnsiString bytes(std::size_t(EntryLength(index)), '\0');
  segment.SetPosition(entries_[std::size_t(index)].Offset);
  segment.ReadBuffer(bytes.data(), Int64(bytes.size()));
  return bytes;
}

void TqlxPictureCache::StorePicture(TqlxPictureView *picture) {
  TGraphic *graphic = picture->Picture()->Graphic();
  if (!graphic) {
    picture->SetImageIndex(0);
    return;
  }
  BeginEntry();
  TStream &segment = *segments_.back().stream;
  const Int64 offset = entries_.back().Offset;
  try {
    graphic->SaveToStream(segment);
  } catch (...) {
    // Whatever the graphic wrote before it failed must not join another entry.
    segment.SetSize(offset);
    entries_.pop_back();
    picture->SetImageIndex(0);
    throw;
  }
  // The entry is already in the list, so the count is its 1-based number: the first picture gets
  // 1.
  picture->SetImageIndex(Count());
}

void TqlxPictureCache::RestorePicture(TqlxPictureView *picture) {
  // Entries are numbered from 1; 0 (or any number of no entry) is no picture.
  const int number = picture->ImageIndex();
  if (number < 1 || number > Count()) {
    picture->Picture()->SetGraphic(nullptr);
    return;
  }
  const int index = number - 1;
  const TqlxCacheEntry &entry = entries_[std::size_t(index)];
  const TSegment &segment = segments_[std::size_t(entry.Segment)];
  segment.stream->SetPosition(entry.Offset);
  // The length is worked out before the end is set, while Size still gives the segment's true
  // size.
  segment.end->SetReportedEnd(entry.Offset + EntryLength(index));
  try {
    picture->LoadPictureFromStream(*segment.stream, false);
  } catch (...) {
    segment.end->SetReportedEnd(TqlxReportedEnd::None);
    throw;
  }
  // Left set, the end would make BeginEntry take it for the segment's size and place the next
  // entry over existing bytes.
  segment.end->SetReportedEnd(TqlxReportedEnd::None);
}

void TqlxPictureCache::WriteToXML(TqlxXMLItem *element) {
  element->Clear();
  for (int i = 0; i < Count(); ++i) {
    TqlxXMLItem *item = element->Add();
    item->SetName("item");
    item->SetProp("stream", BytesToHex(EntryBytes(i)));
  }
}

void TqlxPictureCache::ReadFromXML(TqlxXMLItem *element) {
  Clear();
  try {
    // The order of the children gives the numbers: the first becomes entry 1.
    for (int i = 0; i < element->Count(); ++i) {
      const AnsiString bytes = HexToBytes(element->Items(i)->Prop("stream"));
      BeginEntry();
      segments_.back().stream->WriteString(bytes);
    }
  } catch (...) {
    Clear();
    throw;
  }
}
