// The message texts of the script compiler and run time. They start as the
// English defaults at start-up; the report's UI string store replaces them after
// every load of UI strings (the first when a message is first read), so a
// language file translates them too.
#pragma once

#include <QString>

enum TvnMessage {
  SLangNotFound,
  SInvalidLanguage,
  SIdRedeclared,
  SUnknownType,
  SIncompatibleTypes,
  SIdUndeclared,
  SClassRequired,
  SIndexRequired,
  SStringError,
  SClassError,
  SArrayRequired,
  SVarRequired,
  SNotEnoughParams,
  STooManyParams,
  SLeftCantAssigned,
  SForError,
  SEventError,
};
inline constexpr int ScriptMessageCount = SEventError + 1;

// The current text of a message; empty before start-up and after shutdown.
const QString &ScriptMessage(TvnMessage message);
void SetScriptMessage(TvnMessage message, const QString &text);
// A call made once, before a text is next read, that brings the texts up to
// date: the UI strings that replace them load on first use. nullptr: none.
void SetScriptMessagesRefresh(void (*refresh)());
// The key under which the UI string tables carry the message ("SLangNotFound").
const char *ScriptMessageKey(TvnMessage message);

namespace qlx::script {
// Sets every text to its default; ShutdownMessages clears them.
void StartupMessages();
void ShutdownMessages();
} // namespace qlx::script
