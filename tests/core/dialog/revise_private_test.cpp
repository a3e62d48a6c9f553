// The private-field step: binding margins held to the model's largest margin in the record's own
// layout unit, the default margin of a fresh record, and the fields reset to printable values.
#include "core/dialog/RevisePrivate.h"

#include "core/dialog/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using dialogtest::SpcDataPtr;

// A record as the model's defaults would leave it apart from the fields a case sets.
DRVDEVMODE BaseRecord()
{
    DRVDEVMODE record = dialogtest::SizedRecord();
    // The record carries the driver signature, as the model defaults would leave it.
    record.priv.dwPrivDATA = kDevmodeSignature;
    record.dm.dmOrientation = 1;
    record.dm.dmPaperSize = 9;
    record.dm.dmPaperWidth = 2100;
    record.dm.dmPaperLength = 2970;
    record.dm.dmPrintQuality = 600;
    // Two-sided by default, so cases that leave dmDuplex alone keep the margin flag expected on.
    record.dm.dmDuplex = 2;
    record.priv.dmScaleTo = 100;
    record.priv.dmPosterX = 2;
    record.priv.dmPosterY = 2;
    record.priv.dmColor = 2;
    // wType 1 is among the values the reset keeps; 0 and 4 become 1.
    record.priv.dmClrCtrl.wType = 1;
    return record;
}

// Owns the loaded model and wires handle and info to it. info points at this object's own handle,
// so each context is used only where it is built.
struct ModelContext {
    SpcDataPtr data;
    tagMODELHANDLE handle{};
    tagREVISEINFO info{};
    explicit ModelContext(SpcDataPtr model) : data(std::move(model))
    {
        handle.pSpcData = data.get();
        info.pModelHandle = &handle;
    }
};

// dmMetric value for metric units; 0 means inch.
constexpr WORD kMetric = 0x2;

struct MarginCase {
    const char* name;
    const char* model;  // sample model, or a test fixture when fixture is set
    bool fixture;
    bool metric;
    WORD unit;    // dmUnitOfLayout
    WORD margin;  // stored dmDuplexMargin
    // 1 fills a zero margin from the model's default, while 2 only holds the stored margin to the
    // limit.
    int mode;
    // Expected dmDuplexMargin after the call, in units of dmUnitOfLayout.
    WORD expected;
};

TEST(RevisePrivateDevmode, BindingMarginIsHeldToTheModelsLimitInTheRecordsUnit)
{
    // GC7350 allows at most 25 mm or 0.98 inch; GM1000 says nothing, so 50 mm or 2 inches hold.
    // The fixture's defaults are 12 mm and 1.5 inches (above its 0.98-inch limit).
    const MarginCase cases[] = {
        {"metric limit, 600 per inch: 25 mm", "GC7350", false, true, 600, 2000, 2, 591},
        {"metric, unset unit counts as 600", "GC7350", false, true, 0, 2000, 2, 591},
        {"metric, inside the limit", "GC7350", false, true, 600, 100, 2, 100},
        {"inch limit, 600 per inch: 0.98 in", "GC7350", false, false, 600, 2000, 2, 588},
        {"inch limit, 1200 per inch", "GC7350", false, false, 1200, 5000, 2, 1176},
        {"a negative margin means none", "GC7350", false, true, 600, 0xFFFF, 2, 0},
        {"model without limits: 50 mm", "GM1000", false, true, 600, 5000, 2, 1181},
        {"model without limits: 2 inches", "GM1000", false, false, 600, 5000, 2, 1200},
        {"mode 1 keeps a stored margin", "dialog-margins", true, true, 600, 77, 1, 77},
        {"mode 1 default: 12 mm at 600 per inch", "dialog-margins", true, true, 600, 0, 1, 283},
        {"mode 1 default: 12 mm at 1200 per inch", "dialog-margins", true, true, 1200, 0, 1, 567},
        {"mode 1 default 1.5 in held to 0.98 in", "dialog-margins", true, false, 600, 0, 1, 588},
        {"mode 1 default 1.5 in at 300 per inch", "dialog-margins", true, false, 300, 0, 1, 294},
        {"mode 1 on a model without margins", "GM1000", false, true, 600, 0, 1, 0},
    };
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModelContext ctx(c.fixture ? dialogtest::LoadFixtureModel(c.model) : dialogtest::LoadSampleModel(c.model));
        ASSERT_TRUE(ctx.data);
        DRVDEVMODE record = BaseRecord();
        record.priv.dmMetric = c.metric ? kMetric : 0;
        // Unit 0 counts as 600 per inch and gives the same 591 as an explicit 600.
        record.priv.dmUnitOfLayout = c.unit;
        record.priv.dmDuplexMargin = c.margin;
        // -1 reports that the step ran; the null-context test shows 0 when nothing is done.
        EXPECT_EQ(bRevisePrivateDevmode(&ctx.info, &record, c.mode), -1);
        // Limit is the model's length times the unit, rounded to nearest. 25 mm at 600 is 25 /
        // 25.4 x 600 = 590.55, so 591, and 0.98 in at 1200 is 1176. 50 mm at 600 is 1181.1, so
        // 1181, and 12 mm at 1200 is 566.9, so 567. A default of 1.5 in at 300 is 450, held to
        // 294. A stored 0xFFFF counts as negative and becomes 0.
        EXPECT_EQ(record.priv.dmDuplexMargin, c.expected);
    }
}

struct FieldCase {
    const char* name;
    void (*set)(DRVDEVMODE&);
    int mode;
    bool (*holds)(const DRVDEVMODE&);
};

// Reads the WORD at byte offset at inside dmClrCtrl; memcpy needs no alignment and no member name
// for that offset.
WORD ClrWord(const DRVDEVMODE& r, size_t at)
{
    WORD w;
    memcpy(&w, reinterpret_cast<const BYTE*>(&r.priv.dmClrCtrl) + at, sizeof w);
    return w;
}

// Writes a WORD at byte offset at inside dmClrCtrl, the counterpart of ClrWord.
void SetClrWord(DRVDEVMODE& r, size_t at, WORD w)
{
    memcpy(reinterpret_cast<BYTE*>(&r.priv.dmClrCtrl) + at, &w, sizeof w);
}

TEST(RevisePrivateDevmode, FieldsOutsideWhatTheDriverPrintsAreReset)
{
    // Each case runs on GC7350 in the mode it names and checks a single rule of the reset.
    const FieldCase cases[] = {
        {"finisher code 0x103 is unknown", [](DRVDEVMODE& r) { r.priv.dmFinisher = 0x103; }, 2,
         [](const DRVDEVMODE& r) { return r.priv.dmFinisher == 0; }},
        {"finisher code 0x303 stays", [](DRVDEVMODE& r) { r.priv.dmFinisher = 0x303; }, 2,
         [](const DRVDEVMODE& r) { return r.priv.dmFinisher == 0x303; }},
        {"staple 7 is none", [](DRVDEVMODE& r) { r.priv.dmStaple = 7; }, 2,
         [](const DRVDEVMODE& r) { return r.priv.dmStaple == 0; }},
        {"staple 6 stays", [](DRVDEVMODE& r) { r.priv.dmStaple = 6; }, 2,
         [](const DRVDEVMODE& r) { return r.priv.dmStaple == 6; }},
        {"punch 4 is none", [](DRVDEVMODE& r) { r.priv.dmPunch = 4; }, 2,
         [](const DRVDEVMODE& r) { return r.priv.dmPunch == 0; }},
        {"colour mode 0 is colour", [](DRVDEVMODE& r) { r.priv.dmColor = 0; }, 2,
         [](const DRVDEVMODE& r) { return r.priv.dmColor == 2 && r.priv.dmColorManagement == 0; }},
        {"colour mode 4 is colour", [](DRVDEVMODE& r) { r.priv.dmColor = 4; }, 2,
         [](const DRVDEVMODE& r) { return r.priv.dmColor == 2; }},
        {"monochrome turns colour management on", [](DRVDEVMODE& r) { r.priv.dmColor = 1; }, 2,
         [](const DRVDEVMODE& r) { return r.priv.dmColor == 1 && r.priv.dmColorManagement == 1; }},
        {"print style and matching method",
         [](DRVDEVMODE& r) {
             // Print style 3 must come back as 0 and ICM method 2 as 1.
             r.priv.dmPrintStyle = 3;
             r.dm.dmICMMethod = 2;
         },
         2, [](const DRVDEVMODE& r) { return r.priv.dmPrintStyle == 0 && r.dm.dmICMMethod == 1; }},
        {"adjustment type 0", [](DRVDEVMODE& r) { r.priv.dmClrCtrl.wType = 0; }, 2,
         [](const DRVDEVMODE& r) { return r.priv.dmClrCtrl.wType == 1; }},
        {"adjustment type 4", [](DRVDEVMODE& r) { r.priv.dmClrCtrl.wType = 4; }, 2,
         [](const DRVDEVMODE& r) { return r.priv.dmClrCtrl.wType == 1; }},
        {"adjustment type 3 stays", [](DRVDEVMODE& r) { r.priv.dmClrCtrl.wType = 3; }, 2,
         [](const DRVDEVMODE& r) { return r.priv.dmClrCtrl.wType == 3; }},
        {"colour switches out of range take their defaults",
         [](DRVDEVMODE& r) {
             // Offsets 24 to 34 in steps of 2 give six WORD switches; 7 is outside 0 and 1 for
             // each.
             for (size_t at = 24; at <= 34; at += 2)
                 SetClrWord(r, at, 7);
         },
         2,
         [](const DRVDEVMODE& r) {
             // The defaults alternate: 0 at offsets 24, 28 and 32, and 1 at 26, 30 and 34.
             return ClrWord(r, 24) == 0 && ClrWord(r, 26) == 1 && ClrWord(r, 28) == 0 && ClrWord(r, 30) == 1 &&
                    ClrWord(r, 32) == 0 && ClrWord(r, 34) == 1;
         }},
        {"colour switches 0 and 1 stay",
         [](DRVDEVMODE& r) {
             // (at / 2) % 2 is 0 at 24, 28 and 32, giving 1 there, and 1 at 26, 30 and 34, giving
             // 0. Each switch gets the valid value opposite its default.
             for (size_t at = 24; at <= 34; at += 2)
                 SetClrWord(r, at, (at / 2) % 2 == 0 ? 1 : 0);
         },
         2,
         [](const DRVDEVMODE& r) {
             return ClrWord(r, 24) == 1 && ClrWord(r, 26) == 0 && ClrWord(r, 28) == 1 && ClrWord(r, 30) == 0 &&
                    ClrWord(r, 32) == 1 && ClrWord(r, 34) == 0;
         }},
        {"mode 1 sets every colour switch to its default",
         [](DRVDEVMODE& r) {
             // The same non-default values as above, but mode 1 overwrites them with the defaults.
             for (size_t at = 24; at <= 34; at += 2)
                 SetClrWord(r, at, (at / 2) % 2 == 0 ? 1 : 0);
         },
         1,
         [](const DRVDEVMODE& r) {
             return ClrWord(r, 24) == 0 && ClrWord(r, 26) == 1 && ClrWord(r, 28) == 0 && ClrWord(r, 30) == 1 &&
                    ClrWord(r, 32) == 0 && ClrWord(r, 34) == 1;
         }},
        {"one-sided clears the margin flag", [](DRVDEVMODE& r) { r.dm.dmDuplex = 1; }, 2,
         [](const DRVDEVMODE& r) { return (r.priv.dmExtraFlag & 1) == 0; }},
        {"two-sided sets the margin flag", [](DRVDEVMODE& r) { r.dm.dmDuplex = 2; }, 2,
         [](const DRVDEVMODE& r) { return (r.priv.dmExtraFlag & 1) == 1; }},
        {"department code bit 2", [](DRVDEVMODE& r) { r.priv.dmUseDeptCode = 1; }, 2,
         [](const DRVDEVMODE& r) { return r.priv.dmUseDeptCode == 3; }},
        {"cover media follow the media type",
         [](DRVDEVMODE& r) {
             // Front cover media 0 takes the record's media type 5, while the back cover keeps its
             // own 8.
             r.dm.dmMediaType = 5;
             r.priv.dmFrontCoverMedia = 0;
             r.priv.dmBackCoverMedia = 8;
         },
         2, [](const DRVDEVMODE& r) { return r.priv.dmFrontCoverMedia == 5 && r.priv.dmBackCoverMedia == 8; }},
        {"collated sort 3 becomes 2",
         [](DRVDEVMODE& r) {
             // 0x8000 is DM_COLLATE. Together with 0x100000 in dmFieldsExtra1, an odd sort value
             // drops by one: 3 to 2, 5 to 4, 1 to 0.
             r.dm.dmFields |= 0x8000;
             r.priv.dmFieldsExtra1 |= 0x100000;
             r.priv.dmSort = 3;
         },
         2, [](const DRVDEVMODE& r) { return r.priv.dmSort == 2; }},
        {"collated sort 5 becomes 4",
         [](DRVDEVMODE& r) {
             r.dm.dmFields |= 0x8000;
             r.priv.dmFieldsExtra1 |= 0x100000;
             r.priv.dmSort = 5;
         },
         2, [](const DRVDEVMODE& r) { return r.priv.dmSort == 4; }},
        {"collated sort 1 becomes 0",
         [](DRVDEVMODE& r) {
             r.dm.dmFields |= 0x8000;
             r.priv.dmFieldsExtra1 |= 0x100000;
             r.priv.dmSort = 1;
         },
         2, [](const DRVDEVMODE& r) { return r.priv.dmSort == 0; }},
        {"sort stays without the sort capability",
         [](DRVDEVMODE& r) {
             // Without 0x100000 in dmFieldsExtra1, the same collated sort 3 is left alone.
             r.dm.dmFields |= 0x8000;
             r.priv.dmSort = 3;
         },
         2, [](const DRVDEVMODE& r) { return r.priv.dmSort == 3; }},
        {"mode 1: cover sources, layer words",
         [](DRVDEVMODE& r) {
             // In mode 1 on GC7350, both cover sources return to 4, and dmWord362 and the
             // watermark layer return to 0.
             r.priv.dmFrontCoverSource = 7;
             r.priv.dmBackCoverSource = 8;
             r.priv.dmWord362 = 9;
             r.priv.dmWMInfo.wLayer = 3;
         },
         1,
         [](const DRVDEVMODE& r) {
             return r.priv.dmFrontCoverSource == 4 && r.priv.dmBackCoverSource == 4 && r.priv.dmWord362 == 0 &&
                    r.priv.dmWMInfo.wLayer == 0;
         }},
        {"mode 2 leaves cover sources", [](DRVDEVMODE& r) { r.priv.dmFrontCoverSource = 7; }, 2,
         [](const DRVDEVMODE& r) { return r.priv.dmFrontCoverSource == 7; }},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own freshly loaded GC7350 model.
        ModelContext ctx(dialogtest::LoadSampleModel("GC7350"));
        ASSERT_TRUE(ctx.data);
        DRVDEVMODE record = BaseRecord();
        c.set(record);
        EXPECT_EQ(bRevisePrivateDevmode(&ctx.info, &record, c.mode), -1);
        EXPECT_TRUE(c.holds(record));
    }
}

TEST(RevisePrivateDevmode, ModeOnePutsTheWatermarkOnItsOwnLayerWhenTheModelSaysSo)
{
    struct Case {
        const char* model;
        bool fixture;
        WORD layer;
    };
    // In mode 1 the dialog-margins fixture puts the watermark on layer 1, and GM1000 puts it on 0.
    const Case cases[] = {{"dialog-margins", true, 1}, {"GM1000", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        ModelContext ctx(c.fixture ? dialogtest::LoadFixtureModel(c.model) : dialogtest::LoadSampleModel(c.model));
        ASSERT_TRUE(ctx.data);
        DRVDEVMODE record = BaseRecord();
        // 5 matches neither expected result, so both cases show a write.
        record.priv.dmWMInfo.wLayer = 5;
        ASSERT_EQ(bRevisePrivateDevmode(&ctx.info, &record, 1), -1);
        EXPECT_EQ(record.priv.dmWMInfo.wLayer, c.layer);
    }
}

TEST(RevisePrivateDevmode, WithoutContextNothingIsChanged)
{
    DRVDEVMODE record = BaseRecord();
    // A staple value that the final check would catch if either call changed the record.
    record.priv.dmStaple = 9;
    tagREVISEINFO noHandle{};
    // A null info and an info without a model handle both return 0 and change nothing.
    EXPECT_EQ(bRevisePrivateDevmode(nullptr, &record, 2), 0);
    EXPECT_EQ(bRevisePrivateDevmode(&noHandle, &record, 2), 0);
    EXPECT_EQ(record.priv.dmStaple, 9);
}

}  // namespace
