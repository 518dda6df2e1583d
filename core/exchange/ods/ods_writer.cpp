#include "core/exchange/ods/ods_writer.h"

#include <cmath>

#include "core/document/text/number_scan.h"
#include "core/document/text/text.h"
#include "core/document/text/xml_text.h"
#include "core/exchange/zip/zip_archive.h"

namespace kz {

namespace {

std::string esc(std::string_view s) { return xmlEscapeText(s, true); }

// The number of a "#n:" cell: the whole rest a finite decimal number.
bool cellNumber(std::string_view v) {
    const std::string_view t = trimFieldView(v);
    return !t.empty() && decimalPrefix(t) == t.size() && std::isfinite(decimalValue(t));
}

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

} // namespace

std::vector<uint8_t> writeOds(const std::vector<OdsSheet>& sheets) {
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
                if (cell.empty()) {
                    content += "<table:table-cell/>";
                } else if (cell.rfind("#n:", 0) == 0 && cellNumber(std::string_view(cell).substr(3))) {
                    const std::string v(trimFieldView(std::string_view(cell).substr(3)));
                    std::string shown = v;
                    for (char& c : shown)
                        if (c == '.') c = ',';
                    content += "<table:table-cell office:value-type=\"float\" office:value=\"" + esc(v) +
                        "\"><text:p>" + esc(shown) + "</text:p></table:table-cell>";
                } else {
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
    return writeZipStored({{"mimetype", bytes("application/vnd.oasis.opendocument.spreadsheet")},
                           {"META-INF/manifest.xml", bytes(manifest)},
                           {"content.xml", bytes(content)}});
}

XmlNode* findOdsTable(const std::vector<XmlNode*>& tables, const std::string& name) {
    for (XmlNode* t : tables) {
        const std::string* n = t->attr("table:name");
        if (n && *n == name) return t;
    }
    return nullptr;
}

void odsSetCell(XmlNode& table, size_t row, const std::string& text) {
    const std::string t = trimField(text);
    if (t.empty()) return;
    XmlNode* r = XmlNode::rowAt(table, row);
    XmlNode* c = XmlNode::cellAt(*r, 1);
    XmlNode::setCellValue(*c, t, false, 0);
}

} // namespace kz
