// TqlxDictionary: the aliases by which prepared pages name their source
// objects. Each alias maps to a source name ("Page0.Memo1") and to the source
// object itself (not owned).
//
// Aliases are a lower-case prefix followed by a decimal number and are unique
// ignoring case; they are kept sorted, so lookups are binary searches.
#pragma once

#include <QString>
#include <map>
#include <utility>
#include <vector>

class TqlxComponent;

class TqlxDictionary {
public:
  void Clear();
  // Registers object under alias with its source name. An alias already present
  // is left as it is (its first entry wins).
  void Add(const QString &alias, const QString &sourceName, TqlxComponent *object);
  // NewAlias(prefix), then Add; returns the alias.
  QString AddWithNewAlias(const QString &prefix, const QString &sourceName, TqlxComponent *object);
  // prefix followed by a number no alias of this prefix uses: probes downwards
  // from 10000 by halving to the first one in use, then upwards from there.
  QString NewAlias(const QString &prefix) const;
  // The source object of alias; nullptr for an unknown alias or one whose
  // object was not found.
  TqlxComponent *ObjectOf(const QString &alias) const;
  // The source name of alias; empty for an unknown alias.
  QString SourceNameOf(const QString &alias) const;

  int Count() const { return int(aliases_.size()); }
  // Every alias with its source name, in alias order (sorted, ignoring case).
  std::vector<std::pair<QString, QString>> Entries() const;

private:
  struct TAliasLess {
    bool operator()(const QString &a, const QString &b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
  };
  bool Contains(const QString &alias) const { return aliases_.count(alias) != 0; }

  // Alias to the index of its entry in sources_.
  std::map<QString, int, TAliasLess> aliases_;
  std::vector<std::pair<QString, TqlxComponent *>> sources_;
};
