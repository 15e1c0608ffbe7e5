// sinf, cosf, sincosf and atan2f of our own, in place of the C library's: every library linked
// with the engine calls these (Box2D's rotations, the nodes' transforms, the rider's lean), so a
// ride gives the very same numbers on every platform. glibc, emscripten's libc and the phone's
// each round these functions in their own way, and a ride's physics grows a last-bit difference
// into another distance. Each is computed in double with IEEE's basic operations only (and
// nearbyint, which is exact), then rounded once to float: the result is the correctly rounded one
// but for the rarest inputs, and the same on every CPU (our float rules forbid fused
// multiply-adds). Arguments no ride reaches (beyond 2e8 radians, or not finite) go to the
// library's double functions.
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

constexpr double kTwoOverPi = 0.6366197723675814;
// pi/2 in two parts: the first has few enough bits that n times it is exact for any n below 2^28.
constexpr double kHalfPiHigh = 1.57079631090164184570e+00;
constexpr double kHalfPiLow = 1.58932547735281966916e-08;
constexpr double kReducedRange = 2.0e8;
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

// The polynomial with these coefficients (lowest power first) at z, by Horner's rule.
template <std::size_t N> double polynomial(const double (&coefficients)[N], double z) {
    double sum = coefficients[N - 1];
    for (std::size_t i = N - 1; i-- > 0;)
        sum = sum * z + coefficients[i];
    return sum;
}

// sin(y) = y + y z P(z) with z = y^2 for |y| <= pi/4: Taylor's series to y^17, whose remainder
// is below 1e-19.
constexpr double kSineSeries[] = {
    -1.0 / 6.0,        1.0 / 120.0,        -1.0 / 5040.0,          1.0 / 362880.0,
    -1.0 / 39916800.0, 1.0 / 6227020800.0, -1.0 / 1307674368000.0, 1.0 / 355687428096000.0};
// cos(y) = 1 - z / 2 + z^2 P(z): Taylor's series to y^18.
constexpr double kCosineSeries[] = {
    1.0 / 24.0,        -1.0 / 720.0,         1.0 / 40320.0,          -1.0 / 3628800.0,
    1.0 / 479001600.0, -1.0 / 87178291200.0, 1.0 / 20922789888000.0, -1.0 / 6402373705728000.0};
// atan(u) = u - u z P(z) for |u| <= 1/16: the series to u^17 leaves less than 1e-22.
constexpr double kAtanSeries[] = {1.0 / 3.0,  -1.0 / 5.0,  1.0 / 7.0,  -1.0 / 9.0,
                                  1.0 / 11.0, -1.0 / 13.0, 1.0 / 15.0, -1.0 / 17.0};

double sinNear(double y) {
    const double z = y * y;
    return y + y * z * polynomial(kSineSeries, z);
}

double cosNear(double y) {
    const double z = y * y;
    return 1.0 - 0.5 * z + z * z * polynomial(kCosineSeries, z);
}

// x as n quarter turns and a rest of at most pi/4 in size; answers n modulo 4.
int quarterTurns(double x, double& rest) {
    const double n = std::nearbyint(x * kTwoOverPi);
    rest = (x - n * kHalfPiHigh) - n * kHalfPiLow;
    return static_cast<int>(static_cast<int64_t>(n) & 3);
}

void sineAndCosine(float x, float& sine, float& cosine) {
    const double wide = x;
    if (!(std::fabs(wide) < kReducedRange)) {
        sine = static_cast<float>(std::sin(wide));
        cosine = static_cast<float>(std::cos(wide));
        return;
    }
    double y = 0;
    const int turns = quarterTurns(wide, y);
    const double s = sinNear(y), c = cosNear(y);
    const double turnedSine[4] = {s, c, -s, -c};
    const double turnedCosine[4] = {c, -s, -c, s};
    sine = static_cast<float>(turnedSine[turns]);
    cosine = static_cast<float>(turnedCosine[turns]);
}

// atan(k / 8) for k = 0..8.
constexpr double kAtanOfEighths[9] = {0.0,
                                      0.12435499454676144,
                                      0.24497866312686414,
                                      0.35877067027057225,
                                      0.4636476090008061,
                                      0.5585993153435624,
                                      0.6435011087932844,
                                      0.7188299996216245,
                                      0.7853981633974483};

// atan(t) for t in [0, 1]: atan(c) + atan(u) with c the nearest eighth and
// u = (t - c) / (1 + t c), at most 1/16.
double atanOfUnit(double t) {
    const int k = static_cast<int>(std::nearbyint(t * 8.0));
    const double c = k / 8.0;
    const double u = (t - c) / (1.0 + t * c);
    return kAtanOfEighths[k] + (u - u * (u * u) * polynomial(kAtanSeries, u * u));
}

} // namespace

extern "C" {

float sinf(float x) {
    float sine = 0, cosine = 0;
    sineAndCosine(x, sine, cosine);
    return sine;
}

float cosf(float x) {
    float sine = 0, cosine = 0;
    sineAndCosine(x, sine, cosine);
    return cosine;
}

// Compilers turn a sinf and a cosf of the same angle into one call of this.
void sincosf(float x, float* sine, float* cosine) {
    sineAndCosine(x, *sine, *cosine);
}

float atan2f(float y, float x) {
    const double ay = std::fabs(static_cast<double>(y)), ax = std::fabs(static_cast<double>(x));
    if (!std::isfinite(ax) || !std::isfinite(ay) || (ax == 0 && ay == 0))
        return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
    double angle = ay <= ax ? atanOfUnit(ay / ax) : kHalfPi - atanOfUnit(ax / ay);
    if (std::signbit(x)) angle = kPi - angle;
    return static_cast<float>(std::signbit(y) ? -angle : angle);
}

} // extern "C"
