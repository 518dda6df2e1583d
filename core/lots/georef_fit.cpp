/*
 * Fits a plane transform to pairs of points and measures how well it meets them. fitControlPoints
 * checks the number of pairs, centres the coordinates on their means, solves for the chosen method
 * and then sends the sources back through GeorefFit::apply, so the residuals come from the same
 * formula that later moves the drawing. The affine and the polynomial solve two least-squares
 * systems with the same rows, one for each axis; Helmert and the rigid motion have a closed
 * solution.
 */
#include "core/lots/georef_fit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kz {

std::string georefMethodName(int32_t method) {
    switch (method) {
    case kGeorefHelmert: return "Helmert (conforme: translacao, rotacao e escala)";
    case kGeorefRigid: return "Rigida (translacao e rotacao, escala 1)";
    case kGeorefAffine: return "Afim (6 parametros)";
    case kGeorefPolynomial: return "Polinomial de 2a ordem";
    default: return "?";
    }
}

// Each pair gives two equations, so 6 affine parameters need 3 pairs and 12 polynomial ones need
// 6. One pair is enough for the other two methods because the fit then falls back to a pure shift.
int32_t georefMinPairs(int32_t method) {
    return method == kGeorefAffine ? 3 : method == kGeorefPolynomial ? 6 : 1;
}

Vec2 GeorefFit::apply(Vec2 p) const {
    if (method != kGeorefPolynomial) return {a * p.x + b * p.y + c, d * p.x + e * p.y + f};
    // The polynomial works in coordinates relative to the source centre and divided by the spread,
    // so u and v stay within about 1 among the control points. Squares of full map coordinates
    // would swamp the other terms in the normal equations.
    const double u = (p.x - centre.x) / spread, v = (p.y - centre.y) / spread;
    const double t[6] = {1, u, v, u * u, u * v, v * v};
    double x = 0, y = 0;
    for (int k = 0; k < 6; ++k) {
        x += polyX[k] * t[k];
        y += polyY[k] * t[k];
    }
    return {spread * x + centre.x, spread * y + centre.y};
}

bool solveLeastSquares(const std::vector<std::vector<double>>& rows, const std::vector<double>& rhs,
                       std::vector<double>& solution) {
    if (rows.empty()) return false;
    const size_t m = rows[0].size();
    // Each row of n holds a row of the normal matrix and, in column m, its right-hand side, so
    // that one elimination treats both.
    std::vector<std::vector<double>> n(m, std::vector<double>(m + 1, 0));
    for (size_t r = 0; r < rows.size() && r < rhs.size(); ++r) {
        if (rows[r].size() != m) return false;
        for (size_t i = 0; i < m; ++i) {
            for (size_t j = 0; j < m; ++j) n[i][j] += rows[r][i] * rows[r][j];
            n[i][m] += rows[r][i] * rhs[r];
        }
    }
    for (size_t k = 0; k < m; ++k) {
        size_t pivot = k;
        for (size_t r = k + 1; r < m; ++r)
            if (std::fabs(n[r][k]) > std::fabs(n[pivot][k])) pivot = r;
        std::swap(n[k], n[pivot]);
        // Written as a negation so that a NaN pivot, for which every comparison is false, is
        // refused as well.
        if (!(std::fabs(n[k][k]) >= 1e-12)) return false;
        // Clears the column above and below the pivot, leaving a diagonal matrix, so each unknown
        // is one division at the end with no back substitution.
        for (size_t r = 0; r < m; ++r) {
            if (r == k) continue;
            const double factor = n[r][k] / n[k][k];
            for (size_t j = k; j <= m; ++j) n[r][j] -= n[k][j] * factor;
        }
    }
    solution.assign(m, 0);
    for (size_t i = 0; i < m; ++i) solution[i] = n[i][m] / n[i][i];
    return true;
}

bool fitControlPoints(int32_t method, const std::vector<Vec2>& sources, const std::vector<Vec2>& destinations,
                      GeorefFit& fit, std::string& error) {
    fit = GeorefFit();
    fit.method = method;
    const size_t n = std::min(sources.size(), destinations.size());
    if (n < size_t(georefMinPairs(method))) {
        error = "o metodo " + georefMethodName(method) + " precisa de pelo menos " +
            std::to_string(georefMinPairs(method)) + " pares";
        return false;
    }
    Vec2 s0, d0;
    for (size_t i = 0; i < n; ++i) {
        s0 += sources[i];
        d0 += destinations[i];
    }
    s0 = s0 / double(n);
    d0 = d0 / double(n);
    double parameters = 4;
    if (method == kGeorefAffine) {
        parameters = 6;
        std::vector<std::vector<double>> rows;
        std::vector<double> rx, ry, sx, sy;
        for (size_t i = 0; i < n; ++i) {
            // Centred coordinates keep the products small. The constant column stays, and line by
            // line the same rows serve both axes.
            rows.push_back({sources[i].x - s0.x, sources[i].y - s0.y, 1});
            rx.push_back(destinations[i].x - d0.x);
            ry.push_back(destinations[i].y - d0.y);
        }
        if (!solveLeastSquares(rows, rx, sx) || !solveLeastSquares(rows, ry, sy)) {
            fit = GeorefFit();
            fit.method = method;
            error = "pontos de controle alinhados (o afim precisa de 3 pontos que formem um triangulo)";
            return false;
        }
        fit.a = sx[0];
        fit.b = sx[1];
        // Takes the centring back: X = a (x - s0.x) + b (y - s0.y) + sx[2] + d0.x, with the
        // constant parts gathered in c.
        fit.c = d0.x + sx[2] - (fit.a * s0.x + fit.b * s0.y);
        fit.d = sy[0];
        fit.e = sy[1];
        fit.f = d0.y + sy[2] - (fit.d * s0.x + fit.e * s0.y);
        // An affine has no single rotation or scale. The reported ones are the direction of the
        // turned x axis and the root of the area factor.
        fit.rotation = std::atan2(fit.d, fit.a);
        fit.scale = std::sqrt(std::fabs(fit.a * fit.e - fit.b * fit.d));
    } else if (method == kGeorefPolynomial) {
        parameters = 12;
        fit.centre = s0;
        double spread = 0;
        for (size_t i = 0; i < n; ++i) spread = std::max(spread, distance(sources[i], s0));
        // Sources that all coincide would give a division by zero. With 1 they reach the solver,
        // which refuses them for want of a pivot.
        fit.spread = spread < 1e-9 ? 1 : spread;
        std::vector<std::vector<double>> rows;
        std::vector<double> rx, ry, sx, sy;
        for (size_t i = 0; i < n; ++i) {
            const double u = (sources[i].x - s0.x) / fit.spread, v = (sources[i].y - s0.y) / fit.spread;
            rows.push_back({1, u, v, u * u, u * v, v * v});
            // Destinations are reduced with the centre and spread of the sources, not their own,
            // because apply expands its result with those same two values.
            rx.push_back((destinations[i].x - s0.x) / fit.spread);
            ry.push_back((destinations[i].y - s0.y) / fit.spread);
        }
        if (!solveLeastSquares(rows, rx, sx) || !solveLeastSquares(rows, ry, sy)) {
            error = "pontos de controle mal distribuidos para a polinomial (espalhe os pontos pela area)";
            return false;
        }
        for (int k = 0; k < 6; ++k) {
            fit.polyX[k] = sx[size_t(k)];
            fit.polyY[k] = sy[size_t(k)];
        }
        // Rotation and scale of a polynomial vary from place to place; these are measured over one
        // unit eastward at the centre.
        const Vec2 p0 = fit.apply(fit.centre), p1 = fit.apply(fit.centre + Vec2{1, 0});
        fit.rotation = std::atan2(p1.y - p0.y, p1.x - p0.x);
        fit.scale = distance(p0, p1);
    } else {
        parameters = method == kGeorefRigid ? 3 : 4;
        if (n == 1) {
            // One pair fixes no rotation, so the matrix keeps its initial identity and only the
            // shift is set.
            fit.c = d0.x - s0.x;
            fit.f = d0.y - s0.y;
        } else {
            // S sums the squared source lengths, P the dot products and Q the cross products.
            // Sources (1,0), (-1,0) with destinations (0,2), (0,-2) about their means give S = 2,
            // P = 0, Q = 4: a turn of 90 degrees and a scale of 4 / 2 = 2.
            double S = 0, P = 0, Q = 0;
            for (size_t i = 0; i < n; ++i) {
                const Vec2 s = sources[i] - s0, t = destinations[i] - d0;
                S += s.x * s.x + s.y * s.y;
                P += t.x * s.x + t.y * s.y;
                Q += t.y * s.x - t.x * s.y;
            }
            const double theta = std::atan2(Q, P);
            // Coincident sources leave S at about 0, and the scale stays 1 instead of being
            // divided by it.
            const double k = method == kGeorefRigid ? 1 : S > 1e-18 ? std::hypot(P, Q) / S : 1;
            fit.a = k * std::cos(theta);
            fit.b = -k * std::sin(theta);
            fit.d = k * std::sin(theta);
            fit.e = k * std::cos(theta);
            fit.c = d0.x - (fit.a * s0.x + fit.b * s0.y);
            fit.f = d0.y - (fit.d * s0.x + fit.e * s0.y);
            fit.rotation = theta;
            fit.scale = k;
        }
    }
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const double r = distance(fit.apply(sources[i]), destinations[i]);
        fit.residuals.push_back(r);
        fit.maxResidual = std::max(fit.maxResidual, r);
        sum += r * r;
    }
    fit.rms = std::sqrt(sum / double(n));
    const double freedom = double(n) - parameters / 2;
    // Two Helmert pairs leave 2 - 4 / 2 = 0 spare pairs, so the deviation is 0; three leave 1.
    fit.stdDev = freedom > 0 ? std::sqrt(sum / freedom) : 0;
    return true;
}

} // namespace kz
