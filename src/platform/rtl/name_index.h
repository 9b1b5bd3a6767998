// The name index of a component's owned components.
#pragma once

#include <QString>
#include <memory>
#include <vector>

class TComponent;

// Components by name, ignoring the case of ASCII letters (as SameText does). An
// open-addressing table of (hash, component) slots: a name is read from its
// component when hashes match, so the table keeps no copy of any text and a
// lookup that misses touches nothing but the slots.
class TNameIndex {
public:
  // The component indexed under name; nullptr for none.
  TComponent *Find(const QString &name) const {
    return Remembers(name) ? slots_[last_->slot].component : FindAnew(name);
  }
  // Indexes component under its name unless another is indexed under it, which
  // is then answered (nullptr: component was added).
  TComponent *Insert(TComponent *component);
  // Removes the entry of name when it holds component; answers the component
  // the entry held (nullptr: no entry).
  TComponent *Erase(const QString &name, const TComponent *component);
  // Makes room for count entries in all without growing again.
  void Reserve(qsizetype count);
  qsizetype Size() const { return size_; }

private:
  struct Slot {
    size_t hash = 0;
    TComponent *component = nullptr; // nullptr: free
  };
  // The slot holding name, or the free slot ending its probe sequence.
  size_t SlotOf(const QString &name, size_t hash) const;
  bool Remembers(const QString &name) const {
    return last_ && last_->valid && name.isSharedWith(last_->name) && name.constData() == last_->name.constData() &&
           name.size() == last_->name.size();
  }
  TComponent *FindAnew(const QString &name) const;
  // SlotOf for name, answered from the last lookup while the table is unchanged.
  size_t Locate(const QString &name, size_t &hash) const;
  void Rehash(size_t capacity);

  std::vector<Slot> slots_; // a power of two in size, at most three quarters used
  qsizetype size_ = 0;
  // The last name located and where: naming a component asks its owner's index
  // for one name several times (duplicate checks, then the insertion). Only a
  // name with shared data is remembered: while the memo holds a reference, its
  // characters cannot change. Made with the first entry: most components own none.
  struct Memo {
    QString name;
    size_t hash = 0;
    size_t slot = 0;
    bool valid = false;
  };
  std::unique_ptr<Memo> last_;
};
