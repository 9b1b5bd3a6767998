// TqlxUndoBuffer: the designer's undo and redo history as whole-template
// snapshots in memory. A snapshot is the XML the report (or one page) writes,
// with every picture replaced by its entry in the designer's picture cache.
// The newest undo snapshot is always the current state; the history keeps at
// most Limit snapshots and drops the oldest first.
#pragma once

#include "platform/rtl/streams.h"

#include "platform/rtl/types.h"

#include <QHash>
#include <deque>
#include <memory>

class TGraphic;
class TqlxComponent;
class TqlxPictureCache;
class TqlxPictureView;

class TqlxUndoBuffer {
public:
  static constexpr int DefaultLimit = 100;

  explicit TqlxUndoBuffer(int limit = DefaultLimit) : limit_(limit < 2 ? 2 : limit) {}

  void SetPictureCache(TqlxPictureCache *cache) { pictureCache_ = cache; }
  void AddUndo(TqlxComponent *component);
  // AddUndo, unless the component's state is the newest snapshot's again (a
  // change that changed nothing); true when a snapshot was added.
  bool AddChangedUndo(TqlxComponent *component);
  void AddRedo(TqlxComponent *component);
  // The newest undo snapshot gives way to the component's state now: the
  // change it recorded is finished by this one, as one step. When that brings
  // back the state before it (the change was taken back), no step is left.
  void ReplaceNewestUndo(TqlxComponent *component);
  // Loads the snapshot before the newest into component and drops the newest.
  // Needs two snapshots.
  void RestoreUndo(TqlxComponent *component);
  // Loads the newest undo snapshot back and drops it: what a preview run
  // changed in the objects is discarded.
  void RestoreLast(TqlxComponent *component);
  // Loads the newest redo snapshot into component and drops it.
  void RestoreRedo(TqlxComponent *component);
  void ClearUndo() { undo_.clear(); }
  void ClearRedo() { redo_.clear(); }
  int UndoCount() const { return int(undo_.size()); }
  int RedoCount() const { return int(redo_.size()); }
  // The newest undo snapshot's bytes (empty for none).
  AnsiString NewestUndo() const;
  // The pictures of component's objects go into the cache when they changed
  // since they were last stored, so a snapshot never points at an old one.
  void StoreChangedPictures(TqlxComponent *component);
  // Every picture counts as changed again (the cache was emptied).
  void ForgetPictures() { storedGraphics_.clear(); }

private:
  using TSnapshots = std::deque<std::unique_ptr<TMemoryStream>>;
  void Write(TSnapshots &list, TqlxComponent *component);
  void Load(TMemoryStream &stream, TqlxComponent *component);
  std::unique_ptr<TMemoryStream> Snapshot(TqlxComponent *component);
  // Appends, dropping the oldest snapshot beyond Limit.
  void Push(TSnapshots &list, std::unique_ptr<TMemoryStream> snapshot);

  int limit_;
  TqlxPictureCache *pictureCache_ = nullptr;
  TSnapshots undo_, redo_;
  // The graphic each picture object had when it was last stored.
  QHash<TqlxPictureView *, const TGraphic *> storedGraphics_;
};
