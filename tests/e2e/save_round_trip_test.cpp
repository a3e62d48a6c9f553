// What a save sends reaches the queue both ways: the settings program's save (the loaded queue's
// working settings through the option codec and the installed companion program) against a
// private scheduler, each option the save sends turned on and saved, then turned back to its
// "off" or first choice and saved, and the queue's defaults read back through libcups after each
// save. A choice that the codec gives no value for (nothing to send) would leave the queue on the
// previous choice while the save reports success.
#include "core/InstallPaths.h"
#include "e2e/E2eSupport.h"
#include "support/ScopedEnv.h"
#include "support/ScratchDir.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <algorithm>
#include <functional>
#include <map>

#ifdef ORV_HAVE_SETUP_LIBRARY
#include "core/binding/CupsLibrary.h"
#include "gui/setup/LoadedQueue.h"
#endif

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // libcups's PPD functions

namespace orve2e {
namespace {

#ifdef ORV_HAVE_SETUP_LIBRARY

// The queue's default choice of every PPD option, and its job defaults "copies", "Collate" and
// "orientation-requested", as a client gets them from the scheduler through libcups.
std::map<std::string, std::string> QueueDefaults(const PrivateScheduler& scheduler, const std::string& queue)
{
    std::map<std::string, std::string> defaults;
    orvtest::ScratchDir dir;
    const std::string path = dir / "queue.ppd";
    if (FetchPpd(scheduler, queue, path)) {
        if (ppd_file_t* ppd = ppdOpenFile(path.c_str())) {
            for (ppd_option_t* option = ppdFirstOption(ppd); option != nullptr; option = ppdNextOption(ppd)) {
                defaults[option->keyword] = option->defchoice;
            }
            ppdClose(ppd);
        }
    }
    cupsSetServer(scheduler.Socket().c_str());
    if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr)) {
        for (const char* name : {"copies", "Collate", "orientation-requested"}) {
            const char* value = cupsGetOption(name, dest->num_options, dest->options);
            defaults[std::string("job:") + name] = value != nullptr ? value : "";
        }
        cupsFreeDests(1, dest);
    }
    return defaults;
}

using Setter = std::function<void(DRVDEVMODE&)>;

struct OnOff {
    const char* option;  // the PPD option, or "job:copies" for the queue's job default
    Setter on;
    std::string onChoice;
    Setter off;
    std::string offChoice;
};

Setter WithLayout(WORD layout, DWORD offered, std::function<void(PRIVDM&)> more)
{
    return [=](DRVDEVMODE& dm) {
        dm.priv.dmFieldsExtra2 |= offered;
        dm.priv.dmLayoutPrint = layout;
        more(dm.priv);
    };
}

Setter NoLayout()
{
    return [](DRVDEVMODE& dm) { dm.priv.dmLayoutPrint = 0; };
}

TEST(SaveRoundTrip, EveryOptionTheSaveSendsReachesTheQueueOnAndOff)
{
    std::string error;
    PrivateScheduler* scheduler = Scheduler(&error);
    ASSERT_NE(scheduler, nullptr) << error;
    const std::string queue = "gcroundtrip";
    ASSERT_TRUE(scheduler->AddQueue(queue, scheduler->InstalledPpd("GC7350.ppd"), "",
                                    {"OptionDuplexer=Installed", "OptionFinisher=FN350", "OptionPuncher=Installed"},
                                    &error))
        << error;

    // The settings program's world: its libcups table, the scheduler's socket, the installed tree.
    orvtest::ScopedEnv server("CUPS_SERVER", scheduler->Socket());
    cupsSetServer(nullptr);
    orvtest::ScopedInstallRoot root(scheduler->Root());
    tagCUPSFUNC cups{};
    ASSERT_EQ(LoadCupsLibrary(&cups), 0);
    {
        CLoadedQueue loaded(&cups);
        ASSERT_EQ(loaded.LoadQueue(queue.c_str()), QueueLoad::Loaded);
        DRVDEVMODE& dm = loaded.DialogInfo()->psdm;

        // clang-format off
        const OnOff cases[] = {
            {"PageSize", [](DRVDEVMODE& d) { d.dm.dmPaperSize = 5; }, "Legal",
                         [](DRVDEVMODE& d) { d.dm.dmPaperSize = 1; }, "Letter"},
            {"MediaType", [](DRVDEVMODE& d) { d.dm.dmMediaType = 8; }, "Glossy",
                          [](DRVDEVMODE& d) { d.dm.dmMediaType = 1; }, "Plain"},
            {"InputSlot", [](DRVDEVMODE& d) { d.dm.dmDefaultSource = 2; }, "Tray2",
                          [](DRVDEVMODE& d) { d.dm.dmDefaultSource = 7; }, "Auto"},
            {"Duplex", [](DRVDEVMODE& d) { d.dm.dmDuplex = 2; }, "DuplexNoTumble",
                       [](DRVDEVMODE& d) { d.dm.dmDuplex = 1; }, "None"},
            {"Collate", [](DRVDEVMODE& d) { d.dm.dmCollate = 1; }, "True",
                        [](DRVDEVMODE& d) { d.dm.dmCollate = 0; }, "False"},
            {"job:Collate", [](DRVDEVMODE& d) { d.dm.dmCollate = 1; }, "true",
                            [](DRVDEVMODE& d) { d.dm.dmCollate = 0; }, "false"},
            {"job:copies", [](DRVDEVMODE& d) { d.dm.dmCopies = 3; }, "3",
                           [](DRVDEVMODE& d) { d.dm.dmCopies = 1; }, "1"},
            {"job:orientation-requested", [](DRVDEVMODE& d) { d.dm.dmOrientation = 2; }, "4",
                                          [](DRVDEVMODE& d) { d.dm.dmOrientation = 1; }, "3"},
            {"OutputOrder", [](DRVDEVMODE& d) { d.priv.dmReverseOrder = 1; }, "Reverse",
                            [](DRVDEVMODE& d) { d.priv.dmReverseOrder = 0; }, "Normal"},
            {"BookletBinding", WithLayout(DMLAYOUT_BOOKLET, DMX2_BOOKLET, [](PRIVDM& p) { p.dmBookletBinding = 2; }), "Right",
                               NoLayout(), "None"},
            {"BookletUnit", WithLayout(DMLAYOUT_BOOKLET, DMX2_BOOKLET, [](PRIVDM& p) { p.dmBookletUnit = 4; }), "4",
                            NoLayout(), "All"},
            {"Poster", WithLayout(DMLAYOUT_POSTER, DMX2_POSTER, [](PRIVDM& p) { p.dmPosterX = 2; p.dmPosterY = 2; }), "2x2",
                       NoLayout(), "None"},
            {"SortMethod", [](DRVDEVMODE& d) { d.priv.dmSort = 2; }, "Sort",
                           [](DRVDEVMODE& d) { d.priv.dmSort = 0; }, "None"},
            {"Finisher", [](DRVDEVMODE& d) { d.priv.dmFinisher = 1; }, "Offset",
                         [](DRVDEVMODE& d) { d.priv.dmFinisher = 0; }, "None"},
            {"Staple", [](DRVDEVMODE& d) { d.priv.dmStaple = 1; }, "TopLeft",
                       [](DRVDEVMODE& d) { d.priv.dmStaple = 0; }, "None"},
            {"Puncher", [](DRVDEVMODE& d) { d.priv.dmPunch = 2; }, "TwoHoles",
                        [](DRVDEVMODE& d) { d.priv.dmPunch = 0; }, "None"},
            {"PrintBlankPages", [](DRVDEVMODE& d) { d.priv.dmSkipBlankPages = 1; }, "False",
                                [](DRVDEVMODE& d) { d.priv.dmSkipBlankPages = 0; }, "True"},
            {"Resolution", [](DRVDEVMODE& d) { d.priv.dmQuality = 4; }, "1200dpi",
                           [](DRVDEVMODE& d) { d.priv.dmQuality = 1; }, "300dpi"},
            {"ColorMode", [](DRVDEVMODE& d) { d.priv.dmColor = 1; }, "Grayscale",
                          [](DRVDEVMODE& d) { d.priv.dmColor = 2; }, "Color"},
            {"Halftone", [](DRVDEVMODE& d) { d.priv.dmHalftone = 3; }, "Photo",
                         [](DRVDEVMODE& d) { d.priv.dmHalftone = 1; }, "Auto"},
            {"TonerSave", [](DRVDEVMODE& d) { d.priv.dmTonerSave = 1; }, "On",
                          [](DRVDEVMODE& d) { d.priv.dmTonerSave = 0; }, "Off"},
            {"TextAsBlack", [](DRVDEVMODE& d) { d.priv.dmAllTextBlack = 1; }, "True",
                            [](DRVDEVMODE& d) { d.priv.dmAllTextBlack = 0; }, "False"},
        };
        // clang-format on
        for (const OnOff& c : cases) {
            SCOPED_TRACE(c.option);
            for (const auto& [set, expected] : {std::pair{&c.on, &c.onChoice}, std::pair{&c.off, &c.offChoice}}) {
                (*set)(dm);
                SaveOutcome outcome;
                EXPECT_TRUE(loaded.Save(&outcome)) << "companion result " << static_cast<int>(outcome.queueResult);
                const std::map<std::string, std::string> defaults = QueueDefaults(*scheduler, queue);
                const auto found = defaults.find(c.option);
                ASSERT_NE(found, defaults.end()) << "the queue has no " << c.option;
                EXPECT_EQ(found->second, *expected) << (set == &c.on ? "turned on" : "turned back off");
            }
        }
    }
    UnloadCupsLibrary(&cups);
}

// Whether two jobs printed the same pages, dot for dot.
bool SamePages(const PrintedJob& a, const PrintedJob& b)
{
    if (a.decoded.pages.size() != b.decoded.pages.size()) {
        return false;
    }
    for (size_t i = 0; i < a.decoded.pages.size(); ++i) {
        const orvdecode::DecodedPage& pa = a.decoded.pages[i];
        const orvdecode::DecodedPage& pb = b.decoded.pages[i];
        if (pa.width != pb.width || pa.height != pb.height || pa.planes != pb.planes) {
            return false;
        }
    }
    return true;
}

// A job's PJL header without the line that dates it.
std::vector<std::string> PjlWithoutDate(const PrintedJob& job)
{
    std::vector<std::string> lines = job.PjlLines();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.find("@DATE=") != std::string::npos; }),
                lines.end());
    return lines;
}

// The orientation a save stores is what the next job prints and what the next load shows. A job
// is turned only by its own orientation, which the print system's page pre-filter reads: saved as
// Landscape, a plain job of a portrait document prints the pages "-o landscape" gives; saved as
// Portrait again, the pages of a plain job on a queue nobody saved.
TEST(SaveRoundTrip, ASavedOrientationPrintsAsTheWindowShowsIt)
{
    ORV_REQUIRE_PRINTING_FILTER();
    std::string error;
    PrivateScheduler* scheduler = Scheduler(&error);
    ASSERT_NE(scheduler, nullptr) << error;
    const std::string queue = "gcorient";
    const std::string untouched = "gcorientref";
    for (const std::string& name : {queue, untouched}) {
        ASSERT_TRUE(scheduler->AddQueue(name, scheduler->InstalledPpd("GC7350.ppd"), "", {}, &error)) << error;
    }
    const std::string document = Document("colour-pages.ps");  // A4 portrait
    const PrintedJob plain = PrintAndWait(untouched, document);
    const PrintedJob turned = PrintAndWait(untouched, document, {"landscape"});
    for (const PrintedJob* job : {&plain, &turned}) {
        ASSERT_EQ(job->state, JobState::Completed) << job->Summary();
        ASSERT_TRUE(job->LooksPrinted()) << job->Summary();
    }
    ASSERT_FALSE(SamePages(plain, turned)) << "-o landscape turns the pages";

    orvtest::ScopedEnv server("CUPS_SERVER", scheduler->Socket());
    cupsSetServer(nullptr);
    orvtest::ScopedInstallRoot root(scheduler->Root());
    tagCUPSFUNC cups{};
    ASSERT_EQ(LoadCupsLibrary(&cups), 0);
    struct Step {
        const char* name;
        SHORT orientation;
        const PrintedJob& expected;
    };
    const Step steps[] = {{"saved as Landscape", 2, turned}, {"saved as Portrait", 1, plain}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        {
            CLoadedQueue loaded(&cups);
            ASSERT_EQ(loaded.LoadQueue(queue.c_str()), QueueLoad::Loaded);
            loaded.DialogInfo()->psdm.dm.dmOrientation = step.orientation;
            SaveOutcome outcome;
            ASSERT_TRUE(loaded.Save(&outcome)) << "companion result " << static_cast<int>(outcome.queueResult);
        }
        // A restart of the program shows what was saved.
        CLoadedQueue reloaded(&cups);
        ASSERT_EQ(reloaded.LoadQueue(queue.c_str()), QueueLoad::Loaded);
        EXPECT_EQ(reloaded.DialogInfo()->psdm.dm.dmOrientation, step.orientation);

        const PrintedJob next = PrintAndWait(queue, document);
        ASSERT_EQ(next.state, JobState::Completed) << next.Summary();
        EXPECT_TRUE(SamePages(next, step.expected)) << next.Summary();
        EXPECT_EQ(PjlWithoutDate(next), PjlWithoutDate(step.expected));
    }
    UnloadCupsLibrary(&cups);
}

#else

TEST(SaveRoundTrip, NeedsTheSettingsLibrary)
{
    GTEST_SKIP() << "the settings program's library is not built (no GLib)";
}

#endif

}  // namespace
}  // namespace orve2e
