#pragma once
// Shared by the DXF writer tests: the written text as group pairs, and a drawing that holds
// every kind of object the writers know.
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/document/model/document.h"
#include "core/io/dxf/dxf_write.h"

namespace kz::dxftest {

struct Pair {
    int code = 0;
    std::string value;
};

// Pairs of a written text; a stray carriage return or an odd line count fails the test caller.
inline std::vector<Pair> pairsOf(const std::string& text, bool* wellFormed = nullptr) {
    std::vector<Pair> out;
    bool ok = text.find('\r') == std::string::npos && (text.empty() || text.back() == '\n');
    size_t at = 0;
    while (at < text.size()) {
        const size_t a = text.find('\n', at);
        if (a == std::string::npos) {
            ok = false;
            break;
        }
        const size_t b = text.find('\n', a + 1);
        if (b == std::string::npos) {
            ok = false;
            break;
        }
        const std::string code = text.substr(at, a - at);
        if (code.empty() || code.find_first_not_of("-0123456789") != std::string::npos) ok = false;
        out.push_back({std::atoi(code.c_str()), text.substr(a + 1, b - a - 1)});
        at = b + 1;
    }
    if (wellFormed) *wellFormed = ok;
    return out;
}

inline std::string r12Text(const Document& doc, std::vector<std::string>* notes = nullptr) {
    std::ostringstream s;
    writeDXF12Stream(doc, s, notes);
    return s.str();
}

inline std::string r2000Text(const Document& doc, std::vector<std::string>* notes = nullptr) {
    std::ostringstream s;
    writeDXF2000Stream(doc, s, notes);
    return s.str();
}

// The pairs of one section (after 0 SECTION, 2 name, up to its 0 ENDSEC).
inline std::vector<Pair> section(const std::vector<Pair>& all, const std::string& name) {
    std::vector<Pair> out;
    for (size_t i = 0; i + 1 < all.size(); ++i) {
        if (all[i].code != 0 || all[i].value != "SECTION" || all[i + 1].value != name) continue;
        for (size_t k = i + 2; k < all.size() && !(all[k].code == 0 && all[k].value == "ENDSEC"); ++k)
            out.push_back(all[k]);
        break;
    }
    return out;
}

// The records of a run of pairs: each begins with a 0 pair.
inline std::vector<std::vector<Pair>> records(const std::vector<Pair>& pairs) {
    std::vector<std::vector<Pair>> out;
    for (const Pair& p : pairs) {
        if (p.code == 0) out.emplace_back();
        if (!out.empty()) out.back().push_back(p);
    }
    return out;
}

inline std::string valueOf(const std::vector<Pair>& rec, int code, int nth = 0) {
    for (const Pair& p : rec)
        if (p.code == code && nth-- == 0) return p.value;
    return "<none>";
}

inline std::vector<int> codesOf(const std::vector<Pair>& rec) {
    std::vector<int> out;
    for (const Pair& p : rec) out.push_back(p.code);
    return out;
}

// The records of the ENTITIES section of the given type.
inline std::vector<std::vector<Pair>> entitiesOf(const std::string& text, const std::string& type) {
    std::vector<std::vector<Pair>> out;
    for (auto& r : records(section(pairsOf(text), "ENTITIES")))
        if (r[0].value == type) out.push_back(r);
    return out;
}

Document richDrawing();

} // namespace kz::dxftest
