// The script engine's message texts with their keys and defaults.
#include "script/messages.h"

#include <array>
#include <utility>

namespace {

// Keeps the current text of each script message in an array indexed by TvnMessage, beside a
// constant table of keys and default texts. StartupMessages copies the defaults in,
// SetScriptMessage replaces single texts, and ScriptMessage returns a reference into the array
// after running a registered refresh at most once per registration.
struct MessageEntry {
  const char *key;
  const char *defaultText;
};

// The enum value is the row index, so rows must keep the order of TvnMessage. Two swapped rows
// would still compile and give each message the other's key and text.
constexpr std::array<MessageEntry, ScriptMessageCount> kMessages{{
    {"SLangNotFound", "Language '%s' not found"},
    {"SInvalidLanguage", "Invalid language definition"},
    {"SIdRedeclared", "Identifier redeclared: "},
    {"SUnknownType", "Unknown type: "},
    {"SIncompatibleTypes", "Incompatible types"},
    {"SIdUndeclared", "Undeclared identifier: "},
    {"SClassRequired", "Class type required"},
    {"SIndexRequired", "Index required"},
    {"SStringError", "Strings doesn't have properties or methods"},
    {"SClassError", "Class %s does not have a default property"},
    {"SArrayRequired", "Array type required"},
    {"SVarRequired", "Variable required"},
    {"SNotEnoughParams", "Not enough actual parameters"},
    {"STooManyParams", "Too many actual parameters"},
    {"SLeftCantAssigned", "Left side cannot be assigned to"},
    {"SForError", "For loop variable must be numeric variable"},
    {"SEventError", "Event handler must be a procedure"},
}};

std::array<QString, ScriptMessageCount> &Texts() {
  // Built on the first call, so the array exists whichever caller comes first.
  static std::array<QString, ScriptMessageCount> texts;
  return texts;
}

void (*pendingMessagesRefresh)() = nullptr;

} // namespace

const QString &ScriptMessage(TvnMessage message) {
  // The pointer is emptied before the call, so a refresh that itself reads a message does not
  // start again.
  if (void (*refresh)() = std::exchange(pendingMessagesRefresh, nullptr))
    refresh();
  return Texts()[std::size_t(message)];
}

void SetScriptMessagesRefresh(void (*refresh)()) { pendingMessagesRefresh = refresh; }

void SetScriptMessage(TvnMessage message, const QString &text) { Texts()[std::size_t(message)] = text; }

const char *ScriptMessageKey(TvnMessage message) { return kMessages[std::size_t(message)].key; }

namespace qlx::script {

void StartupMessages() {
  for (int i = 0; i < ScriptMessageCount; ++i)
    Texts()[std::size_t(i)] = QString::fromLatin1(kMessages[std::size_t(i)].defaultText);
}

void ShutdownMessages() {
  for (QString &text : Texts())
    text.clear();
}

} // namespace qlx::script
