// A settings record for the tests of the renderer and of the printer commands: the size words set,
// the fields those tests vary, every other field zero.
#pragma once

#include "core/WinTypes.h"
#include "core/settings/DevMode.h"

namespace orvtest {

struct SettingsFields {
    SHORT color = 2;  // PRIVDM.dmColor: 2 colour, 1 monochrome
    WORD grayRepro = 0;
    WORD profile = 0;
    SHORT quality = 2;  // PRIVDM.dmQuality
    SHORT tonerSave = 0;
    DWORD media = 0;
    SHORT printQuality = 600;
    WORD languageMode = 0;
    SHORT copies = 1;
    SHORT duplex = 1;
    SHORT orientation = 1;
    SHORT paperWidth = 0;
    SHORT paperLength = 0;
};

inline DRVDEVMODE MakeSettings(const SettingsFields& f)
{
    DRVDEVMODE dm{};
    dm.dm.dmSize = kDevmodePublicSize;
    dm.dm.dmDriverExtra = kDevmodePrivateSize;
    dm.dm.dmCopies = f.copies;
    dm.dm.dmDuplex = f.duplex;
    dm.dm.dmOrientation = f.orientation;
    dm.dm.dmPrintQuality = f.printQuality;
    dm.dm.dmMediaType = f.media;
    dm.dm.dmPaperWidth = f.paperWidth;
    dm.dm.dmPaperLength = f.paperLength;
    dm.priv.dmColor = f.color;
    dm.priv.dmClrCtrl.wGrayRepro = f.grayRepro;
    dm.priv.dmClrCtrl.wProfile = f.profile;
    dm.priv.dmQuality = f.quality;
    dm.priv.dmTonerSave = f.tonerSave;
    dm.priv.dmLanguageMode = f.languageMode;
    return dm;
}

}  // namespace orvtest
