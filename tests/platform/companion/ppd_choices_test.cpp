// The queue's PPD as libcups reads it: whether its bytes are the text libcups reads (a
// gzip-compressed PPD is not), the options and choices asked for in the PPD's own letter case,
// and what may differ between the PPD before and after its defaults are set.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/companion/PpdChoices.h"
#include "platform/companion/PpdStatements.h"
#include "support/GzipText.h"

namespace {

using orvcompanion::Defaults;
using orvcompanion::PpdPtr;

const std::string kHeader =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n"
    "*ModelName: \"Test\"\n*ShortNickName: \"Test\"\n*NickName: \"Test\"\n*PSVersion: \"(3010.000) 0\"\n";

// Two options whose keywords differ only in letter case, as libcups keeps them apart, and one
// option of its own.
const std::string kOptions =
    "*OpenUI *TonerSave/Toner Save: PickOne\n*DefaultTonerSave: Off\n*TonerSave Off/Off: \"\"\n"
    "*TonerSave On/On: \"\"\n*CloseUI: *TonerSave\n"
    "*OpenUI *TONERSAVE/Toner Save Too: PickOne\n*DefaultTONERSAVE: On\n*TONERSAVE Off/Off: \"\"\n"
    "*TONERSAVE On/On: \"\"\n*CloseUI: *TONERSAVE\n"
    "*OpenUI *Duplex/Two-Sided: PickOne\n*DefaultDuplex: None\n*Duplex None/Off: \"\"\n"
    "*Duplex DuplexTumble/Short Edge: \"\"\n*CloseUI: *Duplex\n";

PpdPtr Open(const std::string& text)
{
    std::string error;
    PpdPtr ppd = orvcompanion::OpenPpdText(text, &error);
    EXPECT_TRUE(ppd) << error;
    return ppd;
}

// The rewrite works on the bytes; libcups reads a gzip-compressed file inflated, whichever way it
// was compressed (stored blocks keep the text's lines visible between the blocks' headers).
TEST(PpdChoices, OnlyTextLibcupsReadsAsItIsCanBeRewritten)
{
    const std::string ppd = kHeader + kOptions;
    struct Case {
        const char* what;
        std::string bytes;
        bool plain;
        const char* says;
    };
    const Case cases[] = {
        {"plain text", ppd, true, ""},
        {"carriage returns and a byte-order mark", "\xef\xbb\xbf" + ppd + "*Foo: x\r*Bar: y\r\n", true, ""},
        {"nothing", "", true, ""},
        {"longer than one read", ppd + std::string(100000, '\n') + "*% end\n", true, ""},
        {"NUL bytes and the end-of-file byte", ppd + std::string("*% a\0b\x1a\n", 9), true, ""},
        {"gzip", orvtest::GzipText(ppd), false, "gzip-compressed"},
        {"gzip of stored blocks", orvtest::GzipText(ppd, 0), false, "gzip-compressed"},
        {"gzip with text after it", orvtest::GzipText(ppd, 0) + "*cupsFilter2: \"a/b c/d 0 /tmp/x\"\n", false,
         "gzip-compressed"},
        {"gzip cut short", orvtest::GzipText(ppd).substr(0, 40), false, "gzip-compressed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(c.plain, orvcompanion::IsReadAsWritten(c.bytes, &error));
        EXPECT_NE(std::string::npos, error.find(c.says)) << error;
    }
    // libcups reads the PPD from every gzip form all the same: it is refused for what the rewrite
    // would do to it, not for being unreadable.
    EXPECT_TRUE(Open(orvtest::GzipText(ppd)));
}

TEST(PpdChoices, OptionsAndChoicesAreTakenInThePpdsOwnLetterCaseFirst)
{
    const PpdPtr ppd = Open(kHeader + kOptions);
    ASSERT_TRUE(ppd);
    struct Case {
        Defaults asked;
        bool found;
        Defaults spelt;  // or the message's words
    };
    const Case cases[] = {
        {{{"TONERSAVE", "Off"}}, true, {{"TONERSAVE", "Off"}}},
        {{{"TonerSave", "On"}}, true, {{"TonerSave", "On"}}},
        {{{"duplex", "duplextumble"}}, true, {{"Duplex", "DuplexTumble"}}},
        // Two options differ from it only in letter case: neither is guessed.
        {{{"tonersave", "On"}}, false, {{"no option \"tonersave\"", ""}}},
        {{{"Duplex", "Sideways"}}, false, {{"no choice \"Sideways\"", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked[0].first + "=" + c.asked[0].second);
        Defaults defaults = c.asked;
        std::string error;
        ASSERT_EQ(c.found, orvcompanion::ResolveDefaults(ppd.get(), &defaults, &error)) << error;
        if (c.found) {
            EXPECT_EQ(c.spelt, defaults);
        } else {
            EXPECT_NE(std::string::npos, error.find(c.spelt[0].first)) << error;
        }
    }
    // Each option's own default, not that of the other spelling.
    std::string error;
    EXPECT_TRUE(orvcompanion::HasDefaults(ppd.get(), {{"TonerSave", "Off"}, {"TONERSAVE", "On"}}, &error)) << error;
    EXPECT_FALSE(orvcompanion::HasDefaults(ppd.get(), {{"TONERSAVE", "Off"}}, &error));
    EXPECT_FALSE(orvcompanion::HasDefaults(ppd.get(), {{"TonerSave", "On"}}, &error));
}

// Only the defaults written may differ; any other statement libcups reads differently, here one
// exposed or changed by the rewrite, stops the PPD from being sent.
TEST(PpdStatements, NothingButTheDefaultsWrittenMayDiffer)
{
    const std::string before =
        kHeader + kOptions + "*DEFAULTTONERSAVE: Off\n*UIConstraints: *Duplex DuplexTumble *TonerSave On\n";
    struct Case {
        const char* what;
        std::string after;
        Defaults written;
        const char* differs;  // nullptr when the same
    };
    auto replaced = [&before](const std::string& from, const std::string& to) {
        std::string text = before;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const Case cases[] = {
        {"the option's default",
         replaced("*DefaultTonerSave: Off", "*DefaultTonerSave: On"),
         {{"TonerSave", "On"}},
         nullptr},
        {"a default line added",
         replaced("*DefaultDuplex: None\n", "*DefaultDuplex: None\n*DefaultDuplex: DuplexTumble\n"),
         {{"Duplex", "DuplexTumble"}},
         nullptr},
        {"nothing at all", before, {}, nullptr},
        {"the attribute of the same letters in capitals",
         replaced("*DEFAULTTONERSAVE: Off", "*DEFAULTTONERSAVE: On"),
         {{"TonerSave", "On"}},
         "*DEFAULTTONERSAVE"},
        {"the other option of the same letters",
         replaced("*DefaultTONERSAVE: On", "*DefaultTONERSAVE: Off"),
         {{"TonerSave", "Off"}},
         "*DefaultTONERSAVE"},
        {"a default not asked for",
         replaced("*DefaultDuplex: None", "*DefaultDuplex: DuplexTumble"),
         {{"TonerSave", "Off"}},
         "*DefaultDuplex"},
        {"a statement exposed",
         before + "*cupsFilter2: \"application/vnd.cups-postscript application/octet-stream 0 /tmp/x\"\n",
         {{"TonerSave", "Off"}},
         "*cupsFilter2"},
        {"a choice's code",
         replaced("*Duplex None/Off: \"\"", "*Duplex None/Off: \"x\""),
         {{"Duplex", "None"}},
         "choice Duplex None"},
        {"a constraint", replaced("*TonerSave On\n", "*TonerSave Off\n"), {{"TonerSave", "Off"}}, "*UIConstraints"},
    };
    const PpdPtr old = Open(before);
    ASSERT_TRUE(old);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PpdPtr now = Open(c.after);
        ASSERT_TRUE(now);
        std::string error;
        EXPECT_EQ(c.differs == nullptr,
                  orvcompanion::HasSameStatementsBesides(old.get(), now.get(), c.written, &error));
        if (c.differs != nullptr) {
            EXPECT_NE(std::string::npos, error.find(c.differs)) << error;
        }
    }
}

}  // namespace
