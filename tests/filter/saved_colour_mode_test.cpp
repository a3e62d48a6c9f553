// A saved record whose colour mode the queue's model does not print (the colour model's record on
// a monochrome queue of the same name, or one edited by hand) still prints: the job's settings are
// brought to a colour mode the model has colour tables for.
#include "FilterInstall.h"

#include "core/settings/DevMode.h"
#include "tools/stream-decoder/lib/StreamDecoder.h"

#include <gtest/gtest.h>

#include <string>

using filtertest::FilterInstall;
using filtertest::FilterRun;
using filtertest::RunFilterProgram;

namespace {

TEST(SavedColourMode, MonochromeQueuePrintsARecordWithAColourMode)
{
    struct Case {
        const char* what;
        const char* pszRecordModel;
        SHORT colour;  // PRIVDM.dmColor saved
    } cases[] = {
        {"the colour model's record", "GC7350", 2},
        {"the colour model's record in its third mode", "GC7350", 3},
        {"the monochrome model's record, colour mode edited", "GM4150", 2},
        {"the monochrome model's record, mode out of range", "GM4150", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilterInstall install;
        DRVDEVMODE record;
        ASSERT_TRUE(install.ModelDefaults(c.pszRecordModel, &record));
        record.priv.dmColor = c.colour;
        install.WriteSavedSettings("alice", "office", &record, sizeof record);
        const std::string document = std::string(ORV_FILTER_SAMPLE_DIR) + "colour-a4.ps";
        FilterRun run = RunFilterProgram({"gdi-filter", "42", "alice", "sample", "1", "", document},
                                         install.QueueEnv(FilterInstall::SamplePpd("GM4150")));
        EXPECT_EQ(run.iStatus, 0) << run.stderrText;
        EXPECT_EQ(run.stderrText.find("ColorTable entry not found"), std::string::npos) << run.stderrText;
        orvdecode::DecodedStream printed =
            orvdecode::DecodeStream(reinterpret_cast<const uint8_t*>(run.stdoutBytes.data()), run.stdoutBytes.size());
        ASSERT_TRUE(printed.ok()) << printed.error->message;
        EXPECT_EQ(printed.pages.size(), 1u);
    }
}

}  // namespace
