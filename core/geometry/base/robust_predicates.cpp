#include "core/geometry/base/robust_predicates.h"

namespace kz {

namespace {

// An expansion: the exact value is the sum of v[0..n), the terms non-overlapping and in
// increasing magnitude, zeros left out (a zero value is the single term 0).
template <int N> struct Exp {
    double v[N];
    int n = 0;
};

// x + y == a + b exactly, x the rounded sum.
inline void twoSum(double a, double b, double& x, double& y) {
    x = a + b;
    const double bv = x - a, av = x - bv;
    y = (a - av) + (b - bv);
}

// The same when |a| >= |b| (or a is 0).
inline void fastTwoSum(double a, double b, double& x, double& y) {
    x = a + b;
    y = b - (x - a);
}

inline void twoDiff(double a, double b, double& x, double& y) {
    x = a - b;
    const double bv = a - x, av = x + bv;
    y = (a - av) + (bv - b);
}

// a == hi + lo with both halves of at most 26 significant bits.
inline void split(double a, double& hi, double& lo) {
    constexpr double kSplitter = 134217729.0; // 2^27 + 1
    const double c = kSplitter * a;
    hi = c - (c - a);
    lo = a - hi;
}

// x + y == a * b exactly, b given split.
inline void twoProductPresplit(double a, double b, double bhi, double blo, double& x, double& y) {
    x = a * b;
    double ahi, alo;
    split(a, ahi, alo);
    const double err1 = x - ahi * bhi, err2 = err1 - alo * bhi, err3 = err2 - ahi * blo;
    y = alo * blo - err3;
}

inline void push(double* h, int& n, double t) {
    if (t != 0) h[n++] = t;
}

inline int finish(double* h, int n, double q) {
    if (q != 0 || n == 0) h[n++] = q;
    return n;
}

Exp<2> difference(double a, double b) {
    double x, y;
    twoDiff(a, b, x, y);
    Exp<2> r;
    push(r.v, r.n, y);
    r.n = finish(r.v, r.n, x);
    return r;
}

// h = e + f; h holds at least ne + nf terms. Merges by magnitude, carrying one running sum.
int sumInto(const double* e, int ne, const double* f, int nf, double* h) {
    int i = 0, j = 0, n = 0;
    auto takeE = [&] { return j >= nf || (i < ne && ((f[j] > e[i]) == (f[j] > -e[i]))); };
    double q = takeE() ? e[i++] : f[j++];
    bool first = true;
    while (i < ne || j < nf) {
        const double next = takeE() ? e[i++] : f[j++];
        double sum, err;
        if (first) fastTwoSum(next, q, sum, err);
        else twoSum(q, next, sum, err);
        first = false;
        q = sum;
        push(h, n, err);
    }
    return finish(h, n, q);
}

// h = e * b; h holds at least 2 ne terms.
int scaleInto(const double* e, int ne, double b, double* h) {
    double bhi, blo;
    split(b, bhi, blo);
    double q, err;
    twoProductPresplit(e[0], b, bhi, blo, q, err);
    int n = 0;
    push(h, n, err);
    for (int i = 1; i < ne; ++i) {
        double p1, p0, sum;
        twoProductPresplit(e[i], b, bhi, blo, p1, p0);
        twoSum(q, p0, sum, err);
        push(h, n, err);
        fastTwoSum(p1, sum, q, err);
        push(h, n, err);
    }
    return finish(h, n, q);
}

template <int A, int B> Exp<A + B> operator+(const Exp<A>& e, const Exp<B>& f) {
    Exp<A + B> r;
    r.n = sumInto(e.v, e.n, f.v, f.n, r.v);
    return r;
}

template <int A> Exp<A> operator-(const Exp<A>& e) {
    Exp<A> r = e;
    for (int i = 0; i < r.n; ++i) r.v[i] = -r.v[i];
    return r;
}

template <int A, int B> Exp<A + B> operator-(const Exp<A>& e, const Exp<B>& f) { return e + (-f); }

// The product term by term of f, each scaled copy of e added to the running total.
template <int A, int B> Exp<2 * A * B> operator*(const Exp<A>& e, const Exp<B>& f) {
    Exp<2 * A * B> total, next;
    double scaled[2 * A];
    total.n = scaleInto(e.v, e.n, f.v[0], total.v);
    for (int j = 1; j < f.n; ++j) {
        const int ns = scaleInto(e.v, e.n, f.v[j], scaled);
        next.n = sumInto(total.v, total.n, scaled, ns, next.v);
        total = next;
    }
    return total;
}

template <int A> int signOf(const Exp<A>& e) {
    const double top = e.v[e.n - 1]; // the largest term decides
    return top > 0 ? 1 : (top < 0 ? -1 : 0);
}

} // namespace

int orientSignExact(Vec2 a, Vec2 b, Vec2 c) {
    const Exp<2> acx = difference(a.x, c.x), acy = difference(a.y, c.y);
    const Exp<2> bcx = difference(b.x, c.x), bcy = difference(b.y, c.y);
    return signOf(acx * bcy - acy * bcx);
}

int inCircleSignExact(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const Exp<2> adx = difference(a.x, d.x), ady = difference(a.y, d.y);
    const Exp<2> bdx = difference(b.x, d.x), bdy = difference(b.y, d.y);
    const Exp<2> cdx = difference(c.x, d.x), cdy = difference(c.y, d.y);
    const Exp<16> bc = bdx * cdy - cdx * bdy;
    const Exp<16> ca = cdx * ady - adx * cdy;
    const Exp<16> ab = adx * bdy - bdx * ady;
    const Exp<16> alift = adx * adx + ady * ady;
    const Exp<16> blift = bdx * bdx + bdy * bdy;
    const Exp<16> clift = cdx * cdx + cdy * cdy;
    return signOf(alift * bc + blift * ca + clift * ab);
}

namespace predicates_detail {

int orientSignSlow(Vec2 a, Vec2 b, Vec2 c) { return orientSignExact(a, b, c); }

// The tighter bound first: the permanent itself.
int inCircleSignSlow(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const double adx = a.x - d.x, ady = a.y - d.y;
    const double bdx = b.x - d.x, bdy = b.y - d.y;
    const double cdx = c.x - d.x, cdy = c.y - d.y;
    const double bc1 = bdx * cdy, bc2 = cdx * bdy;
    const double ca1 = cdx * ady, ca2 = adx * cdy;
    const double ab1 = adx * bdy, ab2 = bdx * ady;
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    const double det = alift * (bc1 - bc2) + blift * (ca1 - ca2) + clift * (ab1 - ab2);
    const double permanent = (std::fabs(bc1) + std::fabs(bc2)) * alift + (std::fabs(ca1) + std::fabs(ca2)) * blift +
        (std::fabs(ab1) + std::fabs(ab2)) * clift;
    const double bound = kInCircleBound * permanent;
    if (det > bound) return 1;
    if (-det > bound) return -1;
    return inCircleSignExact(a, b, c, d);
}

} // namespace predicates_detail

int orientSign(Vec2 a, Vec2 b, Vec2 c) { return orientSignFast(a, b, c); }

int inCircleSign(Vec2 a, Vec2 b, Vec2 c, Vec2 d) { return inCircleSignFast(a, b, c, d); }

} // namespace kz
