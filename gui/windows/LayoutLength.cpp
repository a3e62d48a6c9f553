/*
 * Works out the largest gutter or overlap a model allows, builds the spin button and range label
 * over that bound, and converts between a spin value and the integer stored in the settings
 * record. ModelMax reads the model's booklet or poster record, and GetLayoutLengthMax turns that
 * into millimetres or inches. ShowLayoutLength and ReadLayoutLength move a stored value through
 * the CMMInch converter to and from the spin.
 */
#include "gui/windows/LayoutLength.h"

#include "core/model/SpcFixedAnswers.h"
#include "core/model/SpcIds.h"
#include "core/printerinfo/MMInch.h"
#include "core/printerinfo/PrinterInfo.h"
#include "gui/windows/MainWin.h"
#include "core/dialog/DialogInfo.h"
#include "gui/widgets/xEntry.h"
#include "gui/widgets/xLabel.h"
#include "gui/windows/WindowSupport.h"

#include <cmath>

namespace {

constexpr double kDefaultMaxMM = 50.0;
constexpr double kDefaultMaxInch = 2.0;
constexpr LONG kLengthView = 3;
constexpr SHORT kMaxStored = 32767;

// The model's largest length in its stored units (0.1 mm or 0.01 inch); 0 when it gives none.
SHORT ModelMax(const tagMODELHANDLE* pHandle, LayoutLength which, bool bMM)
{
    if (which == LayoutLength::Gutter) {
        CPrinterInfo info(pHandle, SPCID_BOOKLET, 0, kLengthView);
        const tagBOOKLETUNIT* pRec = info.First<tagBOOKLETUNIT>();
        // Tenths of a millimetre or hundredths of an inch, by unit; a model with no record gives
        // 0.
        return pRec == nullptr ? 0 : bMM ? pRec->sMaxTenthsMm : pRec->sMaxHundredths;
    }
    CPrinterInfo info(pHandle, SPCID_POSTER, 0, kLengthView);
    const tagPOSTERUNIT* pRec = info.First<tagPOSTERUNIT>();
    return pRec == nullptr ? 0 : bMM ? pRec->sMaxTenthsMm : pRec->sMaxHundredths;
}

}  // namespace

double GetLayoutLengthMax(const tagMODELHANDLE* pHandle, LayoutLength which, bool bMM)
{
    const SHORT sMax = pHandle != nullptr ? ModelMax(pHandle, which, bMM) : 0;
    if (sMax <= 0) {
        return bMM ? kDefaultMaxMM : kDefaultMaxInch;
    }
    // Example: 150 tenths is 15.0 mm, and 75 hundredths is 0.75 inch.
    return bMM ? sMax / 10.0 : sMax / 100.0;
}

xSpinButton* CreateLayoutLengthSpin(xWidget* pOwner, int nID, bool bMM, double dMax)
{
    // A negative maximum gives the range 0 to 0.
    auto* pSpin = new xSpinButton(pOwner, nID, bMM ? 0 : 1, 0.0, dMax > 0.0 ? dMax : 0.0, bMM ? 1.0 : 0.1);
    pSpin->SetMaxLength(3);
    return pSpin;
}

double GetLoadedLayoutLengthMax(LayoutLength which, bool bMM)
{
    const tagDIALOGINFO* pInfo = LoadedDialogInfo();
    return GetLayoutLengthMax(pInfo != nullptr ? &pInfo->mh : nullptr, which, bMM);
}

gchar* FormatLayoutLengthRange(bool bMM, double dMax)
{
    // The looked-up format has the same conversions as the program's own text.
    if (bMM) {
        // The millimetre bound is truncated for the label, so 15.9 mm shows as 15.
        return g_strdup_printf(UiText(0, 4551), 0, static_cast<int>(dMax));
    }
    return g_strdup_printf(UiText(0, 4552), 0.0, dMax);
}

xLabel* NewLayoutLengthRangeLabel(xWidget* pOwner, bool bMM, double dMax)
{
    gchar* pszRange = FormatLayoutLengthRange(bMM, dMax);
    xLabel* pLabel = NewFieldLabel(pszRange, pOwner);
    g_free(pszRange);
    return pLabel;
}

void ShowLayoutLength(xSpinButton* pSpin, CMMInch* pConv, bool bMM, SHORT sStored)
{
    // The converter is set from the stored units first, and the spin then shows its length in the
    // chosen unit.
    pConv->SetDots(sStored, true);
    pSpin->SetValue(pConv->GetLength(bMM));
}

SHORT LayoutLengthToUnits(SHORT sUnit, bool bMM, double dLength)
{
    const double dUnit = sUnit > 0 ? sUnit : 600;
    // Adding 0.5 before floor rounds to nearest: 50 mm at 1200 is 2362.2, stored as 2362.
    const double dUnits = std::floor((bMM ? dLength * dUnit / kMillimetresPerInch : dLength * dUnit) + 0.5);
    // Written as a negated test, so a NaN gives 0 just as zero or a negative does.
    if (!(dUnits > 0.0)) {
        return 0;
    }
    // Example: 60 inches at 600 is 36000, held to 32767.
    return dUnits >= kMaxStored ? kMaxStored : static_cast<SHORT>(dUnits);
}

SHORT ReadLayoutLength(xSpinButton* pSpin, CMMInch* pConv, bool bMM, SHORT sUnit)
{
    const double dValue = pSpin->GetValue();
    pConv->SetLength(bMM, true, dValue);
    const SHORT sStored = LayoutLengthToUnits(sUnit, bMM, dValue);
    // The converter is given the stored, rounded units, so it matches what the record now holds.
    pConv->SetDots(sStored, false);
    return sStored;
}
