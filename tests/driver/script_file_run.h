// What both script drivers do with one script file: read it, compile it in its
// dialect as the program above a library script with the registered modules
// and a WriteLn host procedure, and run it.
//
// Exit codes: 0 success, 1 usage or unreadable file, 2 compile error
// ("line:col: text" on standard error, the unit first when the error lies in a
// used unit), 3 run-time error (its message on standard error).
#pragma once

#include "script/script.h"

#include <QString>
#include <optional>

struct TScriptDriverArgs {
  QString fileName;
  QString language; // the dialect: named, else the file's extension's
};

// FILE [--language NAME]; prints the usage and gives nothing when they do not parse.
std::optional<TScriptDriverArgs> ParseScriptDriverArgs(int argc, char **argv);

class TScriptFileRun {
public:
  TScriptFileRun();

  // Reads the file into the program; 1 with the message printed when it cannot.
  int Load(const TScriptDriverArgs &args);
  // True when the program compiled; else its error, placed, is in Error.
  bool Compile();
  const QString &Error() const { return error_; }
  const TvnScript &Program() const { return script_; }
  // 0, or 3 with the run-time error printed.
  int Execute();

private:
  TvnScript library_;
  TvnScript script_;
  QString language_;
  QString error_;
};

// Writes text and a line end to stream as UTF-8.
void PrintLine(std::FILE *stream, const QString &text);
