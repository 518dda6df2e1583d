#pragma once
// An output stream that keeps the first bytes written to it and counts them all, so that a test
// of how large an export is fails on its size without holding a file many times too large.
#include <algorithm>
#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

namespace kztest {

class CappedText : public std::streambuf {
public:
    explicit CappedText(size_t cap) : cap_(cap) {}
    // Every byte written, kept or not.
    size_t size() const { return size_; }
    // The whole text while it stays within the cap, else its first cap bytes.
    const std::string& text() const { return text_; }
    bool whole() const { return size_ <= cap_; }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (n <= 0) return 0;
        if (text_.size() < cap_) text_.append(s, std::min(size_t(n), cap_ - text_.size()));
        size_ += size_t(n);
        return n;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        xsputn(&ch, 1);
        return c;
    }

private:
    size_t cap_;
    size_t size_ = 0;
    std::string text_;
};

} // namespace kztest
