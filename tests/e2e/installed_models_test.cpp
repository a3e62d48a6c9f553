// Every PPD the package installs as a printer model prints: a queue made from each, as an
// administrator makes one, prints a document that decodes, and copies of it, and its jobs complete
// without an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "e2e/E2eSupport.h"

namespace orve2e {
namespace {

// The PPDs of the staged install's model directory, where CUPS lists the package's printer models.
std::vector<std::string> InstalledModelPpds(const PrivateScheduler& scheduler)
{
    std::vector<std::string> names;
    const std::filesystem::path dir = std::filesystem::path(scheduler.InstalledPpd(""));
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".ppd") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(InstalledModels, EveryInstalledPpdPrintsItsPagesAndCopies)
{
    ORV_REQUIRE_PRINTING_FILTER();
    std::string error;
    PrivateScheduler* scheduler = Scheduler(&error);
    ASSERT_NE(scheduler, nullptr) << error;
    const std::vector<std::string> ppds = InstalledModelPpds(*scheduler);
    // The three sample models; a model added later is printed here as well.
    ASSERT_GE(ppds.size(), 3u);
    // Copies come out whoever makes them: the printer (its COPIES or QTY line) or the driver (every
    // set in the stream). A job that names no collation is printed uncollated.
    struct Case {
        const char* what;
        const char* document;
        std::vector<std::string> options;
        long pages;
    };
    const Case cases[] = {
        {"the three-page letter", "letter.ps", {}, 3},
        {"3 copies of 2 pages", "two-pages.ps", {"copies=3"}, 6},
        {"3 collated copies of 2 pages", "two-pages.ps", {"copies=3", "Collate=True"}, 6},
        {"3 uncollated copies of 2 pages", "two-pages.ps", {"copies=3", "Collate=False"}, 6},
    };
    for (const std::string& ppd : ppds) {
        SCOPED_TRACE(ppd);
        const std::string queue = "model-" + std::filesystem::path(ppd).stem().string();
        ASSERT_TRUE(scheduler->AddQueue(queue, scheduler->InstalledPpd(ppd), "", {}, &error)) << error;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const PrintedJob job =
                PrintAndWait(queue, Document(c.document), c.options, std::string(c.what) + " on " + ppd);
            EXPECT_EQ(JobState::Completed, job.state) << job.Summary();
            EXPECT_TRUE(job.LooksPrinted()) << job.Summary();
            EXPECT_EQ(c.pages, job.PrintedPages()) << job.Summary();
            EXPECT_FALSE(job.Logged('E', "")) << job.Summary();
        }
    }
}

}  // namespace
}  // namespace orve2e
