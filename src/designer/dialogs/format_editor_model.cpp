/*
 * Holds a format's kind, format string and separator as editable values, with the presets that
 * belong to the kind. SetCategory is the one place that changes the kind and reloads the presets,
 * so the two stay in step; it leaves the format string alone. Nothing reaches a format until Store
 * is called.
 */
#include "designer/dialogs/format_editor_model.h"

#include "report/resources/resources.h"

namespace {

// Indexed by TqlxFormatKind, so the order must match that enum.
const char *const CategoryKeys[] = {"fkText", "fkNumber", "fkDateTime", "fkBoolean"};

} // namespace

TqlxFormatEditorModel::TqlxFormatEditorModel(const TqlxFormat &format)
    : FormatStr(format.FormatStr()), Separator(format.DecimalSeparator()) {
  SetCategory(format.Kind());
}

QStringList TqlxFormatEditorModel::Categories() {
  QStringList texts;
  for (const char *key : CategoryKeys)
    texts << qlxResources().Get(key);
  return texts;
}

std::vector<TqlxFormatPreset> TqlxFormatEditorModel::PresetsOf(TqlxFormatKind kind, const TqlxResources &store) {
  std::vector<TqlxFormatPreset> presets;
  if (kind == fkText)
    return presets;
  for (int i = 1; i <= 10; ++i) {
    const QString key = QString::fromLatin1(CategoryKeys[kind]) + QString::number(i);
    if (!store.Contains(key))
      continue;
    const QString text = store.Get(key);
    // Only the first ";" splits: "12;a;b" gives the sample "12" and the format string "a;b".
    // Without one, the whole text is the sample and the format string is empty.
    const int split = int(text.indexOf(';'));
    presets.push_back(split < 0 ? TqlxFormatPreset{text, QString()}
                                : TqlxFormatPreset{text.left(split), text.mid(split + 1)});
  }
  return presets;
}

void TqlxFormatEditorModel::SetCategory(int category) {
  // A number outside the enum, such as -1 from a list without a selection, becomes fkText and so
  // has no presets.
  kind_ = category >= fkText && category <= fkBoolean ? TqlxFormatKind(category) : fkText;
  presets_ = PresetsOf(kind_, qlxResources());
}

int TqlxFormatEditorModel::SelectedPreset() const {
  for (int i = 0; i < int(presets_.size()); ++i)
    if (presets_[size_t(i)].FormatStr == FormatStr)
      return i;
  return -1;
}

void TqlxFormatEditorModel::ChoosePreset(int index) {
  if (index >= 0 && index < int(presets_.size()))
    FormatStr = presets_[size_t(index)].FormatStr;
}

void TqlxFormatEditorModel::Store(TqlxFormat &format) const {
  format.SetKind(kind_);
  format.SetFormatStr(FormatStr);
  format.SetDecimalSeparator(Separator.left(1));
}

QString FormattingTag(const TqlxFormat &format, const QString &localeSeparator) {
  switch (format.Kind()) {
  case fkNumeric: {
    const QString separator = format.DecimalSeparator().isEmpty() ? localeSeparator : format.DecimalSeparator();
    QString picture = format.FormatStr();
    // With "," as separator the picture "0.00" becomes "0,00" and the tag " #n0,00". Only the
    // separator's first character is used, and with no separator at all the picture stays as it
    // is.
    for (QChar &c : picture)
      if (c == ',' || c == '-' || c == '.')
        c = separator.isEmpty() ? c : separator[0];
    return " #n" + picture;
  }
  case fkDateTime: return " #d" + format.FormatStr();
  case fkBoolean: return " #b" + format.FormatStr();
  default: return {};
  }
}
