#pragma once
#include <string>
#include <vector>

namespace kz {

class Editor;

// The rows of a live point table (number, E, N, elevation with `decimals`, description) of the
// points of the named group (every point for an empty name; none when no group has the name),
// by number, appended to rows; returns their change hash, "%016llx".
std::string pointTableRows(const Editor& editor, const std::string& group, int decimals,
                           std::vector<std::vector<std::string>>& rows);

// Redraws the live point tables ("PTAB:" entries) whose rows changed and drops the entries of
// tables that are gone. Nothing is done while the drawing is unchanged since the last call, nor
// while its points and groups are: a cheap pass over the points decides before any table is
// formatted. A table whose edited points keep their rows has only the texts of the changed cells
// rewritten, from what the last refresh learnt of it, without its stored definition being read
// or the drawing searched again. The redraw is no undo step of its own.
void refreshLivePointTables(Editor& editor);

// Learns the live point tables of a drawing just opened, so that its first edit rewrites the
// cells it changes instead of formatting and reading every table: the same pass, writing nothing.
// A table its points no longer give, or one that is gone, is left for the next refresh.
void learnLivePointTables(Editor& editor);

// Makes kz::refreshPointTables reach refreshLivePointTables.
void installPointTableRefresh();

} // namespace kz
