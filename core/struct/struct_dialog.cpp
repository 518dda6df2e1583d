// The structural design forms of DIMVIGA, DIMPILAR, DIMSAPATA, DIMLAJE and DIMTUBULAO.
#include "core/struct/struct_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/struct/struct_design.h"

namespace kz {

namespace {

// Handed to openTableWindow after a design is stored. It has to match the position of the
// "Estruturas" tab, or the row selected afterwards belongs to another table.
constexpr int32_t kStructuresTab = 8;

const char* const kConcreteChoices[] = {"20", "25", "30", "35", "40", "45", "50"};
const char* const kSteelChoices[] = {"CA-50", "CA-60"};
// The position in this list picks the moment divisor and shear factor in readStructForm, which
// finds the scheme by comparing the whole text. A new order or entry needs both tables and the
// loop bound there changed with it.
const char* const kSchemes[] = {"Biapoiada (qL2/8)", "Engastada nos dois lados (qL2/12)",
                                "Engastada e apoiada (qL2/8 no engaste)", "Balanco (qL2/2)"};

std::vector<std::string> concreteChoices() { return stringList(std::begin(kConcreteChoices), std::end(kConcreteChoices)); }
std::vector<std::string> steelChoices() { return stringList(std::begin(kSteelChoices), std::end(kSteelChoices)); }

// The form offers two steels, so a stored fyk is shown as the nearer class: 500 gives CA-50, 600
// gives CA-60. Reading the form back then yields exactly 500 or 600.
std::string steelText(double fyk) { return fyk > 550 ? "CA-60" : "CA-50"; }

std::string fieldText(const Dialog& d, size_t i) { return i < d.fields.size() ? d.fields[i].value : std::string(); }

// The leading decimal number of "25" or "25 MPa"; the fallback when the text starts with none.
double leadingNumber(const std::string& text, double fallback) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t j = i;
    bool digits = false, point = false;
    // Takes digits and at most one point or comma, so a second separator ends the number:
    // "1.234,5" is cut to "1.234". A sign is not accepted, so "-25" has no digits here and gives
    // the fallback.
    for (; j < text.size(); ++j) {
        const char c = text[j];
        if (c >= '0' && c <= '9') digits = true;
        else if ((c == '.' || c == ',') && !point) point = true;
        else break;
    }
    double v = 0;
    if (!digits || !parseNum(text.substr(i, j - i), v) || !std::isfinite(v)) return fallback;
    return v;
}

// Replaces text that does not parse or is not finite, and nothing else: a typed 0 goes through as
// 0. Range checks are left to the design routines.
double numberOr(const Dialog& d, size_t i, double fallback) {
    double v = 0;
    if (!parseNum(fieldText(d, i), v) || !std::isfinite(v)) return fallback;
    return v;
}

} // namespace

const char* structKindPrefix(int32_t kind) {
    static constexpr const char* kPrefixes[5] = {"V", "P", "S", "L", "T"};
    return kPrefixes[std::clamp<int32_t>(kind, 0, 4)];
}

// The fields p1 to p5 change meaning with the kind. p1 is the moment Mk of a beam, the normal
// force Nk of a column, footing or caisson, and the permanent load of a slab; the labels in
// structForm give the meaning and unit of each.
StructMember newStructMember(const std::vector<StructMember>& members, int32_t kind) {
    StructMember m;
    m.kind = kind;
    const auto same = std::count_if(members.begin(), members.end(), [&](const StructMember& o) { return o.kind == kind; });
    m.name = std::string(structKindPrefix(kind)) + std::to_string(1 + same);
    m.b = 20, m.h = 50, m.fck = 25, m.fyk = 500, m.cover = 4, m.gammaF = 1.4;
    // Shared start for the kinds that set nothing else: a column keeps p4 = p5 = 3 as its two
    // buckling lengths in metres.
    m.p1 = m.p2 = m.p3 = 0, m.p4 = m.p5 = 3;
    switch (structKind(kind)) {
    case 0: m.p1 = 60, m.p2 = 50, m.p3 = 5; break;
    case 1: m.b = 20, m.h = 40, m.p1 = 500; break;
    case 2: m.b = 20, m.h = 40, m.cover = 5, m.p1 = 500, m.p2 = 200; break;
    case 3: m.h = 10, m.cover = 2.5, m.p1 = 1.5, m.p2 = 2, m.p4 = 4, m.p5 = 5; break;
    // A caisson keeps its minimum shaft diameter in b (80 cm), then Nk, the soil stress in kPa,
    // the concrete stress in MPa and the depth in metres in p1 to p4.
    default: m.b = 80, m.fck = 20, m.p1 = 800, m.p2 = 300, m.p3 = 5, m.p4 = 6; break;
    }
    return m;
}

// The order of the fields is a contract with readStructForm, which reads them by index and not by
// label. Inserting or moving a field here shifts every later one, so the indices there must change
// in the same edit.
std::unique_ptr<Dialog> structForm(const StructMember& m) {
    auto d = std::make_unique<Dialog>();
    d->okLabel = "Calcular";
    const int32_t kind = m.kind;
    auto& f = d->fields;
    if (kind == 0 || kind == 1) {
        const bool beam = kind == 0;
        d->title = beam ? "Dimensionar viga (NBR 6118)" : "Dimensionar pilar (NBR 6118)";
        d->subtitle = beam ? "Secao retangular, flexao simples e cortante (estribos verticais)"
                           : "Secao retangular, flexao composta, pilar-padrao com curvatura aproximada";
        d->command = beam ? "DIMVIGA" : "DIMPILAR";
        d->width = 620;
        d->tabs = {"Secao e materiais", "Esforcos"};
        f.push_back(textField("Nome", m.name));
        f.push_back(numberField("Largura b (cm)", m.b, 1, ""));
        f.push_back(numberField("Altura h (cm)", m.h, 1, ""));
        // The choices are whole numbers as text, so fck is formatted without decimals to match one
        // of them: 25.0 becomes "25".
        f.push_back(choiceField("Concreto fck (MPa)", concreteChoices(), formatComma(m.fck, 0)));
        f.push_back(choiceField("Aco", steelChoices(), steelText(m.fyk)));
        f.push_back(numberField("d' - eixo da armadura ate a face (cm)", m.cover, 1,
                                "Cobrimento + estribo + meio diametro (usual 4 a 5 cm)"));
        f.push_back(numberField("Coeficiente de majoracao das acoes", m.gammaF, 2, "").within(1, HUGE_VAL));
        if (beam) {
            f.push_back(numberField("Momento fletor caracteristico Mk (kN.m)", m.p1, 2, ""));
            f.push_back(numberField("Cortante caracteristico Vk (kN)", m.p2, 2, ""));
            f.push_back(numberField("Vao L (m)", m.p3, 2, ""));
            // The heading takes index 10 of the field list, which is why the load q is read at 11
            // and the scheme at 12.
            f.push_back(headingField("Ou calcule pelos carregamentos:"));
            // Starts at 0 even for a stored beam, because q itself is not kept in the member. A
            // beam whose loads came from q reopens with the resulting Mk and Vk in the fields
            // above, and they stand unless a new q is typed.
            f.push_back(numberField("Carga distribuida q (kN/m; 0 = usar Mk e Vk acima)", 0, 2, ""));
            f.push_back(choiceField("Esquema", stringList(std::begin(kSchemes), std::end(kSchemes)), kSchemes[0]));
        } else {
            f.push_back(numberField("Forca normal caracteristica Nk (kN)", m.p1, 1, ""));
            f.push_back(numberField("Momento Mk na direcao h (kN.m)", m.p2, 2, ""));
            f.push_back(numberField("Momento Mk na direcao b (kN.m)", m.p3, 2, ""));
            f.push_back(numberField("Comprimento de flambagem na direcao h (m)", m.p4, 2, ""));
            f.push_back(numberField("Comprimento de flambagem na direcao b (m)", m.p5, 2, ""));
        }
        // Fields 0 to 6 are the name, section and materials; from index 7 on come the loads, shown
        // on the second tab.
        for (size_t i = 7; i < f.size(); ++i) f[i].tab = 1;
        return d;
    }
    d->command = "DIMPILAR";
    d->width = 640;
    f.push_back(textField("Nome", m.name));
    f.push_back(choiceField("Concreto fck (MPa)", concreteChoices(), formatComma(m.fck, 0)));
    f.push_back(choiceField("Aco", steelChoices(), steelText(m.fyk)));
    f.push_back(numberField("Coeficiente de majoracao das acoes", m.gammaF, 2, "").within(1, HUGE_VAL));
    if (kind == 2) {
        d->title = "Dimensionar sapata isolada";
        d->subtitle = "Sapata rigida, carga centrada, metodo das bielas";
        // The larger side goes first whichever of b and h holds it. The reader stores field 4 in h
        // and field 5 in b, so a footing with b = 40 and h = 20 comes back as b = 20 and h = 40.
        f.push_back(numberField("Pilar: lado maior (cm)", std::max(m.b, m.h), 1, ""));
        f.push_back(numberField("Pilar: lado menor (cm)", std::min(m.b, m.h), 1, ""));
        f.push_back(numberField("Carga do pilar Nk (kN)", m.p1, 1, ""));
        f.push_back(numberField("Tensao admissivel do solo (kPa; 100 kPa = 1 kgf/cm2)", m.p2, 0, ""));
        f.push_back(numberField("Cobrimento ate o eixo da armadura (cm)", m.cover, 1, ""));
    } else if (kind == 3) {
        d->title = "Dimensionar laje macica";
        d->subtitle = "Laje retangular apoiada nas 4 bordas (Marcus) ou em uma direcao";
        // Spans are sorted the same way, so after reading p4 holds the smaller and p5 the larger
        // unless the user types them reversed; designSlab sorts them again.
        f.push_back(numberField("Vao menor lx (m)", std::min(m.p4, m.p5), 2, ""));
        f.push_back(numberField("Vao maior ly (m)", std::max(m.p4, m.p5), 2, ""));
        f.push_back(numberField("Espessura h (cm)", m.h, 1, ""));
        f.push_back(numberField("Carga permanente alem do peso proprio (kN/m2)", m.p1, 2, ""));
        f.push_back(numberField("Carga acidental (kN/m2)", m.p2, 2, ""));
        f.push_back(numberField("Cobrimento ate o eixo da armadura (cm)", m.cover, 1, ""));
    } else {
        d->title = "Dimensionar tubulao a ceu aberto";
        d->subtitle = "Fuste e base alargada para carga vertical centrada";
        f.push_back(numberField("Carga vertical Nk (kN)", m.p1, 1, ""));
        f.push_back(numberField("Tensao admissivel do solo na base (kPa)", m.p2, 0, ""));
        f.push_back(numberField("Tensao admissivel no concreto do fuste (MPa)", m.p3, 1, ""));
        f.push_back(numberField("Diametro minimo do fuste (cm)", m.b, 0, ""));
        f.push_back(numberField("Profundidade total (m; para o volume)", m.p4, 2, ""));
    }
    return d;
}

// Starts from a copy, so what the form does not show, such as the kind, survives. The kind also
// selects the index layout and must be the one the form was built with.
StructMember readStructForm(const Dialog& d, const StructMember& start) {
    StructMember m = start;
    const std::string name = fieldText(d, 0);
    if (!name.empty()) m.name = name;
    const bool beamColumn = m.kind == 0 || m.kind == 1;
    // Beams and columns have b and h before the concrete and the cover before the load factor,
    // which moves these three fields to 3, 4 and 6 instead of 1, 2 and 3.
    const size_t concrete = beamColumn ? 3 : 1, steel = beamColumn ? 4 : 2, load = beamColumn ? 6 : 3;
    m.fck = leadingNumber(fieldText(d, concrete), start.fck);
    m.fyk = fieldText(d, steel) == "CA-60" ? 600 : 500;
    double gamma = 0;
    // An unreadable factor becomes 1.4, not the value the member had before, and one below 1 is
    // raised to 1: 0.9 is stored as 1.
    m.gammaF = parseNum(fieldText(d, load), gamma) && std::isfinite(gamma) ? std::max(gamma, 1.0) : 1.4;
    if (beamColumn) {
        m.b = numberOr(d, 1, start.b);
        m.h = numberOr(d, 2, start.h);
        m.cover = numberOr(d, 5, start.cover);
        // Section sizes fall back to the former values, but loads and the span fall back to 0, so
        // a cleared load field means no load.
        m.p1 = numberOr(d, 7, 0);
        m.p2 = numberOr(d, 8, 0);
        m.p3 = numberOr(d, 9, 0);
        if (m.kind == 0) {
            const double q = numberOr(d, 11, 0), L = m.p3;
            // With both q and the span positive, the moment and shear are computed and replace the
            // typed ones; otherwise the typed Mk and Vk stay.
            if (q > 0 && L > 0) {
                const std::string scheme = fieldText(d, 12);
                // Text that matches no scheme is treated as the simply supported beam.
                int32_t s = 0;
                for (int32_t i = 0; i < 4; ++i)
                    if (scheme == kSchemes[i]) s = i;
                static constexpr double kMoment[4] = {8, 12, 8, 2};
                static constexpr double kShear[4] = {0.5, 0.5, 0.625, 1};
                // For q = 10 kN/m and L = 5 m, the simply supported scheme gives 10 * 25 / 8 =
                // 31.25 kN.m and 0.5 * 50 = 25 kN; the cantilever gives 125 kN.m and 50 kN.
                m.p1 = q * L * L / kMoment[s];
                m.p2 = kShear[s] * q * L;
            }
        } else {
            m.p4 = numberOr(d, 10, 3);
            m.p5 = numberOr(d, 11, 3);
        }
    } else if (m.kind == 2) {
        m.h = numberOr(d, 4, 40);
        m.b = numberOr(d, 5, 20);
        m.p1 = numberOr(d, 6, 0);
        m.p2 = numberOr(d, 7, 0);
        m.cover = numberOr(d, 8, 5);
    } else if (m.kind == 3) {
        m.p4 = numberOr(d, 4, 4);
        m.p5 = numberOr(d, 5, 5);
        m.h = numberOr(d, 6, 10);
        m.p1 = numberOr(d, 7, 0);
        m.p2 = numberOr(d, 8, 0);
        m.cover = numberOr(d, 9, 2.5);
    } else {
        m.p1 = numberOr(d, 4, 0);
        m.p2 = numberOr(d, 5, 0);
        m.p3 = numberOr(d, 6, 5);
        m.b = numberOr(d, 7, 80);
        // Depth 0 means not given: designCaisson then leaves the shaft out of the volume.
        m.p4 = numberOr(d, 8, 0);
    }
    return m;
}

void openStructDialog(Editor& editor, int32_t kind, int32_t item) {
    std::vector<StructMember>& members = editor.doc.structMembers;
    const bool editing = item >= 0 && size_t(item) < members.size();
    // When an existing member is edited, its own kind decides the form and the `kind` argument is
    // not used.
    const StructMember start = editing ? members[size_t(item)] : newStructMember(members, kind);
    std::unique_ptr<Dialog> form = structForm(start);
    // The list as the form saw it: the member is replaced in place only while it is unchanged.
    form->onOk = [start, item, seen = members](Editor& e, Dialog& self) {
        const StructMember member = readStructForm(self, start);
        // Taken before the list is touched, so that undoing returns to the list without this
        // design.
        e.pushUndo();
        std::vector<StructMember>& list = e.doc.structMembers;
        int32_t index = 0;
        // Compares the whole list, because an index alone could point at another member: if member
        // 0 was deleted while the form for item 1 was open, index 1 now means a different one. A
        // change to any other member also leads to appending.
        if (item >= 0 && size_t(item) < list.size() && list == seen) {
            list[size_t(item)] = member;
            index = item;
        } else {
            list.push_back(member);
            index = int32_t(list.size()) - 1;
            if (item >= 0) e.print("A lista de cenarios mudou desde a abertura: " + member.name +
                                   " foi acrescentado como novo cenario.");
        }
        e.markChanged();
        // Only the report lines are used here; the design is not stored, and drawStructSection
        // computes it again from the inputs.
        for (const std::string& line : designMember(member).lines) e.print(line, {member.name});
        e.openTableWindow(kStructuresTab);
        // The table window just opened is expected at the back of the dialog stack; its selected
        // row is the index in the member list.
        if (!e.dialogs.empty()) e.dialogs.back()->selected = index;
    };
    editor.pushDialog(std::move(form));
}

} // namespace kz
