// Copying between chart kit objects through their published properties, so
// that each class's settings are declared once (in its metadata).
#pragma once

class TPersistent;

// Copies every published property of dest's class from source: values by
// value, sub-objects by their own Assign; a component's Name is left alone. False (nothing copied) when source
// is not of dest's class or a descendant.
bool AssignPublished(TPersistent &dest, TPersistent *source);
