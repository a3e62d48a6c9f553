// The colour adjustment dialog's preview while a slider moves: building the preview table from the
// sliders and mapping the 224 x 198 preview photograph through it, the gray preview beside it, and
// as the reference measured in the same run a plain identity pass that reads every pixel of the
// same picture and writes it unchanged (what a render costs at the least), and a memcpy of it.
//
//   orv-preview-benchmark [--repeat N]
//
// Each case keeps its best time of N runs (default 200), the cases taking turns so that all see
// the machine's load alike. Prints milliseconds per render and the ratio to the identity pass;
// exits 1 when a colour render (table and pixels together) takes 5 ms or more.
#include "gui/previewcolor/PreviewLut.h"
#include "gui/previewcolor/PreviewRender.h"
#include "gui/previewcolor/PreviewTransforms.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 224;
constexpr int kHeight = 198;
constexpr int kStride = kWidth * 3;
constexpr double kTargetMs = 5.0;

using Clock = std::chrono::steady_clock;

// A photograph-like picture: smooth gradients with some texture.
std::vector<BYTE> Photograph()
{
    std::vector<BYTE> pixels(static_cast<size_t>(kStride) * kHeight);
    unsigned seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = static_cast<int>((seed >> 16) % 17) - 8;
            BYTE* p = &pixels[static_cast<size_t>(y) * kStride + 3 * x];
            const int r = x * 255 / (kWidth - 1) + noise;
            const int g = y * 255 / (kHeight - 1) - noise;
            const int b = 255 - (x + y) * 255 / (kWidth + kHeight - 2) + noise / 2;
            p[0] = static_cast<BYTE>(r < 0 ? 0 : (r > 255 ? 255 : r));
            p[1] = static_cast<BYTE>(g < 0 ? 0 : (g > 255 ? 255 : g));
            p[2] = static_cast<BYTE>(b < 0 ? 0 : (b > 255 ? 255 : b));
        }
    }
    return pixels;
}

// Reads every pixel and writes it unchanged, the loop a render cannot do without.
void IdentityPass(const BYTE* src, BYTE* dst)
{
    for (int y = 0; y < kHeight; ++y) {
        const BYTE* s = src + static_cast<size_t>(y) * kStride;
        BYTE* d = dst + static_cast<size_t>(y) * kStride;
        for (int x = 0; x < kWidth; ++x, s += 3, d += 3) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

struct Case {
    const char* name;
    double bestMs;
};

template <class Work>
void Measure(Case& c, Work work)
{
    const Clock::time_point start = Clock::now();
    work();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (c.bestMs < 0 || ms < c.bestMs)
        c.bestMs = ms;
}

}  // namespace

int main(int argc, char** argv)
{
    int repeat = 200;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
            repeat = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--repeat N]\n", argv[0]);
            return 2;
        }
    }
    if (repeat < 1)
        repeat = 1;

    const std::vector<BYTE> source = Photograph();
    std::vector<BYTE> target(source.size());
    const tagPREVIEWPICTURES pictures = {source.data(), target.data(), kWidth, kHeight, kStride};

    Case identity{"identity pass (reference)", -1};
    Case copy{"memcpy of the picture", -1};
    Case table{"preview table only (BuildLut + InitPreviewTables)", -1};
    Case colour[3] = {{"colour render, saturation (table + pixels)", -1},
                      {"colour render, RGB balance (table + pixels)", -1},
                      {"colour render, CMYK balance (table + pixels)", -1}};
    Case gray{"gray render (GrayGamma per pixel)", -1};

    unsigned checksum = 0;
    for (int run = 0; run < repeat; ++run) {
        // A different slider value each run, as a slider being dragged.
        const SHORT slider = static_cast<SHORT>(run % 101 - 50);
        Measure(identity, [&] { IdentityPass(source.data(), target.data()); });
        checksum += target[run % target.size()];
        Measure(copy, [&] { std::memcpy(target.data(), source.data(), source.size()); });
        checksum += target[(run * 7) % target.size()];
        for (int type = 1; type <= 3; ++type) {
            CLRCTRL sliders{};
            sliders.wType = static_cast<WORD>(type);
            sliders.sBrightness = slider;
            sliders.sSaturation = slider;
            sliders.sRed = slider;
            sliders.sCyan = static_cast<SHORT>(-slider);
            if (type == 1) {
                const CLRCTRL scaled = preview::ScaleColorControl(sliders);
                Measure(table, [&] {
                    BuildLut(&scaled);
                    InitPreviewTables();
                });
            }
            Measure(colour[type - 1], [&] { RenderColorPreview(sliders, pictures); });
            checksum += target[(run * 13) % target.size()];
        }
        Measure(gray, [&] { RenderGrayPreview(slider, pictures); });
        checksum += target[(run * 17) % target.size()];
    }

    std::printf("Preview %d x %d, best of %d runs each (checksum %u)\n", kWidth, kHeight, repeat, checksum);
    const Case* rows[] = {&identity, &copy, &table, &colour[0], &colour[1], &colour[2], &gray};
    for (const Case* c : rows)
        std::printf("  %-52s %8.4f ms  %7.1fx identity\n", c->name, c->bestMs, c->bestMs / identity.bestMs);
    // The target is the dialog's budget for one slider step, a time the user waits, so it is a
    // time and not a ratio; the ratio to the identity pass of the same run shows how far the
    // render is from the least a render costs, whatever the machine's load.
    std::printf("Target: a colour render (table and pixels) under %.1f ms, %.0fx this run's identity pass\n", kTargetMs,
                kTargetMs / identity.bestMs);
    int status = 0;
    for (const Case& c : colour) {
        const bool met = c.bestMs < kTargetMs;
        std::printf("  %-52s %8.4f ms < %.1f ms (%.1fx identity): %s\n", c.name, c.bestMs, kTargetMs,
                    c.bestMs / identity.bestMs, met ? "met" : "MISSED");
        if (!met) {
            // Where the time went: building the table, the rest mapping the pixels.
            std::printf("    of which the preview table %.4f ms, the pixels %.4f ms\n", table.bestMs,
                        c.bestMs - table.bestMs);
            status = 1;
        }
    }
    std::printf("Targets: %s\n", status == 0 ? "met" : "MISSED");
    return status;
}
