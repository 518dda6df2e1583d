#pragma once
#include <exception>
#include <string>

namespace kz {

class Editor;

// The line names a catalog command (by name or alias, after one leading "-") or a Lisp C: routine.
bool isKnownCommand(const std::string& text);

// Makes the user alias map follow the Editor's "aliases" setting.
void syncUserAliases(const Editor& editor);

// Commands with a quick form that opens instead of their command-line steps.
bool isFormCommand(const std::string& name);

// Redraws the drawn point tables whose points changed.
void refreshPointTables(Editor& editor);

// Cancels and frees the running command. From inside one of its own calls the object cannot go
// yet: it waits in retiredCommands until no call into a command is in progress.
void dropActiveCommand(Editor& editor);
// Ends the running command as Escape does: its finisher keeps what it made (a polyline under
// way), then it is cancelled and freed. True when the finisher added objects.
bool finishActiveCommand(Editor& editor);
// Takes the deferred call out and runs it once.
void runDeferredCall(Editor& editor);
// After an exception escaped an input handler: a standard exception (error non-null) is reported
// as "; erro interno: " and its message; any other writes the recovery copies first. Then the
// running command is cancelled through its own cancel operation and freed, queued answers dropped,
// the deferred call run and a waiting Lisp request cancelled, none of it throwing. outermost: no
// call into the Editor is on the stack any more, so the depth counts the exception skipped are reset.
void recoverFromHandlerError(Editor& editor, const std::exception* error, bool outermost);

// Forgets the object-snap tracking points and lines.
void forgetTracking(Editor& editor);

} // namespace kz
