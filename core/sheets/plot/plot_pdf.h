#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kz {

class Editor;
class Painter;
struct Dialog;
struct PlotFindings;
struct Sheet;

// Draws the sheet as it is plotted in plot mode `mode` (style index + 1), block references
// resolved in the drawing's blocks: its paper's top-left corner at the painter's origin, k device
// units per paper millimetre. The Editor's plot settings are given back as they were.
// The ids of the model entities its views drew are added to `drawn` when it is given.
void plotSheetOnto(Editor& editor, Painter& painter, const Sheet& sheet, double k, int32_t mode,
                   std::vector<int32_t>* drawn = nullptr);

// Warns, a line per drawing and naming it, of the drawings marked out of date that the plotted
// entities `drawn` belong to ("Aviso: " + what + " ... está desatualizado"); nothing for none.
void warnOutOfDatePlotted(Editor& editor, std::vector<int32_t> drawn, const std::string& plot);

// What a plot says of one sheet from what its drawing for output found (PLOTAR, the PDF pages,
// FOLHA's check; paperSpace.plotFindings): a warning for each drawn table whose texts print too
// small to read or not at all, or whose rules would cover them, and one for the other texts of
// each kind, saying the heights measured on the paper against the page's limits
// (paint/small_text.h); one for what the sheet placed over its drawing, no place being free, and
// where it stands on the paper. Empty when it found nothing. `unitsPerMm` is the page's.
std::vector<std::string> plotFindingsText(const Editor& editor, const Sheet& sheet, const PlotFindings& findings,
                                          double unitsPerMm);

// Draws the sheet for output onto a page of k device units a millimetre and says what
// plotFindingsText makes of what it found, as a warning line each.
void plotSheetSaying(Editor& editor, Painter& painter, const Sheet& sheet, double k, int32_t mode,
                     std::vector<int32_t>* drawn = nullptr);

// What a plot of the sheet on a PDF page would say of its tables and texts that print too small
// to read or not at all (plotFindingsText, without what it places), found by drawing it for
// output onto a painter that draws nothing.
std::vector<std::string> sheetPrintCheck(Editor& editor, const Sheet& sheet);

// Writes the listed sheets (indices into the drawing's sheets, in that order; others are passed
// over) to one vector PDF, a page per sheet at its real paper size, in plot mode `mode` (style
// index + 1), and warns of what each page found (plotFindingsText) and of a drawing out of date
// the pages show (warnOutOfDatePlotted). False with "nenhuma folha" when no listed sheet exists,
// nothing written; false with "nao foi possivel gravar " and the path when the file could not be
// written, an existing file then left as it was.
bool plotSheetsToPdf(Editor& editor, const std::string& path, const std::vector<int32_t>& sheets, int32_t mode,
                     std::string& error);

// The sheets a plot dialog's "Folhas" choice names by its option index: 0 "Todas as folhas" is
// every sheet in order, option i the sheet at index i - 1, so that two sheets of one name stay
// two choices. Empty for an option beyond the sheets.
std::vector<int32_t> chosenSheets(const Editor& editor, int32_t option);
// The options of that choice: "Todas as folhas", then each sheet's name, a name already offered
// followed by " (n)" with the sheet's number, so that every option names one sheet.
std::vector<std::string> plotSheetOptions(const Editor& editor);

// The scale that fits the drawing's extents (w x h metres) into a frame of fw x fh mm with room
// to spare: the first standard scale at least max(h 1000 / (0.85 fh), w 1000 / (0.9 fw)), else
// that value rounded up.
int32_t fittingScale(const std::vector<int32_t>& standardScales, double w, double h, double fw, double fh);

} // namespace kz
