// The item phase of the constraint run: which record field each item mirrors, and how the field
// is rewritten when its current value has become forbidden.
#include "core/kinsoku/KinsokuList.h"

#include "core/kinsoku/KinsokuTables.h"
#include "core/model/SpcListAnswers.h"
#include "core/printerinfo/LayoutRules.h"
#include "core/printerinfo/ModelLookups.h"
#include "core/printerinfo/PaperLookup.h"
#include "core/settings/DevMode.h"

namespace {

// A 16-bit choice stored in a 32-bit media field keeps its sign, as the media ids are read back.
DWORD WidenedMedia(LONG lValue)
{
    // The value is cut to its low 16 bits and then sign-extended, so a choice of 65534 (0xFFFE) is
    // stored as 0xFFFFFFFE (-2) and not as 0x0000FFFE.
    return static_cast<DWORD>(static_cast<LONG>(static_cast<SHORT>(lValue)));
}

// The layout bit an item of dmLayoutPrint stands for; 0 for other items.
WORD LayoutBit(SHORT sItemId)
{
    // MirroredValue and RewriteItem both mask dmLayoutPrint with this bit, so each layout item
    // reads and writes only its own bit and leaves the other layout modes as they are.
    switch (sItemId) {
    // clang-format off
    case KINSOKU_ITEM_BOOKLET: return DMLAYOUT_BOOKLET;
    case KINSOKU_ITEM_NUP: return DMLAYOUT_NUP;
    case KINSOKU_ITEM_FIT: return DMLAYOUT_FIT;
    case KINSOKU_ITEM_ZOOM: return DMLAYOUT_ZOOM;
    case KINSOKU_ITEM_POSTER: return DMLAYOUT_POSTER;
    // clang-format on
    default:
        return 0;
    }
}

// The two cover items share dmCoverPage. Each reads and writes only its own bit, so the front
// cover reads as 0 or 1 and the back cover as 0 or 2.
constexpr WORD kFrontCoverBit = 0x1;
constexpr WORD kBackCoverBit = 0x2;
// The two option items reduce their masked field to 0 or 1: any set bit of the mask reads as 1.
constexpr DWORD kOptionBit620 = 0x2;
constexpr DWORD kOptionBits356 = 0x3;
constexpr DWORD kDuplexMarginFlag = 0x1;

// The value of the record field an item mirrors. False for the items without a field.
bool MirroredValue(SHORT sItemId, const DRVDEVMODE& dm, LONG* plValue)
{
    // The value returned here is tested against the item's disabled values, so bit items give
    // their masked value. With the N-up bit set, that item reads DMLAYOUT_NUP, not 1.
    const DEVMODE& pub = dm.dm;
    const PRIVDM& priv = dm.priv;
    LONG v = 0;
    switch (sItemId) {
    // clang-format off
    case KINSOKU_ITEM_PAPER: v = pub.dmPaperSize; break;
    // The 32-bit media fields are read back as signed, so 0xFFFFFFFE reads as -2, matching what
    // WidenedMedia stores.
    case KINSOKU_ITEM_MEDIA: v = static_cast<LONG>(pub.dmMediaType); break;
    case KINSOKU_ITEM_SOURCE: v = pub.dmDefaultSource; break;
    case KINSOKU_ITEM_FINISHER: v = priv.dmFinisher; break;
    case KINSOKU_ITEM_PUNCH: v = priv.dmPunch; break;
    case KINSOKU_ITEM_STAPLE: v = priv.dmStaple; break;
    case KINSOKU_ITEM_ROTATE: v = priv.dmRotateOrient; break;
    case KINSOKU_ITEM_COLLATE: v = pub.dmCollate; break;
    case KINSOKU_ITEM_SORT: v = priv.dmSort; break;
    // clang-format on
    case KINSOKU_ITEM_BOOKLET:
    case KINSOKU_ITEM_NUP:
    case KINSOKU_ITEM_FIT:
    case KINSOKU_ITEM_ZOOM:
    // clang-format off
    case KINSOKU_ITEM_POSTER: v = priv.dmLayoutPrint & LayoutBit(sItemId); break;
    case KINSOKU_ITEM_REVERSE_ORDER: v = priv.dmReverseOrder; break;
    case KINSOKU_ITEM_MIRROR: v = priv.dmMirror; break;
    case KINSOKU_ITEM_FRONT_COVER_FILE: v = priv.dmFrontCoverFile; break;
    case KINSOKU_ITEM_FRONT_COVER: v = priv.dmCoverPage & kFrontCoverBit; break;
    case KINSOKU_ITEM_BACK_COVER_FILE: v = priv.dmBackCoverFile; break;
    case KINSOKU_ITEM_BACK_COVER: v = priv.dmCoverPage & kBackCoverBit; break;
    case KINSOKU_ITEM_DUPLEX_OPTION: v = priv.dmDuplexOption; break;
    case KINSOKU_ITEM_DUPLEX: v = pub.dmDuplex; break;
    case KINSOKU_ITEM_COPIES_BY_DRIVER: v = priv.dmCopiesByDriver; break;
    case KINSOKU_ITEM_FIRST_PAGE: v = priv.dmSourceAndTypeFor1Page; break;
    case KINSOKU_ITEM_FIRST_PAGE_MEDIA: v = static_cast<LONG>(priv.dmFirstPageMediaType); break;
    case KINSOKU_ITEM_FIRST_PAGE_SOURCE: v = priv.dmFirstPagePaperSource; break;
    case KINSOKU_ITEM_FRONT_COVER_MEDIA: v = static_cast<LONG>(priv.dmFrontCoverMedia); break;
    case KINSOKU_ITEM_FRONT_COVER_SOURCE: v = priv.dmFrontCoverSource; break;
    case KINSOKU_ITEM_BACK_COVER_MEDIA: v = static_cast<LONG>(priv.dmBackCoverMedia); break;
    case KINSOKU_ITEM_BACK_COVER_SOURCE: v = priv.dmBackCoverSource; break;
    case KINSOKU_ITEM_SKIP_BLANK: v = priv.dmSkipBlankPages; break;
    case KINSOKU_ITEM_HALFTONE: v = priv.dmHalftone; break;
    case KINSOKU_ITEM_OPTION342: v = priv.dmOption342; break;
    case KINSOKU_ITEM_QUALITY: v = priv.dmQuality; break;
    case KINSOKU_ITEM_TONER_SAVE: v = priv.dmTonerSave; break;
    case KINSOKU_ITEM_OPTION_BIT620: v = (priv.dmOptionBits620 & kOptionBit620) != 0 ? 1 : 0; break;
    case KINSOKU_ITEM_OPTION_BITS356: v = (priv.dmOptionBits356 & kOptionBits356) != 0 ? 1 : 0; break;
    case KINSOKU_ITEM_BOOKLET_UNIT: v = priv.dmBookletUnit; break;
    case KINSOKU_ITEM_ALL_TEXT_BLACK: v = priv.dmAllTextBlack; break;
    case KINSOKU_ITEM_DUPLEX_MARGIN: v = static_cast<LONG>(priv.dmExtraFlag & kDuplexMarginFlag); break;
    // clang-format on
    default:
        return false;  // 36, 40, 42 mirror no field
    }
    *plValue = v;
    return true;
}

}  // namespace

// Without a limit from GetMaxPosterTiles (no paper record, nothing printable, or an overlap too
// wide), the tile counts are left as they are.
void CKinsokuList::ClampPosterTiles(DRVDEVMODE* pdm)
{
    SHORT sMaxX = 0;
    SHORT sMaxY = 0;
    if (!GetMaxPosterTiles(pdm, &sMaxX, &sMaxY))
        return;
    PRIVDM& priv = pdm->priv;
    // A 1x1 poster is reset through ResetPosterTiles only when the paper allows more than one tile
    // in both directions.
    if (sMaxX > 1 && sMaxY > 1 && priv.dmPosterX == 1 && priv.dmPosterY == 1)
        ResetPosterTiles(&priv.dmPosterX, &priv.dmPosterY);
    // When either count is over its limit, both take the smaller limit, so the grid stays square.
    // Example: limits 3 across and 5 down with a 4x2 record give 3x3.
    if (priv.dmPosterX > sMaxX || priv.dmPosterY > sMaxY) {
        const SHORT sTiles = sMaxX < sMaxY ? sMaxX : sMaxY;
        priv.dmPosterX = sTiles;
        priv.dmPosterY = sTiles;
    }
}

// The key value is computed from the record as it now stands, so the new cover media reaches that
// key's dependents in this same phase.
void CKinsokuList::ApplyCoverMediaKey(SHORT sKeyId, const DRVDEVMODE& dm)
{
    // The cover keys use neither the paper class nor the orientation.
    ApplyKeyValue(sKeyId, KinsokuKeyValue(sKeyId, dm, 0, 0));
}

// Items are visited in m_ItemOrder. Rewrites of paper, media, source and cover media apply their
// key values at once, so an item later in the order is judged against forbidding lists that
// already reflect those rewrites.
void CKinsokuList::RunItemPhase(DRVDEVMODE* pdm)
{
    for (int i = 0; i < m_ItemOrder.GetSize(); i++) {
        const SHORT sItemId = static_cast<SHORT>(m_ItemOrder.GetAt(i));
        // The poster tiles are held to the paper's limit in every iteration, item or not.
        if (sItemId == KINSOKU_ITEM_POSTER)
            ClampPosterTiles(pdm);
        CKinsokuItem* pItem = GetItem(sItemId);
        if (pItem == nullptr)
            continue;
        // The duplex-margin item never goes through RewriteItem. It is handled in full here and
        // then skipped.
        if (sItemId == KINSOKU_ITEM_DUPLEX_MARGIN) {
            // The duplex-margin flag follows the margin in every iteration while it is allowed.
            DWORD& flags = pdm->priv.dmExtraFlag;
            // When 1 is forbidden, the flag takes bit 0 of the item's plain choice. The item is
            // marked rewritten in every iteration, even when the flag did not change.
            if (pItem->IsValueDisabled(1) != 0) {
                flags =
                    (flags & ~kDuplexMarginFlag) | (static_cast<DWORD>(pItem->ChooseValue(0, 0)) & kDuplexMarginFlag);
                MarkItemRewritten(sItemId);
            } else if (pdm->priv.dmDuplexMargin != 0) {
                flags |= kDuplexMarginFlag;
            } else {
                flags &= ~kDuplexMarginFlag;
            }
            continue;
        }
        LONG lValue = 0;
        // Items that mirror no field, and items whose current value is still allowed, are left
        // untouched.
        if (MirroredValue(sItemId, *pdm, &lValue) && pItem->IsValueDisabled(lValue) != 0)
            RewriteItem(sItemId, pItem, pdm);
    }
}

// The field gets the replacement and the item is marked rewritten at the end. The early returns
// (custom paper size, no allowed copies-by-driver value, unknown id) leave both the field and the
// mark as they were. choose is the item's plain choice, with key 0 and key value 0.
void CKinsokuList::RewriteItem(SHORT sItemId, CKinsokuItem* pItem, DRVDEVMODE* pdm)
{
    DEVMODE& pub = pdm->dm;
    PRIVDM& priv = pdm->priv;
    const auto choose = [pItem]() { return pItem->ChooseValue(0, 0); };
    LONG v = 0;
    switch (sItemId) {
    case KINSOKU_ITEM_PAPER:
        // A custom size is the user's own; it is not replaced by a listed paper.
        if ((pub.dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) != 0)
            return;
        v = ChoosePaper(sItemId, pdm);
        pub.dmPaperSize = static_cast<SHORT>(v);
        // The custom-size flags and the size fields are cleared, then filled from the model's size
        // for the new id. If that lookup fails, width and length stay 0.
        pub.dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
        pub.dmPaperWidth = 0;
        pub.dmPaperLength = 0;
        GetPaperSizeById(m_pHandle, pub.dmPaperSize, &pub.dmPaperWidth, &pub.dmPaperLength);
        break;
    case KINSOKU_ITEM_MEDIA:
        v = ChooseMedia(sItemId, pdm);
        pub.dmMediaType = WidenedMedia(v);
        // Applying the media key here, rather than waiting for the next key phase, lets items
        // later in this phase see the new media's restrictions. The source key at the next case is
        // applied the same way.
        ApplyKeyValue(KINSOKU_KEY_MEDIA, static_cast<LONG>(pub.dmMediaType));
        break;
    case KINSOKU_ITEM_SOURCE:
        v = ChooseSource(sItemId, pdm);
        pub.dmDefaultSource = static_cast<SHORT>(v);
        ApplyKeyValue(KINSOKU_KEY_SOURCE, pub.dmDefaultSource);
        break;
    // clang-format off
    case KINSOKU_ITEM_FINISHER: priv.dmFinisher = static_cast<WORD>(choose()); break;
    case KINSOKU_ITEM_PUNCH: priv.dmPunch = static_cast<WORD>(choose()); break;
    case KINSOKU_ITEM_STAPLE: priv.dmStaple = static_cast<WORD>(choose()); break;
    case KINSOKU_ITEM_ROTATE: priv.dmRotateOrient = static_cast<SHORT>(choose()); break;
    case KINSOKU_ITEM_COLLATE: pub.dmCollate = static_cast<SHORT>(choose()); break;
    // clang-format on
    case KINSOKU_ITEM_SORT: {
        // Keep the collated / uncollated sense of the sort mode when the plain mode is allowed.
        const WORD sort = priv.dmSort;
        // Example: sort 4 becomes 0 when 0 is allowed. Sort 3 becomes 1 when 1 is allowed, and
        // otherwise takes the plain choice.
        if ((sort == 0 || sort == 2 || sort == 4) && pItem->IsValueDisabled(0) == 0)
            priv.dmSort = 0;
        else if ((sort == 1 || sort == 3 || sort == 5) && pItem->IsValueDisabled(1) == 0)
            priv.dmSort = 1;
        else
            priv.dmSort = static_cast<WORD>(choose());
        break;
    }
    case KINSOKU_ITEM_BOOKLET:
    case KINSOKU_ITEM_NUP:
    case KINSOKU_ITEM_FIT:
    case KINSOKU_ITEM_ZOOM:
    case KINSOKU_ITEM_POSTER: {
        // The chosen value is 0 or the item's bit; held to the bit so no other layout changes.
        const WORD bit = LayoutBit(sItemId);
        // Example: with the N-up bit and another layout bit set, a choice of 0 clears only the
        // N-up bit.
        priv.dmLayoutPrint = static_cast<WORD>((priv.dmLayoutPrint & ~bit) | (static_cast<WORD>(choose()) & bit));
        // Fit is the only layout item that does not call SyncOutputPaperMode.
        if (sItemId != KINSOKU_ITEM_FIT)
            SyncOutputPaperMode(pdm);
        break;
    }
    case KINSOKU_ITEM_REVERSE_ORDER:
        priv.dmReverseOrder = static_cast<WORD>(choose());
        break;
    case KINSOKU_ITEM_MIRROR:
        priv.dmMirror = static_cast<WORD>(choose());
        break;
    case KINSOKU_ITEM_FRONT_COVER_FILE:
        priv.dmFrontCoverFile = static_cast<WORD>(choose());
        break;
    case KINSOKU_ITEM_FRONT_COVER:
        priv.dmCoverPage =
            static_cast<WORD>((priv.dmCoverPage & ~kFrontCoverBit) | (static_cast<WORD>(choose()) & kFrontCoverBit));
        break;
    case KINSOKU_ITEM_BACK_COVER_FILE:
        priv.dmBackCoverFile = static_cast<WORD>(choose());
        break;
    case KINSOKU_ITEM_BACK_COVER:
        priv.dmCoverPage =
            static_cast<WORD>((priv.dmCoverPage & ~kBackCoverBit) | (static_cast<WORD>(choose()) & kBackCoverBit));
        break;
    case KINSOKU_ITEM_DUPLEX_OPTION:
        priv.dmDuplexOption = static_cast<WORD>(choose());
        break;
    case KINSOKU_ITEM_DUPLEX: {
        // Forbidden by the staple mode alone: the staple rule may name the duplex mode to take.
        SHORT keys[2] = {0, 0};
        // At most two forbidding keys are fetched. The staple-specific choice is used only when
        // exactly one key is returned and it is the staple key. Any other answer, including a
        // second key, falls back to the plain choice.
        const int nKeys = pItem->GetForbiddingKeys(pub.dmDuplex, keys, 2);
        if (nKeys == 1 && keys[0] == KINSOKU_KEY_STAPLE)
            v = pItem->ChooseValue(KINSOKU_KEY_STAPLE, priv.dmStaple);
        else
            v = choose();
        pub.dmDuplex = static_cast<SHORT>(v);
        // One-sided printing drops the duplex margin flag of the record; dmExtraPrint is the model's
        // capability word and stays as the model gave it.
        if (pub.dmDuplex == DMDUP_ONE_SIDED)
            priv.dmExtraFlag &= ~kDuplexMarginFlag;
        break;
    }
    case KINSOKU_ITEM_COPIES_BY_DRIVER:
        // Nothing better than another forbidden value: the field stays as it is.
        v = choose();
        if (pItem->IsValueDisabled(v) != 0)
            return;
        priv.dmCopiesByDriver = static_cast<WORD>(v);
        break;
    case KINSOKU_ITEM_FIRST_PAGE:
        priv.dmSourceAndTypeFor1Page = static_cast<WORD>(choose());
        break;
    case KINSOKU_ITEM_FIRST_PAGE_MEDIA:
        // Unlike the two cover media items, the first-page media rewrite applies no key value.
        priv.dmFirstPageMediaType = WidenedMedia(ChooseMedia(sItemId, pdm));
        break;
    case KINSOKU_ITEM_FIRST_PAGE_SOURCE:
        priv.dmFirstPagePaperSource = static_cast<SHORT>(ChooseSource(sItemId, pdm));
        break;
    case KINSOKU_ITEM_FRONT_COVER_MEDIA:
        priv.dmFrontCoverMedia = WidenedMedia(ChooseMedia(sItemId, pdm));
        ApplyCoverMediaKey(KINSOKU_KEY_FRONT_COVER_MEDIA, *pdm);
        break;
    case KINSOKU_ITEM_FRONT_COVER_SOURCE:
        priv.dmFrontCoverSource = static_cast<SHORT>(ChooseSource(sItemId, pdm));
        break;
    case KINSOKU_ITEM_BACK_COVER_MEDIA:
        priv.dmBackCoverMedia = WidenedMedia(ChooseMedia(sItemId, pdm));
        ApplyCoverMediaKey(KINSOKU_KEY_BACK_COVER_MEDIA, *pdm);
        break;
    case KINSOKU_ITEM_BACK_COVER_SOURCE:
        priv.dmBackCoverSource = static_cast<SHORT>(ChooseSource(sItemId, pdm));
        break;
    case KINSOKU_ITEM_SKIP_BLANK:
        priv.dmSkipBlankPages = static_cast<WORD>(choose());
        break;
    case KINSOKU_ITEM_HALFTONE:
        priv.dmHalftone = static_cast<WORD>(choose());
        break;
    case KINSOKU_ITEM_OPTION342:
        priv.dmOption342 = static_cast<WORD>(choose());
        break;
    case KINSOKU_ITEM_QUALITY: {
        priv.dmQuality = static_cast<SHORT>(choose());
        // The resolution follows the quality mode.
        tagSPCRESOLUTION entry;
        // The resolution fields change only when the model has a resolution entry for the mapped
        // quality mode. Otherwise the old resolution stays beside the new quality.
        if (FindResolutionEntry(m_pHandle, MapQualityMode(m_pHandle, priv.dmQuality), &entry)) {
            pub.dmPrintQuality = static_cast<SHORT>(entry.dwNumber1);
            pub.dmYResolution = static_cast<SHORT>(entry.dwNumber2);
        }
        break;
    }
    case KINSOKU_ITEM_TONER_SAVE:
        priv.dmTonerSave = static_cast<SHORT>(choose());
        break;
    case KINSOKU_ITEM_OPTION_BIT620:
        // The bit is cleared first and set only when the choice is exactly 1. A choice of 2 leaves
        // it clear.
        priv.dmOptionBits620 &= ~kOptionBit620;
        if (choose() == 1)
            priv.dmOptionBits620 |= kOptionBit620;
        break;
    case KINSOKU_ITEM_OPTION_BITS356:
        // Only the low two bits of the choice are kept. The other bits of dmOptionBits356 are
        // preserved.
        priv.dmOptionBits356 =
            (priv.dmOptionBits356 & ~kOptionBits356) | (static_cast<DWORD>(choose()) & kOptionBits356);
        break;
    case KINSOKU_ITEM_BOOKLET_UNIT:
        priv.dmBookletUnit = static_cast<SHORT>(choose());
        break;
    case KINSOKU_ITEM_ALL_TEXT_BLACK:
        priv.dmAllTextBlack = static_cast<WORD>(choose());
        break;
    // An id with no field case is left unmarked.
    default:
        return;
    }
    // Only the items that reach this line count as rewritten for IsItemRewritten and the later
    // choice operations.
    MarkItemRewritten(sItemId);
}
