#include "core/geometry/alignment/alignment_spiral.h"

#include <algorithm>
#include <cmath>

namespace kz {

void clothoidPoint(double s, double a2, double& x, double& y) {
    if (!(s > 0) || !(a2 > 0)) {
        x = s;
        y = 0;
        return;
    }
    const int n = static_cast<int>(std::clamp(2.0 * std::trunc(s / 2.0), 8.0, 400.0));
    const double h = s / n;
    const double c = h * h / (2.0 * a2); // theta_j = j² c

    // The node values cos/sin(theta_j) come from angle addition, theta_(j+1) = theta_j + (2j+1)c,
    // re-anchored on the library functions every 32 nodes: the same Simpson sum, computed
    // several times faster, which the station search along a spiral needs.
    const double qc = std::cos(2.0 * c), qs = std::sin(2.0 * c);
    double ec = 1, es = 0, rc = 1, rs = 0;
    double sumOddC = 0, sumOddS = 0, sumEvenC = 0, sumEvenS = 0;
    for (int j = 0; j < n; ++j) {
        if ((j & 31) == 0) {
            const double th = double(j) * double(j) * c;
            const double ph = double(2 * j + 1) * c;
            ec = std::cos(th);
            es = std::sin(th);
            rc = std::cos(ph);
            rs = std::sin(ph);
        }
        if (j & 1) {
            sumOddC += ec;
            sumOddS += es;
        } else if (j != 0) {
            sumEvenC += ec;
            sumEvenS += es;
        }
        const double nc = ec * rc - es * rs;
        es = ec * rs + es * rc;
        ec = nc;
        const double nrc = rc * qc - rs * qs;
        rs = rc * qs + rs * qc;
        rc = nrc;
    }
    // Endpoints (weight 1): j = 0 is (1, 0); j = n evaluated directly.
    const double thn = double(n) * double(n) * c;
    const double endC = 1.0 + std::cos(thn), endS = std::sin(thn);
    x = h / 3.0 * (endC + 4.0 * sumOddC + 2.0 * sumEvenC);
    y = h / 3.0 * (endS + 4.0 * sumOddS + 2.0 * sumEvenS);
}

} // namespace kz
