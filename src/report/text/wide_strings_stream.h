// The binary stream properties of a wide string list: "UTF8" (read and written,
// one UTF-8 string per line) and "Strings" (read only, older templates: 8-bit
// strings in the system code page or wide strings). A list's DefineProperties
// declares them through this function.
#pragma once

class TFiler;
class TqlxWideStrings;

// Declares both properties for lines; they carry data only when it is not empty.
void DefineWideStringsProperties(TFiler &filer, TqlxWideStrings &lines);
