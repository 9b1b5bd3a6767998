/*
 * Lists the connection strings stored for the machine and for the user. ReadStoredConnections
 * opens one store per scope through OpenConnectionStore, which splits the connections key into the
 * parent key to open and the section to read. An empty connections key gives a store without a
 * registry, and the reader skips that scope.
 */
#include "report/data/stored_connections.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/settings_store.h"
#include "platform/rtl/string_lists.h"
#include "report/data/model_globals.h"

QString ConnectionScopeName(TqlxConnectionScope scope) {
  return scope == TqlxConnectionScope::System ? QStringLiteral("System") : QStringLiteral("User");
}

TqlxConnectionStore OpenConnectionStore(TqlxConnectionScope scope, const QString &subkeySuffix) {
  const QString &key = ConnectionsRegistryKey();
  if (key.isEmpty())
    return {};
  // A key of A\B\C opens A\B and names section C; a suffix of X makes the section CX.
  const qsizetype cut = key.lastIndexOf('\\');
  const QString parent = key.left(cut);
  auto registry = scope == TqlxConnectionScope::System
                      ? std::make_unique<TRegistryIniFile>(parent, MachineRegistryFileName())
                      : std::make_unique<TRegistryIniFile>(parent);
  return {std::move(registry), key.mid(cut + 1) + subkeySuffix};
}

std::vector<TqlxStoredConnection> ReadStoredConnections() {
  std::vector<TqlxStoredConnection> connections;
  // Duplicates are not merged: a name stored in both scopes gives two entries, told apart by
  // Scope.
  for (TqlxConnectionScope scope : {TqlxConnectionScope::System, TqlxConnectionScope::User}) {
    TqlxConnectionStore store = OpenConnectionStore(scope);
    if (!store.Registry)
      continue;
    try {
      TStringList names;
      store.Registry->ReadSection(store.Section, names);
      for (int i = 0; i < names.Count(); ++i)
        connections.push_back(
            {names.Strings(i), scope, store.Registry->ReadString(store.Section, names.Strings(i), QString())});
    } catch (const Exception &) {
      // An unreadable store lists nothing; the other scope still counts.
    }
  }
  return connections;
}
