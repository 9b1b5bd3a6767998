// Script procedures and functions (TvnProcVariable): an item with its own local
// program whose main block is the body; reading the item runs it. TvnProcFrame
// keeps a running call's parameters and locals safe while the same procedure is
// entered again (recursion, or a host call-back or event that calls back in).
#pragma once

#include "script/integer_functions.h"
#include "script/script.h"
#include "script/variables.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

class TvnProcVariable final : public TvnCustomVariable {
public:
  // The local program is made without owner, its parent being declaringProgram;
  // a function also gets its "Result" variable there.
  TvnProcVariable(const AnsiString &name, bool isFunction, TvnScript *declaringProgram, const AnsiString &declType,
                  TvnVarType valueType);
  ~TvnProcVariable() override;

  // Runs the procedure with the arguments already in its parameters: Result
  // starts empty (0, False, 0.0 or '' by its kind), the main program records the
  // local program as running, the body runs, and the flags are reset also when
  // an error leaves the body. The value is Result for a function, Null otherwise.
  Variant ReadValue() override { return Run(); }
  // ReadValue, inline: what a call designator runs on every call.
  [[gnu::always_inline]] inline Variant Run();
  // Procedures are read-only: writes do nothing.
  void WriteValue(const Variant &) override {}

  bool Running() const { return running_; }
  bool IsFunction() const { return isFunction_; }
  TvnScript *LocalProgram() const { return localProgram_.get(); }
  // The function's Result variable; nullptr for a procedure.
  TvnCustomVariable *ResultVariable() const { return result_; }
  // What Result holds when a call starts.
  const Variant &ResultStart() const { return resultStart_; }

  // Appends a parameter (owned by the procedure) and enters it in the local
  // program under its name, where the body finds it.
  TvnParamItem *AddProcParam(std::unique_ptr<TvnParamItem> param);

private:
  friend class TvnProcFrame;
  friend class TvnIntegerFunction;
  struct SavedValue {
    TvnCustomVariable *item = nullptr;
    Variant value;
  };
  // The variable-kind items of the local program, what a frame saves; found
  // again only when the program's list of items has changed.
  const std::vector<TvnCustomVariable *> &FrameItems() {
    if (frameItemsRevision_ != localProgram_->ItemsRevision())
      FindFrameItems();
    return frameItems_;
  }
  void FindFrameItems();

  bool running_ = false;
  bool isFunction_;
  TvnVariable *result_ = nullptr;
  Variant resultStart_;
  std::unique_ptr<TvnScript> localProgram_;
  std::vector<TvnCustomVariable *> frameItems_;
  std::uint64_t frameItemsRevision_ = UINT64_MAX;
  // The values of the running calls that were entered again, innermost last,
  // in the first savedCount_ slots: frames take and give back slots in nesting
  // order, and a slot given back stays, Empty, for the next call, so a call
  // allocates nothing once the slots reach the deepest recursion.
  std::vector<SavedValue> savedValues_;
  std::size_t savedCount_ = 0;
  // The native form (TvnIntegerFunction::Of), once looked for.
  enum class TIntegerFormState : std::uint8_t { Unknown, Making, Made, None };
  TIntegerFormState integerFormState_ = TIntegerFormState::Unknown;
  std::unique_ptr<TvnIntegerFunction> integerForm_;
};

// Saves the stored values of every variable and parameter of a procedure's
// local program when the procedure is running, and writes them back when the
// frame is restored or destroyed (also during error unwinding). For a procedure
// that is not running, or nullptr, it does nothing. Callers that call a procedure write its
// arguments only after making the frame. Frames of one procedure are restored
// in the reverse order of their making, as scoped objects are.
class TvnProcFrame {
public:
  explicit TvnProcFrame(TvnProcVariable *procedure) {
    if (procedure && procedure->Running())
      Save(procedure);
  }
  TvnProcFrame(const TvnProcFrame &) = delete;
  TvnProcFrame &operator=(const TvnProcFrame &) = delete;
  [[gnu::always_inline]] ~TvnProcFrame() { Restore(); }

  // Writes the saved values back; later calls do nothing.
  [[gnu::always_inline]] void Restore() {
    if (procedure_)
      WriteBack();
  }

private:
  void Save(TvnProcVariable *procedure);
  void WriteBack();

  // The values of a small procedure (a recursive function's parameters and
  // Result, a local or two) stay in the frame itself, on the caller's stack:
  // a call neither sizes nor counts the procedure's list, and writing them
  // back is inlined where the call is made (out of line, the call it took
  // cost what the frame saved). kInProcedure marks a frame whose values went
  // to the procedure's list.
  static constexpr std::size_t kOwnSlots = 4;
  static constexpr std::size_t kInProcedure = SIZE_MAX;
  std::size_t ownCount_ = 0;
  TvnCustomVariable *ownItems_[kOwnSlots];
  union TOwnValues {
    TOwnValues() {}
    ~TOwnValues() {}
    Variant values[kOwnSlots];
  } own_;

  TvnProcVariable *procedure_ = nullptr;
  std::size_t first_ = 0; // this frame's first entry in the procedure's saved values
};

// Inline, as they run on every call of a script procedure.
inline Variant TvnProcVariable::Run() {
  const bool wasRunning = running_;
  running_ = true;
  TvnScript *local = localProgram_.get();
  TvnScript *main = local->MainProgram();
  TvnScript *previousRunning = main ? main->RunningProgram() : nullptr;

  // Flags, the running program and Running come back also when the body raises.
  struct Restore {
    TvnProcVariable &proc;
    TvnScript *local;
    TvnScript *main;
    TvnScript *previousRunning;
    bool wasRunning;
    ~Restore() {
      local->RunFlags() = TvnRunFlags(); // no jump pending, not stopped
      local->SetInExecution(false);
      if (main)
        main->SetRunningProgram(previousRunning);
      proc.running_ = wasRunning;
    }
  } restore{*this, local, main, previousRunning, wasRunning};

  // As writing Empty would, without converting it on every call.
  if (isFunction_ && !result_->ReadOnly())
    result_->StoredValueRef() = resultStart_;
  if (main)
    main->SetRunningProgram(local);
  local->RunFlags() = TvnRunFlags();
  local->SetInExecution(true);
  // The flags were cleared above and are cleared again by restore.
  local->MainBlock().ExecuteClearedBody();
  return isFunction_ ? result_->TvnVariable::ReadValue() : Variant::Null();
}

inline void TvnProcFrame::Save(TvnProcVariable *procedure) {
  const std::vector<TvnCustomVariable *> &items = procedure->FrameItems();
  procedure_ = procedure;
  if (items.size() <= kOwnSlots) {
    ownCount_ = items.size();
    for (std::size_t i = 0; i < ownCount_; ++i) {
      ownItems_[i] = items[i];
      new (&own_.values[i]) Variant(items[i]->StoredValue());
    }
    return;
  }
  ownCount_ = kInProcedure;
  std::vector<TvnProcVariable::SavedValue> &saved = procedure->savedValues_;
  first_ = procedure->savedCount_;
  const std::size_t end = first_ + items.size();
  if (saved.size() < end)
    saved.resize(end);
  TvnProcVariable::SavedValue *slot = saved.data() + first_;
  for (TvnCustomVariable *item : items) {
    slot->item = item;
    slot->value = item->StoredValue();
    ++slot;
  }
  procedure->savedCount_ = end;
}

[[gnu::always_inline]] inline void TvnProcFrame::WriteBack() {
  TvnProcVariable &procedure = *procedure_;
  procedure_ = nullptr;
  if (ownCount_ != kInProcedure) {
    for (std::size_t i = 0; i < ownCount_; ++i) {
      ownItems_[i]->StoredValueRef() = own_.values[i];
      own_.values[i].~Variant();
    }
    return;
  }
  TvnProcVariable::SavedValue *const end = procedure.savedValues_.data() + procedure.savedCount_;
  for (TvnProcVariable::SavedValue *slot = procedure.savedValues_.data() + first_; slot != end; ++slot)
    slot->item->StoredValueRef() = std::move(slot->value);
  procedure.savedCount_ = first_;
}
