// Registration of classes by name, through which streaming code finds the class
// (and its factory) that a template names. Filled by the libraries' Startup().
#pragma once

#include "platform/rtl/property_metadata.h"

#include <QString>
#include <initializer_list>
#include <vector>

// Registers a class under its class name (compared case-insensitively). Registering
// the same class again does nothing; another class of the same name raises
// EFilerError "A class named X already exists". Ancestors are not registered with it.
void RegisterClass(const TClassInfo &info);
void RegisterClasses(std::initializer_list<const TClassInfo *> infos);
// Removes the class when it is the one registered under its name.
void UnRegisterClass(const TClassInfo &info);
void UnRegisterClasses(std::initializer_list<const TClassInfo *> infos);

// Registration that runs when the registry is next used (a lookup, a listing,
// a registration or a removal), so that a run that never looks a class up does
// not build the metadata of a whole library. Waiting registrations run in the
// order given, before whatever used the registry; registries kept beside this
// one run them before they are read (RunWaitingClassRegistrations).
void RegisterClassesOnFirstUse(void (*registration)());
void RunWaitingClassRegistrations();
// Forgets the registrations still waiting (a library shutting down).
void DropWaitingClassRegistrations();

// The registered class of that name; EClassNotFound "Class X not found" when none.
const TClassInfo &FindClass(const QString &className);
// The registered class of that name; nullptr when none.
const TClassInfo *GetClass(const QString &className);
// Every registered class, in the order of registration.
std::vector<const TClassInfo *> RegisteredClasses();
