#include "core/survey/commands/book_control.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/document/model/point_source.h"
#include "core/document/text/listed_names.h"
#include "core/document/text/number_text.h"
#include "core/document/model/point_origin_text.h"
#include "core/io/files/same_path.h"
#include "core/survey/fieldbook/closing_sight.h"
#include "core/survey/fieldbook/field_book_identity.h"

namespace kz::survey {

namespace {

// A run of consecutive observations of one station, and the sight it is oriented on: its first
// 'R', else its first sight of the previous station, else its first sight (as the traverse and
// markClosingSight take it).
struct Run {
    const std::string* station;
    size_t begin, end, back;
};

std::vector<Run> runsOf(const FieldBook& book) {
    std::vector<Run> runs;
    const std::vector<Observation>& o = book.observations;
    for (size_t i = 0; i < o.size(); ++i) {
        if (!runs.empty() && o[i].station == *runs.back().station) {
            runs.back().end = i + 1;
            continue;
        }
        runs.push_back({&o[i].station, i, i + 1, i});
    }
    for (size_t r = 0; r < runs.size(); ++r) {
        Run& run = runs[r];
        size_t back = o.size();
        for (size_t k = run.begin; k < run.end && back == o.size(); ++k)
            if (o[k].kind == 'R') back = k;
        for (size_t k = run.begin; r > 0 && k < run.end && back == o.size(); ++k)
            if (o[k].target == *runs[r - 1].station) back = k;
        run.back = back == o.size() ? run.begin : back;
    }
    return runs;
}

KnownPoint knownPointOf(const CogoPoint& p, const std::string& name) {
    KnownPoint k;
    k.name = name;
    k.east = p.easting;
    k.north = p.northing;
    // A point nobody levelled gives the traverse its position, not a height of 0.
    k.hasHeight = isGivenHeight(p.elevation);
    k.height = k.hasHeight ? p.elevation : 0;
    k.fromDrawing = true;
    return k;
}

// The names of points left out that would have closed the traverse on itself: the last station
// and the point of the closing sight the book would have had with them ("B, C"), or empty when
// they would not have closed it.
std::string wouldHaveClosed(const FieldBook& book, const std::vector<KnownPoint>& leftOut) {
    if (leftOut.empty() || book.observations.empty()) return {};
    FieldBook with = book;
    with.knownPoints.insert(with.knownPoints.end(), leftOut.begin(), leftOut.end());
    markClosingSight(with);
    const std::string& last = book.observations.back().station;
    const auto isLeftOut = [&leftOut](const std::string& name) {
        for (const KnownPoint& k : leftOut)
            if (k.name == name) return true;
        return false;
    };
    std::string closing;
    for (size_t i = 0; i < with.observations.size(); ++i) {
        const Observation& o = with.observations[i];
        if (o.station != last || o.kind != 'V' || book.observations[i].kind == 'V') continue;
        if (isLeftOut(last)) closing = last + ", ";
        if (isLeftOut(o.target)) closing += o.target;
        break;
    }
    if (closing.size() > 2 && closing.compare(closing.size() - 2, 2, ", ") == 0) closing.resize(closing.size() - 2);
    return closing;
}

// The drawing points the traverse is fixed and checked on, and where each came from: of its
// first station and that station's backsight, its last station and that one's foresight, those
// control (the drawing's point of a name, or null) gives ("R (ponto 1001, sem arquivo de origem),
// B (ponto 26, de obra.gsi)", the file by its whole path where another of its name would read the same, the
// book being read among them); empty for none.
std::string controlText(const Document& doc, const FieldBook& book, const std::string& bookPath,
                        const std::function<const CogoPoint*(const std::string&)>& control) {
    if (book.observations.empty()) return {};
    const std::string& first = book.observations.front().station;
    const std::string& last = book.observations.back().station;
    std::vector<const std::string*> served{&first};
    for (const Observation& o : book.observations)
        if (o.station == first && o.kind == 'R') served.push_back(&o.target);
    served.push_back(&last);
    for (const Observation& o : book.observations)
        if (o.station == last && o.kind == 'V') served.push_back(&o.target);
    std::string text;
    std::unordered_set<std::string_view> said;
    for (const std::string* name : served) {
        const CogoPoint* point = control(*name);
        if (!point || !said.insert(*name).second) continue;
        text += (text.empty() ? "" : ", ") + *name + " (" + pointAndOriginText(doc, *point, {bookPath}, *name) + ")";
    }
    return text;
}

// How a source of the drawing's points stands to the book read: the book itself, a file that
// may or may not be it (asked), or another file.
enum class Kinship { Same, Maybe, Other };

Kinship kinship(const PointSource& s, const SourceFile& book, size_t& shared) {
    shared = 0;
    if (!s.observed.empty() && !book.observed.empty()) {
        if (s.observed == book.observed) return Kinship::Same;
        shared = sharedObservations(s.sights, book.sights);
        return shared > 0 ? Kinship::Maybe : Kinship::Other;
    }
    // Recorded before books were known by their observations: the same bytes are the book; the
    // same path with other bytes may be the book edited since, or another saved over it.
    if (!book.digest.empty() && s.digest == book.digest) return Kinship::Same;
    if (!s.observed.empty() || !samePath(s.file, book.path)) return Kinship::Other;
    return Kinship::Maybe;
}

// The first station and the backsight it is oriented on: the start the book cannot place by
// itself, for which a drawing's point is control whatever its origin.
std::unordered_set<std::string> startNames(const FieldBook& book) {
    std::unordered_set<std::string> names;
    const std::vector<Run> runs = runsOf(book);
    if (runs.empty()) return names;
    names.insert(*runs[0].station);
    names.insert(book.observations[runs[0].back].target);
    return names;
}

// Every station and sighted point of the book, each once, in the order of the observations.
std::vector<std::string> bookNames(const FieldBook& book) {
    std::vector<std::string> names;
    std::unordered_set<std::string_view> seen;
    for (const Observation& o : book.observations)
        for (const std::string* n : {&o.station, &o.target})
            if (!n->empty() && seen.insert(*n).second) names.push_back(*n);
    return names;
}

// The names the traverse takes control under, each once: the first station and its backsight,
// every station oriented on a backsight other than the previous station and that backsight,
// the last station, and the point of the last station's closing sight: its sight marked as the
// foresight already, else the first sight markClosingSight would mark, given the known points
// the book gives and the points answering to each name (candidates).
std::vector<std::string> controlNames(const FieldBook& book,
                                      const std::function<std::vector<KnownPoint>(const std::string&)>& candidates) {
    std::vector<std::string> names;
    const auto add = [&names](const std::string& n) {
        if (!n.empty() && std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    };
    const std::vector<Run> runs = runsOf(book);
    if (runs.empty()) return names;
    const std::vector<Observation>& o = book.observations;
    add(*runs[0].station);
    add(o[runs[0].back].target);
    for (size_t j = 1; j < runs.size(); ++j)
        if (o[runs[j].back].target != *runs[j - 1].station) {
            add(*runs[j].station);
            add(o[runs[j].back].target);
        }
    if (runs.size() < 2) return names;
    const Run& last = runs.back();
    add(*last.station);
    for (size_t k = last.begin; k < last.end; ++k)
        if (o[k].kind == 'V') {
            add(o[k].target);
            return names;
        }
    // The last station as the book or the drawing may know it.
    std::vector<KnownPoint> lastKnown = candidates(*last.station);
    if (const KnownPoint* given = book.findPoint(*last.station)) lastKnown.push_back(*given);
    const std::string& backTarget = o[last.back].target;
    for (size_t k = last.begin; k < last.end; ++k) {
        const Observation& s = o[k];
        if (k == last.back || s.target.empty() || s.target == *last.station || s.target == backTarget) continue;
        if (runs.size() > 2 && s.target == *runs[0].station) {
            if (s.distance > 0) return names; // closed on its first station
            continue;
        }
        if (const KnownPoint* given = book.findPoint(s.target))
            if (!given->fromDrawing && (s.distance > 0 || !lastKnown.empty())) return names;
        bool closes = false;
        for (const KnownPoint& target : candidates(s.target))
            for (const KnownPoint& l : lastKnown) closes = closes || closesOnDrawingPoint(s, &l, target);
        if (closes) {
            add(s.target);
            return names;
        }
    }
    return names;
}

size_t placeOf(const Document& doc, const CogoPoint* p) { return size_t(p - doc.points.data()); }

} // namespace

// What the drawing holds of the book's names: the points the book drew (by their records) and
// the others that answer to its names.
struct BookControl::Drawing {
    std::vector<bool> own;                                                   // by place in doc.points
    std::unordered_map<std::string, std::vector<const CogoPoint*>> ownNamed; // the book's points by record name
    std::unordered_set<std::string> given;                                   // names the book gives coordinates of
    DrawingNames others;

    // What the names were read from: a drawing whose points moved in memory, grew or lost some,
    // or whose sources changed, is read again.
    const CogoPoint* points = nullptr;
    size_t pointCount = 0, sourceCount = 0;
    std::vector<bool> ownSource;

    Drawing(const Document& doc, const FieldBook& book, const std::vector<bool>& ownBy)
        : own(ownPoints(doc, ownBy)), others(doc, DescriptionName::FirstWord, &own), points(doc.points.data()),
          pointCount(doc.points.size()), sourceCount(doc.pointSources.size()), ownSource(ownBy) {
        for (const KnownPoint& k : book.knownPoints)
            if (!k.fromDrawing) given.insert(k.name);
        for (size_t i = 0; i < doc.points.size(); ++i) {
            if (!own[i]) continue;
            const std::string name = recordName(doc, doc.points[i]);
            if (!name.empty()) ownNamed[name].push_back(&doc.points[i]);
        }
    }

    static std::vector<bool> ownPoints(const Document& doc, const std::vector<bool>& ownSource) {
        std::vector<bool> own(doc.points.size(), false);
        for (size_t i = 0; i < doc.points.size(); ++i) {
            const int32_t s = doc.points[i].source;
            own[i] = s >= 1 && size_t(s) < ownSource.size() && ownSource[size_t(s)];
        }
        return own;
    }
    const std::vector<const CogoPoint*>& ownOf(const std::string& name) const {
        static const std::vector<const CogoPoint*> none;
        const auto at = ownNamed.find(name);
        return at == ownNamed.end() ? none : at->second;
    }
};

const BookControl::Drawing& BookControl::drawingOf(const Document& doc, const FieldBook& book) const {
    const std::vector<bool> own = ownSources(doc);
    // The book's given names are read once: they do not change while the command asks.
    if (!drawing_ || drawing_->points != doc.points.data() || drawing_->pointCount != doc.points.size() ||
        drawing_->sourceCount != doc.pointSources.size() || drawing_->ownSource != own)
        drawing_ = std::make_shared<const Drawing>(doc, book, own);
    return *drawing_;
}

bool BookControl::earlierDrawing() const {
    return earlierQuestion_ >= 0 && questions_[size_t(earlierQuestion_)].chosen == 0;
}

bool BookControl::unconfirmed(const CogoPoint& p, const std::string& name, const std::unordered_set<std::string>& start) const {
    if (p.source == kSourceUnknown)
        return earlierQuestion_ >= 0 && questions_[size_t(earlierQuestion_)].byRule && !start.count(name);
    for (const auto& [source, question] : maybe_)
        if (source == p.source) return questions_[question].byRule;
    return false;
}

std::vector<bool> BookControl::ownSources(const Document& doc) const {
    std::vector<bool> own(doc.pointSources.size() + 1, false);
    for (size_t i = 0; i < doc.pointSources.size(); ++i) {
        size_t shared = 0;
        if (doc.pointSources[i]) own[i + 1] = kinship(*doc.pointSources[i], file_, shared) == Kinship::Same;
    }
    for (const auto& [source, question] : maybe_)
        if (size_t(source) < own.size()) own[size_t(source)] = questions_[question].chosen == 0;
    return own;
}

void BookControl::begin(const Document& doc, const FieldBook& book, const SourceFile& file,
                        const TraverseOptions& options) {
    file_ = file;
    options_ = options;
    questions_.clear();
    maybe_.clear();
    asked_.clear();
    control_.clear();
    earlierQuestion_ = -1;
    stage_ = 0;
    drawing_.reset();
    advance(doc, book);
}

bool BookControl::askMore(const Document& doc, const FieldBook& book) { return advance(doc, book); }

bool BookControl::advance(const Document& doc, const FieldBook& book) {
    while (stage_ < 3) {
        const size_t before = questions_.size();
        switch (stage_++) {
        case 0: askWhichBook(doc); break;
        case 1: askEarlierDrawing(doc, book); break;
        default: askNames(doc, book); break;
        }
        if (questions_.size() > before) return true;
    }
    return false;
}

void BookControl::askWhichBook(const Document& doc) {
    // The points of each source in question, by the name their record gives them.
    std::vector<std::vector<std::string>> listed(doc.pointSources.size() + 1);
    for (const CogoPoint& p : doc.points)
        if (p.source >= 1 && size_t(p.source) < listed.size())
            listed[size_t(p.source)].push_back(recordName(doc, p) + " (ponto " + std::to_string(p.number) + ")");
    for (size_t i = 0; i < doc.pointSources.size(); ++i) {
        const PointSource* s = doc.pointSources[i].get();
        size_t shared = 0;
        if (!s || listed[i + 1].empty() || kinship(*s, file_, shared) != Kinship::Maybe) continue;
        const std::string name = sourceFileText(doc, s->file, {file_.path});
        const std::string count = std::to_string(listed[i + 1].size()) + " ponto(s)";
        PointQuestion q;
        if (shared > 0)
            q.text = "Pontos do desenho desenhados por " + name + ", caderneta com " + std::to_string(shared) +
                " das " + std::to_string(file_.sights.size()) + " observações desta (" + count + ": " +
                listedNames(listed[i + 1], 6) + "): são desta caderneta, editada depois de desenhá-los (nem controle, "
                "nem desenhados de novo), ou de outra?";
        else
            q.text = count + " do desenho foram desenhados por este arquivo (" + name +
                ") quando ele tinha outro conteúdo (" + listedNames(listed[i + 1], 6) +
                "): são desta caderneta, editada depois de desenhá-los (nem controle, nem desenhados de novo), ou de "
                "outra gravada no mesmo caminho?";
        q.options = {"Esta", "Outra"};
        q.taken = {"desta caderneta: " + count + " de " + name + ", nem controle, nem desenhados de novo",
                   "de outra caderneta: " + count + " de " + name + ", controle onde a poligonal toma controle"};
        // Unasked (a routine's run), neither: its points are this book's to draw again, and no
        // control, since a book edited since would close on its own earlier drawing.
        q.unaskedWhy = "a rotina não pode ser perguntada: os " + count + " de " + name +
            " não são controle e os pontos desta caderneta são desenhados";
        maybe_.emplace_back(int32_t(i + 1), questions_.size());
        questions_.push_back(std::move(q));
    }
}

void BookControl::askEarlierDrawing(const Document& doc, const FieldBook& book) {
    const Drawing& drawing = drawingOf(doc, book);
    const std::unordered_set<std::string> start = startNames(book);
    // The points of unknown origin answering to names the book places itself, its control names
    // and what its last station sights first: those decide what the traverse closes on.
    std::vector<std::string> order = controlNames(book, [](const std::string&) { return std::vector<KnownPoint>(); });
    const std::vector<Run> runs = runsOf(book);
    std::vector<std::string> named = bookNames(book);
    if (!runs.empty()) {
        std::vector<std::string> sighted;
        for (size_t k = runs.back().begin; k < runs.back().end; ++k) sighted.push_back(book.observations[k].target);
        named.insert(named.begin(), sighted.begin(), sighted.end());
    }
    for (const std::string& n : named)
        if (std::find(order.begin(), order.end(), n) == order.end()) order.push_back(n);
    std::vector<std::pair<std::string, const CogoPoint*>> old;
    for (const std::string& n : order) {
        if (start.count(n) || drawing.given.count(n)) continue;
        for (const CogoPoint* p : drawing.others.named(n))
            if (p->source == kSourceUnknown) old.emplace_back(n, p);
    }
    if (old.empty()) return;
    // Where the book puts them from its start alone: what the question can say was measured.
    FieldBook run = book;
    for (const std::string& n : start) {
        if (drawing.given.count(n)) continue;
        const std::vector<const CogoPoint*> at = drawing.others.named(n);
        if (at.size() == 1) run.knownPoints.push_back(knownPointOf(*at.front(), n));
    }
    const TraverseResult alone = adjustTraverse(run, options_);
    std::unordered_map<std::string, Vec2> placed;
    if (alone.ok) {
        for (const TraversePoint& s : alone.points) placed.try_emplace(s.name, Vec2{s.east, s.north});
        for (const RadiatedPoint& s : alone.radiated) placed.try_emplace(s.name, Vec2{s.east, s.north});
    }
    std::vector<std::string> listed;
    for (const auto& [name, p] : old) {
        std::string text = name + " (ponto " + std::to_string(p->number);
        if (const auto at = placed.find(name); at != placed.end())
            text += ", a " + formatComma(std::hypot(at->second.x - p->easting, at->second.y - p->northing), 3) +
                " m de onde a caderneta o põe";
        listed.push_back(text + ")");
    }
    PointQuestion q;
    q.text = "Pontos de um desenho salvo antes do registro de origem respondem a nomes que esta caderneta põe no "
             "desenho: " +
        listedNames(listed, 6) +
        ". São o desenho anterior desta caderneta (nem controle, nem desenhados de novo) ou pontos de outra origem "
        "(controle onde a poligonal toma controle)?";
    q.options = {"Anterior", "Outros"};
    const std::string count = std::to_string(old.size()) + " ponto(s) sem origem registrada";
    q.taken = {"o desenho anterior desta caderneta: " + count + ", nem controle, nem desenhados de novo",
               "pontos de outra origem: " + count + ", controle onde a poligonal toma controle"};
    // Unasked (a routine's run), neither: no control, every point of the book drawn.
    q.unaskedWhy = "a rotina não pode ser perguntada: os " + count + " não são controle e os pontos desta caderneta "
                   "são desenhados";
    earlierQuestion_ = int32_t(questions_.size());
    questions_.push_back(std::move(q));
}

void BookControl::askNames(const Document& doc, const FieldBook& book) {
    const Drawing& drawing = drawingOf(doc, book);
    const bool earlier = earlierDrawing();
    const std::unordered_set<std::string> start = startNames(book);
    // The points a name may mean as control: neither the book's own nor, once the user said
    // so, its earlier drawing (which never is the start).
    const auto others = [&](const std::string& n) {
        std::vector<const CogoPoint*> points;
        for (const CogoPoint* p : drawing.others.named(n))
            if ((!earlier || p->source != kSourceUnknown || start.count(n)) && !unconfirmed(*p, n, start))
                points.push_back(p);
        return points;
    };
    const std::vector<std::string> names = controlNames(book, [&](const std::string& n) {
        std::vector<KnownPoint> known;
        if (!drawing.given.count(n))
            for (const CogoPoint* p : others(n)) known.push_back(knownPointOf(*p, n));
        return known;
    });
    for (const std::string& n : names) {
        if (drawing.given.count(n)) continue;
        std::vector<const CogoPoint*> points = others(n);
        const std::vector<const CogoPoint*>& own = drawing.ownOf(n);
        if (points.size() < 2 && (points.empty() || own.empty())) continue;
        const size_t controls = points.size();
        points.insert(points.end(), own.begin(), own.end());
        AskedName a;
        a.name = n;
        a.question = questions_.size();
        std::vector<std::string> texts(points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            if (i >= controls)
                texts[i] = "ponto " + std::to_string(points[i]->number) + ", desenhado por esta caderneta";
            a.points.push_back(i < controls ? placeOf(doc, points[i]) : kNone);
        }
        PointQuestion q = candidateQuestion(doc, n, "ao nome " + n + ", controle desta caderneta", points,
                                            "qual é o " + n + "?", {file_.path}, texts);
        for (size_t i = controls; i < q.taken.size(); ++i) q.taken[i] += " (não é controle)";
        // A run that cannot be asked takes none of them: control the user did not choose could
        // tie the traverse to another job's point, and a check would pass that never was made.
        q.unaskedWhy = "controle de que a rotina não pode ser perguntada: nenhum dos pontos é tomado como controle";
        questions_.push_back(std::move(q));
        asked_.push_back(std::move(a));
    }
}

std::vector<std::string> BookControl::apply(const Document& doc, FieldBook& book, std::vector<LineKind>* kinds) {
    const Drawing& drawing = drawingOf(doc, book);
    const bool earlier = earlierDrawing();
    const std::unordered_set<std::string> start = startNames(book);
    control_.clear();
    pointCount_ = doc.points.size();
    std::unordered_map<std::string, const AskedName*> asked;
    for (const AskedName& a : asked_) asked.emplace(a.name, &a);
    std::vector<KnownPoint> ownLeftOut, earlierLeftOut, unconfirmedLeftOut;
    for (const auto& [name, points] : drawing.ownNamed)
        if (!drawing.given.count(name)) ownLeftOut.push_back(knownPointOf(*points.front(), name));
    book.knownPoints.reserve(book.knownPoints.size() + drawing.others.names().size());
    for (const std::string* named : drawing.others.names()) {
        const std::string& name = *named;
        if (drawing.given.count(name)) continue;
        const CogoPoint* only = nullptr; // the one point the name may mean, when one
        size_t count = 0;
        drawing.others.each(name, [&](const CogoPoint* p) {
            if (unconfirmed(*p, name, start)) {
                if (unconfirmedLeftOut.empty() || unconfirmedLeftOut.back().name != name)
                    unconfirmedLeftOut.push_back(knownPointOf(*p, name));
                return;
            }
            if (earlier && p->source == kSourceUnknown && !start.count(name)) {
                if (earlierLeftOut.empty() || earlierLeftOut.back().name != name)
                    earlierLeftOut.push_back(knownPointOf(*p, name));
                return;
            }
            only = p;
            ++count;
        });
        const CogoPoint* chosen = nullptr;
        if (const auto at = asked.find(name); at != asked.end()) {
            const int c = questions_[at->second->question].chosen;
            const size_t place = c >= 0 && size_t(c) < at->second->points.size() ? at->second->points[size_t(c)] : kNone;
            if (place < doc.points.size()) chosen = &doc.points[place];
        } else if (count == 1 && drawing.ownOf(name).empty()) {
            chosen = only;
        }
        // Several points answering to a name the traverse takes no control under: none of
        // them is taken, since none is needed.
        if (!chosen) continue;
        book.knownPoints.push_back(knownPointOf(*chosen, name));
        control_.emplace(name, placeOf(doc, chosen));
    }
    markClosingSight(book);
    std::vector<std::string> said;
    if (kinds) kinds->clear();
    const auto say = [&](std::string line, LineKind kind) {
        said.push_back(std::move(line));
        if (kinds) kinds->push_back(kind);
    };
    const auto control = [&](const std::string& name) -> const CogoPoint* {
        const auto at = control_.find(name);
        return at == control_.end() ? nullptr : &doc.points[at->second];
    };
    if (const std::string taken = controlText(doc, book, file_.path, control); !taken.empty())
        say("Controle tomado do desenho (partida, ré, chegada e vante de fechamento): " + taken + ".", LineKind::Plain);
    // Said only where the points left out would have closed the traverse on itself.
    if (const std::string closing = wouldHaveClosed(book, ownLeftOut); !closing.empty())
        say("Aviso: pontos que esta caderneta desenhou (registrados no desenho), não usados como controle: " + closing +
                ".",
            LineKind::Warning);
    if (const std::string closing = wouldHaveClosed(book, earlierLeftOut); !closing.empty())
        say("Aviso: pontos do desenho anterior desta caderneta (salvo antes do registro de origem), não "
            "usados como controle: " +
                closing + ".",
            LineKind::Warning);
    if (const std::string closing = wouldHaveClosed(book, unconfirmedLeftOut); !closing.empty())
        say("Aviso: pontos do desenho de origem não confirmada (a rotina não pode ser perguntada), não "
            "usados como controle: " +
                closing + ".",
            LineKind::Warning);
    return said;
}

std::vector<bool> BookControl::holding(const Document& doc, const FieldBook& book, const TraverseResult& r,
                                      std::vector<std::string>& said) const {
    const Drawing& drawing = drawingOf(doc, book);
    const bool earlier = earlierDrawing();
    const bool placesHold = pointCount_ == doc.points.size();
    std::vector<bool> holding;
    holding.reserve(r.points.size() + r.radiated.size());
    size_t own = 0, old = 0;
    std::vector<std::string> sameMark;
    const auto earlierOf = [&](const std::string& name) -> const CogoPoint* {
        if (!earlier) return nullptr;
        for (const CogoPoint* p : drawing.others.named(name))
            if (p->source == kSourceUnknown) return p;
        return nullptr;
    };
    const auto hold = [&](const std::string& name, bool fixed) -> const CogoPoint* {
        if (const std::vector<const CogoPoint*>& mine = drawing.ownOf(name); !mine.empty()) {
            ++own;
            return mine.front();
        }
        if (fixed && placesHold)
            if (const auto at = control_.find(name); at != control_.end()) return &doc.points[at->second];
        if (const CogoPoint* p = earlierOf(name)) {
            ++old;
            return p;
        }
        if (fixed && drawing.given.count(name)) {
            // The book gives the point; the drawing holds one point of that name: the mark.
            const std::vector<const CogoPoint*> named = drawing.others.named(name);
            const KnownPoint* k = book.findPoint(name);
            if (named.size() == 1 && k && !k->fromDrawing) {
                const CogoPoint& p = *named.front();
                sameMark.push_back(name + " (" + pointAndOriginText(doc, p, {file_.path}, name) + ", a " +
                                   formatComma(std::hypot(p.easting - k->east, p.northing - k->north), 3) +
                                   " m das coordenadas da caderneta)");
                return &p;
            }
        }
        return nullptr;
    };
    for (size_t i = 0; i < r.points.size(); ++i)
        holding.push_back(hold(r.points[i].name, i == 0 || (r.kind == 2 && i + 1 == r.points.size())) != nullptr);
    for (const RadiatedPoint& p : r.radiated) holding.push_back(hold(p.name, false) != nullptr);
    if (own > 0)
        said.push_back(std::to_string(own) +
                       " ponto(s) desta caderneta já estão no desenho (registrados por ela): não desenhados de novo.");
    if (old > 0)
        said.push_back(std::to_string(old) +
                       " ponto(s) do desenho anterior desta caderneta (salvo antes do registro de origem): não "
                       "desenhados de novo.");
    if (!sameMark.empty())
        said.push_back("Pontos que a caderneta dá e o desenho já tem com o mesmo nome, não desenhados de novo: " +
                       listedNames(sameMark, 6) + ".");
    return holding;
}

size_t BookControl::recordAnswers(Document& doc, const FieldBook& book) const {
    std::vector<bool> adopt(doc.pointSources.size() + 1, false);
    bool any = false;
    for (const auto& [source, question] : maybe_)
        if (questions_[question].chosen == 0 && size_t(source) < adopt.size()) any = adopt[size_t(source)] = true;
    // The earlier drawing's point of each name the book places, where one answers to it.
    std::vector<std::pair<size_t, std::string>> earlier;
    if (earlierDrawing()) {
        const Drawing& drawing = drawingOf(doc, book);
        const std::unordered_set<std::string> start = startNames(book);
        for (const std::string& n : bookNames(book)) {
            if (start.count(n) || drawing.given.count(n) || !drawing.ownOf(n).empty()) continue;
            const CogoPoint* only = nullptr;
            size_t count = 0;
            for (const CogoPoint* p : drawing.others.named(n))
                if (p->source == kSourceUnknown) only = p, ++count;
            if (count == 1) earlier.emplace_back(placeOf(doc, only), n);
        }
    }
    if (!any && earlier.empty()) return 0;
    // Their names are read before any record changes.
    std::vector<std::pair<size_t, std::string>> named = std::move(earlier);
    for (size_t i = 0; i < doc.points.size(); ++i) {
        const int32_t s = doc.points[i].source;
        if (s >= 1 && size_t(s) < adopt.size() && adopt[size_t(s)]) named.emplace_back(i, recordName(doc, doc.points[i]));
    }
    drawing_.reset(); // the records change under it
    PointRecords records(doc, addPointSource(doc, file_.path, file_.digest, file_.observed, file_.sights));
    for (const auto& [place, name] : named) records.mark(doc.points[place], name);
    return named.size();
}

} // namespace kz::survey
