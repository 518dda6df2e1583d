#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/commands/api/command.h"

namespace kz {

class Editor;
struct Dialog;

// What makes two objects "similar" for SELSEMELHANTE; equal when every field is.
struct SimilarityKey {
    int32_t kind = 0;        // Document::kindOfId: 1 entity, 2 COGO point, 3 surface, 4 alignment
    int32_t entityType = -1; // entities only
    int32_t dimKind = -1;    // dimensions only
    std::string layer;       // entities, surfaces and alignments
    std::string pointGroup;  // COGO points: the first group holding the point
    bool operator==(const SimilarityKey&) const = default;
};

SimilarityKey similarityKey(const Editor& editor, int32_t id);
// Adds every visible object similar to a selected one; prints the count. Returns kFinish.
int32_t selectSimilar(Editor& editor);

// The six answers of the quick selection, as its form offers them.
struct QuickSelectValues {
    std::string type = "Todos"; // "Todos", "Linha" ... "Entidades CAD"
    std::string layer = "(qualquer)";
    std::string color; // ACI number; empty any colour
    std::string pointGroup = "(qualquer)";
    std::string description;           // ";"-separated wildcard patterns
    std::string mode = "Nova selecao"; // "Nova selecao", "Adicionar a selecao", "Filtrar a selecao atual"
};

// Applies a quick selection; false, with the reason printed and the selection untouched, when
// the colour is not a whole number.
bool applyQuickSelect(Editor& editor, const QuickSelectValues& values);
// The answers of a confirmed "Selecao rapida" dialog, read by field position.
QuickSelectValues quickSelectValues(const Dialog& dialog);
bool applyQuickSelect(Editor& editor, const Dialog& dialog);

std::unique_ptr<Command> cSelectSimilar();
// SELRAPIDA: the "Selecao rapida" dialog, or without dialogs its answers asked on the command line.
std::unique_ptr<Command> cQuickSelect();

} // namespace kz
