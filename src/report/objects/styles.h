// Styles: a named combination of fill colour, font and frame that text
// objects refer to by name (TqlxStyleItem); a report's style set (TqlxStyles),
// and a style sheet of several named sets (TqlxStyleSheet), each with its own
// XML file.
#pragma once

#include "platform/graphics/colors.h"
#include "platform/graphics/graphics_objects.h"
#include "platform/rtl/classes.h"
#include "report/objects/frame.h"

#include <QString>
#include <memory>
#include <vector>

class TStream;
class TStrings;
class TqlxComponent;
class TqlxXMLItem;

class TqlxStyleItem : public TCollectionItem {
  QLX_CLASS_INFO(TqlxStyleItem)
public:
  explicit TqlxStyleItem(TCollection *collection);
  ~TqlxStyleItem() override;

  void Assign(TPersistent *source) override;
  // Names the item "Style" and the smallest number from 1 no item of the set has.
  void CreateUniqueName();

  const QString &Name() const { return name_; }
  // "Duplicate name" when another item of the set has the name (case-insensitive).
  void SetName(const QString &value);
  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }
  TFont *Font() const { return font_.get(); }
  void SetFont(TFont *value) { font_->Assign(value); }
  TqlxFrame *Frame() const { return frame_.get(); }
  void SetFrame(TqlxFrame *value) { frame_->Assign(value); }

private:
  QString name_;
  TColor color_ = clTransparent;
  std::unique_ptr<TFont> font_;
  std::unique_ptr<TqlxFrame> frame_;
};

class TqlxStyles : public TCollection {
  QLX_CLASS_INFO(TqlxStyles)
public:
  // report: the report whose text objects the set styles; nullptr for a set of
  // a style sheet.
  explicit TqlxStyles(TqlxComponent *report = nullptr);

  TqlxComponent *Report() const { return report_; }
  const QString &Name() const { return name_; }
  void SetName(const QString &value) { name_ = value; }

  TqlxStyleItem *Add();
  TqlxStyleItem *Items(int index) const;
  // The first item of that name (case-insensitive); nullptr for none.
  TqlxStyleItem *Find(const QString &name) const;
  // The items' names in order.
  void GetList(TStrings &list) const;
  // Writes each text object's Style again: a name of this set re-applies the
  // item, any other name becomes empty. Nothing without a report.
  void Apply();

  // A style file: an indented XML document whose root is the set's element.
  // Reading empties the set and reads only a root named "style".
  void LoadFromFile(const QString &fileName);
  void LoadFromStream(TStream &stream);
  void SaveToFile(const QString &fileName);
  void SaveToStream(TStream &stream);
  // The element "style" with the attribute Name and an "item" child per item.
  void WriteXML(TqlxXMLItem &element);
  // Empties the set, reads the element's items, then Apply. oldFormat: string
  // values are system code page text (a document read as an old version).
  void ReadXML(TqlxXMLItem &element, bool oldFormat);

private:
  TqlxComponent *report_;
  QString name_;
};

class TqlxStyleSheet {
public:
  TqlxStyleSheet();
  ~TqlxStyleSheet();
  TqlxStyleSheet(const TqlxStyleSheet &) = delete;
  TqlxStyleSheet &operator=(const TqlxStyleSheet &) = delete;

  void Clear();
  void Delete(int index);
  // A new set without report at the end.
  TqlxStyles *Add();
  int Count() const { return int(sets_.size()); }
  // EListError outside the sheet.
  TqlxStyles *Items(int index) const;
  // The first set of that name (case-insensitive); nullptr for none.
  TqlxStyles *Find(const QString &name) const;
  void GetList(TStrings &list) const;

  // A style sheet file: root "stylesheet" with one "style" element per set.
  // Reading clears the sheet and reads only a root of that name.
  void LoadFromFile(const QString &fileName);
  void LoadFromStream(TStream &stream);
  void SaveToFile(const QString &fileName);
  void SaveToStream(TStream &stream);

private:
  void WriteXML(TqlxXMLItem &root);

  std::vector<std::unique_ptr<TqlxStyles>> sets_;
};
