// TqlxObjectPalette: the buttons of the designer's object palette, built once
// from the object registry (tools first, then the uncategorised objects, then
// the categories, each in registry order) and shown or hidden by the kind of
// the current page. The window shows the buttons; clicks come back by tag.
#pragma once

#include "report/components/design_registries.h"

#include <QString>
#include <functional>
#include <vector>

class TqlxComponent;

// The workspace tools the tool buttons choose; the values are the workspace's tool numbers.
enum TqlxPaletteTool { ptSelect, ptHand, ptZoom, ptText, ptFormat };

enum TqlxPaletteButtonKind { pbTool, pbInsertBand, pbObject, pbCategory };

struct TqlxPaletteButton {
  TqlxPaletteButtonKind Kind = pbObject;
  // The registry index of an object or category button; 1000 on tool buttons but Select (-1).
  int Tag = 0;
  int ImageIndex = -1;
  QString Hint;
  // The tool a tool button chooses.
  TqlxPaletteTool Tool = ptSelect;
  bool Visible = true;
  bool Enabled = true;
};

// An entry of a category's popup.
struct TqlxPaletteItem {
  int Tag = 0;
  int ImageIndex = -1;
  QString Caption;
};

class TqlxObjectPalette {
public:
  // Adds an entry's bitmap to the object images and answers the new image index.
  using TAddImage = std::function<int(TBitmap *bitmap)>;

  explicit TqlxObjectPalette(TqlxObjectCollection &registry = ObjectRegistry()) : registry_(registry) {}
  TqlxObjectCollection &Registry() const { return registry_; }

  void Build(const TAddImage &addImage);
  const std::vector<TqlxPaletteButton> &Buttons() const { return buttons_; }
  // Shows the buttons that suit the page's kind; nullptr (the code page) hides
  // them all. On a prepared page no band can be inserted.
  void Update(TqlxComponent *page, bool preparedPage = false);
  // The object entries of the category of tag, in registry order; on a dot-matrix
  // page only cross views and dialog components.
  std::vector<TqlxPaletteItem> CategoryItems(int tag, bool dotMatrix) const;
  // The page kinds a button shows on: an object's own, a category's first object's.
  TqlxPageKinds PageKindsOf(const TqlxPaletteButton &button) const;

private:
  int FirstObjectOf(const QString &category) const;

  TqlxObjectCollection &registry_;
  std::vector<TqlxPaletteButton> buttons_;
};

// The hint of a registry entry: its resource text, or the class's description.
QString PaletteHint(const TqlxObjectItem &item);
// The size of an object whose class starts without one, in units, by the designer's units.
std::pair<double, double> DefaultInsertSize(int units);
