// The report model's process-wide objects beside the reports: the global
// variables and the registry key of named connections. They exist from the
// model's start-up to its shutdown. (The live data-set list lives for the whole
// run instead, so that data sets freed after the shutdown still find it.)
#pragma once

#include <QString>

// Creates the global variables and sets the connections key.
void StartupModelGlobals();
// Frees the global variables and clears the key.
void ShutdownModelGlobals();

// The per-user registry key under which database connections keep their named
// connections; empty outside start-up and shutdown.
const QString &ConnectionsRegistryKey();
