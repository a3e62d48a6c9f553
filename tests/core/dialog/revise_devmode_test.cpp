// The revise pipeline on the sample models with their queue PPDs: model defaults for a record
// that carries nothing, a record saved for another model, and refusals that leave the caller's
// record as it was.
#include "core/dialog/ReviseDevmode.h"

#include "core/dialog/DialogTestSupport.h"
#include "core/settings/settings_test_env.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using dialogtest::SampleQueue;

// Standard DEVMODE paper codes, used as the expected defaults for inch and metric locales.
constexpr SHORT kLetter = 1;
constexpr SHORT kA4 = 9;

struct DefaultsCase {
    const char* model;
    // Measurement locale for the run; it picks A4 (metric) or Letter (inch) as the default paper.
    bool metric;
    SHORT paper;
    // Expected paper width and length in tenths of a millimetre: A4 is 210 x 297 mm, and Letter,
    // 8.5 x 11 in, is 215.9 x 279.4 mm.
    SHORT width;
    SHORT length;
    bool finishers;  // the model lists finishers: staple, finisher and punch settings are offered
};

TEST(ReviseDevmodeEx, ModeOneFillsACompleteDefaultRecordEvenFromZeroBytes)
{
    const DefaultsCase cases[] = {
        {"GC7350", true, kA4, 2100, 2970, true},
        {"GC7350", false, kLetter, 2159, 2794, true},
        {"GM4150", true, kA4, 2100, 2970, false},
        {"GM1000", false, kLetter, 2159, 2794, false},
    };
    for (const DefaultsCase& c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.metric ? " metric" : " inch"));
        ScopedMeasurementLocale locale(c.metric);
        SampleQueue queue(c.model);
        ASSERT_TRUE(queue.IsOpen());
        DRVDEVMODE out;
        memset(&out, 0, sizeof out);  // not even the sizes: the defaults must not be refused
        // Mode 1 with a null input builds the whole record from the model data; 0 is success.
        ASSERT_EQ(uiReviseDevmodeEx(queue.Name(), queue.Cups(), queue.Ppd(), queue.Data(), nullptr, &out, 1), 0u);

        // These are the only sizes the refusal test accepts: a public size of 95 or a private size
        // of 1000 gives 87.
        EXPECT_EQ(out.dm.dmSize, 96);
        EXPECT_EQ(out.dm.dmDriverExtra, 1136);
        EXPECT_EQ(out.priv.dwPrivDATA, 0x4B4D4544u);
        EXPECT_EQ(out.dm.dmPaperSize, c.paper);
        EXPECT_EQ(out.dm.dmPaperWidth, c.width);
        EXPECT_EQ(out.dm.dmPaperLength, c.length);
        // Compared as a whole WORD, so every bit of dmOption86 must be set.
        EXPECT_EQ(out.priv.dmOption86, 0xFFFF);
        EXPECT_EQ(out.priv.dmFrontCoverSource, 4);
        EXPECT_EQ(out.priv.dmBackCoverSource, 4);
        // Bits 0x10000, 0x20000 and 0x40000 must be all set or all clear, depending on whether the
        // model lists finishers.
        EXPECT_EQ(out.priv.dmFieldsExtra1 & 0x70000u, c.finishers ? 0x70000u : 0u);
        // Only bit 2 is checked; the other bits of dmUseDeptCode are free.
        EXPECT_EQ(out.priv.dmUseDeptCode & 2, 2);
        EXPECT_EQ(out.dm.dmICMMethod, 1u);
    }
}

TEST(ReviseDevmodeEx, DefaultsThroughTheConvenienceMatchModeOne)
{
    ScopedMeasurementLocale locale(true);
    SampleQueue queue("GC7350");
    ASSERT_TRUE(queue.IsOpen());
    DRVDEVMODE viaMode1;
    memset(&viaMode1, 0, sizeof viaMode1);
    ASSERT_EQ(uiReviseDevmodeEx(queue.Name(), queue.Cups(), queue.Ppd(), queue.Data(), nullptr, &viaMode1, 1), 0u);
    DRVDEVMODE viaDefaults;
    memset(&viaDefaults, 0, sizeof viaDefaults);
    // The convenience takes its arguments in another order: cups, PPD, name, model data, output.
    ASSERT_TRUE(bGetDefaultDevmode(queue.Cups(), queue.Ppd(), queue.Name(), queue.Data(), &viaDefaults));
    // Both records started zeroed, so a byte compare checks that the convenience writes exactly
    // what mode 1 writes.
    EXPECT_EQ(memcmp(&viaMode1, &viaDefaults, sizeof viaDefaults), 0);
    // A null model data or a null output gives false instead of a record.
    EXPECT_FALSE(bGetDefaultDevmode(queue.Cups(), queue.Ppd(), queue.Name(), nullptr, &viaDefaults));
    EXPECT_FALSE(bGetDefaultDevmode(queue.Cups(), queue.Ppd(), queue.Name(), queue.Data(), nullptr));
}

TEST(ReviseDevmodeEx, ModeTwoGivesARecordSavedForAnotherModelThisModelsCapabilities)
{
    ScopedMeasurementLocale locale(true);
    // Two queues of different models: the mono record is revised against the colour model.
    SampleQueue mono("GM4150");
    SampleQueue colour("GC7350");
    ASSERT_TRUE(mono.IsOpen());
    ASSERT_TRUE(colour.IsOpen());
    DRVDEVMODE monoRecord;
    memset(&monoRecord, 0, sizeof monoRecord);
    ASSERT_EQ(uiReviseDevmodeEx(mono.Name(), mono.Cups(), mono.Ppd(), mono.Data(), nullptr, &monoRecord, 1), 0u);
    DRVDEVMODE colourDefaults;
    memset(&colourDefaults, 0, sizeof colourDefaults);
    ASSERT_EQ(uiReviseDevmodeEx(colour.Name(), colour.Cups(), colour.Ppd(), colour.Data(), nullptr, &colourDefaults, 1),
              0u);
    // If the two models' capability bits matched, the checks below could pass without mode 2
    // changing anything.
    ASSERT_NE(monoRecord.priv.dmFieldsExtra1, colourDefaults.priv.dmFieldsExtra1) << "the fixture must differ";

    // In place, as the filter revises its job settings.
    DRVDEVMODE record = monoRecord;
    // Input and output are the same buffer; the result must equal the separate-buffer run below.
    ASSERT_EQ(uiReviseDevmodeEx(colour.Name(), colour.Cups(), colour.Ppd(), colour.Data(), &record, &record, 2), 0u);
    // The capability fields are replaced by the colour model's defaults, not merged with the mono
    // ones.
    EXPECT_EQ(record.priv.dmFieldsExtra1, colourDefaults.priv.dmFieldsExtra1);
    EXPECT_EQ(record.priv.dmFieldsExtra2, colourDefaults.priv.dmFieldsExtra2);
    EXPECT_EQ(record.priv.dmFieldsExtra3, colourDefaults.priv.dmFieldsExtra3);
    EXPECT_EQ(record.priv.dmExtraPrint, colourDefaults.priv.dmExtraPrint);
    EXPECT_EQ(record.priv.dmUnitOfLayout, colourDefaults.priv.dmUnitOfLayout);
    // The paper survives the move between models; both models' metric defaults give A4.
    EXPECT_EQ(record.dm.dmPaperSize, kA4);

    // Into another record: the same answer, and the input is not changed.
    DRVDEVMODE out = colourDefaults;
    const DRVDEVMODE input = monoRecord;
    ASSERT_EQ(uiReviseDevmodeEx(colour.Name(), colour.Cups(), colour.Ppd(), colour.Data(), &input, &out, 2), 0u);
    // The const input is compared byte for byte with its source to show it was only read.
    EXPECT_EQ(memcmp(&input, &monoRecord, sizeof input), 0);
    EXPECT_EQ(memcmp(&out, &record, sizeof out), 0);
}

TEST(ReviseDevmodeEx, ModeTwoTerminatesEveryTextField)
{
    ScopedMeasurementLocale locale(true);
    SampleQueue queue("GC7350");
    ASSERT_TRUE(queue.IsOpen());
    DRVDEVMODE record;
    ASSERT_EQ(dialogtest::ModelDefaults(queue, &record), 0u);
    // Each text field is filled to its last byte with no terminator.
    memset(record.dm.dmFormName, 'F', sizeof record.dm.dmFormName);
    memset(record.priv.dmDeptCode, 'D', sizeof record.priv.dmDeptCode);
    memset(record.priv.dmMailBox_UserID, 'U', sizeof record.priv.dmMailBox_UserID);
    memset(record.priv.dmPassword, 'P', sizeof record.priv.dmPassword);
    memset(record.priv.dmText460, 'T', sizeof record.priv.dmText460);
    memset(record.priv.dmText588, 'S', sizeof record.priv.dmText588);
    ASSERT_EQ(dialogtest::ReviseInPlace(queue, &record), 0u);
    // strnlen capped at 32 returns 31: the last byte of each 32-byte field became the terminator,
    // and the 31 bytes before it were kept.
    EXPECT_EQ(strnlen(record.priv.dmDeptCode, 32), 31u);
    EXPECT_EQ(strnlen(record.priv.dmMailBox_UserID, 32), 31u);
    EXPECT_EQ(strnlen(record.priv.dmPassword, 32), 31u);
    EXPECT_EQ(strnlen(record.priv.dmText460, 32), 31u);
    EXPECT_EQ(strnlen(record.priv.dmText588, 32), 31u);
    // The form name only has to end inside its field; its contents may be replaced.
    EXPECT_LT(strnlen(record.dm.dmFormName, 32), 32u);
}

TEST(ReviseDevmodeEx, RefusedRecordsAreLeftAsTheyWere)
{
    ScopedMeasurementLocale locale(true);
    SampleQueue queue("GC7350");
    ASSERT_TRUE(queue.IsOpen());
    struct Case {
        const char* name;
        WORD size;
        WORD extra;
        // Selects queue.Data() or a null model pointer for the call.
        bool withModel;
        // The error code the call must return for this case.
        DWORD expected;
    };
    const Case cases[] = {
        {"public size 95", 95, 1136, true, 87},
        {"private size 1000", 96, 1000, true, 87},
        {"sizes right, no model data", 96, 1136, false, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DRVDEVMODE record;
        // Every byte set to 0x3C, so any write by the refused call shows up in the byte compare.
        memset(&record, 0x3C, sizeof record);
        record.dm.dmSize = c.size;
        record.dm.dmDriverExtra = c.extra;
        // Copy taken before the call, because the call uses record as both input and output.
        const DRVDEVMODE before = record;
        EXPECT_EQ(uiReviseDevmodeEx(queue.Name(), queue.Cups(), queue.Ppd(), c.withModel ? queue.Data() : nullptr,
                                    &record, &record, 2),
                  c.expected);
        // A refused call writes nothing, even when input and output share a buffer.
        EXPECT_EQ(memcmp(&record, &before, sizeof record), 0);
    }

    // A separate input of the wrong size does not reach the output either.
    DRVDEVMODE out;
    memset(&out, 0, sizeof out);
    ASSERT_EQ(uiReviseDevmodeEx(queue.Name(), queue.Cups(), queue.Ppd(), queue.Data(), nullptr, &out, 1), 0u);
    const DRVDEVMODE before = out;
    DRVDEVMODE badInput = out;
    badInput.dm.dmDriverExtra = 1000;
    // Only the input's dmDriverExtra is wrong; the output holds valid defaults and must stay byte
    // for byte as it was.
    EXPECT_EQ(uiReviseDevmodeEx(queue.Name(), queue.Cups(), queue.Ppd(), queue.Data(), &badInput, &out, 2), 87u);
    EXPECT_EQ(memcmp(&out, &before, sizeof out), 0);
}

TEST(MergeModelDevmode, MissingModelOrOutputAreReported)
{
    DRVDEVMODE out = dialogtest::SizedRecord();
    // No model data gives 13 even with a valid output.
    EXPECT_EQ(uiMergeModelDevmode(nullptr, nullptr, &out, 1), 13u);
    auto model = dialogtest::LoadSampleModel("GM1000");
    ASSERT_TRUE(model);
    // A model but no output gives 8; a null input is accepted in mode 1.
    EXPECT_EQ(uiMergeModelDevmode(model.get(), nullptr, nullptr, 1), 8u);
}

TEST(ReviseDevmode, WithoutContextHandleOrOutputNothingIsDoneAndItSaysSo)
{
    DRVDEVMODE out = dialogtest::SizedRecord();
    const DRVDEVMODE before = out;
    tagREVISEINFO noHandle{};
    // Both a null info and an info without a model handle give 87 and leave out untouched.
    EXPECT_EQ(uiReviseDevmode(nullptr, nullptr, &out, 1), 87u);
    EXPECT_EQ(uiReviseDevmode(&noHandle, nullptr, &out, 1), 87u);
    EXPECT_EQ(memcmp(&out, &before, sizeof out), 0);
    tagMODELHANDLE mh{};
    tagREVISEINFO info{};
    info.pModelHandle = &mh;
    // A model handle with no output record also gives 87.
    EXPECT_EQ(uiReviseDevmode(&info, nullptr, nullptr, 1), 87u);
}

}  // namespace

namespace {

using dialogtest::Marks;

struct ForbiddenCase {
    const char* name;
    // Installed-option marks for the queue the case runs on.
    Marks marks;
    // Puts one field of the queue's defaults out of line.
    void (*set)(DRVDEVMODE&);
    // Checks what mode 2 left in the record.
    bool (*holds)(const DRVDEVMODE&);
};

TEST(ReviseDevmodeEx, ModeTwoRepairsCombinationsTheQueueCannotPrint)
{
    ScopedMeasurementLocale locale(true);
    const Marks none;
    // Marks that install the duplex unit or the FN350 finisher on the sample queue.
    const Marks duplexUnit = {{"OptionDuplexer", "Installed"}};
    const Marks finisher = {{"OptionFinisher", "FN350"}};
    const ForbiddenCase cases[] = {
        {"two-sided without the duplex unit becomes one-sided", none,
         [](DRVDEVMODE& r) {
             r.dm.dmDuplex = 2;
             // The margin flag is set together with two-sided, so the repair has both to undo.
             r.priv.dmExtraFlag |= 1;
         },
         [](const DRVDEVMODE& r) { return r.dm.dmDuplex == 1 && (r.priv.dmExtraFlag & 1) == 0; }},
        {"two-sided with the duplex unit stays", duplexUnit, [](DRVDEVMODE& r) { r.dm.dmDuplex = 2; },
         [](const DRVDEVMODE& r) { return r.dm.dmDuplex == 2; }},
        {"stapling without a finisher is cleared", none, [](DRVDEVMODE& r) { r.priv.dmStaple = 1; },
         [](const DRVDEVMODE& r) { return r.priv.dmStaple == 0; }},
        {"punching without a finisher is cleared", none, [](DRVDEVMODE& r) { r.priv.dmPunch = 1; },
         [](const DRVDEVMODE& r) { return r.priv.dmPunch == 0; }},
        {"a tray of an option not installed falls back to automatic", none,
         [](DRVDEVMODE& r) { r.dm.dmDefaultSource = 3; },
         [](const DRVDEVMODE& r) { return r.dm.dmDefaultSource == 7; }},
        {"a paper the model does not list falls back to its default", finisher,
         [](DRVDEVMODE& r) {
             r.dm.dmPaperSize = 3;
             // Clears DM_PAPERLENGTH and DM_PAPERWIDTH, so dmPaperSize alone names the paper; the
             // revise replaces it with A4 and its 2100 width.
             r.dm.dmFields &= ~(0x4u | 0x8u);
         },
         [](const DRVDEVMODE& r) { return r.dm.dmPaperSize == 9 && r.dm.dmPaperWidth == 2100; }},
    };
    for (const ForbiddenCase& c : cases) {
        SCOPED_TRACE(c.name);
        SampleQueue queue("GC7350", c.marks);
        ASSERT_TRUE(queue.IsOpen());
        DRVDEVMODE record;
        // Starts from this queue's own defaults, so only the field the case sets is out of line
        // when mode 2 runs in place.
        ASSERT_EQ(dialogtest::ModelDefaults(queue, &record), 0u);
        c.set(record);
        ASSERT_EQ(dialogtest::ReviseInPlace(queue, &record), 0u);
        EXPECT_TRUE(c.holds(record));
    }
}

TEST(ReviseDevmodeEx, ModeOneSetsTheDuplexMethodFromTheInstalledUnit)
{
    ScopedMeasurementLocale locale(true);
    struct Case {
        const char* name;
        Marks marks;
        WORD duplexOption;  // 0: the first duplex mode is there, 1: it is not
    };
    const Case cases[] = {
        {"without the unit", {}, 1},
        {"with the unit", {{"OptionDuplexer", "Installed"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleQueue queue("GC7350", c.marks);
        ASSERT_TRUE(queue.IsOpen());
        DRVDEVMODE record;
        ASSERT_EQ(dialogtest::ModelDefaults(queue, &record), 0u);
        // Guards the fixture: without this capability bit, dmDuplexOption would prove nothing.
        ASSERT_NE(record.priv.dmFieldsExtra1 & 0x200u, 0u) << "the colour model offers the duplex method";
        EXPECT_EQ(record.priv.dmDuplexOption, c.duplexOption);
    }
}

}  // namespace
