#pragma once
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

// Readers of outside bytes fail on running out of memory the way they fail on any damage: with
// a message, never by ending the program.
namespace kz {

// What a reader says when memory ran out while it read.
inline constexpr const char* kOutOfMemoryText = "memoria insuficiente para ler o arquivo";

// Memory held aside while a reader runs and freed the moment memory runs out, so that the
// message can be made even when the system has nothing more to give.
inline constexpr size_t kOutOfMemoryReserve = size_t(64) << 10;

// Runs read() and returns its result. When memory runs out inside it (std::bad_alloc, or
// std::length_error from a container asked for more than it can ever hold), the result is false
// and error becomes where() followed by `text` (what ran short, kOutOfMemoryText for a reader).
// read() must leave what it changes consistent when it throws (readers build into a record of
// their own, held inside read() so that it is freed before the message is made). The failure
// needs no memory of its own: the place is first taken before the read, into room for the whole
// message, and is the one told when even the reserve freed cannot make where() again.
template <class Where, class Read> bool withinMemory(std::string& error, Where&& where, const char* text, Read&& read) {
    std::string early;
    std::unique_ptr<char[]> reserve;
    try {
        early = where();
        early.reserve(early.size() + std::strlen(text));
        reserve.reset(new char[kOutOfMemoryReserve]);
    } catch (const std::bad_alloc&) {
        // Not even room to begin: the read would fail at its first allocation all the same. The
        // place and the text go into the room taken for them when that was had (only the reserve
        // did not fit); else what the place held is given back first, so that the text can be
        // made in its stead.
        if (early.capacity() >= early.size() + std::strlen(text)) {
            early.append(text);
            error.swap(early);
            return false;
        }
        std::string().swap(early);
        try {
            error = text;
        } catch (const std::bad_alloc&) {
            error.clear();
        }
        return false;
    }
    try {
        return read();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    reserve.reset();
    try {
        std::string told = where() + text;
        error.swap(told);
    } catch (const std::bad_alloc&) {
        early.append(text); // within the room taken before the read
        error.swap(early);
    } catch (const std::length_error&) {
        early.append(text);
        error.swap(early);
    }
    return false;
}

// The reader's form: error becomes where() followed by kOutOfMemoryText.
template <class Where, class Read> bool readWithinMemory(std::string& error, Where&& where, Read&& read) {
    return withinMemory(error, std::forward<Where>(where), kOutOfMemoryText, std::forward<Read>(read));
}

} // namespace kz
