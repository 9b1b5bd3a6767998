// A control as dialog controls will be: it joins its parent's list when put on
// it, and counts the windows made for it.
#pragma once

#include "platform/forms/control_host.h"

namespace qlx::test {

class TStandInControl : public IHostedControl {
public:
  ~TStandInControl() override { TStandInControl::SetParent(nullptr); }
  bool HandleAllocated() const override { return created; }
  void CreateHandle() override {
    created = true;
    ++createCount;
  }
  void DestroyHandle() override { created = false; }
  void SetParent(TParentForm *value) override {
    if (parent)
      parent->RemoveControl(*this);
    parent = value;
    if (parent)
      parent->InsertControl(*this);
  }

  TParentForm *parent = nullptr;
  bool created = false;
  int createCount = 0;
};

} // namespace qlx::test
