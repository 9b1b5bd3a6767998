// The process-wide lock of the report model.
#include "report/components/global_model_lock.h"

std::recursive_mutex &GlobalModelLock() {
  static std::recursive_mutex lock;
  return lock;
}
