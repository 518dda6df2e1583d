#pragma once
// The two drawings of the save races and what a file left by them holds: 400,000 texts each,
// all beginning "A" in one drawing and "B" in the other, so that a file mixing blocks of both is
// told from either one whole.
#include <cstdio>
#include <string>

#include "core/document/model/document.h"
#include "core/io/native/kzd_disk.h"

namespace kzbench {

inline constexpr int kRaceTexts = 400000;

inline kz::Document raceDrawingOf(char letter) {
    kz::Document doc;
    doc.entities.reserve(kRaceTexts);
    for (int i = 0; i < kRaceTexts; ++i) {
        kz::Entity e = kz::makeEntity(kz::EntText, "0");
        e.vertices = {{500000.0 + i % 1000, 7400000.0 + i / 1000, 0}};
        char text[32];
        std::snprintf(text, sizeof text, "%c%06d", letter, i);
        e.text = text;
        e.height = 1;
        doc.addEntity(std::move(e));
    }
    return doc;
}

// 'A' or 'B' for one drawing whole, 'M' for texts of both, '?' for a file that does not read or
// lacks texts.
inline char whatTheRaceFileHolds(const std::string& path) {
    kz::Document doc;
    std::string error;
    if (!kz::openKZD(doc, path, error)) return '?';
    int a = 0, b = 0;
    for (const kz::Entity& e : doc.entities) {
        if (e.text.empty()) continue;
        a += e.text[0] == 'A';
        b += e.text[0] == 'B';
    }
    if (a == kRaceTexts && b == 0) return 'A';
    if (b == kRaceTexts && a == 0) return 'B';
    return a + b == kRaceTexts && a && b ? 'M' : '?';
}

} // namespace kzbench
