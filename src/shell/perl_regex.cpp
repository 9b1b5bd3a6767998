// PCRE2 matching for the template scanner.
#include "shell/perl_regex.h"

#include "platform/rtl/exceptions.h"

// Must come before the include: pcre2.h uses it to map its generic names to the 8-bit functions,
// which fit the byte text of a string_view.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

// Freeing null is allowed, so a pattern that failed to compile unwinds through here too.
struct TPerlRegEx::TCode {
  pcre2_code *code = nullptr;
  ~TCode() { pcre2_code_free(code); }
};

TPerlRegEx::TPerlRegEx(const char *pattern) : code_(std::make_unique<TCode>()) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  code_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, PCRE2_CASELESS, &error,
                              &offset, nullptr);
  if (!code_->code) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error, message, sizeof message);
    throw Exception(QStringLiteral("Regular expression error at %1: %2").arg(offset).arg(reinterpret_cast<const char *>(message)));
  }
}

// Defaulted here because the unique_ptr can only delete TCode where that type is complete.
TPerlRegEx::~TPerlRegEx() = default;

void TPerlRegEx::ForEachMatch(std::string_view subject,
                              const std::function<void(const QStringList &groups)> &onMatch) const {
  std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data *)> data(
      pcre2_match_data_create_from_pattern(code_->code, nullptr), pcre2_match_data_free);
  const auto *text = reinterpret_cast<PCRE2_SPTR>(subject.data());
  PCRE2_SIZE start = 0;
  // The end itself is a valid start, since a pattern may match empty there.
  while (start <= subject.size()) {
    const int count = pcre2_match(code_->code, text, subject.size(), start, 0, data.get(), nullptr);
    if (count <= 0)
      return; // no more matches (or a match-limit error, which ends the pass)
    const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(data.get());
    QStringList groups;
    // count is one more than the highest group that took part, so the list can be shorter than the
    // pattern's groups: (a)|(b) gives one entry on "a", but a null string and then "b" on "b".
    for (int g = 1; g < count; ++g)
      groups << (ovector[2 * g] == PCRE2_UNSET ? QString()
                                                : QString::fromUtf8(subject.data() + ovector[2 * g],
                                                                    qsizetype(ovector[2 * g + 1] - ovector[2 * g])));
    onMatch(groups);
    // An empty match moves on by one byte so the walk always ends.
    start = ovector[1] > ovector[0] ? ovector[1] : ovector[1] + 1;
  }
}
