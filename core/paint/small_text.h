#pragma once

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

} // namespace kz
