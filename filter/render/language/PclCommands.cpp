/*
 * Writes the PCL job and page commands. PclBeginJob adds PJL lines for toner saving and color
 * mode. PclSetupJob writes the job header with resolution, copies and duplex code, and ends by
 * calling ForgetPageHeaderValues on the context. PclBeginPage compares the options with the
 * source, media type and paper values kept in the context and sends each command only when its
 * value differs, then updates the context. Orientation, binding shift, frame size and the fixed
 * raster settings are sent on every page. Form feed closes each page, and the PJL universal exit
 * closes the job.
 */
#include "filter/render/language/PclCommands.h"

#include "core/printerinfo/MMInch.h"
#include "core/settings/DevMode.h"
#include "filter/render/language/PrinterLookups.h"
#include "filter/render/RenderContext.h"
#include "filter/render/RenderOptions.h"
#include "filter/render/Renderer.h"

#include <cstdint>

namespace {

// Sizes of the headers go out in decipoints (720 a inch).
constexpr int64_t kDecipointsPerInch = 720;

// A single value serves both axes, and the setup header sends it twice. Quality 4 gives 1200 and
// quality 1 gives 300.
LONG Resolution(SHORT quality)
{
    switch (quality) {
    case 4:
        return 1200;
    case 1:
        return 300;
    default:
        return 600;  // quality 3 and any other
    }
}

// The page's resolution as the divisor of dots to decipoints; a record without one counts as
// the fallback resolution.
int64_t DotsPerInch(const DRVDEVMODE* settings)
{
    // Zero or negative dmPrintQuality, such as the negative DEVMODE quality constants, takes the
    // fallback, so the divisions in PclBeginPage never divide by zero.
    return settings->dm.dmPrintQuality > 0 ? settings->dm.dmPrintQuality : kFallbackResolution;
}

}  // namespace

WORD PclBeginJob(const DRVDEVMODE* settings, tagRENDERCONTEXT* context, const tagRENDEROPTIONS* options)
{
    tagOUTPUTBUFFER* out = StartCommandOutput(context, settings, options);
    if (out == nullptr) {
        return FLAG_FALSE;
    }
    // Both the model capability and the toner-save bit must be set before this line is written.
    if ((options->dwCapabilityMask & RENDERCAPS_ECONOMODE) != 0 &&
        (settings->priv.dmFieldsExtra2 & DMX2_TONER_SAVE) != 0) {
        OutputBufferAppendString(out, "@PJL SET ECONOMODE=OFF\n");
    }
    // dmColor 1 selects grayscale rendering. Any other value lets the color-control record's
    // four-color flag choose between the two ROP color modes.
    if (settings->priv.dmColor == 1) {
        OutputBufferAppendString(out, "@PJL SET RENDERMODE=GRAYSCALE\n");
    } else if (settings->priv.dmClrCtrl.wFourColor != 0) {
        OutputBufferAppendString(out, "@PJL SET ROPCOLORMODE=4COLOR\r\n");
    } else {
        OutputBufferAppendString(out, "@PJL SET ROPCOLORMODE=3COLOR\r\n");
    }
    return FLAG_TRUE;
}

WORD PclSetupJob(const DRVDEVMODE* settings, tagRENDERCONTEXT* context, const tagRENDEROPTIONS* options)
{
    tagOUTPUTBUFFER* out = StartCommandOutput(context, settings, options);
    if (out == nullptr) {
        return FLAG_FALSE;
    }
    // Quality 3 maps to 600 here.
    const LONG resolution = Resolution(settings->priv.dmQuality);
    tagPRINTERDUPLEX duplex{};
    // A model without a duplex record gets printer code 0 from GetDuplexRecord's default.
    GetDuplexRecord(static_cast<SHORT>(options->wDuplex), &duplex, options);
    // With bit 0 of dwCopyFlags set, the header asks for 1 copy. Otherwise it asks for dmCopies.
    // At quality 4, the value 1200 goes into both resolution fields.
    OutputBufferPrintf(out, "\033E\033*r%dF\033&u%dD\033*t%dR\033&l%dX\033&l%dS\033*v%dN\033*v%dO", 0, resolution,
                       resolution, (options->dwCopyFlags & 0x1) != 0 ? 1 : settings->dm.dmCopies, duplex.sPrinterCode,
                       1, 1);
    ForgetPageHeaderValues(context);
    return FLAG_TRUE;
}

WORD PclBeginPage(const DRVDEVMODE* settings, tagRENDERCONTEXT* context, const tagRENDEROPTIONS* options)
{
    tagOUTPUTBUFFER* out = StartCommandOutput(context, settings, options);
    if (out == nullptr) {
        return FLAG_FALSE;
    }
    const SHORT color = settings->priv.dmColor;
    // dmColor 1 sends 1, dmColor 3 sends 128, and any other value sends 0.
    OutputBufferPrintf(out, "\033&b%dM", color == 1 ? 1 : color == 3 ? 128 : 0);
    context->sQuality = settings->priv.dmQuality;

    tagPAGEGEOMETRY geometry{};
    tagPRINTERPAPER paper{};
    GetPagePaperDots(settings, &geometry, &paper, options);
    context->lPageWidth = static_cast<LONG>(options->dwPageWidth);
    context->lPageHeight = static_cast<LONG>(options->dwPageHeight);
    // The offset is the first margin minus the second margin. The frame adds it on both sides.
    // Example: page width 4800, lMarginX 100, lSecondMarginX 80 gives offset 20 and frame width
    // 4840.
    context->lPrintOffsetX = geometry.lMarginX - geometry.lSecondMarginX;
    context->lPrintOffsetY = geometry.lMarginY - geometry.lSecondMarginY;
    const int64_t frameWidth = int64_t(context->lPageWidth) + 2 * int64_t(context->lPrintOffsetX);
    const int64_t frameHeight = int64_t(context->lPageHeight) + 2 * int64_t(context->lPrintOffsetY);

    // The source is sent only when it changes, so consecutive pages from the same tray repeat
    // nothing.
    if (options->sPaperSource != context->sPaperSource) {
        context->sPaperSource = options->sPaperSource;
        tagPRINTERSOURCE source{};
        GetSourceRecord(options->sPaperSource, &source, options);
        OutputBufferPrintf(out, "\033&l%dH", source.sPrinterCode);
    }
    if (options->sMediaType != context->sMediaType) {
        context->sMediaType = options->sMediaType;
        tagPRINTERMEDIA media{};
        GetMediaRecord(options->sMediaType, &media, options);
        // The name fills its field and may lack the terminator; the count covers the "d" before it.
        const size_t length = FieldTextLength(media.szName4, sizeof(media.szName4));
        // An empty name sends no command, but the context still records the media type, so later
        // pages do not retry it.
        if (length > 0) {
            OutputBufferPrintf(out, "\033&n%dWd%.*s", static_cast<int>(length + 1), static_cast<int>(length),
                               media.szName4);
        }
    }
    const SHORT width = static_cast<SHORT>(options->wPaperWidth);
    const SHORT length = static_cast<SHORT>(options->wPaperLength);
    const bool custom = paper.sPrinterCode == SPC_PRINTER_PAPER_CUSTOM;
    // A change of paper id resends the paper. For custom paper, a changed width or length also
    // resends it even when the id stays the same.
    if (options->sPaperSize != context->sPaperSize ||
        (custom && (width != context->sPaperWidth || length != context->sPaperLength))) {
        context->sPaperSize = options->sPaperSize;
        context->sPaperWidth = width;
        context->sPaperLength = length;
        if (custom) {
            // Sizes go from 0.1 mm to decipoints with integer division, which truncates. Custom
            // paper then sends the custom code.
            OutputBufferPrintf(out, "\033&f%di%dJ\033&l%dA",
                               static_cast<LONG>(options->wPaperWidth * kDecipointsPerInch / kTenthsMmPerInch),
                               static_cast<LONG>(options->wPaperLength * kDecipointsPerInch / kTenthsMmPerInch),
                               kPrinterPaperCodeCustomSent);
        } else {
            OutputBufferPrintf(out, "\033&l%dA", paper.sPrinterCode);
        }
    }
    // Portrait (dmOrientation 1) sends 0, and every other orientation sends 1.
    OutputBufferPrintf(out, "\033&l%dO", settings->dm.dmOrientation == 1 ? 0 : 1);
    // The binding shift goes into the same buffer after the orientation, and its result is
    // ignored.
    PclBindingShift(out, settings, context, options);
    OutputBufferPrintf(out, "\033&l%dD\033&l%dE\033*l%dO\033*l%dR\033*p%dx%dY", 6, 1, 204, 1, 0, 0);
    const int64_t dpi = DotsPerInch(settings);
    // The frame in dots becomes decipoints rounded half up. Example: 4840 dots at 600 dpi gives
    // (4840*720+300)/600 = 5808.
    OutputBufferPrintf(out, "\033*c%lldx%lldY",
                       static_cast<long long>((frameWidth * kDecipointsPerInch + dpi / 2) / dpi),
                       static_cast<long long>((frameHeight * kDecipointsPerInch + dpi / 2) / dpi));
    OutputBufferAppendString(out, "\033*c0T");
    return FLAG_TRUE;
}

WORD PclEndPage(tagRENDERCONTEXT* context, const tagRENDEROPTIONS* options)
{
    // A form feed ends each page.
    return WriteCommandText(context, options, "\f");
}

WORD PclEndJob(tagRENDERCONTEXT* context, const tagRENDEROPTIONS* options)
{
    // The PJL universal exit sequence ends the job.
    return WriteCommandText(context, options, "\033%-12345X");
}

WORD PclBindingShift(tagOUTPUTBUFFER* out, const DRVDEVMODE* settings, tagRENDERCONTEXT* context,
                     const tagRENDEROPTIONS* options)
{
    // Only a missing argument returns 0. Every skipped case below still returns 0xFFFF with
    // nothing written.
    if (out == nullptr || settings == nullptr || context == nullptr || options == nullptr) {
        return FLAG_FALSE;
    }
    const int64_t margin = options->wDuplexMargin;
    const int64_t unit = settings->priv.dmUnitOfLayout;
    const int64_t dpi = settings->dm.dmPrintQuality;
    // The shift is written only on the first page of a set, and only with a nonzero margin, a
    // nonzero layout unit and a positive dpi.
    if (options->dwPageInSet != 1 || margin == 0 || unit == 0 || dpi <= 0) {
        return FLAG_TRUE;
    }
    // The shift is the margin counted in layout units, converted to dots. Example: dpi 600, margin
    // 50, unit 100 gives 300 dots. Only duplex modes 2 and 3 use it.
    int64_t shift = dpi * margin / unit;
    if (shift <= 0 || (options->wDuplex != 2 && options->wDuplex != 3)) {
        return FLAG_TRUE;
    }
    // Reverse order flips the sign. Landscape with duplex 3 flips it again, so both together
    // cancel.
    if (options->sReverseOrder != 0) {
        shift = -shift;
    }
    if (settings->dm.dmOrientation == 2 && options->wDuplex == 3) {
        shift = -shift;
    }
    // The shift goes from dots to decipoints: 300 dots at 600 dpi give 360. Duplex 2 sends it with
    // the U command and duplex 3 with the Z command.
    const LONG decipoints = static_cast<LONG>(shift * kDecipointsPerInch / dpi);
    OutputBufferPrintf(out, options->wDuplex == 2 ? "\033&l%dU" : "\033&l%dZ", decipoints);
    return FLAG_TRUE;
}
