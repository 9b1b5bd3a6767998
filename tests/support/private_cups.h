// A CUPS scheduler of the test's own, listening on a socket in a scratch
// folder, so the machine's printers and settings are neither used nor
// changed. It needs root rights, cupsd, lpadmin and lpstat; every wait is
// bounded, and the scheduler ends by itself should the test process die.
#pragma once

#include "support/test_support.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

namespace qlx::test {

class PrivateCups {
public:
  PrivateCups() = default;
  ~PrivateCups();
  PrivateCups(const PrivateCups &) = delete;
  PrivateCups &operator=(const PrivateCups &) = delete;

  // Starts the scheduler; false with why when that is not possible here.
  bool Start(std::string &why);
  // Adds the enabled queue name with the lpadmin arguments given (device,
  // driver) and makes it the default; false with why when lpadmin refuses.
  bool AddQueue(const QString &name, const QStringList &arguments, std::string &why);

  QString Socket() const { return Path("cups.sock"); }
  // A path inside the scheduler's scratch folder.
  QString Path(const QString &relative) const { return folder_.path() + "/" + relative; }
  std::string ErrorLogTail() const;
  // A CUPS command-line tool run against this scheduler.
  ToolResult Tool(const QString &program, QStringList arguments) const;

private:
  bool Prepare(unsigned lpGroup);
  bool WaitUntilRunning() const;

  QTemporaryDir folder_{QDir::tempPath() + "/qlx-cups-XXXXXX"};
  QProcess process_;
};

} // namespace qlx::test
