// Booklet: two pages per sheet side, each turned by 90 degrees, in the order that gives a folded
// booklet (or a stack of booklets of a fixed number of sheets) when the sheets are printed on both
// sides.
#include "filter/pagepass/PageLayoutBooklet.h"

#include "core/model/SpcPaperAnswers.h"
#include "core/settings/DevMode.h"
#include "filter/pagepass/PageLayoutTransform.h"
#include "filter/pagepass/PagePassIo.h"
#include "filter/pagepass/PagePassRun.h"

#include "filter/log/FilterLog.h"
#include "filter/pagepass/SettingsRecord.h"

#include <algorithm>

namespace {

// Rounds a positive quotient up, so a part-filled sheet counts as a whole one: CeilDiv(5, 4) is 2.
// When a is 0 the result is 0.
int CeilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

// Sheets per booklet: the setting when it is one the printer folds, else one booklet for all.
int BookletUnit(const tagJOBINFO* pJob, int iPageCount)
{
    // A unit of 1, 2, 4 or 8 is kept as it is. Any other unit gives one booklet that takes every
    // page, with at least one sheet: 10 pages give CeilDiv(10, 4) = 3 sheets.
    const SHORT unit = pJob->devmode.priv.dmBookletUnit;
    if (unit == 1 || unit == 2 || unit == 4 || unit == 8) {
        return unit;
    }
    return std::max(1, CeilDiv(iPageCount, 4));
}

// Each full booklet takes 2 * unit sides. The pages left over are rounded up to whole sheets of
// two sides each. With unit 2 and 10 pages: 2 * 2 * 1 + 2 * CeilDiv(2, 4) = 6 sides.
int BookletSides(int iUnit, int iPageCount)
{
    const int perBooklet = 4 * iUnit;
    return 2 * iUnit * (iPageCount / perBooklet) + 2 * CeilDiv(iPageCount % perBooklet, 4);
}

}  // namespace

// iSide counts from 1 and iHalf is 0 or 1. The result is a zero-based page index; any value of
// iPageCount or more means that half stays blank, which is also what invalid input returns.
int BookletPageIndex(int iBinding, int iUnit, int iPageCount, int iSide, int iHalf)
{
    if (iUnit <= 0 || iSide <= 0 || iPageCount <= 0) {
        return iPageCount;
    }
    const int perBooklet = 4 * iUnit;
    // Sheets of the booklet this side belongs to: the last booklet may be short.
    int sheets = iUnit;
    // Full booklets cover perBooklet * count / 2 sides. A later side belongs to the short last
    // booklet. With unit 2 and 10 pages, side 5 gives 8 < 10, so that booklet has CeilDiv(2, 4) =
    // 1 sheet.
    if (perBooklet * (iPageCount / perBooklet) < 2 * iSide) {
        sheets = CeilDiv(iPageCount % perBooklet, 4);
    }
    if (sheets <= 0) {
        return iPageCount;
    }

    int half = iHalf;
    // Binding 1 exchanges the two halves of every side. Together with the page order this mirrors
    // the booklet.
    if (iBinding == 1) {
        half = 1 - half;
    }

    // On odd sides half 0, and on even sides half 1, counts forward from the booklet's first page;
    // the other half counts back from its last. For one sheet and binding 0: side 1 gets indices 0
    // and 3, and side 2 gets 2 and 1.
    const int g = iSide - 1;
    const int base = perBooklet * (g / (2 * iUnit));
    const int pos = (g % (2 * iUnit)) % (2 * sheets);
    const bool oddSide = (iSide % 2) == 1;
    const bool front = (oddSide && half == 0) || (!oddSide && half == 1);
    return front ? base + pos : base + 4 * sheets - pos - 1;
}

// Clears the transform first. Returns 0 when the layout unit is 0, the sizes are unusable or the
// scale is not positive; the caller then places the page unscaled.
int BookletHalfTransform(tagJOBINFO* pJob, tagDOCSTATE* pDoc, int iHalf, tagPAGETRANSFORM* pTransform)
{
    *pTransform = tagPAGETRANSFORM{};
    const PRIVDM& p = pJob->devmode.priv;
    if (p.dmUnitOfLayout == 0) {
        return 0;
    }
    const ppd_size_t& in = pDoc->inputSize;
    const ppd_size_t& out = pDoc->outputSize;
    tagLAYOUTSIZES sizes;
    if (!GetLayoutSizes(pDoc, &sizes)) {
        return 0;
    }
    const double W = sizes.dOutWidth, H = sizes.dOutHeight, w = sizes.dInWidth, h = sizes.dInHeight;

    // dmGutter is in 1/dmUnitOfLayout inch and becomes points here: 254 at unit 2540 is 7.2.
    const double g = p.dmGutter * 72.0 / p.dmUnitOfLayout;
    // Two rotated pages must share the output height less a gutter on each side of the middle, and
    // each must fit the output width. For output 576 x 756, input 576 x 756 and no gutter: a =
    // 0.656 and c = 0.762, so s = 0.65.
    const double a = (H - 2.0 * g) / 2.0 / w;
    const double c = W / h;
    const double s = CutToHundredths(a < c ? a : c);
    if (!(s > 0)) {
        return 0;
    }

    pTransform->fScaleX = pTransform->fScaleY = static_cast<float>(s);
    pTransform->iRotate = 90;
    // After a 90 degree turn the page's height extends to the left of the origin. Adding in.length
    // * s centres it across the sheet.
    pTransform->fTranslateX = static_cast<float>((out.width - in.length * s) / 2.0 + in.length * s);
    if (iHalf == 0) {
        // Half 0 is placed below the middle of the sheet and half 1 above it, each kept g away
        // from it and moved by the scaled left margin.
        pTransform->fTranslateY = static_cast<float>(out.length / 2.0 - in.width * s - g + in.left * s);
    } else {
        pTransform->fTranslateY = static_cast<float>(out.length / 2.0 + g - in.left * s);
    }
    return 1;
}

void RunBooklet(tagJOBINFO* pJob, tagDOCSTATE* pDoc)
{
    DEVMODE& dm = pJob->devmode.dm;
    PRIVDM& p = pJob->devmode.priv;
    const int pageCount = static_cast<int>(pDoc->pages.size());
    int copySets = DriverCopySets(pJob);
    const int unit = BookletUnit(pJob, pageCount);
    int sides = BookletSides(unit, pageCount);

    // Trailing sides whose two halves are both blank are dropped, but at least one side always
    // stays.
    if (pJob->dwDuplexCaps & SPC_DUPLEX_CLOSES_ODD_SET) {
        // The printer fills a missing back side itself: trailing empty sides are not sent.
        while (sides > 1 && BookletPageIndex(p.dmBookletBinding, unit, pageCount, sides, 0) >= pageCount &&
               BookletPageIndex(p.dmBookletBinding, unit, pageCount, sides, 1) >= pageCount) {
            --sides;
        }
    }
    // A single page printed with collated copies: duplex is set to 1, collation is cleared and a
    // fit or no layout is used. Only one set of one side is written.
    if (pageCount == 1 && dm.dmCopies > 1 && dm.dmCollate == 1) {
        dm.dmDuplex = 1;
        dm.dmCollate = 0;
        p.dmLayoutPrint = p.dmOutputPaperSize != 0 ? DMLAYOUT_FIT : DMLAYOUT_NONE;
        copySets = 1;
        sides = 1;
    }

    // The settings record must carry the side count, so it is written only after the count is
    // final.
    p.dmTotalPages = static_cast<DWORD>(sides);
    WriteSettingsRecord(pJob, pDoc->io.iSettingsFd);

    for (int set = 0; set < copySets && !pDoc->bFeedFailed; ++set) {
        for (int side = 1; side <= sides && !pDoc->bFeedFailed; ++side) {
            pDoc->iOutputPages = side;
            LogDebug("do booklet: page %d, copies %d\n", side, set + 1);
            // The label is the side number, and the ordinal runs on across sets: with 6 sides,
            // side 2 of set 2 is 8.
            PrintfTo(pJob, pDoc, DocTarget::Document, "%%%%Page: (%d) %d\n", side, side + set * sides);
            for (int half = 0; half < 2; ++half) {
                const int index = BookletPageIndex(p.dmBookletBinding, unit, pageCount, side, half);
                if (index < 0 || index >= pageCount) {
                    continue;
                }
                tagPAGETRANSFORM transform;
                // When no transform can be computed, the page is still written, inside gsave but
                // unscaled.
                const bool placed = BookletHalfTransform(pJob, pDoc, half, &transform) != 0;
                EmitStoredPage(pJob, pDoc, pDoc->pages[static_cast<size_t>(index)], true,
                               placed ? &transform : nullptr);
            }
            DocPuts(pJob, pDoc, "ORVshowpage\n");
        }
    }
}
