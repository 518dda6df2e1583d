#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// Where TIFF bytes come from: a file read block by block at the offsets its directory names (so a
// BigTIFF of many gigabytes never has to be held whole), or bytes already in memory.
namespace kz {

class TiffSource {
public:
    virtual ~TiffSource() = default;
    virtual uint64_t size() const = 0;
    // Reads n bytes at offset into out; false when they do not lie wholly inside the source or the
    // read fails.
    virtual bool readInto(uint64_t offset, uint64_t n, uint8_t* out) = 0;
    // The same into a vector resized to n (only once the bytes are known to be there).
    bool read(uint64_t offset, uint64_t n, std::vector<uint8_t>& out) {
        if (offset > size() || n > size() - offset) return false;
        out.resize(size_t(n));
        return n == 0 || readInto(offset, n, out.data());
    }
};

class MemoryTiffSource final : public TiffSource {
public:
    explicit MemoryTiffSource(std::string_view bytes) : bytes_(bytes) {}
    uint64_t size() const override { return bytes_.size(); }
    bool readInto(uint64_t offset, uint64_t n, uint8_t* out) override;

private:
    std::string_view bytes_;
};

class FileTiffSource final : public TiffSource {
public:
    // False when the UTF-8 path cannot be opened.
    bool open(const std::string& path);
    uint64_t size() const override { return size_; }
    bool readInto(uint64_t offset, uint64_t n, uint8_t* out) override;

private:
    std::ifstream in_;
    uint64_t size_ = 0;
};

} // namespace kz
