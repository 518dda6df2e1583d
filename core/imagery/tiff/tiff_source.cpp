/*
 * Serves byte ranges of a TIFF from memory or from an open file, whose size is measured once in
 * open and bounds every later read.
 */
#include "core/imagery/tiff/tiff_source.h"

#include <cstring>

#include "core/io/files/utf8_path.h"

namespace kz {

bool MemoryTiffSource::readInto(uint64_t offset, uint64_t n, uint8_t* out) {
    // Subtracting, rather than testing offset + n, keeps a huge offset from wrapping round past
    // the check.
    if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
    if (n) std::memcpy(out, bytes_.data() + offset, size_t(n));
    return true;
}

bool FileTiffSource::open(const std::string& path) {
    if (!openForReading(path, in_)) return false;
    in_.seekg(0, std::ios::end);
    const std::streamoff end = in_.tellg();
    if (end < 0) return false;
    size_ = uint64_t(end);
    return true;
}

bool FileTiffSource::readInto(uint64_t offset, uint64_t n, uint8_t* out) {
    if (offset > size_ || n > size_ - offset) return false;
    if (n == 0) return true;
    // Flags left by an earlier short read would make the seek and read fail.
    in_.clear();
    in_.seekg(std::streamoff(offset));
    in_.read(reinterpret_cast<char*>(out), std::streamsize(n));
    return uint64_t(in_.gcount()) == n;
}

} // namespace kz
