/*
 * Builds the rows of a paper-size list by walking the dialog record's paper value list in order,
 * matching each paper id to a "PageSize" choice of the PPD, reading the model's layout and duplex
 * flag words for it, and dropping papers that the layout or the model's size limit rules out.
 * Model papers (ids below kFirstUserPaperId) take their flags from their own paper record; user
 * papers take them from the custom-size or long-custom limits record, picked by the PPD's size for
 * the choice. A user paper's row text has its unit word swapped by LocaliseCustomPaperUnit.
 */
#include "gui/setup/PaperSizeRows.h"

#include "core/codec/PpdChoiceId.h"
#include "core/mdutil/MdUtil.h"
#include "core/model/SpcIds.h"
#include "core/model/SpcPaperAnswers.h"
#include "core/printerinfo/CustomSizes.h"
#include "core/printerinfo/PaperIds.h"
#include "core/printerinfo/PrinterInfo.h"
#include "core/settings/DevMode.h"

#include <strings.h>

#include <cstring>

namespace {

constexpr LONG kPaperRecordView = 4;
constexpr LONG kCustomLimitsView = 1;

// The two flag words BuildPaperSizeRows tests: layout bits (pages per sheet, booklet, rotate) and
// duplex method bits.
struct PaperFlags {
    DWORD layout;
    DWORD duplex;
};

// The flag words of the paper's model record; false when the model has no record for it.
bool ReadPaperFlags(tagMODELHANDLE* handle, tagCUPSFUNC* cups, ppd_file_t* ppd, WORD paperId, const char* choiceKeyword,
                    PaperFlags* flags)
{
    // Only model papers have a record of their own; user papers share the limits record of their
    // size class.
    if (paperId < kFirstUserPaperId) {
        CPrinterInfo info(handle, SPCID_PAPERSIZE, static_cast<SHORT>(paperId), kPaperRecordView);
        const tagPAPERINFO* record = info.First<tagPAPERINFO>();
        if (record == nullptr) {
            return false;
        }
        *flags = {record->dwLayoutFlags, record->dwDuplexFlags};
        return true;
    }
    // ppdPageSize is an optional entry of the bound library table; without it a user paper gets no
    // flags and so no row.
    if (cups->ppdPageSize == nullptr) {
        return false;
    }
    ppd_size_t* size = cups->ppdPageSize(ppd, choiceKeyword);
    if (size == nullptr) {
        return false;
    }
    // A PPD size is given in points, so dividing by 72 gives inches; for example 612 x 792 becomes
    // 8.5 x 11.
    const bool isLong = IsLongPaper(handle, false, size->width / 72.0, size->length / 72.0) != 0;
    CPrinterInfo info(handle, isLong ? SPCID_CUSTOMLONG : SPCID_CUSTOMSIZE, 0, kCustomLimitsView);
    const tagCUSTOMLIMITS* record = info.First<tagCUSTOMLIMITS>();
    if (record == nullptr) {
        return false;
    }
    *flags = {record->dwWord88, record->dwWord68};
    return true;
}

}  // namespace

std::string LocaliseCustomPaperUnit(const char* choiceText, const char* mmText, const char* inText)
{
    std::string text = choiceText != nullptr ? choiceText : "";
    // The unit is the text's last word; a name may hold "mm" or "in" of its own.
    const size_t blank = text.find_last_of(' ');
    // With no blank there is no unit word. A blank at position 0 would leave only the unit, so
    // that text is returned as it is. For example, "100x200 mm" has its blank at 7, so it becomes
    // "100x200 " plus mmText.
    if (blank == std::string::npos || blank == 0) {
        return text;
    }
    const char* word = text.c_str() + blank + 1;
    const char* unit = nullptr;
    if (strcasecmp(word, "mm") == 0) {
        unit = mmText;
    } else if (strcasecmp(word, "in") == 0) {
        unit = inText;
    } else {
        return text;
    }
    // Keeps the blank and drops only the unit word.
    text.erase(blank + 1);
    text += unit != nullptr ? unit : "";
    return text;
}

std::vector<PaperSizeRow> BuildPaperSizeRows(tagDIALOGINFO* info, const DRVDEVMODE* pdm, bool outputMode,
                                             bool inputMode, const CommonTextLookup& text)
{
    std::vector<PaperSizeRow> rows;
    if (info == nullptr || pdm == nullptr) {
        return rows;
    }
    tagMODELHANDLE* handle = &info->mh;
    tagCUPSFUNC* cups = handle->pCupsFunc;
    // Without an MdUtil both duplex modes count as available, so a booklet is limited only by the
    // paper's own flags.
    bool d1 = true;
    bool d2 = true;
    if (info->pMdUtil != nullptr) {
        d1 = info->pMdUtil->IsDuplexAvailable() != 0;
        d2 = info->pMdUtil->IsDuplexAvailable2() != 0;
    }
    // Value 0 marks this row; it is added before the PPD checks, so it can be the only row.
    if (outputMode && IsPaperTooLarge(handle, pdm->dm.dmPaperSize) == 0) {
        const char* same = text ? text(kIdsSameAsPaperSize) : nullptr;
        rows.push_back({same != nullptr ? same : "", 0});
    }
    if (cups == nullptr || cups->ppdFindOption == nullptr || handle->pPpd == nullptr) {
        return rows;
    }
    ppd_option_t* pageSize = cups->ppdFindOption(handle->pPpd, "PageSize");
    if (pageSize == nullptr) {
        return rows;
    }
    for (const tagVALUELIST* node = info->pPaperList; node != nullptr; node = node->pNext) {
        const WORD id = node->wValue;
        ppd_choice_t* choice = FindChoiceById(pageSize, id);
        if (choice == nullptr) {
            continue;
        }
        PaperFlags flags{};
        if (!ReadPaperFlags(handle, cups, handle->pPpd, id, choice->choice, &flags)) {
            continue;
        }
        // The layout filters apply only in pure output mode; with both modes set, only the size
        // test below applies.
        if (outputMode && !inputMode) {
            if (pdm->priv.dmLayoutPrint == DMLAYOUT_NUP && (flags.layout & SPC_PAPER_LAYOUT_NO_NUP) != 0) {
                continue;
            }
            // A booklet needs the paper's booklet bit and at least one duplex method that both the
            // paper and the model allow. For example, METHOD0 set with d1 false and METHOD1 clear
            // skips the paper.
            if (pdm->priv.dmLayoutPrint == DMLAYOUT_BOOKLET &&
                !((flags.layout & SPC_PAPER_LAYOUT_BOOKLET) != 0 &&
                  (((flags.duplex & SPC_PAPER_DUPLEX_METHOD0) != 0 && d1) ||
                   ((flags.duplex & SPC_PAPER_DUPLEX_METHOD1) != 0 && d2)))) {
                continue;
            }
            if (pdm->priv.dmRotateOrient == 1 && (flags.layout & SPC_PAPER_LAYOUT_ROTATE) == 0) {
                continue;
            }
        }
        if (IsPaperTooLarge(handle, static_cast<SHORT>(id)) != 0) {
            continue;
        }
        // Model papers show the PPD text unchanged.
        if (id < kFirstUserPaperId) {
            rows.push_back({choice->text, id});
        } else {
            rows.push_back({LocaliseCustomPaperUnit(choice->text, text ? text(kIdsUnitMm) : nullptr,
                                                    text ? text(kIdsUnitInch) : nullptr),
                            id});
        }
    }
    return rows;
}
