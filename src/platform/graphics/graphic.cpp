// TGraphic's file helpers and change notification, and the format registry.
#include "platform/graphics/graphic.h"

#include <algorithm>

// Backs graphics with file loading and saving by way of their stream methods, passes change
// reports to a single handler, and keeps one process-wide list of graphic formats. Registration
// keeps that list in ascending priority, so a search by content can stop at the first match. The
// lookups return pointers into the list, which hold only until a format is next registered or
// removed.
const TClassInfo &TGraphic::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TGraphic, TPersistent>("TGraphic").Abstract();
  return info;
}

void TGraphic::LoadFromFile(const QString &fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const QString &fileName) {
  // The graphic is encoded in memory first, so a SaveToStream that throws leaves the existing file
  // untouched.
  TMemoryStream stream;
  SaveToStream(stream);
  // Writing leaves the position at the end; without the rewind ReadRemaining would find nothing.
  stream.SetPosition(0);
  WriteFileBytesSafely(fileName, stream.ReadRemaining());
}

void TGraphic::SetTransparent(bool value) {
  if (transparent_ == value)
    return;
  transparent_ = value;
  Changed();
}

void TGraphic::SetModified(bool value) {
  modified_ = value;
  // Setting true notifies even when the flag is already set, so each change is reported; clearing
  // it is silent.
  if (value && onChange_)
    onChange_(this);
}

void TGraphic::Changed() { SetModified(true); }

namespace {

std::vector<TGraphicFormat> &Formats() {
  static std::vector<TGraphicFormat> formats;
  return formats;
}

} // namespace

void RegisterGraphicFormat(TGraphicFormat format) {
  UnregisterGraphicFormat(format.className);
  std::vector<TGraphicFormat> &formats = Formats();
  // upper_bound places the new format after those of equal priority: 100 added to 50, 100, 200
  // lands just before 200, so ties are tried in order of registration.
  auto at = std::upper_bound(formats.begin(), formats.end(), format.priority,
                             [](int priority, const TGraphicFormat &f) { return priority < f.priority; });
  formats.insert(at, std::move(format));
}

void UnregisterGraphicFormat(const QString &className) {
  std::erase_if(Formats(), [&](const TGraphicFormat &f) { return f.className.compare(className, Qt::CaseInsensitive) == 0; });
}

const std::vector<TGraphicFormat> &GraphicFormats() { return Formats(); }

const TGraphicFormat *FindGraphicFormatByContent(TStream &stream) {
  Int64 start = stream.Position();
  Int64 remaining = stream.Size() - start;
  QByteArray head(int(std::clamp<Int64>(remaining, 0, SignatureBytes)), '\0');
  Int64 got = stream.Read(head.data(), head.size());
  // The position goes back before any test runs, so the caller can load from the same place
  // whether or not a format matches.
  stream.SetPosition(start);
  head.truncate(int(std::max<Int64>(got, 0)));
  // minimumSize is compared with everything left in the stream, not with head, so it may exceed
  // SignatureBytes.
  for (const TGraphicFormat &format : Formats())
    if (remaining >= format.minimumSize && format.matches && format.matches(head))
      return &format;
  return nullptr;
}

const TGraphicFormat *FindGraphicFormatByExtension(const QString &extension) {
  QString wanted = extension.startsWith('.') ? extension.mid(1) : extension;
  for (const TGraphicFormat &format : Formats())
    if (format.extension.compare(wanted, Qt::CaseInsensitive) == 0)
      return &format;
  return nullptr;
}

const TGraphicFormat *FindGraphicFormatByClass(const QString &className) {
  for (const TGraphicFormat &format : Formats())
    if (format.className.compare(className, Qt::CaseInsensitive) == 0)
      return &format;
  return nullptr;
}
