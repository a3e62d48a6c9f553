// The small table lists: 32, 33, 35, 36, 39, 43, 46, 47, 51, 53, 55, 69, 70, 76, 80-94 and 99.
#include "core/model/SpcListAnswers.h"
#include "core/model/SpcListHandler.h"
#include "core/model/SpcListReaders.h"

// Every reader in this list calls SpcStartList before it looks at lView. A capability the cursor
// refuses therefore returns the cursor's error for any view, and only after that does an unknown
// view get the unsupported answer.
SPC_READER(SpcGetList32)
{
    tagSPCCURSOR cursor;
    DWORD dwResult = SpcStartList(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    if (lView != 1) {
        return SpcUnsupportedView(pdwCount);
    }
    // The fields are read out of file order. Flags is the word at +12, which lies between word 2
    // at +8 and word 4 at +16, and each 16-bit field is the low half of its word. Records are
    // matched by id, with one sizeof(tagSPCLIST32) slot per record.
    return SpcProtocolA(pData, cursor, sizeof(tagSPCLIST32), sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer,
                        pcbSize, pdwCount, [](const SpcImage& img, uint64_t r, BYTE* pbOut) {
                            tagSPCLIST32 t{};
                            t.wId = SpcU16(img, r);
                            t.wWord1 = SpcU16(img, r + 4);
                            t.wWord2 = SpcU16(img, r + 8);
                            t.wWord4 = SpcU16(img, r + 16);
                            t.dwFlags = img.Dword(r + 12);
                            SpcEmit(t, pbOut);
                        });
}

SPC_READER(SpcGetList33)
{
    tagSPCCURSOR cursor;
    DWORD dwResult = SpcStartList(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    if (lView != 1) {
        return SpcUnsupportedView(pdwCount);
    }
    // In list 33 the flags word is at +8 and word 3 is at +12, which is the reverse of list 32's
    // use of those two offsets.
    return SpcProtocolA(pData, cursor, sizeof(tagSPCLIST33), sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer,
                        pcbSize, pdwCount, [](const SpcImage& img, uint64_t r, BYTE* pbOut) {
                            tagSPCLIST33 t{};
                            t.wId = SpcU16(img, r);
                            t.wWord1 = SpcU16(img, r + 4);
                            t.wWord3 = SpcU16(img, r + 12);
                            t.dwFlags = img.Dword(r + 8);
                            SpcEmit(t, pbOut);
                        });
}

namespace {

// 35 and 36: view 1 from the section header, view 2 one amount per record (50 on an empty list).
// uint64_t flagsAt / amountAt: where the record keeps them.
DWORD AnswerAmounts(const tagSPCDATA* pData, SHORT sCapId, SHORT sItem, LONG lView, void* pvBuffer, DWORD* pcbSize,
                    DWORD* pdwCount, uint64_t countAt, uint64_t amountAt, uint64_t flagsAt)
{
    tagSPCCURSOR cursor;
    DWORD dwResult = SpcStartList(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    SpcImage img = SpcImageOf(pData);
    uint64_t section = SpcSectionOf(pData, cursor);
    // View 1 reads fixed section words and walks no records: 35 answers one signed value and 36
    // answers its first five section words.
    if (lView == 1) {
        if (sCapId == 35) {
            // The base value's low 16 bits, sign-extended.
            LONG lBase = SpcLow16(img.Dword(section));
            return SpcAnswerFixedView(img, lBase, pvBuffer, pcbSize, pdwCount);
        }
        // For 36 the five base words fill section bytes 0 to 19, so they span 20 bytes, and its
        // count word follows at +20.
        tagSPCBASE36 t{};
        for (int i = 0; i < 5; ++i) {
            t.dwValues[i] = img.Dword(section + 4 * i);
        }
        return SpcAnswerFixedView(img, t, pvBuffer, pcbSize, pdwCount, 20);
    }
    if (lView != 2) {
        return SpcUnsupportedView(pdwCount);
    }
    // If the record count reads as 0, there are no amounts to give, and the list answers as an
    // unsupported view rather than as an empty list. The count is at +4 for 35 and at +20 for 36.
    if (SpcRecordsOf(img, section + countAt) == 0) {
        return SpcUnsupportedView(pdwCount);
    }
    // Only amountAt and flagsAt differ between 35 and 36 records. The id and word 1 are at +0 and
    // +4 in both, so the lambda captures just those two offsets.
    return SpcProtocolA(pData, cursor, sizeof(tagSPCAMOUNT), sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer,
                        pcbSize, pdwCount, [&](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                            tagSPCAMOUNT t{};
                            t.wId = SpcU16(im, r);
                            t.wWord1 = SpcU16(im, r + 4);
                            t.dwAmount = im.Dword(r + amountAt);
                            t.dwFlags = im.Dword(r + flagsAt);
                            SpcEmit(t, pbOut);
                        });
}

}  // namespace

// Count at +4, amount at +12, flags at +8: a 35 record stores its flags before its amount.
SPC_READER(SpcGetList35)
{
    // Record: id, word 1, flags, amount.
    return AnswerAmounts(pData, sCapId, sItem, lView, pvBuffer, pcbSize, pdwCount, 4, 12, 8);
}

// The count is at +20, right behind the five base words that view 1 reads. The amount is at +8 and
// the flags at +12, the reverse of 35.
SPC_READER(SpcGetList36)
{
    // Record: id, word 1, amount, flags.
    return AnswerAmounts(pData, sCapId, sItem, lView, pvBuffer, pcbSize, pdwCount, 20, 8, 12);
}

SPC_READER(SpcGetList39)
{
    // Section: flags, word 1, count, 168-byte records from +12, one word behind the last.
    constexpr uint64_t kCountAt = 8, kFirstAt = 12, kRecord = 168;
    tagSPCCURSOR cursor;
    DWORD dwResult = SpcStartList(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    SpcImage img = SpcImageOf(pData);
    uint64_t section = SpcSectionOf(pData, cursor);
    // records is the count as SpcRecordsOf reads it, where a negative count gives no records. View
    // 3 steps over that many 168-byte records to reach the word behind them.
    uint64_t records = SpcRecordsOf(img, section + kCountAt);
    switch (lView) {
    case 1: {
        tagSPCSCREENINFO t{};
        t.dwFlags = img.Dword(section);
        t.wWord1 = SpcU16(img, section + 4);
        // sCount is the count word's low 16 bits, sign-extended, so view 1 reports the stored
        // count even when it is negative.
        t.sCount = SpcLow16(img.Dword(section + kCountAt));
        return SpcAnswerFixedView(img, t, pvBuffer, pcbSize, pdwCount);
    }
    case 3: {
        tagSPCSCREENTAIL t{};
        t.dwFlags = img.Dword(section);
        t.wWord1 = SpcU16(img, section + 4);
        // Example: a count of 2 puts the tail word at section + 12 + 2 × 168 = section + 348. A
        // count of 0 or less puts it at section + 12, right behind the header.
        t.dwTail = img.Dword(section + kFirstAt + records * kRecord);
        return SpcAnswerFixedView(img, t, pvBuffer, pcbSize, pdwCount);
    }
    case 2:
    case 4: {
        // Text A (view 2) or text C (view 4), then text B and words 16 and 17; the item is the
        // record's position in the file.
        uint64_t textAt = lView == 2 ? 0 : 104;
        // ByPosition means sItem picks a record by its place in the list, not by an id. Both views
        // share text B at +72 and the words at +64 and +68; only the first text moves, from +0 for
        // view 2 to +104 for view 4.
        return SpcProtocolA(pData, cursor, sizeof(tagSPCSCREEN), sItem, SpcSelect::ByPosition, SpcNeed::PerItem,
                            pvBuffer, pcbSize, pdwCount, [textAt](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                                tagSPCSCREEN t{};
                                SpcCopyText(im, r + textAt, t.szText, sizeof t.szText);
                                SpcCopyText(im, r + 72, t.szTextB, sizeof t.szTextB);
                                t.dwWord16 = im.Dword(r + 64);
                                t.dwWord17 = im.Dword(r + 68);
                                SpcEmit(t, pbOut);
                            });
    }
    default:
        return SpcUnsupportedView(pdwCount);
    }
}

SPC_READER(SpcGetList43)
{
    tagSPCCURSOR cursor;
    DWORD dwResult = SpcStartList(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    // View 1 pairs the signed id at +0 with the signed word at +12. View 2 answers the record's
    // byte table, whose data starts at +16.
    if (lView == 1) {
        return SpcProtocolA(pData, cursor, sizeof(tagSPCIDVALUE), sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer,
                            pcbSize, pdwCount, [](const SpcImage& img, uint64_t r, BYTE* pbOut) {
                                tagSPCIDVALUE t{};
                                t.sId = SpcI16(img, r);
                                t.sValue = SpcI16(img, r + 12);
                                SpcEmit(t, pbOut);
                            });
    }
    if (lView != 2) {
        return SpcUnsupportedView(pdwCount);
    }
    return SpcProtocolA(
        pData, cursor, sizeof(tagSPCBYTETABLE), sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer, pcbSize, pdwCount,
        [](const SpcImage& img, uint64_t r, BYTE* pbOut) {
            DWORD dwA = img.Dword(r + 4);
            DWORD dwB = img.Dword(r + 8);
            // The table header is four words: the id, the word at +12, and the low halves of the
            // two size words at +4 and +8.
            WORD wHead[4] = {SpcU16(img, r), SpcU16(img, r + 12), static_cast<WORD>(dwA), static_cast<WORD>(dwB)};
            memcpy(pbOut, wHead, sizeof wHead);
            // a x b of the two sizes as signed 16-bit values; a negative product
            // counts as more than the table holds. The copy never reaches past
            // the record's own data bytes.
            int64_t product = static_cast<int64_t>(SpcLow16(dwA)) * SpcLow16(dwB);
            // Example: sizes 3 and 4 give 12 bytes, and sizes 100 and 50 give 5000, which is held
            // to 4096. A size word whose low half is 0xFFFF reads as −1, so the product turns
            // negative and also becomes 4096 before the next check.
            uint64_t cbCopy = product < 0 || product > 4096 ? 4096 : static_cast<uint64_t>(product);
            // The stored size multiplies the full 32-bit words in 64 bits, where it cannot
            // overflow, and the copy is held to it. Sizes 2 and 0 therefore copy nothing, whatever
            // the signed product gave.
            uint64_t cbStored = static_cast<uint64_t>(dwA) * dwB;
            if (cbCopy > cbStored) {
                cbCopy = cbStored;
            }
            // Bytes are copied only when the whole run lies inside the image; otherwise abData
            // stays as it was in the slot.
            if (cbCopy > 0 && img.Contains(r + 16, cbCopy)) {
                memcpy(pbOut + offsetof(tagSPCBYTETABLE, abData), img.At(r + 16), static_cast<size_t>(cbCopy));
            }
        });
}

SPC_READER(SpcGetList46)
{
    // Section: word 0, count, 16-byte records from +8, then the kind T and the texts A and B.
    constexpr uint64_t kCountAt = 4, kFirstAt = 8, kRecord = 16;
    tagSPCCURSOR cursor;
    DWORD dwResult = SpcStartList(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    SpcImage img = SpcImageOf(pData);
    uint64_t section = SpcSectionOf(pData, cursor);
    switch (lView) {
    case 1: {
        DWORD dwWord0 = img.Dword(section);
        return SpcAnswerFixedView(img, dwWord0, pvBuffer, pcbSize, pdwCount);
    }
    case 2:
        // View 2 answers only each record's 16-bit id, one WORD per slot.
        return SpcProtocolA(pData, cursor, sizeof(WORD), sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer, pcbSize,
                            pdwCount, [](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                                WORD w = SpcU16(im, r);
                                memcpy(pbOut, &w, sizeof w);
                            });
    case 3: {
        // An empty (or negative) count places T right behind the header.
        uint64_t tail = section + kFirstAt + SpcRecordsOf(img, section + kCountAt) * kRecord;
        // Example: a count of 3 puts the kind word at section + 8 + 3 × 16 = section + 56. Text A
        // follows at section + 60 and text B at section + 92, each 32 bytes.
        tagSPCTONERSAVE t{};
        t.dwWord0 = img.Dword(section);
        // dwCount is the raw count word, negative values included, while tail was placed using the
        // record count as SpcRecordsOf reads it.
        t.dwCount = img.Dword(section + kCountAt);
        t.dwKind = img.Dword(tail);
        SpcCopyText(img, tail + 4, t.szTextA, sizeof t.szTextA);
        SpcCopyText(img, tail + 36, t.szTextB, sizeof t.szTextB);
        return SpcAnswerFixedView(img, t, pvBuffer, pcbSize, pdwCount);
    }
    case 4:
        // One level per record: {id; level}.
        return SpcProtocolA(pData, cursor, sizeof(tagSPCIDVALUE), sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer,
                            pcbSize, pdwCount, [](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                                tagSPCIDVALUE t{};
                                t.sId = SpcI16(im, r);
                                // The level is the signed word at +4 of each 16-byte record.
                                t.sValue = SpcI16(im, r + 4);
                                SpcEmit(t, pbOut);
                            });
    default:
        return SpcUnsupportedView(pdwCount);
    }
}

SPC_READER(SpcGetList47)
{
    // Section: count, words 1 and 2, 5-word records from +12.
    tagSPCCURSOR cursor;
    DWORD dwResult = SpcStartList(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    SpcImage img = SpcImageOf(pData);
    uint64_t section = SpcSectionOf(pData, cursor);
    switch (lView) {
    // View 1 gives section word 1 alone and view 6 gives words 1 and 2. The count word at 0
    // belongs to neither answer.
    case 1: {
        WORD wDefault = SpcU16(img, section + 4);
        return SpcAnswerFixedView(img, wDefault, pvBuffer, pcbSize, pdwCount);
    }
    case 6: {
        // The default value and its companion: section words 1 and 2.
        WORD wPair[2] = {SpcU16(img, section + 4), SpcU16(img, section + 8)};
        return SpcAnswerFixedView(img, wPair, pvBuffer, pcbSize, pdwCount);
    }
    case 2:
        return SpcProtocolA(pData, cursor, sizeof(WORD), sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer, pcbSize,
                            pdwCount, [](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                                // View 2 answers the record's word at +8, not its id, although
                                // records are still selected by id.
                                WORD w = SpcU16(im, r + 8);
                                memcpy(pbOut, &w, sizeof w);
                            });
    case 3:
    case 5:
        // Views 3 and 5 share one layout. Word 4 at +16 is read only for view 5 and stays 0 for
        // view 3.
        return SpcProtocolA(pData, cursor, sizeof(tagSPCLIST47), sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer,
                            pcbSize, pdwCount, [lView](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                                tagSPCLIST47 t{};
                                t.wId = SpcU16(im, r);
                                t.wWord1 = SpcU16(im, r + 4);
                                t.wWord2 = SpcU16(im, r + 8);
                                t.wWord4 = lView == 5 ? SpcU16(im, r + 16) : 0;
                                SpcEmit(t, pbOut);
                            });
    case 4:
        return SpcProtocolA(pData, cursor, sizeof(tagSPCLIST47W3), sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer,
                            pcbSize, pdwCount, [](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                                tagSPCLIST47W3 t{};
                                t.wId = SpcU16(im, r);
                                // View 4 pairs the id with the full 32-bit word at +12.
                                t.dwWord3 = im.Dword(r + 12);
                                SpcEmit(t, pbOut);
                            });
    default:
        return SpcUnsupportedView(pdwCount);
    }
}

SPC_READER(SpcGetList51)
{
    tagSPCCURSOR cursor;
    DWORD dwResult = SpcStartList(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    SpcImage img = SpcImageOf(pData);
    uint64_t section = SpcSectionOf(pData, cursor);
    // Views 1 and 2 answer the first one and the first two section words. View 3 walks the records
    // by position, each holding a word followed by text from +4.
    switch (lView) {
    case 1: {
        DWORD dwWord0 = img.Dword(section);
        return SpcAnswerFixedView(img, dwWord0, pvBuffer, pcbSize, pdwCount);
    }
    case 2: {
        DWORD dwWords[2] = {img.Dword(section), img.Dword(section + 4)};
        return SpcAnswerFixedView(img, dwWords, pvBuffer, pcbSize, pdwCount);
    }
    case 3:
        return SpcProtocolA(pData, cursor, sizeof(tagSPCLIST51), sItem, SpcSelect::ByPosition, SpcNeed::PerItem,
                            pvBuffer, pcbSize, pdwCount, [](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                                tagSPCLIST51 t{};
                                t.dwWord0 = im.Dword(r);
                                SpcCopyText(im, r + 4, t.szText, sizeof t.szText);
                                SpcEmit(t, pbOut);
                            });
    default:
        return SpcUnsupportedView(pdwCount);
    }
}

SPC_READER(SpcGetList53)
{
    tagSPCCURSOR cursor;
    DWORD dwResult = SpcStartList(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    SpcImage img = SpcImageOf(pData);
    uint64_t section = SpcSectionOf(pData, cursor);
    // View 1 gives the section's flags and the low half of word 1. View 2 gives each record's id,
    // three words, and the text from +16.
    if (lView == 1) {
        tagSPCLIST53INFO t{};
        t.dwFlags = img.Dword(section);
        t.wWord1 = SpcU16(img, section + 4);
        return SpcAnswerFixedView(img, t, pvBuffer, pcbSize, pdwCount);
    }
    if (lView != 2) {
        return SpcUnsupportedView(pdwCount);
    }
    return SpcProtocolA(pData, cursor, sizeof(tagSPCLIST53), sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer,
                        pcbSize, pdwCount, [](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                            tagSPCLIST53 t{};
                            t.wId = SpcU16(im, r);
                            t.wWord1 = SpcU16(im, r + 4);
                            t.wWord2 = SpcU16(im, r + 8);
                            t.wWord3 = SpcU16(im, r + 12);
                            SpcCopyText(im, r + 16, t.szText, sizeof t.szText);
                            SpcEmit(t, pbOut);
                        });
}

SPC_READER(SpcGetList55)
{
    tagSPCCURSOR cursor;
    DWORD dwResult = SpcStartList(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    SpcImage img = SpcImageOf(pData);
    uint64_t s = SpcSectionOf(pData, cursor);
    if (lView == 1) {
        // w reads section word k. h keeps that word's low 16 bits as an unsigned value, with no
        // sign extension, unlike SpcLow16.
        auto w = [&](int k) { return img.Dword(s + 4 * k); };
        auto h = [&](int k) { return static_cast<WORD>(w(k) & 0xFFFF); };
        tagSPCCOLORDEFAULTS t{};
        t.dwWord0 = w(0);
        t.wWord1 = h(1);
        t.dwWord2 = w(2);
        t.wWord3 = h(3);
        t.dwWord4 = w(4);
        // Section words 5 to 14 and 16 to 25 fill the two ten-entry arrays, while words 15 and 26
        // around them stay full 32-bit words. Altogether view 1 reads 31 words, section bytes 0 to
        // 123.
        for (int i = 0; i < 10; ++i) {
            t.wWords5To14[i] = h(5 + i);
            t.wWords16To25[i] = h(16 + i);
        }
        t.dwWord15 = w(15);
        t.dwWord26 = w(26);
        t.wWord27 = h(27);
        t.dwWord28 = w(28);
        t.wWord29 = h(29);
        t.wWord30 = h(30);
        return SpcAnswerFixedView(img, t, pvBuffer, pcbSize, pdwCount);
    }
    if (lView != 2) {
        return SpcUnsupportedView(pdwCount);
    }
    return SpcProtocolA(pData, cursor, sizeof(tagSPCLIST55), sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer,
                        pcbSize, pdwCount, [](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                            tagSPCLIST55 t{};
                            // Id and word 1 are low halves; words 2 and 3 at +8 and +12 go out
                            // whole.
                            t.wId = SpcU16(im, r);
                            t.wWord1 = SpcU16(im, r + 4);
                            t.dwWord2 = im.Dword(r + 8);
                            t.dwWord3 = im.Dword(r + 12);
                            SpcEmit(t, pbOut);
                        });
}

SPC_READER(SpcGetList69)
{
    tagSPCCURSOR cursor;
    DWORD dwResult = SpcStartList(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    if (lView != 1) {
        return SpcUnsupportedView(pdwCount);
    }
    return SpcProtocolA(pData, cursor, sizeof(tagSPCLIST69), sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer,
                        pcbSize, pdwCount, [](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                            tagSPCLIST69 t{};
                            t.wId = SpcU16(im, r);
                            t.wWord1 = SpcU16(im, r + 4);
                            // The 256 bytes as stored, zeros included.
                            if (im.Contains(r + 8, sizeof t.abData)) {
                                memcpy(t.abData, im.At(r + 8), sizeof t.abData);
                            } else {
                                // A record too short to hold its 256 bytes marks the image failed.
                                // The slot is still emitted, with the data bytes left zero from
                                // t{}.
                                im.Fail();
                            }
                            SpcEmit(t, pbOut);
                        });
}

SPC_READER(SpcGetList70)
{
    tagSPCCURSOR cursor;
    DWORD dwResult = SpcStartList(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    if (lView != 1) {
        return SpcUnsupportedView(pdwCount);
    }
    return SpcProtocolA(pData, cursor, 8, sItem, SpcSelect::ById, SpcNeed::PerItem, pvBuffer, pcbSize, pdwCount,
                        [](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                            // The slot is 8 bytes, but only its first four are written here: the
                            // low halves of the words at +0 and +4.
                            WORD w[2] = {SpcU16(im, r), SpcU16(im, r + 4)};
                            memcpy(pbOut, w, sizeof w);
                        });
}

SPC_READER(SpcGetList76)
{
    tagSPCCURSOR cursor;
    DWORD dwResult = SpcStartList(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    if (lView != 1) {
        return SpcUnsupportedView(pdwCount);
    }
    // The buffer must hold the whole list even when one record is asked for.
    return SpcProtocolA(pData, cursor, 8, sItem, SpcSelect::ById, SpcNeed::WholeList, pvBuffer, pcbSize, pdwCount,
                        [](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                            // Both record words go out whole, 8 bytes per record.
                            DWORD dw[2] = {im.Dword(r), im.Dword(r + 4)};
                            memcpy(pbOut, dw, sizeof dw);
                        });
}

SPC_READER(SpcGetIdList)
{
    tagSPCCURSOR cursor;
    DWORD dwResult = SpcStartList(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    if (lView != 1) {
        return SpcUnsupportedView(pdwCount);
    }
    // The buffer must hold the whole list even when one record is asked for.
    return SpcProtocolA(pData, cursor, sizeof(WORD), sItem, SpcSelect::ById, SpcNeed::WholeList, pvBuffer, pcbSize,
                        pdwCount, [](const SpcImage& im, uint64_t r, BYTE* pbOut) {
                            // Only each record's id is answered, one WORD each, and view 1 is the
                            // only view.
                            WORD w = SpcU16(im, r);
                            memcpy(pbOut, &w, sizeof w);
                        });
}

SPC_READER(SpcGetList99)
{
    (void)sItem;
    (void)lView;
    (void)pvBuffer;
    (void)pcbSize;
    // The cursor refuses this capability, so every view of it is unsupported.
    tagSPCCURSOR cursor;
    // sItem, lView, pvBuffer and pcbSize are never read. SpcStartList still runs first, so any
    // error it gives is what the caller sees.
    DWORD dwResult = SpcStartList(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    // Reached only when SpcStartList succeeds; the answer is still an unsupported view.
    return SpcUnsupportedView(pdwCount);
}
