/*
 * Writes a whole document as tagged text lines and builds one back from such text. Writing goes
 * through writeAll, whether the target is a string, a stream or the exact text used for
 * comparison. Reading gathers the bytes, checks the signature, then splits each line and looks its
 * tag up in a sorted table whose functions fill a shared KzdReadState. Once the lines run out,
 * finish settles ids and references, boundBlocks limits the inserts, and surfaces are rebuilt if
 * asked. The caller's document is replaced only after all of that has succeeded.
 */
#include "core/io/native/kzd_file.h"

#include <algorithm>
#include <istream>
#include <memory>
#include <ostream>

#include "core/document/model/block_graph.h"
#include "core/host/allocation_guard.h"
#include "core/geometry/tin/surface_build_steps.h"
#include "core/host/clock.h"
#include "core/io/native/kzd_alignments.h"
#include "core/io/native/kzd_design.h"
#include "core/io/native/kzd_entities.h"
#include "core/io/native/kzd_reader.h"
#include "core/io/native/kzd_settings.h"
#include "core/io/native/kzd_sheets.h"
#include "core/io/native/kzd_styles.h"
#include "core/io/native/kzd_surfaces.h"
#include "core/io/native/kzd_survey.h"
#include "core/io/native/kzd_tables.h"
#include "core/io/native/kzd_writer.h"

namespace kz {

namespace {

// The order carries meaning for the reader. Entities belong to whatever announced them, so each
// block is followed at once by its own, and the model's entities come when no block is waiting for
// more. Sheets come before the paper spaces that refer to them.
void writeAll(const Document& d, KzdWriter& w) {
    w.tag("VORLANDIX|1");
    w.end();
    writeSet(d, w);
    for (const SurfaceStyle& s : d.surfaceStyles) {
        writeStyleRecord(s, w);
        w.end();
    }
    for (const PointStyle& s : d.pointStyles) {
        writePointStyleRecord(s, w);
        w.end();
    }
    writeActivePointStyle(d, w);
    writeNorm(d, w);
    writeMeta(d, w);
    writeLegend(d, w);
    writeLinetypeScale(d, w);
    for (const Linetype& t : d.linetypes) writeLinetype(t, w);
    for (const Layer& l : d.layers) writeLayer(l, w);
    for (const DimStyle& s : d.dimStyles) writeDimStyle(s, w);
    writeCurrentDimStyle(d, w);
    writePointDisplay(d, w);
    writeAnnotationScales(d, w);
    for (const PointGroup& g : d.pointGroups) writePointGroup(g, w);
    for (const Sheet& s : d.sheets) writeSheet(d, s, w);
    writeGroups(d, w);
    for (const BlockDef& b : d.blocks) writeBlock(b, w);
    for (const Entity& e : d.entities.items()) writeEntityRecord(e, w);
    writePaperSpaces(d, w);
    writeProfileStyle(d, w);
    writeScales(d, w);
    writeSectionStyle(d, w);
    for (const Corridor& c : d.corridors) writeCorridor(c, w);
    for (const StructMember& m : d.structMembers) writeStructMember(m, w);
    writeHatchDefaults(d, w);
    writePointSources(d, w);
    writePointMarks(d, w);
    for (const CogoPoint& p : d.points) writePoint(d, p, w);
    for (const Surface& s : d.surfaces) writeSurface(s, w);
    for (const VolumeRow& v : d.volumeRows) writeVolume(v, w);
    writeMemorial(d.memorial, w);
    for (const Alignment& a : d.alignments) writeAlignment(a, w);
    w.tag("END");
    w.end();
}

// minFields counts the tag too: GROUP needs 3, the tag, an id and a name. A reader may index that
// many fields unchecked and must test the size for later ones. Returning false makes the line
// count as ignored.
struct RecordKind {
    std::string_view tag;
    size_t minFields;
    bool (*read)(KzdReadState&);
};

// Sorted by tag for the binary search.
constexpr RecordKind kRecords[] = {
    {"ALIGN", 7, readAlignment},
    {"ANNO", 3, readAnnotationScales},
    {"APROF", 4, readAlignmentProfile},
    {"APROFX", 7, readAlignmentExtensions},
    {"ASPIRAL", 1, readAlignmentSpirals},
    {"BLOCK", 5, readBlock},
    {"CORR", 13, readCorridor},
    {"CORRREG", 17, readCorridorRegion},
    {"DIMCUR", 2, readCurrentDimStyle},
    {"DIMSTYLE", 17, readDimStyle},
    {"ENT", 12, readEntity},
    {"GROUP", 3, readGroup},
    {"HDEF", 10, readHatchDefaults},
    {"HLOOPS", 2, readHatchLoops},
    {"LAYER", 5, readLayer},
    {"LEGEND", 6, readLegend},
    {"LTSCALE", 2, readLinetypeScale},
    {"LTYPE", 4, readLinetype},
    {"MEMO", 20, readMemorial},
    {"META", 3, readMeta},
    {"NORM", 1, readNorm},
    {"PDMODE", 5, readPointDisplay},
    {"PGROUP", 9, readPointGroup},
    {"PMARK", 12, readPointMark},
    {"PRFSTYLE", 19, readProfileStyle},
    {"PSACTIVE", 2, readActivePointStyle},
    {"PSRC", 4, readPointSource},
    {"PSTYLE", 13, readPointStyle},
    {"PT", 6, readPoint},
    {"SCALES", 5, readScales},
    {"SECSTYLE", 14, readSectionStyle},
    {"SET", 3, readSet},
    {"SHEET", 16, readSheet},
    {"SMAINANNO", 1, readMainNotAnnotative},
    {"SMAINLOCK", 1, readMainLocked},
    {"SPENTS", 3, readPaperSpace},
    {"STRUCT", 14, readStructMember},
    {"STYLE", 14, readSurfaceStyle},
    {"SURF", 11, readSurface},
    {"SURFBND", 3, readSurfaceBoundary},
    {"SURFOPT", 12, readSurfaceOptions},
    {"SVIEW", 11, readSheetView},
    {"VOL", 8, readVolume},
};

// The lookup halves the table by tag, so a misplaced entry could go unfound; this stops the build
// instead. A prefix sorts before the longer tag, as CORR before CORRREG. Equal tags would pass the
// check, and only the first would ever be found.
static_assert(std::is_sorted(std::begin(kRecords), std::end(kRecords),
                             [](const RecordKind& a, const RecordKind& b) { return a.tag < b.tag; }));

// lower_bound gives the first tag not below the one sought, so equality must still be tested:
// "END" lands on "ENT" and yields null.
const RecordKind* findRecord(std::string_view tag) {
    const auto end = std::end(kRecords);
    const auto it = std::lower_bound(std::begin(kRecords), end, tag,
                                     [](const RecordKind& k, std::string_view t) { return k.tag < t; });
    return it != end && it->tag == tag ? it : nullptr;
}

// An empty line counts as blank too, since all_of holds for no characters.
bool blankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// Whole-file steps after the last line: the layer "0" of a file without layers, ids for the model
// entities that had none (in drawing order, above every id read), perimeter references.
void finish(KzdReadState& st, bool sawEnd) {
    if (!st.sawLayer) {
        Layer zero;
        zero.name = "0";
        st.doc.layers.push_back(zero);
    }
    // With nextId at 41 and indexes 3 and 7 waiting, entity 3 gets 41, entity 7 gets 42 and the
    // document goes on from 43. The indexes hold because model entities are only appended during
    // the reading. The counter stops at INT32_MAX instead of overflowing.
    for (size_t index : st.needsId) {
        st.doc.entities[index].id = st.nextId;
        if (st.nextId < INT32_MAX) ++st.nextId;
    }
    st.doc.nextId = st.nextId;
    resolvePerimeters(st);
    st.pointRecords.clear(); // the names the points' records gave go into their sources
    takeNumberedMarks(st);

    const int64_t last = st.lines.number();
    // A count still above zero means the text ended before the announced entities came: 5
    // announced and 3 found reports 2 missing.
    if (st.pendingBlock > 0 && !st.doc.blocks.empty())
        st.warn(last,
                "bloco " + st.doc.blocks.back().name + ": faltam " + std::to_string(st.pendingBlock) +
                    " das entidades anunciadas");
    if (st.pendingPaper > 0 && st.paperSheet >= 0 && size_t(st.paperSheet) < st.doc.sheets.size())
        st.warn(last,
                "folha " + st.doc.sheets[size_t(st.paperSheet)].name + ": faltam " + std::to_string(st.pendingPaper) +
                    " das entidades anunciadas");
    if (st.ignoredLines > 0)
        st.warn(st.firstIgnoredLine,
                std::to_string(st.ignoredLines) +
                    " linha(s) nao reconhecida(s) ou incompleta(s) ignorada(s), a primeira nesta linha");
    if (st.lines.cutLine() > 0)
        st.warn(st.lines.cutLine(), "linha cortada pelo fim do arquivo (sem fim de linha) deixada de fora");
    if (!sawEnd) st.warn(last, "arquivo sem a linha END: pode estar truncado");
}

// What the drawing's blocks can make every drawing of them cost, bounded as a DXF's are: no
// block inside itself, and a bound on what all the inserts place, by the file's size.
void boundBlocks(KzdReadState& st, size_t fileBytes) {
    RefusedInserts refused;
    refused.limit = insertExpansionLimit(fileBytes);
    // Cycles are broken first, because what a block containing itself places has no end to
    // measure. Both steps note their refusals in the same object, so one pass below turns them all
    // into warnings.
    breakBlockCycles(st.doc.blocks, refused);
    boundInsertExpansion(st.doc, refused);
    for (const std::string& text : refusedInsertsTexts(refused)) st.warn(st.lines.number(), text);
}

} // namespace

namespace {

void report(const KzdWriter& w, KzdWriteReport* to) {
    if (!to) return;
    to->nonFinite = w.nonFinite;
    to->firstLine = w.firstNonFiniteLine;
}

} // namespace

void writeKZD(const Document& doc, std::string& out, KzdWriteReport* written) {
    KzdWriter w;
    // The caller's string becomes the buffer, so new text is added after what it already held
    // without copying that, and it is handed back afterwards.
    w.buf = std::move(out);
    writeAll(doc, w);
    out = std::move(w.buf);
    report(w, written);
}

std::string kzdExactText(const Document& doc) {
    KzdWriter w;
    w.exactReals = true;
    writeAll(doc, w);
    return std::move(w.buf);
}

bool writeKZD(const Document& doc, std::ostream& out, KzdWriteReport* written) {
    KzdWriter w(&out);
    writeAll(doc, w);
    // Filled before the flush, so the report stands even when the stream failed and false is
    // returned.
    report(w, written);
    return w.flush();
}

bool readKZD(Document& target, std::string_view text, std::string& error, const KzdReadOptions& options) {
    KzdReadState st(text);
    st.source = options.source;
    st.rebuildSurfaces = options.rebuildSurfaces;

    // A byte order mark and blank lines put in front by other editors do not hide the signature.
    std::string_view line;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") st.lines.skip(3);
    bool found = false;
    while (st.lines.next(line)) {
        if (blankLine(line)) continue;
        found = line.substr(0, 9) == "VORLANDIX";
        break;
    }
    if (!found) {
        error = st.where(st.lines.number() == 0 ? 1 : st.lines.number()) + "arquivo nao e .kzd";
        return false;
    }

    // Everything is built in st.doc: running out of memory anywhere leaves the target as it was.
    const bool read = readWithinMemory(
        error, [&] { return st.where(st.lines.number()); },
        [&] {
            // Starts from no layers, so that the document ends up with those of the file, or with
            // the "0" that finish adds when none was seen.
            st.doc.layers.clear();
            st.doc.annotationScale = 1000;
            bool sawEnd = false;
            std::string scratch;
            while (st.lines.next(line)) {
                if (line.empty()) continue;
                // Fields are views into the line, and after this step into scratch. That is why
                // scratch lives outside the loop: it must stay unchanged until the record's reader
                // has returned.
                if (line.find('\r') != std::string_view::npos) {
                    scratch.clear();
                    for (char c : line)
                        if (c != '\r') scratch += c;
                    line = scratch;
                }
                st.line = line;
                // Kept apart because a reader may move st.lines on through data lines, while
                // warnings about the record should name the line it began on.
                st.lineNo = st.lines.number();
                splitFields(line, st.f);
                const RecordKind* kind = findRecord(st.f[0]);
                // END only settles whether the truncation warning is given; reading goes on, and
                // records after it are still taken.
                if (st.f[0] == "END") {
                    sawEnd = true;
                    continue;
                }
                // The order of the tests matters: the size is checked before the reader runs,
                // since readers index their required fields directly. "GROUP|7" has 2 fields of 3
                // and never reaches readGroup, which would use the third.
                if (!kind || st.f.size() < kind->minFields || !kind->read(st)) {
                    if (st.ignoredLines++ == 0) st.firstIgnoredLine = st.lineNo;
                }
            }
            finish(st, sawEnd);
            boundBlocks(st, text.size());
            // The records are read: what follows is made from them.
            const double recordsAt = steadyMs();
            // This is a clock reading, not a duration; surfacesMs below is the time elapsed since
            // it.
            if (options.times) options.times->recordsReadMs = recordsAt;
            if (st.rebuildSurfaces) {
                for (Surface& s : st.doc.surfaces) {
                    RebuildTimes took;
                    if (options.borderAndContours) {
                        s.buildBorderAndContours(&took);
                    } else {
                        const double t0 = steadyMs();
                        buildGridIndex(s);
                        took.gridIndexMs = steadyMs() - t0;
                    }
                    // One entry per surface in document order, whichever branch ran, so the
                    // indexes match those of the document's surfaces.
                    if (options.times) options.times->surfaces.push_back(took);
                }
                if (options.times) options.times->surfacesMs = steadyMs() - recordsAt;
            }
            return true;
        });
    if (!read) return false;

    if (options.warnings) {
        *options.warnings = std::move(st.warnings);
        if (st.warningsLeftOut > 0)
            options.warnings->push_back("... e mais " + std::to_string(st.warningsLeftOut) + " aviso(s)");
    }
    // The one place where the target changes; each failure above returns before it.
    target = std::move(st.doc);
    return true;
}

bool readKZD(Document& target, std::istream& in, std::string& error, const KzdReadOptions& options) {
    // A file's bytes go straight into one buffer of the size the file has on disk (a size the
    // system knows, not one the file states), left uninitialised since the read fills it; a
    // stream of no known size, or a file that grew meanwhile, is read on in large blocks.
    std::unique_ptr<char[]> bytes;
    size_t have = 0;
    std::string more;
    const bool whole = readWithinMemory(
        error, [&] { return (options.source.empty() ? std::string() : options.source + ": "); },
        [&] {
            size_t expected = 0;
            // Yields -1 for a stream that cannot tell its position; expected then stays 0 and the
            // block loop below does all the reading.
            const std::istream::pos_type start = in.tellg();
            if (start != std::istream::pos_type(-1) && in.seekg(0, std::ios::end)) {
                const std::istream::pos_type stop = in.tellg();
                if (stop != std::istream::pos_type(-1) && stop > start) expected = size_t(stop - start);
                in.seekg(start);
            }
            // A failed seek or tell leaves the stream in a failed state, in which the reads below
            // would take nothing.
            in.clear();
            if (expected > 0) {
                bytes.reset(new char[expected]);
                in.read(bytes.get(), std::streamsize(expected));
                have = size_t(in.gcount() > 0 ? in.gcount() : 0);
                // Fewer bytes than expected means the stream has ended, so have is cut to what
                // came and the block loop is skipped.
                if (have < expected) return true;
            }
            constexpr size_t kBlock = size_t(4) << 20;
            while (true) {
                const size_t had = more.size();
                more.resize(had + kBlock);
                in.read(more.data() + had, std::streamsize(kBlock));
                const size_t got = size_t(in.gcount() > 0 ? in.gcount() : 0);
                more.resize(had + got);
                // A short block marks the end. A stream of 5 MiB with no known size gives 4 MiB in
                // the first round and 1 MiB in the second, and the resize above trims the unused
                // rest. When the size was known, the first round normally gets nothing.
                if (got < kBlock) break;
            }
            if (have > 0 && !more.empty()) { // rare: the file grew while it was read
                // The parser needs one continuous text, so the first part is put in front of the
                // rest; have at 0 then makes the choice below fall on more.
                more.insert(0, bytes.get(), have);
                bytes.reset();
                have = 0;
            }
            return true;
        });
    if (!whole) return false;
    // The view points into bytes or more, which both live until the call returns. If nothing was
    // read the text is empty and fails the signature check.
    const std::string_view text = have > 0 ? std::string_view(bytes.get(), have) : std::string_view(more);
    return readKZD(target, text, error, options);
}

} // namespace kz
