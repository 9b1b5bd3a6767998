// The automation servers a script can create by programmatic identifier
// ("Word.Application"): the stand-in for the platform's class registry, filled
// by whoever provides a server and asked by the library's CreateOleObject.
#pragma once

#include "script/automation.h"

#include <QString>
#include <functional>
#include <memory>

// Makes a new instance of a server.
using TvnAutomationFactory = std::function<std::unique_ptr<TvnAutomationObject>()>;

// Registers factory under progId (compared without case); a later registration
// of the same identifier replaces the earlier one.
void RegisterAutomationServer(const QString &progId, TvnAutomationFactory factory);
void UnregisterAutomationServer(const QString &progId);
// A new object of the server registered under progId. An identifier nobody
// registered raises EOleSysError "Invalid class string"; a factory that fails
// or gives nothing raises EOleSysError naming the identifier.
std::unique_ptr<TvnAutomationObject> CreateAutomationObject(const QString &progId);
