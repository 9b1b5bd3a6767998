// An environment variable set or removed for the life of the object (the
// programs a test starts inherit the change), restored afterwards.
#pragma once

#include <QByteArray>
#include <optional>

namespace qlx::test {

class ScopedEnvironment {
public:
  // value nullopt removes the variable.
  ScopedEnvironment(const char *name, const std::optional<QByteArray> &value)
      : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {
    if (value)
      qputenv(name, *value);
    else
      qunsetenv(name);
  }
  ~ScopedEnvironment() {
    if (wasSet_)
      qputenv(name_, value_);
    else
      qunsetenv(name_);
  }
  ScopedEnvironment(const ScopedEnvironment &) = delete;
  ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
  const char *name_;
  bool wasSet_;
  QByteArray value_;
};

class UnsetEnvironment : public ScopedEnvironment {
public:
  explicit UnsetEnvironment(const char *name) : ScopedEnvironment(name, std::nullopt) {}
};

} // namespace qlx::test
