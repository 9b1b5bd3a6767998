// A PascalScript program run with every registered binding module and a
// WriteLn that collects its output; the message of a run-time error is kept.
#pragma once

#include "script/script.h"

#include <QString>
#include <memory>
#include <string>

namespace qlx::test {

class TBoundScript {
public:
  TBoundScript();
  TvnScript &Script() { return *script_; }
  // Compiles and runs text (once per host); the compile error ("line:col: text") when it does
  // not compile, else empty.
  std::string Run(const std::string &text);
  const std::string &Output() const { return output_; }
  const QString &RunError() const { return runError_; }

private:
  std::unique_ptr<TvnScript> script_;
  std::string output_;
  QString runError_;
};

} // namespace qlx::test
