// Find-or-add lookups of the requirements model.
#include "shell/requirements_model.h"

#include "platform/rtl/string_utils.h"

TQXPolje *TQXTablica::AddField(const QString &name, std::uint8_t kind) {
  // An existing field wins and kind is ignored: after ("Total", 0), adding ("TOTAL", 1) returns
  // the field with kind 0.
  if (TQXPolje *field = FindField(name))
    return field;
  fields_.push_back(std::make_unique<TQXPolje>(name, kind));
  return fields_.back().get();
}

TQXPolje *TQXTablica::FindField(const QString &name) const {
  for (const auto &field : fields_)
    if (AnsiSameText(field->Name, name))
      return field.get();
  return nullptr;
}

TQXTablica *TQXIzvjestaj::AddTable(const QString &name) {
  if (TQXTablica *table = FindTable(name))
    return table;
  // Entries sit behind unique_ptr, so table pointers handed out earlier survive the vector's
  // growth; Clear ends them.
  items_.push_back(std::make_unique<TQXTablicaEx>(name));
  return items_.back()->fQXTablica.get();
}

// Linear search; the model keeps ownership of the result.
TQXTablica *TQXIzvjestaj::FindTable(const QString &name) const {
  for (const auto &item : items_)
    if (AnsiSameText(item->fQXTablica->Name(), name))
      return item->fQXTablica.get();
  return nullptr;
}
