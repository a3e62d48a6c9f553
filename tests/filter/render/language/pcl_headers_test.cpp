// PCL-style job and page headers, written out from the command rules, and read back by the
// printer-stream decoder.
#include "GdiTestSupport.h"

#include "filter/render/language/PclCommands.h"
#include "filter/render/RendererJob.h"
#include "tools/stream-decoder/lib/StreamDecoder.h"

#include <gtest/gtest.h>

namespace gditest {
namespace {

using rendertest::FakeModelData;

// Frame of the test pages: A4 in the test model has margins 100 and 100 and second margins 80 and
// 60, so the printable offsets are 20 and 40 and a 4760 x 6800 page has a frame of 4800 x 6880
// dots, 5760 x 8256 decipoints at 600 dpi.
constexpr char kPageTail[] = "\x1b&l6D\x1b&l1E\x1b*l204O\x1b*l1R\x1b*p0x0Y\x1b*c5760x8256Y\x1b*c0T";

// Setup and Page drain after each call, so each returns only that call's bytes. The fixture's
// context is kept across the cases of a loop, so each case runs on the state the one before left.
class PclHeaders : public ::testing::Test {
protected:
    PclHeaders() { AnswerTestModel(model); }

    std::string Setup(const DRVDEVMODE& settings, const tagRENDEROPTIONS& options)
    {
        EXPECT_EQ(RendererSetupJob(&settings, context.get(), &options), FLAG_TRUE);
        return Drain(context.get());
    }
    std::string Page(const DRVDEVMODE& settings, const tagRENDEROPTIONS& options)
    {
        EXPECT_EQ(RendererBeginPage(&settings, context.get(), &options), FLAG_TRUE);
        return Drain(context.get());
    }

    FakeModelData model;
    Context context;
};

TEST_F(PclHeaders, JobLinesForEconomodeAndTheColourMode)
{
    struct Case {
        SHORT color;
        WORD fourColor;
        DWORD mask;
        DWORD extra2;
        const char* lines;
    };
    // Monochrome sends a RENDERMODE line ending in LF, while the two colour modes send
    // ROPCOLORMODE ending in CR LF. Colour 3 with wFourColor 1 asks for four colours and colour 2
    // for three. The ECONOMODE line comes only when the capability mask has RENDERCAPS_ECONOMODE
    // as well as the settings having DMX2_TONER_SAVE; the setting alone adds nothing.
    const Case cases[] = {
        {1, 0, 0, 0, "@PJL SET RENDERMODE=GRAYSCALE\n"},
        {3, 1, 0, 0, "@PJL SET ROPCOLORMODE=4COLOR\r\n"},
        {2, 0, 0, 0, "@PJL SET ROPCOLORMODE=3COLOR\r\n"},
        {1, 0, RENDERCAPS_ECONOMODE, DMX2_TONER_SAVE, "@PJL SET ECONOMODE=OFF\n@PJL SET RENDERMODE=GRAYSCALE\n"},
        {1, 0, 0, DMX2_TONER_SAVE, "@PJL SET RENDERMODE=GRAYSCALE\n"},
    };
    for (const Case& c : cases) {
        SettingsFields fields;
        fields.color = c.color;
        DRVDEVMODE settings = MakeSettings(fields);
        settings.priv.dmClrCtrl.wFourColor = c.fourColor;
        settings.priv.dmFieldsExtra2 = c.extra2;
        tagRENDEROPTIONS options = MakeOptions(model, LANGTYPE_PCL, settings);
        options.dwCapabilityMask = c.mask;
        EXPECT_EQ(RendererBeginJob(&settings, context.get(), &options), FLAG_TRUE);
        EXPECT_EQ(Drain(context.get()), c.lines) << "colour " << c.color;
    }
}

TEST_F(PclHeaders, JobSetupByteForByte)
{
    // This duplex record gives duplex setting 2 the printer code 1, so only the first case sends
    // 1S; the other cases send 0S.
    model.Answer(25, 2, 5, PrinterDuplex(2, 1));
    struct Case {
        SHORT quality;
        SHORT duplex;
        DWORD copyFlags;
        SHORT copies;
        const char* setup;
    };
    // Copy flag 0x1 makes the copy command go out as 1X whatever the count, as with 3 copies in
    // the first case; without it the count itself goes out. Quality 1, 2, 3 and 4 give 300, 600,
    // 600 and 1200 for both resolution commands.
    const Case cases[] = {
        {2, 2, 0x1, 3,
         "\x1b"
         "E\x1b*r0F\x1b&u600D\x1b*t600R\x1b&l1X\x1b&l1S\x1b*v1N\x1b*v1O"},
        {4, 1, 0x0, 3,
         "\x1b"
         "E\x1b*r0F\x1b&u1200D\x1b*t1200R\x1b&l3X\x1b&l0S\x1b*v1N\x1b*v1O"},
        {3, 1, 0x0, 2,
         "\x1b"
         "E\x1b*r0F\x1b&u600D\x1b*t600R\x1b&l2X\x1b&l0S\x1b*v1N\x1b*v1O"},
        {1, 3, 0x1, 1,
         "\x1b"
         "E\x1b*r0F\x1b&u300D\x1b*t300R\x1b&l1X\x1b&l0S\x1b*v1N\x1b*v1O"},
    };
    for (const Case& c : cases) {
        SettingsFields fields;
        fields.quality = c.quality;
        fields.duplex = c.duplex;
        fields.copies = c.copies;
        const DRVDEVMODE settings = MakeSettings(fields);
        tagRENDEROPTIONS options = MakeOptions(model, LANGTYPE_PCL, settings);
        options.dwCopyFlags = c.copyFlags;
        EXPECT_EQ(Setup(settings, options), c.setup) << "quality " << c.quality;
        // After setup the remembered paper size is 0xFFFF, so the first page's paper differs from
        // it and its paper command goes out.
        EXPECT_EQ(context->sPaperSize, static_cast<SHORT>(0xFFFF)) << "nothing sent yet";
    }
}

TEST_F(PclHeaders, FirstPageHeaderByteForByteAndTheSecondCarriesOnlyWhatChanged)
{
    const DRVDEVMODE settings = MakeSettings({1});  // monochrome
    tagRENDEROPTIONS options = MakeOptions(model, LANGTYPE_PCL, settings);
    Setup(settings, options);
    // The first page sends colour mode, source, media name and paper before the orientation. The
    // count 6 in the media command covers the leading d and the five letters of Plain.
    EXPECT_EQ(Page(settings, options), std::string("\x1b&b1M\x1b&l1H\x1b&n6WdPlain\x1b&l26A\x1b&l0O") + kPageTail);
    options.dwPageInSet = 2;
    // The context remembers the source, media and paper it sent, so an unchanged second page
    // repeats only colour mode, orientation and the frame.
    EXPECT_EQ(Page(settings, options), std::string("\x1b&b1M\x1b&l0O") + kPageTail);
    options.sMediaType = kThick;
    // Changing only the media resends only the media command, again with count 6 for dThick.
    EXPECT_EQ(Page(settings, options), std::string("\x1b&b1M\x1b&n6WdThick\x1b&l0O") + kPageTail);
    RendererEndPage(context.get(), &options);
    // Each page ends with a form feed, and the job ends with the universal exit sequence.
    EXPECT_EQ(Drain(context.get()), "\f");
    RendererEndJob(context.get(), &options);
    EXPECT_EQ(Drain(context.get()), "\x1b%-12345X");
}

TEST_F(PclHeaders, ColourModeCommandFollowsTheColourSetting)
{
    struct Case {
        SHORT color;
        const char* command;
    };
    // Each colour mode command comes first in the page header.
    const Case cases[] = {{1, "\x1b&b1M"}, {2, "\x1b&b0M"}, {3, "\x1b&b128M"}};
    for (const Case& c : cases) {
        SettingsFields fields;
        fields.color = c.color;
        const DRVDEVMODE settings = MakeSettings(fields);
        const tagRENDEROPTIONS options = MakeOptions(model, LANGTYPE_PCL, settings);
        Setup(settings, options);
        EXPECT_EQ(Page(settings, options).substr(0, std::strlen(c.command)), c.command);
    }
}

TEST_F(PclHeaders, CustomPaperGoesOutInDecipointsThenCode101AndAgainWhenItsSizeChanges)
{
    SettingsFields fields;
    fields.paperWidth = 2100;
    fields.paperLength = 2970;
    const DRVDEVMODE settings = MakeSettings(fields);
    tagRENDEROPTIONS options = MakeOptions(model, LANGTYPE_PCL, settings);
    options.sPaperSize = 256;
    Setup(settings, options);
    // Decipoints are 1/720 inch. 2100 tenths of a mm is 5952.8 decipoints and 2970 is 8418.9,
    // written 5952 and 8418, so the fraction is dropped. The size goes out before code 101.
    EXPECT_NE(Page(settings, options).find("\x1b&f5952i8418J\x1b&l101A\x1b&l0O"), std::string::npos);
    options.dwPageInSet = 2;
    EXPECT_EQ(Page(settings, options).find("\x1b&l101A"), std::string::npos) << "same size: no paper command";
    // The size is taken from the options, not the settings: a new length of 2000 (5669.3
    // decipoints) sends the paper command again.
    options.wPaperLength = 2000;
    EXPECT_NE(Page(settings, options).find("\x1b&f5952i5669J\x1b&l101A"), std::string::npos);
}

TEST_F(PclHeaders, BindingShiftOnTheFirstPageOfADuplexSet)
{
    struct Case {
        SHORT duplex;
        SHORT orientation;
        SHORT reverse;
        DWORD page;
        const char* command;  // "" for none
    };
    // A margin of 50/600 inch is 50 dots at 600 dpi, 60 decipoints.
    const Case cases[] = {
        {2, 1, 0, 1, "\x1b&l60U"}, {3, 1, 0, 1, "\x1b&l60Z"}, {2, 1, 1, 1, "\x1b&l-60U"}, {3, 2, 0, 1, "\x1b&l-60Z"},
        {3, 2, 1, 1, "\x1b&l60Z"}, {2, 2, 0, 1, "\x1b&l60U"}, {2, 1, 0, 2, ""},           {1, 1, 0, 1, ""},
    };
    // Duplex 2 shifts with U and duplex 3 with Z, and reverse order flips the sign. For duplex 3
    // landscape flips it as well, so landscape with reverse comes back to +60; duplex 2 keeps +60
    // in landscape. Later pages and simplex get no shift, so the orientation is followed directly
    // by 6D.
    for (const Case& c : cases) {
        SettingsFields fields;
        fields.duplex = c.duplex;
        fields.orientation = c.orientation;
        DRVDEVMODE settings = MakeSettings(fields);
        settings.priv.dmUnitOfLayout = 600;
        tagRENDEROPTIONS options = MakeOptions(model, LANGTYPE_PCL, settings);
        options.wDuplexMargin = 50;
        options.sReverseOrder = c.reverse;
        options.dwPageInSet = c.page;
        Setup(settings, options);
        const std::string header = Page(settings, options);
        const std::string orientation = c.orientation == 1 ? "\x1b&l0O" : "\x1b&l1O";
        EXPECT_NE(header.find(orientation + c.command + "\x1b&l6D"), std::string::npos)
            << "duplex " << c.duplex << " orientation " << c.orientation << " reverse " << c.reverse << " page "
            << c.page << ": " << header;
    }
}

TEST_F(PclHeaders, MediaNameThatFillsItsFieldIsSentWhole)
{
    const std::string name(32, 'M');  // no terminator within the field
    model.Answer(22, 8, 8, PrinterMedia(3, name));
    const DRVDEVMODE settings = MakeSettings({});
    tagRENDEROPTIONS options = MakeOptions(model, LANGTYPE_PCL, settings);
    options.sMediaType = 8;
    Setup(settings, options);
    // The 32-byte field has no terminator, yet the whole name goes out, with the count 33 for the
    // d and the 32 letters.
    EXPECT_NE(Page(settings, options).find("\x1b&n33Wd" + name + "\x1b&l26A"), std::string::npos);
}

TEST_F(PclHeaders, JobDecodesIntoItsHeadersAndFormFeeds)
{
    const DRVDEVMODE settings = MakeSettings({});
    tagRENDEROPTIONS options = MakeOptions(model, LANGTYPE_PCL, settings);
    std::string stream = "\x1b%-12345X";
    RendererBeginJob(&settings, context.get(), &options);
    stream += Drain(context.get());
    stream += Setup(settings, options);
    // Searching from offset 1 skips the escape of the leading exit sequence and finds the ESC E
    // reset after the PJL lines. The language line therefore goes between the PJL lines and the
    // setup.
    stream = stream.substr(0, stream.find('\x1b', 1)) + "@PJL ENTER LANGUAGE=GDI\r\n" +
             stream.substr(stream.find('\x1b', 1));
    for (DWORD page = 1; page <= 2; ++page) {
        options.dwPageInSet = page;
        stream += Page(settings, options);
        RendererEndPage(context.get(), &options);
        stream += Drain(context.get());
    }
    RendererEndJob(context.get(), &options);
    stream += Drain(context.get());
    const orvdecode::DecodedStream decoded =
        orvdecode::DecodeStream(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
    ASSERT_TRUE(decoded.ok()) << decoded.error->message << " at " << decoded.error->offset;
    int formFeeds = 0;
    std::string media;
    bool reset = false;
    long frameWidth = 0;
    // The test counts form feeds and keeps the last media name and frame width the decoder
    // reports.
    for (const orvdecode::StreamEvent& event : decoded.events) {
        formFeeds += event.kind == orvdecode::EventKind::FormFeed ? 1 : 0;
        if (event.name == "media name") {
            media = event.data;
        }
        reset = reset || event.name == "printer reset";
        if (event.name == "frame width") {
            frameWidth = event.value;
        }
    }
    EXPECT_EQ(formFeeds, 2);
    EXPECT_EQ(media, "dPlain");
    EXPECT_TRUE(reset);
    // 5760 decipoints is the 4800-dot frame width at 600 dpi, since 4800 × 1.2 = 5760.
    EXPECT_EQ(frameWidth, 5760);
    EXPECT_TRUE(decoded.pages.empty()) << "a PCL-style page carries no raster data";
}

TEST(PclStreamDecoder, RefusesMalformedHeaderCommands)
{
    struct Case {
        const char* name;
        std::string gdi;  // the bytes after "@PJL ENTER LANGUAGE=GDI"
        const char* message;
    };
    // A data count is refused when it reaches past the stream, is too large or is negative. The
    // data parameter must close its command, which w does not in 3w5J. The raster case gives its
    // length, 33, because its bytes hold zeros that would end a plain C string.
    const Case cases[] = {
        {"data beyond the stream", "\x1b&n40WdPlain", "command with data"},
        {"data count too large", "\x1b&n9999Wd", "command with data"},
        {"negative count", "\x1b&n-1Wd", "command with data"},
        {"data not at the end", "\x1b&n3w5JdAB", "command with data"},
        {"unknown two-character command", "\x1bZ", "unknown command"},
        {"form feed inside a raster page",
         std::string("\x1b*r1T\x1b*r8S\x1b*b0W\x01\x00\x00\x00\x01\x00\x01\x00"
                     "\x00\x00\x01\x00\x00\x00\x00\x00\xff\f",
                     33),
         "form feed"},
    };
    for (const Case& c : cases) {
        // Each case is framed by the exit sequence and the language line, so only its own bytes
        // can cause the refusal.
        const std::string stream = "\x1b%-12345X@PJL ENTER LANGUAGE=GDI\r\n" + c.gdi + "\x1b%-12345X";
        const orvdecode::DecodedStream decoded =
            orvdecode::DecodeStream(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
        ASSERT_FALSE(decoded.ok()) << c.name;
        EXPECT_NE(decoded.error->message.find(c.message), std::string::npos)
            << c.name << ": " << decoded.error->message;
    }
}

}  // namespace
}  // namespace gditest
