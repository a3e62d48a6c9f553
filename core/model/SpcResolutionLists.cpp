// Resolution modes and their two numbers (41) and the resolution entries (42).
#include "core/model/SpcListAnswers.h"
#include "core/model/SpcListHandler.h"
#include "core/model/SpcListLayout.h"
#include "core/model/SpcIds.h"
#include "core/model/SpcListReaders.h"

namespace {

// Capability 41 section: count, word 1, word 2 (the default mode), 3-word records from +12.
constexpr uint64_t kDpiWord1At = 4, kDpiDefaultAt = 8;

// The two numbers of resolution mode sMode, from capability 41 view 2; false when that lookup
// fails (the caller then keeps its numbers).
bool LookUpDpi(const tagSPCDATA* pData, SHORT sMode, DWORD* pdwNumber1, DWORD* pdwNumber2)
{
    tagSPCRESDPI answer{};
    DWORD cbAnswer = sizeof answer;
    DWORD dwCount = 0;
    // Asks view 2 of the resolution list, with the mode as the item selected by id; a zero count
    // means no record has that mode.
    if (SpcGetResolutionDpi(pData, SPCID_RESOLUTIONLIST, sMode, 2, &answer, &cbAnswer, &dwCount) != ERROR_SUCCESS ||
        dwCount == 0) {
        return false;
    }
    *pdwNumber1 = answer.dwNumber1;
    *pdwNumber2 = answer.dwNumber2;
    return true;
}

}  // namespace

SPC_READER(SpcGetResolutionDpi)
{
    tagSPCCURSOR cursor;
    // SpcStartList sets up the cursor on the capability's section, and any error it returns is
    // passed straight back.
    DWORD dwResult = SpcStartList(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    SpcImage img = SpcImageOf(pData);
    uint64_t section = SpcSectionOf(pData, cursor);
    if (lView == 1) {
        // The default mode (section word 2) with its numbers, whatever the item says; a mode
        // without a record leaves the numbers zero.
        tagSPCRESDEFAULT t{};
        DWORD dwMode = img.Dword(section + kDpiDefaultAt);
        t.wMode = static_cast<WORD>(dwMode);
        t.dwWord1 = img.Dword(section + kDpiWord1At);
        // A read outside the image is caught here, before the lookup starts a second query.
        if (img.Failed()) {
            return ERROR_INVALID_DATA;
        }
        // The lookup's result is ignored, so a mode without a record keeps the zeroed numbers.
        // View 2 makes no lookups of its own, so this inner query cannot recurse further.
        LookUpDpi(pData, SpcLow16(dwMode), &t.dwNumber1, &t.dwNumber2);
        return SpcAnswerFixedView(img, t, pvBuffer, pcbSize, pdwCount);
    }
    if (lView != 2) {
        return SpcUnsupportedView(pdwCount);
    }
    // Each 3-word record becomes a tagSPCRESDPI: the mode is the 16-bit value at the record's
    // start, and the two numbers are words 1 and 2.
    return SpcProtocolA(pData, cursor, sizeof(tagSPCRESDPI), sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer,
                        pcbSize, pdwCount, [](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                            tagSPCRESDPI t{};
                            t.wMode = SpcU16(im, r);
                            t.dwNumber1 = im.Dword(r + 4);
                            t.dwNumber2 = im.Dword(r + 8);
                            SpcEmit(t, pbOut);
                        });
}

SPC_READER(SpcGetResolution)
{
    tagSPCCURSOR cursor;
    DWORD dwResult = SpcStartList(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    SpcImage img = SpcImageOf(pData);
    uint64_t section = SpcSectionOf(pData, cursor);
    switch (lView) {
    case 1:
        // The lambda captures pData because view 1 may make one capability 41 query for each entry
        // it emits.
        return SpcProtocolA(pData, cursor, sizeof(tagSPCRESOLUTION), sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer,
                            pcbSize, pdwCount, [pData](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                                // w(k) reads the entry's k-th 4-byte word at the offset SpcWordAt
                                // gives.
                                auto w = [&](int k) { return im.Dword(r + SpcWordAt(k)); };
                                tagSPCRESOLUTION t{};
                                t.sMode = SpcLow16(w(0));
                                t.sWord1 = SpcLow16(w(1));
                                t.dwFlags = w(3);
                                t.dwWord4 = w(4);
                                t.sWord5 = SpcLow16(w(5));
                                t.dwWord2 = w(2);
                                t.dwWord6 = w(6);
                                // The numbers of the mode come from capability 41 unless the entry
                                // gives both of its own.
                                if (w(7) != 0 && w(8) != 0) {
                                    t.dwNumber1 = w(7);
                                    t.dwNumber2 = w(8);
                                } else {
                                    // Taken when either word is zero: words 7 and 8 of 600 and 0
                                    // fetch both numbers from the mode's capability 41 record, and
                                    // a missing record leaves both 0.
                                    LookUpDpi(pData, t.sMode, &t.dwNumber1, &t.dwNumber2);
                                }
                                SpcEmit(t, pbOut);
                            });
    case 2: {
        // The default is the 16-bit value at the start of header word 1.
        WORD wDefault = SpcU16(img, section + 4);
        return SpcAnswerFixedView(img, wDefault, pvBuffer, pcbSize, pdwCount);
    }
    case 3:
    case 4:
        return SpcProtocolA(pData, cursor, 4, sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer, pcbSize, pdwCount,
                            [lView](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                                // Four bytes per entry: the mode, then word 9 for view 3 or word
                                // 10 for view 4.
                                WORD w[2] = {SpcU16(im, r), SpcU16(im, r + SpcWordAt(lView == 3 ? 9 : 10))};
                                memcpy(pbOut, w, sizeof w);
                            });
    case 5:
        return SpcProtocolA(
            pData, cursor, 8, sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer, pcbSize, pdwCount,
            [](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                // Eight bytes per entry: the mode, words 11 and 12, and a zero pad.
                WORD w[4] = {SpcU16(im, r), SpcU16(im, r + SpcWordAt(11)), SpcU16(im, r + SpcWordAt(12)), 0};
                memcpy(pbOut, w, sizeof w);
            });
    case 6:
        return SpcProtocolA(pData, cursor, sizeof(tagSPCRESLISTS), sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer,
                            pcbSize, pdwCount, [](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                                tagSPCRESLISTS t{};
                                t.wMode = SpcU16(im, r);
                                uint64_t list = r + SpcResolutionLayout::kLists;
                                // Each SpcReadWordList returns the offset just behind the list it
                                // read, so the three lists are read one after another, keeping at
                                // most 64, 32 and 20 words.
                                list = SpcReadWordList(im, list, &t.sCount1, t.sList1, 64);
                                list = SpcReadWordList(im, list, &t.sCount2, t.sList2, 32);
                                SpcReadWordList(im, list, &t.sCount3, t.sList3, 20);
                                SpcEmit(t, pbOut);
                            });
    default:
        return SpcUnsupportedView(pdwCount);
    }
}
