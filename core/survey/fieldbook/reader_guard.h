#pragma once
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/survey/fieldbook/field_book.h"

// What every field-book reader does the same way around its own records.
namespace kz {

// Runs read() (a reader's body returning its result) so that running out of memory, the one
// failure a reader cannot check beforehand, answers false with
// "memoria insuficiente para ler a caderneta" instead of throwing.
template <class Read> bool readWithinMemory(std::string& error, Read&& read) noexcept {
    try {
        return read();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {}
    try {
        error = "memoria insuficiente para ler a caderneta";
    } catch (const std::bad_alloc&) {
        error.clear();
    }
    return false;
}

// "linha N: what", the message of a record that stops the reading.
std::string lineError(int64_t lineNumber, std::string_view what);

// Why an observation is one no instrument can make, for the reader to refuse at its line: a
// distance or a height beyond the Earth's size ("distancia além do tamanho da Terra
// (1.42e+191 m)"), an angle that is no finite number; empty for one that can be made. Every
// field-book reader asks it of each observation before the book takes it.
std::string impossibleObservation(const Observation& o);
// The same for a point of known coordinates: a coordinate or a height beyond the Earth's size
// (no survey's origin lies farther from its points).
std::string impossibleKnownPoint(const KnownPoint& p);

// Room for the observations a text can hold when a record of one is a line of at least
// minLineBytes: what the text can fill, never a count it states.
void reserveObservations(FieldBook& book, std::string_view text, size_t minLineBytes);

} // namespace kz
