/*
 * Reads the system clock as a local calendar date and writes a date as zero-padded text.
 */
#include "core/document/text/local_date.h"

#include <cstdio>
#include <ctime>

namespace kz {

LocalDate localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
#ifdef _WIN32
    localtime_s(&t, &now);
#else
    localtime_r(&now, &t);
#endif
    // tm counts years from 1900 and months from 0.
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

std::string dateText(const LocalDate& date) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.day, date.month, date.year);
    return text;
}

} // namespace kz
