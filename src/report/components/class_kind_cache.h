// Kind tests (class_kinds.h) remembered per class, for the paths that ask them
// of every object drawn or exported: a tree holds many objects of few classes,
// and the test by name walks a class's ancestors.
#pragma once

class TClassInfo;
class TObject;

namespace qlx {

// IsClassKindOf(info, kind) for kind one of the kind constants of
// class_kinds.h (known by its address); the answers for the last classes asked
// about are kept per thread.
bool IsClassOfKnownKind(const TClassInfo *info, const char16_t *kind);
// The same for an object's class; false for nullptr.
bool IsOfKnownKind(const TObject *object, const char16_t *kind);

} // namespace qlx
