// A form's layout storage and its links.
#include "shell/grid/form_storage.h"

#include <algorithm>

// Keeps a form storage and its links consistent from both sides: SetStorage enters or removes a
// link, and either destructor breaks the connection. Restoring and saving call the links'
// callbacks in the order they joined.
TFormStorage::~TFormStorage() {
  for (TFormStorageLink *link : links_)
    link->storage_ = nullptr;
}

void TFormStorage::RestoreFormPlacement() {
  // A copy is walked because a callback may call SetStorage, which changes links_ and would
  // invalidate the loop.
  const std::vector<TFormStorageLink *> links = links_;
  for (TFormStorageLink *link : links)
    if (link->OnLoad)
      link->OnLoad();
}

void TFormStorage::SaveFormPlacement() {
  const std::vector<TFormStorageLink *> links = links_;
  for (TFormStorageLink *link : links)
    if (link->OnSave)
      link->OnSave();
}

TFormStorageLink::~TFormStorageLink() { SetStorage(nullptr); }

void TFormStorageLink::SetStorage(TFormStorage *value) {
  if (value == storage_)
    return;
  if (storage_)
    std::erase(storage_->links_, this);
  storage_ = value;
  if (storage_)
    storage_->links_.push_back(this);
}
