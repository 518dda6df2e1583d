#pragma once
// Every field-book reader through one signature, for the tables of cases each runs through all of
// them.
#include <string>
#include <string_view>

#include "core/survey/fieldbook/field_book.h"
#include "core/survey/fieldbook/field_book_csv.h"
#include "core/survey/fieldbook/field_book_gsi.h"
#include "core/survey/fieldbook/field_book_jobxml.h"
#include "core/survey/fieldbook/field_book_raw.h"
#include "core/survey/fieldbook/field_book_rw5.h"
#include "core/survey/fieldbook/field_book_sdr.h"

namespace kztest {

using BookReader = bool (*)(std::string_view, kz::FieldBook&, std::string&);

// The CSV reader on the plain layout, one observation a line.
inline bool readCsv(std::string_view text, kz::FieldBook& book, std::string& error) {
    return kz::readFieldBookCsv(text, book, error, false);
}

} // namespace kztest
