// The designer settings component and the current-designer pointer.
#include "designer/settings/designer_component.h"

#include "platform/graphics/graphics_objects.h"
#include "platform/rtl/property_metadata.h"

namespace {
// Not owned: the constructor, the destructor and SetCurrentDesigner only move this pointer.
TqlxDesigner *current = nullptr;
}

// The unnamed parameter only selects the overload by type. The names stand in the enum's
// declaration order, so a new restriction has to be added at the same place in both.
const TEnumInfo &GetEnumInfo(TqlxDesignerRestriction) {
  static const TEnumInfo info(
      "TqlxDesignerRestriction",
      {"drDontInsertObject", "drDontDeletePage", "drDontCreatePage", "drDontChangePageOptions", "drDontCreateReport",
       "drDontLoadReport", "drDontSaveReport", "drDontPreviewReport", "drDontEditVariables",
       "drDontChangeReportOptions", "drDontEditReportData", "drDontShowRecentFiles", "drDontEditReportScript",
       "drDontEditInternalDatasets"},
      "TqlxDesignerRestrictions");
  return info;
}

// The table is built on the first call and shared afterwards. The three declared defaults equal
// the member initialisers (true, false, false); they must change together, since a value left out
// of the form is supplied by the initialiser on loading.
const TClassInfo &TqlxDesigner::StaticClassInfo() {
  using T = TqlxDesigner;
  // Only CloseQuery, Gradient and Standalone declare defaults: the host's form
  // always stores the others.
  static const TClassInfo info = TClassBuilder<T, TComponent>("TqlxDesigner")
                                     .Property("CloseQuery", &T::CloseQuery, &T::SetCloseQuery)
                                     .Default(true)
                                     .Property("DefaultScriptLanguage", &T::DefaultScriptLanguage,
                                               &T::SetDefaultScriptLanguage)
                                     .Property("DefaultFont", &T::DefaultFont, &T::SetDefaultFont)
                                     .Property("DefaultLeftMargin", &T::DefaultLeftMargin, &T::SetDefaultLeftMargin)
                                     .Property("DefaultRightMargin", &T::DefaultRightMargin, &T::SetDefaultRightMargin)
                                     .Property("DefaultTopMargin", &T::DefaultTopMargin, &T::SetDefaultTopMargin)
                                     .Property("DefaultBottomMargin", &T::DefaultBottomMargin,
                                               &T::SetDefaultBottomMargin)
                                     .Property("DefaultPaperSize", &T::DefaultPaperSize, &T::SetDefaultPaperSize)
                                     .Property("DefaultOrientation", &T::DefaultOrientation, &T::SetDefaultOrientation)
                                     .Property("Gradient", &T::Gradient, &T::SetGradient)
                                     .Default(false)
                                     .Property("GradientEnd", &T::GradientEnd, &T::SetGradientEnd)
                                     .TypeName("TColor")
                                     .Property("GradientStart", &T::GradientStart, &T::SetGradientStart)
                                     .TypeName("TColor")
                                     .Property("OpenDir", &T::OpenDir, &T::SetOpenDir)
                                     .Property("SaveDir", &T::SaveDir, &T::SetSaveDir)
                                     .Property("TemplatesExt", &T::TemplatesExt, &T::SetTemplatesExt)
                                     .Property("TemplateDir", &T::TemplateDir, &T::SetTemplateDir)
                                     .Property("Standalone", &T::Standalone, &T::SetStandalone)
                                     .Default(false)
                                     .Property("Restrictions", &T::Restrictions, &T::SetRestrictions)
                                     .Property("RTLLanguage", &T::RTLLanguage, &T::SetRTLLanguage)
                                     .Property("MemoParentFont", &T::MemoParentFont, &T::SetMemoParentFont);
  return info;
}

TqlxDesigner::TqlxDesigner(TComponent *owner) : TComponent(owner), defaultFont_(std::make_unique<TFont>()) {
  defaultFont_->SetName("Arial");
  defaultFont_->SetSize(10);
  // Replaces any earlier designer without remembering it.
  current = this;
}

// The helpers below then give their answers for no designer: every feature is allowed and the
// extension is qx3.
TqlxDesigner::~TqlxDesigner() { current = nullptr; }

// Null is ignored, so the component keeps a font at all times. The font object itself stays the
// same, and a pointer got from DefaultFont() remains usable after the assignment.
void TqlxDesigner::SetDefaultFont(TFont *value) {
  if (value)
    defaultFont_->Assign(value);
}

TqlxDesigner *CurrentDesigner() { return current; }

// The caller keeps the returned pointer and passes it back to restore the earlier designer. Null
// is accepted and means no designer; ownership does not change.
TqlxDesigner *SetCurrentDesigner(TqlxDesigner *designer) {
  TqlxDesigner *previous = current;
  current = designer;
  return previous;
}

bool IsRestrictionAllowed(TqlxDesignerRestriction restriction) {
  // The restriction names are negative, so the answer reads the other way round: asking for
  // drDontSaveReport returns true when saving is allowed, and false once the set contains it.
  return !current || !current->Restrictions().Contains(restriction);
}

QString DesignerTemplateExtension() {
  if (!current)
    return "qx3";
  // A copy, so that stripping the dot leaves the component's stored value as the host set it.
  QString extension = current->TemplatesExt();
  // Only one dot goes: ".abc" becomes "abc" and "..abc" becomes ".abc". The size check keeps a
  // lone "." from turning into an empty extension.
  if (extension.size() > 1 && extension.startsWith('.'))
    extension.remove(0, 1);
  return extension;
}
