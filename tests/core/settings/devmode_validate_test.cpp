// The validation service: records from outside merged into what the model accepts.
#include "core/settings/DevModeDefaults.h"
#include "core/settings/DevModeValidate.h"

#include "settings_models.h"
#include "settings_test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using namespace settings_models;

// Fills a zeroed record with the model's defaults through service mode 1, which takes no input.
// The sizes 96 and 1136 are the public and private sizes that the refusal test shows the service
// demands. EXPECT_EQ is used because a gtest ASSERT cannot appear in a function that returns a
// value.
DRVDEVMODE Defaults(const tagSPCDATA* model)
{
    DRVDEVMODE d;
    std::memset(&d, 0, sizeof d);
    d.dm.dmSize = 96;
    d.dm.dmDriverExtra = 1136;
    EXPECT_EQ(SpcDevmodeService(model, nullptr, &d, 1), ERROR_SUCCESS);
    return d;
}

// Picks which of the three models loaded in EdgeCases a row runs against.
enum class Model { Rich, Bare, RichWithLists };

// One edge case of the table. The service runs in mode 2 with separate in and out records, so a
// field it leaves alone reaches check with the edited value.
struct ValidateCase {
    const char* what;
    Model model;
    std::function<void(DRVDEVMODE&)> edit;         // applied to the input (a copy of the defaults)
    std::function<void(const DRVDEVMODE&)> check;  // on the output (also a copy of the input)
};

// Sets a paper id with explicit width and length (0.1 mm) and the given dmFields paper bits.
void SetPaper(DRVDEVMODE& d, SHORT id, SHORT width, SHORT length, DWORD bits)
{
    // Clears the paper bits 0x2, 0x4, 0x8 and 0x10000 first, so only the given bits remain; 0xE in
    // the rows is 0x2 | 0x4 | 0x8.
    d.dm.dmFields &= ~(0x2u | 0x4u | 0x8u | 0x10000u);
    d.dm.dmFields |= bits;
    d.dm.dmPaperSize = id;
    d.dm.dmPaperWidth = width;
    d.dm.dmPaperLength = length;
}

// In every checked output the paper bit 0x2 is set and the form-name bit 0x10000 is clear. 0x4 and
// 0x8 are set together only for a paper kept with its own width and length.
void ExpectPaper(const DRVDEVMODE& d, SHORT id, SHORT width, SHORT length, bool explicitSize)
{
    EXPECT_EQ(d.dm.dmPaperSize, id);
    EXPECT_EQ(d.dm.dmPaperWidth, width);
    EXPECT_EQ(d.dm.dmPaperLength, length);
    EXPECT_EQ(d.dm.dmFields & 0x2u, 0x2u);
    EXPECT_EQ(d.dm.dmFields & 0xCu, explicitSize ? 0xCu : 0u);
    EXPECT_EQ(d.dm.dmFields & 0x10000u, 0u);
}

// Output paper settings of the private part.
void SetOutputPaper(DRVDEVMODE& d, WORD layout, SHORT id, SHORT width, SHORT length)
{
    // In the output-paper rows, layout 0 means no layout and layout 8 fits the page to the output
    // paper.
    d.priv.dmLayoutPrint = layout;
    d.priv.dmOutputPaperSize = id;
    d.priv.dmOutputPaperWidth = width;
    d.priv.dmOutputPaperLength = length;
}

// Bit 0x40 of dmFieldsExtra1 is expected only where the output paper keeps its own width and
// length.
void ExpectOutputPaper(const DRVDEVMODE& d, SHORT id, SHORT width, SHORT length, bool ownSize)
{
    EXPECT_EQ(d.priv.dmOutputPaperSize, id);
    EXPECT_EQ(d.priv.dmOutputPaperWidth, width);
    EXPECT_EQ(d.priv.dmOutputPaperLength, length);
    EXPECT_EQ(d.priv.dmFieldsExtra1 & 0x40u, ownSize ? 0x40u : 0u);
}

// The rich model (metric): A4 default, custom widths 254..2970 and lengths 1478..4318 with 0.3 mm
// tolerance, long paper up to 12000, copies up to 999, 600 dpi, zoom 20..300, density 1..5
// (default 3), contrast -10..10 (default 4),
// sources 7 and 8 plus 20 in a source group, media 3 and 4.
const ValidateCase kCases[] = {
    // Paper.
    {"custom size flagged by the paper bit only takes its stored size", Model::Rich,
     [](DRVDEVMODE& d) { SetPaper(d, 500, 2000, 3000, 0x2); },
     [](const DRVDEVMODE& d) { ExpectPaper(d, 500, 2000, 3000, true); }},
    {"custom width 251 is inside the 254 minimum's tolerance", Model::Rich,
     [](DRVDEVMODE& d) { SetPaper(d, 500, 251, 2000, 0xE); },
     [](const DRVDEVMODE& d) { ExpectPaper(d, 500, 251, 2000, true); }},
    {"custom width 250 is outside: default paper with the model's size", Model::Rich,
     [](DRVDEVMODE& d) { SetPaper(d, 500, 250, 2000, 0xE); },
     [](const DRVDEVMODE& d) { ExpectPaper(d, kA4, 2100, 2970, false); }},
    {"custom width 2973 is inside the maximum's tolerance, 2974 is not", Model::Rich,
     [](DRVDEVMODE& d) { SetPaper(d, 500, 2973, 2000, 0xE); },
     [](const DRVDEVMODE& d) { ExpectPaper(d, 500, 2973, 2000, true); }},
    {"custom width 2974", Model::Rich, [](DRVDEVMODE& d) { SetPaper(d, 500, 2974, 2000, 0xE); },
     [](const DRVDEVMODE& d) { ExpectPaper(d, kA4, 2100, 2970, false); }},
    {"custom length 1475 is inside the 1478 minimum (inch limit) tolerance", Model::Rich,
     [](DRVDEVMODE& d) { SetPaper(d, 500, 2000, 1475, 0xE); },
     [](const DRVDEVMODE& d) { ExpectPaper(d, 500, 2000, 1475, true); }},
    {"too long for custom sizes but a long paper", Model::Rich,
     [](DRVDEVMODE& d) { SetPaper(d, 500, 2120, 9000, 0xE); },
     [](const DRVDEVMODE& d) { ExpectPaper(d, 500, 2120, 9000, true); }},
    {"id 256 with a size is a custom size", Model::Rich, [](DRVDEVMODE& d) { SetPaper(d, 256, 2000, 2500, 0xE); },
     [](const DRVDEVMODE& d) { ExpectPaper(d, 256, 2000, 2500, true); }},
    {"standard paper gets the model's size and loses the size bits", Model::Rich,
     [](DRVDEVMODE& d) { SetPaper(d, kLegal, 1, 1, 0x2 | 0x10000); },
     [](const DRVDEVMODE& d) { ExpectPaper(d, kLegal, 2159, 3556, false); }},
    {"paper unknown to the model", Model::Rich, [](DRVDEVMODE& d) { SetPaper(d, 77, 0, 0, 0x2); },
     [](const DRVDEVMODE& d) { ExpectPaper(d, kA4, 2100, 2970, false); }},
    {"form-name bit alone gives the default paper", Model::Rich,
     [](DRVDEVMODE& d) { SetPaper(d, kLegal, 0, 0, 0x10000); },
     [](const DRVDEVMODE& d) { ExpectPaper(d, kA4, 2100, 2970, false); }},
    {"paper id 0", Model::Rich, [](DRVDEVMODE& d) { SetPaper(d, 0, 2000, 2000, 0xE); },
     [](const DRVDEVMODE& d) { ExpectPaper(d, kA4, 2100, 2970, false); }},

    // Copies.
    {"copies 0 gives the default", Model::Rich, [](DRVDEVMODE& d) { d.dm.dmCopies = 0; },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.dm.dmCopies, 1); }},
    {"copies at the model's maximum", Model::Rich, [](DRVDEVMODE& d) { d.dm.dmCopies = 999; },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.dm.dmCopies, 999); }},
    {"copies above the model's maximum", Model::Rich, [](DRVDEVMODE& d) { d.dm.dmCopies = 1000; },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.dm.dmCopies, 1); }},
    {"without a copies limit there is one copy", Model::Bare, [](DRVDEVMODE& d) { d.dm.dmCopies = 5; },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.dm.dmCopies, 1); }},

    // Resolution by quality mode.
    {"quality 7: resolution, vertical resolution and quality from the defaults", Model::Rich,
     [](DRVDEVMODE& d) {
         // 7 is no quality mode, so resolution, vertical resolution and quality all come back from
         // the Rich defaults: 600, 600 and 2.
         d.priv.dmQuality = 7;
         d.dm.dmPrintQuality = 300;
         d.dm.dmYResolution = 300;
     },
     [](const DRVDEVMODE& d) {
         EXPECT_EQ(d.dm.dmPrintQuality, 600);
         EXPECT_EQ(d.dm.dmYResolution, 600);
         EXPECT_EQ(d.priv.dmQuality, 2);
     }},
    {"quality 1 on a model without resolution modes: the defaults", Model::Rich,
     [](DRVDEVMODE& d) {
         // Rich has no resolution-mode list, so even quality 1 is undone and the defaults return.
         d.priv.dmQuality = 1;
         d.dm.dmPrintQuality = 300;
     },
     [](const DRVDEVMODE& d) {
         EXPECT_EQ(d.dm.dmPrintQuality, 600);
         EXPECT_EQ(d.priv.dmQuality, 2);
     }},

    {"quality 1: the model's mode-1 resolution", Model::RichWithLists,
     [](DRVDEVMODE& d) {
         // RichWithLists lists mode 1 at 300 dpi. The output sets both resolutions and dmLogPixels
         // to 300 and carries dmFields bits 0x2400.
         d.priv.dmQuality = 1;
         d.dm.dmFields |= 0x20000;
     },
     [](const DRVDEVMODE& d) {
         EXPECT_EQ(d.dm.dmPrintQuality, 300);
         EXPECT_EQ(d.dm.dmYResolution, 300);
         EXPECT_EQ(d.priv.dmQuality, 1);
         EXPECT_EQ(d.dm.dmLogPixels, 300);
         EXPECT_EQ(d.dm.dmFields & 0x2400u, 0x2400u);
     }},
    {"quality 2 is no mode of the model: the defaults", Model::RichWithLists,
     [](DRVDEVMODE& d) {
         // The fallback values are RichWithLists's own defaults, 1200 dpi in quality 3, not Rich's
         // 600 and 2.
         d.priv.dmQuality = 2;
         d.dm.dmPrintQuality = 300;
     },
     [](const DRVDEVMODE& d) {
         EXPECT_EQ(d.dm.dmPrintQuality, 1200);
         EXPECT_EQ(d.dm.dmYResolution, 1200);
         EXPECT_EQ(d.priv.dmQuality, 3);
     }},
    {"print style 4 falls back to the model's style 1", Model::RichWithLists,
     [](DRVDEVMODE& d) { d.priv.dmPrintStyle = 4; }, [](const DRVDEVMODE& d) { EXPECT_EQ(d.priv.dmPrintStyle, 1); }},

    // Other public fields.
    {"orientation, duplex, collate and scale out of range", Model::Rich,
     [](DRVDEVMODE& d) {
         // Bit 0x10 is set in dmFields for the scale. Each out-of-range value falls back to the
         // Rich default shown in the check: orientation 1, duplex 2, collate 1, scale 100.
         d.dm.dmFields |= 0x10;
         d.dm.dmOrientation = 3;
         d.dm.dmDuplex = 4;
         d.dm.dmCollate = 2;
         d.dm.dmScale = 1001;
     },
     [](const DRVDEVMODE& d) {
         EXPECT_EQ(d.dm.dmOrientation, 1);
         EXPECT_EQ(d.dm.dmDuplex, 2);
         EXPECT_EQ(d.dm.dmCollate, 1);
         EXPECT_EQ(d.dm.dmScale, 100);
     }},
    {"colour 3 on a colour model", Model::Rich, [](DRVDEVMODE& d) { d.dm.dmColor = 3; },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.dm.dmColor, 3); }},
    {"colour on a monochrome model", Model::Bare, [](DRVDEVMODE& d) { d.dm.dmColor = 2; },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.dm.dmColor, 1); }},
    {"source of a source group", Model::Rich, [](DRVDEVMODE& d) { d.dm.dmDefaultSource = 20; },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.dm.dmDefaultSource, 20); }},
    {"source unknown to the model", Model::Rich, [](DRVDEVMODE& d) { d.dm.dmDefaultSource = 99; },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.dm.dmDefaultSource, 7); }},
    {"media of the model", Model::Rich,
     [](DRVDEVMODE& d) {
         // The media type is checked with bit 0x2000000 set; 4 is one of the Rich media and stays.
         d.dm.dmFields |= 0x2000000;
         d.dm.dmMediaType = 4;
     },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.dm.dmMediaType, 4u); }},
    {"media id whose low 16 bits are the model's", Model::Rich,
     [](DRVDEVMODE& d) {
         // The whole 32-bit id is compared: 0x10004 has the low 16 bits of media 4 but is refused,
         // and the result is 0, not one of the model's media.
         d.dm.dmFields |= 0x2000000;
         d.dm.dmMediaType = 0x10004;
     },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.dm.dmMediaType, 0u); }},
    {"dither type 300 stays", Model::Rich,
     [](DRVDEVMODE& d) {
         // Together the three dither rows show 6 replaced by 0 with bit 0x4000000 kept, while 10
         // and 300 stay.
         d.dm.dmFields |= 0x4000000;
         d.dm.dmDitherType = 300;
     },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.dm.dmDitherType, 300u); }},
    {"dither type 6 is replaced", Model::Rich,
     [](DRVDEVMODE& d) {
         d.dm.dmFields |= 0x4000000;
         d.dm.dmDitherType = 6;
     },
     [](const DRVDEVMODE& d) {
         EXPECT_EQ(d.dm.dmDitherType, 0u);
         EXPECT_EQ(d.dm.dmFields & 0x4000000u, 0x4000000u);
     }},
    {"dither type 10 stays", Model::Rich,
     [](DRVDEVMODE& d) {
         d.dm.dmFields |= 0x4000000;
         d.dm.dmDitherType = 10;
     },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.dm.dmDitherType, 10u); }},

    // Fixed sets of the private part, gated by the input's capability words.
    {"finisher 259 is replaced when the input offers finishers", Model::Rich,
     [](DRVDEVMODE& d) {
         // The finisher check runs only when the input's own dmFieldsExtra1 has 0x20000; 259 is
         // then replaced by 0.
         d.priv.dmFieldsExtra1 |= 0x20000;
         d.priv.dmFinisher = 259;
     },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.priv.dmFinisher, 0); }},
    {"finisher 259 is kept when the input does not", Model::Rich,
     [](DRVDEVMODE& d) {
         // Without the bit in the input the check is skipped and 259 survives, even though the
         // output's capability words are set from the model.
         d.priv.dmFieldsExtra1 &= ~0x20000u;
         d.priv.dmFinisher = 259;
     },
     [](const DRVDEVMODE& d) {
         EXPECT_EQ(d.priv.dmFinisher, 259);
         // The capability words are the model's whatever the input said.
         EXPECT_EQ(d.priv.dmFieldsExtra1 & 0x20000u, 0u);
     }},
    {"finisher 771 is in the set", Model::Rich,
     [](DRVDEVMODE& d) {
         // 771 passes the same gated check unchanged.
         d.priv.dmFieldsExtra1 |= 0x20000;
         d.priv.dmFinisher = 771;
     },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.priv.dmFinisher, 771); }},
    {"layout 3 is no layout", Model::Rich, [](DRVDEVMODE& d) { d.priv.dmLayoutPrint = 3; },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.priv.dmLayoutPrint, 0); }},
    {"layout 16 (zoom) stays", Model::Rich, [](DRVDEVMODE& d) { d.priv.dmLayoutPrint = 16; },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.priv.dmLayoutPrint, 16); }},
    {"staple 7, punch 4, sort 6 and mirror 3 are replaced", Model::Rich,
     [](DRVDEVMODE& d) {
         // Each of these four capability bits is turned on in the input, so all four checks run.
         // The replacements differ per field: sort falls to 3 and the other three fall to 0.
         d.priv.dmFieldsExtra1 |= 0x10000 | 0x40000 | 0x100000 | 0x1;
         d.priv.dmStaple = 7;
         d.priv.dmPunch = 4;
         d.priv.dmSort = 6;
         d.priv.dmMirror = 3;
     },
     [](const DRVDEVMODE& d) {
         EXPECT_EQ(d.priv.dmStaple, 0);
         EXPECT_EQ(d.priv.dmPunch, 0);
         EXPECT_EQ(d.priv.dmSort, 3);
         EXPECT_EQ(d.priv.dmMirror, 0);
     }},
    {"n-up order 4 and border 3 are replaced", Model::Rich,
     [](DRVDEVMODE& d) {
         // No capability bit is set for these fields. Order 4, border 3 and binding -1 become 0, 2
         // and 1.
         d.priv.dmNupOrder = 4;
         d.priv.dmNupBorder = 3;
         d.priv.dmBookletBinding = -1;
     },
     [](const DRVDEVMODE& d) {
         EXPECT_EQ(d.priv.dmNupOrder, 0);
         EXPECT_EQ(d.priv.dmNupBorder, 2);
         EXPECT_EQ(d.priv.dmBookletBinding, 1);
     }},

    // Zoom, density, contrast and the option words.
    {"zoom 500 on a model without zoom limits", Model::Bare,
     [](DRVDEVMODE& d) {
         // Bare has no zoom limits. With the zoom bit 0x2 set, 400 stays and 500 becomes 100.
         d.priv.dmFieldsExtra2 |= 0x2;
         d.priv.dmScaleTo = 500;
     },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.priv.dmScaleTo, 100); }},
    {"zoom 400 on a model without zoom limits stays", Model::Bare,
     [](DRVDEVMODE& d) {
         d.priv.dmFieldsExtra2 |= 0x2;
         d.priv.dmScaleTo = 400;
     },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.priv.dmScaleTo, 400); }},
    {"zoom 301 above the model's 300, alignment 9", Model::Rich,
     [](DRVDEVMODE& d) {
         // 301 is one past the zoom range and falls to 100, not to the top of the range. Alignment
         // 0x39 becomes 6, while 0x18 in the next row stays.
         d.priv.dmScaleTo = 301;
         d.priv.dmAlign = 0x39;
     },
     [](const DRVDEVMODE& d) {
         EXPECT_EQ(d.priv.dmScaleTo, 100);
         EXPECT_EQ(d.priv.dmAlign, 6);
     }},
    {"zoom 20 and alignment 0x18 (low bits 8) stay", Model::Rich,
     [](DRVDEVMODE& d) {
         d.priv.dmScaleTo = 20;
         d.priv.dmAlign = 0x18;
     },
     [](const DRVDEVMODE& d) {
         EXPECT_EQ(d.priv.dmScaleTo, 20);
         EXPECT_EQ(d.priv.dmAlign, 0x18);
     }},
    {"density 6 above the model's 5", Model::Rich, [](DRVDEVMODE& d) { d.priv.dmDensity = 6; },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.priv.dmDensity, 3); }},
    {"contrast 11 above the model's 10", Model::Rich, [](DRVDEVMODE& d) { d.priv.dmContrast = 11; },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.priv.dmContrast, 4); }},
    {"contrast -10 stays", Model::Rich, [](DRVDEVMODE& d) { d.priv.dmContrast = -10; },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.priv.dmContrast, -10); }},
    {"option 1006 of 0 is replaced when offered", Model::Rich,
     [](DRVDEVMODE& d) {
         // Gated by 0x4 in the input's dmFieldsExtra3; 0 is not accepted and becomes 1.
         d.priv.dmFieldsExtra3 |= 0x4;
         d.priv.dmOption1006 = 0;
     },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.priv.dmOption1006, 1); }},
    {"option 346 without its bit takes the default", Model::Rich,
     [](DRVDEVMODE& d) {
         // With 0x20000000 cleared from dmFieldsExtra2, the value is not checked but set to its
         // default 0.
         d.priv.dmFieldsExtra2 &= ~0x20000000u;
         d.priv.dmOption346 = 1;
     },
     [](const DRVDEVMODE& d) { EXPECT_EQ(d.priv.dmOption346, 0); }},
    {"print style 4 and a colour-matching method", Model::Rich,
     [](DRVDEVMODE& d) {
         // On Rich, style 4 with colour bit 0x80 becomes 0, while on RichWithLists it became 1, so
         // the fallback comes from the model. ICM method 2 with dmFields bit 0x800000 becomes 1.
         d.priv.dmFieldsExtra2 |= 0x80;
         d.priv.dmPrintStyle = 4;
         d.dm.dmFields |= 0x800000;
         d.dm.dmICMMethod = 2;
     },
     [](const DRVDEVMODE& d) {
         EXPECT_EQ(d.priv.dmPrintStyle, 0);
         EXPECT_EQ(d.dm.dmICMMethod, 1u);
     }},
    {"base resolution and layout unit 0 follow the resolution", Model::Rich,
     [](DRVDEVMODE& d) {
         // A zero base resolution and a zero layout unit are filled from the 600 dpi resolution.
         // dmMetric becomes 3 under the metric locale that EdgeCases sets.
         d.priv.dmBaseResolution = 0;
         d.priv.dmUnitOfLayout = 0;
         d.priv.dmMetric = 0;
     },
     [](const DRVDEVMODE& d) {
         EXPECT_EQ(d.priv.dmBaseResolution, 600);
         EXPECT_EQ(d.priv.dmUnitOfLayout, 600);
         EXPECT_EQ(d.priv.dmMetric, 3);  // the locale's choice, always
     }},

    // Output paper.
    {"no output paper clears its size", Model::Rich,
     [](DRVDEVMODE& d) {
         // Layout 8 with output id 0 clears the output width, the output length and bit 0x40, even
         // though the input set them.
         SetOutputPaper(d, 8, 0, 2000, 3000);
         d.priv.dmFieldsExtra1 |= 0x40;
     },
     [](const DRVDEVMODE& d) { ExpectOutputPaper(d, 0, 0, 0, false); }},
    {"without a layout the output paper follows a standard paper", Model::Rich,
     [](DRVDEVMODE& d) { SetOutputPaper(d, 0, kLegal, 2000, 3000); },
     [](const DRVDEVMODE& d) { ExpectOutputPaper(d, kA4, 0, 0, false); }},
    {"without a layout the output paper follows a custom paper with its size", Model::Rich,
     [](DRVDEVMODE& d) {
         // With layout 0 the output paper copies the main paper: here custom 500 with its 2000 x
         // 3000 size and bit 0x40, whatever output id the input held. The row before gets the main
         // A4 id and a zero size.
         SetPaper(d, 500, 2000, 3000, 0xE);
         SetOutputPaper(d, 0, kLegal, 0, 0);
     },
     [](const DRVDEVMODE& d) { ExpectOutputPaper(d, 500, 2000, 3000, true); }},
    {"fit to a standard output paper", Model::Rich, [](DRVDEVMODE& d) { SetOutputPaper(d, 8, kLegal, 2000, 3000); },
     [](const DRVDEVMODE& d) { ExpectOutputPaper(d, kLegal, 0, 0, false); }},
    {"fit to a custom output paper keeps its size", Model::Rich,
     [](DRVDEVMODE& d) { SetOutputPaper(d, 8, 600, 2000, 3000); },
     [](const DRVDEVMODE& d) { ExpectOutputPaper(d, 600, 2000, 3000, true); }},
    {"fit to an output paper the model does not know", Model::Rich,
     [](DRVDEVMODE& d) { SetOutputPaper(d, 8, 77, 2000, 3000); },
     [](const DRVDEVMODE& d) { ExpectOutputPaper(d, 0, 0, 0, false); }},

    // Texts from outside end with a terminator.
    {"unterminated texts are cut at their last byte", Model::Rich,
     [](DRVDEVMODE& d) {
         // Each text is filled to its last byte with no terminator. The check expects each to be
         // cut one byte short, so strlen gives the buffer size less one: 32, 84, 32, 196 and 32
         // bytes.
         std::memset(d.dm.dmFormName, 'f', sizeof d.dm.dmFormName);
         std::memset(d.priv.dmJobName, 'j', sizeof d.priv.dmJobName);
         std::memset(d.priv.dmPassword, 'p', sizeof d.priv.dmPassword);
         std::memset(d.priv.dmWMInfo.String, 'w', sizeof d.priv.dmWMInfo.String);
         std::memset(d.priv.dmText588, 't', sizeof d.priv.dmText588);
     },
     [](const DRVDEVMODE& d) {
         EXPECT_EQ(std::strlen(d.dm.dmFormName), 31u);
         EXPECT_EQ(std::strlen(d.priv.dmJobName), 83u);
         EXPECT_EQ(std::strlen(d.priv.dmPassword), 31u);
         EXPECT_EQ(std::strlen(d.priv.dmWMInfo.String), 195u);
         EXPECT_EQ(std::strlen(d.priv.dmText588), 31u);
     }},
};

TEST(DevmodeValidate, EdgeCases)
{
    // One metric locale for every row, which the dmMetric 3 expected above depends on.
    ScopedMeasurementLocale locale(true);
    ModelData rich = LoadModel(Rich());
    ModelData bare = LoadModel(Bare());
    ModelData richWithLists = LoadModel(RichWithListCapabilities());
    // Stops here if any model fails to load, so that no row runs the service on null model data.
    ASSERT_TRUE(rich && bare && richWithLists);
    for (const ValidateCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const tagSPCDATA* model = c.model == Model::Rich   ? rich.get()
                                  : c.model == Model::Bare ? bare.get()
                                                           : richWithLists.get();
        // Each row starts from fresh defaults of its model, so edits from one row never reach the
        // next.
        DRVDEVMODE in = Defaults(model);
        c.edit(in);
        // out is copied after the edit, so the service starts from an output already equal to the
        // input.
        DRVDEVMODE out = in;
        // Every row expects success: out-of-range values are corrected in the fields, not
        // reported.
        ASSERT_EQ(SpcDevmodeService(model, &in, &out, 2), ERROR_SUCCESS);
        c.check(out);
    }
}

TEST(DevmodeValidate, InputWithoutSignatureChangesOnlyFlaggedPublicFields)
{
    ScopedMeasurementLocale locale(true);
    ModelData model = LoadModel(Rich());
    DRVDEVMODE out = Defaults(model.get());
    std::strcpy(out.priv.dmJobName, "kept");
    out.priv.dmNup = 9;
    // This snapshot is what the output must still match outside orientation and copies.
    const DRVDEVMODE before = out;

    DRVDEVMODE in;
    // Every byte is 0x7F, so the private part does not look like one the service wrote. Only
    // dmFields bits 0x1 and 0x100, the DEVMODE bits for orientation and copies, are set.
    std::memset(&in, 0x7F, sizeof in);
    in.dm.dmSize = 96;
    in.dm.dmDriverExtra = 1136;
    in.dm.dmFields = 0x1 | 0x100;
    in.dm.dmOrientation = 2;
    in.dm.dmCopies = 3;

    ASSERT_EQ(SpcDevmodeService(model.get(), &in, &out, 2), ERROR_SUCCESS);
    EXPECT_EQ(out.dm.dmOrientation, 2);
    EXPECT_EQ(out.dm.dmCopies, 3);
    EXPECT_EQ(out.dm.dmPaperSize, before.dm.dmPaperSize);
    EXPECT_EQ(out.dm.dmScale, before.dm.dmScale);
    // The private part is equal byte for byte, so nothing was taken from the input's private part
    // and no default was written over the edits above.
    EXPECT_EQ(std::memcmp(&out.priv, &before.priv, sizeof out.priv), 0);
}

TEST(DevmodeValidate, SameRecordIsGatedByTheModelsCapabilityWords)
{
    // The input claims a finisher, but the model has none: once the record's capability words
    // are the model's, the finisher check does not run and 259 stays.
    ScopedMeasurementLocale locale(true);
    ModelData model = LoadModel(Rich());
    DRVDEVMODE d = Defaults(model.get());
    d.priv.dmFieldsExtra1 |= 0x20000;
    d.priv.dmFinisher = 259;
    // Staple 9 also comes back unchanged from the in-place call.
    d.priv.dmStaple = 9;
    ASSERT_EQ(SpcDevmodeService(model.get(), &d, &d, 2), ERROR_SUCCESS);
    EXPECT_EQ(d.priv.dmFinisher, 259);
    EXPECT_EQ(d.priv.dmStaple, 9);
    EXPECT_EQ(d.priv.dmFieldsExtra1 & 0x20000u, 0u);

    // A check the model does gate still runs on the same record.
    d.priv.dmDensity = 9;
    // Density is checked on this in-place call too: 9 is above Rich's range and becomes the
    // default 3.
    ASSERT_EQ(SpcDevmodeService(model.get(), &d, &d, 2), ERROR_SUCCESS);
    EXPECT_EQ(d.priv.dmDensity, 3);
}

TEST(DevmodeValidate, RefusalsLeaveTheOutputUntouched)
{
    ScopedMeasurementLocale locale(true);
    ModelData model = LoadModel(Rich());
    // The Rich defaults. Each row copies them fresh into both records and breaks only one thing.
    const DRVDEVMODE good = Defaults(model.get());
    struct Case {
        const char* what;
        bool withModel;
        std::function<void(DRVDEVMODE& in, DRVDEVMODE& out)> edit;
        DWORD code;
    } const cases[] = {
        {"input private size 1135", true, [](DRVDEVMODE& in, DRVDEVMODE&) { in.dm.dmDriverExtra = 1135; },
         ERROR_INVALID_PARAMETER},
        {"output private size 0", true, [](DRVDEVMODE&, DRVDEVMODE& out) { out.dm.dmDriverExtra = 0; },
         ERROR_INVALID_PARAMETER},
        {"input public size 64", true, [](DRVDEVMODE& in, DRVDEVMODE&) { in.dm.dmSize = 64; }, ERROR_INVALID_PARAMETER},
        {"output public size 200", true, [](DRVDEVMODE&, DRVDEVMODE& out) { out.dm.dmSize = 200; },
         ERROR_INVALID_PARAMETER},
        {"no model data", false, [](DRVDEVMODE&, DRVDEVMODE&) {}, ERROR_INVALID_DATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DRVDEVMODE in = good;
        // Input copies 0 would be corrected and output copies 77 marks the output, so any write by
        // a refused call would show in the memcmp.
        in.dm.dmCopies = 0;
        DRVDEVMODE out = good;
        out.dm.dmCopies = 77;
        c.edit(in, out);
        const DRVDEVMODE before = out;
        // Without model data the call returns ERROR_INVALID_DATA; the size rows return
        // ERROR_INVALID_PARAMETER.
        EXPECT_EQ(SpcDevmodeService(c.withModel ? model.get() : nullptr, &in, &out, 2), c.code);
        EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0);
    }
    // In mode 2 a null input or a null output is refused, unlike mode 1, where Defaults passes no
    // input.
    DRVDEVMODE out = good;
    EXPECT_EQ(SpcDevmodeService(model.get(), nullptr, &out, 2), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SpcDevmodeService(model.get(), &good, nullptr, 2), ERROR_INVALID_PARAMETER);
}

TEST(CheckPaperSize, StandardCustomAndLongPapers)
{
    // Results in the rows: 1 for a standard paper of the model, 2 for an accepted custom or long
    // paper, 0 for a refused one.
    ModelData model = LoadModel(Rich());
    ModelData bare = LoadModel(Bare());
    struct Case {
        bool rich;
        SHORT id;
        SHORT width;
        SHORT length;
        int result;
    } const cases[] = {
        // clang-format off
        {true, kA4, 0, 0, 1},
        {true, kA4, 5, 5, 1},            // a standard id ignores the size
        {true, 77, 2000, 2000, 0},
        {true, 0, 2000, 2000, 0},
        {true, 256, 0, 0, 0},            // 256 without a size is looked up as a standard paper
        {true, 256, 2000, 2000, 2},
        {true, 456, 2000, 2000, 2},
        {true, 456, 0, 0, 0},
        {true, 456, 251, 1475, 2},       // both minimums less the tolerance
        {true, 456, 251, 1474, 0},
        {true, 456, 2159, 12003, 2},     // long paper's maximum length plus the tolerance
        {true, 456, 2159, 12004, 0},
        {true, 456, 2163, 9000, 0},      // too wide for long paper, too long for custom
        {false, 456, 2000, 2000, 0},     // no custom limits at all
        // clang-format on
    };
    // Limits take a tolerance of 3 tenths of a mm: custom width 254 and length 1478 accept 251 and
    // 1475, and the long-paper length 12000 accepts 12003 but not 12004.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.width << "x" << c.length);
        EXPECT_EQ(CheckPaperSize(c.rich ? model.get() : bare.get(), nullptr, c.id, c.width, c.length), c.result);
    }
}

TEST(SourceAndMedia, ListedIdsOnly)
{
    ModelData model = LoadModel(Rich());
    ModelData bare = LoadModel(Bare());
    // Sources 7 and 8 are listed directly and 20 through a source group. Bare has no groups, so 20
    // fails there, and 0 fails everywhere.
    EXPECT_EQ(IsSourceSupported(model.get(), nullptr, 7), FLAG_TRUE);
    EXPECT_EQ(IsSourceSupported(model.get(), nullptr, 20), FLAG_TRUE);
    EXPECT_EQ(IsSourceSupported(model.get(), nullptr, 21), FLAG_FALSE);
    EXPECT_EQ(IsSourceSupported(model.get(), nullptr, 0), FLAG_FALSE);
    EXPECT_EQ(IsSourceSupported(bare.get(), nullptr, 20), FLAG_FALSE);  // no source groups
    // Media 3 and 4 are Rich's. Bare has no media list, so every id fails there.
    EXPECT_EQ(IsMediaSupported(model.get(), nullptr, 3), FLAG_TRUE);
    EXPECT_EQ(IsMediaSupported(model.get(), nullptr, 5), FLAG_FALSE);
    EXPECT_EQ(IsMediaSupported(model.get(), nullptr, 0), FLAG_FALSE);
    EXPECT_EQ(IsMediaSupported(bare.get(), nullptr, 3), FLAG_FALSE);  // no media list
}

}  // namespace
