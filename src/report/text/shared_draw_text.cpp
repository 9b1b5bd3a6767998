// The shared text renderer and the one global text lock of all renderers.
#include "report/text/shared_draw_text.h"

#include "report/text/draw_text.h"

#include <memory>
#include <mutex>

namespace {

std::recursive_mutex &TextMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

// Counts the calling thread's own locks. Unlock tests it first because unlocking a mutex the
// thread does not hold is undefined behaviour.
thread_local int lockDepth = 0;

std::unique_ptr<TqlxDrawText> &SharedInstance() {
  static std::unique_ptr<TqlxDrawText> instance;
  return instance;
}

} // namespace

void TqlxDrawText::Lock() {
  TextMutex().lock();
  ++lockDepth;
}

void TqlxDrawText::Unlock() {
  if (lockDepth == 0)
    return;
  --lockDepth;
  TextMutex().unlock();
}

int TextLockDepth() { return lockDepth; }

TqlxDrawText *SharedDrawText() { return SharedInstance().get(); }

// A repeated call keeps the existing renderer, so pointers already handed out stay valid.
void CreateSharedDrawText() {
  if (!SharedInstance())
    SharedInstance() = std::make_unique<TqlxDrawText>();
}

void FreeSharedDrawText() { SharedInstance().reset(); }

// The guard stores only a reference, so the renderer must outlive it.
TqlxTextLock::TqlxTextLock(TqlxDrawText &renderer) : renderer_(renderer) { renderer_.Lock(); }

TqlxTextLock::~TqlxTextLock() { renderer_.Unlock(); }
