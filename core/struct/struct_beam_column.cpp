/*
 * Sizes beams and columns: from the dimensions, strengths and characteristic forces of a
 * StructMember it derives the steel, the stirrups and a verdict, and appends the report lines in
 * the order of the calculation. designBeamOrColumn checks the input, converts the strengths to
 * kN/cm2 and hands over to one of the two designs. The column design searches for its steel by
 * calling columnMomentCapacity again and again. Both leave the choice of bars to the shared
 * detailing functions, which write into the same StructDesign, so the order of those calls
 * matters. Inside, lengths are cm and moments kN.cm; the report shows kN.m.
 */
#include <algorithm>
#include <cmath>

#include "core/document/text/number_text.h"
#include "core/struct/struct_detailing.h"

namespace kz {

using namespace detail;

namespace {

// Every figure of the report as a person reads it, with the decimal comma.
std::string f(double v, int decimals) { return formatComma(v, decimals); }

// Young's modulus of the concrete (MPa) for the deflection estimate.
double secantModulus(double fck) {
    // For fck = 25: factor 0.8625, so 5600 x 5 x 0.8625 = 24150 MPa. Above 50 MPa the other curve
    // applies and the factor is capped at 1, reached at fck = 80.
    const double factor = 0.8 + 0.2 * fck / 80;
    if (fck <= 50) return 5600 * std::sqrt(fck) * factor;
    const double e = 21500 * std::cbrt(fck / 10 + 1.25);
    return factor < 1 ? e * factor : e;
}

// Flexure first, then shear, deflection and the verdict. p1 is the moment in kN.m, p2 the shear in
// kN and p3 the span in m; the first two are characteristic values, multiplied here by gammaF.
void designBeam(const StructMember& m, StructDesign& r, double fcd, double fyd) {
    const double b = m.b, h = m.h, dp = m.cover, ac = b * h;
    const double d = h - dp, md = m.gammaF * m.p1, vsd = m.gammaF * m.p2;
    r.lines.push_back("VIGA " + m.name + " - secao " + f(b, 0) + " x " + f(h, 0) + " cm, d = " + f(d, 1) + " cm, C" +
                      f(m.fck, 0) + ", aco CA-" + f(m.fyk / 10, 0));
    r.lines.push_back("Esforcos de calculo: Md = " + f(m.gammaF, 2) + " x " + f(m.p1, 2) + " = " + f(md, 2) +
                      " kN.m;  Vsd = " + f(vsd, 2) + " kN");
    const double mom = std::fabs(md) * 100;
    // Balance of moments about the tension steel, mom = 0.68 b fcd x (d - 0.4 x), written as a
    // quadratic in x. The smaller root is the one inside the section. With no real root the
    // concrete alone cannot balance the moment, and 1e9 forces the branch with compression steel.
    const double a = 0.272 * b * fcd, c = 0.68 * b * fcd * d, disc = c * c - 4 * a * mom;
    const double x = disc >= 0 ? (c - std::sqrt(disc)) / (2 * a) : 1e9;
    double as = 0, asTop = 0;
    if (x <= 0.45 * d) {
        as = mom / (fyd * (d - 0.4 * x));
        r.lines.push_back("Linha neutra x = " + f(x, 2) + " cm (x/d = " + f(x / d, 3) +
                          " <= 0,45): armadura simples. As = Md / [fyd (d - 0,4x)] = " + f(as, 2) + " cm2");
    } else {
        // The neutral axis is held at 0.45 d. The concrete takes mlim, and the rest of the moment
        // goes to a couple of top and bottom steel with arm d - dp.
        const double xlim = 0.45 * d;
        const double mlim = 0.68 * b * fcd * xlim * (d - 0.4 * xlim);
        // Stress of the top steel from its strain, with 0.0035 at the compressed edge and 21000
        // kN/cm2 as modulus, capped at yield.
        const double sigma = std::min(21000 * 0.0035 * (xlim - dp) / xlim, fyd);
        as = mlim / (fyd * (d - 0.4 * xlim)) + (mom - mlim) / (fyd * (d - dp));
        asTop = (mom - mlim) / (sigma * (d - dp));
        r.lines.push_back("x/d passaria de 0,45: ARMADURA DUPLA. M limite = " + f(mlim / 100, 2) +
                          " kN.m; As (tracao) = " + f(as, 2) + " cm2; As' (compressao) = " + f(asTop, 2) + " cm2");
    }
    const double rho = m.fck <= 20 ? 0.0015 : rhoMin(m.fck);
    const double asMin = rho * b * h;
    if (asMin > as) {
        r.lines.push_back("Armadura minima governa: As,min = " + f(rho * 100, 3) + "% x Ac = " + f(asMin, 2) + " cm2");
        as = asMin;
    }
    r.as1 = as;
    r.as2 = asTop;
    // Must run before beamTopBars, which appends to the steelText set here and picks the hanger
    // bars from barDia.
    beamTensionBars(r, as, b);
    beamTopBars(r, asTop);
    // The ratio counts the bars adopted, not the area calculated; hanger bars stay out of it
    // because they are not needed for strength.
    const double tensionArea = r.nBars * barArea(r.barDia);
    r.ratio = (tensionArea + (asTop > 0 ? r.nBars2 * barArea(r.barDia2) : 0)) / ac * 100;
    std::string adopted = "Armadura adotada: " + r.steelText + " = " + f(tensionArea, 2) + " cm2 (taxa " +
                          f(r.ratio, 2) + "%)";
    if (!(asTop > 0)) adopted += "; porta-estribos 2 " + barDiameterText(r.barDia2);
    r.lines.push_back(adopted);

    const double vrd2 = 0.27 * (1 - m.fck / 250) * fcd * b * d;
    const double fctm = 0.3 * std::pow(m.fck, 2.0 / 3.0);
    const double vc = 0.6 * (0.7 * fctm / 1.4 / 10) * b * d;
    // Stirrup stress is capped at 435 MPa: fyk = 500 gives 434.8 MPa, while 600 would give 521.7
    // and is cut to 435.
    const double fywd = std::min(m.fyk / 1.15, 435.0) / 10;
    const double required = std::max(vsd - vc, 0.0) / (0.9 * d * fywd) * 100;
    const double minimum = 0.2 * fctm / m.fyk * b * 100;
    // The minimum is above zero for valid input, so beamStirrups can divide by aswS even when the
    // concrete carries all the shear.
    r.aswS = std::max(required, minimum);
    r.lines.push_back("Cortante (Modelo I): VRd2 = " + f(vrd2, 1) + " kN" +
                      (vsd > vrd2 ? "  -> BIELA ESMAGA: aumente a secao" : " (ok)") + "; Vc = " + f(vc, 1) +
                      " kN; Asw/s = " + f(required, 2) + " cm2/m; minimo " + f(minimum, 2) + " cm2/m");
    double smax = 0;
    beamStirrups(r, d, vsd, vrd2, smax);
    r.lines.push_back("Estribos de 2 ramos: " + r.stirrupText + " cm (espacamento maximo " + f(smax, 1) + " cm)");

    if (m.p3 > 0) {
        const double ecs = secantModulus(m.fck), lc = 100 * m.p3;
        // The deflection uses the unfactored moment. q is the uniform load that gives this moment
        // on a simply supported span: 50 kN.m over 5 m gives 8 x 5000 / 500^2 = 0.16 kN/cm.
        const double q = 8 * (100 * m.p1) / (lc * lc), inertia = b * h * h * h / 12;
        const double delta = 5 * q * lc * lc * lc * lc / (384 * (ecs / 10) * inertia);
        r.lines.push_back("Flecha elastica imediata (secao bruta, biapoiada equivalente): " + f(10 * delta, 1) +
                          " mm; limite L/250 = " + f(10 * lc / 250, 1) +
                          " mm. A flecha real (fissuracao + fluencia) e ~2 a 3 vezes maior" +
                          (2.5 * delta > lc / 250 ? " - VERIFICAR." : "."));
        // At this point status is filled only if beamTensionBars found no bars that fit; the
        // height hint is then left out.
        if (h < lc / 12 - 1e-9 && r.status.empty())
            r.lines.push_back("Altura menor que L/12: pre-dimensionamento usual h ~ L/10 a L/12 (biapoiada).");
    }
    const bool crushing = vsd > vrd2, overfull = as + asTop > 0.04 * ac;
    if (overfull) r.lines.push_back("Taxa de armadura acima de 4%: aumente a secao.");
    // Has to be read before status receives the verdict below, since a filled status means failure
    // here. A message from beamTensionBars is kept in preference to the other verdicts.
    r.ok = !crushing && !overfull && r.status.empty();
    if (r.status.empty())
        r.status = crushing ? "Biela: aumentar secao" : overfull ? "Taxa > 4%" : asTop > 0 ? "OK (armadura dupla)" : "OK";
}

// p1 is the normal force in kN, p2 and p3 the moments in kN.m and p4 and p5 the lengths in m, for
// bending along h and along b.
void designColumn(const StructMember& m, StructDesign& r, double fcd, double fyd) {
    const double b = m.b, h = m.h, dp = m.cover, ac = b * h;
    const double nd = m.gammaF * m.p1, nu = nd / (ac * fcd);
    r.lines.push_back("PILAR " + m.name + " - secao " + f(b, 0) + " x " + f(h, 0) + " cm, C" + f(m.fck, 0) +
                      ", aco CA-" + f(m.fyk / 10, 0) + ", d' = " + f(dp, 1) + " cm");
    r.lines.push_back("Nd = " + f(m.gammaF, 2) + " x " + f(m.p1, 1) + " = " + f(nd, 1) +
                      " kN; forca normal reduzida v = Nd / (Ac fcd) = " + f(nu, 3));
    if (std::min(b, h) < 19)
        r.lines.push_back("Menor dimensao < 19 cm: a norma exige majorar os esforcos por gn = 1,95 - 0,05 b (minimo "
                          "absoluto 14 cm e area >= 360 cm2).");
    bool slender = false, insufficient = false;
    double asReq = 0;
    // Each pass bends the column in one direction, with hd the side along the bending and bd the
    // side across it. The larger steel area of the two passes governs.
    for (int pass = 0; pass < 2; ++pass) {
        const double hd = pass == 0 ? h : b, bd = pass == 0 ? b : h;
        const double mk = pass == 0 ? m.p2 : m.p3, le = pass == 0 ? m.p4 : m.p5;
        const double m1d = std::fabs(mk) * m.gammaF * 100, lambda = 3.46 * (100 * le) / hd;
        // The moment is never taken below nd times an eccentricity of 1.5 + 0.03 hd cm, which is
        // 2.7 cm for a 40 cm side.
        const double m1dMin = (1.5 + 0.03 * hd) * nd, mom = std::max(m1d, m1dMin);
        // The test on nd avoids a division by zero; the 25 used instead is then raised to 35 by
        // the clamp.
        double lambda1 = nd > 0 ? 25 + 12.5 * (mom / nd) / hd : 25;
        lambda1 = std::clamp(lambda1, 35.0, 90.0);
        double e2 = 0, mdTot = mom;
        if (lambda > lambda1) {
            // Length squared over 10 times the curvature. The max keeps the curvature at or below
            // 0.005 / hd when nu is under 0.5.
            e2 = ((100 * le) * (100 * le) / 10) * 0.005 / (std::max(nu + 0.5, 1.0) * hd);
            mdTot = mom + nd * e2;
        }
        if (lambda > 90) slender = true;
        auto carries = [&](double as) {
            bool valid = false;
            const double cap = columnMomentCapacity(bd, hd, dp, as, fcd, fyd, nd, valid);
            return valid && cap >= mdTot;
        };
        double as = 0;
        if (!carries(0)) {
            // The search goes up to 8% of the section, beyond the 4% accepted at the end, so a
            // heavily loaded column still gets a steel area to report.
            const double top = 0.08 * ac;
            if (!carries(top)) {
                insufficient = true;
                as = top;
            } else {
                double lo = 0, hi = top;
                // Bisection in which hi always carries the moment and lo does not. Taking hi at
                // the end returns an area that was tested as enough.
                for (int i = 0; i < 60; ++i) {
                    const double mid = (lo + hi) / 2;
                    (carries(mid) ? hi : lo) = mid;
                }
                as = hi;
            }
        }
        // A figure with a decimal comma ends at a semicolon, never at a comma of the list.
        r.lines.push_back("Direcao " + std::string(pass == 0 ? "h" : "b") + " (" + f(hd, 0) + " cm): lambda = " +
                          f(lambda, 1) + "; lambda1 = " + f(lambda1, 1) +
                          (lambda > lambda1 ? " -> 2a ordem: e2 = " + f(e2, 2) + " cm" : " -> sem 2a ordem") +
                          "; M1d = " + f(m1d / 100, 2) + "; M1d,min = " + f(m1dMin / 100, 2) + "; Md,tot = " +
                          f(mdTot / 100, 2) + " kN.m; As necessaria = " + f(as, 2) + " cm2");
        asReq = std::max(asReq, as);
    }
    const double asMin = std::max(0.15 * nd / fyd, 0.004 * ac);
    if (asMin > asReq)
        r.lines.push_back("Armadura minima governa: As,min = max(0,15 Nd/fyd; 0,4% Ac) = " + f(asMin, 2) + " cm2");
    // columnBars needs the governing area and sets barDia and ratio; columnTies and the 4% check
    // then read them.
    r.as1 = std::max(asReq, asMin);
    columnBars(r, r.as1, b, h);
    columnTies(r, b, h);
    r.lines.push_back("Armadura adotada: " + r.steelText + " = " + f(r.nBars * barArea(r.barDia), 2) + " cm2 (taxa " +
                      f(r.ratio, 2) + "%; limite 4% fora das emendas). Estribos " + r.stirrupText + " cm");
    r.lines.push_back("Verificacao feita em cada direcao separadamente (flexao composta normal). Havendo momentos "
                      "nas duas direcoes ao mesmo tempo, verificar a flexao obliqua.");
    const bool overfull = r.ratio > 4.000000001;
    // Slenderness fails the column even if the steel is enough, but its text appears only when
    // neither strength nor ratio has failed.
    if (slender) {
        r.lines.push_back("ATENCAO: lambda > 90 - o metodo do pilar-padrao com curvatura aproximada nao vale; exige "
                          "fluencia e metodo mais rigoroso (ou aumentar a secao).");
        r.ok = false;
        r.status = insufficient ? "Secao insuficiente" : overfull ? "Taxa > 4%" : "Esbeltez > 90";
    } else if (insufficient || overfull) {
        r.ok = false;
        r.status = insufficient ? "Secao insuficiente" : "Taxa > 4%";
    } else {
        r.ok = true;
        r.status = asMin > asReq ? "OK (armadura minima)" : "OK";
    }
}

} // namespace

// Finds the neutral axis depth x at which the section's normal force equals nd, then returns the
// moment about mid-height at that depth. Compression is positive.
double columnMomentCapacity(double bw, double hd, double dp, double as, double fcd, double fyd, double nd,
                            bool& valid) {
    const double d = hd - dp;
    const double depths[2] = {dp, d};
    auto forces = [&](double x, double& n, double& mom) {
        const double y = std::min(0.8 * x, hd), nc = 0.85 * fcd * bw * y;
        n = nc;
        mom = nc * (hd / 2 - y / 2);
        for (double di : depths) {
            double eps;
            // Three strain limits: 1% in the far steel, then 0.0035 at the compressed edge, then
            // 0.002 at 3/7 of hd from that edge. The last two agree at x = hd, where 0.002 / (4/7)
            // = 0.0035.
            if (x <= 0.259 * d) eps = 0.01 * (x - di) / (d - x);
            else if (x <= hd) eps = 0.0035 * (x - di) / x;
            else eps = 0.002 * (x - di) / (x - 3 * hd / 7);
            const double sigma = std::clamp(21000 * eps, -fyd, fyd);
            n += sigma * as / 2;
            mom += sigma * (as / 2) * (hd / 2 - di);
        }
    };
    double n = 0, mom = 0;
    // At 60 times the depth the strain is almost uniform, which stands for pure compression and
    // gives the largest force the section can take.
    forces(60 * hd, n, mom);
    if (nd > n) {
        valid = false;
        return 0;
    }
    valid = true;
    const double x0 = 0.0001 * hd;
    forces(x0, n, mom);
    if (n > nd) return mom;
    double lo = x0, hi = 60 * hd;
    for (int i = 0; i < 70; ++i) {
        const double mid = (lo + hi) / 2;
        // The force grows with x, so a mid with too little force becomes the new lower bound.
        forces(mid, n, mom);
        (n < nd ? lo : hi) = mid;
    }
    // Evaluated again because n and mom still belong to the last mid, which may have become lo.
    forces(hi, n, mom);
    return mom;
}

namespace detail {

void designBeamOrColumn(const StructMember& m, StructDesign& r) {
    // The cover limit keeps d - dp above zero, a divisor in designBeam. On refusal ok stays false
    // as computeMember reset it.
    if (!(m.b > 0 && m.h > 0 && m.fck >= 15 && m.cover > 0 && m.cover < m.h / 2)) {
        r.status = "Dados invalidos";
        return;
    }
    const double fcd = fcdOf(m.fck), fyd = fydOf(m.fyk);
    if (m.fck > 50) r.lines.push_back("ATENCAO: formulas validas para concretos ate C50.");
    if (r.kind == 0) designBeam(m, r, fcd, fyd);
    else designColumn(m, r, fcd, fyd);
    r.lines.push_back("Pre-dimensionamento conforme NBR 6118 - conferir com o engenheiro responsavel antes de executar.");
}

} // namespace detail

} // namespace kz
