// The View menu's Language submenu: one radio item per language file next to
// the program, the remembered language checked; choosing one loads it,
// remembers it and lets the window show its texts again.
#pragma once

#include <functional>

class QMenu;

namespace qlx::designer_ui {

// Adds nothing when there are no language files.
void AddLanguageMenu(QMenu &view, std::function<void()> onLanguageChosen);
// Loads the language chosen last (the one the menu shows checked) when its
// file is still next to the program, so a window built afterwards shows it.
void LoadRememberedLanguage();

} // namespace qlx::designer_ui
