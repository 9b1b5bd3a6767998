// The form in which report objects keep collections inside their binary
// property data (PropData): while the owner is written as a template, a list of
// one-string lists, each string an item's attribute text; otherwise the
// platform's standard collection form. Both forms are read.
#pragma once

class TCollection;
class TPersistent;
class TReader;
class TWriter;

// owner: the report object whose DefineProperties streams the collection.
void WriteCollectionXML(TCollection *collection, TWriter &writer, TPersistent *owner);
// A standard collection is read as such, and its items' strings decoded from
// the older 7-bit form (byte 1 followed by byte b stands for b + 128). The
// attribute-text form clears the collection and adds one item per inner list,
// applied by the serializer of the report's running load (references resolved
// with the rest of the template) or by a serializer of its own that resolves
// them at once.
void ReadCollectionXML(TCollection *collection, TReader &reader, TPersistent *owner);
