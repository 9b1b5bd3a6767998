// Temporary files: the system temporary folder, uniquely named new files, and
// the write-then-rename helper that keeps a target intact until a write succeeds.
#pragma once

#include "platform/rtl/streams.h"

#include <QString>
#include <memory>

// The system temporary folder ($TMPDIR or /tmp), without a trailing separator.
QString TempFolderPath();

// Creates a new, empty, uniquely named file whose name starts with prefix in
// folder (the system temporary folder when folder is empty or does not exist)
// and returns its full path. Raises EFCreateError when no file can be created.
QString CreateTempFile(const QString &folder, const QString &prefix);

// Raises EFCreateError ("Cannot create file ... No such folder") when the folder
// targetFileName would be written in does not exist: a writer never creates the
// folder it was pointed at, and says so before it writes anything.
void RequireTargetFolder(const QString &targetFileName);

// RequireTargetFolder, and raises EFCreateError ("Cannot create file ... Is a
// folder" or "... Is read-only") when targetFileName names a folder or a file
// nobody may write: such a target is refused before anything is written, even
// for a user whom the system would let replace it.
void RequireWritableTarget(const QString &targetFileName);

// Writes a file through a temporary sibling: Stream() is the temporary file,
// Commit() renames it over the target. Without Commit() (an exception on the
// way) the temporary file is removed and the target is untouched.
class TSafeFileWriter {
public:
  explicit TSafeFileWriter(const QString &targetFileName);
  ~TSafeFileWriter();
  TSafeFileWriter(const TSafeFileWriter &) = delete;
  TSafeFileWriter &operator=(const TSafeFileWriter &) = delete;

  TStream &Stream() { return *stream_; }
  const QString &TempFileName() const { return tempFileName_; }
  void Commit();

private:
  QString targetFileName_;
  QString tempFileName_;
  std::unique_ptr<TFileStream> stream_;
  bool committed_ = false;
};
