// Process start-up and shutdown: fills every registry in layer order and frees
// them in reverse. The program calls the full sequence; a test binary starts
// only the layers up to the library it tests.
#pragma once

namespace qlx {

enum class TLayer { Platform, Script, Report, Engine, Objects, Export, Bindings, Designer, Shell, All = Shell };

void StartupUpTo(TLayer top);
void ShutdownFrom(TLayer top);

inline void StartupAll() { StartupUpTo(TLayer::All); }
inline void ShutdownAll() { ShutdownFrom(TLayer::All); }

} // namespace qlx
