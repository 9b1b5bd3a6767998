// The display-format dialog's decisions: the four categories, the presets of
// each from the string store ("fkNumber1" ... "fkNumber10": a sample, ";" and
// a format string), the preset matching the format string, the decimal
// separator only for numbers, and what is stored back into the format.
#pragma once

#include "report/text/text_format.h"

#include <QString>
#include <QStringList>
#include <vector>

class TqlxResources;

struct TqlxFormatPreset {
  QString Sample, FormatStr;
};

class TqlxFormatEditorModel {
public:
  // Loads the controls from format.
  explicit TqlxFormatEditorModel(const TqlxFormat &format);

  // The category texts, in the order of TqlxFormatKind.
  static QStringList Categories();
  // The presets of a category: a key the store lacks is skipped, whatever
  // the texts of the others say.
  static std::vector<TqlxFormatPreset> PresetsOf(TqlxFormatKind kind, const TqlxResources &store);

  TqlxFormatKind Category() const { return kind_; }
  // Refills the presets.
  void SetCategory(int category);
  const std::vector<TqlxFormatPreset> &Presets() const { return presets_; }
  // The preset whose format string is the edited one; -1 for none.
  int SelectedPreset() const;
  // Its format string goes into the edit.
  void ChoosePreset(int index);
  // The separator edit and its label take input only for numbers.
  bool SeparatorEnabled() const { return kind_ == fkNumeric; }

  QString FormatStr;
  QString Separator;

  // Kind, format string and the separator's first character (empty for none).
  void Store(TqlxFormat &format) const;

private:
  TqlxFormatKind kind_ = fkText;
  std::vector<TqlxFormatPreset> presets_;
};

// The inline formatting tag the memo dialog's "Insert Formatting" inserts for
// a format: nothing for text; " #n" + the format string with every ",", "-"
// and "." made the separator (localeSeparator when the format names none),
// " #d" or " #b" + the format string for dates and Booleans.
QString FormattingTag(const TqlxFormat &format, const QString &localeSeparator);
