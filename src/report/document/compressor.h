// Pluggable template compression: TqlxCustomCompressor with its work stream and
// the class variable of the current compressor class, and TqlxGZipCompressor.
#pragma once

#include "platform/rtl/classes.h"
#include "platform/rtl/streams.h"

#include <QString>
#include <memory>

class TqlxReport;

// Creating a compressor makes its class the current one and remembers the class
// that was current before; destroying it makes that class current again.
class TqlxCustomCompressor : public TComponent {
  QLX_CLASS_INFO(TqlxCustomCompressor)
public:
  ~TqlxCustomCompressor() override;

  // Whether source, at its current position, is compressed; when it is, the
  // work stream receives the unpacked data. Source is left where it was when
  // it is not compressed. The work stream is positioned at its start in every
  // case. Errors are raised; the work stream is then emptied.
  virtual bool Decompress(TStream &source) = 0;
  // Packs the whole work stream into destination at its current position.
  virtual void Compress(TStream &destination) = 0;

  // Makes a new, empty work stream: memory in template mode or without the
  // file cache, else a new temporary file "qx..." in TempDir (or the system
  // temporary folder), which is deleted with the compressor.
  void CreateStream();
  // The work stream; nullptr before CreateStream.
  TStream *Stream() const { return stream_.get(); }
  const QString &TempFileName() const { return tempFileName_; }

  TqlxReport *Report() const { return report_; }
  void SetReport(TqlxReport *value) { report_ = value; }
  bool TemplateMode() const { return templateMode_; }
  void SetTemplateMode(bool value) { templateMode_ = value; }
  // The report's engine options UseFileCache and TempDir: CreateStream takes
  // them from Report() when it is set, else they are given by the creator.
  bool UseFileCache() const { return useFileCache_; }
  void SetUseFileCache(bool value) { useFileCache_ = value; }
  const QString &TempDir() const { return tempDir_; }
  void SetTempDir(const QString &value) { tempDir_ = value; }

protected:
  // asClass: the class of the object being made, which becomes current.
  TqlxCustomCompressor(TComponent *owner, const TClassInfo &asClass);
  // The work stream, made when missing.
  TStream &WorkStream();

private:
  void FreeStream();

  std::unique_ptr<TStream> stream_;
  TqlxReport *report_ = nullptr;
  bool templateMode_ = false;
  bool useFileCache_ = false;
  QString tempDir_;
  QString tempFileName_;
  const TClassInfo *previousClass_;
};

// The most a member may unpack to, so that a small hostile file cannot fill
// the memory: templates are XML that no designer makes anywhere near this
// large; prepared reports, one object per printed line, may be far larger.
inline constexpr Int64 kMaxTemplateSize = Int64(256) << 20;
inline constexpr Int64 kMaxPreparedReportSize = Int64(2) << 30;

// One gzip member: named "1.qx3" and packed at level 9 in template mode,
// "1.qp3" at the library's default level otherwise. Unpacking stops with
// EZDecompressionError past kMaxTemplateSize or kMaxPreparedReportSize.
class TqlxGZipCompressor : public TqlxCustomCompressor {
  QLX_CLASS_INFO(TqlxGZipCompressor)
public:
  explicit TqlxGZipCompressor(TComponent *owner) : TqlxGZipCompressor(owner, StaticClassInfo()) {}

  bool Decompress(TStream &source) override;
  void Compress(TStream &destination) override;

protected:
  TqlxGZipCompressor(TComponent *owner, const TClassInfo &asClass) : TqlxCustomCompressor(owner, asClass) {}
};

// The current compressor class; nullptr when none (the start).
const TClassInfo *CompressorClass();
void SetCompressorClass(const TClassInfo *value);
// A new instance of the current compressor class, owned by the caller; nullptr
// when no class is current.
std::unique_ptr<TqlxCustomCompressor> CreateCurrentCompressor();
