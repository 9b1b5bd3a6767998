// The answers to a question for the last few keys asked about, replaced in
// turn. For lookups that depend on a type alone and are asked of every object
// of a tree, which holds many objects of few types: kept thread_local by the
// caller, they need no lock.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

template <typename Key, typename Answer, std::size_t Count>
class TRecentAnswers {
public:
  // The answer kept for key, else nullptr.
  const Answer *Find(const Key &key) const {
    for (const TEntry &entry : entries_)
      if (entry.used && entry.key == key)
        return &entry.answer;
    return nullptr;
  }

  // Keeps answer for key in place of the oldest entry.
  const Answer &Add(const Key &key, Answer answer) {
    TEntry &entry = entries_[next_];
    next_ = (next_ + 1) % Count;
    entry = {key, std::move(answer), true};
    return entry.answer;
  }

  // The kept answer, or the one ask() gives, kept.
  template <typename Ask>
  const Answer &Get(const Key &key, Ask &&ask) {
    if (const Answer *answer = Find(key))
      return *answer;
    return Add(key, ask());
  }

private:
  struct TEntry {
    Key key{};
    Answer answer{};
    bool used = false;
  };
  std::array<TEntry, Count> entries_{};
  std::size_t next_ = 0;
};
