// The designer's undo and redo history.
#include "designer/editing/undo_buffer.h"

#include "report/components/component.h"
#include "report/document/picture_cache.h"
#include "report/document/report.h"
#include "report/objects/picture_view.h"

namespace {

// The list keeps the order in which AllObjects names the objects. The pointers are borrowed, so it
// is valid only while the objects live.
std::vector<TqlxPictureView *> PicturesOf(TqlxComponent *component) {
  std::vector<TqlxPictureView *> pictures;
  for (TqlxComponent *object : component->AllObjects())
    if (auto *picture = dynamic_cast<TqlxPictureView *>(object))
      pictures.push_back(picture);
  return pictures;
}

// Pictures travel as their cache entry while a snapshot is written.
class TPicturesAsIndexes {
public:
  explicit TPicturesAsIndexes(std::vector<TqlxPictureView *> pictures) : pictures_(std::move(pictures)) {
    for (TqlxPictureView *picture : pictures_) {
      picture->SetPictureStored(false);
      picture->SetImageIndexStored(true);
    }
  }
  // The flags go back to fixed values, not to the ones found before: outside a snapshot a picture
  // object is taken to store its picture and not its cache entry. As a destructor this also runs
  // when the writing throws.
  ~TPicturesAsIndexes() {
    for (TqlxPictureView *picture : pictures_) {
      picture->SetPictureStored(true);
      picture->SetImageIndexStored(false);
    }
  }

private:
  std::vector<TqlxPictureView *> pictures_;
};

} // namespace

// The comparison is by the graphic's address, not its content. The new map holds only component's
// pictures, so deleted objects drop out, and after a call for one page the pictures of the others
// count as changed.
void TqlxUndoBuffer::StoreChangedPictures(TqlxComponent *component) {
  if (!pictureCache_)
    return;
  QHash<TqlxPictureView *, const TGraphic *> seen;
  for (TqlxPictureView *picture : PicturesOf(component)) {
    const TGraphic *graphic = picture->Picture()->Graphic();
    auto stored = storedGraphics_.constFind(picture);
    if (stored == storedGraphics_.constEnd() || stored.value() != graphic)
      pictureCache_->StorePicture(picture);
    seen.insert(picture, graphic);
  }
  storedGraphics_ = std::move(seen);
}

void TqlxUndoBuffer::Write(TSnapshots &list, TqlxComponent *component) { Push(list, Snapshot(component)); }

// Only one snapshot is added per call, so dropping one is enough: with a limit of 100 the 101st
// push removes the first.
void TqlxUndoBuffer::Push(TSnapshots &list, std::unique_ptr<TMemoryStream> snapshot) {
  list.push_back(std::move(snapshot));
  if (int(list.size()) > limit_)
    list.pop_front();
}

// The pictures must enter the cache before anything is written, since the XML carries only their
// cache entries. The inner block ends the picture flags' special state as soon as the writing is
// done.
std::unique_ptr<TMemoryStream> TqlxUndoBuffer::Snapshot(TqlxComponent *component) {
  StoreChangedPictures(component);
  auto stream = std::make_unique<TMemoryStream>();
  {
    TPicturesAsIndexes asIndexes(PicturesOf(component));
    // The report's file layers (gzip, "rij") stay out: a reload must never
    // ask for the password again.
    if (auto *report = dynamic_cast<TqlxReport *>(component))
      report->SaveTemplateXML(*stream, true, false);
    else
      component->SaveToStream(*stream, true, false);
  }
  return stream;
}

void TqlxUndoBuffer::AddUndo(TqlxComponent *component) { Write(undo_, component); }

bool TqlxUndoBuffer::AddChangedUndo(TqlxComponent *component) {
  std::unique_ptr<TMemoryStream> snapshot = Snapshot(component);
  if (!undo_.empty() && undo_.back()->Bytes() == snapshot->Bytes())
    return false;
  Push(undo_, std::move(snapshot));
  return true;
}

void TqlxUndoBuffer::AddRedo(TqlxComponent *component) { Write(redo_, component); }

// With A, B in the list and the component now at C, the list becomes A, C. When the component is
// back at A, the new A equals its neighbour and is removed, which leaves just A.
void TqlxUndoBuffer::ReplaceNewestUndo(TqlxComponent *component) {
  if (!undo_.empty())
    undo_.pop_back();
  Write(undo_, component);
  if (undo_.size() > 1 && undo_.back()->Bytes() == undo_[undo_.size() - 2]->Bytes())
    undo_.pop_back();
}

void TqlxUndoBuffer::Load(TMemoryStream &stream, TqlxComponent *component) {
  // The position is still where the last use of the stream left it, so it has to be rewound.
  stream.SetPosition(0);
  if (auto *report = dynamic_cast<TqlxReport *>(component))
    report->ReloadTemplate(stream);
  else
    component->LoadFromStream(stream);
  // The map's keys are object addresses, and loading can replace the objects. It is rebuilt from
  // the graphics present after the restore, so the next snapshot does not store unchanged pictures
  // again.
  storedGraphics_.clear();
  for (TqlxPictureView *picture : PicturesOf(component)) {
    if (pictureCache_)
      pictureCache_->RestorePicture(picture);
    storedGraphics_.insert(picture, picture->Picture()->Graphic());
  }
}

// From A, B, C this loads B and leaves A, B, so the newest snapshot matches the component again.
// The pop comes last, so a load that throws leaves the history as it was.
void TqlxUndoBuffer::RestoreUndo(TqlxComponent *component) {
  if (undo_.size() < 2)
    return;
  Load(*undo_[undo_.size() - 2], component);
  undo_.pop_back();
}

void TqlxUndoBuffer::RestoreLast(TqlxComponent *component) {
  if (undo_.empty())
    return;
  // Load works on the stream the list owns, so the snapshot may be dropped only afterwards.
  Load(*undo_.back(), component);
  undo_.pop_back();
}

void TqlxUndoBuffer::RestoreRedo(TqlxComponent *component) {
  if (redo_.empty())
    return;
  Load(*redo_.back(), component);
  redo_.pop_back();
}

AnsiString TqlxUndoBuffer::NewestUndo() const { return undo_.empty() ? AnsiString() : undo_.back()->Bytes(); }
