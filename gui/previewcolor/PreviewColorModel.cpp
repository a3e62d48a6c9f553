/*
 * Implements the preview's colour arithmetic as pure functions of doubles: clamping and byte
 * rounding, a clamped straight line that the density model is built from, RGB to L*u*v* and back,
 * the polar hue and chroma form, the balance tone curve and the gray gamma. The transforms chain
 * these, for example RgbToLuv, LuvToLch, LchToLuv and LuvToRgb. Every value meant for a pixel ends
 * in RoundToByte, which relies on ClampFinite to keep NaN and infinities out of the integer
 * conversion.
 */
#include "gui/previewcolor/PreviewColorModel.h"

#include <cmath>

namespace preview {

namespace {

// Reference white of illuminant C in u'v'.
constexpr double kWhiteU = 0.200892;
constexpr double kWhiteV = 0.460893;
// Below this the CIE lightness follows its linear segment.
constexpr double kLinearY = 0.008856;
// At the threshold yr 0.008856 the linear branch gives 903.29 x 0.008856 ≈ 8.0, and so does the
// cube-root branch, 116 x 0.2069 - 16 ≈ 8.0, so the two branches join at L 8.
constexpr double kLinearSlope = 903.29;
constexpr double kPi = 3.14159265358979323846;

// The balance curve's knees: 30 from either end.
constexpr double kLowKnee = 30.0;
// 225 is 255 - 30, so the upper knee sits as far from 255 as the lower knee sits from 0, and the
// curve is symmetric about the middle.
constexpr double kHighKnee = 225.0;

}  // namespace

// NaN fails both comparisons below, so it is replaced by 0 first; without this it would pass
// through the clamp unchanged.
double ClampFinite(double x, double lo, double hi)
{
    if (!std::isfinite(x))
        x = 0.0;
    return x < lo ? lo : (x > hi ? hi : x);
}

BYTE RoundToByte(double x)
{
    // Clamped before the conversion: a double outside the int range (or NaN) must never be
    // converted.
    const double clamped = ClampFinite(std::trunc(x + 0.5), 0.0, 255.0);
    return static_cast<BYTE>(clamped);
}

double ClampLinear(double x1, double x2, double y1, double y2, double x)
{
    // The callers pass y1 as the larger end, since the clamps raise to y2 and lower to y1. For
    // example, ValueToDensity's first call maps v 255 to 1.0, v 0 to 0.1 and v 127.5 to 1 - 127.5
    // x 0.9 / 255 = 0.55.
    double y = y1 + (x - x1) * (y2 - y1) / (x2 - x1);
    if (y < y2)
        y = y2;
    if (y > y1)
        y = y1;
    return y;
}

double ValueToDensity(double v)
{
    // Reflectance lies in 0.1..1, so -log10 lies in 0..1 and the second line stretches it to
    // 0..255. v 0 gives reflectance 0.1 and density 255; v 255 gives density 0.
    const double reflectance = ClampLinear(255.0, 0.0, 1.0, 0.1, v);
    return ClampLinear(1.0, 0.0, 255.0, 0.0, -std::log10(reflectance));
}

double DensityToValue(double d)
{
    // The inner line takes D 0..255 to 0..1, 10 to the minus that lies in 1..0.1, and the outer
    // line maps 1 to 255 and 0.1 to 0. So D 0 gives 255 and D 255 gives 0.
    return ClampLinear(1.0, 0.1, 255.0, 0.0, std::pow(10.0, -ClampLinear(255.0, 0.0, 1.0, 0.0, d)));
}

Triple RgbToLuv(double r, double g, double b)
{
    // Dividing by 2.55 takes 0..255 to 0..100. The Y weights add up to 1.0, so white gives Y 100,
    // yr 1 and L 116 - 16 = 100.
    r /= 2.55;
    g /= 2.55;
    b /= 2.55;
    const double x = 0.6069 * r + 0.1739 * g + 0.2009 * b;
    const double y = 0.2991 * r + 0.587 * g + 0.1139 * b;
    const double z = 0.066 * g + 1.1169 * b;
    const double yr = y / 100.0;
    const double l = yr > kLinearY ? 116.0 * std::pow(yr, 0.3333333) - 16.0 : kLinearSlope * yr;
    const double n = x + 15.0 * y + 3.0 * z;
    double up = 0.0;
    double vp = 0.0;
    // Black gives n = 0. u' and v' then stay 0, and with L 0 both u and v come out 0.
    if (std::fabs(n) >= 1e-7) {
        up = 4.0 * x / n;
        vp = 9.0 * y / n;
    }
    return {l, 13.0 * l * (up - kWhiteU), 13.0 * l * (vp - kWhiteV)};
}

Triple LuvToRgb(double l, double u, double v)
{
    if (std::fabs(l) < 1e-7)
        return {0.0, 0.0, 0.0};
    double vp = v / 13.0 / l + kWhiteV;
    if (vp < 0.0)
        vp = 1.0;
    double up = u / 13.0 / l + kWhiteU;
    if (up < 0.0)
        up = 0.0;
    // This inverts the lightness: above L 8 it uses the cube, and below it the linear slope, Y = L
    // / 903.29 x 100.
    const double y = l > 8.0 ? 100.0 * std::pow((l + 16.0) / 116.0, 3.0) : l / kLinearSlope * 100.0;
    const double x = 9.0 * up / (4.0 * vp) * y;
    const double z = (9.0 / vp - 15.0 - 9.0 * up / (4.0 * vp)) / 3.0 * y;
    return {2.55 * (1.91 * x - 0.5335 * y - 0.289 * z), 2.55 * (-0.985 * x + 2.0 * y - 0.027 * z),
            2.55 * (0.058 * x - 0.118 * y + 0.896 * z)};
}

Triple LuvToLch(double l, double u, double v)
{
    const double chroma = std::sqrt(u * u + v * v);
    double hue;
    // A u near 0 puts the hue on the v axis. A gray, with v also 0, gets hue 270 and chroma 0, so
    // that hue has no effect.
    if (std::fabs(u) < 1e-6) {
        hue = v > 0.0 ? 90.0 : 270.0;
    } else {
        // atan gives -90..90 degrees. Adding pi for negative u reaches the left half-plane, and
        // adding 2 pi lifts what is still negative. For example, u 1 and v -1 give -45, then 315.
        double angle = std::atan(v / u);
        if (u < 0.0)
            angle += kPi;
        if (angle < 0.0)
            angle += 2.0 * kPi;
        hue = angle * 180.0 / kPi;
    }
    return {hue, chroma, l};
}

Triple LchToLuv(double hue, double chroma, double l)
{
    const float angle = static_cast<float>(static_cast<double>(static_cast<float>(hue)) * 0.01745329252);
    return {l, chroma * std::cos(static_cast<double>(angle)), chroma * std::sin(static_cast<double>(angle))};
}

double ToneCurve(double x, double s)
{
    // For s 50: x 20 gives 20 x 80 / 30 ≈ 53.3, x 100 gives 150, and x 240 gives 255 - 15 x 30 /
    // 80 ≈ 249.4. The pieces meet at x 30 (value 80) and at x 175 (value 225).
    if (s > 0.0) {
        if (x <= kLowKnee)
            return x * (kLowKnee + s) / kLowKnee;
        if (x <= kHighKnee - s)
            return x + s;
        return 255.0 + (x - 255.0) * kLowKnee / (kLowKnee + s);
    }
    // For s -50 the lower knee moves to 80, which maps to 80 x 30 / 80 = 30. From there the curve
    // is x - 50 up to 225, giving 175, and above 225 it is 255 + (x - 255) x 80 / 30, which also
    // gives 175 at x 225.
    if (x <= kLowKnee - s)
        return x * kLowKnee / (kLowKnee - s);
    if (x <= kHighKnee)
        return x + s;
    return 255.0 + (x - 255.0) * (kLowKnee - s) / kLowKnee;
}

}  // namespace preview

BYTE GrayGamma(BYTE r, BYTE g, BYTE b, double gamma)
{
    const int weighted = 313 * r + 562 * g + 125 * b;
    // A mid gray with weighted sum 127500 gives 127.5 / 255 = 0.5. With gamma 0.5 that becomes 255
    // x 0.707 ≈ 180.3, so a gamma below 1 lightens.
    const double gray = 255.0 * std::pow(weighted / 1000.0 / 255.0, gamma);
    return preview::RoundToByte(preview::ClampFinite(gray, 0.0, 255.0));
}
