// The alias dictionary of prepared pages.
#include "engine/prepared/dictionary.h"

void TqlxDictionary::Clear() {
  aliases_.clear();
  sources_.clear();
}

void TqlxDictionary::Add(const QString &alias, const QString &sourceName, TqlxComponent *object) {
  if (Contains(alias))
    return;
  sources_.emplace_back(sourceName, object);
  aliases_.emplace(alias, int(sources_.size()) - 1);
}

QString TqlxDictionary::AddWithNewAlias(const QString &prefix, const QString &sourceName, TqlxComponent *object) {
  const QString alias = NewAlias(prefix);
  Add(alias, sourceName, object);
  return alias;
}

QString TqlxDictionary::NewAlias(const QString &prefix) const {
  // Halving first finds a number in use quickly when many are taken, so the
  // upward walk starts near the end of the numbers in use.
  int n = 10000;
  while (n > 1 && !Contains(prefix + QString::number(n)))
    n /= 2;
  while (Contains(prefix + QString::number(n)))
    ++n;
  return prefix + QString::number(n);
}

TqlxComponent *TqlxDictionary::ObjectOf(const QString &alias) const {
  auto found = aliases_.find(alias);
  return found == aliases_.end() ? nullptr : sources_[size_t(found->second)].second;
}

QString TqlxDictionary::SourceNameOf(const QString &alias) const {
  auto found = aliases_.find(alias);
  return found == aliases_.end() ? QString() : sources_[size_t(found->second)].first;
}

std::vector<std::pair<QString, QString>> TqlxDictionary::Entries() const {
  std::vector<std::pair<QString, QString>> entries;
  entries.reserve(aliases_.size());
  for (const auto &[alias, index] : aliases_)
    entries.emplace_back(alias, sources_[size_t(index)].first);
  return entries;
}
