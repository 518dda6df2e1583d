#pragma once
// Reading back the cells of an .ods the program wrote: every sheet as rows of cell texts, repeated
// rows and cells counted once (the program's own sheets repeat nothing).
#include <map>
#include <string>
#include <vector>

#include "core/exchange/ods/ods_writer.h"
#include "core/exchange/xml/xml_node.h"
#include "core/exchange/zip/zip_archive.h"

namespace kztest {

using OdsRows = std::vector<std::vector<std::string>>;

inline std::map<std::string, OdsRows> odsSheets(const std::string& bytes) {
    std::map<std::string, OdsRows> out;
    std::vector<kz::ZipEntry> entries;
    std::string error;
    if (!kz::readZip(bytes, entries, error)) return out;
    for (const kz::ZipEntry& e : entries) {
        if (e.name != "content.xml") continue;
        std::string prolog;
        kz::XmlNode root;
        if (!kz::readXmlDocument(std::string(e.data.begin(), e.data.end()), prolog, root)) return out;
        std::vector<kz::XmlNode*> tables;
        kz::XmlNode::findAll(root, "table:table", tables);
        for (kz::XmlNode* t : tables) {
            OdsRows& rows = out[*t->attr("table:name")];
            std::vector<kz::XmlNode::RowRef> refs;
            kz::XmlNode::flattenRowGroups(*t, refs);
            for (const auto& r : refs) {
                std::vector<std::string> cells;
                for (const kz::XmlNode& c : r.first->children[r.second].children)
                    if (!c.isText) cells.push_back(kz::XmlNode::collectText(c));
                while (!cells.empty() && cells.back().empty()) cells.pop_back();
                rows.push_back(cells);
            }
        }
    }
    return out;
}

} // namespace kztest
