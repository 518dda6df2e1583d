// What the point-file, DXF and native readers make of each file named on the command line, one
// line per read: the outcome, the messages and a hash of everything read (points in full
// precision, the drawing as native text). bench/compare/same_output.sh builds it against two
// versions of the program and compares the two dumps, so a faster reader is shown to read
// exactly what the slower one did.
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/io/dxf/dxf_read.h"
#include "core/io/native/kzd_disk.h"
#include "core/io/native/kzd_file.h"
#include "core/io/points/point_file.h"

namespace {

struct Hash {
    uint64_t h = 1469598103934665603ull;
    void add(std::string_view s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        h = (h ^ 0xFF) * 1099511628211ull;
    }
    void add(double v) {
        char b[40];
        std::snprintf(b, sizeof b, "%.17g", v);
        add(std::string_view(b));
    }
};

void points(const std::string& path) {
    std::string explanation;
    const std::string detected = kz::detectPointFormat(path, &explanation);
    std::printf("points %s detect %s [%s]\n", path.c_str(), detected.c_str(), explanation.c_str());
    for (const char* format : {"AUTO", "PNEZD", "PENZD", "NEZ", "ENZD", "PXNEZD"}) {
        std::vector<kz::CogoPoint> pts;
        std::string message;
        std::vector<std::string> skipped;
        int64_t skippedCount = -1;
        kz::PointFileOptions options;
        options.skippedLines = &skipped;
        options.skippedCount = &skippedCount;
        const int32_t n = kz::readPointFile(path, format, pts, message, options);
        Hash h;
        for (const kz::CogoPoint& p : pts) {
            h.add(std::to_string(p.number));
            h.add(p.easting);
            h.add(p.northing);
            h.add(p.elevation);
            h.add(p.description);
        }
        for (const std::string& s : skipped) h.add(s);
        std::printf("points %s %s n=%d skipped=%" PRId64 " hash=%016" PRIx64 " msg=%s\n", path.c_str(), format, n,
                    skippedCount, h.h, message.c_str());
    }
}

void dxf(const std::string& path) {
    for (int mode : {0, 1, 2}) {
        kz::Document doc;
        std::string error;
        int counters[1] = {0};
        std::vector<kz::SheetView> views;
        const bool ok = kz::readDXF(doc, path, error, counters, mode, &views);
        std::string text;
        kz::writeKZD(doc, text);
        Hash h;
        h.add(text);
        for (const kz::SheetView& v : views) {
            h.add(v.x);
            h.add(v.y);
        }
        std::printf("dxf %s mode=%d ok=%d count=%d views=%zu hash=%016" PRIx64 " error=%s\n", path.c_str(), mode,
                    int(ok), counters[0], views.size(), h.h, error.c_str());
    }
}

void native(const std::string& path, const std::string& scratch) {
    kz::Document doc;
    std::string error;
    std::vector<std::string> warnings;
    const bool ok = kz::openKZD(doc, path, error, &warnings);
    std::string text;
    kz::writeKZD(doc, text);
    Hash h;
    h.add(text);
    for (const std::string& w : warnings) h.add(w);
    // The same drawing saved to disk and read back through the file functions.
    std::string saveError;
    const bool saved = kz::saveKZD(doc, scratch, saveError);
    kz::Document again;
    std::string againError;
    const bool reread = saved && kz::openKZD(again, scratch, againError);
    std::string againText;
    kz::writeKZD(again, againText);
    Hash h2;
    h2.add(againText);
    std::printf("native %s ok=%d warnings=%zu hash=%016" PRIx64 " saved=%d reread=%d hash2=%016" PRIx64
                " error=%s\n",
                path.c_str(), int(ok), warnings.size(), h.h, int(saved), int(reread), h2.h, error.c_str());
}

} // namespace

// reader_dump SCRATCH_FOLDER FILE...: every file is read by all three readers, whatever its kind.
int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string scratch = (std::filesystem::path(argv[1]) / "dump_again.kzd").string();
    for (int i = 2; i < argc; ++i) {
        points(argv[i]);
        dxf(argv[i]);
        native(argv[i], scratch);
    }
    return 0;
}
