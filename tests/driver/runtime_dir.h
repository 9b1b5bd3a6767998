// The per-user runtime folder Qt asks for: root shells, containers and cron
// jobs often have none, and Qt then warns on stderr on every run.
#pragma once

// When XDG_RUNTIME_DIR is unset or empty, makes a private folder in the
// temporary folder (mode 0700) and names it there, before Qt starts.
void EnsureRuntimeDir();
