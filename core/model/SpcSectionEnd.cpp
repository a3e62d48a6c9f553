#include "core/model/SpcSectionEnd.h"

#include "core/model/SpcFraming.h"
#include "core/model/SpcIds.h"
#include "core/model/SpcListLayout.h"

#include <algorithm>
#include <cstring>

namespace {

// The offset behind the terminator of the string at off; false when the image ends first.
bool StringEnd(const SpcImage& img, uint64_t off, uint64_t* pEnd)
{
    if (!img.Contains(off, 0)) {
        return false;
    }
    const void* pNul = std::memchr(img.At(off), 0, img.Limit() - off);
    if (pNul == nullptr) {
        return false;
    }
    *pEnd = img.OffsetOf(static_cast<const BYTE*>(pNul)) + 1;
    return true;
}

// Capability 14: u32 L, the first string in L bytes, u32 L2, the second string in L2 bytes (none
// when L2 is 0). Each string must end inside the bytes its length word gives it.
SpcSectionEndKind TwoStringsEnd(const SpcImage& img, uint64_t section, uint64_t* pEnd)
{
    uint64_t cbFirst = img.Dword(section);
    uint64_t secondAt = section + 4 + cbFirst;
    uint64_t cbSecond = img.Dword(secondAt);
    uint64_t firstEnd = 0;
    if (img.Failed() || !StringEnd(img, section + 4, &firstEnd) || firstEnd > secondAt) {
        return SpcSectionEndKind::Damaged;
    }
    uint64_t end = secondAt + 4;
    if (cbSecond != 0) {
        uint64_t secondEnd = 0;
        if (!StringEnd(img, end, &secondEnd) || secondEnd > end + cbSecond || !img.Contains(end, cbSecond)) {
            return SpcSectionEndKind::Damaged;
        }
        end += cbSecond;
    }
    *pEnd = end;
    return SpcSectionEndKind::Known;
}

// The offset behind count records from off, stepped as the cursor steps; false past the image.
bool RecordsEnd(const SpcImage& img, const SpcFramingRow& row, uint64_t off, DWORD dwCount, uint64_t* pEnd)
{
    for (DWORD i = 0; i < dwCount; ++i) {
        uint64_t cb = row.cbRecord;
        if ((row.pfnLength != nullptr && !row.pfnLength(img, off, &cb)) || cb == 0 || !img.Contains(off, cb)) {
            return false;
        }
        off += cb;
    }
    *pEnd = off;
    return true;
}

// Words a reader takes from behind a list's records: the word behind capability 39's records, and
// capability 46's kind word with its two 32-byte texts.
uint64_t TrailerSize(SHORT sCapId)
{
    switch (sCapId) {
    case 39:
        return 4;
    case 46:
        return 4 + 2 * 32;
    default:
        return 0;
    }
}

}  // namespace

SpcSectionEndKind SpcSectionEnd(const SpcImage& img, SHORT sCapId, uint64_t section, uint64_t* pEnd)
{
    const SpcFramingRow* pRow = SpcFindFraming(sCapId);
    if (pRow == nullptr || pRow->kind == SpcFrameKind::Refused || pRow->kind == SpcFrameKind::NoRecords) {
        return SpcSectionEndKind::Open;
    }
    // A string may end inside another section, or another section start inside its text (one
    // string the tail of another): only the length words of capability 14 say where its strings end.
    if (pRow->kind == SpcFrameKind::String) {
        uint64_t end = 0;
        if (sCapId == 14 && TwoStringsEnd(img, section, &end) == SpcSectionEndKind::Damaged) {
            return SpcSectionEndKind::Damaged;
        }
        return SpcSectionEndKind::Open;
    }
    // A list; the feature lists (71) are two lists, the second behind the first.
    uint64_t countAt = pRow->countAt;
    uint64_t firstAt = pRow->firstAt;
    if (pRow->pfnLocate != nullptr) {
        DWORD dwLocated = pRow->pfnLocate(img, section, 2, &countAt, &firstAt);
        if (dwLocated != ERROR_SUCCESS) {
            return SpcSectionEndKind::Damaged;
        }
    }
    const DWORD dwCount = img.Dword(section + countAt);
    if (img.Failed()) {
        return SpcSectionEndKind::Damaged;
    }
    uint64_t end = section + std::max<uint64_t>(firstAt, countAt + 4);
    if (static_cast<LONG>(dwCount) > 0 && !RecordsEnd(img, *pRow, section + firstAt, dwCount, &end)) {
        return SpcSectionEndKind::Damaged;
    }
    end += TrailerSize(sCapId);
    if (!img.Contains(end, 0)) {
        return SpcSectionEndKind::Damaged;
    }
    *pEnd = end;
    return SpcSectionEndKind::Known;
}
