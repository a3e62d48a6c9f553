// Where a rendered page lies on the printer's sheet: the paper's size, printable area and margins
// from the model data, in dots of the job's resolution.
#include "core/printerinfo/MMInch.h"
#include "core/printerinfo/PaperIds.h"
#include "filter/stream/PipeStream.h"
#include "filter/stream/PageGeometry.h"

#include "core/model/SpcPaperAnswers.h"
#include "core/model/ModelAnswer.h"

#include <cstdint>
#include <cstring>

namespace {

// The units per inch of the model's paper records, used when no positive resolution record is
// present.
constexpr LONG kDefaultUnitsPerInch = 600;

// Fields of the paper answer (view 4), each a pair across and down: first pair, printable size,
// sheet size, margins; the turned sheet's values for every orientation but portrait.
struct tagGEOMETRYFIELDS {
    // Pointers to members let one code path read either the portrait block or the turned block of
    // the same record.
    SHORT tagPAPERINFO::*first[2];
    SHORT tagPAPERINFO::*printable[2];
    SHORT tagPAPERINFO::*sheet[2];
    SHORT (tagPAPERINFO::*margins)[4];
};
constexpr tagGEOMETRYFIELDS kPortraitFields = {{&tagPAPERINFO::sPrintWidthMm, &tagPAPERINFO::sPrintLengthMm},
                                               {&tagPAPERINFO::sPrintWidthDots, &tagPAPERINFO::sPrintLengthDots},
                                               {&tagPAPERINFO::sWidthDots, &tagPAPERINFO::sLengthDots},
                                               &tagPAPERINFO::sMargins};
constexpr tagGEOMETRYFIELDS kTurnedFields = {
    {&tagPAPERINFO::sTurnedPrintWidthMm, &tagPAPERINFO::sTurnedPrintLengthMm},
    {&tagPAPERINFO::sTurnedPrintWidthDots, &tagPAPERINFO::sTurnedPrintLengthDots},
    {&tagPAPERINFO::sTurnedWidthDots, &tagPAPERINFO::sTurnedLengthDots},
    &tagPAPERINFO::sTurnedMargins};

// Margins of the custom-size limits (view 1), entries of tagCUSTOMLIMITS::sLimits: left and top,
// portrait and turned.
constexpr size_t kCustomLeftPortrait = 8;
constexpr size_t kCustomTopPortrait = 9;
constexpr size_t kCustomLeftTurned = 12;
constexpr size_t kCustomTopTurned = 13;

// value x dpi / units, or -1 when the model's value is negative or the result is too large to be a
// page measure.
int64_t Scale(int64_t value, int64_t dpi, int64_t units)
{
    if (value < 0) {
        return -1;
    }
    // For example, a value of 100 at 600 dpi with 300 units gives 200. The value is a SHORT, so
    // the product stays far within 64 bits.
    int64_t result = value * dpi / units;
    // Too large counts as unplaceable, just as a negative value does; AllPlaced then rejects the
    // -1.
    return result > kMaxPnmDimension ? -1 : result;
}

bool AllPlaced(const tagPAGEGEOMETRY& g)
{
    // The sizes must be positive, and the offsets and the first pair must not be negative, so any
    // -1 from Scale fails this test.
    return g.lPrintableWidth > 0 && g.lPrintableHeight > 0 && g.lPaperWidth > 0 && g.lPaperHeight > 0 &&
           g.lLeftOffset >= 0 && g.lTopOffset >= 0 && g.lFirstX >= 0 && g.lFirstY >= 0;
}

}  // namespace

int GetPageGeometry(tagJOBINFO* pJob, SHORT sPaperId, SHORT sOrientation, tagPAGEGEOMETRY* pGeometry)
{
    // The function returns -1 on success and 0 on failure.
    if (pJob == nullptr || pGeometry == nullptr || pJob->pSpcData == nullptr) {
        return 0;
    }
    const int64_t xDpi = pJob->devmode.dm.dmPrintQuality;
    const int64_t yDpi = pJob->devmode.dm.dmYResolution;
    // Both resolutions must be positive, because they scale every measure and divide the first
    // pair of the custom path.
    if (xDpi <= 0 || yDpi <= 0) {
        return 0;
    }

    int64_t units = kDefaultUnitsPerInch;
    const ModelAnswer resolution(pJob->pSpcData, SPCID_PAPERSIZE, 0, kViewPaperResolution, sizeof(SHORT));
    // A resolution record that is absent or not positive leaves the default of 600 units per inch.
    if (resolution.Found() && resolution.Record<SHORT>() > 0) {
        units = resolution.Record<SHORT>();
    }

    // The geometry is cleared first, so fields that no path sets stay 0, even after a failure.
    std::memset(pGeometry, 0, sizeof *pGeometry);
    pGeometry->wOrientation = static_cast<WORD>(sOrientation);
    const ModelAnswer paper(pJob->pSpcData, SPCID_PAPERSIZE, sPaperId, kViewPaperInfo, sizeof(tagPAPERINFO));
    if (paper.Found()) {
        const tagPAPERINFO info = paper.Record<tagPAPERINFO>();
        // Only orientation 1 reads the portrait fields; every other value takes the turned ones.
        const tagGEOMETRYFIELDS& f = sOrientation == 1 ? kPortraitFields : kTurnedFields;
        pGeometry->wPaperId = static_cast<WORD>(sPaperId);
        pGeometry->lFirstX = static_cast<LONG>(Scale(info.*f.first[0], xDpi, units));
        pGeometry->lFirstY = static_cast<LONG>(Scale(info.*f.first[1], yDpi, units));
        pGeometry->lPrintableWidth = static_cast<LONG>(Scale(info.*f.printable[0], xDpi, units));
        pGeometry->lPrintableHeight = static_cast<LONG>(Scale(info.*f.printable[1], yDpi, units));
        pGeometry->lLeftOffset = static_cast<LONG>(Scale((info.*f.margins)[0], xDpi, units));
        pGeometry->lTopOffset = static_cast<LONG>(Scale((info.*f.margins)[1], yDpi, units));
        pGeometry->lPaperWidth = static_cast<LONG>(Scale(info.*f.sheet[0], xDpi, units));
        pGeometry->lPaperHeight = static_cast<LONG>(Scale(info.*f.sheet[1], yDpi, units));
        // The fields are written even when the result is 0.
        return AllPlaced(*pGeometry) ? -1 : 0;
    }

    // With no record for the paper id, the custom-size path is tried, and it needs both the limits
    // record and a positive size in the settings.
    const ModelAnswer custom(pJob->pSpcData, SPCID_CUSTOMSIZE, 0, kViewCustomLimits, sizeof(tagCUSTOMLIMITS));
    if (!custom.Found()) {
        return 0;
    }
    const tagCUSTOMLIMITS limits = custom.Record<tagCUSTOMLIMITS>();
    const DEVMODE& dm = pJob->devmode.dm;
    if (dm.dmPaperWidth <= 0 || dm.dmPaperLength <= 0) {
        return 0;
    }
    bool bPortrait = sOrientation == 1;
    pGeometry->wPaperId = kCustomSizePaperId;
    // Sizes in 0.1 mm to dots, rounded half up.
    int64_t paperWidth = (int64_t{dm.dmPaperWidth} * xDpi + kTenthsMmPerInch / 2) / kTenthsMmPerInch;
    int64_t paperHeight = (int64_t{dm.dmPaperLength} * yDpi + kTenthsMmPerInch / 2) / kTenthsMmPerInch;
    // The left and top margins are entries 8 and 9 of the limits for portrait, and 12 and 13
    // otherwise.
    int64_t left = Scale(limits.sLimits[bPortrait ? kCustomLeftPortrait : kCustomLeftTurned], xDpi, units);
    int64_t top = Scale(limits.sLimits[bPortrait ? kCustomTopPortrait : kCustomTopTurned], yDpi, units);
    if (paperWidth > kMaxPnmDimension || paperHeight > kMaxPnmDimension || left < 0 || top < 0) {
        return 0;
    }
    // The same margin is taken off both sides; for example, a width of 4960 dots with a left
    // margin of 100 leaves 4760.
    int64_t printableWidth = paperWidth - 2 * left;
    int64_t printableHeight = paperHeight - 2 * top;
    pGeometry->lPaperWidth = static_cast<LONG>(paperWidth);
    pGeometry->lPaperHeight = static_cast<LONG>(paperHeight);
    pGeometry->lLeftOffset = static_cast<LONG>(left);
    pGeometry->lTopOffset = static_cast<LONG>(top);
    pGeometry->lPrintableWidth = static_cast<LONG>(printableWidth);
    pGeometry->lPrintableHeight = static_cast<LONG>(printableHeight);
    // The sizes and offsets are already stored when a margin swallows the paper and the function
    // returns 0.
    if (printableWidth <= 0 || printableHeight <= 0) {
        return 0;
    }
    // The first pair is the printable size converted back to kTenthsMmPerInch units per inch,
    // truncated rather than rounded.
    pGeometry->lFirstX = static_cast<LONG>(printableWidth * kTenthsMmPerInch / xDpi);
    pGeometry->lFirstY = static_cast<LONG>(printableHeight * kTenthsMmPerInch / yDpi);
    return -1;
}
