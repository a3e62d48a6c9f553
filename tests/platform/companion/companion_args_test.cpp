// The companion program's command lines: the two forms the settings program builds, with values
// glued to their letters or following them, and every line it must turn down before it asks the
// scheduler anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/companion/CompanionArgs.h"

namespace {

using orvcompanion::CompanionRequest;
using orvcompanion::Mode;

// Takes the words by value so that a program name can be put in front of them as argv[0], as a
// real process receives it. Each case then lists only the options that follow the name.
bool Parse(std::vector<std::string> args, CompanionRequest* request, std::string* error)
{
    args.insert(args.begin(), "L_QW7RMTEKB");
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        // The pointers point into args, which outlives the parse call below, so they stay valid
        // for as long as the parser reads them.
        argv.push_back(arg.c_str());
    }
    return orvcompanion::ParseCompanionArgs(static_cast<int>(argv.size()), argv.data(), request, error);
}

// Both forms are accepted with the letters in any order and with each value either glued to its
// letter or given as the next word. "-oOdd=a=b" splits at the first '=' only, so the choice is
// "a=b". "-S" with a queue but no "-o" gives empty defaults, and "--help" gives Help with every
// other field empty.
TEST(CompanionArgs, ReadsTheTwoFormsOfTheSettingsProgram)
{
    struct Case {
        std::vector<std::string> args;
        Mode mode;
        std::string queue;
        // Ordered pairs, so the comparison below also checks that the defaults keep the order in
        // which they were given.
        std::vector<std::pair<std::string, std::string>> defaults;
        std::string ppd;
    };
    const Case cases[] = {
        {{"-S", "-pgc", "-oPageSize=A4", "-oDuplex=DuplexNoTumble"},
         Mode::StoreDefaults,
         "gc",
         // clang-format off
         {{"PageSize", "A4"}, {"Duplex", "DuplexNoTumble"}}, ""},
        {{"-S", "-p", "gc", "-o", "PageSize=A4"}, Mode::StoreDefaults, "gc", {{"PageSize", "A4"}}, ""},
        {{"-pgc", "-oMediaType=Thick", "-S"}, Mode::StoreDefaults, "gc", {{"MediaType", "Thick"}}, ""},
        {{"-S", "-pgc", "-oOdd=a=b"}, Mode::StoreDefaults, "gc", {{"Odd", "a=b"}}, ""},
        {{"-S", "-pgc"}, Mode::StoreDefaults, "gc", {}, ""},
        {{"-C", "-pgc", "-c/tmp/20261211_101010.ppd"}, Mode::InstallPpd, "gc", {}, "/tmp/20261211_101010.ppd"},
        {{"-C", "-p", "Office-Colour_2", "-c", "/tmp/x.ppd"}, Mode::InstallPpd, "Office-Colour_2", {}, "/tmp/x.ppd"},
        {{"--help"}, Mode::Help, "", {}, ""},
        // clang-format on
    };
    for (const Case& c : cases) {
        // Prints the argument list of the failing case next to any failure.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        CompanionRequest request;
        std::string error;
        ASSERT_TRUE(Parse(c.args, &request, &error)) << error;
        EXPECT_EQ(c.mode, request.mode);
        EXPECT_EQ(c.queue, request.queue);
        EXPECT_EQ(c.defaults, request.defaults);
        EXPECT_EQ(c.ppd, request.ppdPath);
    }
}

TEST(CompanionArgs, TurnsDownEveryOtherLine)
{
    struct Case {
        std::vector<std::string> args;
        const char* says;  // part of the message
    };
    // Among the refusals, a lone "-" is an unexpected argument, "-c" with an empty word counts as
    // no PPD file, and a 128-character queue name is too long. The test below accepts 127
    // characters.
    const Case cases[] = {
        {{}, "one of -S and -C"},
        {{"-pgc"}, "one of -S and -C"},
        {{"-S"}, "no queue"},
        {{"-S", "-C", "-pgc"}, "exactly one"},
        {{"-S", "-S", "-pgc"}, "exactly one"},
        {{"-X", "-pgc"}, "unknown option"},
        {{"-Sx", "-pgc"}, "unknown option"},
        {{"-S", "-pgc", "extra"}, "unexpected argument"},
        {{"-S", "-pgc", "-"}, "unexpected argument"},
        {{"-S", "-p"}, "needs a value"},
        {{"-S", "-pgc", "-pgm"}, "one queue"},
        {{"-S", "-pgc", "-oPageSize"}, "not <keyword>=<choice>"},
        {{"-S", "-pgc", "-o=A4"}, "not <keyword>=<choice>"},
        {{"-S", "-pgc", "-oPageSize="}, "not <keyword>=<choice>"},
        {{"-S", "-pgc", "-o"}, "needs a value"},
        {{"-S", "-pgc", "-c/tmp/x.ppd"}, "-c goes with -C"},
        {{"-C", "-pgc"}, "no PPD file"},
        {{"-C", "-pgc", "-c", ""}, "no PPD file"},
        {{"-C", "-pgc", "-c/tmp/x.ppd", "-c/tmp/y.ppd"}, "one PPD file"},
        {{"-C", "-pgc", "-c/tmp/x.ppd", "-oPageSize=A4"}, "-o goes with -S"},
        {{"-S", "-pa/b"}, "not a queue name"},
        {{"-S", "-p", "two words"}, "not a queue name"},
        {{"-S", "-p", "q#1"}, "not a queue name"},
        {{"-S", "-p", std::string(128, 'q')}, "not a queue name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        CompanionRequest request;
        std::string error;
        EXPECT_FALSE(Parse(c.args, &request, &error));
        // Only a fragment of the message is matched, so the parser may add detail such as the
        // offending word.
        EXPECT_NE(std::string::npos, error.find(c.says)) << error;
    }
}

TEST(CompanionArgs, QueueNamesFollowCupsRules)
{
    // The longest accepted name is 127 characters; a name one character longer is refused in the
    // previous test.
    const std::string longest(127, 'q');
    for (const char* good : {"gc", "Office-Colour_2", "a.b", longest.c_str()}) {
        EXPECT_TRUE(orvcompanion::IsQueueName(good)) << good;
    }
    // The empty name is refused, and so is any name with a blank, tab, slash, backslash, '?',
    // either quote, '#', or the DEL character.
    for (const char* bad : {"", "a b", "a\tb", "a/b", "a\\b", "a?b", "a'b", "a\"b", "a#b", "a\x7f"}) {
        EXPECT_FALSE(orvcompanion::IsQueueName(bad)) << bad;
    }
}

}  // namespace
