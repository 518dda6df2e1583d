#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry/base/vec.h"

// Scanning raw XML text without building a tree: the KML, LandXML and shapefile readers find
// elements by name, read attributes of their start tags and lists of numbers from their content.
// Positions are byte offsets into the text; no helper validates UTF-8 or keeps state. Element
// text for writers is escaped with kz::xmlEscapeText (core/document/text/xml_text.h).
//
// Numbers are read locale-free as decimal numbers (sign, digits, point, exponent): the "inf",
// "nan" and hexadecimal forms of the C conversions are not numbers here, and neither is a value
// too large for a double, so no infinite coordinate comes out of a file.
namespace kz {

// The next element called `name` whose "<" lies at or after `position` and before `limit`. The
// name must be followed by a blank, "/" or ">" ("<Pnts" is not a "P"). The start tag runs from
// "<" to the first ">" (both kept); a tag ending "/>" has no content; otherwise the content is
// the raw text up to the first "</name>" (nested elements of one name are not paired). True
// with `position` just past the element; false, `position` left at or before the element, when
// there is none, its tag has no ">" or its closing tag is missing. The views point into text.
bool nextElement(std::string_view text, std::string_view name, size_t& position, size_t limit,
                 std::string_view& startTag, std::string_view& content);

// The same search with its two needles made once, for a walk over many elements of one name.
class ElementScanner {
public:
    explicit ElementScanner(std::string_view name);
    bool next(std::string_view text, size_t& position, size_t limit, std::string_view& startTag,
              std::string_view& content) const;
    // The offset of the next delimited "<name" at or after position, or npos: where a walk that
    // stopped found an element it could not take whole.
    size_t findStart(std::string_view text, size_t position) const;

private:
    std::string open_;  // "<name"
    std::string close_; // "</name>"
};

// The raw (undecoded) value of attribute `name` in a start tag: the first "name=" not preceded
// by a letter, digit or "_", the byte after "=" taken as the quote, the value up to the next
// such byte. False when there is none (no blanks are allowed around "=").
bool rawTagAttribute(std::string_view startTag, std::string_view name, std::string_view& value);
// The value decoded with xmlText; "" when the attribute is missing.
std::string tagAttribute(std::string_view startTag, std::string_view name);

// An element's text or an attribute value decoded: a text beginning "<![CDATA[" gives what
// follows up to "]]>" (or the end) unchanged; otherwise &lt; &gt; &quot; &apos; &amp; are
// replaced once each (an "&" they give never starts another entity), others left as they are.
std::string xmlText(std::string_view text);

// Up to `count` numbers read as C's "%lf %lf %lf" reads them: blanks skipped before each, the
// reading stops at the first text that is not a number. Returns how many were read.
int scanNumbers(std::string_view text, double* values, int count);

// The first element called `name` anywhere in text, its content read as northing, easting and
// an optional elevation: the plan point (easting, northing) times factor. False with fewer than
// two numbers.
bool readPointElement(std::string_view text, std::string_view name, double factor, Vec2& point);

// Blank-separated numbers taken in pairs (northing, easting) or, with threeD, triples (northing,
// easting, elevation): points (easting, northing, elevation) times factor, z = 0 for pairs. The
// reading stops at the first group that cannot be read whole; an incomplete last group is dropped.
std::vector<Vec3> parsePointList(std::string_view text, bool threeD, double factor);

} // namespace kz
