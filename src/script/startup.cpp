// Registrations of this library, made explicitly at start-up and freed at shutdown.
#include "script/startup.h"

#include "script/grammar_registry.h"
#include "script/il_parser.h"
#include "script/library.h"
#include "script/messages.h"

namespace qlx::script {

void Startup() {
  StartupMessages();
  CreateGrammarRegistry();
  RegisterStandardGrammars();
  InstallScriptCompiler();
  AddRTTIModule(&RTTIModuleClass<TvnSysFunctions>);
}

void Shutdown() {
  RemoveRTTIModule(&RTTIModuleClass<TvnSysFunctions>);
  FreeGrammarRegistry();
  ShutdownMessages();
}

} // namespace qlx::script
