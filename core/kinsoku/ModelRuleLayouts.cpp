// The layout, duplex, cover and mode passes: what booklet, poster, pages per sheet, the duplex
// mode, covers, collation, the print mode, the halftone, the colour mode, the job kind and the
// sort mode allow of the other settings.
#include "core/kinsoku/ModelRules.h"

#include "core/kinsoku/KinsokuIds.h"
#include "core/kinsoku/KinsokuList.h"
#include "core/kinsoku/RuleAnswers.h"
#include "core/model/SpcIds.h"
#include "core/model/SpcFixedAnswers.h"
#include "core/model/SpcListAnswers.h"
#include "core/settings/DevMode.h"

#include <initializer_list>

namespace {

// The blank-page item's second value: the 16-bit -1 read unsigned.
constexpr LONG kBlankPageAll = 65535;

// Each item: while the key has the key value only the listed values; any other key value leaves
// the item free.
void OnlyWhile(CKinsokuList* pList, SHORT sKey, LONG lKeyValue, SHORT sItem, std::initializer_list<LONG> values)
{
    // When the list gives no item for this item and key, the rule is skipped without error.
    CKinsokuItem* pItem = pList->GetLinkedItem(sItem, sKey);
    if (pItem == nullptr) {
        return;
    }
    for (LONG lValue : values) {
        pItem->AddAllowedValue(sKey, lKeyValue, lValue);
    }
    // Called after the listed values are added, which is the order OffWhile and most passes rely
    // on through this helper.
    pItem->SetKeyAllowAll(sKey, -1);
}

// Layout items that a layout switches off (collation, which it switches on, aside).
void OffWhile(CKinsokuList* pList, SHORT sKey, LONG lKeyValue, std::initializer_list<SHORT> items)
{
    for (SHORT sItem : items) {
        // Collation is given only 1 while every other listed item is given only 0. Example: under
        // a booklet, collate may only be 1 and the back cover only 0.
        OnlyWhile(pList, sKey, lKeyValue, sItem, {sItem == KINSOKU_ITEM_COLLATE ? 1 : 0});
    }
}

// Cover media (27, 29) over the model's media, or cover sources (28, 30) over one source list:
// the tray ids each duplex setting allows, by the record's duplex flags (+4).
template <typename Tray>
void CoverTrayRules(CKinsokuList* pList, SHORT sKey, const std::vector<Tray>& trays, SHORT sFront, SHORT sBack,
                    bool bByMethod)
{
    // Skips both items when neither is present for this key.
    if (pList->GetLinkedItem(sFront, sKey) == nullptr && pList->GetLinkedItem(sBack, sKey) == nullptr) {
        return;
    }
    for (SHORT sItem : {sFront, sBack}) {
        CKinsokuItem* pItem = pList->GetLinkedItem(sItem, sKey);
        if (pItem == nullptr) {
            continue;
        }
        for (const Tray& tray : trays) {
            // The tray record's first word holds the duplex flags.
            const DWORD dwDuplex = tray.dwWords[0];
            if (!bByMethod) {
                // Key 225: the duplex mode alone.
                pItem->AddAllowedValue(sKey, DMDUP_ONE_SIDED, tray.sId);
                if ((dwDuplex & 0x3) != 0) {
                    pItem->AddAllowedValue(sKey, DMDUP_LONG_EDGE, tray.sId);
                    pItem->AddAllowedValue(sKey, DMDUP_SHORT_EDGE, tray.sId);
                }
                continue;
            }
            // Key 235: the duplex mode in the high half, the duplex method in the low half.
            pItem->AddAllowedValue(sKey, 0x10000, tray.sId);
            if ((dwDuplex & 0x1) != 0) {
                pItem->AddAllowedValue(sKey, 0x20000, tray.sId);
                pItem->AddAllowedValue(sKey, 0x30000, tray.sId);
            }
            pItem->AddAllowedValue(sKey, 0x10001, tray.sId);
            if ((dwDuplex & 0x2) != 0) {
                pItem->AddAllowedValue(sKey, 0x20001, tray.sId);
                pItem->AddAllowedValue(sKey, 0x30001, tray.sId);
            }
        }
    }
}

// The media records feed the cover-media items. The paper-source and source-group records both
// feed the cover-source items, so a tray id from either list becomes an allowed value.
void AllCoverTrayRules(const tagMODELHANDLE* pHandle, CKinsokuList* pList, SHORT sKey, bool bByMethod)
{
    CoverTrayRules(pList, sKey, RuleRecords<tagMEDIAINFO>(pHandle, SPCID_MEDIATYPE, 3), KINSOKU_ITEM_FRONT_COVER_MEDIA,
                   KINSOKU_ITEM_BACK_COVER_MEDIA, bByMethod);
    CoverTrayRules(pList, sKey, RuleRecords<tagSOURCEINFO>(pHandle, SPCID_PAPERSOURCE, 3),
                   KINSOKU_ITEM_FRONT_COVER_SOURCE, KINSOKU_ITEM_BACK_COVER_SOURCE, bByMethod);
    CoverTrayRules(pList, sKey, RuleRecords<tagSOURCEINFO>(pHandle, SPCID_SOURCEGROUP, 3),
                   KINSOKU_ITEM_FRONT_COVER_SOURCE, KINSOKU_ITEM_BACK_COVER_SOURCE, bByMethod);
}

}  // namespace

// The duplex, reverse-order and sort rules need the booklet record and are skipped when it cannot
// be read. The items switched off by a booklet are set either way.
void vKinsokuBooklet(const tagMODELHANDLE* pHandle, CKinsokuList* pList)
{
    if (pList == nullptr) {
        return;
    }
    tagBOOKLETINFO booklet;
    if (ReadRuleRecord(pHandle, SPCID_BOOKLET, 1, &booklet)) {
        // Condition bit 0 chooses short-edge duplex for a booklet; otherwise only long edge is
        // allowed.
        OnlyWhile(pList, KINSOKU_KEY_BOOKLET, DMLAYOUT_BOOKLET, KINSOKU_ITEM_DUPLEX,
                  {(booklet.dwConditions & 0x1) != 0 ? DMDUP_SHORT_EDGE : DMDUP_LONG_EDGE});
        if (CKinsokuItem* pReverse = pList->GetLinkedItem(KINSOKU_ITEM_REVERSE_ORDER, KINSOKU_KEY_BOOKLET)) {
            // Output order 0 is added under the booklet only when flag 0x8 is set; the key is
            // marked for allow-all in either case.
            if ((booklet.dwFlags & 0x8) != 0) {
                pReverse->AddAllowedValue(KINSOKU_KEY_BOOKLET, DMLAYOUT_BOOKLET, 0);
            }
            pReverse->SetKeyAllowAll(KINSOKU_KEY_BOOKLET, -1);
        }
        if (CKinsokuItem* pSort = pList->GetLinkedItem(KINSOKU_ITEM_SORT, KINSOKU_KEY_BOOKLET)) {
            // Each sort capability bit becomes its dmSort value through bSortBitToValue's table;
            // for example, bit 0x4 gives 4 and bit 0x10 gives 2.
            vAddSortBits(pSort, KINSOKU_KEY_BOOKLET, DMLAYOUT_BOOKLET, booklet.dwSortBits);
            pSort->SetKeyAllowAll(KINSOKU_KEY_BOOKLET, -1);
        }
    }
    // This runs even when the booklet record is missing.
    OffWhile(pList, KINSOKU_KEY_BOOKLET, DMLAYOUT_BOOKLET,
             {KINSOKU_ITEM_BACK_COVER, KINSOKU_ITEM_DUPLEX_MARGIN, KINSOKU_ITEM_COLLATE, KINSOKU_ITEM_MIRROR,
              KINSOKU_ITEM_SKIP_BLANK, KINSOKU_ITEM_40});
}

// A poster always forces one-sided duplex, even without its record; only the reverse-order rule
// depends on the record's flag 0x4.
void vKinsokuPoster(const tagMODELHANDLE* pHandle, CKinsokuList* pList)
{
    if (pList == nullptr) {
        return;
    }
    OnlyWhile(pList, KINSOKU_KEY_POSTER, DMLAYOUT_POSTER, KINSOKU_ITEM_DUPLEX, {DMDUP_ONE_SIDED});
    tagFLAGWORD poster;
    if (ReadRuleRecord(pHandle, SPCID_POSTER, 1, &poster)) {
        if (CKinsokuItem* pReverse = pList->GetLinkedItem(KINSOKU_ITEM_REVERSE_ORDER, KINSOKU_KEY_POSTER)) {
            if ((poster.dwFlags & 0x4) != 0) {
                pReverse->AddAllowedValue(KINSOKU_KEY_POSTER, DMLAYOUT_POSTER, 0);
            }
            pReverse->SetKeyAllowAll(KINSOKU_KEY_POSTER, -1);
        }
    }
    OffWhile(pList, KINSOKU_KEY_POSTER, DMLAYOUT_POSTER,
             {KINSOKU_ITEM_FRONT_COVER, KINSOKU_ITEM_BACK_COVER, KINSOKU_ITEM_DUPLEX_MARGIN, KINSOKU_ITEM_COLLATE,
              KINSOKU_ITEM_MIRROR, KINSOKU_ITEM_OPTION_BIT620, KINSOKU_ITEM_OPTION_BITS356, KINSOKU_ITEM_SKIP_BLANK});
}

// N-up adds no duplex rule; it sets only the reverse-order rule, which needs flag 0x4, and
// switches off mirror and blank-page skipping.
void vKinsokuNup(const tagMODELHANDLE* pHandle, CKinsokuList* pList)
{
    if (pList == nullptr) {
        return;
    }
    tagNUPINFO nup;
    if (ReadRuleRecord(pHandle, SPCID_NUP, 1, &nup)) {
        if (CKinsokuItem* pReverse = pList->GetLinkedItem(KINSOKU_ITEM_REVERSE_ORDER, KINSOKU_KEY_NUP)) {
            if ((nup.dwFlags & 0x4) != 0) {
                pReverse->AddAllowedValue(KINSOKU_KEY_NUP, DMLAYOUT_NUP, 0);
            }
            pReverse->SetKeyAllowAll(KINSOKU_KEY_NUP, -1);
        }
    }
    OffWhile(pList, KINSOKU_KEY_NUP, DMLAYOUT_NUP, {KINSOKU_ITEM_MIRROR, KINSOKU_ITEM_SKIP_BLANK});
}

// Ties the items that depend on the duplex mode (key 225) to each mode value, ending with the
// cover tray rules for the plain duplex mode.
void vKinsokuDuplex(const tagMODELHANDLE* pHandle, CKinsokuList* pList)
{
    if (pList == nullptr) {
        return;
    }
    if (CKinsokuItem* pReverse = pList->GetLinkedItem(KINSOKU_ITEM_REVERSE_ORDER, KINSOKU_KEY_DUPLEX)) {
        // Each duplex mode names the output orders it allows (flags at +4: bit 0 normal, bit 1
        // reversed).
        for (const tagDUPLEXSHORT& mode : RuleRecords<tagDUPLEXSHORT>(pHandle, SPCID_DUPLEX, 3)) {
            // Flag bit 0 allows output order 0 for this duplex mode id, and bit 1 allows order 1.
            if ((mode.sWord156 & 0x1) != 0) {
                pReverse->AddAllowedValue(KINSOKU_KEY_DUPLEX, mode.sId, 0);
            }
            if ((mode.sWord156 & 0x2) != 0) {
                pReverse->AddAllowedValue(KINSOKU_KEY_DUPLEX, mode.sId, 1);
            }
        }
    }
    // One-sided printing allows only duplex margin 0.
    OnlyWhile(pList, KINSOKU_KEY_DUPLEX, DMDUP_ONE_SIDED, KINSOKU_ITEM_DUPLEX_MARGIN, {0});
    if (CKinsokuItem* pBackFile = pList->GetLinkedItem(KINSOKU_ITEM_BACK_COVER_FILE, KINSOKU_KEY_DUPLEX)) {
        // One-sided allows both back-cover-file values, while long and short edge allow only 0.
        // This item gets no allow-all call.
        pBackFile->AddAllowedValue(KINSOKU_KEY_DUPLEX, DMDUP_ONE_SIDED, 0);
        pBackFile->AddAllowedValue(KINSOKU_KEY_DUPLEX, DMDUP_ONE_SIDED, 1);
        pBackFile->AddAllowedValue(KINSOKU_KEY_DUPLEX, DMDUP_SHORT_EDGE, 0);
        pBackFile->AddAllowedValue(KINSOKU_KEY_DUPLEX, DMDUP_LONG_EDGE, 0);
    }
    if (CKinsokuItem* pCollate = pList->GetLinkedItem(KINSOKU_ITEM_COLLATE, KINSOKU_KEY_DUPLEX)) {
        // Allow-all is marked before the values here; long and short edge then allow only
        // collation 1, and one-sided gets no values.
        pCollate->SetKeyAllowAll(KINSOKU_KEY_DUPLEX, -1);
        pCollate->AddAllowedValue(KINSOKU_KEY_DUPLEX, DMDUP_LONG_EDGE, 1);
        pCollate->AddAllowedValue(KINSOKU_KEY_DUPLEX, DMDUP_SHORT_EDGE, 1);
    }
    if (CKinsokuItem* pBlank = pList->GetLinkedItem(KINSOKU_ITEM_SKIP_BLANK, KINSOKU_KEY_DUPLEX)) {
        pBlank->AddKeyAllowedValue(KINSOKU_KEY_DUPLEX, 0);
        // One-sided allows both blank-page values.
        pBlank->AddAllowedValue(KINSOKU_KEY_DUPLEX, DMDUP_ONE_SIDED, 0);
        pBlank->AddAllowedValue(KINSOKU_KEY_DUPLEX, DMDUP_ONE_SIDED, 1);
    }
    if (CKinsokuItem* pBlankAll = pList->GetLinkedItem(KINSOKU_ITEM_40, KINSOKU_KEY_DUPLEX)) {
        // One-sided allows only 0; both duplex modes also allow kBlankPageAll.
        pBlankAll->AddAllowedValue(KINSOKU_KEY_DUPLEX, DMDUP_ONE_SIDED, 0);
        for (LONG lMode : {DMDUP_LONG_EDGE, DMDUP_SHORT_EDGE}) {
            pBlankAll->AddAllowedValue(KINSOKU_KEY_DUPLEX, lMode, 0);
            pBlankAll->AddAllowedValue(KINSOKU_KEY_DUPLEX, lMode, kBlankPageAll);
        }
    }
    // Passes false, so CoverTrayRules keys its values on the bare DMDUP modes.
    AllCoverTrayRules(pHandle, pList, KINSOKU_KEY_DUPLEX, false);
}

// The low half of 0x20001 names duplex option 1 in the booklet/duplex-option key that
// KinsokuKeyValue packs.
void vKinsokuBookletCover(const tagMODELHANDLE* /*pHandle*/, CKinsokuList* pList)
{
    if (pList == nullptr) {
        return;
    }
    // No printed front cover on a booklet made with the second duplex method.
    OnlyWhile(pList, KINSOKU_KEY_BOOKLET_DUPLEX_OPTION, 0x20001, KINSOKU_ITEM_FRONT_COVER, {0});
}

// Returns unless the features record is read and has the copies-need-collation flag; only then
// does collation value 0 restrict driver copies to 0.
void vKinsokuCollateCopies(const tagMODELHANDLE* pHandle, CKinsokuList* pList)
{
    tagFEATURERECORD copies;
    if (pList == nullptr || !ReadRuleRecord(pHandle, SPCID_PRINTFEATURES, 1, &copies) ||
        (copies.dwFlags & SPC_FEATURE_COPIES_NEED_COLLATION) == 0) {
        return;
    }
    // Driver copies need collation.
    OnlyWhile(pList, KINSOKU_KEY_COLLATE, 0, KINSOKU_ITEM_COPIES_BY_DRIVER, {0});
}

// Each cover side is handled on its own flag 0x200. The key values 1 and 2 match the front and
// back cover bits that KinsokuKeyValue returns unshifted.
void vKinsokuCoverCopies(const tagMODELHANDLE* pHandle, CKinsokuList* pList)
{
    tagCOVERINFO covers;
    if (pList == nullptr || !ReadRuleRecord(pHandle, SPCID_JOBOPTIONS, 2, &covers)) {
        return;
    }
    if ((covers.dwFrontFlags & 0x200) != 0) {
        OnlyWhile(pList, KINSOKU_KEY_FRONT_COVER, 1, KINSOKU_ITEM_COPIES_BY_DRIVER, {0});
    }
    if ((covers.dwBackFlags & 0x200) != 0) {
        OnlyWhile(pList, KINSOKU_KEY_BACK_COVER, 2, KINSOKU_ITEM_COPIES_BY_DRIVER, {0});
    }
}

// Mode 1 is processed before mode 0, each with its own mask from the render-parameters record.
void vKinsokuPrintMode(const tagMODELHANDLE* pHandle, CKinsokuList* pList)
{
    tagPRINTMODEINFO modes;
    if (pList == nullptr || !ReadRuleRecord(pHandle, SPCID_RENDERPARAMS, 1, &modes)) {
        return;
    }
    struct Mode {
        LONG lKeyValue;
        DWORD dwMask;
    };
    const Mode kModes[] = {{1, modes.dwMaskMode1}, {0, modes.dwMaskMode0}};
    if (CKinsokuItem* pItem = pList->GetLinkedItem(KINSOKU_ITEM_36, KINSOKU_KEY_OPTION342)) {
        for (const Mode& mode : kModes) {
            // A mode that does not allow the item still gets its rule, empty: without one, mode 0
            // would leave the item unconstrained.
            pItem->AddAllowedValues(KINSOKU_KEY_OPTION342, mode.lKeyValue, nullptr, 0);
            // Item 36 gains value 1 only when mask bit 0x2 is clear; value 0 is never added here.
            if ((mode.dwMask & 0x2) == 0) {
                pItem->AddAllowedValue(KINSOKU_KEY_OPTION342, mode.lKeyValue, 1);
            }
        }
    }
    if (CKinsokuItem* pTonerSave = pList->GetLinkedItem(KINSOKU_ITEM_TONER_SAVE, KINSOKU_KEY_OPTION342)) {
        for (const Mode& mode : kModes) {
            // Toner save 0 is allowed under every mode, and 1 is allowed unless mask bit 0x4 is
            // set.
            pTonerSave->AddAllowedValue(KINSOKU_KEY_OPTION342, mode.lKeyValue, 0);
            if ((mode.dwMask & 0x4) == 0) {
                pTonerSave->AddAllowedValue(KINSOKU_KEY_OPTION342, mode.lKeyValue, 1);
            }
        }
    }
}

// Output order 1 allows only value 0 for both the front and the back cover.
void vKinsokuCoverInsert(const tagMODELHANDLE* /*pHandle*/, CKinsokuList* pList)
{
    if (pList == nullptr) {
        return;
    }
    // Covers are not inserted into reversed output.
    OnlyWhile(pList, KINSOKU_KEY_REVERSE_ORDER, 1, KINSOKU_ITEM_FRONT_COVER, {0});
    OnlyWhile(pList, KINSOKU_KEY_REVERSE_ORDER, 1, KINSOKU_ITEM_BACK_COVER, {0});
}

void vKinsokuCoverDuplex(const tagMODELHANDLE* /*pHandle*/, CKinsokuList* pList)
{
    if (pList == nullptr) {
        return;
    }
    // Covers with the second duplex method: one-sided only.
    CKinsokuItem* pDuplex = pList->GetLinkedItem(KINSOKU_ITEM_DUPLEX, KINSOKU_KEY_COVER_DUPLEX_OPTION);
    if (pDuplex == nullptr) {
        return;
    }
    // Allow-all is marked first, and only the three cover combinations with duplex option 1 are
    // then limited to one-sided.
    pDuplex->SetKeyAllowAll(KINSOKU_KEY_COVER_DUPLEX_OPTION, -1);
    for (LONG lKeyValue : {0x10001, 0x20001, 0x30001}) {
        pDuplex->AddAllowedValue(KINSOKU_KEY_COVER_DUPLEX_OPTION, lKeyValue, DMDUP_ONE_SIDED);
    }
}

// Uses the same tray rules as the duplex pass, but keyed on duplex mode plus method (bByMethod
// true).
void vKinsokuCoverDuplexSource(const tagMODELHANDLE* pHandle, CKinsokuList* pList)
{
    if (pList == nullptr) {
        return;
    }
    AllCoverTrayRules(pHandle, pList, KINSOKU_KEY_DUPLEX_AND_OPTION, true);
}

void vKinsokuBlankPageBooklet(const tagMODELHANDLE* /*pHandle*/, CKinsokuList* pList)
{
    if (pList == nullptr) {
        return;
    }
    // Blank-page skipping on (value 1) allows only booklet value 0.
    OnlyWhile(pList, KINSOKU_KEY_SKIP_BLANK, 1, KINSOKU_ITEM_BOOKLET, {0});
}

void vKinsokuTextBlack(const tagMODELHANDLE* pHandle, CKinsokuList* pList)
{
    if (pList == nullptr) {
        return;
    }
    // Read once and shared by both items below.
    std::vector<tagSPCLIST47W3> halftones = RuleRecords<tagSPCLIST47W3>(pHandle, SPCID_HALFTONE, 4);
    if (CKinsokuItem* pTextBlack = pList->GetLinkedItem(KINSOKU_ITEM_ALL_TEXT_BLACK, KINSOKU_KEY_HALFTONE)) {
        pTextBlack->SetKeyAllowAll(KINSOKU_KEY_HALFTONE, -1);
        for (const tagSPCLIST47W3& halftone : halftones) {
            // Every halftone allows all-text-black 1; value 0 is added only while dwWord3 bit
            // 0x40000 is clear.
            pTextBlack->AddAllowedValue(KINSOKU_KEY_HALFTONE, halftone.wId, 1);
            if ((halftone.dwWord3 & 0x40000) == 0) {
                pTextBlack->AddAllowedValue(KINSOKU_KEY_HALFTONE, halftone.wId, 0);
            }
        }
    }
    if (CKinsokuItem* pItem = pList->GetLinkedItem(KINSOKU_ITEM_42, KINSOKU_KEY_HALFTONE)) {
        for (const tagSPCLIST47W3& halftone : halftones) {
            // Item 42 gains value 1 only for halftones whose dwWord3 bit 0x20000 is clear, and it
            // gets no allow-all call.
            if ((halftone.dwWord3 & 0x20000) == 0) {
                pItem->AddAllowedValue(KINSOKU_KEY_HALFTONE, halftone.wId, 1);
            }
        }
    }
}

void vKinsokuColorTextBlack(const tagMODELHANDLE* pHandle, CKinsokuList* pList)
{
    tagFLAGWORD textBlack;
    if (pList == nullptr || !ReadRuleRecord(pHandle, SPCID_ALLTEXTBLACK, 1, &textBlack)) {
        return;
    }
    CKinsokuItem* pItem = pList->GetLinkedItem(KINSOKU_ITEM_ALL_TEXT_BLACK, KINSOKU_KEY_COLOR);
    if (pItem == nullptr) {
        return;
    }
    // Colour modes 2 and 3 always allow all-text-black 0, and allow 1 as well only when the record
    // has flag 0x2.
    pItem->SetAllowAll(KINSOKU_KEY_COLOR, 1);
    for (LONG lMode : {2, 3}) {
        pItem->AddAllowedValue(KINSOKU_KEY_COLOR, lMode, 0);
        if ((textBlack.dwFlags & 0x2) != 0) {
            pItem->AddAllowedValue(KINSOKU_KEY_COLOR, lMode, 1);
        }
    }
}

void vKinsokuJobSpool(const tagMODELHANDLE* /*pHandle*/, CKinsokuList* pList)
{
    if (pList == nullptr) {
        return;
    }
    // A job kept in the printer is copied and collated there.
    struct Row {
        SHORT sItem;
        LONG lOther;
    };
    // Copies by driver is paired with 0 and collation with 1; each row marks its item for the
    // job-spool key and then names that value.
    for (const Row& row : {Row{KINSOKU_ITEM_COPIES_BY_DRIVER, 0}, Row{KINSOKU_ITEM_COLLATE, 1}}) {
        if (CKinsokuItem* pItem = pList->GetLinkedItem(row.sItem, KINSOKU_KEY_JOB_SPOOL)) {
            pItem->SetAllowAll(KINSOKU_KEY_JOB_SPOOL, 0);
            pItem->AddKeyAllowedValue(KINSOKU_KEY_JOB_SPOOL, row.lOther);
        }
    }
}

void vKinsokuSortCover(const tagMODELHANDLE* /*pHandle*/, CKinsokuList* pList)
{
    if (pList == nullptr) {
        return;
    }
    for (SHORT sItem : {KINSOKU_ITEM_FRONT_COVER, KINSOKU_ITEM_BACK_COVER}) {
        if (CKinsokuItem* pItem = pList->GetLinkedItem(sItem, KINSOKU_KEY_SORT)) {
            // Sort values 4 and 5, which bSortBitToValue gives for capability bits 0x4 and 0x8,
            // allow only 0 for each cover. KinsokuKeyValue turns 4 into 5 when collation is on.
            pItem->AddAllowedValue(KINSOKU_KEY_SORT, 4, 0);
            pItem->AddAllowedValue(KINSOKU_KEY_SORT, 5, 0);
            pItem->SetKeyAllowAll(KINSOKU_KEY_SORT, -1);
        }
    }
}
