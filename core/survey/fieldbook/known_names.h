#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/survey/fieldbook/field_book.h"

namespace kz {

// The names of a book's known points for the readers where the first record of a name wins:
// one hash lookup a record where findPoint would search the whole list. The points the book
// already holds are indexed on first use; the reader adds points only through addIfNew.
class KnownNames {
public:
    explicit KnownNames(std::vector<KnownPoint>& points) : points_(points) {}
    KnownNames(const KnownNames&) = delete;
    KnownNames& operator=(const KnownNames&) = delete;

    // findPoint(name) != nullptr.
    bool has(std::string_view name);
    // Appends the point unless a point of its name is there; true when appended. When memory
    // runs out the list is as it was and the exception goes on.
    bool addIfNew(KnownPoint point);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    void indexOnce();

    std::vector<KnownPoint>& points_;
    std::unordered_set<std::string, Hash, std::equal_to<>> names_;
    bool indexed_ = false;
};

} // namespace kz
