// An environment variable removed for the life of the object (the programs a
// test starts inherit its absence), set again afterwards.
#pragma once

#include <QByteArray>

namespace qlx::test {

class UnsetEnvironment {
public:
  explicit UnsetEnvironment(const char *name)
      : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {
    qunsetenv(name);
  }
  ~UnsetEnvironment() {
    if (wasSet_)
      qputenv(name_, value_);
  }
  UnsetEnvironment(const UnsetEnvironment &) = delete;
  UnsetEnvironment &operator=(const UnsetEnvironment &) = delete;

private:
  const char *name_;
  bool wasSet_;
  QByteArray value_;
};

} // namespace qlx::test
