#pragma once
#include "core/document/text/text_metrics.h"

// The one rule for a text too small to read where it is drawn: it goes as the text, or it is left
// out; never as a line, a bar or a filled box standing for it (a plot at 1:5000 showed a table's
// texts as black bars carrying no text, its preview as black blocks). Entity drawing, the PDF
// painter and the screen painters all decide through here.
namespace kz {

// A page (PDF) keeps a text down to 0.5 device units of em height (0.13 mm, 0.375 pt): a reader
// zooms in, and the text stays searchable. Below that a text is left out.
constexpr double kSmallestPageText = 0.5;
// A screen, or an image made for one, leaves out a text under 2 pixels of em height, which shows
// no letters.
constexpr double kSmallestScreenText = 2.0;

// True when a text of em height `size` (device units) is drawn, as the text; false when it is left
// out. `page` for a vector page, false for a screen or an image; a size that is no number is left
// out.
inline bool smallTextDrawn(double size, bool page) { return size >= (page ? kSmallestPageText : kSmallestScreenText); }

// The smallest text a printed page is read at without a magnifier: letters 1 mm high on the paper,
// the capitals of a 4 pt type (a drawing text's height is its capitals' height: text_metrics.h).
// Smaller letters print, but a row of them reads as a grey smudge (at 1:10000 a 1,5 m text is
// 0,15 mm high).
constexpr double kSmallestReadablePrintMm = 1.0;

// What becomes of a text on a printed page: read, printed too small to read, or left out.
enum class PrintedText { Readable, Unreadable, LeftOut };

// How a text of em height `size` (device units) prints on a page of `unitsPerMm` device units a
// millimetre: left out where the page leaves it out (smallTextDrawn), unreadable while its height
// (the em over kTextEmPerHeight) stays under kSmallestReadablePrintMm, read from there on. The one
// rule PLOTAR's and the sheets' notices say, as the painters draw by it.
inline PrintedText printedText(double size, double unitsPerMm) {
    if (!smallTextDrawn(size, true)) return PrintedText::LeftOut;
    if (!(unitsPerMm > 0)) return PrintedText::Readable;
    return size / kTextEmPerHeight / unitsPerMm >= kSmallestReadablePrintMm ? PrintedText::Readable
                                                                            : PrintedText::Unreadable;
}

} // namespace kz
