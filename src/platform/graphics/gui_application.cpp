// The application made when first needed.
#include "platform/graphics/gui_application.h"

#include <QGuiApplication>
#include <mutex>
#include <thread>

namespace {

// Keeps one registered maker until a GUI application is first asked for. Registration stores it
// with the calling thread's id; a request on that same thread uses it up, under the same mutex,
// provided no Qt application exists yet.
struct TPendingApplication {
  std::mutex mutex;
  std::function<void()> maker;
  std::thread::id thread;
};

TPendingApplication &PendingApplication() {
  static TPendingApplication pending;
  return pending;
}

bool GuiApplicationExists() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }

} // namespace

void MakeGuiApplicationOnFirstUse(std::function<void()> maker) {
  TPendingApplication &pending = PendingApplication();
  std::lock_guard lock(pending.mutex);
  pending.maker = std::move(maker);
  pending.thread = std::this_thread::get_id();
}

bool EnsureGuiApplication() {
  if (GuiApplicationExists())
    return true;
  TPendingApplication &pending = PendingApplication();
  std::lock_guard lock(pending.mutex);
  if (pending.maker && !QCoreApplication::instance() && std::this_thread::get_id() == pending.thread) {
    const std::function<void()> maker = std::move(pending.maker);
    // A moved-from std::function has an unspecified state, so this reset is what keeps a later
    // call from running the maker again.
    pending.maker = nullptr;
    maker();
  }
  return GuiApplicationExists();
}
