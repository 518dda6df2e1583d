/*
 * Sizes isolated footings, solid slabs and caissons from a StructMember and fills a StructDesign
 * with dimensions, steel, a verdict and a calculation report. Each routine checks its inputs first
 * and, if they fail, sets the status and returns without results or report. Otherwise it goes from
 * loads to geometry, steel and verdict, adding report lines as the figures become known, so the
 * order of the steps is also the order of the text. The result fields change meaning with the
 * member: sides and height for a footing, moments and deflection for a slab, diameters and base
 * height for a caisson. Code that reads them must go by the kind.
 */
#include <algorithm>
#include <cmath>

#include "core/document/text/number_text.h"
#include "core/struct/struct_detailing.h"

namespace kz::detail {

namespace {

// Every figure of the report as a person reads it, with the decimal comma.
std::string f(double v, int decimals) { return formatComma(v, decimals); }

constexpr const char* kClosing = "Pre-dimensionamento - conferir com o engenheiro responsavel antes de executar.";

} // namespace

void designFooting(const StructMember& m, StructDesign& r) {
    const double nk = m.p1, soil = m.p2;
    // Written as a negated "all good" test so that a NaN, for which each comparison is false, is
    // rejected too.
    if (!(m.b > 0 && m.h > 0 && nk > 0 && soil > 0 && m.fck >= 15)) {
        r.status = "Dados invalidos";
        return;
    }
    const double ap = std::max(m.b, m.h), bp = std::min(m.b, m.h);
    const double fcd = fcdOf(m.fck), fyd = fydOf(m.fyk);
    // The load is raised by 5% and divided by the soil stress, giving square metres: 1.05 * 500 /
    // 200 = 2.625. az is the difference between the column sides in metres.
    const double area = 1.05 * nk / soil, az = (ap - bp) / 100;
    // Solves B * (B + az) = area, so that the footing projects equally on all sides of the column.
    // With area 2.625 and a 40 x 20 column, az = 0.2, B is about 1.523 and A about 1.723.
    const double bm = (std::sqrt(az * az + 4 * area) - az) / 2, am = bm + az;
    double A = std::max(ap + 20, ceil5(100 * am)), B = std::max(bp + 20, ceil5(100 * bm));
    if (B < 60) {
        // When B is raised to 60 cm, A gets at least the same projection: a 40 x 20 column needs A
        // >= 80.
        A = std::max(A, ap + 60 - bp);
        B = 60;
    }
    // At least a third of the total projection in both directions, which keeps the footing rigid
    // as the strut method assumes, and no less than 25 cm. A = 175 with ap = 40 asks for 45 cm.
    const double h = ceil5(std::max({25.0, (A - ap) / 3, (B - bp) / 3}));
    const double d = h - std::max(m.cover, 4.0), edge = std::max(15.0, ceil5(h / 3)), nd = m.gammaF * nk;
    r.lines.push_back("SAPATA " + m.name + " - pilar " + f(ap, 0) + " x " + f(bp, 0) + " cm, Nk = " + f(nk, 1) +
                      " kN, tensao admissivel do solo " + f(soil, 0) + " kPa, C" + f(m.fck, 0));
    r.lines.push_back("Area necessaria = 1,05 Nk / s,adm = " + f(area, 3) + " m2 -> A x B = " + f(A, 0) + " x " +
                      f(B, 0) + " cm (balancos iguais); tensao no solo = " + f(1.05 * nk / (A * B / 10000), 1) +
                      " kPa");
    r.lines.push_back("Sapata rigida: h >= (A - ap)/3 = " + f((A - ap) / 3, 1) + " cm -> h = " + f(h, 0) +
                      " cm, d = " + f(d, 1) + " cm. Altura na borda >= " + f(edge, 0) + " cm");
    // Centimetres cancel, so the tie forces are in kN, and dividing by fyd in kN/cm2 gives cm2. Nd
    // = 700, A - ap = 135 and d = 40 give 700 * 135 / 320, about 295 kN.
    const double tx = nd * (A - ap) / (8 * d), ty = nd * (B - bp) / (8 * d);
    const double asA = tx / fyd, asB = ty / fyd;
    r.lines.push_back("Metodo das bielas: Tx = Nd (A - ap) / (8 d) = " + f(tx, 1) + " kN -> As,A = " + f(asA, 2) +
                      " cm2;  Ty = " + f(ty, 1) + " kN -> As,B = " + f(asB, 2) + " cm2");
    // Bars along A cross a section of width B, hence B in the minimum for A and the reverse:
    // 0.0015 * 160 * 45 = 10.8 cm2.
    const double minA = 0.0015 * B * h, minB = 0.0015 * A * h;
    if (minA > asA || minB > asB)
        r.lines.push_back("Armadura minima (0,15%) governa em pelo menos uma direcao: " + f(minA, 2) + " / " +
                          f(minB, 2) + " cm2");
    r.as1 = std::max(minA, asA);
    r.as2 = std::max(minB, asB);
    int32_t countA = 0, countB = 0;
    double diaA = 0, diaB = 0, sA = 0, sB = 0;
    // The helper gets the width over which the bars are spread, side B for the bars along A, and
    // returns count, diameter and spacing through its last arguments. footingPlan draws these
    // counts.
    const std::string textA = footingBarText(r.as1, B, countA, diaA, sA);
    const std::string textB = footingBarText(r.as2, A, countB, diaB, sB);
    r.nBars = countA;
    r.barDia = diaA;
    // A footing has no stirrups; this field holds the spacing of the bars along A, and the stirrup
    // text is a dash.
    r.stirrupSpacing = sA;
    r.nBars2 = countB;
    r.barDia2 = diaB;
    r.steelText = textA + " (dir. A) / " + textB + " (dir. B)";
    r.stirrupText.assign(1, '-');
    r.lines.push_back("Armadura: " + textA + " cm paralelas ao lado A; " + textB +
                      " cm paralelas ao lado B (ganchos nas pontas)");
    // Shear stress on the column perimeter in kN/cm2, multiplied by 10 for the MPa of the report.
    // Nd = 700, a 40 x 20 column and d = 40 give 700 / 4800 = 0.146, or 1.46 MPa.
    const double tsd = nd / (2 * (ap + bp) * d), trd2 = 0.27 * (1 - m.fck / 250) * fcd;
    const bool strut = tsd > trd2;
    r.lines.push_back("Compressao diagonal junto ao pilar: tau,sd = " + f(10 * tsd, 2) + " MPa " +
                      (strut ? "> " : "<= ") + "tau,Rd2 = " + f(10 * trd2, 2) + " MPa" +
                      (strut ? "  -> AUMENTAR a altura ou o pilar" : " (ok)"));
    const double volume = A * B * h / 1e6;
    r.lines.push_back("Volume de concreto (bloco cheio) = " + f(volume, 3) + " m3; lastro de 5 cm: " +
                      f(A * B / 10000, 2) + " m2");
    r.resultA = A;
    r.resultB = B;
    r.resultC = h;
    r.ratio = volume;
    // A failed strut check changes only the verdict; dimensions and steel stay filled in, so the
    // member can still be drawn.
    r.ok = !strut;
    r.status = strut ? "Biela junto ao pilar" : "OK  " + f(A, 0) + " x " + f(B, 0) + " x " + f(h, 0);
    r.lines.push_back("Valido para carga centrada e solo com tensao admissivel conhecida (sondagem). Momentos no "
                      "pilar, recalques e sapatas de divisa exigem verificacao propria.");
    r.lines.push_back(kClosing);
}

void designSlab(const StructMember& m, StructDesign& r) {
    const double h = m.h, g = m.p1, q = m.p2;
    const double lx = std::min(m.p4, m.p5), ly = std::max(m.p4, m.p5);
    if (!(lx > 0 && h >= 5 && m.fck >= 15)) {
        r.status = "Dados invalidos";
        return;
    }
    const double fcd = fcdOf(m.fck), fyd = fydOf(m.fyk);
    // Concrete weighs 25 kN/m3, so h = 10 cm adds 2.5 kN/m2; with g = 1.5 and q = 2 the total p is
    // 6.
    const double g0 = 25 * h / 100, p = g + g0 + q, d = h - std::max(m.cover, 2.0), ratio = ly / lx;
    r.lines.push_back("LAJE " + m.name + " - " + f(lx, 2) + " x " + f(ly, 2) + " m, h = " + f(h, 0) + " cm, d = " +
                      f(d, 1) + " cm, C" + f(m.fck, 0));
    r.lines.push_back("Cargas: peso proprio " + f(g0, 2) + " + permanente " + f(g, 2) + " + acidental " + f(q, 2) +
                      " = " + f(p, 2) + " kN/m2");
    // A ratio of exactly 2 is still designed in two directions.
    const bool oneWay = ratio > 2;
    double mx, my, kx = 1;
    if (oneWay) {
        mx = p * lx * lx / 8;
        my = 0;
        r.lines.push_back("ly/lx = " + f(ratio, 2) + " > 2: laje armada em uma direcao. mx = p lx2 / 8 = " + f(mx, 2) +
                          " kN.m/m");
    } else {
        const double ly4 = ly * ly * ly * ly, lx4 = lx * lx * lx * lx;
        // Share of the load carried along the short span. For 4 x 5 m it is 625 / 881 = 0.709;
        // with p = 6 the reduced moments are about 5.29 kN.m/m for mx and 3.39 for my.
        kx = ly4 / (ly4 + lx4);
        mx = p * kx * lx * lx / 8 * (1 - (5.0 / 6.0) * kx / (ratio * ratio));
        my = p * (1 - kx) * ly * ly / 8 * (1 - (5.0 / 6.0) * (1 - kx) * ratio * ratio);
        r.lines.push_back("Armada em duas direcoes (Marcus, 4 bordas apoiadas): kx = " + f(kx, 3) + "; mx = " +
                          f(mx, 2) + " kN.m/m (vao menor); my = " + f(my, 2) + " kN.m/m");
    }
    double asx = 0, asy = 0, xdx = 0, xdy = 0;
    const bool okx = slabStripSteel(d, fcd, fyd, m.gammaF * mx * 100, asx, xdx);
    // The long-span bars lie on top of the others, so their effective depth is 1 cm less. The
    // factor 100 turns kN.m into kN.cm.
    const bool oky = slabStripSteel(d - 1, fcd, fyd, m.gammaF * my * 100, asy, xdy);
    // rho is a percentage, and on a strip 100 cm wide rho * h is directly cm2 per metre: 0.15 * 10
    // = 1.5.
    const double rho = m.fck <= 20 ? 0.15 : 100 * rhoMin(m.fck), asMin = rho * h;
    if (oneWay) {
        r.as1 = std::max(asx, asMin);
        // Distribution steel of a one-way slab: the largest of half the minimum, 0.9 cm2/m and a
        // fifth of the main steel.
        r.as2 = std::max({0.5 * asMin, 0.9, 0.2 * asx});
    } else {
        r.as1 = std::max(0.67 * asMin, asx);
        r.as2 = std::max(0.67 * asMin, asy);
    }
    const std::string tx = slabBarText(h, r.as1), ty = slabBarText(h, r.as2);
    r.steelText = tx + " (vao menor) / " + ty + (oneWay ? " (distribuicao)" : " (vao maior)");
    r.stirrupText.assign(1, '-');
    r.lines.push_back("As,x = " + f(r.as1, 2) + " cm2/m -> " + tx + " cm;  As,y = " + f(r.as2, 2) + " cm2/m -> " + ty +
                      " cm (minima " + f(asMin, 2) + " cm2/m)");
    // Modulus in kPa, to go with loads in kN/m2 and lengths in metres. For fck = 25 it is 28000 *
    // 0.8625 = 24150 MPa, times 1000.
    const double ecs = 5600 * std::sqrt(m.fck) * std::min(1.0, 0.8 + 0.2 * m.fck / 80) * 1000;
    const double inertia = (h / 100) * (h / 100) * (h / 100) / 12, pqp = g0 + g + 0.3 * q;
    const double coef = oneWay ? 5 : 5 * kx;
    // In millimetres. The 4 x 5 m slab above with fck = 25 carries 2.5 + 1.5 + 0.3 * 2 = 4.6 kN/m2
    // and deflects about 5.4 mm, or 13.5 mm with creep, against a limit of 16.
    const double delta0 = pqp * coef * lx * lx * lx * lx / (384 * ecs * inertia) * 1000;
    const double deltaInf = 2.5 * delta0, limit = 1000 * lx / 250;
    r.lines.push_back("Flecha elastica (comb. quase permanente, secao bruta): " + f(delta0, 1) +
                      " mm; com fluencia (~2,5x): " + f(deltaInf, 1) + " mm; limite lx/250 = " + f(limit, 1) + " mm" +
                      (deltaInf > limit ? "  -> AUMENTAR a espessura" : " (ok)"));
    if (h < 100 * lx / 40)
        r.lines.push_back("Espessura menor que lx/40: usual h ~ lx/40 (duas direcoes) a lx/30 (uma direcao).");
    r.resultA = mx;
    r.resultB = my;
    r.resultC = deltaInf;
    r.ratio = r.as1 / (100 * h) * 100;
    r.ok = okx && oky && deltaInf <= limit;
    // The steel check is reported before the deflection, so a slab failing both shows only the
    // first; the report still prints the deflection.
    r.status = !(okx && oky) ? "x/d > 0,45: aumentar h" : deltaInf > limit ? "Flecha: aumentar h" : "OK";
    r.lines.push_back("Bordas simplesmente apoiadas (sem engastes/continuidade). Lajes continuas tem momentos "
                      "negativos nos apoios - calcular com tabelas (Czerny/Bares) ou grelha.");
    r.lines.push_back(kClosing);
}

void designCaisson(const StructMember& m, StructDesign& r) {
    const double nk = m.p1, soil = m.p2;
    if (!(nk > 0 && soil > 0)) {
        r.status = "Dados invalidos";
        return;
    }
    // Only the load and the soil stress are required; these three fall back to 5 MPa, 80 cm and 0
    // when not positive, and depth 0 means unknown.
    const double sc = m.p3 > 0 ? m.p3 : 5, dmin = m.b > 0 ? m.b : 80, depth = m.p4 > 0 ? m.p4 : 0;
    // The stress in MPa becomes kPa and the result centimetres: 800 kN at 5 MPa gives about 45.1
    // cm, so the 80 cm minimum governs the shaft.
    const double shaftCalc = std::sqrt(4 * nk / (kPi * 1000 * sc)) * 100;
    const double d = std::max(ceil5(shaftCalc), dmin);
    const double baseCalc = std::sqrt(4 * nk / (kPi * soil)) * 100;
    double D = ceil5(baseCalc), H = 0;
    const bool belled = D > d;
    // With sides at 60 degrees the height is tan 60 / 2 = 0.866 times the difference in diameter.
    // Without widening D takes the shaft's value and H stays 0, so the cone volume below is zero.
    if (belled) H = ceil5(0.866 * (D - d));
    else D = d;
    r.lines.push_back("TUBULAO " + m.name + " - Nk = " + f(nk, 1) + " kN, tensao admissivel na base " + f(soil, 0) +
                      " kPa, tensao no concreto do fuste " + f(sc, 1) + " MPa");
    r.lines.push_back("Fuste: d = raiz(4 Nk / (pi sc)) = " + f(shaftCalc, 1) + " cm -> " + f(d, 0) +
                      " cm (minimo adotado " + f(dmin, 0) + " cm para escavacao manual)");
    r.lines.push_back("Base alargada: D = raiz(4 Nk / (pi s,adm)) = " + f(baseCalc, 1) + " cm -> " + f(D, 0) +
                      " cm; tensao na base = " + f(nk / (kPi * D * D / 4 / 10000), 1) + " kPa");
    r.lines.push_back("Altura da base (angulo de 60 graus): H = 0,866 (D - d) = " + f(H, 0) + " cm + rodape de 20 cm" +
                      (H > 180 ? "  -> ACIMA de 1,80 m: aumentar o fuste ou usar dois tubuloes" : ""));
    const double rs = d / 200, rb = D / 200;
    double base = kPi * (H / 100) * (rs * rs + rs * rb + rb * rb) / 3;
    double shaftLength = depth - H / 100;
    if (belled) {
        // The 20 cm foot under the cone is a cylinder of the base diameter; its height is taken
        // off the shaft so that the total depth stays the same.
        base += kPi * rb * rb * 0.2;
        shaftLength -= 0.2;
    }
    // A depth smaller than the base height would make the length negative; it then counts as no
    // shaft.
    const double shaft = kPi * rs * rs * std::max(shaftLength, 0.0);
    if (depth > 0)
        r.lines.push_back("Volume de concreto: fuste " + f(shaft, 2) + " + base " + f(base, 2) + " = " +
                          f(shaft + base, 2) + " m3 (profundidade " + f(depth, 2) + " m); escavacao ~ " +
                          f(shaft + base, 2) + " m3");
    r.resultA = d;
    r.resultB = D;
    r.resultC = H;
    r.as2 = 0;
    // Holds the concrete volume in m3, of the base alone when no depth is given.
    r.ratio = depth > 0 ? shaft + base : base;
    r.as1 = 0.005 * kPi * d * d / 4;
    // 0.5% of the shaft area, about 25.1 cm2 for 80 cm, turned into a bar count that is at least
    // six.
    r.nBars = std::max<int32_t>(6, ceilCount(r.as1 / kArea125));
    r.barDia = 12.5;
    r.steelText = std::to_string(r.nBars) + " " + barDiameterText(12.5) + " (arranque, 0,5% Ac)";
    r.stirrupText = barDiameterText(6.3) + " c/ 20";
    r.lines.push_back("Armadura de arranque / topo do fuste (0,5% da area): " + r.steelText + ", estribos " +
                      r.stirrupText + " cm nos 3 m superiores. Fuste trabalhando so a compressao.");
    r.ok = H <= 180;
    r.status = H > 180 ? "Base alta (> 1,80 m)" : "OK  fuste " + f(d, 0) + " / base " + f(D, 0) + " / H " + f(H, 0);
    r.lines.push_back("Carga vertical centrada. Tracao/arrancamento (torres de LT), esforco horizontal e momento no "
                      "topo NAO estao verificados aqui. Tensoes admissiveis conforme NBR 6122 e sondagem.");
    r.lines.push_back(kClosing);
}

} // namespace kz::detail
