/*
 * Stores lists of object ids as space-separated decimal text in the document's meta map, one entry
 * per key, and reads them back tolerantly. Dropping a record also drops what is kept about how its
 * objects were drawn. When alignments are deleted, drawingsLeftByAlignments has to run before
 * forgetAlignmentRecords, because it reads the records the other removes, and the list forms of
 * both need the alignments still in the document.
 */
#include "core/document/model/owned_objects.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/group_ids.h"

namespace kz {

std::vector<int32_t> ownedObjectIds(const Document& doc, const std::string& key) {
    std::vector<int32_t> ids;
    auto it = doc.meta.find(key);
    if (it == doc.meta.end()) return ids;
    // The record is ours, but a drawing file may bring anything: only whole positive ids count.
    const std::string& text = it->second;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        int64_t v = 0;
        bool digits = false;
        // Stopping once v reaches 2^31 keeps a long digit run from overflowing: 99999999999 stops
        // at 9999999999, fails the range test below and is skipped up to the next space.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && v < (int64_t(1) << 31)) {
            v = v * 10 + (text[i] - '0');
            digits = true;
            ++i;
        }
        // A token counts by its leading digits, so "12x -5 7" gives 12 and 7.
        if (digits && v > 0 && v < (int64_t(1) << 31)) ids.push_back(int32_t(v));
        while (i < text.size() && text[i] != ' ') ++i;
    }
    return ids;
}

void setOwnedObjectIds(Document& doc, const std::string& key, const std::vector<int32_t>& ids) {
    std::string text;
    for (int32_t id : ids) {
        if (!text.empty()) text += ' ';
        text += std::to_string(id);
    }
    if (!text.empty()) {
        doc.meta[key] = text;
        return;
    }
    // No empty text is stored, since hasOwnedObjects tests only that the key is present.
    doc.meta.erase(key);
    forgetDrawn(doc, key);
}

void eraseOwnedObjectIds(Document& doc, const std::string& key) {
    std::vector<int32_t> ids = ownedObjectIds(doc, key);
    std::sort(ids.begin(), ids.end());
    // Stored text may repeat an id; sorting first brings equal ids together, so each is passed to
    // eraseObjects once.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // Only entities: an id that now names a surface or an alignment is not what was drawn.
    std::vector<int32_t> entities;
    for (int32_t id : ids)
        if (doc.findEntity(id)) entities.push_back(id);
    doc.eraseObjects(entities);
    doc.meta.erase(key);
    forgetDrawn(doc, key);
}

bool hasOwnedObjects(const Document& doc, const std::string& key) { return doc.meta.count(key) != 0; }

bool isTableKey(const std::string& key) { return key.compare(0, kTableKeyPrefix.size(), kTableKeyPrefix) == 0; }

std::vector<int32_t> drawingObjectIds(const Document& doc, const std::string& key) {
    std::vector<int32_t> ids;
    if (isTableKey(key)) {
        const int32_t group = std::atoi(key.c_str() + kTableKeyPrefix.size());
        // A key without a number after the prefix reads as 0, which would otherwise match every
        // entity whose group is 0.
        if (group != 0)
            for (const Entity& e : doc.entities.items())
                if (e.group == group) ids.push_back(e.id);
        return ids;
    }
    for (int32_t id : ownedObjectIds(doc, key))
        if (doc.findEntity(id)) ids.push_back(id);
    return ids;
}

std::string alignmentOwnerKey(const std::string& kind, int32_t alignmentId) {
    return "owner." + kind + "." + std::to_string(alignmentId);
}

void forgetAlignmentRecords(Document& doc, int32_t alignmentId) {
    for (const char* kind :
         {kProfileOwnerKind, kSectionOwnerKind, kVolumeOwnerKind, kSectionSheetOwnerKind, kVolumeSheetOwnerKind}) {
        doc.meta.erase(alignmentOwnerKey(kind, alignmentId));
        forgetSources(doc, alignmentOwnerKey(kind, alignmentId)); // and how it was drawn
    }
}

void forgetAlignmentRecords(Document& doc, const std::vector<int32_t>& ids) {
    if (ids.empty() || doc.meta.empty()) return;
    std::vector<int32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    // Walking the alignments rather than the ids passes over ids of other objects; the sorted copy
    // lets callers give ids in any order.
    for (const Alignment& a : doc.alignments)
        if (std::binary_search(sorted.begin(), sorted.end(), a.id)) forgetAlignmentRecords(doc, a.id);
}

std::vector<std::string> drawingsLeftByAlignments(const Document& doc, const std::vector<int32_t>& ids) {
    std::vector<std::string> lines;
    if (ids.empty() || doc.meta.empty()) return lines;
    std::vector<int32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    for (const Alignment& a : doc.alignments) {
        if (!std::binary_search(sorted.begin(), sorted.end(), a.id)) continue;
        std::string what;
        // Only the three kinds that hold id lists are asked; SECDEF and VOLDEF hold definitions,
        // not ids.
        for (auto [kind, name] : {std::pair{kProfileOwnerKind, "perfil"}, std::pair{kSectionOwnerKind, "seções"},
                                  std::pair{kVolumeOwnerKind, "quadro de volumes"}}) {
            // One surviving entity is enough for a kind to be named, so a profile and a volume
            // table still standing read "perfil, quadro de volumes".
            bool standing = false;
            for (int32_t id : ownedObjectIds(doc, alignmentOwnerKey(kind, a.id)))
                standing = standing || doc.findEntity(id);
            if (standing) what.append(what.empty() ? "" : ", ").append(name);
        }
        if (!what.empty())
            lines.push_back("Desenhos do eixo " + a.name + " (" + what +
                            ") ficam no desenho como estavam, sem atualização: o eixo não existe mais.");
    }
    return lines;
}

} // namespace kz
