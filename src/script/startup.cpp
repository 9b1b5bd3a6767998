// Registrations of this library, made explicitly at start-up and freed at shutdown.
#include "script/startup.h"

#include "script/grammar_registry.h"
#include "script/messages.h"

namespace qlx::script {

void Startup() {
  StartupMessages();
  CreateGrammarRegistry();
  RegisterStandardGrammars();
}

void Shutdown() {
  FreeGrammarRegistry();
  ShutdownMessages();
}

} // namespace qlx::script
