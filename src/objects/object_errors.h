// Error lines of add-on objects (content that could not be read) go into
// the report's error list, each prefixed with the object's name.
#pragma once

#include <QStringList>

class TqlxComponent;

void AddObjectErrors(const TqlxComponent &object, const QStringList &lines);
