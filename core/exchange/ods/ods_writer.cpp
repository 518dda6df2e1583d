/*
 * Writes a minimal OpenDocument spreadsheet from tables of texts, and helps to edit the XML tree
 * of an existing one. writeOds builds all of content.xml as one string and hands it with the
 * manifest to the ZIP writer, without using a tree. The other functions work in place on a tree
 * the caller holds: findOdsTable picks a table and odsSetCell fills it. declareOdsNamespaces sees
 * just the prefixes present when it runs, so it belongs after the last edit.
 */
#include "core/exchange/ods/ods_writer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/document/text/number_scan.h"
#include "core/document/text/text.h"
#include "core/document/text/xml_text.h"
#include "core/exchange/zip/zip_archive.h"

namespace kz {

namespace {

std::string esc(std::string_view s) { return xmlEscapeText(s, true); }

// The number of a "#n:" cell: the whole rest a finite decimal number.
bool cellNumber(std::string_view v) {
    // Trims as writeOds does, so the text checked is the text written. The prefix must span the
    // whole text: "12.5" passes, while "12.5 m" stops short and is refused.
    const std::string_view t = trimFieldView(v);
    return !t.empty() && decimalPrefix(t) == t.size() && std::isfinite(decimalValue(t));
}

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

struct OdsNamespace {
    std::string_view prefix, uri;
};
// Declarations are added in the order of this table, and a missing prefix without a row here stays
// undeclared.
constexpr OdsNamespace kOdsNamespaces[] = {
    {"office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"},
    {"fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
    {"number", "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"},
    {"svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
    {"form", "urn:oasis:names:tc:opendocument:xmlns:form:1.0"},
    {"script", "urn:oasis:names:tc:opendocument:xmlns:script:1.0"},
    {"of", "urn:oasis:names:tc:opendocument:xmlns:of:1.2"},
    {"calcext", "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0"},
    {"loext", "urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0"},
};

// Empty for a name without a colon, which the walk below takes as having nothing to declare.
std::string_view prefixOf(std::string_view name) {
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view{} : name.substr(0, colon);
}

// Walks the tree with the prefixes declared in scope, noting the known ones used outside it.
// The tree's depth is bounded by the reader (kMaxXmlDepth).
void undeclaredPrefixes(const XmlNode& node, std::vector<std::string_view>& scope, std::vector<std::string>& out) {
    if (node.isText) return;
    // The scope is a stack shared by the whole walk: what this element declares lies above this
    // mark and is dropped on the way out, so its siblings do not see it.
    const size_t before = scope.size();
    for (const auto& [name, value] : node.attributes)
        if (name.rfind("xmlns:", 0) == 0) scope.push_back(std::string_view(name).substr(6));
    // Runs after all the declarations of the element are on the stack, since in XML they hold for
    // its own name and attributes whatever their order. The prefixes "xml" and "xmlns" are
    // reserved and need no declaration.
    auto note = [&](std::string_view name) {
        const std::string_view p = prefixOf(name);
        if (p.empty() || p == "xmlns" || p == "xml") return;
        if (std::find(scope.begin(), scope.end(), p) != scope.end()) return;
        if (std::find(out.begin(), out.end(), p) == out.end()) out.emplace_back(p);
    };
    note(node.name);
    for (const auto& attribute : node.attributes) note(attribute.first);
    for (const XmlNode& child : node.children) undeclaredPrefixes(child, scope, out);
    scope.resize(before);
}

} // namespace

void declareOdsNamespaces(XmlNode& root) {
    std::vector<std::string_view> scope;
    // Copies rather than views: the prefixes may come from the root's own attribute names, and
    // those can move when attributes are appended below.
    std::vector<std::string> missing;
    undeclaredPrefixes(root, scope, missing);
    // A prefix declared on the root is in scope for the whole walk and never counts as missing, so
    // no declaration is added twice. A tree using "calcext:value-type" undeclared gains just
    // "xmlns:calcext".
    for (const OdsNamespace& ns : kOdsNamespaces)
        if (std::find(missing.begin(), missing.end(), ns.prefix) != missing.end())
            root.attributes.emplace_back("xmlns:" + std::string(ns.prefix), std::string(ns.uri));
}

std::vector<uint8_t> writeOds(const std::vector<OdsSheet>& sheets) {
    // These three prefixes are the ones used in the markup below; an element with another prefix
    // needs its declaration added here.
    std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "office:version=\"1.2\"><office:body><office:spreadsheet>";
    for (const OdsSheet& sheet : sheets) {
        content += "<table:table table:name=\"" + esc(sheet.name) + "\">";
        for (const auto& row : sheet.rows) {
            content += "<table:table-row>";
            for (const std::string& cell : row) {
                // An empty cell still takes its place, or the cells after it would move one column
                // to the left.
                if (cell.empty()) {
                    content += "<table:table-cell/>";
                } else if (cell.rfind("#n:", 0) == 0 && cellNumber(std::string_view(cell).substr(3))) {
                    // "#n: 12.5" gives the value 12.5 and the shown text "12,5"; the value
                    // attribute must keep the point whatever the display.
                    const std::string v(trimFieldView(std::string_view(cell).substr(3)));
                    std::string shown = v;
                    for (char& c : shown)
                        if (c == '.') c = ',';
                    content += "<table:table-cell office:value-type=\"float\" office:value=\"" + esc(v) +
                        "\"><text:p>" + esc(shown) + "</text:p></table:table-cell>";
                } else {
                    // A "#n:" cell refused as a number comes here whole, so its text keeps the
                    // "#n:".
                    content += "<table:table-cell office:value-type=\"string\"><text:p>" + esc(cell) +
                        "</text:p></table:table-cell>";
                }
            }
            content += "</table:table-row>";
        }
        content += "</table:table>";
    }
    content += "</office:spreadsheet></office:body></office:document-content>";
    const std::string manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/><manifest:file-entry "
        "manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/></manifest:manifest>";
    // The OpenDocument package format wants "mimetype" first and uncompressed, so that programs
    // can tell the file type from the first bytes of the archive.
    return writeZipStored({{"mimetype", bytes("application/vnd.oasis.opendocument.spreadsheet")},
                           {"META-INF/manifest.xml", bytes(manifest)},
                           {"content.xml", bytes(content)}});
}

// The pointers must not be null. The result points into the caller's tree and lives no longer than
// it.
XmlNode* findOdsTable(const std::vector<XmlNode*>& tables, const std::string& name) {
    for (XmlNode* t : tables) {
        const std::string* n = t->attr("table:name");
        if (n && *n == name) return t;
    }
    return nullptr;
}

void odsSetCell(XmlNode& table, size_t row, const std::string& text) {
    const std::string t = trimField(text);
    // Tested before the row is asked for, so that a blank text leaves the tree untouched.
    if (t.empty()) return;
    XmlNode* r = XmlNode::rowAt(table, row);
    XmlNode* c = XmlNode::cellAt(*r, 1);
    XmlNode::setCellValue(*c, t, false, 0);
}

} // namespace kz
