// A PPD's default choices set in its text: the "*Default" lines the PPD has, or a new one right
// after the option's opening line, with the file's own line endings and nothing else touched.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/companion/PpdDefaults.h"

namespace {

TEST(PpdDefaults, SetTheDefaultLinesOfAnOption)
{
    struct Case {
        const char* what;
        std::string text;
        const char* keyword;
        const char* choice;
        std::string expected;
    };
    const Case cases[] = {
        {"an existing default", "*OpenUI *PageSize/Size: PickOne\n*DefaultPageSize: A4\n*CloseUI: *PageSize\n",
         "PageSize", "Letter", "*OpenUI *PageSize/Size: PickOne\n*DefaultPageSize: Letter\n*CloseUI: *PageSize\n"},
        {"CRLF kept", "*DefaultPageSize: A4\r\n*DefaultDuplex: None\r\n", "PageSize", "userpaper457",
         "*DefaultPageSize: userpaper457\r\n*DefaultDuplex: None\r\n"},
        {"every default line of the option", "*DefaultInputSlot: Auto\n*% again\n*DefaultInputSlot: Tray1\n",
         "InputSlot", "Manual", "*DefaultInputSlot: Manual\n*% again\n*DefaultInputSlot: Manual\n"},
        {"a longer keyword is another option", "*DefaultPageSizeX: A\n*DefaultPageSize: A4\n", "PageSize", "A5",
         "*DefaultPageSizeX: A\n*DefaultPageSize: A5\n"},
        {"blanks before the colon, as libcups reads them", "*DefaultDuplex \t: None\n", "Duplex", "DuplexTumble",
         "*DefaultDuplex \t: DuplexTumble\n"},
        {"no default line: one after the opening line",
         "*OpenUI *PageSizeX: PickOne\n*CloseUI: *PageSizeX\n*OpenUI *Duplex/Two-Sided: PickOne\n*Duplex None/Off: "
         "\"\"\n",
         "Duplex", "None",
         "*OpenUI *PageSizeX: PickOne\n*CloseUI: *PageSizeX\n*OpenUI *Duplex/Two-Sided: PickOne\n*DefaultDuplex: None\n"
         "*Duplex None/Off: \"\"\n"},
        {"no default line, CRLF", "*OpenUI *Duplex: PickOne\r\n*CloseUI: *Duplex\r\n", "Duplex", "None",
         "*OpenUI *Duplex: PickOne\r\n*DefaultDuplex: None\r\n*CloseUI: *Duplex\r\n"},
        {"no default line, the opening line last", "*OpenUI *Duplex: PickOne", "Duplex", "None",
         "*OpenUI *Duplex: PickOne\n*DefaultDuplex: None\n"},
        {"a JCL option", "*JCLOpenUI *JCLEconomy/Economy: Boolean\n*JCLCloseUI: *JCLEconomy\n", "JCLEconomy", "True",
         "*JCLOpenUI *JCLEconomy/Economy: Boolean\n*DefaultJCLEconomy: True\n*JCLCloseUI: *JCLEconomy\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.text;
        ASSERT_TRUE(orvcompanion::SetPpdDefault(&text, c.keyword, c.choice));
        EXPECT_EQ(c.expected, text);
    }
}

// libcups tells keywords apart by their letter case: "*DEFAULTTONERSAVE" is an attribute of its
// own, "TONERSAVE" another option than "TonerSave", and "*openui" opens nothing. Only the default
// line of the option in its own spelling changes, or one is added after its own opening line.
TEST(PpdDefaults, KeywordsAreMatchedInTheirLetterCase)
{
    const std::string open = "*OpenUI *TonerSave/Toner Save: PickOne\n";
    const std::string choices = "*TonerSave Off/Off: \"\"\n*TonerSave On/On: \"\"\n*CloseUI: *TonerSave\n";
    const std::string shouting =
        "*OpenUI *TONERSAVE/Toner: PickOne\n*DefaultTONERSAVE: Off\n*TONERSAVE On/On: \"\"\n*CloseUI: *TONERSAVE\n";
    struct Case {
        const char* what;
        std::string text;
        const char* keyword;
        bool set;
        std::string expected;
    };
    const Case cases[] = {
        {"an attribute in capitals", "*DEFAULTTONERSAVE: Off\n" + open + "*DefaultTonerSave: Off\n" + choices,
         "TonerSave", true, "*DEFAULTTONERSAVE: Off\n" + open + "*DefaultTonerSave: On\n" + choices},
        {"an attribute in small letters, no default line of its own", open + "*defaultTonerSave: Off\n" + choices,
         "TonerSave", true, open + "*DefaultTonerSave: On\n*defaultTonerSave: Off\n" + choices},
        {"two options told apart by letter case", open + "*DefaultTonerSave: Off\n" + choices + shouting, "TONERSAVE",
         true,
         open + "*DefaultTonerSave: Off\n" + choices +
             "*OpenUI *TONERSAVE/Toner: PickOne\n*DefaultTONERSAVE: On\n*TONERSAVE On/On: \"\"\n*CloseUI: "
             "*TONERSAVE\n"},
        {"the other option's opening line", shouting + open + choices, "TonerSave", true,
         shouting + open + "*DefaultTonerSave: On\n" + choices},
        {"an opening line in small letters opens nothing", "*openui *TonerSave: PickOne\n" + choices, "TonerSave",
         false, "*openui *TonerSave: PickOne\n" + choices},
        {"an option keyword in other letter case", "*OpenUI *tonersave: PickOne\n*Defaulttonersave: Off\n", "TonerSave",
         false, "*OpenUI *tonersave: PickOne\n*Defaulttonersave: Off\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string changed = c.text;
        EXPECT_EQ(c.set, orvcompanion::SetPpdDefault(&changed, c.keyword, "On"));
        EXPECT_EQ(c.expected, changed);
    }
}

TEST(PpdDefaults, AnOptionTheTextDoesNotHaveIsRefused)
{
    for (const std::string& text :
         {std::string(""), std::string("*DefaultPageSizeX: A4\n*OpenUI *PageSizeX: PickOne\n"),
          std::string("*% *OpenUI *PageSize: PickOne\n*UIConstraints: *PageSize A4\n")}) {
        SCOPED_TRACE(text);
        std::string changed = text;
        EXPECT_FALSE(orvcompanion::SetPpdDefault(&changed, "PageSize", "A4"));
        EXPECT_EQ(text, changed);
    }
}

// A '"' anywhere after the colon opens a value that runs on over the following lines (libcups reads
// them as part of it), and a value ending in '"' is read as a quoted string; rewriting the first
// line alone would turn the rest into statements of their own (here the model data file or a
// filter). Such a hand-edited PPD is left as it is, whichever of the option's default lines is
// quoted and wherever the quote is.
TEST(PpdDefaults, AQuotedDefaultIsNotRewritten)
{
    const std::string opening = "*OpenUI *MediaType/Media: PickOne\n";
    const std::string rest = "*MediaType Plain/Plain: \"\"\n*CloseUI: *MediaType\n";
    struct Case {
        const char* what;
        std::string defaults;
    };
    const Case cases[] = {
        {"a value over three lines", "*DefaultMediaType: \"Plain\n*OrvalenAttr SPCFILE: GM4150.pcsp\n*% end\"\n"},
        {"a value on one line", "*DefaultMediaType: \"Plain\"\n"},
        {"blanks before the quote, CRLF", "*DefaultMediaType:\t \"Plain\r\n*% end\"\r\n"},
        {"the second default line", "*DefaultMediaType: Plain\n*DefaultMediaType: \"Plain\n*% end\"\n"},
        {"a quote after the choice opens the value",
         "*DefaultMediaType: Plain\"\n*cupsFilter2: \"application/pdf application/x x 0 /tmp/x\"\n*% end\"\n"},
        {"a quote inside the choice", "*DefaultMediaType: Pl\"ain\n*OrvalenAttr SPCFILE: GM4150.pcsp\n*% \"\n"},
        {"a value that ends in a quote", "*DefaultMediaType: Plain \"\"\n"},
        {"quotes that close on the line", "*DefaultMediaType: P\"la\"in\n"},
        // libcups ends a line at a lone carriage return: a rewrite would drop the statement after it.
        {"a statement after a carriage return", "*DefaultMediaType: Plain\r*OrvalenAttr SPCFILE: GM4150.pcsp\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = opening + c.defaults + rest;
        std::string changed = text;
        EXPECT_FALSE(orvcompanion::SetPpdDefault(&changed, "MediaType", "Thick"));
        EXPECT_EQ(text, changed);
    }
}

// libcups takes choice names with a '"' in them; written into a default line, such a name would
// open a quoted value. Neither it nor a keyword or choice with a line break is written.
TEST(PpdDefaults, AChoiceOrKeywordThatCannotStandOnADefaultLineIsRefused)
{
    const std::string text =
        "*OpenUI *MediaType/Media: PickOne\n*DefaultMediaType: Plain\n*MediaType "
        "Pl\"ain/Odd: \"\"\n*CloseUI: *MediaType\n*OpenUI *Duplex: PickOne\n*CloseUI: *Duplex\n";
    const std::pair<const char*, const char*> cases[] = {
        {"MediaType", "Pl\"ain"}, {"MediaType", "Plain\n*cupsFilter2: x"},
        {"MediaType", ""},        {"Duplex", "None\"\n"},
        {"MediaType\r", "Plain"}, {"", "Plain"},
    };
    for (const auto& [keyword, choice] : cases) {
        SCOPED_TRACE(std::string(keyword) + "=" + choice);
        std::string changed = text;
        EXPECT_FALSE(orvcompanion::SetPpdDefault(&changed, keyword, choice));
        EXPECT_EQ(text, changed);
    }
}

// A line that reads like a default but lies inside another statement's quoted value is part of
// that value: rewriting it would change the value. Only the option's real default line changes.
TEST(PpdDefaults, ALineInsideAnotherStatementsQuotedValueIsLeftAlone)
{
    struct Case {
        const char* what;
        std::string text;
        bool set;
        std::string expected;
    };
    const std::string open = "*OpenUI *Duplex/Two-Sided: PickOne\n";
    const std::string close = "*Duplex DuplexNoTumble/Long Edge: \"\"\n*CloseUI: *Duplex\n";
    const Case cases[] = {
        {"a choice's code over three lines, after the default",
         open + "*DefaultDuplex: None\n*Duplex None/Off: \"\n*DefaultDuplex: None\n\"\n" + close, true,
         open + "*DefaultDuplex: DuplexNoTumble\n*Duplex None/Off: \"\n*DefaultDuplex: None\n\"\n" + close},
        {"no default line of its own: one is added after the opening, the value kept",
         "*Duplex None/Off: \"\n*OpenUI *Duplex/Fake: PickOne\n*DefaultDuplex: None\n\"\n" + open + close, true,
         "*Duplex None/Off: \"\n*OpenUI *Duplex/Fake: PickOne\n*DefaultDuplex: None\n\"\n" + open +
             "*DefaultDuplex: DuplexNoTumble\n" + close},
        {"a comment with a quote opens nothing", "*% a \"quoted\n" + open + "*DefaultDuplex: None\n" + close, true,
         "*% a \"quoted\n" + open + "*DefaultDuplex: DuplexNoTumble\n" + close},
        // libcups ends a line at a lone carriage return too, and a quote counts only after a ':'.
        {"a quote after a carriage return, before any ':', opens nothing",
         "*Foo: \"x\"\r*Bar \"y: z\n" + open + "*DefaultDuplex: None\n" + close, true,
         "*Foo: \"x\"\r*Bar \"y: z\n" + open + "*DefaultDuplex: DuplexNoTumble\n" + close},
        {"an opening line whose carriage return starts a value: no default line goes into it",
         "*OpenUI *Duplex: PickOne\r*Foo: \"\n*Bar: x\n\"\n" + close, false,
         "*OpenUI *Duplex: PickOne\r*Foo: \"\n*Bar: x\n\"\n" + close},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string changed = c.text;
        EXPECT_EQ(c.set, orvcompanion::SetPpdDefault(&changed, "Duplex", "DuplexNoTumble"));
        EXPECT_EQ(c.expected, changed);
    }
}

}  // namespace
