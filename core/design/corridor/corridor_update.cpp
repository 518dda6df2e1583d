#include "core/design/corridor/corridor_state.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/editor/drawn_followers.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/drawn_sources.h"

namespace kz {

namespace {

// The corridors follow their sources here, before the frame's pass of the drawings made from them.
const FollowedByOwnPass corridorsFollowThemselves("owner.COR.");

} // namespace

int32_t Editor::autoUpdateCorridors() {
    int32_t rebuilt = 0;
    std::vector<std::string> notes;
    for (size_t i = 0; i < doc.corridors.size(); ++i) {
        Corridor& c = doc.corridors[i];
        const Alignment* alignment = nullptr;
        for (const Alignment& a : doc.alignments)
            if (a.name == c.alignmentName) {
                alignment = &a;
                break;
            }
        const Surface* terrain = doc.findSurfaceByName(c.surfaceName);
        // Found by exact name only: a corridor is never built on another surface or alignment.
        // Whose terrain or alignment is gone stays as it was, said once; one that finds them again
        // follows them.
        std::string why;
        if (!terrain && !c.surfaceName.empty())
            why = "a superfície " + c.surfaceName + ", de que foi feito, não existe mais";
        else if (!alignment && !c.alignmentName.empty())
            why = "o eixo " + c.alignmentName + ", de que foi feito, não existe mais";
        if (!why.empty()) {
            if (markOutOfDate(doc, corridorOwnerKey(c), why, "corredor " + c.name, "EDITARCORREDOR"))
                notes.push_back(outOfDateMessage("corredor " + c.name, why, "EDITARCORREDOR"));
            continue;
        }
        if (!alignment || !terrain) continue;
        const std::string key = corridorOwnerKey(c);
        DrawnSourcesRecord record;
        if (!readSources(doc, key, record)) {
            // Built before what a rebuild reads was recorded (an older drawing, or a corridor
            // just read whose drawing kept no record): recorded now, its objects those of the file.
            recordCorridorReads(c);
            continue;
        }
        why.clear();
        const SourcesState state = sourcesState(doc, key, &why);
        if (state == SourcesState::Current) continue;
        if (state == SourcesState::Gone) {
            if (markOutOfDate(doc, key, why, "corredor " + c.name, "EDITARCORREDOR"))
                notes.push_back(outOfDateMessage("corredor " + c.name, why, "EDITARCORREDOR"));
            continue;
        }
        std::string error;
        if (rebuildCorridor(c, &error)) {
            ++rebuilt;
            const std::string skipped = corridorSkipMessage(doc, doc.corridors[i]);
            if (!skipped.empty()) notes.push_back(skipped);
        } else {
            // Not tried again until its sources change; said once for this change.
            restampSources(doc, key);
            notes.push_back("; corredor " + doc.corridors[i].name + " nao atualizado: " + error + ".");
        }
    }
    if (rebuilt > 0) {
        markChanged(Change::Shown);
        print(std::to_string(rebuilt) + " corredor(es) atualizado(s) automaticamente.");
    }
    for (const std::string& note : notes) warn(note);
    return rebuilt;
}

} // namespace kz
