/*
 * Turns the dialog's slider block into transform parameters and evaluates the three colour
 * transforms on one colour. ScaleColorControl maps each slider to 0..255, ParamsOf holds those
 * values in TransformParams, and TransformOfType picks the function the preview table calls at
 * each lattice node. Each transform first shifts all channels by the brightness and then works in
 * its own space: L*u*v* chroma and lightness, per-channel tone curves, or optical densities with a
 * shared black share.
 */
#include "gui/previewcolor/PreviewTransforms.h"

#include <algorithm>
#include <cmath>

namespace preview {

namespace {

// The transforms centre their formulas on 128.
constexpr double kCentre = 128.0;
// One brightness step: 100 / 127 colour values.
constexpr double kBrightnessStep = 0.7874015748031497;
// One saturation step: 1 / 127 of the chroma.
constexpr double kSaturationStep = 0.007874015748031496;
// The lightness curve's knees, for gain 1 and offset 0.
constexpr double kLowLightness = 50.0 - 40.0 / (1.0 + 1e-6);
// Both knees lie a hair inside 10 and 90, at about 10.00004 and 89.99996.
constexpr double kHighLightness = 50.0 + 40.0 / (1.0 + 1e-6);

int ClampParam(SHORT s)
{
    return std::clamp<int>(s, 0, 255);
}

void ApplyBrightness(double& r, double& g, double& b, const TransformParams& p)
{
    // The slider's 0, scaled to 127, gives k ≈ -0.79 rather than 0. 255 gives +100, and 0 gives
    // about -100.8.
    const double k = (p.brightness - kCentre) * kBrightnessStep;
    r += k;
    g += k;
    b += k;
}

double ClampColour(double v)
{
    return ClampFinite(v, 0.0, 255.0);
}

double Lightness(double l)
{
    // Below the low knee, L is scaled onto 0..10, and above the high knee onto 90..100. With these
    // knees each segment has a slope of about 1, so L 5 gives 5 x 10 / 10.00004 ≈ 5, and the curve
    // stays within a hair of L itself.
    if (l < kLowLightness)
        return l * 10.0 / kLowLightness;
    if (l > kHighLightness)
        return 100.0 + (l - 100.0) * 10.0 / (100.0 - kHighLightness);
    return l;
}

// The exponent of a CMYK balance parameter: 255 gives about 0.502 (more ink), 0 about 1.502.
double InkExponent(int q)
{
    return 1.0 - (q - kCentre) / 255.0;
}

double Ink(double density, double black, int q, double blackTerm)
{
    // density - black is never negative, since black is half the smallest density, so the power
    // has a non-negative base.
    const double ink = 255.0 * std::pow((density - black) / 255.0, InkExponent(q)) + blackTerm;
    return ClampFinite(ink, 0.0, 255.0);
}

}  // namespace

SHORT ScaleSliderValue(SHORT sValue)
{
    const int v = std::clamp<int>(sValue, CLRCTRL_ADJUST_MIN, CLRCTRL_ADJUST_MAX);
    return static_cast<SHORT>((v + 50) * 255 / 100);
}

CLRCTRL ScaleColorControl(const CLRCTRL& sliders)
{
    CLRCTRL scaled = sliders;
    SHORT* const scaledMembers[] = {&scaled.sBrightness, &scaled.sSaturation, &scaled.sRed,
                                    &scaled.sGreen,      &scaled.sBlue,       &scaled.sCyan,
                                    &scaled.sMagenta,    &scaled.sYellow,     &scaled.sBlack};
    for (SHORT* member : scaledMembers)
        *member = ScaleSliderValue(*member);
    return scaled;
}

TransformParams ParamsOf(const CLRCTRL& scaled)
{
    return {ClampParam(scaled.sBrightness), ClampParam(scaled.sSaturation), ClampParam(scaled.sRed),
            ClampParam(scaled.sGreen),      ClampParam(scaled.sBlue),       ClampParam(scaled.sCyan),
            ClampParam(scaled.sMagenta),    ClampParam(scaled.sYellow),     ClampParam(scaled.sBlack)};
}

Triple SaturationTransform(double r, double g, double b, const TransformParams& p)
{
    // Values above 255 from the outer lattice nodes are cut before the brightness shift. Values
    // below 0 are left to ClampColour after it.
    r = std::min(r, 255.0);
    g = std::min(g, 255.0);
    b = std::min(b, 255.0);
    ApplyBrightness(r, g, b, p);
    const Triple luv = RgbToLuv(ClampColour(r), ClampColour(g), ClampColour(b));
    const Triple lch = LuvToLch(luv.a, luv.b, luv.c);
    // The chroma factor is 1 + (p - 128) / 127: 255 gives 2, 128 gives 1, and 0 gives about
    // -0.008, which is nearly gray.
    const double chroma = lch.b * (1.0 + (p.saturation - kCentre) * kSaturationStep);
    const Triple adjusted = LchToLuv(lch.a, chroma, Lightness(lch.c));
    const Triple rgb = LuvToRgb(adjusted.a, adjusted.b, adjusted.c);
    return {ClampColour(rgb.a), ClampColour(rgb.b), ClampColour(rgb.c)};
}

Triple RgbBalanceTransform(double r, double g, double b, const TransformParams& p)
{
    ApplyBrightness(r, g, b, p);
    // The shift maps 0..255 to about -100.8..100, with 128 giving 0. At s 100 the curve's middle
    // runs from x 30 to x 125.
    const auto shift = [](int q) { return (q - kCentre) / 127.0 * 100.0; };
    return {ToneCurve(ClampColour(r), shift(p.red)), ToneCurve(ClampColour(g), shift(p.green)),
            ToneCurve(ClampColour(b), shift(p.blue))};
}

Triple CmykBalanceTransform(double r, double g, double b, const TransformParams& p)
{
    ApplyBrightness(r, g, b, p);
    const double c = ValueToDensity(ClampColour(r));
    const double m = ValueToDensity(ClampColour(g));
    const double y = ValueToDensity(ClampColour(b));
    // Densities 200, 120 and 80 give k = 40, and each ink is then computed from its density minus
    // 40.
    const double k = 0.5 * std::min({c, m, y});
    // With every parameter at 128, both exponents are 1 and the black term is k itself. Each ink
    // is then (d - k) + k = d, so the colour comes back unchanged apart from rounding.
    const double blackTerm = 255.0 * std::pow(k / 255.0, InkExponent(p.black));
    return {DensityToValue(Ink(c, k, p.cyan, blackTerm)), DensityToValue(Ink(m, k, p.magenta, blackTerm)),
            DensityToValue(Ink(y, k, p.yellow, blackTerm))};
}

TransformFunction TransformOfType(WORD wType)
{
    switch (wType) {
    case 1:
        return SaturationTransform;
    case 2:
        return RgbBalanceTransform;
    case 3:
        return CmykBalanceTransform;
    default:
        // SelectTransform relies on this null to keep its current choice for an unknown type.
        return nullptr;
    }
}

}  // namespace preview
