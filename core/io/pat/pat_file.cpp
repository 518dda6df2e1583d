/*
 * Loads hatch patterns from .pat text into a drawing in two steps: the whole text is parsed into a
 * local list first, and only then is each pattern stored or refused with a note. loadPatFile reads
 * the bytes and hands them on under their path.
 */
#include "core/io/pat/pat_file.h"

#include "core/document/model/document.h"
#include "core/document/model/hatch/pat_parse.h"
#include "core/document/model/hatch/pattern_library.h"
#include "core/host/allocation_guard.h"
#include "core/io/files/atomic_write.h"

namespace kz {

bool readPatText(Document& doc, std::string_view text, const std::string& name, PatLoad& load, std::string& error) {
    load = PatLoad{};
    std::vector<HatchPattern> read;
    std::vector<PatDropped> dropped;
    const bool ok = readWithinMemory(
        error, [&] { return name + ": "; },
        [&] {
            if (parsePat(text, read, &dropped) > 0) return true;
            error = "nenhum padrao (*NOME) encontrado em " + name;
            return false;
        });
    if (!ok) return false;
    for (const PatDropped& d : dropped) load.notes.push_back(name + ":" + std::to_string(d.line) + ": " + d.what);
    for (const HatchPattern& p : read) {
        if (p.name.empty()) {
            load.notes.push_back(name + ": padrao sem nome ignorado");
        } else if (!isRedefinablePattern(p.name)) {
            load.notes.push_back(name + ": " + p.name + " e um padrao do programa e nao foi substituido");
        } else if (setDrawingPattern(doc, p)) {
            ++load.taken;
        } else {
            load.notes.push_back(name + ": nome de padrao invalido ignorado");
        }
    }
    // True even when every pattern was refused: taken is then 0 and notes holds the reasons.
    return true;
}

bool loadPatFile(Document& doc, const std::string& path, PatLoad& load, std::string& error) {
    // Cleared here too, since a failed read returns before readPatText would do it.
    load = PatLoad{};
    std::string bytes;
    if (!readWholeFile(path, bytes, error, kMaxPatFileBytes)) return false;
    return readPatText(doc, bytes, path, load, error);
}

} // namespace kz
