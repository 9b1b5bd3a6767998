// What the designer knows of each script dialect's text, without its grammar:
// how a procedure, its body, the main block and a block comment are written,
// and the parameter list of each event type. New reports and a language switch
// take an empty script from here; the inspector lists the handlers that fit an
// event and writes new empty ones into the script.
//
// The texts live in a registry of their own (not the resource store, where a
// language file could replace them). A dialect descriptor is a row of
// name="value" attributes; an event type's text holds one line per dialect,
// dialect=parameters, separated by CR LF. Add-on objects register their own
// event types the same way.
//
// All operations take the script as lines (0-based) and work on plain text:
// procedures are recognised by their first word, block comments by their
// marks. Dialect and event names compare without regard to case.
#pragma once

#include <QString>
#include <QStringList>

namespace qlx::designer {

// Registers the four dialects and the standard event types (again: replaces).
void RegisterScriptDialects();
// Adds or replaces the text of a dialect or event type; FreeScriptDialects
// empties the registry.
void RegisterScriptTemplate(const QString &name, const QString &text);
void FreeScriptDialects();

// The value of the attribute in the dialect's descriptor; empty for an unknown
// dialect or attribute. The name counts only at the descriptor's start or after
// a blank.
QString GetDialectAttribute(const QString &dialect, const QString &attribute);
// The dialect's parameter list of the event type; empty when either is unknown.
QString GetEventParams(const QString &eventTypeName, const QString &dialect);

// The names of the procedures outside block comments whose parameter list is
// the event type's (compared without regard to case).
QStringList ListEventHandlers(const QStringList &lines, const QString &dialect, const QString &eventTypeName);
// The line that declares procedure name outside block comments, or -1.
int FindProcedureLine(const QStringList &lines, const QString &dialect, const QString &name);
// The line a new handler goes in front of: the line opening the main block;
// for a dialect without a main-block mark the last line (0 for an empty
// script). -1 when the main block is not found.
int FindHandlerInsertLine(const QStringList &lines, const QString &dialect);
// Inserts an empty handler at FindHandlerInsertLine and returns the 1-based
// number of its empty body line (where the caret goes, column 3); -1, with the
// lines untouched, when there is no place for it.
int InsertEventHandler(QStringList &lines, const QString &dialect, const QString &eventTypeName,
                       const QString &name);
// The dialect's empty script: its begin, an empty line and its main-block
// mark; empty for a dialect without that mark or unknown.
void MakeEmptyScript(QStringList &lines, const QString &dialect);

} // namespace qlx::designer
