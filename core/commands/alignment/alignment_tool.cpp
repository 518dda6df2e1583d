/*
 * Maps command names to the factories of the alignment family and holds the helpers those commands
 * share. The helpers pick an alignment from a click, propose an unused name, and keep lists of
 * object ids in the document under a key built from a kind and an alignment id.
 */
#include <algorithm>
#include <string_view>

#include "core/commands/alignment/alignment_commands.h"
#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/geometry/alignment/alignment.h"
#include "core/document/model/document.h"
#include "core/document/model/owned_objects.h"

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

} // namespace

std::unique_ptr<Command> makeAlignmentTool(const std::string& name) { return buildFromTable(kAlignmentCommands, name); }

// Refers to process state, so values such as the curve length outlast a single command run.
AlignmentCommandValues& alignmentCommandValues() { return processState().alignmentCommand; }

// Writes index only on a hit. A click that finds no alignment warns and repeats the step, and an
// answer that is not a point ends the command.
int32_t takeAlignmentAt(Editor& editor, const Input& answer, int32_t& index) {
    if (answer.kind != kInputPoint) return kFinish;
    const int32_t found = nearestAlignmentIndex(editor.doc.alignments, answer.point);
    if (found < 0) {
        editor.warn("Nenhum eixo aqui.");
        return kStay;
    }
    index = found;
    return kNext;
}

// With EIXO-1 and EIXO-3 left, the count starts n at 3; EIXO-3 is taken, so the result is EIXO-4.
std::string newAlignmentName(const std::vector<Alignment>& alignments) {
    // Counting alone repeats a name once an alignment was deleted or renamed.
    for (size_t n = alignments.size() + 1;; ++n) {
        std::string name = "EIXO-" + std::to_string(n);
        bool taken =
            std::any_of(alignments.begin(), alignments.end(), [&](const Alignment& a) { return a.name == name; });
        if (!taken) return name;
    }
}

// Stations need not start at 0: from 100 to 350 the length is 250.
double alignmentLength(const Alignment& alignment) { return alignment.endStation() - alignment.startStation; }

std::vector<int32_t> ownedObjects(const Document& doc, const std::string& kind, int32_t alignmentId) {
    return ownedObjectIds(doc, alignmentOwnerKey(kind, alignmentId));
}

void setOwnedObjects(Document& doc, const std::string& kind, int32_t alignmentId, const std::vector<int32_t>& ids) {
    setOwnedObjectIds(doc, alignmentOwnerKey(kind, alignmentId), ids);
}

void eraseOwnedObjects(Document& doc, const std::string& kind, int32_t alignmentId) {
    eraseOwnedObjectIds(doc, alignmentOwnerKey(kind, alignmentId));
}

// Includes firstId itself and keeps the document's entity order.
std::vector<int32_t> entitiesSince(const Document& doc, int32_t firstId) {
    std::vector<int32_t> ids;
    for (const Entity& e : doc.entities.items())
        if (e.id >= firstId) ids.push_back(e.id);
    return ids;
}

} // namespace kz
