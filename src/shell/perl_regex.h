// A compiled PCRE2 pattern over 8-bit text, matched case-insensitively as the
// scanner needs: each successive non-overlapping match with its groups.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string_view>

class TPerlRegEx {
public:
  // Raises Exception with PCRE2's message for a pattern that does not compile.
  explicit TPerlRegEx(const char *pattern);
  ~TPerlRegEx();
  TPerlRegEx(const TPerlRegEx &) = delete;
  TPerlRegEx &operator=(const TPerlRegEx &) = delete;

  // Calls onMatch with the groups (1..n, UTF-8 decoded) of every match, in order.
  void ForEachMatch(std::string_view subject, const std::function<void(const QStringList &groups)> &onMatch) const;

private:
  struct TCode;
  std::unique_ptr<TCode> code_;
};
