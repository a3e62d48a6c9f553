/*
 * Derives values from the settings record's layout fields: the orientation and paper the page
 * really has, which quality values are kept, and poster tile counts and scale held in range. A
 * null record gives portrait or paper 0, makes no change, and counts as valid poster tiles.
 */
#include "core/printerinfo/LayoutRules.h"
#include "core/settings/DevMode.h"

#include <utility>

namespace {

}  // namespace

SHORT GetEffectiveOrientation(const DRVDEVMODE* pdm)
{
    if (pdm == nullptr) {
        return DMORIENT_PORTRAIT;
    }
    const PRIVDM& priv = pdm->priv;
    // Booklet, a poster with unequal tile counts, and 2-, 6- or 8-up each turn the sheet, so
    // portrait becomes landscape and back: 2-up portrait is landscape, while 4-up stays portrait.
    const bool turned = priv.dmLayoutPrint == DMLAYOUT_BOOKLET ||
                        (priv.dmLayoutPrint == DMLAYOUT_POSTER && priv.dmPosterX != priv.dmPosterY) ||
                        (priv.dmLayoutPrint == DMLAYOUT_NUP && (priv.dmNup == 2 || priv.dmNup == 6 || priv.dmNup == 8));
    if (!turned) {
        return pdm->dm.dmOrientation;
    }
    return pdm->dm.dmOrientation == DMORIENT_PORTRAIT ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

SHORT GetEffectivePaperId(const DRVDEVMODE* pdm)
{
    if (pdm == nullptr) {
        return 0;
    }
    // A set output paper size wins over the record's own paper.
    return pdm->priv.dmOutputPaperSize != 0 ? pdm->priv.dmOutputPaperSize : pdm->dm.dmPaperSize;
}

SHORT MapQualityMode(const tagMODELHANDLE* /*pHandle*/, SHORT sMode)
{
    return MapQualityValue(sMode);
}

SHORT MapQualityValue(SHORT sMode)
{
    // Modes 1, 3 and 4 are kept; every other value, 0 and 5 included, becomes 2.
    return (sMode == 1 || sMode == 3 || sMode == 4) ? sMode : 2;
}

WORD ResetPosterTiles(SHORT* psTilesX, SHORT* psTilesY)
{
    if (psTilesX != nullptr) {
        *psTilesX = 2;
    }
    if (psTilesY != nullptr) {
        *psTilesY = 2;
    }
    return FLAG_TRUE;
}

void SyncOutputPaperMode(DRVDEVMODE* pdm)
{
    if (pdm == nullptr) {
        return;
    }
    PRIVDM& priv = pdm->priv;
    // Fit follows the output paper: setting one turns "none" into fit, and clearing it turns fit
    // back into none; other layouts stay as they are.
    if (priv.dmOutputPaperSize != 0) {
        if (priv.dmLayoutPrint == DMLAYOUT_NONE) {
            priv.dmLayoutPrint = DMLAYOUT_FIT;
        }
    } else if (priv.dmLayoutPrint == DMLAYOUT_FIT) {
        priv.dmLayoutPrint = DMLAYOUT_NONE;
    }
}

WORD IsPosterTilesValid(const DRVDEVMODE* pdm)
{
    if (pdm == nullptr) {
        return FLAG_TRUE;
    }
    const SHORT x = pdm->priv.dmPosterX;
    const SHORT y = pdm->priv.dmPosterY;
    const SHORT orientation = pdm->dm.dmOrientation;
    // The valid counts are 2x2, 3x3 and 4x4 in either orientation, 1x2 in portrait and 2x1 in
    // landscape.
    const bool valid = (x == y && x >= 2 && x <= 4) || (x == 1 && y == 2 && orientation == DMORIENT_PORTRAIT) ||
                       (x == 2 && y == 1 && orientation == DMORIENT_LANDSCAPE);
    return valid ? FLAG_TRUE : FLAG_FALSE;
}

void NormalisePosterTiles(DRVDEVMODE* pdm)
{
    if (pdm == nullptr) {
        return;
    }
    PRIVDM& priv = pdm->priv;
    // The counts are first swapped so that portrait has the larger count in y and landscape has it
    // in x. Portrait 2x1 becomes the valid 1x2, while portrait 3x2 becomes 2x3, which fails the
    // test and is reset to 2x2.
    if (pdm->dm.dmOrientation == DMORIENT_PORTRAIT && priv.dmPosterY < priv.dmPosterX) {
        std::swap(priv.dmPosterX, priv.dmPosterY);
    } else if (pdm->dm.dmOrientation == DMORIENT_LANDSCAPE && priv.dmPosterX < priv.dmPosterY) {
        std::swap(priv.dmPosterX, priv.dmPosterY);
    }
    if (!IsPosterTilesValid(pdm)) {
        ResetPosterTiles(&priv.dmPosterX, &priv.dmPosterY);
    }
}

void ClampScaleTo(DRVDEVMODE* pdm, SHORT sMin, SHORT sMax)
{
    // The private part lies at dmSize behind the start; only the one layout there is can be
    // written without leaving the record.
    if (pdm == nullptr || pdm->dm.dmSize != kDevmodePublicSize) {
        return;
    }
    SHORT& scale = pdm->priv.dmScaleTo;
    // The lower bound is applied first, so when sMin is above sMax the scale ends at sMax.
    if (scale < sMin) {
        scale = sMin;
    }
    if (scale > sMax) {
        scale = sMax;
    }
}
