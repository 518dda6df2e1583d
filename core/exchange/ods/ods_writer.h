#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/exchange/xml/xml_node.h"

// OpenDocument spreadsheets: minimal ones written from tables of texts (the survey reports'
// SIGEF sheets), and the sheets of an existing model found by name.
namespace kz {

// One sheet: a row is a list of cell texts; "" an empty cell, "#n:" + a number a number cell (its
// value with a decimal point, shown with a decimal comma), anything else a string cell.
struct OdsSheet {
    std::string name;
    std::vector<std::vector<std::string>> rows;
};

// The whole .ods archive: "mimetype" (stored, first), "META-INF/manifest.xml", "content.xml". A
// "#n:" cell whose rest does not read wholly as a finite number is written as a string cell, so
// the value attribute only ever holds a number.
std::vector<uint8_t> writeOds(const std::vector<OdsSheet>& sheets);

// The first of the elements whose "table:name" is exactly name, or null.
XmlNode* findOdsTable(const std::vector<XmlNode*>& tables, const std::string& name);

// Writes the trimmed text as a string into column 1 of the row; a blank text changes nothing.
void odsSetCell(XmlNode& table, size_t row, const std::string& text);

// Declares on the root, with its OpenDocument name, every prefix of the office, table, text,
// style, form, calcext (and the other ODF) vocabularies that an element or attribute of the tree
// uses where no declaration of it is in scope, so that what a writer added to a model (the
// calcext value types of a cell, say) stays well-formed XML in a model that never used it.
// Prefixes of other vocabularies are left as they are.
void declareOdsNamespaces(XmlNode& root);

} // namespace kz
