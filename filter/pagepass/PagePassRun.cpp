// One document through the page pass: its sections, its pages into the store, and the plain output
// loop with the driver's copies and the duplex blank page (booklet and poster have their own
// loops).
#include "filter/pagepass/PagePass.h"
#include "filter/pagepass/PagePassSetup.h"
#include "filter/pagepass/PagePassRun.h"
#include "filter/pagepass/PagePassSections.h"
#include "filter/pagepass/PagePassStore.h"
#include "filter/pagepass/PagePassIo.h"

#include "core/model/SpcPaperAnswers.h"
#include "core/settings/DevMode.h"
#include "filter/log/FilterLog.h"
#include "filter/pagepass/PageLayoutTransform.h"
#include "filter/pagepass/PageLayoutBooklet.h"
#include "filter/pagepass/PageLayoutPoster.h"
#include "filter/pagepass/SettingsRecord.h"

namespace {

// Ends a page with the same showpage the document was set up to use: ORVshowpage when it is
// overridden, ESPshowpage when that flag is set, else plain showpage.
void EndShowpage(tagJOBINFO* pJob, tagDOCSTATE* pDoc)
{
    if (pDoc->bShowpageOverride) {
        DocPuts(pJob, pDoc, "ORVshowpage\n");
    } else if (pDoc->bEspShowpage) {
        DocPuts(pJob, pDoc, "ESPshowpage\n");
    } else {
        DocPuts(pJob, pDoc, "showpage\n");
    }
}

}  // namespace

// The driver repeats the document only for collated copies it makes itself: 3 collated copies give
// 3 sets. Every other case gives one set.
int DriverCopySets(const tagJOBINFO* pJob)
{
    const DEVMODE& dm = pJob->devmode.dm;
    if (pJob->devmode.priv.dmCopiesByDriver == 1 && dm.dmCollate == 1 && dm.dmCopies > 1) {
        return dm.dmCopies;
    }
    return 1;
}

void WritePlainPages(tagJOBINFO* pJob, tagDOCSTATE* pDoc)
{
    DEVMODE& dm = pJob->devmode.dm;
    const int pageCount = static_cast<int>(pDoc->pages.size());

    LogDebug("not duplex and collection when output 1 page\n");
    // This must come before DriverCopySets is called: with collation cleared, one set is written.
    if (pageCount == 1 && dm.dmCopies > 1 && dm.dmCollate == 1) {
        dm.dmDuplex = 1;
        dm.dmCollate = 0;
        LogDebug("not duplex and collection when output 1 page\n");
    }

    const int copySets = DriverCopySets(pJob);
    // Each copy set of an odd duplex job gets a blank back side, so the next set starts on a new
    // sheet, unless the printer adds that side itself.
    const bool blankPage = copySets > 1 && (pageCount % 2) == 1 && dm.dmDuplex != 1 &&
                           (pJob->dwDuplexCaps & SPC_DUPLEX_CLOSES_ODD_SET) == 0;

    pJob->devmode.priv.dmTotalPages = static_cast<DWORD>(pageCount + (blankPage ? 1 : 0));
    WriteSettingsRecord(pJob, pDoc->io.iSettingsFd);

    tagPAGETRANSFORM transform;
    // One transform is computed and serves every page of every set.
    const bool transformed = ComputePageTransform(pJob, pDoc, &transform) != 0;

    for (int set = 0; set < copySets && !pDoc->bFeedFailed; ++set) {
        // From the second set on, while ESPshowpage is in use, a prolog block makes userdict's
        // showpage do nothing.
        if (set > 0 && pDoc->bEspShowpage) {
            DocPuts(pJob, pDoc, "%%BeginOrvalenProlog\n");
            DocPuts(pJob, pDoc, "userdict/showpage{}put\n");
            DocPuts(pJob, pDoc, "%%EndOrvalenProlog\n");
        }
        for (int j = 0; j < pageCount && !pDoc->bFeedFailed; ++j) {
            ++pDoc->iOutputPages;
            LogDebug("do page %d, copies %d\n", pDoc->iOutputPages, set + 1);
            // The label is the set number and the ordinal is the page within the set: page 2 of
            // set 3 is "(3) 2".
            PrintfTo(pJob, pDoc, DocTarget::Document, "%%%%Page: (%d) %d\n", set + 1, j + 1);
            EmitStoredPage(pJob, pDoc, pDoc->pages[static_cast<size_t>(j)], transformed, &transform);
            // Under the override the document's own showpage no longer ends the page, so each page
            // is ended here.
            if (pDoc->bShowpageOverride) {
                DocPuts(pJob, pDoc, "ORVshowpage\n");
            }
        }
        if (blankPage) {
            PrintfTo(pJob, pDoc, DocTarget::Document, "%%%%Page: %s %d\n", "Duplex Add", pageCount + 1);
            // The blank side gets the output's printable box, after orientation was applied.
            PrintfTo(pJob, pDoc, DocTarget::Document, "%%%%PageBoundingBox: %.0f %.0f %.0f %.0f\n", pDoc->fLeft,
                     pDoc->fBottom, pDoc->fRight, pDoc->fTop);
            EndShowpage(pJob, pDoc);
        }
    }
}

// Comments, prolog and setup are copied first, in that order. Returns 1 only when the document was
// replayed unchanged, and 0 in every other case, including fatal ones.
int ProcessDocument(tagJOBINFO* pJob, tagDOCSTATE* pDoc, char* pLine, int iLength, int iSize)
{
    iLength = CopyComments(pJob, pDoc, pLine, iLength, iSize);
    iLength = WriteProlog(pJob, pDoc, pLine, iLength, iSize);
    iLength = CopySetup(pJob, pDoc, pLine, iLength, iSize);

    // depth keeps %%Page: or %%Trailer lines inside embedded documents from ending the setup
    // section.
    int depth = 0;
    while (iLength > 0 && (depth > 0 || (!LineStarts(pLine, "%%Page:") && !LineStarts(pLine, "%%Trailer")))) {
        TrackEmbedding(pLine, &depth);
        iLength = PassLine(pJob, pDoc, DocTarget::Document, pLine, iLength, iSize);
    }
    if (pDoc->bFatal) {
        return 0;
    }

    // When output is not being held, the pass goes on with no pages and only the trailer is
    // copied.
    if (iLength == 0 || !LineStarts(pLine, "%%Page:")) {
        // No page: the document is not one the pass can rewrite. It goes to the interpreter as it
        // came, and the parent keeps the settings it has.
        if (IsHolding(pDoc)) {
            LogDebug("page pass: no %%%%Page: comment, the document is printed unchanged\n");
            ReplayUnchanged(pJob, pDoc, pLine, iLength, iSize);
            return 1;
        }
    } else {
        // A page was found, so the document will be rewritten and the held output is written out.
        ReleaseHeld(pJob, pDoc);
    }

    pDoc->iOutputPages = 0;
    // Each StorePage call takes one page. The loop stops at the first line that is not a %%Page:
    // line.
    while (iLength > 0 && !pDoc->bFatal && LineStarts(pLine, "%%Page:")) {
        iLength = StorePage(pJob, pDoc, pLine, iLength, iSize);
    }
    if (pDoc->bFatal) {
        return 0;
    }

    // The store is reopened to read the pages back; if that fails the document is fatal. The
    // default branch covers zoom, fit, pages per sheet and no layout.
    if (pDoc->pStoreOut != nullptr && !pDoc->pages.empty()) {
        if (!ReopenPageStore(pJob, pDoc)) {
            pDoc->bFatal = true;
            return 0;
        }
        pDoc->iOutputPages = 0;
        switch (pJob->devmode.priv.dmLayoutPrint) {
        case DMLAYOUT_BOOKLET:
            RunBooklet(pJob, pDoc);
            break;
        case DMLAYOUT_POSTER:
            RunPoster(pJob, pDoc);
            break;
        default:
            WritePlainPages(pJob, pDoc);
            break;
        }
    }

    // The original showpage is put back before the trailer, whose code then sees it.
    if (pDoc->bShowpageOverride) {
        DocPuts(pJob, pDoc, "userdict/showpage/ORVOldshowpage load put\n");
    } else if (pDoc->bEspShowpage) {
        DocPuts(pJob, pDoc, "userdict/showpage/ESPshowpage load put\n");
    }
    CopyTrailer(pJob, pDoc, pLine, iLength, iSize);
    return 0;
}

// Returns 1 when the document failed fatally, else 0. Output is held until it is known whether the
// document is rewritten; %%EOF is added only when it was. The hold and the page store are released
// on every path.
int RunPagePass(tagJOBINFO* pJob, const tagPAGEPASSIO* pIo, char* pLine, int iLength, int iSize)
{
    LogDebug("Start Orvalen pstops filter\n");
    tagDOCSTATE doc;
    doc.io = *pIo;
    int result = 0;
    if (SetupDocument(pJob, &doc) != 0) {
        StartHolding(pJob, &doc, pLine, iLength > 0 ? static_cast<size_t>(iLength) : 0);
        DocPuts(pJob, &doc, "%!PS-Adobe-3.0\n");
        const int unchanged = ProcessDocument(pJob, &doc, pLine, iLength, iSize);
        if (unchanged == 0 && !doc.bFatal) {
            DocPuts(pJob, &doc, "%%EOF\n");
            ReleaseHeld(pJob, &doc);
        }
    } else if (!doc.bFatal) {
        // Without the paper sizes no layout can be computed; the job still prints, as it came.
        LogMessage(LOG_ERROR, "No paper size for the page layout, the document is printed unchanged\n");
        FeedUnchanged(pJob, &doc, pLine, iLength, iSize);
    }
    EndHolding(&doc);
    RemovePageStore(pJob, &doc);
    if (doc.bFatal) {
        result = 1;
    }
    LogDebug("End Orvalen pstops filter\n");
    return result;
}
