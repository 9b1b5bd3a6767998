// The global text lock that every text renderer shares, a scope guard for it,
// and the shared renderer that serves objects without a report (created at the
// report library's start-up, freed at its shutdown).
#pragma once

class TqlxDrawText;

// The renderer for objects without a report; nullptr outside start-up..shutdown.
TqlxDrawText *SharedDrawText();
void CreateSharedDrawText();
void FreeSharedDrawText();

// Holds the global text lock from construction to destruction, so that every
// way out of a measure-or-draw sequence, an exception included, releases it.
class TqlxTextLock {
public:
  explicit TqlxTextLock(TqlxDrawText &renderer);
  ~TqlxTextLock();
  TqlxTextLock(const TqlxTextLock &) = delete;
  TqlxTextLock &operator=(const TqlxTextLock &) = delete;

private:
  TqlxDrawText &renderer_;
};

// How many times the calling thread holds the global text lock (for checks).
int TextLockDepth();
