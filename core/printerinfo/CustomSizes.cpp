/*
 * Classifies and bounds custom paper sizes using the limit records of the custom-size
 * capabilities. Each function queries the model handle through a CPrinterInfo and reads its first
 * tagCUSTOMLIMITS record, treating a missing record as "no limit known." Sizes given as doubles
 * are first turned into the limit unit by ToLimitUnits, and then checked against the metric or dot
 * columns of the record. Standard papers are compared only in dots, and the reported maximum is
 * only in millimetres.
 */
#include "core/printerinfo/CustomSizes.h"

#include "core/model/SpcIds.h"
#include "core/model/SpcPaperAnswers.h"
#include "core/printerinfo/PaperIds.h"
#include "core/printerinfo/PaperLookup.h"
#include "core/printerinfo/PrinterInfo.h"

#include <cmath>
#include <cstdint>

namespace {

// A side in the unit of the limits: 0.1 mm from millimetres, 1/600 inch from inches, the integer
// part held to the 32-bit range so that a huge or broken input cannot wrap into the limits.
int32_t ToLimitUnits(bool bMetric, double dSide)
{
    // For example, 210.0 mm becomes 2100 and 8.5 inches becomes 5100; the cast below truncates
    // toward zero, so 8.4999 inches gives 5099.
    const double scaled = dSide * (bMetric ? 10.0 : 600.0);
    // A NaN compares false with both limits below and would make the cast undefined, so it is
    // mapped to 0 first.
    if (std::isnan(scaled)) {
        return 0;
    }
    if (scaled >= static_cast<double>(INT32_MAX)) {
        return INT32_MAX;
    }
    if (scaled <= static_cast<double>(INT32_MIN)) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(scaled);
}

bool Inside(const tagCUSTOMLIMITS& limits, bool bMetric, int32_t width, int32_t length)
{
    const int32_t maxW = limits.sLimits[bMetric ? SPC_CUSTOM_MAX_WIDTH_MM : SPC_CUSTOM_MAX_WIDTH_DOTS];
    const int32_t maxL = limits.sLimits[bMetric ? SPC_CUSTOM_MAX_LENGTH_MM : SPC_CUSTOM_MAX_LENGTH_DOTS];
    const int32_t minW = limits.sLimits[bMetric ? SPC_CUSTOM_MIN_WIDTH_MM : SPC_CUSTOM_MIN_WIDTH_DOTS];
    const int32_t minL = limits.sLimits[bMetric ? SPC_CUSTOM_MIN_LENGTH_MM : SPC_CUSTOM_MIN_LENGTH_DOTS];
    // Both ends are inclusive, so a side exactly equal to a maximum or minimum still counts as
    // inside.
    return maxW >= width && width >= minW && maxL >= length && length >= minL;
}

}  // namespace

SHORT ClassifyCustomSize(const tagMODELHANDLE* pHandle, bool bMetric, double dWidth, double dLength)
{
    const int32_t width = ToLimitUnits(bMetric, dWidth);
    const int32_t length = ToLimitUnits(bMetric, dLength);
    CPrinterInfo class1(pHandle, SPCID_CUSTOMCLASS1, 0, 1);
    const tagCUSTOMLIMITS* limits1 = class1.First<tagCUSTOMLIMITS>();
    // Class 1 is tried first, so a size that fits both classes is reported as class 1; if neither
    // record exists or neither fits, the plain custom class is returned.
    if (limits1 != nullptr && Inside(*limits1, bMetric, width, length)) {
        return kPaperClassCustom1;
    }
    CPrinterInfo class2(pHandle, SPCID_CUSTOMCLASS2, 0, 1);
    const tagCUSTOMLIMITS* limits2 = class2.First<tagCUSTOMLIMITS>();
    if (limits2 != nullptr && Inside(*limits2, bMetric, width, length)) {
        return kPaperClassCustom2;
    }
    return kPaperClassCustom;
}

WORD IsPaperTooLarge(const tagMODELHANDLE* pHandle, SHORT sPaperId)
{
    // Papers at or above the first user id are never reported too large, and no limits are read
    // for them.
    if (sPaperId >= kFirstUserPaperId) {
        return FLAG_FALSE;
    }
    CPrinterInfo custom(pHandle, SPCID_CUSTOMSIZE, 0, 1);
    const tagCUSTOMLIMITS* limits = custom.First<tagCUSTOMLIMITS>();
    tagPAPERINFO paper;
    // Without a custom-size record or the paper's own info, the answer is "not too large."
    if (limits == nullptr || !GetPaperInfo(pHandle, nullptr, sPaperId, &paper)) {
        return FLAG_FALSE;
    }
    if (paper.sWidthDots <= limits->sLimits[SPC_CUSTOM_MAX_WIDTH_DOTS] &&
        paper.sLengthDots <= limits->sLimits[SPC_CUSTOM_MAX_LENGTH_DOTS]) {
        return FLAG_FALSE;
    }
    CPrinterInfo longPaper(pHandle, SPCID_CUSTOMLONG, 0, 1);
    const tagCUSTOMLIMITS* longLimits = longPaper.First<tagCUSTOMLIMITS>();
    // A paper over the custom-size maximum is still accepted when it fits the long-paper maximum;
    // only a paper over both is too large.
    if (longLimits != nullptr && paper.sWidthDots <= longLimits->sLimits[SPC_CUSTOM_MAX_WIDTH_DOTS] &&
        paper.sLengthDots <= longLimits->sLimits[SPC_CUSTOM_MAX_LENGTH_DOTS]) {
        return FLAG_FALSE;
    }
    return FLAG_TRUE;
}

WORD IsLongPaper(const tagMODELHANDLE* pHandle, bool bMetric, double dWidth, double dLength)
{
    CPrinterInfo longPaper(pHandle, SPCID_CUSTOMLONG, 0, 1);
    CPrinterInfo custom(pHandle, SPCID_CUSTOMSIZE, 0, 1);
    const tagCUSTOMLIMITS* longLimits = longPaper.First<tagCUSTOMLIMITS>();
    const tagCUSTOMLIMITS* limits = custom.First<tagCUSTOMLIMITS>();
    // Both records must exist, although only the custom-size record's maximum length is used
    // below.
    if (longLimits == nullptr || limits == nullptr) {
        return FLAG_FALSE;
    }
    const int32_t width = ToLimitUnits(bMetric, dWidth);
    const int32_t length = ToLimitUnits(bMetric, dLength);
    // Only the longer side matters: in 0.1 mm units, width 3000 with length 2000 compares 3000
    // against the maximum length.
    const int32_t longer = width > length ? width : length;
    const int32_t maxLength = limits->sLimits[bMetric ? SPC_CUSTOM_MAX_LENGTH_MM : SPC_CUSTOM_MAX_LENGTH_DOTS];
    return longer > maxLength ? FLAG_TRUE : FLAG_FALSE;
}

WORD GetCustomSizeMaximum(const tagMODELHANDLE* pHandle, SHORT* psMaxWidth, SHORT* psMaxLength, bool bLongPaper)
{
    if (psMaxWidth == nullptr || psMaxLength == nullptr) {
        // The outputs are left untouched whenever FLAG_FALSE is returned, both here and when no
        // record is found.
        return FLAG_FALSE;
    }
    bool found = false;
    CPrinterInfo custom(pHandle, SPCID_CUSTOMSIZE, 0, 1);
    if (const tagCUSTOMLIMITS* limits = custom.First<tagCUSTOMLIMITS>()) {
        *psMaxWidth = limits->sLimits[SPC_CUSTOM_MAX_WIDTH_MM];
        *psMaxLength = limits->sLimits[SPC_CUSTOM_MAX_LENGTH_MM];
        found = true;
    }
    if (bLongPaper) {
        CPrinterInfo longPaper(pHandle, SPCID_CUSTOMLONG, 0, 1);
        if (const tagCUSTOMLIMITS* longLimits = longPaper.First<tagCUSTOMLIMITS>()) {
            // With long paper, each side takes the larger of the two records' maxima
            // independently; without a custom-size record, the long-paper record alone sets both
            // sides.
            if (!found || longLimits->sLimits[SPC_CUSTOM_MAX_WIDTH_MM] > *psMaxWidth) {
                *psMaxWidth = longLimits->sLimits[SPC_CUSTOM_MAX_WIDTH_MM];
            }
            if (!found || longLimits->sLimits[SPC_CUSTOM_MAX_LENGTH_MM] > *psMaxLength) {
                *psMaxLength = longLimits->sLimits[SPC_CUSTOM_MAX_LENGTH_MM];
            }
            found = true;
        }
    }
    return found ? FLAG_TRUE : FLAG_FALSE;
}
