// When a job needs the page pass, and the paper boxes and orientation a document is rewritten for.
#include "filter/pagepass/PagePass.h"
#include "filter/pagepass/PagePassSetup.h"

#include "core/codec/PpdChoiceId.h"
#include "core/model/SpcIds.h"
#include "core/model/SpcPaperAnswers.h"
#include "core/model/ModelAnswer.h"
#include "core/settings/DevMode.h"
#include "filter/log/FilterLog.h"

#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The model's geometry values are in 1/divisor inch; the divisor is the paper list's resolution.
int PaperDivisor(const tagSPCDATA* pSpc)
{
    // Falls back to 600 when the record is missing or not positive.
    const ModelAnswer resolution(pSpc, SPCID_PAPERSIZE, 0, 2, sizeof(SHORT));
    if (!resolution.Found()) {
        return 600;
    }
    const SHORT value = resolution.Record<SHORT>();
    return value > 0 ? value : 600;
}

// For example, 600 dots at a divisor of 600 give 72 points.
float DotsToPoints(WORD dots, int divisor)
{
    return static_cast<float>(dots) * 72.0f / static_cast<float>(divisor);
}

// The comparison ignores case, so "OFF" and "No" also count as false.
bool IsFalseWord(const char* value)
{
    return strcasecmp(value, "no") == 0 || strcasecmp(value, "off") == 0 || strcasecmp(value, "false") == 0;
}

// Returns 0 to 3. Bit 1 mirrors the box and bit 0 swaps the axes (see ApplyOrientation). A
// "landscape" option that is not false gives 1 when the PPD's landscape value is 1 or more, else
// 3.
int OrientationFromOptions(tagJOBINFO* pJob)
{
    if (pJob->cups.cupsGetOption == nullptr) {
        return 0;
    }
    const char* landscape = pJob->cups.cupsGetOption("landscape", pJob->iOptionCount, pJob->pOptions);
    if (landscape != nullptr && !IsFalseWord(landscape)) {
        return (pJob->ppd != nullptr && pJob->ppd->landscape >= 1) ? 1 : 3;
    }
    const char* requested = pJob->cups.cupsGetOption("orientation-requested", pJob->iOptionCount, pJob->pOptions);
    if (requested != nullptr) {
        // IPP values 3 portrait, 4 landscape, 5 reverse landscape, 6 reverse portrait; any other
        // value is not an orientation and leaves the page upright.
        const long value = std::strtol(requested, nullptr, 10);
        if (value >= 3 && value <= 6) {
            int o = static_cast<int>(value) - 3;
            if (o > 1) {
                o ^= 1;
            }
            return o;
        }
    }
    return 0;
}

}  // namespace

// Returns -1 when any case asks for the pass: a booklet, poster, zoom, fit, pages-per-sheet or
// all-text-black setting, more than one copy, or one of the two duplex conditions. Otherwise it
// returns 0.
int NeedsPageProcessing(const tagJOBINFO* pJob)
{
    const DEVMODE& dm = pJob->devmode.dm;
    const PRIVDM& p = pJob->devmode.priv;
    const DWORD extra = p.dmFieldsExtra2;

    const bool needed =
        ((extra & DMX2_BOOKLET) && p.dmLayoutPrint == DMLAYOUT_BOOKLET && p.dmBookletBinding != 0) ||
        ((extra & DMX2_POSTER) && p.dmLayoutPrint == DMLAYOUT_POSTER && (p.dmPosterX > 1 || p.dmPosterY > 1)) ||
        ((extra & DMX2_ZOOM) && p.dmLayoutPrint == DMLAYOUT_ZOOM) ||
        ((extra & DMX2_FIT) && p.dmLayoutPrint == DMLAYOUT_FIT) ||
        ((extra & DMX2_NUP) && p.dmLayoutPrint == DMLAYOUT_NUP) ||
        ((extra & DMX2_ALL_TEXT_BLACK) && p.dmAllTextBlack == 1) || dm.dmCopies > 1 ||
        (dm.dmDuplex != 1 && (pJob->dwDuplexCaps & SPC_DUPLEX_CLOSES_ODD_SET)) ||
        ((dm.dmFields & DM_DUPLEX) && dm.dmDuplex == 1);
    return needed ? -1 : 0;
}

// The box starts as the whole sheet. Returns -1 once the model supplies margins, and 0 when it
// cannot; SetupDocument treats 0 as failure.
int GetPrintableBox(tagJOBINFO* pJob, ppd_size_t* pSize)
{
    pSize->left = 0;
    pSize->top = 0;
    pSize->right = pSize->width;
    pSize->bottom = pSize->length;

    const int divisor = PaperDivisor(pJob->pSpcData);
    if (pJob->ppd == nullptr || pJob->cups.ppdFindOption == nullptr) {
        return 0;
    }
    ppd_option_t* option = pJob->cups.ppdFindOption(pJob->ppd, "PageSize");
    if (option == nullptr) {
        return 0;
    }

    ppd_choice_t* choice = pJob->cups.ppdFindChoice(option, pSize->name);
    long paperId = 0;
    if (choice != nullptr) {
        GetPpdChoiceId(choice->code, &paperId);
    }
    // Only ids that fit a positive SHORT are looked up as a paper record; any other id goes on to
    // the custom size.
    if (paperId > 0 && paperId <= 0x7FFF) {
        const ModelAnswer paper(pJob->pSpcData, SPCID_PAPERSIZE, static_cast<SHORT>(paperId), 4, sizeof(tagPAPERINFO));
        if (paper.Found()) {
            const tagPAPERINFO info = paper.Record<tagPAPERINFO>();
            // For example, a margin of 100 dots at 600 gives 12 points, and a print width of 4800
            // dots gives 576, so right is 588.
            pSize->left = DotsToPoints(static_cast<WORD>(info.sMargins[0]), divisor);
            pSize->top = DotsToPoints(static_cast<WORD>(info.sMargins[1]), divisor);
            pSize->right = DotsToPoints(static_cast<WORD>(info.sPrintWidthDots), divisor) + pSize->left;
            pSize->bottom = DotsToPoints(static_cast<WORD>(info.sPrintLengthDots), divisor) + pSize->top;
            return -1;
        }
    }

    // A custom size: the model's custom margins on all sides.
    const ModelAnswer custom(pJob->pSpcData, SPCID_CUSTOMSIZE, 0, 1, sizeof(tagCUSTOMLIMITS));
    if (!custom.Found()) {
        return 0;
    }
    const tagCUSTOMLIMITS limits = custom.Record<tagCUSTOMLIMITS>();
    // The same margin is used on opposite sides: a width of 612 with left 12 gives right 600.
    pSize->left = DotsToPoints(static_cast<WORD>(limits.sLimits[8]), divisor);  // record byte 20
    pSize->top = DotsToPoints(static_cast<WORD>(limits.sLimits[9]), divisor);   // record byte 22
    pSize->right = pSize->width - pSize->left;
    pSize->bottom = pSize->length - pSize->top;
    return -1;
}

void ApplyOrientation(tagDOCSTATE* pDoc)
{
    // Mirroring maps left 10 and right 590 on a 612-wide sheet to left 22 and right 602.
    const int orientation = pDoc->iOrientation & 3;
    if (orientation == 2 || orientation == 3) {
        const float left = pDoc->fWidth - pDoc->fRight;
        const float right = pDoc->fWidth - pDoc->fLeft;
        const float bottom = pDoc->fLength - pDoc->fTop;
        const float top = pDoc->fLength - pDoc->fBottom;
        pDoc->fLeft = left;
        pDoc->fRight = right;
        pDoc->fBottom = bottom;
        pDoc->fTop = top;
    }
    if (orientation == 1 || orientation == 3) {
        std::swap(pDoc->fLeft, pDoc->fBottom);
        std::swap(pDoc->fRight, pDoc->fTop);
        std::swap(pDoc->fWidth, pDoc->fLength);
    }
}

// Resets the state but keeps io. Returns -1 when the document can be rewritten, and 0 otherwise;
// bFatal is set only when the temporary store cannot be made.
int SetupDocument(tagJOBINFO* pJob, tagDOCSTATE* pDoc)
{
    const tagPAGEPASSIO io = pDoc->io;
    *pDoc = tagDOCSTATE{};
    pDoc->io = io;

    if (pJob->ppd == nullptr || pJob->cups.ppdPageSize == nullptr) {
        return 0;
    }
    ppd_size_t* input = pJob->cups.ppdPageSize(pJob->ppd, nullptr);
    if (input == nullptr) {
        return 0;
    }

    // The output paper is the input paper unless dmOutputPaperSize names another PageSize choice.
    // When that choice has no size, setup fails.
    ppd_size_t* output = input;
    const SHORT outputPaper = pJob->devmode.priv.dmOutputPaperSize;
    if (outputPaper != 0) {
        output = nullptr;
        ppd_option_t* option = pJob->cups.ppdFindOption(pJob->ppd, "PageSize");
        ppd_choice_t* choice = FindChoiceById(option, outputPaper);
        if (choice != nullptr) {
            output = pJob->cups.ppdPageSize(pJob->ppd, choice->choice);
        }
        if (output == nullptr) {
            return 0;
        }
    }
    // Work on copies: the PPD's own records keep the PPD's margins.
    pDoc->inputSize = *input;
    pDoc->outputSize = *output;
    // The two are compared as pointers, so this is true only when a separate output choice was
    // found.
    pDoc->bOutputDiffers = output != input;
    if (GetPrintableBox(pJob, &pDoc->inputSize) == 0 || GetPrintableBox(pJob, &pDoc->outputSize) == 0) {
        return 0;
    }

    // The document's box starts from the output's printable box, and orientation then reshapes it.
    pDoc->fLeft = pDoc->outputSize.left;
    pDoc->fRight = pDoc->outputSize.right;
    pDoc->fBottom = pDoc->outputSize.bottom;
    pDoc->fTop = pDoc->outputSize.top;
    pDoc->fWidth = pDoc->outputSize.width;
    pDoc->fLength = pDoc->outputSize.length;

    pDoc->iOrientation = OrientationFromOptions(pJob);
    ApplyOrientation(pDoc);

    const WORD layout = pJob->devmode.priv.dmLayoutPrint;
    // Booklet and poster end their pages with ORVshowpage; booklet also turns on rectangle
    // clipping.
    if (layout == DMLAYOUT_BOOKLET) {
        pDoc->bShowpageOverride = true;
        pDoc->bRectClip = true;
    } else if (layout == DMLAYOUT_POSTER) {
        pDoc->bShowpageOverride = true;
    }

    // The pages are stored in a temporary file made through cupsTempFile2, which also fills in
    // szStoreName.
    pDoc->pStoreOut = pJob->cups.cupsTempFile2 != nullptr
                          ? pJob->cups.cupsTempFile2(pDoc->szStoreName, sizeof pDoc->szStoreName)
                          : nullptr;
    if (pDoc->pStoreOut == nullptr) {
        LogMessage(LOG_ERROR, "Unable to create temporary file: %s\n", std::strerror(errno));
        pDoc->bFatal = true;
        return 0;
    }
    return -1;
}
