// CPU time and peak memory of work a test hands hostile input to, measured
// with getrusage: a test states its bound in CPU seconds and megabytes of
// resident memory, never by waiting on the clock.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace qlx::test {

// The CPU seconds this process spends and the growth of its peak resident
// memory from construction on.
class ResourceProbe {
public:
  ResourceProbe();
  double CpuSeconds() const;
  // How far the process's peak resident size rose above its peak at the
  // start; a peak reached before the probe hides smaller rises.
  double PeakGrowthMb() const;

private:
  double cpuStart_ = 0;
  double peakStartMb_ = 0;
};

struct MeasuredRun {
  int exitCode = -1;  // -1 when the program ended on a signal
  int signal = 0;     // the signal that ended it, 0 when it exited
  std::string out;
  std::string err;
  double cpuSeconds = 0; // user and system time of the program alone
  double maxRssMb = 0;   // its peak resident memory
};

// Runs a program to its end, with the CPU time it may take limited to
// cpuLimitSeconds (beyond it the system ends it with SIGXCPU), and returns
// the child's own figures from wait4.
MeasuredRun RunMeasured(const QString &program, const QStringList &arguments, int cpuLimitSeconds);

} // namespace qlx::test
