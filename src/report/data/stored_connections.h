// Named connection strings kept outside templates: per machine ("System", the
// machine-wide registry file) and per user ("User", the user's registry), both
// under the connections key. Templates name one through ConnectionName.
#pragma once

#include <QString>
#include <memory>
#include <vector>

class TRegistryIniFile;

enum class TqlxConnectionScope { System, User };

struct TqlxStoredConnection {
  QString Name;
  TqlxConnectionScope Scope = TqlxConnectionScope::User;
  QString ConnectionString;
  bool operator==(const TqlxStoredConnection &) const = default;
};

// "System" or "User".
QString ConnectionScopeName(TqlxConnectionScope scope);

// The scope's registry key that holds the connections' parent, and the
// connections' section in it (the last part of the connections key, or
// subkeySuffix appended to it). Null outside start-up and shutdown.
struct TqlxConnectionStore {
  std::unique_ptr<TRegistryIniFile> Registry;
  QString Section;
};
TqlxConnectionStore OpenConnectionStore(TqlxConnectionScope scope, const QString &subkeySuffix = QString());

// Every stored connection, the machine's first, each scope in its stored
// order; a store that cannot be read lists nothing.
std::vector<TqlxStoredConnection> ReadStoredConnections();
