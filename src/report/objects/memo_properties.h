// The published properties of text objects, declared once by name: each text
// class lists the names it publishes, in its own order, and takes the
// declarations (accessors, defaults, stored rules) from here.
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/data/data_set.h"
#include "report/objects/memo_view.h"

#include <initializer_list>
#include <string_view>

namespace qlx::report {

// Turns a property name into a full declaration on a class builder, so that text classes can
// publish different subsets without repeating accessors and storage rules. AddMemoProperties walks
// a class's list and calls AddMemoProperty for each name, which appends one property to the shared
// builder; the calls therefore follow the order of the list. The accessors are taken from
// TqlxCustomMemoView, so T has to be that class or derive from it. A name without a branch here
// throws, which stops the registration of the class.
template <class T, class P> void AddMemoProperty(TClassBuilder<T, P> &b, std::string_view name) {
  using M = TqlxCustomMemoView;
  // Names are compared whole and with case, so "Autowidth" falls through to the exception. Flags,
  // enums, the colour and the rotation carry a fixed default, while the spacing and gap values,
  // which are doubles, ask a predicate instead: GapX counts as stored when it is not 2. These
  // defaults and predicates mirror the member initialisers in memo_view.h, so a changed
  // initialiser needs the same change here or in its predicate.
  if (name == "AutoWidth")
    b.Property("AutoWidth", &M::AutoWidth, &M::SetAutoWidth).Default(false);
  else if (name == "AllowExpressions")
    b.Property("AllowExpressions", &M::AllowExpressions, &M::SetAllowExpressions).Default(true);
  else if (name == "AllowHTMLTags")
    b.Property("AllowHTMLTags", &M::AllowHTMLTags, &M::SetAllowHTMLTags).Default(false);
  else if (name == "BrushStyle")
    b.Property("BrushStyle", &M::BrushStyle, &M::SetBrushStyle).Default(bsSolid);
  else if (name == "Color")
    b.Property("Color", &M::Color, &M::SetColor).TypeName("TColor").Default(clTransparent);
  else if (name == "Frame")
    b.Property("Frame", &M::Frame, &M::SetFrame);
  else if (name == "CharSpacing")
    b.Property("CharSpacing", &M::CharSpacing, &M::SetCharSpacing).Stored(&M::IsCharSpacingStored);
  else if (name == "Clipped")
    b.Property("Clipped", &M::Clipped, &M::SetClipped).Default(true);
  else if (name == "DataField")
    b.Property("DataField", &M::DataField, &M::SetDataField);
  else if (name == "DataSet")
    b.Property("DataSet", &M::DataSet, &M::SetDataSet);
  else if (name == "DataSetName")
    b.Property("DataSetName", &M::DataSetName, &M::SetDataSetName);
  else if (name == "DisplayFormat")
    b.Property("DisplayFormat", &M::DisplayFormat, &M::SetDisplayFormat);
  else if (name == "ExpressionDelimiters")
    b.Property("ExpressionDelimiters", &M::ExpressionDelimiters, &M::SetExpressionDelimiters)
        .Stored(&M::IsExpressionDelimitersStored)
        .StreamsEmpty();
  else if (name == "FlowTo")
    b.Property("FlowTo", &M::FlowTo, &M::SetFlowTo);
  else if (name == "Font")
    b.Property("Font", &M::Font, &M::SetFont).Stored(&M::IsFontStored);
  else if (name == "ParentFont")
    b.Property("ParentFont", &M::ParentFont, &M::SetParentFont).Default(true);
  else if (name == "GapX")
    b.Property("GapX", &M::GapX, &M::SetGapX).Stored(&M::IsGapXStored);
  else if (name == "GapY")
    b.Property("GapY", &M::GapY, &M::SetGapY).Stored(&M::IsGapYStored);
  else if (name == "HAlign")
    b.Property("HAlign", &M::HAlign, &M::SetHAlign).Default(haLeft);
  else if (name == "HideZeros")
    b.Property("HideZeros", &M::HideZeros, &M::SetHideZeros).Default(false);
  else if (name == "Highlight")
    b.Property("Highlight", &M::Highlight, &M::SetHighlight).Stored(&M::IsHighlightStored);
  else if (name == "LineSpacing")
    b.Property("LineSpacing", &M::LineSpacing, &M::SetLineSpacing).Stored(&M::IsLineSpacingStored);
  else if (name == "Memo")
    b.Property("Memo", &M::Memo, &M::SetMemo);
  else if (name == "ParagraphGap")
    b.Property("ParagraphGap", &M::ParagraphGap, &M::SetParagraphGap).Stored(&M::IsParagraphGapStored);
  else if (name == "Rotation")
    b.Property("Rotation", &M::Rotation, &M::SetRotation).Default(0);
  else if (name == "RTLReading")
    b.Property("RTLReading", &M::RTLReading, &M::SetRTLReading).Default(false);
  else if (name == "Style")
    b.Property("Style", &M::Style, &M::SetStyle);
  else if (name == "SuppressRepeated")
    b.Property("SuppressRepeated", &M::SuppressRepeated, &M::SetSuppressRepeated).Default(false);
  else if (name == "Underlines")
    b.Property("Underlines", &M::Underlines, &M::SetUnderlines).Default(false);
  else if (name == "UseDefaultCharset")
    b.Property("UseDefaultCharset", &M::UseDefaultCharset, &M::SetUseDefaultCharset).Default(false);
  else if (name == "WordBreak")
    b.Property("WordBreak", &M::WordBreak, &M::SetWordBreak).Default(false);
  else if (name == "WordWrap")
    b.Property("WordWrap", &M::WordWrap, &M::SetWordWrap).Default(true);
  else if (name == "Wysiwyg")
    b.Property("Wysiwyg", &M::Wysiwyg, &M::SetWysiwyg).Default(true);
  else if (name == "VAlign")
    b.Property("VAlign", &M::VAlign, &M::SetVAlign).Default(vaTop);
  else
    throw Exception("No text-object property " + QString::fromUtf8(name.data(), qsizetype(name.size())));
}

// Takes the builder by non-const reference, so the caller needs a named one that outlives the
// call. In memo_view.cpp this runs while the static class info is being initialised, so a misspelt
// name shows up as an exception on the first request for that info, not at compile time.
template <class T, class P>
TClassBuilder<T, P> &AddMemoProperties(TClassBuilder<T, P> &b, std::initializer_list<std::string_view> names) {
  // Nothing filters duplicates: a name listed twice is declared twice. If a name throws, those
  // before it have already been added to the builder.
  for (std::string_view name : names)
    AddMemoProperty(b, name);
  // This is the caller's own builder, untouched when the list is empty, and the caller builds the
  // TClassInfo from it.
  return b;
}

} // namespace qlx::report
