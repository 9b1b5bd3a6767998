// The UI string store: case-insensitive keys over a list of wide texts.
#include "report/resources.h"

#include "platform/rtl/code_pages.h"

#include <memory>

namespace {

// Keeps texts in a vector and finds them through a map from case-folded key to vector index. The
// shared instance is made by the first qlxResources call and destroyed by FreeResources, which
// ends the life of references handed out before.
std::unique_ptr<TqlxResources> sharedResources;

QString WithoutMark(const QString &text) { return text.startsWith('!') ? text.mid(1) : text; }

} // namespace

QString TqlxResources::Get(const QString &key) const {
  auto found = keys_.find(key.toCaseFolded());
  return WithoutMark(found == keys_.end() ? key : texts_[found->second]);
}

QString TqlxResources::ResourceText(int number) const { return Get(QString::number(number)); }

void TqlxResources::Add(const QString &key, const QString &text) {
  // The size before the push is the new text's index: with 3 texts a new key maps to 3, while a
  // known key keeps its index.
  auto [place, added] = keys_.try_emplace(key.toCaseFolded(), int(texts_.size()));
  if (added)
    texts_.push_back(text);
  else
    texts_[place->second] = text;
}

void TqlxResources::AddStr(const QString &key, const AnsiString &text) {
  Add(key, AnsiToWideCP(text, codePage_));
}

TqlxResources &qlxResources() {
  if (!sharedResources)
    sharedResources = std::make_unique<TqlxResources>();
  return *sharedResources;
}

namespace qlx::report {

void FreeResources() { sharedResources.reset(); }

} // namespace qlx::report
