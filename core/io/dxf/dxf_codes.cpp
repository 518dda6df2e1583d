/*
 * Turns the bytes of an ASCII DXF into typed objects in three layers. Lines are cut from a sliding
 * buffer, or straight from memory, two lines make a pair, and pairs are gathered until the next
 * code 0. Values pass through the text conversion on the way, so the code page has to be set
 * before the pairs it concerns are read. Each layer pulls from the one below on demand, and an
 * error stored in the pair reader stops them all. The number parsers stand apart and take the
 * finished value texts.
 */
#include "core/io/dxf/dxf_codes.h"
#include "core/document/text/code_page.h"
#include "core/document/text/cp1252.h"
#include "core/document/text/text.h"
#include "core/io/files/plain_decimal.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace kz {

namespace {

// Longest line a file may hold; a DXF value is a few hundred bytes at most, so a longer line
// is a damaged or binary file and is refused rather than buffered.
constexpr size_t kBufferSize = size_t(1) << 20;

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The carriage return of a CRLF file is dropped here, since lines are cut at the line feed alone.
// The result points into the same bytes as the argument.
std::string_view trimPairLine(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    return s;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// \U+XXXX (four hex digits) becomes the character; anything else stays.
std::string decodeUnicodeEscapes(std::string s) {
    if (s.find("\\U+") == std::string::npos) return s;
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        // The length test comes before the reads of s[i + 1] to s[i + 6], so an escape cut short
        // at the end of the text stays as it is.
        if (s[i] == '\\' && i + 7 <= s.size() && s[i + 1] == 'U' && s[i + 2] == '+') {
            uint32_t cp = 0;
            bool ok = true;
            for (size_t k = 3; k < 7; ++k) {
                const int d = hexDigit(s[i + k]);
                if (d < 0) {
                    ok = false;
                    break;
                }
                cp = cp * 16 + uint32_t(d);
            }
            if (ok) {
                // Each escape is decoded alone, so a surrogate pair written as two escapes gives
                // two U+FFFD. A zero code is consumed without output, which keeps a NUL out of the
                // text.
                if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
                if (cp != 0) appendUtf8(out, cp);
                i += 7;
                continue;
            }
        }
        // After a malformed escape just the backslash is copied and the scan goes on at the next
        // character, so a valid escape further on is still found.
        out += s[i++];
    }
    return out;
}

} // namespace

std::string dxfTextToUtf8(std::string_view raw, DxfCodepage cp) {
    std::string out;
    dxfTextToUtf8(raw, cp, out);
    return out;
}

void dxfTextToUtf8(std::string_view raw, DxfCodepage cp, std::string& out, CodePageText* page) {
    bool plain = true;
    // A backslash also ends the short path, because it may begin a \U+ escape.
    for (char c : raw)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\') {
            plain = false;
            break;
        }
    // Nearly every value is plain ASCII: it goes into the caller's string, reusing its storage.
    if (plain) {
        out.assign(raw);
        return;
    }
    std::string text;
    // UTF-8 is tried before any code page: bytes that form valid UTF-8 are kept even when the file
    // names another page.
    if (isWellFormedUtf8(raw)) {
        text.assign(raw);
    } else if (page && page->known() && page->toUtf8(raw, text)) {
        // read in the page the file names
    } else {
        text.reserve(raw.size() + raw.size() / 4);
        for (char ch : raw) {
            const auto b = static_cast<unsigned char>(ch);
            // A byte without a Cp1252 mapping falls back to its own value, as in Latin-1, so every
            // byte yields a character.
            const uint32_t mapped = cp == DxfCodepage::Cp1252 ? cp1252CodePoint(b) : 0;
            const uint32_t u = mapped != 0 ? mapped : b;
            appendUtf8(text, u);
        }
    }
    out = decodeUnicodeEscapes(std::move(text));
}

uint32_t dxfCodePageNumber(std::string_view value) {
    std::string v;
    for (const char ch : value)
        if (ch != ' ') v += char(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    const auto number = [](std::string_view digits) -> uint32_t {
        // Five digits at most keep n under 100000, so the sum cannot overflow; a longer or empty
        // number counts as no page.
        if (digits.empty() || digits.size() > 5) return 0;
        uint32_t n = 0;
        for (const char ch : digits) {
            if (ch < '0' || ch > '9') return 0;
            n = n * 10 + uint32_t(ch - '0');
        }
        return n;
    };
    if (v == "MACINTOSH") return 10000;
    for (const std::string_view iso : {"ISO8859-", "ISO_8859-"})
        if (v.rfind(iso, 0) == 0) {
            const uint32_t part = number(std::string_view(v).substr(iso.size()));
            return part >= 1 && part <= 15 ? 28590 + part : 0;
        }
    for (const std::string_view kind : {"ANSI_", "DOS", "CP"})
        if (v.rfind(kind, 0) == 0) return number(std::string_view(v).substr(kind.size()));
    return 0;
}

double dxfNumber(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    // std::from_chars accepts a minus but no plus sign, so a leading plus is stepped over first.
    if (i < s.size() && s[i] == '+') ++i;
    const char* first = s.data() + i;
    const char* last = s.data() + s.size();
    double v = 0;
    if (plainDecimalPrefix(first, last, false, v)) return v;
    const auto r = std::from_chars(first, last, v);
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow reads as an infinity (and so fails the coordinate check), underflow as 0.
        const std::string_view t(first, size_t(last - first));
        // from_chars reports both directions with the same error, so the exponent's sign tells
        // them apart: "1e-400" gives 0, "-1e400" gives minus infinity.
        const size_t e = t.find_first_of("eE");
        const bool negativeExponent = e != std::string_view::npos && e + 1 < t.size() && t[e + 1] == '-';
        if (negativeExponent) return 0;
        return (!t.empty() && t[0] == '-') ? -std::numeric_limits<double>::infinity()
                                           : std::numeric_limits<double>::infinity();
    }
    if (r.ec != std::errc()) return 0;
    return v;
}

int32_t dxfInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    if (i < s.size() && s[i] == '+') ++i;
    int64_t v = 0;
    // Parsing in 64 bits lets the clamp below see the real value: "3000000000" becomes 2147483647.
    // The parse stops at the first non-digit, so "12.7" gives 12.
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
    if (r.ec == std::errc::result_out_of_range)
        return (i < s.size() && s[i] == '-') ? std::numeric_limits<int32_t>::min()
                                             : std::numeric_limits<int32_t>::max();
    if (r.ec != std::errc()) return 0;
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

DxfPairReader::DxfPairReader(std::istream& in, std::string name)
    : file_(&in), name_(std::move(name)), buffer_(kBufferSize) {}

// With eof_ set from the start and file_ null, no refill is attempted and lines are views of the
// caller's bytes, which must outlive the reader.
DxfPairReader::DxfPairReader(std::string_view bytes, std::string name)
    : name_(std::move(name)), memory_(bytes), end_(bytes.size()), eof_(true) {}

// Defined here because the header just declares CodePageText, and unique_ptr needs the complete
// type to destroy it.
DxfPairReader::~DxfPairReader() = default;

void DxfPairReader::setCodePage(uint32_t page) {
    if (page == 0) page_.reset();
    else page_ = std::make_unique<CodePageText>(page);
}

// Moves the unread bytes to the front to make room, which invalidates views handed out by earlier
// readLine calls.
bool DxfPairReader::fill() {
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (eof_ || end_ == buffer_.size()) return false;
    file_->read(buffer_.data() + end_, std::streamsize(buffer_.size() - end_));
    const size_t n = size_t(file_->gcount());
    if (n == 0) {
        eof_ = true;
        return false;
    }
    end_ += n;
    return true;
}

bool DxfPairReader::readLine(std::string_view& out) {
    for (;;) {
        const char* data = file_ ? buffer_.data() : memory_.data();
        const size_t avail = end_ - begin_;
        // Pair lines are mostly a few bytes long: a plain scan finds their end sooner than a
        // library search, which takes over for longer lines.
        const char* from = data + begin_;
        const size_t quick = avail < 32 ? avail : 32;
        const char* nl = nullptr;
        for (size_t k = 0; k < quick; ++k)
            if (from[k] == '\n') {
                nl = from + k;
                break;
            }
        if (!nl && avail > quick) nl = static_cast<const char*>(std::memchr(from + quick, '\n', avail - quick));
        if (nl) {
            const size_t at = size_t(nl - data);
            out = std::string_view(data + begin_, at - begin_);
            begin_ = at + 1;
            ++lineNo_;
            return true;
        }
        // A last line without a line feed still counts as a line; the call after it finds nothing
        // left and answers false.
        if (eof_) {
            if (avail == 0) return false;
            out = std::string_view(data + begin_, avail);
            begin_ = end_;
            ++lineNo_;
            return true;
        }
        // A full buffer without a line feed leaves no room to read more, so going on would loop
        // forever. The line is not counted yet, hence lineNo_ + 1.
        if (file_ && avail == buffer_.size()) {
            error_ = name_ + ":" + std::to_string(lineNo_ + 1) + ": linha longa demais (DXF binario ou invalido)";
            return false;
        }
        // The result can be ignored: a refill either adds bytes or sets eof_, and the next turn
        // handles both.
        fill();
    }
}

bool DxfPairReader::next(DxfPair& out) {
    if (failed()) return false;
    for (;;) {
        std::string_view code;
        if (!readLine(code)) return false;
        const int64_t at = lineNo_;
        if (first_) {
            first_ = false;
            if (code.size() >= 3 && std::memcmp(code.data(), "\xEF\xBB\xBF", 3) == 0) code.remove_prefix(3);
        }
        // The code is parsed before the value line is read: reading may refill the buffer and
        // move the code line's bytes.
        code = trimPairLine(code);
        // Kept as a flag because the view in `code` may no longer hold after the value line is
        // read.
        const bool empty = code.empty();
        bool valid = !empty;
        // Sign and digits only, within int32; leading zeros allowed.
        int64_t v = 0;
        if (valid) {
            size_t i = 0;
            const bool negative = code[0] == '-';
            if (code[0] == '+' || code[0] == '-') ++i;
            valid = i < code.size();
            for (; valid && i < code.size(); ++i) {
                const unsigned d = unsigned(code[i] - '0');
                valid = d < 10;
                v = v * 10 + int64_t(d);
                // Checked after each digit, so v stops growing long before int64 could overflow,
                // however many digits the line has.
                if (v > std::numeric_limits<int32_t>::max()) valid = false;
            }
            if (negative) v = -v;
        }
        std::string_view value;
        if (!readLine(value)) return false; // a last code line without its value is dropped
        // A blank code line is skipped together with its value line, which keeps codes and values
        // in step.
        if (empty) continue;
        if (!valid) {
            error_ = name_ + ":" + std::to_string(at) + ": DXF binario ou invalido (codigo de grupo nao numerico)";
            return false;
        }
        out.code = int32_t(v);
        dxfTextToUtf8(trimPairLine(value), codepage_, out.value, page_.get());
        codeLine_ = at;
        return true;
    }
}

bool DxfObjectReader::advance() {
    if (held_) {
        held_ = false;
        return true;
    }
    // The pairs are cleared but their storage stays, so references into the previous object end
    // with this call.
    object_.pairs.clear();
    // Needed on the first call alone in a normal read: pairs ahead of the first code 0 belong to
    // no object and are dropped.
    if (!hasPending_) {
        DxfPair p;
        while (pairs_.next(p))
            if (p.code == 0) {
                pending_ = std::move(p);
                hasPending_ = true;
                break;
            }
        if (!hasPending_) return false;
    }
    object_.type = std::move(pending_.value);
    // The pending code 0 pair is the last one read at this point, so line() still gives its line;
    // reading further pairs first would lose it.
    object_.line = pairs_.line();
    hasPending_ = false;
    // Each pair is read straight into its place in the object.
    // An embedded object (group 101, "Embedded Object") runs to the end of its entity and holds
    // groups of its own (another insertion point, height, angle): the entity's own groups end
    // there, whatever entity type carries it.
    std::vector<DxfPair>& list = object_.pairs;
    bool embedded = false;
    for (;;) {
        list.emplace_back();
        if (!pairs_.next(list.back())) {
            list.pop_back();
            if (pairs_.failed() || object_.type == "EOF" || object_.type == "ENDSEC") break;
            cut_.type = object_.type;
            cut_.line = object_.line;
            return false;
        }
        if (list.back().code == 0) {
            // The code 0 pair that ends this object opens the next one, so it is kept for the
            // following call.
            std::swap(pending_, list.back());
            list.pop_back();
            hasPending_ = true;
            break;
        }
        if (list.back().code == 101) embedded = true;
        // The 101 pair itself goes too. The code 0 test above comes first, so the next object
        // still ends the skipping.
        if (embedded) list.pop_back();
    }
    // On a read error the object may be half filled, and false keeps the caller from using it.
    return !pairs_.failed();
}

// The scan runs to the end so that a later duplicate wins. The pointer refers into `pairs` and
// holds until that list changes.
const std::string* dxfFind(const std::vector<DxfPair>& pairs, int32_t code) {
    const std::string* found = nullptr;
    for (const DxfPair& p : pairs)
        if (p.code == code) found = &p.value;
    return found;
}

} // namespace kz
