#pragma once
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The group pairs of an ASCII DXF file, read as a stream: a code line and a value line each,
// through one fixed buffer, so a file of any size is read in bounded memory. Pairs are grouped
// into objects (a code 0 pair and the pairs up to the next code 0).
namespace kz {

class CodePageText;

// One group of the file: the code and its value as UTF-8 text, trimmed.
struct DxfPair {
    int32_t code = 0;
    std::string value;
};

// How bytes of a value that is not UTF-8 are read.
enum class DxfCodepage { Latin1, Cp1252 };

// Value text as UTF-8: kept when it is valid UTF-8, else each byte read in the codepage.
// \U+XXXX escapes are decoded either way.
std::string dxfTextToUtf8(std::string_view raw, DxfCodepage cp);
// The same into `out`, whose storage is reused; with `page`, a text that is not UTF-8 is read in
// that code page where the system converts it, else in cp.
void dxfTextToUtf8(std::string_view raw, DxfCodepage cp, std::string& out, CodePageText* page = nullptr);

// The Windows code page a $DWGCODEPAGE value names ("ANSI_1251" 1251, "DOS850" 850, "ISO8859-2"
// 28592, "MACINTOSH" 10000, ...); 0 for none it names.
uint32_t dxfCodePageNumber(std::string_view value);

// A value read as a number the way the C conversion reads a prefix ("nan" and "inf" included,
// so damaged coordinates stay detectable); 0 when there is none.
double dxfNumber(std::string_view s);
// A value read as an integer: the leading number truncated, 0 when there is none, clamped to int32.
int32_t dxfInt(std::string_view s);

// Streams pairs from a file or from bytes in memory.
class DxfPairReader {
public:
    // `name` is the file name used in messages. The stream stays owned by the caller.
    DxfPairReader(std::istream& in, std::string name);
    DxfPairReader(std::string_view bytes, std::string name);

    // The next pair, or false at the end of the input or on an error (see failed()).
    bool next(DxfPair& out);
    bool failed() const { return !error_.empty(); }
    // "file:line: what" of the first problem.
    const std::string& error() const { return error_; }
    // Line of the last code line read, counting from 1.
    int64_t line() const { return codeLine_; }
    // Lines read so far: at the end of the input, how many lines it has.
    int64_t linesRead() const { return lineNo_; }
    const std::string& name() const { return name_; }
    void setCodepage(DxfCodepage cp) { codepage_ = cp; }
    // Texts that are not UTF-8 are read in this Windows code page (0: in the DxfCodepage).
    void setCodePage(uint32_t page);
    DxfPairReader(const DxfPairReader&) = delete;
    DxfPairReader& operator=(const DxfPairReader&) = delete;
    ~DxfPairReader();

private:
    bool readLine(std::string_view& out);
    bool fill();

    std::istream* file_ = nullptr;
    std::string name_;
    std::vector<char> buffer_;
    std::string_view memory_;
    size_t begin_ = 0, end_ = 0;
    bool eof_ = false;
    bool first_ = true;
    int64_t lineNo_ = 0;
    int64_t codeLine_ = 0;
    DxfCodepage codepage_ = DxfCodepage::Cp1252;
    std::unique_ptr<CodePageText> page_;
    std::string error_;
};

// One object: its type name (the value of the code 0 pair) and the pairs after it.
struct DxfObject {
    std::string type;
    std::vector<DxfPair> pairs;
    int64_t line = 0; // line of its code 0 pair
};

// Objects one at a time; hold() gives the current object again at the next advance(). An object
// is whole when the next object's code 0 pair follows it: one the end of the input cut (its
// groups may go on past what is there, its last value may be a number cut short) is never
// given: advance() answers false as at the end of the input, and cut() names it. EOF and ENDSEC,
// which hold no groups, are whole however the input ends after them.
class DxfObjectReader {
public:
    explicit DxfObjectReader(DxfPairReader& pairs) : pairs_(pairs) {}

    bool advance();
    void hold() { held_ = true; }
    const DxfObject& current() const { return object_; }
    DxfPairReader& pairs() { return pairs_; }
    // The object the end of the input cut, left out: its type and the line of its code 0 pair
    // (an empty type when none was).
    const DxfObject& cut() const { return cut_; }

private:
    DxfPairReader& pairs_;
    DxfObject object_;
    DxfObject cut_;
    DxfPair pending_;
    bool hasPending_ = false;
    bool held_ = false;
};

// The value of the last pair of `code`, or null.
const std::string* dxfFind(const std::vector<DxfPair>& pairs, int32_t code);

} // namespace kz
