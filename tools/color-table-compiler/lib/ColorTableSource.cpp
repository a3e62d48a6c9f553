/*
 * Turns a JSON source into table entries for the writer: optional colour lookup tables, then for
 * each resolution and each named screen plane a threshold matrix (two when toner save is set) and
 * a dot-gain curve, then optional gray weights. Each value is checked as it is read, and the first
 * bad one throws a SourceError naming its path, such as "resolutions[1].dots".
 * CompileColorTableSource catches these, and nlohmann's own parse and type errors, and turns them
 * into the error text and an empty result. Every entry's 16-byte key carries the section type in
 * byte 0 and per-type fields in the other bytes.
 */
#include "ColorTableSource.h"

#include "ClusteredScreen.h"
#include "ColorLut.h"
#include "ToneCurve.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace ctc {

namespace {

using nlohmann::json;

// Section types, written to key byte 0; they pick the section the writer files the entry under.
constexpr uint8_t kTypeLut = 1;
constexpr uint8_t kTypeMatrix = 2;
constexpr uint8_t kTypeCurve = 4;
constexpr uint8_t kTypeWeights = 5;
// Set in key byte 10 of the second, reduced-coverage matrix of a plane.
constexpr uint8_t kTonerSaveBit = 0x80;
// Flags for key byte 7 of a lookup-table entry.
constexpr uint8_t kFoldGray = 0x01;
constexpr uint8_t kRendererUcrBg = 0x02;

// The plane names accepted under screens.planes, with the code written to key byte 2; the order of
// this table, not the source, fixes the order of the emitted entries.
struct PlaneName {
    const char* name;
    uint8_t code;
};
constexpr PlaneName kPlanes[] = {
    {"cyan", 1}, {"magenta", 2}, {"yellow", 4}, {"black", 8}, {"mono", 16},
};

// A source error: the message says where.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws when the value is not an object or lacks the key, so callers can index the result without
// further checks; where names the enclosing path for the message.
const json& Need(const json& object, const char* key, const std::string& where)
{
    if (!object.is_object() || !object.contains(key)) {
        throw SourceError(where + ": \"" + key + "\" is missing");
    }
    return object.at(key);
}

// Integers and fractions are both accepted and read as double; there is no range check here.
double Number(const json& v, const std::string& where)
{
    if (!v.is_number()) {
        throw SourceError(where + " must be a number");
    }
    return v.get<double>();
}

// Only values stored as JSON integers pass, so 3.0 is refused as well as 3.5; the bounds are
// checked on the 64-bit value before it is narrowed to int.
int Integer(const json& v, const std::string& where, int lo, int hi)
{
    if (!v.is_number_integer() || v.get<int64_t>() < lo || v.get<int64_t>() > hi) {
        throw SourceError(where + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    return static_cast<int>(v.get<int64_t>());
}

// Both members get the same bounds and the same path in any error.
std::pair<int, int> Pair(const json& v, const std::string& where, int lo, int hi)
{
    if (!v.is_array() || v.size() != 2) {
        throw SourceError(where + " must be a pair");
    }
    return {Integer(v[0], where, lo, hi), Integer(v[1], where, lo, hi)};
}

// All key bytes are zero except the type, and each caller fills in its own fields.
Key MakeKey(uint8_t type)
{
    Key k{};
    k[0] = type;
    return k;
}

// Reads the colour parameters that an object gives, keeping the others.
void ReadLutParams(const json& o, LutParams* p, const std::string& where)
{
    // Only keys present in the object overwrite, so a value in a lut item overrides the
    // colour-level value, which overrides the LutParams default.
    auto number = [&](const char* key, double* out) {
        if (o.contains(key)) {
            *out = Number(o.at(key), where + "." + key);
        }
    };
    number("gamma", &p->gamma);
    number("black_start", &p->blackStart);
    number("black_power", &p->blackPower);
    number("black_max", &p->blackMax);
    number("ucr", &p->ucr);
    number("ink_limit", &p->inkLimit);
    number("saturation", &p->saturation);
    // The three balances are replaced together or not at all.
    if (o.contains("gray_balance")) {
        const json& b = o.at("gray_balance");
        if (!b.is_array() || b.size() != 3) {
            throw SourceError(where + ".gray_balance must list C, M and Y");
        }
        for (int i = 0; i < 3; ++i) {
            p->grayBalance[i] = Number(b[i], where + ".gray_balance");
        }
    }
}

// Each item of colour.luts yields one type-1 entry: mode 1 to 5 in key byte 1, media as a
// little-endian 16-bit value in bytes 4 and 5, the flags in byte 7 and the renderer percentages in
// bytes 8 and 9, which stay 0 unless renderer_ucr_bg is given.
void AddLuts(const json& colour, std::vector<TableEntry>* out)
{
    LutParams base;
    ReadLutParams(colour, &base, "colour");
    const json& luts = Need(colour, "luts", "colour");
    if (!luts.is_array() || luts.empty()) {
        throw SourceError("colour.luts must list at least one table");
    }
    for (size_t n = 0; n < luts.size(); ++n) {
        const std::string where = "colour.luts[" + std::to_string(n) + "]";
        const json& item = luts[n];
        // A fresh copy of the base for each item, so one item's overrides never reach the next.
        LutParams p = base;
        ReadLutParams(item, &p, where);
        const int mode = Integer(Need(item, "mode", where), where + ".mode", 1, 5);
        const int media = item.contains("media") ? Integer(item.at("media"), where + ".media", 0, 0xFFFF) : 0;
        if (item.contains("gray_in_black")) {
            if (!item.at("gray_in_black").is_boolean()) {
                throw SourceError(where + ".gray_in_black must be true or false");
            }
            p.grayInBlack = item.at("gray_in_black").get<bool>();
        }
        if (item.contains("renderer_ucr_bg")) {
            const auto [ucr, bg] = Pair(item.at("renderer_ucr_bg"), where + ".renderer_ucr_bg", 0, 100);
            p.rendererUcrBg = true;
            p.ucrPercent = ucr;
            p.bgPercent = bg;
        }
        // Checked only after both options are read, since either may appear first in the item.
        if (p.grayInBlack && p.rendererUcrBg) {
            throw SourceError(where + ": gray_in_black and renderer_ucr_bg exclude each other");
        }
        std::string error;
        TableEntry e;
        e.payload = BuildColorLut(p, &error);
        // Failure is signalled by the error text, not by the payload.
        if (!error.empty()) {
            throw SourceError(where + ": " + error);
        }
        e.key = MakeKey(kTypeLut);
        e.key[1] = static_cast<uint8_t>(mode);
        e.key[4] = static_cast<uint8_t>(media & 0xFF);
        e.key[5] = static_cast<uint8_t>(media >> 8);
        e.key[7] = static_cast<uint8_t>((p.grayInBlack ? kFoldGray : 0) | (p.rendererUcrBg ? kRendererUcrBg : 0));
        e.key[8] = static_cast<uint8_t>(p.ucrPercent);
        e.key[9] = static_cast<uint8_t>(p.bgPercent);
        out->push_back(std::move(e));
    }
}

}  // namespace

std::vector<TableEntry> CompileColorTableSource(const std::string& text, std::string* error)
{
    std::string ignored;
    std::string& err = error != nullptr ? *error : ignored;
    err.clear();
    std::vector<TableEntry> entries;
    try {
        // Text that is not JSON makes parse throw a json exception, caught at the end with its
        // message kept.
        const json source = json::parse(text);
        if (!source.is_object()) {
            throw SourceError("the source must be one JSON object");
        }

        // Only colour and gray_weights are optional; a missing screens or resolutions object
        // throws.
        if (source.contains("colour")) {
            AddLuts(source.at("colour"), &entries);
        }

        const json& screens = Need(source, "screens", "source");
        // Without min_tile the tile side is 32 device dots.
        const int minTile =
            screens.contains("min_tile") ? Integer(screens.at("min_tile"), "screens.min_tile", 1, 256) : 32;
        double tonerSave = 0.0;
        if (screens.contains("toner_save_coverage")) {
            tonerSave = Number(screens.at("toner_save_coverage"), "screens.toner_save_coverage");
            // The coverage must be strictly inside 0 and 1; when the key is absent tonerSave stays
            // 0, which is what later limits each plane to a single matrix.
            if (!(tonerSave > 0 && tonerSave < 1)) {
                throw SourceError("screens.toner_save_coverage must lie between 0 and 1");
            }
        }
        const json& planes = Need(screens, "planes", "screens");
        if (!planes.is_object() || planes.empty()) {
            throw SourceError("screens.planes must name at least one plane");
        }
        // Every plane name is checked before any matrix is built; the pairs themselves are read
        // later, once per resolution.
        for (auto it = planes.begin(); it != planes.end(); ++it) {
            bool known = false;
            for (const PlaneName& p : kPlanes) {
                known = known || it.key() == p.name;
            }
            if (!known) {
                throw SourceError("screens.planes: unknown plane \"" + it.key() + "\"");
            }
        }

        const json& resolutions = Need(source, "resolutions", "source");
        if (!resolutions.is_array() || resolutions.empty()) {
            throw SourceError("resolutions must list at least one resolution");
        }
        for (size_t n = 0; n < resolutions.size(); ++n) {
            const std::string where = "resolutions[" + std::to_string(n) + "]";
            const json& r = resolutions[n];
            // The range check comes first, then the test that narrows 1 to 8 to the four
            // single-bit codes.
            const int code = Integer(Need(r, "code", where), where + ".code", 1, 8);
            if (code != 1 && code != 2 && code != 4 && code != 8) {
                throw SourceError(where + ".code must be 1, 2, 4 or 8");
            }
            const auto [dotsX, dotsY] = Pair(Need(r, "dots", where), where + ".dots", 1, 4);
            const double gain = r.contains("dot_gain") ? Number(r.at("dot_gain"), where + ".dot_gain") : 0.0;
            // A missing dot_gain gives a flat 0, which passes this check.
            if (!(gain >= 0 && gain <= 0.24)) {
                throw SourceError(where + ".dot_gain must be 0 to 0.24");
            }
            // Planes follow kPlanes, so entries come out as cyan, magenta, yellow, black, mono for
            // each resolution, skipping any the source does not name.
            for (const PlaneName& plane : kPlanes) {
                if (!planes.contains(plane.name)) {
                    continue;
                }
                const std::string pw = std::string("screens.planes.") + plane.name;
                // Read again at each resolution, so a bad pair fails at the first resolution with
                // the same message.
                const auto [a, b] = Pair(planes.at(plane.name), pw, -64, 64);
                // Variant 0 is the full-coverage matrix; variant 1 exists only with toner save and
                // prints at most tonerSave of the tile.
                for (int variant = 0; variant < (tonerSave > 0 ? 2 : 1); ++variant) {
                    ScreenSpec spec;
                    spec.a = a;
                    spec.b = b;
                    spec.dotsX = dotsX;
                    spec.dotsY = dotsY;
                    spec.minSide = minTile;
                    spec.coverage = variant == 0 ? 1.0 : tonerSave;
                    std::string screenError;
                    ThresholdMatrix m = BuildClusteredScreen(spec, &screenError);
                    if (!screenError.empty()) {
                        throw SourceError(pw + ": " + screenError);
                    }
                    TableEntry e;
                    e.key = MakeKey(kTypeMatrix);
                    e.key[2] = plane.code;
                    e.key[6] = static_cast<uint8_t>(code);
                    e.key[10] = variant == 0 ? 0 : kTonerSaveBit;
                    // BuildClusteredScreen refuses tiles past 1024 on a side, so both sides fit in
                    // 16 bits.
                    e.width = static_cast<uint16_t>(m.width);
                    e.height = static_cast<uint16_t>(m.height);
                    e.payload = std::move(m.thresholds);
                    entries.push_back(std::move(e));
                }
                // The curve shares the plane and resolution bytes of its matrices but has no
                // toner-save variant.
                TableEntry curve;
                curve.key = MakeKey(kTypeCurve);
                curve.key[2] = plane.code;
                curve.key[6] = static_cast<uint8_t>(code);
                curve.payload = BuildDotGainCurve(gain);
                entries.push_back(std::move(curve));
            }
        }

        // Three signed 16-bit weights stored low byte first as two's complement, so 300 gives 2C
        // 01 and -1 gives FF FF.
        if (source.contains("gray_weights")) {
            const json& w = source.at("gray_weights");
            if (!w.is_array() || w.size() != 3) {
                throw SourceError("gray_weights must list red, green and blue");
            }
            TableEntry e;
            e.key = MakeKey(kTypeWeights);
            for (int i = 0; i < 3; ++i) {
                const int v = Integer(w[i], "gray_weights", -32768, 32767);
                e.payload.push_back(static_cast<uint8_t>(v & 0xFF));
                e.payload.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
            }
            entries.push_back(std::move(e));
        }
    } catch (const SourceError& e) {
        err = e.what();
        // An empty vector with a non-empty error is the failure result; entries built before the
        // throw are dropped.
        return {};
    } catch (const nlohmann::json::exception& e) {
        err = std::string("not readable JSON: ") + e.what();
        return {};
    }
    return entries;
}

}  // namespace ctc
