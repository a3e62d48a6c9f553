// The private-field step of the revise pipeline.
#include "core/dialog/RevisePrivate.h"

#include "core/model/SpcIds.h"
#include "core/model/SpcFixedAnswers.h"
#include "core/model/SpcPaperAnswers.h"
#include "core/printerinfo/LayoutRules.h"
#include "core/printerinfo/MMInch.h"
#include "core/printerinfo/PaperLookup.h"
#include "core/printerinfo/PrinterInfo.h"
#include "core/printerinfo/ZoomRange.h"
#include "core/settings/DevMode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// This bit of the model's capability-620 flag word makes defaults start with watermark layer 1.
constexpr DWORD kWatermarkLayerFlag = 0x400;
// Largest binding margins without the model's own: 50 mm and 2 inches.
constexpr LONG kDefaultMetricLimit = 500;  // 0.1 mm
constexpr LONG kDefaultInchLimit = 200;    // 1/100 inch
// The source given to both covers when defaults are built.
constexpr SHORT kCoverSourceDefault = 4;
// The sort mapping at the end of bRevisePrivateDevmode needs both this dmFields bit and the sort
// bit of dmFieldsExtra1.
constexpr DWORD kCollateBit = 0x8000;
constexpr DWORD kSortBit = 0x100000;

// The model's duplex margins (capability 25 view 4): default in inches at 0, largest in inches at 2,
// default in millimetres at 4, largest in millimetres at 6 (1/100 inch, 0.1 mm).
bool GetDuplexMargins(const tagMODELHANDLE* pHandle, tagDUPLEXMARGINS* pMargins)
{
    // Reads view 4 of the duplex capability. Returning false leaves pMargins untouched, so callers
    // preset it.
    CPrinterInfo info(pHandle, SPCID_DUPLEX, 0, 4);
    const tagDUPLEXMARGINS* pRecord = info.First<tagDUPLEXMARGINS>();
    if (pRecord == nullptr)
        return false;
    *pMargins = *pRecord;
    return true;
}

LONG LayoutDpi(const DRVDEVMODE* pdm)
{
    // A layout unit below 1 falls back to kFallbackDpi, so margin limits are never computed from 0
    // or a negative unit.
    return pdm->priv.dmUnitOfLayout < 1 ? kFallbackDpi : pdm->priv.dmUnitOfLayout;
}

bool IsMetric(const DRVDEVMODE* pdm)
{
    return (pdm->priv.dmMetric & DMMETRIC_MM) != 0;
}

// The model's default binding margin in the record's layout unit, within [0, limit].
WORD DefaultDuplexMargin(const tagMODELHANDLE* pHandle, const DRVDEVMODE* pdm)
{
    // Zeroed so that a model without a margin record gives a default of 0 dots.
    tagDUPLEXMARGINS margins{};
    GetDuplexMargins(pHandle, &margins);
    const bool metric = IsMetric(pdm);
    CMMInch length;
    length.SetDpi(static_cast<SHORT>(LayoutDpi(pdm)));
    length.SetLength(metric, true, metric ? margins.sWords[2] / 10.0 : margins.sWords[0] / 100.0);
    // Clamped to the same limit that revise mode applies to a stored margin.
    const LONG dots = std::clamp<LONG>(length.GetDots(), 0, GetDuplexMarginLimit(pHandle, pdm));
    return static_cast<WORD>(dots);
}

// The six switches at +24..+34 of the colour-control block: even slots default to 0, odd to 1.
void ReviseColorSwitches(CLRCTRL& clr, int mode)
{
    // Words are moved with memcpy so no WORD pointer is formed into the block. For example, when
    // revising, a value of 5 at +24 becomes 0 and 7 at +26 becomes 1, while values 0 and 1 stay.
    // Building defaults resets all six to 0, 1, 0, 1, 0, 1.
    BYTE* base = reinterpret_cast<BYTE*>(&clr);
    for (size_t at = 24, slot = 0; at <= 34; at += 2, ++slot) {
        const WORD fallback = (slot % 2 == 0) ? 0 : 1;
        WORD value;
        memcpy(&value, base + at, sizeof value);
        if (mode == REVISE_MODE_DEFAULTS || value > 1)
            value = fallback;
        memcpy(base + at, &value, sizeof value);
    }
}

bool IsKnownFinisher(WORD finisher)
{
    static const WORD kFinishers[] = {0, 1, 2, 0x101, 0x102, 0x201, 0x202, 0x301, 0x302, 0x303};
    return std::find(std::begin(kFinishers), std::end(kFinishers), finisher) != std::end(kFinishers);
}

}  // namespace

// Gives the largest binding margin in dots of the record's layout unit. Without a model record, an
// inch record at 600 dpi gets 600 * 200 / 100 = 1200 dots; metric limits are rounded to nearest.
// The clamp to 0..0xFFFF keeps the result within the WORD margin field.
LONG GetDuplexMarginLimit(const tagMODELHANDLE* pHandle, const DRVDEVMODE* pdm)
{
    LONG metricLimit = kDefaultMetricLimit;
    LONG inchLimit = kDefaultInchLimit;
    tagDUPLEXMARGINS margins;
    if (GetDuplexMargins(pHandle, &margins)) {
        metricLimit = margins.sWords[3];
        inchLimit = margins.sWords[1];
    }
    const long long dpi = LayoutDpi(pdm);
    long long limit =
        IsMetric(pdm)
            ? static_cast<long long>(std::floor(dpi * metricLimit / static_cast<double>(kTenthsMmPerInch) + 0.5))
            : dpi * inchLimit / 100;
    return static_cast<LONG>(std::clamp<long long>(limit, 0, 0xFFFF));
}

SHORT bRevisePrivateDevmode(const tagREVISEINFO* pInfo, DRVDEVMODE* pdm, int mode)
{
    if (pInfo == nullptr || pInfo->pModelHandle == nullptr || pdm == nullptr)
        return 0;
    const tagMODELHANDLE* mh = pInfo->pModelHandle;
    DEVMODE& pub = pdm->dm;
    PRIVDM& priv = pdm->priv;

    // Both bits are set on every pass, whatever the mode.
    priv.dmUseDeptCode |= 2;
    priv.dmExtraFlag |= 1;

    if (mode == REVISE_MODE_REVISE) {
        // A margin stored by an older program may read as negative; it means none.
        const LONG margin = static_cast<SHORT>(priv.dmDuplexMargin);
        priv.dmDuplexMargin = static_cast<WORD>(std::clamp<LONG>(margin, 0, GetDuplexMarginLimit(mh, pdm)));
    }

    // The output paper is settled before the zoom range is read, because the range is looked up
    // from the record as revised so far.
    ReplaceUnsupportedOutputPaper(mh, pInfo->pUserPaper, pdm);
    SyncOutputPaperMode(pdm);
    NormalisePosterTiles(pdm);

    SHORT zoomMin = 100;
    SHORT zoomMax = 100;
    // The scale is clamped only when the model gives a range; otherwise it is left as it is.
    if (GetZoomRange(mh, pInfo->pUserPaper, pdm, pub.dmPrintQuality, &zoomMin, &zoomMax))
        ClampScaleTo(pdm, zoomMin, zoomMax);

    // A cover with no media of its own takes the main media type.
    if (priv.dmFrontCoverMedia == 0)
        priv.dmFrontCoverMedia = pub.dmMediaType;
    if (priv.dmBackCoverMedia == 0)
        priv.dmBackCoverMedia = pub.dmMediaType;

    if (mode == REVISE_MODE_DEFAULTS) {
        priv.dmFrontCoverSource = kCoverSourceDefault;
        priv.dmBackCoverSource = kCoverSourceDefault;
        priv.dmWord362 = 0;
        // Layer 0 unless the model's flag word has kWatermarkLayerFlag.
        priv.dmWMInfo.wLayer = 0;
        CPrinterInfo watermark(mh, SPCID_OPTIONBITS620, 0, 1);
        const tagFLAGWORD* pFlags = watermark.First<tagFLAGWORD>();
        if (pFlags != nullptr && (pFlags->dwFlags & kWatermarkLayerFlag) != 0)
            priv.dmWMInfo.wLayer = 1;
    }

    // Unknown finisher, staple and punch values fall back to 0.
    if (!IsKnownFinisher(priv.dmFinisher))
        priv.dmFinisher = 0;
    if (priv.dmStaple > 6)
        priv.dmStaple = 0;
    if (priv.dmPunch > 3)
        priv.dmPunch = 0;

    // A colour outside 1..3 becomes 2. Colour management is on only for colour 1, and the print
    // style and ICM method are forced on every pass.
    if (priv.dmColor < 1 || priv.dmColor > 3)
        priv.dmColor = 2;
    priv.dmPrintStyle = 0;
    priv.dmColorManagement = priv.dmColor == 1 ? 1 : 0;
    pub.dmICMMethod = 1;
    if (priv.dmClrCtrl.wType == 0 || priv.dmClrCtrl.wType > 3)
        priv.dmClrCtrl.wType = 1;
    ReviseColorSwitches(priv.dmClrCtrl, mode);

    // Duplex 1 clears the extra-flag bit set at the start of the step.
    if (pub.dmDuplex == 1)
        priv.dmExtraFlag &= ~1u;

    // Defaults mode fills in the model's margin only when the record has none; a margin already
    // set is kept.
    if (mode == REVISE_MODE_DEFAULTS && priv.dmDuplexMargin == 0)
        priv.dmDuplexMargin = DefaultDuplexMargin(mh, pdm);

    // With both the collate and sort bits set, sort 3 becomes 2, 5 becomes 4 and 1 becomes 0.
    // Other values, and records missing either bit, keep their sort.
    if ((pub.dmFields & kCollateBit) != 0 && (priv.dmFieldsExtra1 & kSortBit) != 0) {
        if (priv.dmSort == 3)
            priv.dmSort = 2;
        else if (priv.dmSort == 5)
            priv.dmSort = 4;
        else if (priv.dmSort == 1)
            priv.dmSort = 0;
    }
    // Returns -1 whenever the arguments are present; 0 only for a missing context, handle or
    // record.
    return -1;
}
