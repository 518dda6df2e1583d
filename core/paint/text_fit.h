#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kz {

class Painter;

// Shortens a label for a room of pixels: while it holds more than minBytes bytes and is wider
// than the room, `step` more bytes of the label are taken off its end (more when that would
// split a character: cutUtf8) and the marker put after what is left, once (a label already ending
// in the marker is cut before it). Valid UTF-8 in gives valid UTF-8 out.
std::string shortenToWidth(Painter& painter, std::string text, double room, double size, std::string_view marker,
                           size_t step, size_t minBytes);

} // namespace kz
