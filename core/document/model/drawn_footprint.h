#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/document/model/entity.h"
#include "core/geometry/base/vec.h"

// What the user did to a drawing the program keeps up to date from other objects (a profile
// sheet, a section sheet, a volume table, a mass-haul diagram). Beside the ids of its objects the
// drawing records how each was drawn, so that a refresh tells a move, rotation or scale of the
// whole and the objects the user erased, which it carries over to the fresh drawing, from any
// other change, which it must not overwrite: such a drawing is left as it is and marked out of
// date, and so is one whose sources are gone. Records live in the drawing's free properties
// under "drawn." and "stale." + the owner key of the objects (owned_objects.h).
namespace kz {

struct Document;

// p -> scale R(angle) p + shift, angle in radians counter-clockwise; mirrored: p reflected about
// the x axis first.
struct Similarity {
    double scale = 1;
    double angle = 0;
    bool mirrored = false;
    Vec2 shift;
    Vec2 apply(Vec2 p) const;
    bool turns() const { return scale != 1 || angle != 0 || mirrored; }
};

// One object of a recorded drawing: its id, 0 where the user erased it, its kind (type, layer and
// text with its figures left out), its text and the part of the drawing it belongs to (a section
// of a sheet, a row of a table; 0 in a drawing of one part), by which the objects of a fresh
// drawing are matched to the recorded ones within each part: the n-th of a kind to the n-th while
// the kind keeps its number of objects there, else a text to the same text (the n-th of equal
// texts to the n-th) while every text of the kind still standing is found again, as labels of
// grid levels or stations are. An object may be a surface (a cut and fill map), which is one
// object of its kind.
struct DrawnPlace {
    int32_t id = 0;
    uint32_t kind = 0;
    uint32_t text = 0;
    uint32_t part = 0;
};

// Where the parts of a drawing begin in its drawing order: the drawing code names each part as it
// starts it (a section by its station, a table's row by its first cell), and every object drawn
// from then on, until the next part begins, belongs to it. A drawing that names none is one part.
// The part a name gives (never 0, the part of a drawing that names none).
uint32_t drawnPartOf(std::string_view name);
struct DrawnParts {
    std::vector<std::pair<int32_t, uint32_t>> starts; // the first id of each part, ascending
    // The next object the document draws begins the part of that name.
    void begin(const Document& doc, std::string_view name);
    // The part of an object drawn since the first begin (0 before it).
    uint32_t partOf(int32_t id) const;
};

// What the user did to a recorded drawing since it was drawn.
struct UserWork {
    bool recorded = false; // the drawing holds how its objects were drawn (older drawings do not)
    bool standing = false; // some of its objects are still in the drawing
    bool carried = true;   // nothing but a move, rotation and scale of the whole, and erasures
    bool mirrored = false; // not carried: the whole was mirrored, which a fresh drawing does not repeat
    std::string why;       // when not carried: what the user did, for the out-of-date message
    Similarity moved;      // the user's move of the whole
    Vec2 base;             // the base the fresh drawing is drawn at: the recorded one, moved
    double scale = 1;      // and the turn about it it then takes: the recorded one and the user's
    double angle = 0;
    std::vector<DrawnPlace> places; // as recorded, with 0 for each object the user erased since
    // Where the command that drew it anew put it, and its turn then: a redraw that keeps the
    // user's work (which may take the user's move into its base) keeps this.
    Vec2 placed;
    double placedScale = 1, placedAngle = 0;
    bool turns() const { return scale != 1 || angle != 0; }
};

// Reads the record of the objects under ownerKey. Without one, `base` and no turn, carried;
// standing when the owner record names an entity still in the drawing. A move, rotation or
// uniform scale is found from the standing objects' anchors; it is carried when every standing
// object is where it takes it, unchanged otherwise (within 10 micrometres, as a drawing file
// keeps coordinates). A move smaller than that is none. A whole mirrored (every standing object
// but the texts where a mirror of the anchors takes it, the texts read again left to right) is
// told apart from objects edited on their own, and neither is carried.
UserWork readUserWork(const Document& doc, const std::string& ownerKey, Vec2 base);

// What the user did to a recorded drawing since its command put it where it was put (redraws
// that kept the user's work in between included), as a message says that a drawing replacing it
// whole does not keep it: "movido 12,35 m", "girado 30°", "em escala 2", "espelhado", "com objetos
// editados à parte", "12 de seus 340 objetos apagados", joined by ", "; empty when the user did
// none of these (or nothing of the drawing is recorded).
std::string userWorkText(const UserWork& work);

// One object of a drawing that keeps no record of its own but is drawn again from a definition it
// keeps (a table): its id, the entity as the definition draws it, before the drawing's turn, and
// its part.
struct AsDrawn {
    int32_t id = 0;
    Entity entity;
    uint32_t part = 0;
};
// What the user did to such a drawing, as readUserWork says it, against its objects as drawn
// (turned by scale and angle about base, as the drawing stands recorded). Any of the drawing's
// objects may be given: a few far apart and those about to be written tell whether writing them
// in place keeps to what the user did.
UserWork readUserWork(const Document& doc, const std::vector<AsDrawn>& drawn, Vec2 base, double scale, double angle);

// Gives a fresh drawing of the objects `fresh` (drawing order, drawn at work.base, its parts
// named in `parts`) what the user did to the recorded one: turned about the base by work's turn,
// and of each kind of each part the user thinned the objects matched to the erased ones erased
// (all of the kind when the user erased all of it there). A part is matched by its name; where the
// recorded drawing named no parts the fresh one is taken as one part too. `places` is the fresh
// drawing as recordDrawn takes it. False when a kind the user thinned cannot be matched (another
// number of objects in that part, and not texts found again, or none of it left where that part
// holds kinds the record does not know, as a style changed it): then the fresh objects are erased
// again and nothing else changed. `named` is the name of what the drawing is drawn from that its
// layers and titles carry (its alignment's), the same given to recordDrawn: left out of the kinds,
// so that the drawing of a source renamed is matched to its record.
bool carryUserWork(Document& doc, const UserWork& work, const std::vector<int32_t>& fresh, const DrawnParts& parts,
                   std::vector<DrawnPlace>& places, std::string_view named = {});
bool carryUserWork(Document& doc, const UserWork& work, const std::vector<int32_t>& fresh,
                   std::vector<DrawnPlace>& places, std::string_view named = {});

// Records how the objects of `places` (0 ids: erased by the user) are drawn now, with the base
// and turn they were drawn with, and clears an out-of-date mark; `kept`, the user's work a redraw
// carried, gives where the command had put it (without: where it is drawn now). The ids form is a
// drawing just made by its command: every object there, no turn.
void recordDrawn(Document& doc, const std::string& ownerKey, const std::vector<DrawnPlace>& places, Vec2 base,
                 double scale, double angle, const UserWork* kept = nullptr);
void recordDrawn(Document& doc, const std::string& ownerKey, const std::vector<int32_t>& ids, Vec2 base,
                 std::string_view named = {}, const DrawnParts& parts = {});
// True when the drawing holds a record of how the objects under ownerKey were drawn.
bool hasDrawnRecord(const Document& doc, const std::string& ownerKey);

// Marks the drawing out of date with the reason, what it is and the command that draws it again
// (as outOfDateMessage says them); the refresh then leaves it alone until its command draws it
// again. True when it was not marked before (the caller tells the user once).
bool markOutOfDate(Document& doc, const std::string& ownerKey, const std::string& reason,
                   const std::string& what = {}, const std::string& command = {});
bool isOutOfDate(const Document& doc, const std::string& ownerKey);
void clearOutOfDate(Document& doc, const std::string& ownerKey);
// A drawing marked out of date, as the places that show an object's state name it.
struct OutOfDateDrawing {
    std::string key, what, why, command;
};
// The drawings marked out of date, in key order; those of them that hold one of the objects
// (ids ascending): the entities and surfaces recorded under the key, or a table's own.
std::vector<OutOfDateDrawing> outOfDateDrawings(const Document& doc);
std::vector<OutOfDateDrawing> outOfDateDrawingsOf(const Document& doc, const std::vector<int32_t>& ids);
// "quadro de lotes (os dados de que foi feito mudaram; para desenhá-lo de novo: TABELALOTES)".
std::string outOfDateText(const OutOfDateDrawing& d);

// Forgets these records and a part-of mark (the objects stay).
void forgetDrawn(Document& doc, const std::string& ownerKey);
// A drawing that is part of a larger one made by one command (a platform's profiles in its
// report) is not refreshed alone: the larger one's record decides for the whole, never half.
void markPartOf(Document& doc, const std::string& ownerKey, const std::string& wholeKey);
bool isPartOf(const Document& doc, const std::string& ownerKey);

// The one message of a drawing marked out of date: what it is ("seções do eixo E1"), why, and
// the command that draws it again.
std::string outOfDateMessage(const std::string& what, const std::string& why, const std::string& command);
// The reasons readUserWork and carryUserWork give.
inline constexpr const char* kEditedApart = "objetos seus foram editados ou movidos em separado";
inline constexpr const char* kErasedFromChanged = "objetos apagados de uma parte que agora tem outro número de objetos";
inline constexpr const char* kMirroredWhole = "o todo foi espelhado, o que o desenho novo não repete";
// The reason of a turned drawing that holds a profile: its grade is painted live from the
// profile's origin and scales, which a turned sheet leaves.
inline constexpr const char* kProfileTurned =
    "girado ou posto em escala, o que o greide traçado sobre ele não acompanha";
// The reason of a drawing whose surface is gone.
inline constexpr const char* kSourceSurfaceGone = "a superfície de que foi feito não existe mais";

} // namespace kz
