// The trees the designer shows for a script: its contents (functions by
// category, classes with their members, enumeration types, variables and
// constants) and the member list of a class for code completion.
//
// Every entry is an element named "item" whose "text" attribute is what the
// designer shows; a function's item also carries its "description". Values go
// through TvnXMLItem::SetProp, so any text (quotes, line breaks, "&") reads back
// unchanged with Prop and survives saving the tree.
#pragma once

class TvnHostClass;
class TvnScript;
class TvnXMLItem;

// Finds or creates, in this order, the groups "Functions", "Classes", "Types",
// "Variables" and "Constants" under root and enters every item of script (its
// own items, in its name order): registered functions under a child of
// "Functions" named after their category, classes with one item per member,
// enumeration values gathered into one item per type ("TAlign: (alLeft,alNone)"),
// variables and constants ("Pi: Extended = 3.14"). With functionsOnly only the
// registered functions are entered. Items already under root stay.
void GenerateXMLContents(const TvnScript &script, TvnXMLItem &root, bool functionsOnly = false);

// Appends to item one element per member of every class registered in script
// that is classRef's class or one of its ancestors (through the ancestor names
// the classes were registered with), classes taken in the script's name order.
// A class the script does not know adds nothing.
void GenerateMembers(const TvnScript &script, const TvnHostClass &classRef, TvnXMLItem &item);
