#pragma once
#include <functional>
#include <string>

namespace kz {

class Editor;

// A command's change of the drawing sized by what it read (the heights of a notebook of millions
// of lines and the tables drawn of them, the points of a field book) as one undo step inside the
// memory guard (kz::withinMemory): when memory runs out anywhere inside `change`, the drawing
// goes back as the step recorded it, the step is dropped (RunCheckpoint::restore) and false comes
// back with error = where + what (what ran short, "memória insuficiente para ...: o desenho ficou
// como estava"); taking the step is inside the guard too. Any other exception leaves the drawing
// the same way and is thrown on. True: the step stands. `change` prints nothing: what it has to say it keeps for
// its caller to print once the step stands, so that nothing is said of a change that was undone.
bool changeWithinMemory(Editor& ed, std::string& error, const std::string& where, const char* what,
                        const std::function<void()>& change);

} // namespace kz
