// TqlxResources: the process-wide store of user-interface texts, looked up by
// key or by number; a missing key yields the key itself, so a text never fails.
#pragma once

#include "platform/rtl/types.h"

#include <QString>
#include <map>
#include <vector>

class TqlxResources {
public:
  // The text of key with one leading "!" removed (the string tables mark some
  // texts so); the key itself, likewise without a leading "!", when missing.
  // Keys compare without regard to case.
  QString Get(const QString &key) const;
  // Get of the number written in decimal.
  QString ResourceText(int number) const;
  // Adds the key, or replaces its text when it is there already.
  void Add(const QString &key, const QString &text);
  // Add of an 8-bit text converted with CodePage.
  void AddStr(const QString &key, const AnsiString &text);

  // The code page of 8-bit texts given to or taken from the store; 0 stands for
  // the system code page. String tables and language files set it when loaded.
  int CodePage() const { return codePage_; }
  void SetCodePage(int codePage) { codePage_ = codePage; }

private:
  // Case-folded key -> index into texts_; the map keeps keys sorted, so lookups
  // are a binary search and texts keep the order in which they were added.
  std::map<QString, int> keys_;
  std::vector<QString> texts_;
  int codePage_ = 0;
};

// The store; created by the report library's start-up (or by its first caller)
// and freed at shutdown.
TqlxResources &qlxResources();

namespace qlx::report {
void FreeResources();
} // namespace qlx::report
