/*
 * Turns the object registry into palette buttons and popup entries and decides which of them suit
 * the current page. Build fills the button list, Update then changes only the visible and enabled
 * flags, and CategoryItems reads the registry afresh on each call. Object and category buttons
 * carry registry indexes as tags, so Build has to run again once entries have moved in the
 * registry.
 */
#include "designer/palette/object_palette.h"
#include "report/components/class_kinds.h"

#include "designer/settings/designer_units.h"
#include "designer/workspace/workspace_objects.h"
#include "platform/rtl/class_registry.h"
#include "report/components/component.h"
#include "report/resources/resources.h"

#include <memory>

namespace {

const int kToolTag = 1000;

// The new index is kept in the registry item itself, so a second Build on the same registry reuses
// the image instead of adding it again. Without a callback the index is left alone and a later
// call can still fill it.
int ImageOf(TqlxObjectItem &item, const TqlxObjectPalette::TAddImage &addImage) {
  if (item.Bitmap && item.IconIndex == -1 && addImage)
    item.IconIndex = addImage(item.Bitmap);
  return item.IconIndex;
}

} // namespace

// The category's own entry has no class and is passed over; -1 therefore means that no object
// belongs to the category.
int TqlxObjectPalette::FirstObjectOf(const QString &category) const {
  for (int i = 0; i < registry_.Count(); ++i) {
    const TqlxObjectItem &item = registry_.GetItem(i);
    if (item.ObjectClass && item.Category == category)
      return i;
  }
  return -1;
}

QString PaletteHint(const TqlxObjectItem &item) {
  if (!item.HintKey.isEmpty())
    return qlxResources().Get(item.HintKey);
  if (!item.ObjectClass)
    return {};
  // The description can only be asked of an instance, so a sample is made without a page and freed
  // on return.
  try {
    std::unique_ptr<TqlxComponent> sample(TqlxComponent::CreateForDesign(*item.ObjectClass, nullptr, 0));
    return sample->ClassDescription();
  } catch (const std::exception &) {
    // A class whose sample can't be made shows its class name, so one failing class doesn't stop
    // the whole Build.
    return item.ObjectClass->ClassName();
  }
}

// The sizes are pixels at 96 per inch: 96 by 19.2 is 1 by 0.2 inches, 96 by 17 is ten characters
// of 9.6 on one line, and the default of 2.5 by 0.5 centimetres comes to about 94.5 by 18.9.
std::pair<double, double> DefaultInsertSize(int units) {
  switch (units) {
  case duInches:
    return {96, 19.2};
  case duPixels:
    return {80, 16};
  case duChars:
    return {96, 17};
  default:
    return {2.5 * 37.7953, 0.5 * 37.7953};
  }
}

void TqlxObjectPalette::Build(const TAddImage &addImage) {
  buttons_.clear();
  const struct {
    TqlxPaletteButtonKind kind;
    TqlxPaletteTool tool;
    const char *hint;
    int image;
  } tools[] = {{pbTool, ptSelect, "Select Tool", 0},         {pbTool, ptHand, "Hand Tool", 27},
               {pbTool, ptZoom, "Zoom Tool", 28},            {pbTool, ptText, "Edit Text Tool", 29},
               {pbTool, ptFormat, "Copy Format Tool", 30},   {pbInsertBand, ptSelect, "Insert Band", 1}};
  for (const auto &tool : tools) {
    TqlxPaletteButton button;
    button.Kind = tool.kind;
    button.Tool = tool.tool;
    button.Hint = tool.hint;
    button.ImageIndex = tool.image;
    button.Tag = tool.kind == pbTool && tool.tool == ptSelect ? -1 : kToolTag;
    buttons_.push_back(button);
  }
  TqlxObjectCollection &registry = registry_;
  // Images are taken in registry order so that their indexes follow it.
  for (int i = 0; i < registry.Count(); ++i)
    ImageOf(registry.GetItem(i), addImage);
  // An object with a category gets no button here; it is reached through CategoryItems.
  for (int i = 0; i < registry.Count(); ++i) {
    TqlxObjectItem &item = registry.GetItem(i);
    if (item.ObjectClass && item.Category.isEmpty())
      buttons_.push_back({pbObject, i, item.IconIndex, PaletteHint(item)});
  }
  for (int i = 0; i < registry.Count(); ++i) {
    TqlxObjectItem &item = registry.GetItem(i);
    // A category without any object of its own would open an empty popup.
    if (!item.ObjectClass && FirstObjectOf(item.Category) >= 0)
      buttons_.push_back({pbCategory, i, item.IconIndex, PaletteHint(item)});
  }
}

TqlxPageKinds TqlxObjectPalette::PageKindsOf(const TqlxPaletteButton &button) const {
  if (button.Kind == pbTool || button.Kind == pbInsertBand)
    return {};
  TqlxObjectCollection &registry = registry_;
  if (button.Kind == pbObject)
    return registry.GetItem(button.Tag).PageKinds;
  // Later objects of the category have no say, even when their page kinds differ from the first
  // one's.
  const int first = FirstObjectOf(registry.GetItem(button.Tag).Category);
  return first >= 0 ? registry.GetItem(first).PageKinds : TqlxPageKinds{};
}

void TqlxObjectPalette::Update(TqlxComponent *page, bool preparedPage) {
  // The kind taken for a null page has no effect, because both visibility tests below check the
  // page first.
  const TqlxPageKind kind = page ? PageKindOf(page) : pkData;
  const bool toolsShown = page && (kind == pkReport || kind == pkDotMatrix);
  for (TqlxPaletteButton &button : buttons_) {
    button.Enabled = !(preparedPage && button.Kind == pbInsertBand);
    // Select keeps the visible state it was built with; only its enabled flag, set above, is
    // renewed.
    if (button.Kind == pbTool && button.Tool == ptSelect)
      continue;
    if (button.Kind == pbTool || button.Kind == pbInsertBand)
      button.Visible = toolsShown;
    else
      button.Visible = page && PageKindsOf(button).Contains(kind);
  }
}

std::vector<TqlxPaletteItem> TqlxObjectPalette::CategoryItems(int tag, bool dotMatrix) const {
  std::vector<TqlxPaletteItem> items;
  TqlxObjectCollection &registry = registry_;
  const QString category = registry.GetItem(tag).Category;
  for (int i = 0; i < registry.Count(); ++i) {
    const TqlxObjectItem &item = registry.GetItem(i);
    if (!item.ObjectClass || item.Category != category)
      continue;
    // The two cross view classes are matched by exact name, so a class derived from them doesn't
    // pass by descent. The entry's own page kinds aren't looked at.
    if (dotMatrix) {
      const QString name = item.ObjectClass->ClassName();
      if (name != "TqlxCrossView" && name != "TqlxDBCrossView" &&
          !qlx::IsClassKindOf(item.ObjectClass, qlx::DialogComponentKind))
        continue;
    }
    items.push_back({i, item.IconIndex, PaletteHint(item)});
  }
  return items;
}
