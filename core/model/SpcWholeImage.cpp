#include "core/model/SpcWholeImage.h"

#include "core/model/SpcFrame.h"
#include "core/model/SpcQuery.h"
#include "core/model/SpcSectionEnd.h"

#include <algorithm>
#include <cstdint>
#include <utility>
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

// The header's own frame, beyond what every lookup checks: the file is as long as the header says,
// the section table lies behind the header and holds whole entries, and no entry points into the
// header or the table.
bool HeaderFrameIsWhole(const tagSPCDATA* pData)
{
    const SpcImage img = SpcImageOf(pData);
    if (img.Limit() != pData->cbImage) {
        return false;
    }
    const uint64_t tableStart = img.Dword(tagSPCHEADER::kTableStartAt);
    const uint64_t tableEnd = img.Dword(tagSPCHEADER::kTableEndAt);
    if (tableStart < tagSPCHEADER::kSize || tableStart > tableEnd || (tableEnd - tableStart) % 4 != 0) {
        return false;
    }
    for (uint64_t at = tableStart; at < tableEnd; at += 4) {
        const uint64_t entry = img.Dword(at);
        if (entry != 0 && (entry < tagSPCHEADER::kSize || (entry >= tableStart && entry < tableEnd))) {
            return false;
        }
    }
    return !img.Failed();
}

// Every list ends before the next section begins (sections that share their start are one
// section). The file stores no section lengths, and the readers take a list's records as far as
// its count goes, also into the next section; a producer has no reason to lay records over
// another section, so a count or a record length that damage has changed shows as a list running
// into its neighbour.
bool SectionsKeepApart(const tagSPCDATA* pData)
{
    const SpcImage img = SpcImageOf(pData);
    std::vector<std::pair<uint64_t, SHORT>> sections;
    for (SHORT sCapId = 1; sCapId <= SPCID_LAST; ++sCapId) {
        const BYTE* pSection = nullptr;
        if (SpcFindSection(pData, sCapId, &pSection) == ERROR_SUCCESS) {
            sections.emplace_back(img.OffsetOf(pSection), sCapId);
        }
    }
    std::sort(sections.begin(), sections.end());
    for (size_t i = 0; i < sections.size(); ++i) {
        uint64_t next = img.Limit();
        for (size_t j = i + 1; j < sections.size(); ++j) {
            if (sections[j].first != sections[i].first) {
                next = sections[j].first;
                break;
            }
        }
        uint64_t end = 0;
        switch (SpcSectionEnd(img, sections[i].second, sections[i].first, &end)) {
        case SpcSectionEndKind::Damaged:
            return false;
        case SpcSectionEndKind::Known:
            if (end > next) {
                return false;
            }
            break;
        case SpcSectionEndKind::Open:
            break;
        }
    }
    return true;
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
    if (!HeaderFrameIsWhole(pData) || !SectionsKeepApart(pData)) {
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
