// The Qt application of a run that may never need one. Fonts, text layout and
// widgets need a GUI application, but making one (the platform plugin, its
// screens and fonts) is much of the start-up of a short windowless run. A host
// whose runs mostly draw and open nothing (the script driver) starts without a
// Qt application and registers how to make it; the first font, text document
// or widget asks for it.
#pragma once

#include <functional>

// maker makes the process's application (a QApplication where widgets may be
// needed). Called at most once, on the thread that registered it, which
// becomes Qt's main thread; a host that made its application already needs
// none of this.
void MakeGuiApplicationOnFirstUse(std::function<void()> maker);

// True when a QGuiApplication exists, made now by the registered maker when
// there is none yet and this is the thread that registered it.
bool EnsureGuiApplication();
