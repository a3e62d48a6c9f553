// Paper sizes (20), custom paper limits (21, 75, 101, 102) and the two small named lists (7, 18).
#include "core/model/SpcListFill.h"
#include "core/model/SpcPaperAnswers.h"
#include "core/model/SpcReaders.h"
#include "core/printerinfo/MMInch.h"

namespace {

// ---- Paper sizes (20) ----
// Section header: count, paper flags, metric default id, inch default id, device resolution.
constexpr uint64_t kPaperFlagsAt = 4, kMetricDefaultAt = 8, kInchDefaultAt = 12, kResolutionAt = 16;

// Dots at the section's resolution to 0.1 mm, in 64-bit arithmetic; no resolution gives 0.
SHORT DotsToTenthMm(SHORT sDots, DWORD dwResolution)
{
    // A zero resolution would divide by zero, so the conversion gives 0 instead, and the printable
    // sizes then read 0.
    if (dwResolution == 0) {
        return 0;
    }
    // Widening to 64 bits keeps dots times tenths-per-inch from overflowing before the division,
    // and integer division truncates: 4900 dots at 600 dpi give 4900 * 254 / 600 = 2074, that is
    // 207.4 mm.
    return static_cast<SHORT>(static_cast<int64_t>(sDots) * kTenthsMmPerInch / static_cast<int64_t>(dwResolution));
}

// A section-level view: both default ids come from the section header and not from a record, so
// the item makes no difference.
void FillPaperDefaults(const SpcRecordRef& ref, BYTE* pbOut)
{
    tagPAPERDEFAULTS t{};
    t.sInchDefault = SpcI16(ref.img, ref.section + kInchDefaultAt);
    t.sMetricDefault = SpcI16(ref.img, ref.section + kMetricDefaultAt);
    SpcEmit(t, pbOut);
}

void FillPaperResolution(const SpcRecordRef& ref, BYTE* pbOut)
{
    // The view 2 answer is 16 bits wide, as its table row declares with sizeof(SHORT).
    SpcPutI16(pbOut, 0, ref.img.Dword(ref.section + kResolutionAt));
}

void FillPaperFlags(const SpcRecordRef& ref, BYTE* pbOut)
{
    SpcPutU32(pbOut, 0, ref.img.Dword(ref.section + kPaperFlagsAt));
}

void FillIdValue(const SpcRecordRef& ref, BYTE* pbOut)
{
    tagSPCIDVALUE t{};
    // Id and value sit in the record's first two 4-byte slots, each read as a 16-bit value.
    t.sId = SpcI16(ref.img, ref.record);
    t.sValue = SpcI16(ref.img, ref.record + 4);
    SpcEmit(t, pbOut);
}

void FillPaperInfo(const SpcRecordRef& ref, BYTE* pbOut)
{
    const SpcImage& img = ref.img;
    uint64_t r = ref.record;
    SpcPaperLayout layout{};
    // Without a located layout the names and lists cannot be found, so nothing is written and
    // pbOut keeps what the caller put there.
    if (!SpcLocatePaper(img, r, &layout)) {
        return;
    }
    // The resolution comes from the section header and is shared by every paper record of the
    // section.
    DWORD dwResolution = img.Dword(ref.section + kResolutionAt);
    tagPAPERINFO t{};
    t.sId = SpcI16(img, r + SpcPaperLayout::kId);
    t.sValue2 = SpcI16(img, r + SpcPaperLayout::kValue2);
    t.sKind = SpcI16(img, r + SpcPaperLayout::kKind);
    t.sWidthMm = SpcI16(img, r + SpcPaperLayout::kWidthMm);
    t.sLengthMm = SpcI16(img, r + SpcPaperLayout::kLengthMm);
    t.sWidthDots = SpcI16(img, r + SpcPaperLayout::kWidthDots);
    t.sLengthDots = SpcI16(img, r + SpcPaperLayout::kLengthDots);
    // Each margin occupies a 4-byte slot; there are four plain and four turned, read at 4 * i.
    for (int i = 0; i < 4; ++i) {
        t.sMargins[i] = SpcI16(img, r + SpcPaperLayout::kMargins + 4 * i);
        t.sTurnedMargins[i] = SpcI16(img, r + SpcPaperLayout::kTurnedMargins + 4 * i);
    }
    // Only margins 0 and 1 enter the printable size, and each counts twice: 5100 dots wide with
    // margin 0 at 100 gives 4900 printable dots.
    t.sPrintWidthDots = static_cast<SHORT>(t.sWidthDots - 2 * t.sMargins[0]);
    t.sPrintLengthDots = static_cast<SHORT>(t.sLengthDots - 2 * t.sMargins[1]);
    t.sPrintWidthMm = DotsToTenthMm(t.sPrintWidthDots, dwResolution);
    t.sPrintLengthMm = DotsToTenthMm(t.sPrintLengthDots, dwResolution);
    // The turned sheet swaps width and length and has margins of its own.
    t.sTurnedWidthMm = t.sLengthMm;
    t.sTurnedLengthMm = t.sWidthMm;
    t.sTurnedWidthDots = t.sLengthDots;
    t.sTurnedLengthDots = t.sWidthDots;
    // The turned printable sizes subtract the turned margins from the swapped dimensions, so they
    // can differ from the plain printable sizes swapped.
    t.sTurnedPrintWidthDots = static_cast<SHORT>(t.sTurnedWidthDots - 2 * t.sTurnedMargins[0]);
    t.sTurnedPrintLengthDots = static_cast<SHORT>(t.sTurnedLengthDots - 2 * t.sTurnedMargins[1]);
    t.sTurnedPrintWidthMm = DotsToTenthMm(t.sTurnedPrintWidthDots, dwResolution);
    t.sTurnedPrintLengthMm = DotsToTenthMm(t.sTurnedPrintLengthDots, dwResolution);
    // The six words are copied through without interpretation; each is read from its own offset
    // into its own field.
    uint64_t passed = r + SpcPaperLayout::kPassed;  // six words at 60 to 80
    t.dwDuplexFlags = img.Dword(passed);
    t.dwWord64 = img.Dword(passed + 4);
    t.dwWord68 = img.Dword(passed + 8);
    t.dwWord76 = img.Dword(passed + 16);
    t.dwWord72 = img.Dword(passed + 12);
    t.dwLayoutFlags = img.Dword(passed + 20);
    // Each call stores the list's leading value, its count and at most 32 entries (list A) or 20
    // (list B).
    SpcReadValuedList(img, layout.listA, &t.sListAValue, &t.sListACount, t.sListA, 32);
    SpcReadValuedList(img, layout.listB, &t.sListBValue, &t.sListBCount, t.sListB, 20);
    SpcEmit(t, pbOut);
}

// The first half of a name block {a, b, name 1 [, name 2]}.
void FillName(const SpcImage& img, uint64_t names, BYTE* pbOut, bool bWithName2)
{
    tagSPCNAME2 t{};
    t.sA = SpcI16(img, names + SpcNameBlock::kA);
    t.sB = SpcI16(img, names + SpcNameBlock::kB);
    SpcCopyText(img, names + SpcNameBlock::kName1, t.szName1, 32);
    // tagSPCNAME2 is filled in both cases; without name 2 only its first sizeof(tagSPCNAME) bytes
    // are copied out, which gives a, b and name 1.
    if (bWithName2) {
        SpcCopyText(img, names + SpcNameBlock::kName2, t.szName2, 32);
        SpcEmit(t, pbOut);
    } else {
        memcpy(pbOut, &t, sizeof(tagSPCNAME));
    }
}

// A whole 144-byte name block as the printer paper record.
void FillPrinterPaper(const SpcImage& img, uint64_t names, BYTE* pbOut)
{
    // Reads all four names and both 16-bit fields of the block; the field at kD becomes
    // sPrinterCode.
    tagPRINTERPAPER t{};
    t.sA = SpcI16(img, names + SpcNameBlock::kA);
    t.sB = SpcI16(img, names + SpcNameBlock::kB);
    SpcCopyText(img, names + SpcNameBlock::kName1, t.szName1, 32);
    SpcCopyText(img, names + SpcNameBlock::kName2, t.szName2, 32);
    t.sC = SpcI16(img, names + SpcNameBlock::kC);
    t.sPrinterCode = SpcI16(img, names + SpcNameBlock::kD);
    SpcCopyText(img, names + SpcNameBlock::kName3, t.szName3, 32);
    SpcCopyText(img, names + SpcNameBlock::kName4, t.szName4, 32);
    SpcEmit(t, pbOut);
}

// Adapts a fill that needs the paper layout to the plain fill signature of the view table; when
// SpcLocatePaper fails the fill is skipped and pbOut is left untouched.
template <void (*Fill)(const SpcRecordRef&, const SpcPaperLayout&, BYTE*)>
void WithPaperLayout(const SpcRecordRef& ref, BYTE* pbOut)
{
    SpcPaperLayout layout{};
    if (SpcLocatePaper(ref.img, ref.record, &layout)) {
        Fill(ref, layout, pbOut);
    }
}

void FillPaperName(const SpcRecordRef& ref, const SpcPaperLayout& layout, BYTE* pbOut)
{
    FillName(ref.img, layout.names, pbOut, false);
}

void FillPaperName2(const SpcRecordRef& ref, const SpcPaperLayout& layout, BYTE* pbOut)
{
    FillName(ref.img, layout.names, pbOut, true);
}

void FillPaperPairs(const SpcRecordRef& ref, const SpcPaperLayout& layout, BYTE* pbOut)
{
    tagPAPERPAIRS t{};
    t.sId = SpcI16(ref.img, ref.record);
    // Both calls walk the same pair list and differ only in 0 versus 4, which splits each entry
    // into sFirst and sSecond (up to 64 each); both store into the same sCount.
    SpcReadFieldList(ref.img, layout.pairs, 8, 0, 4, &t.sCount, t.sFirst, 64);
    SpcReadFieldList(ref.img, layout.pairs, 8, 4, 4, &t.sCount, t.sSecond, 64);
    SpcEmit(t, pbOut);
}

void FillPaperTail(const SpcRecordRef& ref, const SpcPaperLayout& layout, BYTE* pbOut)
{
    tagSPCTAILLIST t{};
    t.sId = SpcI16(ref.img, ref.record);
    // At most 4 words of the tail list are kept.
    SpcReadWordList(ref.img, layout.tail, &t.sCount, t.sWords, 4);
    SpcEmit(t, pbOut);
}

void FillPaperClosing(const SpcRecordRef& ref, const SpcPaperLayout& layout, BYTE* pbOut)
{
    tagSPCCLOSING t{};
    t.sId = SpcI16(ref.img, ref.record);
    // Only the leading values of lists A and B are read here, not their entries; the three words
    // follow at layout.closing.
    t.sListAValue = SpcI16(ref.img, layout.listA);
    t.sListBValue = SpcI16(ref.img, layout.listB);
    for (int i = 0; i < 3; ++i) {
        t.dwWords[i] = ref.img.Dword(layout.closing + 4 * i);
    }
    SpcEmit(t, pbOut);
}

void FillPaperPrinterRecord(const SpcRecordRef& ref, const SpcPaperLayout& layout, BYTE* pbOut)
{
    FillPrinterPaper(ref.img, layout.names, pbOut);
}

// Each row gives the view number, the answer size, the fill and a flag that is true only for views
// 1, 2 and 5, whose fills read just the section header and not a record.
const SpcListView kPaperViews[] = {
    {1, sizeof(tagPAPERDEFAULTS), FillPaperDefaults, true},
    {2, sizeof(SHORT), FillPaperResolution, true},
    {3, sizeof(tagSPCIDVALUE), FillIdValue, false},
    {4, sizeof(tagPAPERINFO), FillPaperInfo, false},
    {5, sizeof(DWORD), FillPaperFlags, true},
    {6, sizeof(tagSPCNAME), WithPaperLayout<FillPaperName>, false},
    {7, sizeof(tagPAPERPAIRS), WithPaperLayout<FillPaperPairs>, false},
    {8, sizeof(tagSPCNAME2), WithPaperLayout<FillPaperName2>, false},
    {9, sizeof(tagSPCTAILLIST), WithPaperLayout<FillPaperTail>, false},
    {10, sizeof(tagSPCCLOSING), WithPaperLayout<FillPaperClosing>, false},
    {11, sizeof(tagPRINTERPAPER), WithPaperLayout<FillPaperPrinterRecord>, false},
};

// ---- Named values (7) and long texts (18) ----

void FillNamedValue(const SpcRecordRef& ref, BYTE* pbOut)
{
    tagNAMEDVALUE t{};
    t.sId = SpcI16(ref.img, ref.record);
    t.dwValue = ref.img.Dword(ref.record + 4);
    // SpcCopyText may fill the whole buffer, so the last byte is forced to 0 to keep the name
    // terminated.
    SpcCopyText(ref.img, ref.record + 8, t.szName, sizeof t.szName);
    t.szName[sizeof t.szName - 1] = 0;
    SpcEmit(t, pbOut);
}

void FillLongName(const SpcRecordRef& ref, BYTE* pbOut)
{
    tagLONGNAME t{};
    t.sId = SpcI16(ref.img, ref.record);
    DWORD cbText = ref.img.Dword(ref.record + 4);
    // A zero length leaves the zeroed text empty. A length beyond the buffer is clipped to sizeof
    // szText, and the final byte is then overwritten with 0, so at most sizeof szText - 1
    // characters remain.
    if (cbText != 0) {
        SpcCopyText(ref.img, ref.record + 8, t.szText, cbText < sizeof t.szText ? cbText : sizeof t.szText);
        t.szText[sizeof t.szText - 1] = 0;
    }
    SpcEmit(t, pbOut);
}

// Each of these two lists has a single view.
const SpcListView kNamedValueViews[] = {{1, sizeof(tagNAMEDVALUE), FillNamedValue, false}};
const SpcListView kLongNameViews[] = {{1, sizeof(tagLONGNAME), FillLongName, false}};

// ---- Custom paper limits (21, 75, 101, 102): one record, read from the section directly ----

// Offsets behind the name half where the two readings of its counted list start.
uint64_t NearList(const SpcCustomLayout& layout)
{
    // Both lists sit at fixed distances behind the name half: views 4 and 6 read the near one, and
    // view 5 reads the word just behind the far one.
    return layout.half + SpcCustomLayout::kNearListFromHalf;
}
uint64_t FarList(const SpcCustomLayout& layout)
{
    return layout.half + SpcCustomLayout::kFarListFromHalf;
}

// SpcGetCustomSize refuses views above this or below 1 before any building.
constexpr LONG kLastCustomView = 7;

// Builds the answer of one custom-limit view into pbOut (sized for the largest); the size of the
// view's answer (views 1 to kLastCustomView).
DWORD BuildCustomAnswer(const SpcImage& img, uint64_t s, LONG lView, BYTE* pbOut)
{
    SpcCustomLayout layout{};
    if (!SpcLocateCustom(img, s, &layout)) {
        return sizeof(tagCUSTOMLIMITS);  // any size: the failed reader makes the answer 13
    }
    // Each case fills pbOut and returns the size of its own struct; a view outside 1 to
    // kLastCustomView returns 0.
    switch (lView) {
    case 1: {
        tagCUSTOMLIMITS t{};
        t.dwFlags = img.Dword(s + SpcCustomLayout::kFlags);
        // Sixteen limits, each in a 4-byte slot starting at kLimits.
        for (int i = 0; i < 16; ++i) {
            t.sLimits[i] = SpcI16(img, s + SpcCustomLayout::kLimits + 4 * i);
        }
        uint64_t passed = s + SpcCustomLayout::kPassed;  // six words at 68 to 88
        t.dwWord68 = img.Dword(passed);
        t.dwWord72 = img.Dword(passed + 4);
        t.dwWord76 = img.Dword(passed + 8);
        t.dwWord84 = img.Dword(passed + 16);
        t.dwWord80 = img.Dword(passed + 12);
        t.dwWord88 = img.Dword(passed + 20);
        SpcReadValuedList(img, layout.listA, &t.sListAValue, &t.sListACount, t.sListA, 32);
        SpcReadValuedList(img, layout.listB, &t.sListBValue, &t.sListBCount, t.sListB, 20);
        SpcEmit(t, pbOut);
        return sizeof t;
    }
    case 2:
        // The record's half has the layout of a name block's first half, so views 2 and 3 reuse
        // FillName just as the paper name views do.
        FillName(img, layout.half, pbOut, false);
        return sizeof(tagSPCNAME);
    case 3:
        FillName(img, layout.half, pbOut, true);
        return sizeof(tagSPCNAME2);
    case 4: {
        tagCUSTOMLIST t{};
        // Keeps at most 4 words of the near list.
        SpcReadWordList(img, NearList(layout), &t.sCount, t.sWords, 4);
        SpcEmit(t, pbOut);
        return sizeof t;
    }
    case 5: {
        tagCUSTOMUSERMAX t{};
        t.dwFlags = img.Dword(s + SpcCustomLayout::kFlags);
        // With null outputs SpcReadWordList only walks the far list and returns the offset just
        // behind it, where the user-paper maximum is read.
        t.dwMaxUserPapers = img.Dword(SpcReadWordList(img, FarList(layout), nullptr, nullptr, 0));
        SpcEmit(t, pbOut);
        return sizeof t;
    }
    case 6: {
        tagCUSTOMCLOSING t{};
        t.sListAValue = SpcI16(img, layout.listA);
        t.sListBValue = SpcI16(img, layout.listB);
        // The three words start 4 bytes past the end of the near list.
        uint64_t behind = SpcReadWordList(img, NearList(layout), nullptr, nullptr, 0);
        for (int i = 0; i < 3; ++i) {
            t.dwWords[i] = img.Dword(behind + 4 + 4 * i);
        }
        SpcEmit(t, pbOut);
        return sizeof t;
    }
    case 7: {
        // The printer paper record of custom sizes. The record holds only the first half of a
        // name block; the second half is the custom size's own: default 1 and the custom code.
        tagPRINTERPAPER t{};
        // FillName writes a, b and both names into the front of t; sC and sPrinterCode are then
        // set here rather than read, since the record holds no such fields.
        FillName(img, layout.half, reinterpret_cast<BYTE*>(&t), true);
        t.sC = 1;
        t.sPrinterCode = SPC_PRINTER_PAPER_CUSTOM;
        SpcEmit(t, pbOut);
        return sizeof t;
    }
    default:
        return 0;
    }
}

}  // namespace

SPC_READER(SpcGetPaperSize)
{
    // All three readers share SpcAnswerList, which picks the row for lView; they differ only in
    // the view table they pass.
    return SpcAnswerList(pData, sCapId, sItem, lView, pvBuffer, pcbSize, pdwCount, kPaperViews,
                         sizeof kPaperViews / sizeof kPaperViews[0]);
}

SPC_READER(SpcGetNamedValues)
{
    return SpcAnswerList(pData, sCapId, sItem, lView, pvBuffer, pcbSize, pdwCount, kNamedValueViews, 1);
}

SPC_READER(SpcGetLongNames)
{
    return SpcAnswerList(pData, sCapId, sItem, lView, pvBuffer, pcbSize, pdwCount, kLongNameViews, 1);
}

SPC_READER(SpcGetCustomSize)
{
    (void)sItem;
    const BYTE* pSection = nullptr;
    // The section is looked up first, so a missing section returns its own error even when the
    // view is also bad.
    DWORD dwResult = SpcFindSection(pData, sCapId, &pSection);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    // A bad view sets the count to 0 and reports not supported without reading the image.
    if (lView < 1 || lView > kLastCustomView) {
        SpcSetCount(pdwCount, 0);
        return ERROR_NOT_SUPPORTED;
    }
    SpcImage img = SpcImageOf(pData);
    BYTE abAnswer[sizeof(tagCUSTOMLIMITS)] = {};
    DWORD cbAnswer = BuildCustomAnswer(img, img.OffsetOf(pSection), lView, abAnswer);
    // The image's failure state is checked once, after building, so a bad read in any view gives
    // ERROR_INVALID_DATA and no answer is returned.
    if (img.Failed()) {
        return ERROR_INVALID_DATA;
    }
    // Only the first cbAnswer bytes of abAnswer form the answer, delivered as one item.
    return SpcAnswerOne(abAnswer, cbAnswer, pvBuffer, pcbSize, pdwCount);
}
