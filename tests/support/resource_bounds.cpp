// getrusage and wait4 figures for the bounds of hostile-input tests.
#include "support/resource_bounds.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace qlx::test {

namespace {

// Measures CPU time and peak memory, either of the calling process since a ResourceProbe was made
// or of a program run to its end as a child. The probe subtracts its starting figures from fresh
// ones. RunMeasured forks, sends the child's output to files, and takes the usage that wait4
// reports for that child.
double Seconds(const timeval &time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; }

double CpuSecondsOf(const rusage &usage) { return Seconds(usage.ru_utime) + Seconds(usage.ru_stime); }

// ru_maxrss counts kilobytes on Linux.
double MegabytesOf(long kilobytes) { return double(kilobytes) / 1024.0; }

rusage SelfUsage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage;
}

std::string ReadAll(const QString &fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace

ResourceProbe::ResourceProbe() {
  const rusage usage = SelfUsage();
  cpuStart_ = CpuSecondsOf(usage);
  peakStartMb_ = MegabytesOf(usage.ru_maxrss);
}

double ResourceProbe::CpuSeconds() const { return CpuSecondsOf(SelfUsage()) - cpuStart_; }

// The peak never falls, so growth shows only above the earlier peak: if the process once reached
// 300 MB, later work that reaches 250 MB reads as 0.
double ResourceProbe::PeakGrowthMb() const { return MegabytesOf(SelfUsage().ru_maxrss) - peakStartMb_; }

MeasuredRun RunMeasured(const QString &program, const QStringList &arguments, int cpuLimitSeconds) {
  MeasuredRun run;
  QTemporaryDir dir;
  const QByteArray outName = (dir.path() + "/out").toLocal8Bit();
  const QByteArray errName = (dir.path() + "/err").toLocal8Bit();
  std::vector<QByteArray> words{program.toLocal8Bit()};
  for (const QString &argument : arguments)
    words.push_back(argument.toLocal8Bit());
  // These pointers lead into the buffers of words, which must not change until execv. Both lists
  // are built before the fork because the child may not allocate memory.
  std::vector<char *> argv;
  for (QByteArray &word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0)
    return run;
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    const rlimit cpu{rlim_t(cpuLimitSeconds), rlim_t(cpuLimitSeconds) + 1};
    // The limit survives exec. With cpuLimitSeconds 10, SIGXCPU comes at 10 seconds of CPU time
    // and SIGKILL at 11.
    setrlimit(RLIMIT_CPU, &cpu);
    const int in = open("/dev/null", O_RDONLY);
    // Files are used because the parent reads nothing until the child ends; a full pipe would
    // block the child for good.
    const int out = open(outName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0)
      _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // execv does not search PATH and returns only on failure, which the caller then sees as exit
    // code 127.
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // A signal can interrupt the wait, so EINTR tries again; other errors return the run without
  // figures.
  while (wait4(pid, &status, 0, &usage) < 0)
    if (errno != EINTR)
      return run;
  if (WIFEXITED(status))
    run.exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    run.signal = WTERMSIG(status);
  run.cpuSeconds = CpuSecondsOf(usage);
  run.maxRssMb = MegabytesOf(usage.ru_maxrss);
  run.out = ReadAll(QString::fromLocal8Bit(outName));
  run.err = ReadAll(QString::fromLocal8Bit(errName));
  return run;
}

} // namespace qlx::test
