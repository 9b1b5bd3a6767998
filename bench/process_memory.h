// The process's resident memory as /proc reports it, for benchmarks that
// print peak memory.
#pragma once

#include <QFile>

namespace qlx::bench {

// A kilobyte figure of /proc/self/status ("VmRSS:", "VmHWM:"); 0 when unknown.
inline long StatusKilobytes(const char *key) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith(key))
      return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toLong();
  return 0;
}

// Starts the process's peak resident memory again from its current size.
inline void ResetPeakMemory() {
  QFile refs("/proc/self/clear_refs");
  if (refs.open(QIODevice::WriteOnly))
    refs.write("5");
}

} // namespace qlx::bench
