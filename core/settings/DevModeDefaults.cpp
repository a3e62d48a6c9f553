// The defaults service: a settings record filled from one model's data and the user's locale.
#include "core/settings/DevModeDefaults.h"

#include "core/model/ModelAnswer.h"
#include "core/model/SpcFinishAnswers.h"
#include "core/model/SpcFixedAnswers.h"
#include "core/model/SpcIds.h"
#include "core/model/SpcListAnswers.h"
#include "core/model/SpcPaperAnswers.h"
#include "core/model/SpcQuery.h"
#include "core/printerinfo/PaperIds.h"
#include "core/settings/DevModeRules.h"
#include "core/settings/DevModeValidate.h"
#include "core/settings/MeasurementLocale.h"

#include <cstring>

namespace {

// Bits of the local feature mask the job-kind rule compares against.
constexpr DWORD kFeature35 = 0x1;
// Each feature constant is a separate single bit, so FeatureMask can OR any mix of the four into
// one word without one bit hiding another; together they use only the low four bits.
constexpr DWORD kFeature36 = 0x2;
constexpr DWORD kFeature25 = 0x4;
constexpr DWORD kFeature27 = 0x8;

// Copies the record T of (capability, item 0, view) into *record: one query into a zeroed buffer
// of exactly T's size, so an answer of another size is not found, and a record not found reads
// as zeros. True when found.
template <typename T>
bool ReadRecord(const tagSPCDATA* pSpc, SHORT capability, LONG view, T* record)
{
    // One query serves both results: the copied record and Found() describe the same answer.
    // Passing sizeof(T) fixes the answer size the query expects.
    const ModelAnswer answer(pSpc, capability, 0, view, sizeof(T));
    *record = answer.Record<T>();
    return answer.Found();
}

// As ReadRecord, and true only when the record's leading flag word also has bit 0.
template <typename T>
bool ReadSupported(const tagSPCDATA* pSpc, SHORT capability, LONG view, T* record)
{
    // The && short-circuits, so the flag bit is tested only after a successful read. *record has
    // been overwritten either way, and when not found it holds the zeros ReadRecord describes.
    return ReadRecord(pSpc, capability, view, record) && (record->dwFlags & SPC_FIXED_OFFERED) != 0;
}

// Whether the record T of (capability, view) is found with bit 0 of its leading flag word.
template <typename T>
bool Supported(const tagSPCDATA* pSpc, SHORT capability, LONG view)
{
    // Holds the record only for this call, so callers that need just the yes or no answer need not
    // declare one.
    T record;
    return ReadSupported(pSpc, capability, view, &record);
}

// True when the capability answers view 1 for all items with at least one record: a size query,
// then the records fetched into a buffer of that size.
bool HasRecords(const tagSPCDATA* pSpc, SHORT capability)
{
    // Item 0 and view 1 with no size argument; Count() being nonzero is the only test, so the
    // contents of the records are never examined.
    return ModelAnswer(pSpc, capability, 0, 1).Count() != 0;
}

// True when a size-only query of view 1 succeeds with a nonzero size; the records are not
// fetched, so a list that reports a size counts even if reading its records would fail.
bool ReportsAnswer(const tagSPCDATA* pSpc, SHORT capability)
{
    // Starts at 0 so that a query which writes no size still counts as no answer.
    DWORD size = 0;
    // A null buffer asks only for the size. The status and the size must both pass, so a
    // successful query that reports size 0 does not count.
    return SpcQuery(pSpc, capability, 0, 1, nullptr, &size, nullptr) == ERROR_SUCCESS && size != 0;
}

// Which of the capabilities 35, 36, 25 and 27 the model has: first from its list of option
// capabilities, then, for each still missing, from a size-only query.
DWORD FeatureMask(const tagSPCDATA* pSpc)
{
    // The order of the entries does not matter: both loops only OR bits in, so the mask comes out
    // the same in any order.
    const struct {
        DWORD bit;
        SHORT capability;
    } probes[] = {{kFeature35, SPCID_INSTALLBASE1},
                  {kFeature25, SPCID_DUPLEX},
                  {kFeature27, SPCID_FINISHER},
                  {kFeature36, SPCID_INSTALLBASE2}};
    DWORD mask = 0;
    // One list query answers all four probes together. Every listed entry is compared with every
    // probe, so an id listed twice only sets its bit again.
    const ModelAnswer list(pSpc, SPCID_OPTIONLIST, 0, 1);
    for (const tagOPTIONCAP& listed : list.Records<tagOPTIONCAP>()) {
        for (const auto& p : probes) {
            // wCapId is narrowed to SHORT so it compares with the SHORT capability ids of the
            // table.
            if (static_cast<SHORT>(listed.wCapId) == p.capability)
                mask |= p.bit;
        }
    }
    // The size query runs only for bits still clear, so a capability already in the list costs no
    // extra query. For example, a list that names only the duplex capability leaves three size
    // queries to run.
    for (const auto& p : probes) {
        if (!(mask & p.bit) && ReportsAnswer(pSpc, p.capability))
            mask |= p.bit;
    }
    return mask;
}

// Unit kind of the pages-per-sheet and booklet views: 0 for kind word 1, 1 for 2, else 2.
WORD UnitKind(DWORD kindWord)
{
    // Example: kind word 1 gives 0 and 2 gives 1; 0, 3 and every other value give 2.
    return kindWord == 1 ? 0 : kindWord == 2 ? 1 : 2;
}

// The views of a layout length (gutter or overlap) of one capability: view 1 of layout View1,
// view 2 a tagLAYOUTLENGTH, view 3 of layout View3 with the length in both units. A view not
// found reads as zeros.
template <typename View1, typename View3>
LayoutLengthViews LengthViews(const tagSPCDATA* pSpc, SHORT capability)
{
    // Each present flag gates only its flag word, so an absent view reports flags 0. The length
    // fields are copied whether or not their view was found and so depend on a missing view
    // reading as zeros.
    LayoutLengthViews v;
    View1 view1;
    v.view1Present = ReadRecord(pSpc, capability, 1, &view1);
    v.view1Flags = v.view1Present ? view1.dwFlags : 0;
    tagLAYOUTLENGTH view2;
    v.view2Present = ReadRecord(pSpc, capability, 2, &view2);
    v.view2Flags = v.view2Present ? view2.dwFlags : 0;
    // Copied even when view 2 was not found; it is then the 0 of the zeroed record that ReadRecord
    // left.
    v.view2Hundredths = view2.sHundredths;
    View3 view3;
    v.view3Present = ReadRecord(pSpc, capability, 3, &view3);
    v.view3Flags = v.view3Present ? view3.dwFlags : 0;
    v.view3TenthsMm = view3.sTenthsMm;
    v.view3Hundredths = view3.sHundredths;
    return v;
}

}  // namespace

WORD GetStandardPaperDims(const tagSPCDATA* pSpc, SHORT paperId, SHORT* pWidth, SHORT* pLength)
{
    if (pSpc == nullptr || pWidth == nullptr || pLength == nullptr)
        return FLAG_FALSE;
    // Id 0, negative ids, ids past the last standard id and the custom-size id are all refused
    // before the outputs are written, so the caller's width and length survive in those cases.
    if (paperId < 1 || paperId > kLastStandardPaperId || paperId == kCustomSizePaperId)
        return FLAG_FALSE;
    *pWidth = 0;
    *pLength = 0;
    // The paper id is the item and view 4 carries the dimensions. Both outputs were cleared first,
    // so a failed lookup leaves 0 in each and no stale value.
    const ModelAnswer paper(pSpc, SPCID_PAPERSIZE, paperId, 4, sizeof(tagPAPERINFO));
    if (!paper.Found())
        return FLAG_FALSE;
    const tagPAPERINFO info = paper.Record<tagPAPERINFO>();
    *pWidth = info.sWidthMm;
    *pLength = info.sLengthMm;
    return FLAG_TRUE;
}

// Fills the public part in place and expects the caller to have zeroed it, as SpcDefaultDevmode
// does: fields such as dmMediaType are never written here. It returns early on the first missing
// paper or source default, so the fields set up to that point stay and the rest remain zero.
DWORD SpcDefaultPublicDevmode(const tagSPCDATA* pSpc, DRVDEVMODE* pOut)
{
    // The locale is read once and decides only which of the two paper defaults is used.
    const bool metric = IsMetricLocale() != FLAG_FALSE;
    DEVMODE& dm = pOut->dm;

    // dmFields is assigned here, not ORed, so it restarts from orientation alone. Each later step
    // adds its own flag.
    dm.dmFields = DM_ORIENTATION;
    dm.dmOrientation = 1;

    // Default papers: {inch, metric}.
    const ModelAnswer papers(pSpc, SPCID_PAPERSIZE, 0, 1, sizeof(tagPAPERDEFAULTS));
    // Unlike every later read, a missing paper default stops the whole fill. The query's own code
    // is returned, and SpcDefaultDevmode passes it on to its caller.
    if (!papers.Answered())
        return papers.Result();
    const tagPAPERDEFAULTS paperDefaults = papers.Record<tagPAPERDEFAULTS>();
    dm.dmFields |= DM_PAPERSIZE;
    // Example: in a metric locale the paper is sMetricDefault. The paper id is used as given, even
    // if it is a custom id.
    dm.dmPaperSize = metric ? paperDefaults.sMetricDefault : paperDefaults.sInchDefault;
    dm.dmPaperWidth = 0;
    dm.dmPaperLength = 0;
    // The return value is ignored. For a custom or unknown default id, width and length stay at
    // the zeros just written.
    GetStandardPaperDims(pSpc, dm.dmPaperSize, &dm.dmPaperWidth, &dm.dmPaperLength);

    dm.dmScale = 100;
    dm.dmFields |= DM_COPIES;
    dm.dmCopies = 1;

    // View 2 of the paper-source capability holds one default word. As with the paper, its absence
    // ends the fill with the query's code.
    const ModelAnswer source(pSpc, SPCID_PAPERSOURCE, 0, 2, sizeof(tagDEFAULTWORD));
    if (!source.Answered())
        return source.Result();
    dm.dmFields |= DM_DEFAULTSOURCE;
    dm.dmDefaultSource = source.Record<tagDEFAULTWORD>().sValue;

    // Resolution: the model's default resolution entry, else its resolution mode, else 600 dpi.
    DWORD xDpi = 600;
    DWORD yDpi = 600;
    // Mode 2 is also the value written to dmQuality whenever the model supplies no usable mode.
    SHORT quality = 2;
    bool fromModel = false;
    tagDEFAULTWORD defaultItem;
    // First source: view 2 of the resolution capability names which item is the default.
    if (ReadRecord(pSpc, SPCID_RESOLUTION, 2, &defaultItem)) {
        // An item of 0 is read as item 1, so there is always an entry to look up.
        const SHORT item = defaultItem.sValue != 0 ? defaultItem.sValue : 1;
        // When the entry is found, its mode and both dpi numbers replace all three fallbacks at
        // once.
        const ModelAnswer entry(pSpc, SPCID_RESOLUTION, item, 1, sizeof(tagSPCRESOLUTION));
        if (entry.Found()) {
            const tagSPCRESOLUTION resolution = entry.Record<tagSPCRESOLUTION>();
            quality = resolution.sMode;
            xDpi = resolution.dwNumber1;
            yDpi = resolution.dwNumber2;
            fromModel = true;
        }
    }
    tagSPCRESDEFAULT modeDefault;
    // Tried only when the first source gave nothing, so a model that answers both keeps the entry
    // from the resolution capability.
    if (!fromModel && ReadRecord(pSpc, SPCID_RESOLUTIONLIST, 1, &modeDefault)) {
        quality = static_cast<SHORT>(modeDefault.wMode);
        xDpi = modeDefault.dwNumber1;
        yDpi = modeDefault.dwNumber2;
        fromModel = true;
    }
    // The x dpi is narrowed to SHORT and stored as dmPrintQuality, e.g. 600 for the fallback.
    // dmLogPixels, dmBaseResolution and dmUnitOfLayout are all copied from it later.
    dm.dmPrintQuality = static_cast<SHORT>(xDpi);
    dm.dmYResolution = static_cast<SHORT>(yDpi);
    // A mode from the model is kept only when it is 1, 3 or 4; any other mode, and every fallback,
    // writes 2. For example, an entry with sMode 5 keeps its dpi but records mode 2.
    pOut->priv.dmQuality = (fromModel && (quality == 1 || quality == 3 || quality == 4)) ? quality : 2;
    dm.dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;

    tagFLAGWORD colour;
    // 2 when the colour record is found with any flag bit set; otherwise 1. A record that is found
    // but has flags 0 counts as monochrome.
    dm.dmColor = (ReadRecord(pSpc, SPCID_COLOR, 1, &colour) && colour.dwFlags != 0) ? 2 : 1;
    dm.dmFields |= DM_COLOR;

    dm.dmFields |= DM_DUPLEX;
    dm.dmDuplex = 1;
    tagDUPLEXFLAGS duplex;
    // Only 1 to 3 are copied. For example, an sWord of 0 or 4 leaves the default of 1.
    if (ReadRecord(pSpc, SPCID_DUPLEX, 6, &duplex) && duplex.sWord >= 1 && duplex.sWord <= 3)
        dm.dmDuplex = duplex.sWord;

    dm.dmFields |= DM_TTOPTION;
    dm.dmTTOption = 2;
    // dmCollate is always 1, but DM_COLLATE is flagged only when the feature record has a nonzero
    // flag word.
    dm.dmCollate = 1;
    tagFEATURERECORD features;
    if (ReadRecord(pSpc, SPCID_PRINTFEATURES, 1, &features) && features.dwFlags != 0)
        dm.dmFields |= DM_COLLATE;

    // Copies the x dpi chosen above, so this line must stay after the resolution step.
    dm.dmLogPixels = static_cast<WORD>(dm.dmPrintQuality);
    dm.dmBitsPerPel = 0;
    dm.dmPelsWidth = 0;
    dm.dmPelsHeight = 0;
    return ERROR_SUCCESS;
}

// Fills the private part and reads dmPrintQuality, dmDefaultSource and dmMediaType from the public
// part, so SpcDefaultPublicDevmode must run first. A failed query only leaves a default in place,
// so this always returns ERROR_SUCCESS.
DWORD SpcDefaultPrivateDevmode(const tagSPCDATA* pSpc, DRVDEVMODE* pOut)
{
    const bool metric = IsMetricLocale() != FLAG_FALSE;
    const DEVMODE& dm = pOut->dm;
    PRIVDM& p = pOut->priv;

    // SpcValidateDevmode checks this signature before it copies and checks an input's private
    // part.
    p.dwPrivDATA = kDevmodeSignature;
    p.dwFlags = 0;
    // The four field words start clear, and each feature below ORs in its own bits.
    p.dmFieldsExtra1 = p.dmFieldsExtra2 = p.dmFieldsExtra3 = p.dmFieldsExtra4 = 0;
    p.dmExtraPrint = 0;

    // Computed once here; every jobKind call below compares against this same mask.
    const DWORD featureMask = FeatureMask(pSpc);

    p.dmReserved40 = 0;
    p.dmReserved44 = 0;
    p.dmSourceAndTypeFor1Page = 0;
    // The public fill never writes dmMediaType, so this copies the zero left by the caller's
    // clearing.
    p.dmFirstPageMediaType = dm.dmMediaType;
    p.dmFirstPagePaperSource = dm.dmDefaultSource;

    tagFLAGWORD firstPage;
    // Bit 0 of view 1 offers the first-page option; bits 2 and 3 then flag its media and source
    // sub-fields.
    if (ReadSupported(pSpc, SPCID_FIRSTPAGE, 1, &firstPage)) {
        p.dmExtraPrint |= DMXP_FIRSTPAGE;
        if (firstPage.dwFlags & 0x4)
            p.dmFieldsExtra1 |= DMX1_FIRSTPAGE_MEDIA;
        if (firstPage.dwFlags & 0x8)
            p.dmFieldsExtra1 |= DMX1_FIRSTPAGE_SOURCE;
    }

    p.dmOutputPaperSize = p.dmOutputPaperWidth = p.dmOutputPaperLength = 0;
    p.dmRotateOrient = 0;
    // Only the offered bit of view 5 is tested; the rest of its record is discarded.
    if (Supported<tagFLAGWORD>(pSpc, SPCID_PAPERSIZE, 5)) {
        p.dmExtraPrint |= DMXP_ROTATE180;
        p.dmFieldsExtra1 |= DMX1_ROTATE180;
    }

    // Either both metric bits or neither, depending on the locale read at the top.
    p.dmMetric = metric ? (DMMETRIC_METRIC_PAPER | DMMETRIC_MM) : 0;
    p.dmBaseResolution = static_cast<WORD>(dm.dmPrintQuality);
    p.dmOption74 = 0;
    tagOPTIONFLAGS optionFlags;
    // Read once and reused for three bits: 0x10 here, and 0x100 and 0x20 further down. A missing
    // record reads as 0, so none of the three options is flagged.
    const DWORD optFlags = ReadRecord(pSpc, SPCID_OPTIONFLAGS, 1, &optionFlags) ? optionFlags.dwFlags : 0;
    if (optFlags & 0x10)
        p.dmFieldsExtra1 |= DMX1_OPTION74;

    p.dmInstalledDuplex = 0;
    p.dmWords1008[1] = 0;  // private 1010
    tagDUPLEXINFO duplex;
    const bool duplexPresent = ReadRecord(pSpc, SPCID_DUPLEX, 1, &duplex);
    // The flag word goes in together with the presence flag; when the record was not found, that
    // word is ReadRecord's zeros.
    const DuplexRuleResult d = DuplexRule(duplexPresent, duplex.dwFlags);
    p.dmFieldsExtra1 |= d.fieldsExtra1;
    p.dmFieldsExtra3 |= d.fieldsExtra3;
    p.dmDuplexOption = d.duplexOption;
    p.dmInstalledDuplex = d.installedDuplex;

    // These DMX1_ALWAYS bits are set for every model, without any query.
    p.dmFieldsExtra1 |= DMX1_ALWAYS_400;
    p.dmDuplexMargin = 0;
    p.dmFieldsExtra1 |= DMX1_ALWAYS_800;
    p.dmOption80 = 1;
    p.dmReverseOrder = 0;
    if (Supported<tagFLAGWORD>(pSpc, SPCID_REVERSEORDER, 1))
        p.dmFieldsExtra1 |= DMX1_REVERSE_ORDER;
    tagREVERSEORDERINFO reverse;
    // The default is read only when view 1 offered reverse order. A dwDefault of exactly 1 is the
    // only value that turns it on.
    if ((p.dmFieldsExtra1 & DMX1_REVERSE_ORDER) && ReadRecord(pSpc, SPCID_REVERSEORDER, 2, &reverse) &&
        reverse.dwDefault == 1)
        p.dmReverseOrder = 1;

    p.dmMirror = 0;
    if (Supported<tagFLAGPAIR>(pSpc, SPCID_MIRROR, 1)) {
        p.dmFieldsExtra1 |= DMX1_MIRROR;
        p.dmExtraPrint |= DMXP_MIRROR;
    }

    p.dmFieldsExtra1 |= DMX1_ALWAYS_2000;
    p.dmOption86 = 0;
    p.dmSkipBlankPages = 0;
    tagFLAGVALUE blank;
    // An sValue of 2 turns skipping on; any other value leaves it off.
    if (ReadSupported(pSpc, SPCID_BLANKPAGES, 1, &blank)) {
        p.dmFieldsExtra1 |= DMX1_SKIP_BLANK;
        p.dmSkipBlankPages = blank.sValue == 2 ? 1 : 0;
    }

    p.dmFieldsExtra1 |= DMX1_ALWAYS_8000;
    p.dmCopiesByDriver = 0;

    p.dmStaple = 0;
    // Stapling, finisher modes, finisher units and punching are gated only on their lists having
    // at least one record, never on a flag bit.
    if (HasRecords(pSpc, SPCID_STAPLELIST))
        p.dmFieldsExtra1 |= DMX1_STAPLE;
    p.dmFinisher = 0;
    if (HasRecords(pSpc, SPCID_FINISHERMODES))
        p.dmFieldsExtra1 |= DMX1_FINISHER;
    p.dmInstalledSummary[0] = 0;  // private 990
    if (HasRecords(pSpc, SPCID_FINISHER))
        p.dmFieldsExtra2 |= DMX2_FINISHER_UNITS;
    p.dmPunch = 0;
    p.dmInstalledSummary[1] = 0;  // private 992
    if (HasRecords(pSpc, SPCID_PUNCHLIST)) {
        p.dmFieldsExtra1 |= DMX1_PUNCH;
        p.dmFieldsExtra2 |= DMX2_PUNCH_UNITS;
    }
    p.dmOption98 = 0;
    // Derived from the punch bit just set, so it must stay after the punch check.
    if (p.dmFieldsExtra1 & DMX1_PUNCH)
        p.dmFieldsExtra1 |= DMX1_PUNCH_80000;

    p.dmSort = 0;
    tagSORTINFO sort;
    // A nonzero dwSortBits makes sorting available; the default is narrowed to WORD.
    if (ReadRecord(pSpc, SPCID_SORT, 2, &sort) && sort.dwSortBits != 0) {
        p.dmFieldsExtra1 |= DMX1_SORT;
        p.dmSort = static_cast<WORD>(sort.dwDefault);
    }

    p.dmCoverPage = p.dmFrontCoverFile = p.dmBackCoverFile = 0;
    p.dmFrontCoverSource = p.dmBackCoverSource = 0;

    tagFLAGWORD jobOptions;
    // A found record sets DMX1_JOB_OPTIONS even when its flags are 0. Bits 0 and 1 add the front
    // and back cover options.
    if (ReadRecord(pSpc, SPCID_JOBOPTIONS, 1, &jobOptions)) {
        p.dmFieldsExtra1 |= DMX1_JOB_OPTIONS;
        if (jobOptions.dwFlags & 0x1)
            p.dmFieldsExtra1 |= DMX1_FRONT_COVER;
        if (jobOptions.dwFlags & 0x2)
            p.dmFieldsExtra1 |= DMX1_BACK_COVER;
    }
    p.dmJobSpool = 0;
    p.dmWords1008[0] = 0;  // private 1008
    if (Supported<tagFEATURERECORD>(pSpc, SPCID_JOBSPOOL1, 1))
        p.dmFieldsExtra1 |= DMX1_JOBKIND1;
    // Captures p and featureMask by reference. Each call reads view 1 of one spool capability and
    // passes its presence, flags and requirements, with the model's feature mask, to JobKindRule,
    // which decides whether the bit is set.
    auto jobKind = [&](SHORT capability, DWORD bit) {
        tagFEATURERECORD kind;
        const bool present = ReadRecord(pSpc, capability, 1, &kind);
        if (JobKindRule(present, kind.dwFlags, kind.dwRequirements, featureMask))
            p.dmFieldsExtra1 |= bit;
    };
    jobKind(SPCID_JOBSPOOL4, DMX1_JOBKIND4);

    p.dmUseDeptCode = 0;
    tagFLAGPAIR dept;
    // Bit 0 offers the department code; bit 2 turns its use on by default.
    if (ReadRecord(pSpc, SPCID_DEPTCODE, 1, &dept)) {
        if (dept.dwFlags & 0x1)
            p.dmFieldsExtra1 |= DMX1_DEPT_CODE;
        if (dept.dwFlags & 0x4)
            p.dmUseDeptCode |= 0x1;
    }
    jobKind(SPCID_JOBSPOOL5, DMX1_JOBKIND5);
    jobKind(SPCID_JOBSPOOL2, DMX1_JOBKIND2);
    jobKind(SPCID_JOBSPOOL3, DMX1_JOBKIND3);

    // Pages per sheet.
    p.dmLayoutPrint = 0;
    // The layout unit is the x dpi, and it is passed to LayoutLengthRule for both the gutter and
    // the overlap.
    p.dmUnitOfLayout = static_cast<WORD>(dm.dmPrintQuality);
    p.dmNup = 2;
    p.dmNupOrder = 0;
    p.dmNupBorder = 1;
    p.dmNupBorderWidth = 1;
    if (Supported<tagNUPINFO>(pSpc, SPCID_NUP, 1))
        p.dmFieldsExtra2 |= DMX2_NUP;
    tagNUPBORDER nupBorder;
    // A border of 0 to 5 and a positive width replace their defaults of 1. For example, an sBorder
    // of 7 keeps 1.
    if (ReadSupported(pSpc, SPCID_NUP, 2, &nupBorder)) {
        if (nupBorder.sBorder >= 0 && nupBorder.sBorder <= 5)
            p.dmNupBorder = nupBorder.sBorder;
        if (nupBorder.sBorderWidth > 0)
            p.dmNupBorderWidth = nupBorder.sBorderWidth;
    }
    tagNUPUNIT nupUnit;
    // Written only when view 3 is offered; otherwise dmNupUnitKind keeps the zero left by the
    // caller's clearing. The same holds for dmBookletUnitKind below.
    if (ReadSupported(pSpc, SPCID_NUP, 3, &nupUnit))
        p.dmNupUnitKind = UnitKind(nupUnit.dwUnitKind);

    // Booklet.
    p.dmBookletBinding = 1;
    p.dmBookletUnit = 0;
    p.dmGutter = 0;
    // Reads views 1 to 3 of the booklet capability. View 1's offered bit enables the booklet, and
    // all three views feed the gutter length.
    const LayoutLengthViews gutter = LengthViews<tagBOOKLETINFO, tagBOOKLETUNIT>(pSpc, SPCID_BOOKLET);
    if (gutter.view1Present && (gutter.view1Flags & SPC_FIXED_OFFERED))
        p.dmFieldsExtra2 |= DMX2_BOOKLET;
    // The current gutter of 0 goes in as the value to start from, together with the layout unit
    // and the locale.
    p.dmGutter = LayoutLengthRule(p.dmGutter, p.dmUnitOfLayout, metric, gutter);
    tagBOOKLETUNIT bookletUnit;
    if (ReadSupported(pSpc, SPCID_BOOKLET, 3, &bookletUnit))
        p.dmBookletUnitKind = UnitKind(bookletUnit.dwUnitKind);

    // Zoom and fit to output paper.
    p.dmScaleTo = 100;
    // Alignment stays 4 unless view 2 is offered and holds a value from 0 to 8.
    p.dmAlign = 4;
    if (Supported<tagZOOMLIMITS>(pSpc, SPCID_ZOOM, 1))
        p.dmFieldsExtra2 |= DMX2_ZOOM;
    tagZOOMALIGN align;
    if (ReadSupported(pSpc, SPCID_ZOOM, 2, &align) && align.sAlign >= 0 && align.sAlign <= 8)
        p.dmAlign = align.sAlign;
    p.dmFittoPageRatio = 0;
    if (Supported<tagFLAGWORD>(pSpc, SPCID_FITTOPAPER, 1))
        p.dmFieldsExtra2 |= DMX2_FIT;

    // Poster.
    p.dmPosterX = 2;
    p.dmPosterY = 2;
    p.dmOverlap = 0;
    // The poster uses the same length logic as the booklet, with tagFLAGWORD for view 1 and
    // tagPOSTERUNIT for view 3.
    const LayoutLengthViews overlap = LengthViews<tagFLAGWORD, tagPOSTERUNIT>(pSpc, SPCID_POSTER);
    if (overlap.view1Present && (overlap.view1Flags & SPC_FIXED_OFFERED))
        p.dmFieldsExtra2 |= DMX2_POSTER;
    p.dmOverlap = LayoutLengthRule(p.dmOverlap, p.dmUnitOfLayout, metric, overlap);

    tagSPCCOLORDEFAULTS colour;
    // nullptr when the colour defaults are not found. ColourRule writes the colour fields of p
    // directly in both cases.
    ColourRule(p, ReadRecord(pSpc, SPCID_COLORDEFAULTS, 1, &colour) ? &colour : nullptr);

    p.dmDensity = 0;
    if (Supported<tagFLAGWORD>(pSpc, SPCID_DENSITY, 1))
        p.dmFieldsExtra2 |= DMX2_DENSITY;
    tagDENSITYRANGE density;
    // The density default is copied whenever view 2 is found, even when view 1 does not offer
    // density.
    if (ReadRecord(pSpc, SPCID_DENSITY, 2, &density))
        p.dmDensity = static_cast<WORD>(density.sDefault);
    p.dmAllTextBlack = 0;
    if (Supported<tagFLAGWORD>(pSpc, SPCID_ALLTEXTBLACK, 1))
        p.dmFieldsExtra2 |= DMX2_ALL_TEXT_BLACK;
    p.dmContrast = 0;
    tagCONTRASTRANGE contrast;
    if (ReadSupported(pSpc, SPCID_CONTRAST, 1, &contrast)) {
        p.dmFieldsExtra2 |= DMX2_CONTRAST;
        p.dmContrast = contrast.sDefault;
    }

    // DMX2_SCREEN is set for every model; only the list bit depends on the record.
    p.dmFieldsExtra2 |= DMX2_SCREEN;
    tagSPCSCREENINFO screen;
    const bool screenPresent = ReadRecord(pSpc, SPCID_SCREENLIST, 1, &screen);
    if (screenPresent)
        p.dmFieldsExtra2 |= DMX2_SCREEN_LIST;
    // The screen fields are passed even when the record is missing, in which case they are zeros;
    // the presence flag goes with them.
    p.dmScreenMode = ScreenModeRule(screenPresent, screen.dwFlags, screen.sCount);

    p.dmOption334 = 0xFFFF;
    p.dmTonerSave = 0;
    tagSPCLIST46INFO tonerSave;
    if (ReadRecord(pSpc, SPCID_TONERSAVE, 1, &tonerSave) && tonerSave.dwWord0 != 0)
        p.dmFieldsExtra2 |= DMX2_TONER_SAVE;
    p.dmOption346 = 0;
    if (optFlags & 0x100)
        p.dmFieldsExtra2 |= DMX2_OPTION346;
    p.dmOption338 = 0;
    if (Supported<tagOPTIONFLAGS>(pSpc, SPCID_OPTION338, 1))
        p.dmFieldsExtra2 |= DMX2_OPTION338;
    p.dmOption340 = 0;
    tagFLAGVALUE option340;
    if (ReadSupported(pSpc, SPCID_OPTION340, 1, &option340)) {
        p.dmFieldsExtra1 |= DMX1_OPTION340;
        p.dmExtraPrint |= DMXP_OPTION340;
        p.dmOption340 = static_cast<WORD>(option340.sValue);
    }
    p.dmOption342 = 0;
    tagPRINTMODEINFO printModes;
    // A found record sets the option bit whatever its flags; bit 2 sets the default to 1.
    if (ReadRecord(pSpc, SPCID_RENDERPARAMS, 1, &printModes)) {
        p.dmFieldsExtra2 |= DMX2_OPTION342;
        if (printModes.dwFlags & 0x4)
            p.dmOption342 = 1;
    }
    p.dmHalftone = 0;
    tagDEFAULTWORD halftone;
    if (ReadRecord(pSpc, SPCID_HALFTONE, 1, &halftone)) {
        p.dmFieldsExtra2 |= DMX2_HALFTONE;
        p.dmHalftone = static_cast<WORD>(halftone.sValue);
    }

    p.dmOptionBits356 = 0;
    tagFLAGWORD bits356;
    if (ReadRecord(pSpc, SPCID_OPTIONBITS356, 1, &bits356) && bits356.dwFlags != 0)
        p.dmFieldsExtra2 |= DMX2_OPTIONBITS356;
    p.dmOptionBits620 = 0;
    tagFLAGWORD bits620;
    if (ReadRecord(pSpc, SPCID_OPTIONBITS620, 1, &bits620) && bits620.dwFlags != 0)
        p.dmFieldsExtra2 |= DMX2_OPTIONBITS620;
    p.dmFieldsExtra2 |= DMX2_ALWAYS_100000;
    p.dmWord972 = 0;
    p.dmWord976 = 0;
    p.dmInstalledValue35 = 0;
    tagSPCBASE35 base35;
    // A base of 0 counts as not installed, even when the record is found.
    if (ReadRecord(pSpc, SPCID_INSTALLBASE1, 1, &base35) && base35.dwBase != 0) {
        p.dmFieldsExtra2 |= DMX2_INSTALLED35;
        p.dmInstalledValue35 = base35.dwBase;
    }
    p.dmInstalledValue36 = 0;
    tagSPCBASE36 base36;
    // Only the first of dwValues is read.
    if (ReadRecord(pSpc, SPCID_INSTALLBASE2, 1, &base36) && base36.dwValues[0] != 0) {
        p.dmFieldsExtra2 |= DMX2_INSTALLED36;
        p.dmInstalledValue36 = base36.dwValues[0];
    }
    p.dmInstalledSummary[2] = 0;  // private 994
    // The first 16-bit word of each group entry (its id; the group kind is the word behind it) is
    // compared with 5, the large-capacity mark.
    const ModelAnswer groups(pSpc, SPCID_SOURCEGROUP, 0, 1);
    // The scan stops at the first group whose id is 5; an empty group list leaves the bit clear.
    for (const tagSPCIDVALUE& group : groups.Records<tagSPCIDVALUE>()) {
        if (group.sId == 5) {
            p.dmFieldsExtra2 |= DMX2_LARGE_TRAY;
            break;
        }
    }
    p.dmInstalledSummary[3] = 0;  // private 996
    p.dmFieldsExtra2 |= DMX2_ALWAYS_4000000;
    p.dmInstalledValue998 = 0;
    // Bit 0x20 of the option flags read earlier turns this on with a value of 0xFFFF.
    if (optFlags & 0x20) {
        p.dmInstalledValue998 = 0xFFFF;
        p.dmFieldsExtra2 |= DMX2_INSTALLED998;
    }

    // Both bits are set for every model, before any query.
    p.dmFieldsExtra3 |= DMX3_ALWAYS_1 | DMX3_OPTION1004;
    p.dmOption1004 = 0;
    p.dmOption1006 = 1;
    tagSPCLIST53INFO option1006;
    // Only when view 1 is offered does the model's wWord1 replace the default of 1.
    if (ReadSupported(pSpc, SPCID_OPTION1006, 1, &option1006)) {
        p.dmFieldsExtra3 |= DMX3_OPTION1006;
        p.dmOption1006 = option1006.wWord1;
    }
    if (Supported<tagSPCLIST71INFO>(pSpc, SPCID_FEATUREPAIRS, 1))
        p.dmFieldsExtra3 |= DMX3_LIST71;
    p.dmWords1008[2] = 0;  // private 1012
    p.dmWords1008[4] = 0;  // private 1016
    p.dmWords1008[5] = 0;  // private 1018
    return ERROR_SUCCESS;
}

// pSpc is checked before the record sizes, so a null model returns ERROR_INVALID_DATA even when
// the record is also bad.
DWORD SpcDefaultDevmode(const tagSPCDATA* pSpc, const DRVDEVMODE* /*pIn*/, DRVDEVMODE* pOut, int /*mode*/)
{
    if (pSpc == nullptr)
        return ERROR_INVALID_DATA;
    if (pOut == nullptr || pOut->dm.dmSize != kDevmodePublicSize || pOut->dm.dmDriverExtra != kDevmodePrivateSize)
        return ERROR_INVALID_PARAMETER;
    // Everything behind dmSize and dmDriverExtra starts at zero.
    BYTE* bytes = reinterpret_cast<BYTE*>(pOut);
    // Clears kDevmodeSize - 4 bytes from offset 4 and leaves the first four bytes, so the sizes
    // just checked survive. Both fills depend on every field they do not write being zero.
    std::memset(bytes + 4, 0, kDevmodeSize - 4);
    const DWORD rc = SpcDefaultPublicDevmode(pSpc, pOut);
    if (rc != ERROR_SUCCESS)
        return rc;
    // Its result is not checked; the private fill shown always returns ERROR_SUCCESS.
    SpcDefaultPrivateDevmode(pSpc, pOut);
    return ERROR_SUCCESS;
}

DWORD SpcDevmodeService(const tagSPCDATA* pSpc, const DRVDEVMODE* pIn, DRVDEVMODE* pOut, int mode)
{
    switch (mode) {
    case DEVMODE_SERVICE_DEFAULTS:
        return SpcDefaultDevmode(pSpc, pIn, pOut, mode);
    case DEVMODE_SERVICE_VALIDATE:
        return SpcValidateDevmode(pSpc, pIn, pOut, mode);
    default:
        return ERROR_NOT_SUPPORTED;
    }
}
