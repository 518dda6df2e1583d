#pragma once
#include <new>
#include <stdexcept>
#include <string>

// Readers of outside bytes fail on running out of memory the way they fail on any damage: with
// a message, never by ending the program.
namespace kz {

// What a reader says when memory ran out while it read.
inline constexpr const char* kOutOfMemoryText = "memoria insuficiente para ler o arquivo";

// Runs read() and returns its result. When memory runs out inside it (std::bad_alloc, or
// std::length_error from a container asked for more than it can ever hold), the result is false
// and error becomes where() followed by kOutOfMemoryText. read() must leave what it changes
// consistent when it throws (readers build into a record of their own until the end).
template <class Where, class Read> bool readWithinMemory(std::string& error, Where&& where, Read&& read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    error = where() + kOutOfMemoryText;
    return false;
}

} // namespace kz
