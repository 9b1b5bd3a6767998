// The report model's process-wide objects beside the reports: the global
// variables, the control host, the model's cursors, the registry key of named
// connections and the designer class. They exist from the model's start-up to
// its shutdown. (The live data-set list lives for the whole run instead, so
// that data sets freed after the shutdown still find it.)
#pragma once

#include <QString>

class TClassInfo;

// Creates the global variables and the control host, registers the model's
// cursors and sets the connections key.
void StartupModelGlobals();
// Frees the global variables, releases the control host's controls and frees
// it, and clears the key.
void ShutdownModelGlobals();

// The per-user registry key under which database connections keep their named
// connections; empty outside start-up and shutdown.
const QString &ConnectionsRegistryKey();

// The designer window class; nullptr until the designer's start-up sets it.
// The report opens its designer through it.
const TClassInfo *DesignerFormClass();
void SetDesignerFormClass(const TClassInfo *value);
