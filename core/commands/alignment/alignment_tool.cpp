#include <algorithm>
#include <string_view>

#include "core/commands/alignment/alignment_commands.h"
#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/geometry/alignment/alignment.h"
#include "core/document/model/document.h"

namespace kz {

namespace {

// One row per command of the family.
constexpr CommandRow kAlignmentCommands[] = {
    {"ALINHAMENTO", cAlignment},
    {"RAIO", cRadius},
    {"ESPIRAL", cSpiral},
    {"ESTACA", cStation},
    {"IRESTACA", cGoStation},
    {"PERFIL", cProfile},
    {"GREIDE", cGrade},
    {"SECOES", [] { return cSections(false); }},
    {"VOLUME", [] { return cSections(true); }},
    {"VOLSUP", cVolSurf},
    {"TORRES", cTowers},
};

std::string ownerKey(const std::string& kind, int32_t alignmentId) {
    return "owner." + kind + "." + std::to_string(alignmentId);
}

} // namespace

std::unique_ptr<Command> makeAlignmentTool(const std::string& name) { return buildFromTable(kAlignmentCommands, name); }

AlignmentCommandValues& alignmentCommandValues() { return processState().alignmentCommand; }

int32_t takeAlignmentAt(Editor& editor, const Input& answer, int32_t& index) {
    if (answer.kind != kInputPoint) return kFinish;
    const int32_t found = nearestAlignmentIndex(editor.doc.alignments, answer.point);
    if (found < 0) {
        editor.print("Nenhum eixo aqui.");
        return kStay;
    }
    index = found;
    return kNext;
}

std::string newAlignmentName(const std::vector<Alignment>& alignments) {
    // Counting alone repeats a name once an alignment was deleted or renamed.
    for (size_t n = alignments.size() + 1;; ++n) {
        std::string name = "EIXO-" + std::to_string(n);
        bool taken =
            std::any_of(alignments.begin(), alignments.end(), [&](const Alignment& a) { return a.name == name; });
        if (!taken) return name;
    }
}

double alignmentLength(const Alignment& alignment) { return alignment.endStation() - alignment.startStation; }

std::vector<int32_t> ownedObjects(const Document& doc, const std::string& kind, int32_t alignmentId) {
    std::vector<int32_t> ids;
    auto it = doc.meta.find(ownerKey(kind, alignmentId));
    if (it == doc.meta.end()) return ids;
    // The record is ours, but a drawing file may bring anything: only whole positive ids count.
    const std::string& text = it->second;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        int64_t v = 0;
        bool digits = false;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && v < (int64_t(1) << 31)) {
            v = v * 10 + (text[i] - '0');
            digits = true;
            ++i;
        }
        if (digits && v > 0 && v < (int64_t(1) << 31)) ids.push_back(int32_t(v));
        while (i < text.size() && text[i] != ' ') ++i;
    }
    return ids;
}

void setOwnedObjects(Document& doc, const std::string& kind, int32_t alignmentId, const std::vector<int32_t>& ids) {
    std::string text;
    for (int32_t id : ids) {
        if (!text.empty()) text += ' ';
        text += std::to_string(id);
    }
    if (text.empty()) doc.meta.erase(ownerKey(kind, alignmentId));
    else doc.meta[ownerKey(kind, alignmentId)] = text;
}

void eraseOwnedObjects(Document& doc, const std::string& kind, int32_t alignmentId) {
    std::vector<int32_t> ids = ownedObjects(doc, kind, alignmentId);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // Only entities: an id that now names a surface or an alignment is not what was drawn.
    std::vector<int32_t> entities;
    for (int32_t id : ids)
        if (doc.kindOfId(id) == 1) entities.push_back(id);
    doc.eraseObjects(entities);
    doc.meta.erase(ownerKey(kind, alignmentId));
}

std::vector<int32_t> entitiesSince(const Document& doc, int32_t firstId) {
    std::vector<int32_t> ids;
    for (const Entity& e : doc.entities.items())
        if (e.id >= firstId) ids.push_back(e.id);
    return ids;
}

} // namespace kz
