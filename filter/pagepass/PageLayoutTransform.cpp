// One page per sheet, scaled and moved: zoom with its nine alignments, fit to the output paper and
// the scaling of pages per sheet (the printer itself places the pages on the sheet).
#include "filter/pagepass/PageLayoutTransform.h"

#include "core/settings/DevMode.h"
#include "filter/pagepass/PagePassIo.h"
#include "filter/pagepass/PagePassStore.h"

#include <algorithm>
#include <cmath>

namespace {

// Printable width and height (right - left, bottom - top in the top-down convention).
double PrintableWidth(const ppd_size_t& size)
{
    return static_cast<double>(size.right) - size.left;
}
double PrintableHeight(const ppd_size_t& size)
{
    return static_cast<double>(size.bottom) - size.top;
}

// Rejects NaN, infinity, zero and negative values, so that ratios taken from these sizes stay
// finite.
bool Positive(double value)
{
    return std::isfinite(value) && value > 0.0;
}

}  // namespace

// The small bias keeps a value such as 0.9, which binary floating point holds as 0.8999..., at 0.9
// instead of 0.89.
double CutToHundredths(double value)
{
    // Truncates toward zero: 0.65625 becomes 65.625, then 65, then 0.65, and 0.7619 becomes 0.76.
    return std::trunc(value * 100.0 + (value >= 0 ? 1e-6 : -1e-6)) / 100.0;
}

// All four sizes are filled in even when the result is false. Callers must check the result before
// they use any of them.
bool GetLayoutSizes(const tagDOCSTATE* pDoc, tagLAYOUTSIZES* pSizes)
{
    pSizes->dOutWidth = PrintableWidth(pDoc->outputSize);
    pSizes->dOutHeight = PrintableHeight(pDoc->outputSize);
    pSizes->dInWidth = PrintableWidth(pDoc->inputSize);
    pSizes->dInHeight = PrintableHeight(pDoc->inputSize);
    return Positive(pSizes->dOutWidth) && Positive(pSizes->dOutHeight) && Positive(pSizes->dInWidth) &&
           Positive(pSizes->dInHeight);
}

// The first matching mode wins, tested in the order zoom, fit, then pages per sheet, and each
// needs both its DMX2 bit and its layout value. On 0 the transform is left all zero, with a scale
// of 0, so callers must not write it.
int ComputePageTransform(tagJOBINFO* pJob, tagDOCSTATE* pDoc, tagPAGETRANSFORM* pTransform)
{
    *pTransform = tagPAGETRANSFORM{};
    const PRIVDM& p = pJob->devmode.priv;
    const ppd_size_t& in = pDoc->inputSize;
    const ppd_size_t& out = pDoc->outputSize;
    tagLAYOUTSIZES sizes;
    const bool sizesUsable = GetLayoutSizes(pDoc, &sizes);
    const double W = sizes.dOutWidth, H = sizes.dOutHeight, w = sizes.dInWidth, h = sizes.dInHeight;

    if ((p.dmFieldsExtra2 & DMX2_ZOOM) && p.dmLayoutPrint == DMLAYOUT_ZOOM) {
        if (p.dmScaleTo <= 0 || !sizesUsable) {
            return 0;
        }
        // dmScaleTo is a percentage: 150 gives 1.5.
        const double s = p.dmScaleTo / 100.0;
        double tx = 0.0;
        // t is the y offset that puts the top of the scaled page at the top of the sheet. Any
        // alignment outside 0 to 8 keeps tx at 0 and ty at t.
        const double t = out.length - in.length * s;
        double ty = t;
        const int align = p.dmAlign;
        // align % 3 picks the column (0 matches the left margins, 1 centres, 2 matches the right
        // margins). align / 3 picks the row in the same way from top to bottom. So 4 centres the
        // page both ways.
        if (align >= 0 && align <= 8) {
            switch (align % 3) {
            case 0:
                tx = out.left - in.left * s;
                break;
            case 1:
                tx = (W - w * s) / 2.0;
                break;
            default:
                tx = out.right - in.right * s;
                break;
            }
            switch (align / 3) {
            case 0:
                ty = t - (out.top - in.top * s);
                break;
            case 1:
                ty = t - (H - h * s) / 2.0;
                break;
            default:
                ty = t - (out.bottom - in.bottom * s);
                break;
            }
        }
        pTransform->fScaleX = pTransform->fScaleY = static_cast<float>(s);
        pTransform->fTranslateX = static_cast<float>(tx);
        pTransform->fTranslateY = static_cast<float>(ty);
        return 1;
    }

    if ((p.dmFieldsExtra2 & DMX2_FIT) && p.dmLayoutPrint == DMLAYOUT_FIT && p.dmOutputPaperSize != 0) {
        if (!sizesUsable) {
            return 0;
        }
        // Bit 0 of dmFittoPageRatio stretches each axis on its own; otherwise the smaller ratio
        // keeps the page's shape. With W = 400 and w = 576, a is 0.694; the 4 % cut gives 0.654,
        // and truncation gives 0.65.
        const double a = W / w, b = H / h;
        double sx, sy;
        if (p.dmFittoPageRatio & 1) {
            sx = a;
            sy = b;
        } else {
            sx = sy = std::min(a, b);
        }
        // A page that is scaled at all is made 4 % smaller so that nothing touches the margins.
        if (std::fabs(sx - 1.0) > 0.00001) {
            sx -= 0.04;
        }
        if (std::fabs(sy - 1.0) > 0.00001) {
            sy -= 0.04;
        }
        sx = CutToHundredths(sx);
        sy = CutToHundredths(sy);
        if (!(sx > 0) || !(sy > 0)) {
            return 0;  // an output far smaller than the page: nothing sane to print
        }
        pTransform->fScaleX = static_cast<float>(sx);
        pTransform->fScaleY = static_cast<float>(sy);
        // The scaled page is centred on the full paper size, not on the printable area.
        pTransform->fTranslateX = static_cast<float>((out.width - sx * in.width) / 2.0);
        pTransform->fTranslateY = static_cast<float>((out.length - sy * in.length) / 2.0);
        return 1;
    }

    if ((p.dmFieldsExtra2 & DMX2_NUP) && p.dmLayoutPrint == DMLAYOUT_NUP) {
        if (!sizesUsable) {
            return 0;
        }
        // The page is scaled to fit the output's printable box and centred in it. ty counts up
        // from the bottom of the sheet, so the page's own length is subtracted from out.length.
        const double s = std::min(H / h, W / w);
        pTransform->fScaleX = pTransform->fScaleY = static_cast<float>(s);
        pTransform->fTranslateX = static_cast<float>((W - s * w) / 2.0);
        pTransform->fTranslateY = static_cast<float>(out.length - s * in.length - (H - s * h) / 2.0);
        return 1;
    }
    return 0;
}

// PostScript applies these to the current matrix in the order written, so rotation and scale act
// about the translated origin. Offsets are written to one decimal place and scales to three.
void WriteTransform(tagJOBINFO* pJob, tagDOCSTATE* pDoc, const tagPAGETRANSFORM* pTransform)
{
    PrintfTo(pJob, pDoc, DocTarget::Document, "%.1f %.1f translate %d rotate %.3f %.3f scale\n",
             pTransform->fTranslateX, pTransform->fTranslateY, pTransform->iRotate, pTransform->fScaleX,
             pTransform->fScaleY);
}

// The save stored under userdict/ORVps undoes whatever the page changes in memory. A transform is
// written only inside gsave, so with bGsave false it is ignored.
void EmitStoredPage(tagJOBINFO* pJob, tagDOCSTATE* pDoc, const tagPAGEINFO& page, bool bGsave,
                    const tagPAGETRANSFORM* pTransform)
{
    DocPuts(pJob, pDoc, "userdict/ORVps save put\n");
    if (bGsave) {
        DocPuts(pJob, pDoc, "gsave\n");
        if (pTransform != nullptr) {
            WriteTransform(pJob, pDoc, pTransform);
        }
    }
    CopyPageData(pJob, pDoc, pDoc->pStoreIn, page.lOffset, page.lLength);
    if (bGsave) {
        DocPuts(pJob, pDoc, "grestore\n");
    }
    DocPuts(pJob, pDoc, "ORVps restore\n");
}
