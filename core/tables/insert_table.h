#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/document/text/accents.h"
#include "core/geometry/base/vec.h"
#include "core/tables/table_definition.h"

// Drawn tables as plain line and text entities of one group. The group id is the table id; the
// definition stays in the document under "TABELA:" + id. No function here takes an undo step:
// the caller pushes it before the call.
namespace kz {

class Editor;
struct Document;
struct DrawnParts;

// Draws the definition into group tableId on its layer ("TABELAS" when empty; made with colour
// 7 when missing). With h the text height and R = 2.2 h the row height: the title (when set) at
// (0.6 h, -1.65 h) from the corner with height 1.25 h above a rule, the header band starting
// 1.2 R lower; then the header and every row, each R high with its texts at (x + 0.5 h, y + 0.6 h)
// of their column and a rule under it; the left and right edges from the corner down, and a
// line at the right end of every column from the header top down. Empty cells and cells beyond
// the widths make no text. Returns the number of entities made. Its title, header and frame, and
// each row, named by its first cell, are parts of it in `parts` when given (as a drawing that keeps
// the user's erasures part by part counts them: drawn_footprint.h).
int32_t drawTableEntities(Editor& editor, const TableSpec& table, int32_t tableId, DrawnParts* parts = nullptr);

// A table's headers, the program's texts as shown (OwnText: its words accented, a name it quotes as
// given): from a list in braces, a list of OwnText or a list of the program's words.
struct TableHeaders {
    TableHeaders(std::initializer_list<OwnText> list) : shown(list) {}
    TableHeaders(const std::vector<OwnText>& list) : shown(list) {}
    TableHeaders(const std::vector<std::string>& words) : shown(ownTexts(words)) {}
    std::vector<OwnText> shown;
};

// The text height a new table is drawn with when the one asked for is not positive and finite.
inline constexpr double kTableFallbackTextHeight = 1.5;

// The widths (in text heights) a table drawn by drawTableEntities at text height h needs so that
// every text stays inside its cell: each column at least as wide as its widest header or cell
// measured by textWidth plus the half-height margin either side, the last column widened until
// the title (1.25 h high, 0.6 h in) fits the table's width with the same margin at its end.
// Only widens; columns beyond `widths` stay out as drawTableEntities leaves them.
std::vector<double> tableWidthsFitting(const std::string& title, const std::vector<std::string>& headers,
                                       const std::vector<std::vector<std::string>>& rows,
                                       const std::vector<double>& widths, double h);

// Inserts a table whose upper-left corner is origin: a new group "Tabela " + title ("sem
// titulo" for an empty title), the entities, and the definition under "TABELA:" + the group id,
// owned by processState().tableOwnerKey. widths are in text heights, widened by
// tableWidthsFitting to what the texts need (they are given without accents); a text height that is not
// positive and finite is kTableFallbackTextHeight. The title and the headers are the program's
// texts as shown (OwnText: its words accented, a name it quotes, a file's or an alignment's, as
// given); the cells are data, drawn as given. Returns the table id; it never fails and does not
// mark the drawing modified.
int32_t insertTable(Editor& editor, Vec2 origin, const OwnText& title, const TableHeaders& headers,
                    const std::vector<std::vector<std::string>>& rows, const std::vector<double>& widths,
                    double textHeight, const std::string& layer, DrawnParts* parts = nullptr);

// The box a table drawn by insertTable from `origin` takes: the widths times h across; down, the
// title band when it has a title and one row of 2.2 h for the header and for each of `rows`.
Box tableBox(Vec2 origin, const std::vector<double>& widths, size_t rows, double h, bool titled);

// Where tables the program places by itself (beside what a command drew) go so that they cover
// nothing drawn in model space (drawnBoxes: the entities, the tables among them, the points with
// their labels, the alignments) nor `keepOff` (what the command drew them beside, whose inside
// they must not take): `block` (the box they take together) as it is when it is free, else at
// the nearest free place (freePlaceShift) in steps of a third of the gap, `gap` off everything,
// of two as near the lower. Returns how far to move them. A table placed where the user clicked
// is not moved.
Vec2 freeTableShift(Editor& editor, const Box& block, double gap, const std::vector<Box>& keepOff = {});

// The box the table insertTable draws from `origin` with these texts takes: its title and headers
// as shown and its widths widened by tableWidthsFitting as insertTable draws them, at its text
// height (kTableFallbackTextHeight when h is not positive and finite); the title band when it has a
// title.
Box insertedTableBox(Vec2 origin, const OwnText& title, const TableHeaders& headers,
                     const std::vector<std::vector<std::string>>& rows, const std::vector<double>& widths, double h);

// Inserts a table the program places by itself beside `beside` (what the command drew, whose
// inside it must not take): asked for at `corner`, drawn where freeTableShift moves the box it
// takes (insertedTableBox), 3 h off everything. Returns the table id.
int32_t insertTableBeside(Editor& editor, Vec2 corner, const Box& beside, const OwnText& title,
                          const TableHeaders& headers, const std::vector<std::vector<std::string>>& rows,
                          const std::vector<double>& widths, double h, const std::string& layer);

// The rows with the cells of the given columns, which the program fills with its own words (a
// status, a kind, a material, the label of a total), in correct Portuguese; the other cells
// (names, codes, figures) as they are. For a drawn table or a report; a CSV keeps them plain.
std::vector<std::vector<std::string>> ownWordsAccented(std::vector<std::vector<std::string>> rows,
                                                       std::initializer_list<size_t> columns);

// Redraws a stored table, as `table` when given, else as stored, keeping what the user did to it
// as every redraw of a drawing made from other objects does (kz::redrawKeepingUserWork): where the
// user moved it, turned or scaled as the user turned it, the objects the user erased erased row by
// row (a row by its first cell); every entity of its group is replaced, the group entered again
// when it was removed, and the definition stored. Marks the drawing modified. False, nothing
// changed, when the table has no stored definition or it does not read (tableSpecFromText), and,
// with `why`, when what the user did cannot be carried (objects edited apart, the whole mirrored,
// a row thinned that now has another number of objects).
bool updateTable(Editor& editor, int32_t tableId, const TableSpec* table, std::string* why = nullptr);

// Rewrites, in place, the text entities of the cells of `rows` that differ from those of
// `stored` (the table's stored definition, read), and stores the definition with the new rows:
// every other entity of the table keeps its place and id, so that a change of a few rows of a
// long table costs a few entities. Before anything is written, what the user did to those texts
// and to the table's first and last lines is read against the definition as drawn: a text the user
// erased stays erased; written in place, the others stand as a fresh table put where the user put
// this one would, moved, turned or scaled with it. Reshaped, nothing changed, when the table's
// shape would change (the number of rows, a cell emptied or filled): the caller then redraws it
// with updateTable; Refused, nothing changed and `why` said, when what the user did cannot be
// carried (those objects edited apart, the whole mirrored). Marks the drawing modified when it
// changed a text.
enum class CellsWritten { Written, Reshaped, Refused };
CellsWritten updateTableCells(Editor& editor, int32_t tableId, const TableSpec& stored,
                              const std::vector<std::vector<std::string>>& rows, std::string* why = nullptr);
// What updateTableCells reads before it writes, for a writer of cells of its own: why writing the
// texts of these cells (row + 1, column; the header is row 0) of a table drawn as `drawn` says in
// place would not keep to what the user did to it; empty when it would.
std::string tableCellsRefusal(const Document& doc, int32_t tableId, const TableSpec& drawn,
                              const std::set<std::pair<int32_t, int32_t>>& texts);

// A drawn table as part of a drawing that follows its sources: the stamp of its stored definition,
// and whether it is still as that drawing drew it (the same definition, and every entity of its
// group one of `drawn`: EDITARTABELA draws an edited table anew with entities of its own).
uint64_t tableDefinitionStamp(const Document& doc, int32_t tableId);
bool tableAsDrawn(const Document& doc, int32_t tableId, uint64_t stamp, const std::vector<int32_t>& drawn);
// Why a table drawn before the record of its drawing is not drawn again: fewer objects than it
// draws stand, and which are gone is not known.
inline constexpr const char* kTablePartErased = "parte dos seus objetos foi apagada";
// The key the out-of-date mark of a drawn table goes under (drawn_footprint.h).
std::string tableOwnerKey(int32_t tableId);

// The text height of every stored table by its id (the group its entities are in) as the table
// stands in the drawing: the definition's text-height field times how much longer the table's
// longest rule is drawn than the definition makes it (a table the user scaled); the field alone
// where the definition does not read whole or no rule is drawn. A definition that does not give
// a height positive and finite is left out.
std::map<int32_t, double> tableTextHeights(const Document& doc);

// How a table's rules are drawn where its rows are `row` device units high (2.2 text heights at
// the scale they are shown): at their own pen, but no wider than a quarter of a row, so that a
// rule leaves the texts above and below it clear (a text stands 0.6 of its height over the rule
// under it, its descenders reach 0.3 down), and never thinner than `thinnest`, the finest line
// the target draws. `readable` is false when even that line is wider than a quarter of a row: the
// rules then cover the texts and the table cannot be read at that scale.
struct TableRule {
    double pen = 0;
    bool readable = true;
};
TableRule tableRule(double pen, double row, double thinnest);

// Forgets a table's stored definition and its group once its entities are gone.
void dropTable(Document& doc, int32_t tableId);

// One table of the drawing for a chooser.
struct TableEntry {
    int32_t id = 0;
    std::string label; // the title, or "(sem titulo) " + id
};

// The stored tables that still have an entity and whose definition reads, in key order of their
// properties ("TABELA:10" before "TABELA:2").
std::vector<TableEntry> listTables(const Editor& editor);

// The stored definition of a table, read; false when it is missing or does not read.
bool storedTable(const Editor& editor, int32_t tableId, TableSpec& table);

} // namespace kz
