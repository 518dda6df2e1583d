#pragma once
// The survey books written in every field-book format the program reads
// (tests/data/traverse/seis_formatos, made by make_formats.py there): each book once per format.
#include <gtest/gtest.h>

#include <string>

#include "core/document/editor/editor.h"
#include "core/survey/fieldbook/field_book_load.h"
#include "core/survey/traverse/traverse.h"

namespace kztest {

inline constexpr const char* kBookFormats[] = {".csv", ".jxl", ".gsi", ".sdr", ".raw", ".rw5"};

inline std::string sixFormats(const std::string& name) {
    return std::string(KZ_TEST_DATA) + "/traverse/seis_formatos/" + name;
}

// The traverse of a book of the folder alone (its own known points), read into `book`, with the
// drawing's tolerances.
inline kz::TraverseResult traverseAlone(const kz::Editor& ed, const std::string& name, kz::FieldBook& book) {
    std::string error;
    EXPECT_TRUE(kz::loadFieldBook(sixFormats(name), book, error)) << error;
    return kz::adjustTraverse(book, ed.traverseParams(0));
}

} // namespace kztest
