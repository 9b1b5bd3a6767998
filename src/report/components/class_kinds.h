// Kind tests of report objects by the class names of their metadata, so that
// the object tree and the serializer can recognise pages, bands, views and text
// objects without depending on the libraries that define those classes.
#pragma once

#include <QStringView>

class TClassInfo;
class TObject;

namespace qlx {

inline constexpr char16_t PageKind[] = u"TqlxPage";
inline constexpr char16_t DialogPageKind[] = u"TqlxDialogPage";
inline constexpr char16_t DotMatrixPageKind[] = u"TqlxDMPPage";
inline constexpr char16_t BandKind[] = u"TqlxBand";
inline constexpr char16_t ViewKind[] = u"TqlxView";
inline constexpr char16_t TextObjectKind[] = u"TqlxCustomMemoView";
inline constexpr char16_t DataSetKind[] = u"TqlxDataSet";
inline constexpr char16_t DatabaseKind[] = u"TqlxCustomDatabase";
inline constexpr char16_t DialogControlKind[] = u"TqlxDialogControl";
inline constexpr char16_t DialogComponentKind[] = u"TqlxDialogComponent";

// True when the object's class, or one of its ancestors, has the class name
// (compared case-insensitively); false for nullptr or an object without metadata.
bool IsKindOf(const TObject *object, QStringView className);
// The same test for a class; false for nullptr.
bool IsClassKindOf(const TClassInfo *info, QStringView className);

} // namespace qlx
