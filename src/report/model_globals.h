// The report model's process-wide objects beside the reports: the live data-set
// list, the global variables and the registry key of named connections. They
// exist from the model's start-up to its shutdown.
#pragma once

#include <QString>

// Creates the live data-set list and the global variables and sets the
// connections key.
void StartupModelGlobals();
// Frees the global variables and the live data-set list and clears the key.
void ShutdownModelGlobals();

// The per-user registry key under which database connections keep their named
// connections; empty outside start-up and shutdown.
const QString &ConnectionsRegistryKey();
