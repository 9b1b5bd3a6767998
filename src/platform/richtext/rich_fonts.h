// The families that RTF names are laid out in the faces the canvas draws:
// each name goes through the platform's font substitution, once.
#pragma once

#include <QString>

namespace qlx::richtext {

// Makes Qt's text layout take the substituted face for family.
void SubstituteForLayout(const QString &family);

} // namespace qlx::richtext
