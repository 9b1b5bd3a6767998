// The registry of automation servers by programmatic identifier.
#include "script/automation_servers.h"

#include "platform/rtl/exceptions.h"

#include <QHash>

namespace {

// Maps normalised identifiers to factories in one table shared by the whole process, and runs the
// matching factory for each object requested. As a function-local static, the table is built on
// first use, so registrations made during static initialisation find it ready.
QHash<QString, TvnAutomationFactory> &Servers() {
  static QHash<QString, TvnAutomationFactory> servers;
  return servers;
}

// Registering, removing and finding must all use this key: " Word.Application" and
// "WORD.APPLICATION" both become "word.application".
QString Key(const QString &progId) { return progId.trimmed().toCaseFolded(); }

} // namespace

void RegisterAutomationServer(const QString &progId, TvnAutomationFactory factory) {
  Servers().insert(Key(progId), std::move(factory));
}

void UnregisterAutomationServer(const QString &progId) { Servers().remove(Key(progId)); }

std::unique_ptr<TvnAutomationObject> CreateAutomationObject(const QString &progId) {
  const auto found = Servers().constFind(Key(progId));
  // An empty factory counts as unregistered, because calling an empty std::function would throw
  // std::bad_function_call.
  if (found == Servers().constEnd() || !*found)
    throw EOleSysError(QString("Invalid class string: '%1'").arg(progId));
  std::unique_ptr<TvnAutomationObject> object;
  try {
    object = (*found)();
  } catch (const Exception &e) {
    // Only platform exceptions are reworded, keeping their message; other C++ exceptions pass
    // through unchanged.
    throw EOleSysError(QString("Cannot create the automation object '%1': %2").arg(progId, e.Message()));
  }
  if (!object)
    throw EOleSysError(QString("Cannot create the automation object '%1'").arg(progId));
  return object;
}
