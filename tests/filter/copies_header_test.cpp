// Copies, every way they can be made, seen in what the printer gets: the job header's COPIES and
// QTY lines and the pages in the stream. Whoever makes the copies, the printer prints the document
// exactly as many times as the job asked: the sets in the stream times the copies the header asks
// the printer for.
#include "FilterInstall.h"

#include "core/InstallPaths.h"
#include "core/settings/DevMode.h"
#include "tools/stream-decoder/lib/StreamDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using filtertest::FilterInstall;
using filtertest::FilterRun;
using filtertest::RunFilterProgram;

namespace {

// The number of a "@PJL SET <name>=<n>" line of the job header, or -1 when there is none.
long PjlNumber(const orvdecode::DecodedStream& stream, const std::string& name)
{
    const std::string prefix = "@PJL SET " + name + "=";
    for (const orvdecode::StreamEvent& event : stream.events) {
        if (event.kind == orvdecode::EventKind::PjlLine && event.text.compare(0, prefix.size(), prefix) == 0) {
            return std::strtol(event.text.c_str() + prefix.size(), nullptr, 10);
        }
    }
    return -1;
}

// How many pages the printer prints: the pages in the stream times the copies the job header asks
// the printer for (COPIES, QTY; a missing line asks for one).
long PrintedPages(const orvdecode::DecodedStream& stream)
{
    const long copiesLine = PjlNumber(stream, "COPIES");
    const long quantity = PjlNumber(stream, "QTY");
    return static_cast<long>(stream.pages.size()) * (copiesLine < 0 ? 1 : copiesLine) * (quantity < 0 ? 1 : quantity);
}

// The model's default settings for alice's queue "office", copies made by the driver or not.
void SaveSettings(const FilterInstall& install, const char* pszModel, bool bDriverCopies)
{
    DRVDEVMODE record;
    ASSERT_TRUE(install.ModelDefaults(pszModel, &record)) << pszModel;
    record.priv.dmCopiesByDriver = bDriverCopies ? 1 : 0;
    install.WriteSavedSettings("alice", "office", &record, sizeof record);
}

TEST(Copies, PrinterIsAskedForTheCopiesTheStreamDoesNotHold)
{
    struct Case {
        const char* what;
        const char* pszDocument;
        long documentPages;
        const char* pszCopies;
        const char* pszOptions;
        bool bDriverCopies;
        long copiesLine;   // COPIES=
        long quantity;     // QTY=, -1 none
        long streamPages;  // pages in the stream
    } cases[] = {
        {"one copy", "two-pages-letter.ps", 2, "1", "PageSize=Letter Collate=True", false, 1, -1, 2},
        {"printer collates", "two-pages-letter.ps", 2, "2", "PageSize=Letter Collate=True", false, 1, 2, 2},
        {"printer copies each page", "two-pages-letter.ps", 2, "2", "PageSize=Letter Collate=False", false, 2, -1, 2},
        {"driver makes the sets", "two-pages-letter.ps", 2, "2", "PageSize=Letter Collate=True", true, 1, 1, 4},
        {"driver copies uncollated: the printer", "two-pages-letter.ps", 2, "2", "PageSize=Letter Collate=False", true,
         2, -1, 2},
        {"one page: the printer copies it", "one-page-a4.ps", 1, "3", "Collate=True", true, 3, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilterInstall install;
        SaveSettings(install, "GM4150", c.bDriverCopies);
        const std::string document = std::string(ORV_FILTER_SAMPLE_DIR) + c.pszDocument;
        FilterRun run = RunFilterProgram({"gdi-filter", "42", "alice", "sample", c.pszCopies, c.pszOptions, document},
                                         install.QueueEnv(FilterInstall::SamplePpd("GM4150")));
        ASSERT_EQ(run.iStatus, 0) << run.stderrText;
        orvdecode::DecodedStream printed =
            orvdecode::DecodeStream(reinterpret_cast<const uint8_t*>(run.stdoutBytes.data()), run.stdoutBytes.size());
        ASSERT_TRUE(printed.ok()) << printed.error->message;

        const long copiesLine = PjlNumber(printed, "COPIES");
        const long quantity = PjlNumber(printed, "QTY");
        const long pages = static_cast<long>(printed.pages.size());
        EXPECT_EQ(copiesLine, c.copiesLine);
        EXPECT_EQ(quantity, c.quantity);
        EXPECT_EQ(pages, c.streamPages);
        // What the printer puts out: every page of the stream, as often as the header asks.
        EXPECT_EQ(pages * copiesLine * (quantity < 0 ? 1 : quantity), c.documentPages * std::atol(c.pszCopies));
    }
}

// With no saved settings, each sample model as it is shipped prints three copies of a two-page
// document six times, collated or not, whoever makes them (the minimal model's driver, the
// others' printer).
TEST(Copies, EverySampleModelPrintsTheCopiesTheJobAsksFor)
{
    for (const char* pszModel : {"GM4150", "GC7350", "GM1000"}) {
        for (const char* pszCollate : {"Collate=True", "Collate=False", ""}) {
            SCOPED_TRACE(std::string(pszModel) + " " + pszCollate);
            FilterInstall install;
            const std::string document = std::string(ORV_FILTER_SAMPLE_DIR) + "two-pages-letter.ps";
            FilterRun run = RunFilterProgram({"gdi-filter", "42", "alice", "sample", "3", pszCollate, document},
                                             install.QueueEnv(FilterInstall::SamplePpd(pszModel)));
            ASSERT_EQ(run.iStatus, 0) << run.stderrText;
            orvdecode::DecodedStream printed = orvdecode::DecodeStream(
                reinterpret_cast<const uint8_t*>(run.stdoutBytes.data()), run.stdoutBytes.size());
            ASSERT_TRUE(printed.ok()) << printed.error->message;
            EXPECT_EQ(PrintedPages(printed), 6)
                << "COPIES=" << PjlNumber(printed, "COPIES") << " QTY=" << PjlNumber(printed, "QTY") << ", "
                << printed.pages.size() << " pages in the stream";
        }
    }
}

// A model whose driver makes the copies and that has no collation setting: the queue's PPD has no
// Collate option and the model data no print-features record, so the job's collation is never
// set and stays at its default, on. The driver then sends the collated sets, and the printer must
// print the stream once; whatever the job says of collation, it gets the copies it asks for.
TEST(Copies, ModelWithoutCollationPrintsTheCopiesTheJobAsksFor)
{
    struct Case {
        const char* pszDocument;
        long documentPages;
        const char* pszCopies;
        long copies;
        long streamPages;  // the driver's sets; a single page is copied by the printer
    } cases[] = {
        {"two-pages-letter.ps", 2, "1", 1, 2},
        {"two-pages-letter.ps", 2, "3", 3, 6},
        {"one-page-a4.ps", 1, "3", 3, 1},
    };
    for (const Case& c : cases) {
        for (const char* pszCollate : {"Collate=True", "Collate=False", ""}) {
            SCOPED_TRACE(std::string(c.pszDocument) + " copies " + c.pszCopies + " " + pszCollate);
            FilterInstall install;
            std::filesystem::copy_file(std::string(ORV_MODEL_FIXTURE_DIR) + "copies-no-collate.pcsp",
                                       orv::InstalledPath(orv::kModelDataDir) + "copies-no-collate.pcsp");
            const std::string ppd = install.PpdVariant("GM1000", "Collate", "GM1000.pcsp", "copies-no-collate.pcsp");
            const std::string document = std::string(ORV_FILTER_SAMPLE_DIR) + c.pszDocument;
            FilterRun run = RunFilterProgram({"gdi-filter", "42", "alice", "sample", c.pszCopies, pszCollate, document},
                                             install.QueueEnv(ppd));
            ASSERT_EQ(run.iStatus, 0) << run.stderrText;
            orvdecode::DecodedStream printed = orvdecode::DecodeStream(
                reinterpret_cast<const uint8_t*>(run.stdoutBytes.data()), run.stdoutBytes.size());
            ASSERT_TRUE(printed.ok()) << printed.error->message;
            EXPECT_EQ(static_cast<long>(printed.pages.size()), c.streamPages);
            EXPECT_EQ(PrintedPages(printed), c.copies * c.documentPages)
                << "COPIES=" << PjlNumber(printed, "COPIES") << " QTY=" << PjlNumber(printed, "QTY");
        }
    }
}

}  // namespace
