// TqlxComponent, the base of every report object: a named node of the report
// object tree with an ordered child list, bounds in pixels at 96 dpi, a font
// that can follow the parent's, design restrictions, and loading and saving of
// the object and its subtree through the template serializer.
//
// Tree invariants: an object lies in at most one parent's Objects, once, and
// Parent is the object whose Objects hold it; no object is its own ancestor.
// Inside a report the report is every object's platform owner; the tree
// destroys: an object destroys its non-inherited children (Clear and the
// destructor), inherited ones (IsAncestor) survive Clear and are destroyed by
// their owner. An object leaves its parent before it is freed.
//
// The report document implements IqlxReportServices beside this class; pages,
// bands, views and text objects are recognised by their class names
// (class_kinds.h), so this layer needs none of their classes.
#pragma once

#include "platform/graphics/graphics_objects.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/sets.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class IqlxReportServices;

// Design restrictions: bits 1, 2, 4, 8, 16.
enum TqlxRestrictionFlag { rfDontModify, rfDontSize, rfDontMove, rfDontDelete, rfDontEdit };
using TqlxRestrictions = TSet<TqlxRestrictionFlag>;
const TEnumInfo &GetEnumInfo(TqlxRestrictionFlag);

// Style flags, bits 1, 2, 4: objects may be dropped into it (designer); it is
// copied into prepared pages; prepared pages write it as its difference from a
// default object of its class.
enum TqlxComponentStyleFlag { sfContainer, sfPrepared, sfDefaultDiff };
using TqlxComponentStyle = TSet<TqlxComponentStyleFlag>;

// Bounds kept by SaveForPrint.
struct TqlxSavedBounds {
  double Left = 0, Top = 0, Width = 0, Height = 0;
};

class TqlxComponent;

// The object as a report object; nullptr for nullptr and for any other object.
// Usually answered by the class metadata, whose chain mirrors the C++ bases,
// without the cost of a cast search.
TqlxComponent *AsReportObject(TObject *object);

class TqlxComponent : public TComponent {
  QLX_CLASS_INFO(TqlxComponent)
public:
  // The platform owner is owner's report when owner is a report object (none
  // when it has no report), otherwise owner itself. A report-object owner also
  // becomes the parent: the new object is its last child. (Constructors run the
  // base class's SetParent; a class that overrides SetParent repeats its own
  // work in its constructor.)
  explicit TqlxComponent(TComponent *owner);
  // Leaves the parent, destroys the non-inherited children and detaches the rest.
  ~TqlxComponent() override;
  // Report objects are made and freed by the hundred for every page the
  // prepared pages rebuild: the thread that frees one keeps its memory for the
  // next object of the same size it makes (component_blocks.cpp).
  static void *operator new(std::size_t size);
  static void operator delete(void *block, std::size_t size);

  // A new object of cls for insertion by the designer: IsDesigning is set before
  // the constructors run, then ApplyDesignFlags(flags). EInvalidOperation when
  // cls makes no report object; flags the class refuses raise and free the object.
  static TqlxComponent *CreateForDesign(const TClassInfo &cls, TComponent *owner, int flags);

  // --- Virtual operations, in the order the object model defines them --------
  // Moves the object to the end of value's Objects and re-applies the parent's
  // font. EInvalidOperation when value is the object itself or lies inside it.
  virtual void SetParent(TqlxComponent *value);
  // Ignored while designing when rfDontMove (left, top) or rfDontSize (width, height).
  virtual void SetLeft(double value);
  virtual void SetTop(double value);
  virtual void SetWidth(double value);
  virtual void SetHeight(double value);
  // Copies the font; ParentFont becomes false.
  virtual void SetFont(TFont *value);
  // True with a parent takes the parent's font.
  virtual void SetParentFont(bool value);
  virtual void SetVisible(bool value);
  // The font changed: ParentFont becomes false and children that follow their
  // parent's font take it again.
  virtual void HandleFontChange();
  // The children the designer shows.
  virtual std::vector<TqlxComponent *> ContainerObjects() const { return objects_; }
  // Lets a class apply the flags of CreateForDesign (line and shape kinds).
  virtual void ApplyDesignFlags(int flags) {}
  // The kind of object for people; the base answers the class name.
  virtual QString ClassDescription() const;
  // Applies the Align of the child views (left, right, width passes, then
  // center, bottom and client), through the virtual setters.
  virtual void ArrangeChildren();
  // Runs before the report script is compiled.
  virtual void PrepareForReport() {}
  // Destroys the children, except inherited ones, which are cleared in turn.
  virtual void Clear();
  // Clear, then reads the object and its subtree; error lines go to the report's
  // error list, malformed XML raises.
  virtual void LoadFromStream(TStream &stream);
  virtual void SaveToStream(TStream &stream, bool saveChildren = true, bool writeAll = false,
                            bool plainAncestors = false);
  virtual void EngineNotify(TqlxComponent *band) {}
  virtual void AfterPaste() {}
  // The attribute text of prepared pages; the base: WriteFullDiff.
  virtual AnsiString WriteDiff(TqlxComponent *reference);
  virtual bool AcceptChild(TqlxComponent *object) { return false; }
  virtual bool ContainerMouseDown(TObject *sender, int x, int y) { return false; }
  virtual void ContainerMouseMove(TObject *sender, int x, int y) {}
  virtual void ContainerMouseUp(TObject *sender, int x, int y) {}

  // Copies a report object's properties (not its name, not its children)
  // through the serializer; the object loses its own non-inherited children.
  void Assign(TPersistent *source) override;
  // A change of case only is ignored; inside a report another object of the
  // name raises "Duplicate name" and an inherited object cannot be renamed.
  void SetName(const QString &newName) override;

  // --- Tree ------------------------------------------------------------------
  TqlxComponent *Parent() const { return parent_; }
  const std::vector<TqlxComponent *> &Objects() const { return objects_; }
  // Every descendant, depth-first, a parent before its children, refilled on
  // each call (do not keep it across changes).
  const std::vector<TqlxComponent *> &AllObjects();
  // The first of AllObjects named name (case-insensitive); nullptr for none or
  // for an empty name.
  TqlxComponent *FindObject(const QString &name);
  // The object itself or its nearest ancestor that is a page; nullptr for none.
  TqlxComponent *Page() const;
  // The object itself or its nearest ancestor that is a report; nullptr for none.
  TqlxComponent *OwnerReport() const;
  // The services of OwnerReport; nullptr outside a report.
  IqlxReportServices *ReportServices() const;
  // The object's report services when the object is a report; nullptr otherwise.
  IqlxReportServices *AsReportServices() const {
    return reportServicesKnown_ ? reportServices_ : FindReportServices();
  }

  // --- Bounds and appearance -----------------------------------------------
  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  // SetLeft, SetTop, SetWidth, SetHeight in this order.
  void SetBounds(double left, double top, double width, double height);
  // Left (Top) plus the parent's, up to an object without parent or whose
  // parent is a dialog page.
  double AbsLeft() const;
  double AbsTop() const;
  TFont *Font() const { return const_cast<TFont *>(&font_); }
  bool ParentFont() const { return parentFont_; }
  // The stored rule of a published Font: only when it does not follow the parent.
  bool IsFontStored() const { return !parentFont_; }
  bool Visible() const { return visible_; }
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int value) { groupIndex_ = value; }
  TqlxRestrictions Restrictions() const { return restrictions_; }
  void SetRestrictions(TqlxRestrictions value) { restrictions_ = value; }
  const QString &Description() const;
  void SetDescription(const QString &value) { Rare().description = value; }

  // --- State -------------------------------------------------------------------
  bool IsDesigning() const { return isDesigning_; }
  void SetIsDesigning(bool value) { isDesigning_ = value; }
  // The loading flag or the platform's loading state.
  bool IsLoading() const;
  void SetIsLoading(bool value) { isLoading_ = value; }
  bool IsPrinting() const { return isPrinting_; }
  void SetIsPrinting(bool value) { isPrinting_ = value; }
  bool IsWriting() const { return isWriting_; }
  void SetIsWriting(bool value) { isWriting_ = value; }
  // The platform's ancestor state or the ancestor flag (introduced by a parent template).
  bool IsAncestor() const;
  bool AncestorFlag() const { return ancestorFlag_; }
  void SetAncestorFlag(bool value) { ancestorFlag_ = value; }
  TqlxComponentStyle ComponentStyle() const { return style_; }
  void SetComponentStyle(TqlxComponentStyle value) { style_ = value; }
  // The name the prepared-page store refers to the object by.
  const QString &AliasName() const { return aliasName_; }
  void SetAliasName(const QString &value) { aliasName_ = value; }
  // The stem of unique names: the class name without its first "Tqlx" and
  // first "View", unless a class sets its own.
  QString BaseName() const;
  void SetBaseName(const QString &value) { Rare().baseName = value; }
  // Kept by the engine for objects copied during a run.
  TqlxComponent *SourceObject() const { return rare_ ? rare_->sourceObject : nullptr; }
  void SetSourceObject(TqlxComponent *value) { Rare().sourceObject = value; }
  TqlxComponent *SourceBand() const { return rare_ ? rare_->sourceBand : nullptr; }
  void SetSourceBand(TqlxComponent *value) { Rare().sourceBand = value; }
  const TqlxSavedBounds &SavedBounds() const;
  void SetSavedBounds(const TqlxSavedBounds &value) { Rare().savedBounds = value; }
  // Absolute bounds the designer's workspace notes when scaling starts; not stored.
  const TqlxSavedBounds &StartRect() const;
  void SetStartRect(const TqlxSavedBounds &value) { Rare().startRect = value; }

  // --- Names and copies ---------------------------------------------------------
  // Names the object BaseName + the smallest n from 1 that no object of the
  // report (of the parent's subtree without a report) is named.
  void MakeUniqueName();
  // Copies source with all its children (written with WriteAll, read back).
  void AssignWithChildren(TqlxComponent *source, bool plainAncestors = false);

  // --- Difference writers of prepared pages -----------------------------------
  // The object's attributes as the serializer writes them against the defaults,
  // followed, with a reference, by a blank and WriteCommonDiff.
  AnsiString WriteFullDiff(TqlxComponent *reference);
  // l, t, w, h, Visible, the font (when not ParentFont), ParentFont and Tag where
  // the object differs from reference, each as ` key="value"`.
  AnsiString WriteCommonDiff(TqlxComponent *reference);
  // Font.Name, Font.Size, Font.Color, Font.Style and Font.Charset where font
  // differs from referenceFont, each as prefix + `key="value"`.
  static AnsiString WriteFontDiff(const TFont &font, const TFont &referenceFont, const AnsiString &prefix);

  // Moves child, one of Objects, to position index (clamped to the list); the
  // other children keep their order.
  void MoveChild(TqlxComponent *child, int index);

protected:
  // A tree root keeps its foreign names right as its descendants change owner.
  void Notification(TComponent *component, TOperation operation) override;

private:
  // parent is AsReportObject(owner).
  TqlxComponent(TComponent *owner, TqlxComponent *parent);
  IqlxReportServices *FindReportServices() const;
  void Detach(TqlxComponent *child);
  TqlxComponent *TreeRoot();
  double AbsoluteSum(double (TqlxComponent::*coordinate)() const) const;
  // Whether a descendant of this tree root might bear name, answered without
  // walking the tree: the root's own component index holds the names of the
  // descendants it owns (inside a report, all of them), and ForeignNames those
  // of the rest.
  bool MayHoldName(const QString &name);
  // How many descendants of this tree root that it does not own bear each name
  // (ignoring case), built on first use and kept up to date while the tree and
  // the ownership change.
  QHash<TNameKey, int> &ForeignNames();
  void CountForeignNames(TqlxComponent *top, int delta);
  void CountForeignName(const QString &name, int delta);

  // What few objects carry, made on first use.
  struct TRareData {
    std::vector<TqlxComponent *> allObjects;
    QString description;
    QString baseName;
    TqlxComponent *sourceObject = nullptr;
    TqlxComponent *sourceBand = nullptr;
    TqlxSavedBounds savedBounds;
    TqlxSavedBounds startRect;
  };
  TRareData &Rare() {
    if (!rare_)
      rare_ = std::make_unique<TRareData>();
    return *rare_;
  }

  TqlxComponent *parent_ = nullptr;
  std::vector<TqlxComponent *> objects_;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TFont font_; // a member, not a separate allocation: every object has one
  int groupIndex_ = 0;
  TqlxRestrictions restrictions_;
  TqlxComponentStyle style_;
  bool parentFont_ = true;
  bool visible_ = true;
  bool isDesigning_ = false;
  bool isLoading_ = false;
  bool isPrinting_ = false;
  bool isWriting_ = false;
  bool ancestorFlag_ = false;
  // The cross-cast of AsReportServices, made on first use (the object is then
  // fully constructed) and kept: tree walks ask it of every object they pass.
  mutable bool reportServicesKnown_ = false;
  mutable IqlxReportServices *reportServices_ = nullptr;
  std::unique_ptr<QHash<TNameKey, int>> foreignNames_; // only on tree roots
  // Not rare data: every object of a prepared page takes one when rebuilt.
  QString aliasName_;
  std::unique_ptr<TRareData> rare_;
};
