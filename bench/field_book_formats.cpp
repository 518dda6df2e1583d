// Total-station jobs of 100 MB in each field-book format, loaded from disk (file read, format
// detection and reader): the line formats (GSI16, SDR33, Nikon RAW, RW5) should read at
// 100 MB/s or more, and the JobXML job, scanned in one pass, at least as fast as libxml2's
// streaming parser only checking it (xmllint --stream --noout, Debian package libxml2-utils),
// which BM_XmllintStream times on the same file in the same run.
#include "core/survey/fieldbook/field_book_load.h"

#include <benchmark/benchmark.h>

#include "bench/bench_files.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Writes one synthetic job per format and times loading each through the same library entry point.
// Every generator gives makeFile a header, a footer and a callback that appends one station with
// its shots, and keeps the resulting path in a static, so the file is made on first use and then
// shared within the process. loadBench does the timing and labelling for all five formats. The
// JobXML file is also run through an external parser as a yardstick, which is why the benchmarks
// are measured in wall time.
constexpr size_t kBytes = size_t(100) << 20;
constexpr int kShotsPerStation = 100;

using kzbench::utf8;

// Writes the file once per run: a header, station blocks until it holds kBytes, a footer.
std::string makeFile(const char* name, const std::string& header, const std::string& footer,
                     const std::function<void(std::string&, int)>& block) {
    const fs::path dir = kzbench::benchFolder("field_book_formats");
    const fs::path p = dir / name;
    std::ofstream out(p, std::ios::binary);
    std::string chunk = header;
    size_t written = 0;
    // The size is tested between stations, so a block is never cut. The file passes kBytes by less
    // than one station plus the footer, and the number of stations depends on how wordy the format
    // is.
    for (int station = 1; written + chunk.size() < kBytes; ++station) {
        block(chunk, station);
        // Text goes out in pieces of about 1 MiB, which bounds memory. Bytes already flushed are
        // counted in written, and the loop condition adds what is still in the chunk.
        if (chunk.size() > (1u << 20)) {
            out << chunk;
            written += chunk.size();
            chunk.clear();
        }
    }
    // The last chunk is normally below the flush threshold and would be lost without this write.
    out << chunk << footer;
    return utf8(p);
}

std::string fixed(double v, int decimals) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

// Packed DDD.MMSS of the k-th reading of a station: minutes and seconds below 60.
std::string packed(int station, int k) {
    char b[32];
    // Station 5, k = 7 gives 35 + 21 = 56 degrees, 07 minutes and 12 seconds: "56.0712". The zero
    // padding matters because the digits are read by position.
    std::snprintf(b, sizeof b, "%d.%02d%02d", (station * 7 + k * 3) % 360, k % 60, (station + k) % 60);
    return b;
}

// A zenith angle of 89 degrees and some minutes and seconds, packed.
std::string zenith(int k) {
    char b[32];
    std::snprintf(b, sizeof b, "89.%02d%02d", k % 60, (k * 7) % 60);
    return b;
}

// A packed angle as GSI data digits (DDDMMSSs).
std::string gsiDigits(std::string packedAngle) {
    // The angle must contain a point, otherwise erase throws. "56.0712" becomes "5607120", the
    // added zero being the tenths of a second.
    packedAngle.erase(packedAngle.find('.'), 1);
    return packedAngle + "0";
}

// A point name: its letter and number.
std::string named(char letter, int number) { return std::string(1, letter).append(std::to_string(number)); }

// Appends the parts (a chain of + on strings trips a false GCC 12 warning).
void add(std::string& out, std::initializer_list<std::string_view> parts) {
    // The views may point into temporaries such as the result of std::to_string. Those live until
    // the calling statement ends, so the text has to be copied here and no view kept.
    for (std::string_view p : parts) out.append(p);
}

const std::string& jobXmlFile() {
    static const std::string path = makeFile(
        "job_100mb.jxl",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<JOBFile jobName=\"grande\" version=\"5.6\">\n<FieldBook>\n",
        "</FieldBook>\n</JOBFile>\n", [](std::string& out, int s) {
            // Ids must not clash within the file. Station ids end in 000; appending the digit 1 or
            // 2 as text gives target and back bearing ids ending in 001 and 002; point ids end in
            // 100 to 199. Station 1 uses 1000, 10001, 10002 and 1100 to 1199.
            const std::string id = std::to_string(s * 1000), name = named('E', s);
            const std::string back = named('E', s - 1);
            add(out,
                {"  <StationRecord ID=\"", id, "\" TimeStamp=\"2024-05-06T10:00:00\">\n    <StationName>", name,
                 "</StationName>\n    <TheodoliteHeight>1.550</TheodoliteHeight>\n",
                 "    <StationType>StandardSetup</StationType>\n  </StationRecord>\n"});
            // The point records below repeat this id in TargetID, which is how they get the target
            // height of 1.800.
            add(out,
                {"  <TargetRecord ID=\"", id,
                 "1\"><Prism>Padrao</Prism><TargetHeight>1.800</TargetHeight></TargetRecord>\n"});
            add(out,
                {"  <BackBearingRecord ID=\"", id, "2\"><Station>", name, "</Station><BackSight>", back,
                 "</BackSight></BackBearingRecord>\n"});
            // The first shot of a station is classed as its backsight. Angles here are decimal
            // degrees, unlike the packed ones of the other formats: s = 60, k = 10 gives 456,
            // wrapped to 96.00000000.
            for (int k = 0; k < kShotsPerStation; ++k)
                add(out,
                    {"  <PointRecord ID=\"", std::to_string(s * 1000 + 100 + k),
                     "\" TimeStamp=\"2024-05-06T10:01:00\">\n    <Name>P", std::to_string(s * 1000 + k),
                     "</Name>\n    <Code>cerca</Code>\n    <Method>MeanTurnedAngle</Method>\n    <Classification>",
                     k == 0 ? "BackSight" : "Normal", "</Classification>\n    <Deleted>false</Deleted>\n",
                     "    <StationID>", id, "</StationID>\n    <TargetID>", id, "1</TargetID>\n    <Circle>\n",
                     "      <HorizontalCircle>", fixed(std::fmod(s * 7 + k * 3.6, 360.0), 8),
                     "</HorizontalCircle>\n      <VerticalCircle>", fixed(85 + k * 0.1, 8),
                     "</VerticalCircle>\n      <EDMDistance>", fixed(10 + k * 0.37, 4),
                     "</EDMDistance>\n    </Circle>\n  </PointRecord>\n"});
        });
    return path;
}

// A GSI16 word: WI, three bytes of information, the unit, "+" and 16 data bytes padded with zeros.
void gsiWord(std::string& out, const char* wiAndInfo, char unit, const std::string& data) {
    // The data must not exceed 16 characters, since the padding count is unsigned and would wrap.
    // "E5" becomes fourteen zeros and E5, and the whole word with its closing space takes 24
    // characters.
    out.append(wiAndInfo).append(1, unit).append(1, '+').append(16 - data.size(), '0').append(data).append(1, ' ');
}

const std::string& gsiFile() {
    static const std::string path = makeFile("job_100mb.gsi", "", "", [](std::string& out, int s) {
        // The leading asterisk marks a line of 16-character words; without it the line would be
        // read as the 8-character variant.
        out.append(1, '*');
        gsiWord(out, "11000", '1', named('E', s));
        // Unit 0 means millimetres, so 1550 is an instrument height of 1.550 m. The distances in
        // word 31 follow the same rule: 10074 is 10.074 m.
        gsiWord(out, "88..1", '0', "1550");
        out.append("\r\n");
        for (int k = 0; k < kShotsPerStation; ++k) {
            out.append(1, '*');
            gsiWord(out, "11000", '1', named('P', s * 1000 + k));
            // Unit 4 declares sexagesimal degrees, minutes and seconds, matching the digits
            // gsiDigits makes.
            gsiWord(out, "21.32", '4', gsiDigits(packed(s, k)));
            gsiWord(out, "22.32", '4', gsiDigits(zenith(k)));
            gsiWord(out, "31..0", '0', std::to_string(10000 + k * 37));
            gsiWord(out, "87..1", '0', "1800");
            out.append("\r\n");
        }
    });
    return path;
}

// A fixed-width SDR field.
std::string pad(const std::string& s, size_t width = 16) { return std::string(s).append(width - s.size(), ' '); }

const std::string& sdrFile() {
    static const std::string path =
        makeFile("job_100mb.sdr", "00NMSDR33 V04-04.02\r\n01NM:SET Angle DMS\r\n", "", [](std::string& out, int s) {
            // Columns carry the meaning in this format, so the three blank fields must stay to
            // keep the instrument height in its place. Names and values must fit 16 characters,
            // because pad subtracts their length from the width.
            const std::string st = pad(named('E', s)), none = pad("");
            add(out, {"02TP", st, none, none, none, "1.550\r\n03NM1.800\r\n"});
            // The order is distance, zenith, horizontal angle, whereas the Nikon lines put the
            // horizontal angle before the zenith.
            for (int k = 0; k < kShotsPerStation; ++k)
                add(out,
                    {"09F1", st, pad(named('P', s * 1000 + k)), pad(fixed(10 + k * 0.37, 3)), pad(zenith(k)),
                     pad(packed(s, k)), "cerca\r\n"});
        });
    return path;
}

const std::string& rawFile() {
    static const std::string path =
        makeFile("job_100mb.raw", "CO,Nikon RAW data format V2.00\r\nCO,Angle Units: DDDMMSS\r\n", "",
                 [](std::string& out, int s) {
                     // The station line names the previous station as backsight, so the first
                     // station refers to E0, which has no station line of its own.
                     add(out, {"ST,E", std::to_string(s), ",,E", std::to_string(s - 1), ",,1.550,,\r\n"});
                     for (int k = 0; k < kShotsPerStation; ++k)
                         add(out,
                             {"SS,P", std::to_string(s * 1000 + k), ",1.800,", fixed(10 + k * 0.37, 3), ",",
                              packed(s, k), ",", zenith(k), ",10:00:00,cerca\r\n"});
                 });
    return path;
}

const std::string& rw5File() {
    static const std::string path =
        makeFile("job_100mb.rw5", "JB,NMgrande\r\nMO,AD0,UN1,SF1.00000000\r\n", "", [](std::string& out, int s) {
            const std::string st = named('E', s);
            add(out, {"OC,OP", st, ",--\r\nLS,HI1.550,HR1.800\r\nBK,OP", st, ",BPE", std::to_string(s - 1), "\r\n"});
            // Each value follows a two-letter tag, so FPP1000 is the tag FP with point P1000, and
            // BPE4 above is BP with E4.
            for (int k = 0; k < kShotsPerStation; ++k)
                add(out,
                    {"SS,OP", st, ",FPP", std::to_string(s * 1000 + k), ",AR", packed(s, k), ",ZE", zenith(k), ",SD",
                     fixed(10 + k * 0.37, 3), ",--cerca\r\n"});
        });
    return path;
}

void loadBench(benchmark::State& state, const std::string& path, const char* format) {
    int64_t bytes = 0;
    size_t observations = 0;
    for (auto _ : state) {
        // A new book for each pass makes allocation and release part of the measured time.
        kz::FieldBook book;
        std::string error;
        // Only the path is passed: the loader must recognise the format itself, and the format
        // argument serves just the label.
        if (!kz::loadFieldBook(path, book, error)) state.SkipWithError(error.c_str());
        observations = book.observations.size();
        bytes += int64_t(fs::file_size(path));
        benchmark::DoNotOptimize(book.observations.data());
    }
    // Files of equal size hold different numbers of observations, so the count is shown beside the
    // byte rate.
    state.SetLabel(std::string(format) + ", " + std::to_string(observations) + " observacoes");
    state.SetBytesProcessed(bytes);
}

// The path argument is evaluated before loadBench starts, which keeps file generation out of the
// timing.
void BM_LoadJobXml(benchmark::State& state) { loadBench(state, jobXmlFile(), "JobXML"); }
void BM_LoadGsi(benchmark::State& state) { loadBench(state, gsiFile(), "GSI16"); }
void BM_LoadSdr(benchmark::State& state) { loadBench(state, sdrFile(), "SDR33"); }
void BM_LoadNikonRaw(benchmark::State& state) { loadBench(state, rawFile(), "Nikon RAW"); }
void BM_LoadRw5(benchmark::State& state) { loadBench(state, rw5File(), "RW5"); }

// The peer on the same JobXML file: libxml2's streaming reader checking it, nothing kept.
void BM_XmllintStream(benchmark::State& state) {
    const std::string& path = jobXmlFile();
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {
        state.SkipWithError("xmllint is not installed (Debian package libxml2-utils)");
        // With the error already set, this loop runs no iterations.
        for (auto _ : state) {}
        return;
    }
    // The quotes keep a path with spaces as one argument for the shell.
    const std::string command = "xmllint --stream --noout '" + path + "'";
    int64_t bytes = 0;
    for (auto _ : state) {
        // The measured time includes starting the shell and the xmllint process.
        if (std::system(command.c_str()) != 0) state.SkipWithError("xmllint failed");
        bytes += int64_t(fs::file_size(path));
    }
    state.SetBytesProcessed(bytes);
}

} // namespace

// Wall time is needed for a fair comparison: xmllint works in a child process, whose CPU time
// would not be charged to this benchmark. The two JobXML runs are registered next to each other on
// the same file.
BENCHMARK(BM_LoadJobXml)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XmllintStream)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadGsi)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadSdr)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadNikonRaw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadRw5)->Unit(benchmark::kMillisecond)->UseRealTime();
