#include "core/model/SpcWholeImage.h"

#include "core/model/SpcFrame.h"
#include "core/model/SpcQuery.h"

#include <cstdint>
#include <vector>

namespace {

// Views go up to 12 (capability 20); the readers answer 50 for a view they do not know, so a few
// more cost nothing and keep a new view covered.
constexpr LONG kLastView = 15;

// One capability in one view, all records: the size, then the answer itself, since some damage
// (a text's length word, a record inside a list) shows only while the records are copied.
bool AnswersWithoutDamage(const tagSPCDATA* pData, SHORT sCapId, LONG lView, std::vector<BYTE>* pBuffer)
{
    DWORD cbSize = 0;
    DWORD dwCount = 0;
    DWORD dwResult = SpcQuery(pData, sCapId, 0, lView, nullptr, &cbSize, &dwCount);
    if (dwResult == ERROR_INVALID_DATA) {
        return false;
    }
    if (dwResult != ERROR_SUCCESS || cbSize == 0) {
        return true;
    }
    // A size beyond the file's own is a count the file cannot hold.
    if (static_cast<uint64_t>(cbSize) > 64 * static_cast<uint64_t>(pData->cbImage) + 4096) {
        return false;
    }
    pBuffer->assign(cbSize, 0);
    dwResult = SpcQuery(pData, sCapId, 0, lView, pBuffer->data(), &cbSize, &dwCount);
    return dwResult != ERROR_INVALID_DATA;
}

}  // namespace

bool SpcImageIsWhole(const tagSPCDATA* pData)
{
    if (pData == nullptr) {
        return false;
    }
    // The header is checked by every section lookup before the capability is looked at.
    const BYTE* pSection = nullptr;
    if (SpcFindSection(pData, 1, &pSection) == ERROR_INVALID_DATA) {
        return false;
    }
    std::vector<BYTE> buffer;
    for (SHORT sCapId = 1; sCapId <= SPCID_LAST; ++sCapId) {
        if (SpcFindSection(pData, sCapId, &pSection) == ERROR_INVALID_DATA) {
            return false;
        }
        for (LONG lView = 0; lView <= kLastView; ++lView) {
            if (!AnswersWithoutDamage(pData, sCapId, lView, &buffer)) {
                return false;
            }
        }
    }
    return true;
}
