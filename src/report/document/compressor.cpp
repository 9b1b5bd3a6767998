// The compressor base with its work stream and class variable, and the gzip compressor.
#include "report/document/compressor.h"

#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/resources/app_paths.h"
#include "report/streams/gzip_member.h"
#include "report/streams/layer_streams.h"
#include "report/streams/plugin_class.h"

#include <QFile>
#include <zlib.h>

namespace {
// Unpacks and packs gzip data through a work stream that each compressor owns, and keeps the class
// new compressors are made from. Decompress fills the work stream and Compress reads it; both get
// it from WorkStream, which makes it on first use. The report, template mode and cache options
// must be set before that, as they decide where the stream lives.
const TClassInfo *currentCompressorClass = nullptr;
} // namespace

const TClassInfo *CompressorClass() { return currentCompressorClass; }

void SetCompressorClass(const TClassInfo *value) { currentCompressorClass = value; }

std::unique_ptr<TqlxCustomCompressor> CreateCurrentCompressor() {
  return CreatePluginInstance<TqlxCustomCompressor>(currentCompressorClass);
}

// --- TqlxCustomCompressor --------------------------------------------------------

const TClassInfo &TqlxCustomCompressor::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxCustomCompressor, TComponent>("TqlxCustomCompressor");
  return info;
}

// The initializer saves the old class before the body replaces it. With nested compressors the
// right class comes back only when they are destroyed in reverse order of creation.
TqlxCustomCompressor::TqlxCustomCompressor(TComponent *owner, const TClassInfo &asClass)
    : TComponent(owner), previousClass_(currentCompressorClass) {
  currentCompressorClass = &asClass;
}

TqlxCustomCompressor::~TqlxCustomCompressor() {
  currentCompressorClass = previousClass_;
  FreeStream();
}

void TqlxCustomCompressor::FreeStream() {
  // The stream goes first so that its file is closed before it is removed; Windows normally
  // refuses to delete an open one.
  stream_.reset();
  if (!tempFileName_.isEmpty())
    QFile::remove(tempFileName_);
  tempFileName_.clear();
}

void TqlxCustomCompressor::CreateStream() {
  FreeStream();
  // A report's options replace whatever SetUseFileCache and SetTempDir gave, at each call.
  if (report_) {
    useFileCache_ = report_->EngineOptions().UseFileCache();
    tempDir_ = report_->EngineOptions().TempDir();
  }
  if (templateMode_ || !useFileCache_) {
    stream_ = std::make_unique<TMemoryStream>();
    return;
  }
  // Stored before the file is opened, so FreeStream still removes the file if opening raises.
  tempFileName_ = GetTempFileIn(tempDir_);
  stream_ = std::make_unique<TFileStream>(tempFileName_, fmOpenReadWrite);
}

TStream &TqlxCustomCompressor::WorkStream() {
  if (!stream_)
    CreateStream();
  return *stream_;
}

// --- TqlxGZipCompressor ----------------------------------------------------------

const TClassInfo &TqlxGZipCompressor::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxGZipCompressor, TqlxCustomCompressor>("TqlxGZipCompressor");
  return info;
}

bool TqlxGZipCompressor::Decompress(TStream &source) {
  TStream &work = WorkStream();
  if (!PeekMagic(source, "\x1F\x8B", 2)) {
    work.SetPosition(0);
    return false;
  }
  // The limits are 256 << 20 = 268435456 bytes and 2 << 30 = 2147483648, one more than a signed
  // 32-bit integer holds, hence Int64.
  const Int64 maxSize = TemplateMode() ? kMaxTemplateSize : kMaxPreparedReportSize;
  RefillWorkStream(work, [&](TStream &target) { GZipDecompressStream(source, target, maxSize); });
  return true;
}

void TqlxGZipCompressor::Compress(TStream &destination) {
  GZipCompressStream(WorkStream(), destination, TemplateMode() ? Z_BEST_COMPRESSION : Z_DEFAULT_COMPRESSION,
                     TemplateMode() ? "1.qx3" : "1.qp3");
}
