// The report classes registered for streaming (the serializer creates objects
// only of registered classes), kept in registration order so that tools and
// tests can walk them. Filled by the start-up of each library that defines
// report classes; emptied at shutdown.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

class TClassInfo;

// Registers each class by name (class_registry.h) and remembers it; registering
// a class again does nothing.
void RegisterReportClasses(std::span<const TClassInfo *const> classes);
void RegisterReportClasses(std::initializer_list<const TClassInfo *> classes);
// Unregisters every remembered class, last first.
void UnRegisterReportClasses();
const std::vector<const TClassInfo *> &RegisteredReportClasses();
