#include "core/survey/fieldbook/reader_guard.h"

#include <algorithm>

namespace kz {

std::string lineError(int64_t lineNumber, std::string_view what) {
    std::string e = "linha " + std::to_string(lineNumber) + ": ";
    e.append(what);
    return e;
}

void reserveObservations(FieldBook& book, std::string_view text, size_t minLineBytes) {
    const size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    book.observations.reserve(book.observations.size() +
                              std::min(lines, text.size() / std::max<size_t>(minLineBytes, 1) + 1));
}

} // namespace kz
