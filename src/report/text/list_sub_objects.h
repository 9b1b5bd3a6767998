// The list sub-objects the serializer treats apart from other sub-objects:
// string lists (one "X.Text" attribute) and the model's wide string lists (the
// texts of text objects, streamed as UTF-8).
#pragma once

class TPersistent;
class TStrings;
class TqlxWideStrings;

namespace qlx {

// The object as a string list or wide string list; nullptr when it is neither.
TStrings *AsStringList(TPersistent *object);
TqlxWideStrings *AsWideStrings(TPersistent *object);

} // namespace qlx
