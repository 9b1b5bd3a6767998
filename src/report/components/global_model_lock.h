// The global model lock: held around template reads of reports in thread-safe
// mode and while a dialog page is destroyed.
#pragma once

#include <mutex>

// One recursive lock for the whole process, alive for the whole run.
std::recursive_mutex &GlobalModelLock();
