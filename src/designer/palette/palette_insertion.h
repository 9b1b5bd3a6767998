// TqlxPaletteInsertion: what the palette, the band menu and the workspace's
// insert event do to the designer's current page: choosing a tool, arming the
// workspace with a class, creating the drawn object (into the container that
// wholly holds it), inserting bands and splicing child bands into a chain.
#pragma once

#include "designer/palette/object_palette.h"

class TqlxBand;
class TqlxDesignerController;

// The band menu: tag → band class; tags of 100 and more make vertical bands of tag - 100.
inline constexpr int kBandMenuCount = 18;
inline constexpr int kVerticalBandTag = 100;
const char *BandClassName(int tag);
// The band menu's caption of a horizontal tag.
const char *BandCaption(int tag);

class TqlxPaletteInsertion {
public:
  // Takes over the workspace's insert event.
  explicit TqlxPaletteInsertion(TqlxDesignerController &designer);
  ~TqlxPaletteInsertion();

  TqlxPaletteTool Tool() const { return tool_; }
  // A tool button went down: any armed insertion is cancelled.
  void SelectTool(TqlxPaletteTool tool);
  // An object button or popup item: arms the workspace with the entry's class
  // and its size (the class's own, else the default of the units). False when
  // no page is current or the entry is a category.
  bool ArmObject(const TqlxObjectItem &item);
  // The workspace finished drawing an object.
  void InsertObject();

  // Whether a band menu item can be chosen: the page-unique bands only once.
  bool BandItemEnabled(int tag) const;
  // Inserts a band of the tag's class into the current page; nullptr when none was made.
  TqlxBand *InsertBand(int tag);
  // "Add child band": a child between the selected band and its present child.
  TqlxBand *AddChildBand();
  // Called with every object inserted, after it was selected.
  std::function<void(TqlxComponent *object)> OnObjectInserted;

private:
  // The band of the tag's class, placed and sized, not yet selected.
  TqlxBand *CreateBand(int tag);
  // Selects a new band and records the change.
  void FinishBand(TqlxBand *band);
  void Cancel();

  TqlxDesignerController &designer_;
  TqlxPaletteTool tool_ = ptSelect;
};
