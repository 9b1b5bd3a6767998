// TqlxXMLDocument: loading, saving, and the load-source and swap-file streams
// that deferred elements are read back from.
#include "report/xml/xml_document.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/temp_files.h"
#include "report/xml/xml_exception.h"
#include "report/xml/xml_reader.h"

#include <QFile>

namespace {

// Puts a stream back where it was, so reading a deferred element in the middle
// of a write into the same stream does not move the writer's position.
class TPositionKeeper {
public:
  explicit TPositionKeeper(TStream &stream) : stream_(stream), position_(stream.Position()) {}
  ~TPositionKeeper() {
    try {
      stream_.SetPosition(position_);
    } catch (...) {
      // Nothing better to do in a destructor; the next seek will report.
    }
  }
  TPositionKeeper(const TPositionKeeper &) = delete;
  TPositionKeeper &operator=(const TPositionKeeper &) = delete;

private:
  TStream &stream_;
  Int64 position_;
};

} // namespace

TqlxXMLDocument::TqlxXMLDocument() : root_(std::make_unique<TqlxXMLItem>()) {}

TqlxXMLDocument::~TqlxXMLDocument() { CloseSwapFile(); }

void TqlxXMLDocument::Clear() {
  root_->Clear();
  CloseSwapFile();
}

void TqlxXMLDocument::LoadFromStream(TStream &stream) { Load(stream, true); }

void TqlxXMLDocument::LoadFromStream(std::unique_ptr<TStream> stream, bool allowPartial) {
  if (!stream)
    throw EInvalidOperation(QStringLiteral("Cannot load an XML document from a missing stream"));
  Load(*stream, !allowPartial);
  if (allowPartial)
    loadSource_ = std::move(stream);
}

void TqlxXMLDocument::Load(TStream &stream, bool full) {
  // The previous load source may be the very stream being read: keep it alive
  // until the load is over.
  const std::unique_ptr<TStream> previousSource = std::move(loadSource_);
  CloseSwapFile();
  root_->Clear();
  root_->name_.clear();
  root_->text_.clear();
  root_->ForgetKeptCopy();
  root_->loaded_ = true;
  root_->unloadable_ = false;
  TqlxXMLReader reader(stream);
  reader.CheckHeader();
  oldVersion_ = reader.OldFormat();
  reader.ReadTree(root_.get(), full);
}

void TqlxXMLDocument::SaveToStream(TStream &stream) {
  if (&stream == loadSource_.get() || &stream == swapFile_.get())
    throw EInvalidOperation(
        QStringLiteral("Cannot write an XML document into the stream its deferred elements are read from"));
  TqlxXMLWriter writer(stream);
  writer.SetAutoIndent(autoIndent_);
  writer.SetDeferredSource(this);
  writer.WriteHeader();
  writer.WriteRootItem(root_.get());
}

void TqlxXMLDocument::LoadFromFile(const QString &fileName) {
  LoadFromStream(std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyWrite), true);
}

// The load source keeps its open handle on the old file after the rename, so
// deferred elements stay readable at their offsets.
void TqlxXMLDocument::SaveToFile(const QString &fileName) {
  TSafeFileWriter file(fileName);
  SaveToStream(file.Stream());
  file.Commit();
}

void TqlxXMLDocument::OpenSwapFile() {
  if (swapFile_)
    return;
  const QString fileName = CreateTempFile(tempDir_, QStringLiteral("qx"));
  try {
    swapFile_ = std::make_unique<TFileStream>(fileName, fmOpenReadWrite);
  } catch (...) {
    QFile::remove(fileName);
    throw;
  }
  swapFileName_ = fileName;
}

void TqlxXMLDocument::CloseSwapFile() {
  swapFile_.reset();
  if (!swapFileName_.isEmpty())
    QFile::remove(swapFileName_);
  swapFileName_.clear();
  loadSource_.reset();
}

void TqlxXMLDocument::SwapOutItem(TqlxXMLItem *element) {
  if (!element || !element->Loaded() || !element->Unloadable())
    return;
  if (swapInMemory_) {
    TMemoryStream text;
    TqlxXMLWriter writer(text);
    writer.SetDeferredSource(this);
    writer.WriteRootItem(element);
    AnsiString bytes = text.TakeBytes();
    bytes.shrink_to_fit();
    element->Unload();
    element->KeepCopy(std::move(bytes));
    return;
  }
  OpenSwapFile();
  const Int64 end = swapFile_->Seek(0, soEnd);
  TqlxXMLWriter writer(*swapFile_);
  writer.SetDeferredSource(this);
  writer.WriteRootItem(element);
  element->Unload();
  element->SetOffset(UInt64(end));
}

void TqlxXMLDocument::ReloadItem(TqlxXMLItem *element) {
  if (element && element->Deferred())
    ReadDeferred(*element);
}

TStream *TqlxXMLDocument::StreamOf(const TqlxXMLItem &element) const {
  if (element.swapPlace_ == TqlxXMLItem::TSwapPlace::LoadSource)
    return loadSource_.get();
  return swapFile_.get();
}

TStream *TqlxXMLDocument::StoredCopyStream(const TqlxXMLItem &element, std::unique_ptr<TMemoryStream> &kept) const {
  if (element.swapPlace_ != TqlxXMLItem::TSwapPlace::Memory)
    return StreamOf(element);
  kept = std::make_unique<TMemoryStream>(*element.keptCopy_);
  return kept.get();
}

bool TqlxXMLDocument::ReadStoredCopy(const TqlxXMLItem &element,
                                     const std::function<void(TqlxXMLElementSource &)> &read) {
  if (!element.Deferred())
    return false;
  std::unique_ptr<TMemoryStream> kept;
  TStream *stream = StoredCopyStream(element, kept);
  if (!stream)
    return false;
  TPositionKeeper keeper(*stream);
  stream->SetPosition(Int64(element.Offset()));
  TqlxXMLReader reader(*stream);
  TqlxXMLReaderSource source(reader);
  read(source);
  return true;
}

// The stored copy is read into a scratch element first, so a damaged copy
// leaves the element deferred and untouched.
bool TqlxXMLDocument::ReadDeferred(TqlxXMLItem &element) {
  std::unique_ptr<TMemoryStream> kept;
  TStream *stream = StoredCopyStream(element, kept);
  if (!stream)
    return false;
  TqlxXMLItem copy;
  {
    TPositionKeeper keeper(*stream);
    stream->SetPosition(Int64(element.Offset()));
    TqlxXMLReader reader(*stream);
    if (!reader.ReadTree(&copy, true))
      throw TqlxInvalidXMLException(
          QStringLiteral("no element stored at byte %1 for <%2>")
              .arg(element.Offset())
              .arg(QString::fromLatin1(element.name_)));
  }
  element.TakeChildren(copy);
  element.loaded_ = true;
  return true;
}
