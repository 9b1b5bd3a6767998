// The tests' own CUPS scheduler.
#include "support/private_cups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qlx::test {

namespace {

// Runs cupsd as a child process inside a temporary folder and drives it with the CUPS command-line
// tools through a socket there. Start checks what the machine offers, has Prepare lay out folders
// and two configuration files, launches the scheduler and polls until it answers. Queues can be
// added only after that. A step that fails returns false and leaves its reason in why.
constexpr int StartTimeoutMs = 15000;
constexpr int ToolTimeoutMs = 30000;

bool Fail(std::string &why, const std::string &reason) {
  why = reason;
  return false;
}

QString FirstExisting(const QStringList &paths) {
  for (const QString &path : paths)
    if (QFileInfo::exists(path))
      return path;
  return QString();
}

} // namespace

// Asks the child to end and kills it if it is still there after 5 seconds. This runs before the
// members are destroyed, so the scheduler is stopped before folder_ removes the files it works on.
PrivateCups::~PrivateCups() {
  if (process_.state() != QProcess::NotRunning) {
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
}

bool PrivateCups::Start(std::string &why) {
  if (geteuid() != 0)
    return Fail(why, "cupsd and its backends need root rights");
  const QString cupsd = FirstExisting({"/usr/sbin/cupsd", "/usr/local/sbin/cupsd"});
  if (cupsd.isEmpty() || !HaveTool("lpadmin") || !HaveTool("lpstat"))
    return Fail(why, "the CUPS scheduler is not installed (package cups)");
  group *lp = getgrnam("lp");
  if (!lp)
    return Fail(why, "there is no lp group for the scheduler's filters");
  if (!folder_.isValid())
    return Fail(why, "no scratch folder for the scheduler");
  if (!Prepare(lp->gr_gid))
    return Fail(why, "the scheduler's folders cannot be prepared");
  // With -f cupsd stays in the foreground; otherwise it would detach, and process_ would no longer
  // stand for the scheduler.
  QStringList arguments = {"-f", "-c", Path("cupsd.conf"), "-s", Path("cups-files.conf")};
  QString program = cupsd;
  if (HaveTool("timeout")) {
    // Prepending twice gives "timeout 600 /usr/sbin/cupsd -f ...", which ends the scheduler after
    // ten minutes even if this process dies without running the destructor.
    arguments.prepend(cupsd);
    arguments.prepend("600");
    program = "timeout";
  }
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.start(program, arguments);
  // This only shows that the program was launched; WaitUntilRunning finds out whether it accepts
  // requests.
  if (!process_.waitForStarted(StartTimeoutMs))
    return Fail(why, "cupsd did not start");
  if (!WaitUntilRunning())
    return Fail(why, "cupsd did not come up: " + ErrorLogTail());
  return true;
}

bool PrivateCups::AddQueue(const QString &name, const QStringList &arguments, std::string &why) {
  // The place of -E matters: after -p it enables the queue and lets it accept jobs, while before
  // it lpadmin would take it as a request for encryption.
  const ToolResult added = Tool("lpadmin", QStringList{"-p", name, "-E"} + arguments);
  if (added.exitCode != 0)
    return Fail(why, "lpadmin could not add the queue " + name.toStdString() + ": " + added.err);
  Tool("lpadmin", {"-d", name});
  return true;
}

std::string PrivateCups::ErrorLogTail() const {
  QFile log(Path("log/error_log"));
  if (!log.open(QIODevice::ReadOnly))
    return "(no error log)";
  return log.readAll().right(3000).toStdString();
}

// Puts "-h" and the socket path ahead of the caller's arguments, so the tool talks to this
// scheduler and not to the machine's own.
ToolResult PrivateCups::Tool(const QString &program, QStringList arguments) const {
  arguments.prepend(Socket());
  arguments.prepend("-h");
  return RunTool(program, arguments, {}, ToolTimeoutMs);
}

bool PrivateCups::Prepare(unsigned lpGroup) {
  QDir root(folder_.path());
  for (const char *sub : {"spool/tmp", "cache", "state", "log", "ppd"})
    if (!root.mkpath(sub))
      return false;
  // Filters run as lp: they must reach the spool folder and the ppd.
  QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
  // The owner stays root and the group becomes lp, so the group digits of the modes below decide
  // what filters may do.
  for (const char *sub : {"spool", "spool/tmp", "cache", "state", "ppd"})
    if (chown(Path(sub).toLocal8Bit().constData(), 0, lpGroup) != 0)
      return false;
  // Mode 0710 lets the group pass through the spool folder without listing it. In spool/tmp the
  // sticky bit of 01770 lets group members create files but not remove each other's.
  chmod(Path("spool").toLocal8Bit().constData(), 0710);
  chmod(Path("spool/tmp").toLocal8Bit().constData(), 01770);
  chmod(Path("cache").toLocal8Bit().constData(), 0770);
  chmod(Path("state").toLocal8Bit().constData(), 0755);
  chmod(Path("ppd").toLocal8Bit().constData(), 0755);
  const QString files = QString("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
                                "StateDir %1/state\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n")
                            .arg(folder_.path());
  // No authentication is asked for, even under /admin, so lpadmin can add queues without a
  // password prompt.
  const QString config = QString("Listen %1\nBrowsing No\nLogLevel info\nDefaultAuthType None\nWebInterface No\n"
                                 "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                 "<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n"
                                 "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n")
                             .arg(Socket());
  WriteFile(Path("cups-files.conf"), files.toStdString());
  WriteFile(Path("cupsd.conf"), config.toStdString());
  return true;
}

bool PrivateCups::WaitUntilRunning() const {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < StartTimeoutMs) {
    if (process_.state() == QProcess::NotRunning)
      return false;
    // The socket's existence is the cheap test and comes first; lpstat -r then confirms that a
    // scheduler answers behind it.
    if (QFileInfo::exists(Socket()) && Tool("lpstat", {"-r"}).exitCode == 0)
      return true;
    QThread::msleep(100);
  }
  return false;
}

} // namespace qlx::test
