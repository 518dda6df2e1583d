#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Texts of other programs' files in a Windows code page (the OEM pages 437, 850, ...; the ANSI
// pages 1250 to 1257; the East Asian double-byte pages 932, 936, 949 and 950; the Macintosh
// pages 10000, 10007 and 10029; KOI8-R, 20866; the ISO 8859 parts, 28591 and on) turned into
// UTF-8 by the system's own converter, as other readers of those files do: MultiByteToWideChar
// on Windows, iconv elsewhere.
namespace kz {

class CodePageText {
public:
    explicit CodePageText(uint32_t codePage);
    ~CodePageText();
    CodePageText(const CodePageText&) = delete;
    CodePageText& operator=(const CodePageText&) = delete;

    // Whether the system converts this code page at all.
    bool known() const { return known_; }
    // The bytes as UTF-8 in out. False, out empty, when the page is not known or the bytes are
    // not text in it (a lone lead byte, a sequence the page does not define).
    bool toUtf8(std::string_view bytes, std::string& out);

private:
    uint32_t codePage_;
    bool known_ = false;
    void* converter_ = nullptr; // iconv's descriptor where there is one
};

} // namespace kz
