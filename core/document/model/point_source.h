#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Which file drew a COGO point and under what name: the record every import that adds COGO
// points (a field book, a GNSS list, a point file, LandXML, KML, a shapefile, a DXF's point
// blocks) leaves on every point it adds (CogoPoint::source and CogoPoint::record), kept by the
// native file, undo and the clipboard. A later command then knows a point as the one that file
// drew under that name, whatever the user did to it since (moved it, renumbered it, rewrote its
// description), instead of guessing from a number it shares or the place it stands at.
namespace kz {

struct CogoPoint;
struct Document;

// CogoPoint::source of a point no file recorded: typed, drawn by a command, or read by an import
// that keeps no record. No file drew it as far as the drawing knows.
inline constexpr int32_t kNoSource = 0;
// CogoPoint::source of a point read from a drawing saved before points kept their source: any
// file may have drawn it, and the rules that held for such drawings before still hold for it.
inline constexpr int32_t kSourceUnknown = -1;

// A file the drawing's points came from. Never changed once in a drawing (a source that gains
// names is replaced by a grown copy), so that copies of the drawing share it.
struct PointSource {
    std::string file;   // the absolute path it was read from
    std::string digest; // contentDigest (io/files/content_digest.h) of its bytes; empty when not taken
    // The names of its records that spell no point number: CogoPoint::record -1 - i names names[i].
    std::vector<std::string> names;
    // What a field book observed (observedIdentity, survey/fieldbook/field_book_identity.h):
    // the book whatever its path or bytes; empty for another kind of file, and for a book read
    // before books were known by their observations.
    std::string observed;
    // The digest of each of its observations (observationDigests), in file order: how much of
    // it another book read later observed too (a book edited since). Empty where observed is.
    std::vector<uint64_t> sights;
};

// True when the source is that file. Where both say what they observed, by that alone: a copy,
// a move or a re-export of a book is the book, other observations saved under its path another
// book. Otherwise as sources were recorded before: it was read from that path (samePath), or
// its bytes had the same digest (a copy of it elsewhere). An empty digest matches no digest.
bool isSourceFile(const PointSource& source, const std::string& file, const std::string& digest,
                  const std::string& observed = {});

// The source that drew the point; null when no file recorded it (kNoSource), for a point of an
// older drawing (kSourceUnknown) and for an index the drawing does not hold.
const PointSource* sourceOf(const Document& doc, const CogoPoint& point);

// The name the point's file gave it: the number its record spelt in decimal, or the name; empty
// when no source is known or the record had no name.
std::string recordName(const Document& doc, const CogoPoint& point);

// The source (counted from 1) that holds that file's path, digest and observations exactly,
// appended when none does. The path is kept absolute.
int32_t addPointSource(Document& doc, const std::string& file, const std::string& digest,
                       const std::string& observed = {}, const std::vector<uint64_t>& sights = {});

// Where the points an import read came from, kept beside them until they enter a drawing: the
// file, the digest of its bytes (empty when the reader streams them) and the name the file gave
// each point (names[i] of the i-th point; empty, or missing, where it gave none).
struct PointsFrom {
    std::string file, digest;
    std::vector<std::string> names;
};

// Records each point as drawn by that file under the name it gave it (a point without a name
// records the file alone, and answers to its description): what LandXML, KML and shapefile
// imports do as their points enter the drawing. Source and record are the drawing's: the points
// go into doc.
void recordPointsFrom(Document& doc, const PointsFrom& from, std::vector<CogoPoint>& points);

// The records of names read from one source: the number a name spells in decimal (1 and up,
// without sign or leading zeros), else the name's place in the source's names, added when new.
// The names are copied once for all the names of one read, and the drawing's source replaced by
// the grown copy when the record ends.
class PointRecords {
public:
    PointRecords(Document& doc, int32_t source);
    ~PointRecords();
    PointRecords(const PointRecords&) = delete;
    PointRecords& operator=(const PointRecords&) = delete;

    int32_t source() const { return source_; }
    // CogoPoint::record for the name; 0 for an empty name or a source the drawing does not hold.
    int32_t of(std::string_view name);
    // Sets the point's source and record.
    void mark(CogoPoint& point, std::string_view name);

private:
    Document& doc_;
    int32_t source_;
    std::shared_ptr<PointSource> grown_; // the copy names are added to, made on the first new one
    std::unordered_map<std::string, int32_t> index_;
    bool indexed_ = false;
};

// A copy of a point the user makes (COPIAR, a duplicate) is no point its file drew: it keeps no
// record, nor the mark a survey measured there (point_mark.h).
void dropPointSource(CogoPoint& point);

// Points entering a drawing from another document (a paste): each keeps its record, under the
// receiving drawing's source of the same file, unless a point of the receiving drawing (one held
// before or one carried earlier) holds that file's record of that name already; it then keeps
// none (kNoSource), so that a record names one point of a drawing. A point of an older drawing
// stays kSourceUnknown.
class PointSourceCarrier {
public:
    PointSourceCarrier(Document& into, const Document& from);
    ~PointSourceCarrier();
    PointSourceCarrier(const PointSourceCarrier&) = delete;
    PointSourceCarrier& operator=(const PointSourceCarrier&) = delete;

    // The point as it comes from `from`, before it is added to `into`.
    void carry(CogoPoint& point);

private:
    Document& into_;
    const Document& from_;
    std::unordered_map<int32_t, int32_t> sourceIn_; // from's source -> into's
    std::unordered_map<int32_t, std::unique_ptr<PointRecords>> records_; // by into's source, made when needed
    std::unordered_set<uint64_t> held_; // (source, record) of into's recorded points
};

} // namespace kz
