// Tests of the script engine's message texts: defaults, keys, replacement, refresh and shutdown.
#include "script/messages.h"

#include <gtest/gtest.h>

namespace {

// Checks the table of script messages through free functions, so both tests work on one shared
// state and put it back with StartupMessages. The first test compares the default texts, then
// takes them through shutdown, restart and replacement. The second registers a refresh callback
// and counts how often reads trigger it.
TEST(ScriptMessageTest, DefaultTextsAndKeys) {
  const std::pair<TvnMessage, const char *> defaults[] = {
      {SLangNotFound, "Language '%s' not found"},
      {SInvalidLanguage, "Invalid language definition"},
      {SIdRedeclared, "Identifier redeclared: "},
      {SUnknownType, "Unknown type: "},
      {SIncompatibleTypes, "Incompatible types"},
      {SIdUndeclared, "Undeclared identifier: "},
      {SClassRequired, "Class type required"},
      {SIndexRequired, "Index required"},
      {SStringError, "Strings doesn't have properties or methods"},
      {SClassError, "Class %s does not have a default property"},
      {SArrayRequired, "Array type required"},
      {SVarRequired, "Variable required"},
      {SNotEnoughParams, "Not enough actual parameters"},
      {STooManyParams, "Too many actual parameters"},
      {SLeftCantAssigned, "Left side cannot be assigned to"},
      {SForError, "For loop variable must be numeric variable"},
      {SEventError, "Event handler must be a procedure"},
  };
  // A message without a row in the table stops the test here.
  ASSERT_EQ(std::size(defaults), std::size_t(ScriptMessageCount));
  for (const auto &[message, text] : defaults)
    EXPECT_EQ(ScriptMessage(message), text);
  EXPECT_STREQ(ScriptMessageKey(SLangNotFound), "SLangNotFound");
  EXPECT_STREQ(ScriptMessageKey(SEventError), "SEventError");

  // After shutdown a read still succeeds but gives an empty text.
  qlx::script::ShutdownMessages();
  EXPECT_EQ(ScriptMessage(SForError), "");
  qlx::script::StartupMessages();
  SetScriptMessage(SForError, "Brojac petlje mora biti broj");
  EXPECT_EQ(ScriptMessage(SForError), "Brojac petlje mora biti broj");
  // A second startup, with no shutdown between, discards the replaced text as well.
  qlx::script::StartupMessages();
  EXPECT_EQ(ScriptMessage(SForError), "For loop variable must be numeric variable");
}

int messagesRefreshRuns = 0;

// A pending refresh runs once, before the text is read, so its texts are what the read gives.
TEST(ScriptMessageTest, APendingRefreshRunsOnceBeforeTheNextRead) {
  SetScriptMessagesRefresh([] {
    ++messagesRefreshRuns;
    SetScriptMessage(SStringError, "Strings do not have properties or methods");
  });
  // Registering alone does not run the callback; the read below does.
  EXPECT_EQ(messagesRefreshRuns, 0);
  EXPECT_EQ(ScriptMessage(SStringError), "Strings do not have properties or methods");
  // The refresh is spent by now: if this read ran it again, its text would overwrite "changed".
  SetScriptMessage(SStringError, "changed");
  EXPECT_EQ(ScriptMessage(SStringError), "changed");
  EXPECT_EQ(messagesRefreshRuns, 1);
  qlx::script::StartupMessages();
}

} // namespace
