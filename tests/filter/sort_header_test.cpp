// The colour sample model's sort line in the job header, seen in what the printer gets: with
// Collate ticked and the copies made by the printer, the printer is told to collate them; without
// it, not to.
#include "FilterInstall.h"

#include "core/settings/DevMode.h"
#include "tools/stream-decoder/lib/StreamDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using filtertest::FilterInstall;
using filtertest::FilterRun;
using filtertest::RunFilterProgram;

namespace {

// The header's "@PJL SET SORT=..." and "@PJL SET OUTBIN=..." lines, in order.
std::vector<std::string> SortAndBinLines(const orvdecode::DecodedStream& stream)
{
    std::vector<std::string> lines;
    for (const orvdecode::StreamEvent& event : stream.events) {
        if (event.kind == orvdecode::EventKind::PjlLine &&
            (event.text.rfind("@PJL SET SORT=", 0) == 0 || event.text.rfind("@PJL SET OUTBIN=", 0) == 0)) {
            lines.push_back(event.text);
        }
    }
    return lines;
}

TEST(SortLine, CollateTickedAsksThePrinterToCollate)
{
    struct Case {
        const char* pszOptions;
        std::vector<std::string> expected;
    } cases[] = {
        {"PageSize=Letter Collate=True", {"@PJL SET SORT=COLLATE"}},
        {"PageSize=Letter Collate=False", {"@PJL SET SORT=OFF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszOptions);
        FilterInstall install;
        DRVDEVMODE record;
        ASSERT_TRUE(install.ModelDefaults("GC7350", &record));
        record.priv.dmCopiesByDriver = 0;  // the printer makes the copies
        install.WriteSavedSettings("alice", "office", &record, sizeof record);
        const std::string document = std::string(ORV_FILTER_SAMPLE_DIR) + "two-pages-letter.ps";
        FilterRun run = RunFilterProgram({"gdi-filter", "42", "alice", "sample", "2", c.pszOptions, document},
                                         install.QueueEnv(FilterInstall::SamplePpd("GC7350")));
        ASSERT_EQ(run.iStatus, 0) << run.stderrText;
        orvdecode::DecodedStream printed =
            orvdecode::DecodeStream(reinterpret_cast<const uint8_t*>(run.stdoutBytes.data()), run.stdoutBytes.size());
        ASSERT_TRUE(printed.ok()) << printed.error->message;
        EXPECT_EQ(SortAndBinLines(printed), c.expected);
    }
}

}  // namespace
