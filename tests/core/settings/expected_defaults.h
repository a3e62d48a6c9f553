// The expected settings records of the defaults tests, written field by field from the defaults
// rules: the fields every model's defaults share, and the byte-by-byte comparison that names the
// place of a wrong field.
#pragma once

#include "core/settings/DevModeDefaults.h"

#include <gtest/gtest.h>

#include <cstring>

inline DRVDEVMODE EmptyRecord()
{
    DRVDEVMODE d;
    std::memset(&d, 0, sizeof d);
    d.dm.dmSize = 96;
    d.dm.dmDriverExtra = 1136;
    return d;
}

// Reports every byte offset where the records differ, so a failing field is found by its place.
inline void ExpectSameRecord(const DRVDEVMODE& actual, const DRVDEVMODE& expected)
{
    const BYTE* a = reinterpret_cast<const BYTE*>(&actual);
    const BYTE* e = reinterpret_cast<const BYTE*>(&expected);
    for (size_t i = 0; i < sizeof(DRVDEVMODE); ++i)
        EXPECT_EQ(a[i], e[i]) << "record byte " << i << (i >= 96 ? " (private " : " (public ") << (i >= 96 ? i - 96 : i)
                              << ")";
}

// Fields every model's defaults share.
inline DRVDEVMODE CommonDefaults(bool metric)
{
    DRVDEVMODE d = EmptyRecord();
    d.dm.dmFields = 0x1 | 0x2 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4000;
    d.dm.dmOrientation = 1;
    d.dm.dmScale = 100;
    d.dm.dmCopies = 1;
    d.dm.dmColor = 1;
    d.dm.dmDuplex = 1;
    d.dm.dmTTOption = 2;
    d.dm.dmCollate = 1;
    PRIVDM& p = d.priv;
    std::memcpy(&p.dwPrivDATA, "DEMK", 4);
    p.dmFieldsExtra1 = 0x400 | 0x800 | 0x2000 | 0x8000;
    p.dmFieldsExtra2 = 0x800 | 0x100000 | 0x4000000;
    p.dmFieldsExtra3 = 0x1 | 0x2;
    p.dmMetric = metric ? 3 : 0;
    p.dmDuplexOption = 1;
    p.dmOption80 = 1;
    p.dmNup = 2;
    p.dmNupBorder = 1;
    p.dmNupBorderWidth = 1;
    p.dmBookletBinding = 1;
    p.dmScaleTo = 100;
    p.dmAlign = 4;
    p.dmPosterX = 2;
    p.dmPosterY = 2;
    p.dmColor = 1;
    p.dmQuality = 2;
    p.dmScreenMode = 10;
    p.dmOption334 = 0xFFFF;
    p.dmOption1006 = 1;
    return d;
}

// Resolution fields: all follow the model's default resolution.
inline void SetResolution(DRVDEVMODE& d, SHORT dpi, SHORT quality)
{
    d.dm.dmPrintQuality = dpi;
    d.dm.dmYResolution = dpi;
    d.dm.dmLogPixels = static_cast<WORD>(dpi);
    d.priv.dmBaseResolution = static_cast<WORD>(dpi);
    d.priv.dmUnitOfLayout = static_cast<WORD>(dpi);
    d.priv.dmQuality = quality;
}
