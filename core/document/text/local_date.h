#pragma once
#include <string>

namespace kz {

// Today's date on the user's clock, for the dates reports, memorials and files carry.
struct LocalDate {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
};

LocalDate localToday();

// "dd/mm/yyyy", the way Brazilian reports write a date.
std::string dateText(const LocalDate& date);

} // namespace kz
