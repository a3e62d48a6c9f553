// The whole-file check a program runs once when it loads a queue's model data: whole files pass
// whatever they lack, and damage anywhere (header, section table, one section) is caught.
#include "ModelTestSupport.h"

#include "core/model/SpcWholeImage.h"

#include <gtest/gtest.h>

using namespace modeltest;

namespace {

void SetSizeWord(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

TEST(SpcWholeImage, TheSampleModelsAndWholeFixturesAreWhole)
{
    for (const char* name : {"GM4150", "GC7350", "GM1000"}) {
        EXPECT_TRUE(SpcImageIsWhole(Load(ReadSample(name)).get())) << name;
    }
    for (const char* name : {"sample", "lists", "empty-lists", "entry-below-file-size", "printerinfo-papers"}) {
        EXPECT_TRUE(SpcImageIsWhole(LoadFixture(name).get())) << name;
    }
}

TEST(SpcWholeImage, DamagedFixturesAreNotWhole)
{
    struct Case {
        const char* fixture;
        const char* damage;
    };
    const Case cases[] = {
        {"bad-magic", "header magic"},
        {"version-311", "header version below the known ones"},
        {"version-317", "header version above the known ones"},
        {"size-word-past-end", "file cut short, header size kept"},
        {"table-outside", "section table past the file"},
        {"entry-at-file-size", "table entries at and past the file's end"},
        {"counts-past-section", "list counts past their sections"},
        {"unterminated-string", "a string that runs to the file's end"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(SpcImageIsWhole(LoadFixture(c.fixture).get())) << c.fixture << ": " << c.damage;
    }
    EXPECT_FALSE(SpcImageIsWhole(nullptr));
}

// Every cut of a sample, with the header's size word made to agree so that only the sections are
// short: a cut inside the section bytes is caught wherever it falls.
TEST(SpcWholeImage, EveryCutOfTheMonochromeSampleIsCaught)
{
    const Bytes whole = ReadSample("GM4150");
    ASSERT_TRUE(SpcImageIsWhole(Load(whole).get()));
    size_t missed = 0;
    size_t firstMissed = 0;
    for (size_t length = 1; length < whole.size(); ++length) {
        Bytes cut(whole.begin(), whole.begin() + length);
        EXPECT_FALSE(SpcImageIsWhole(Load(cut).get())) << "cut to " << length << ", header as it was";
        if (length >= 8) {
            SetSizeWord(cut, 4, static_cast<uint32_t>(length));
            if (SpcImageIsWhole(Load(cut).get())) {
                firstMissed = missed++ == 0 ? length : firstMissed;
            }
        }
    }
    EXPECT_EQ(missed, 0u) << "first missed cut: " << firstMissed;
}

}  // namespace
