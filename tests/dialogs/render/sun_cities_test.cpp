// The cities file of the sun light: listing, reading, adding (sorted),
// deleting, refused names, a damaged file, and the cities the program ships.
#include "modeling/dialogs/render/sun_cities.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "modeling/base/iniutils.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::LogCapture;
using torvex::test::TempDir;

// gtest builds a new fixture for each test, so each one has its own dir_ and starts from the text
// it passes to Write, not from another test's cities.
class SunCities : public ::testing::Test {
  protected:
    std::string Write(const std::string& text) {
        const std::string path = dir_.file("cities.ini");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path reaches the suncity functions. Binary mode keeps each newline as one
        // byte.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    TempDir dir_;
};

TEST_F(SunCities, AddingSortsByNameAndReAddingOverwrites) {
    const std::string path = Write("");
    ASSERT_TRUE(suncity_AddOrUpdate("Zurich", {47.37, 8.54, 1}, path));
    ASSERT_TRUE(suncity_AddOrUpdate("Berlin", {52.52, 13.40, 1}, path));
    ASSERT_TRUE(suncity_AddOrUpdate("Madrid", {40.42, -3.70, 1}, path));
    EXPECT_EQ(suncity_List(path), (std::vector<std::string>{"Berlin", "Madrid", "Zurich"}));
    // All three values differ from the first Madrid, so the read shows that they were replaced,
    // and the unchanged list shows that no second entry was made.
    ASSERT_TRUE(suncity_AddOrUpdate("Madrid", {10.5, -20.25, -3}, path));
    EXPECT_EQ(suncity_List(path), (std::vector<std::string>{"Berlin", "Madrid", "Zurich"}));
    SunCity madrid;
    ASSERT_TRUE(suncity_Read("Madrid", &madrid, path));
    EXPECT_DOUBLE_EQ(madrid.latitude, 10.5);
    EXPECT_DOUBLE_EQ(madrid.longitude, -20.25);
    EXPECT_EQ(madrid.timeZone, -3);
    // A name longer than the old 29-character buffer is kept whole.
    const std::string longName = "Llanfairpwllgwyngyll railway station";
    ASSERT_TRUE(suncity_AddOrUpdate(longName, {53.22, -4.2, 0}, path));
    ASSERT_TRUE(suncity_Read(longName, &madrid, path));
    // Deleting acts on the exact name only.
    EXPECT_FALSE(suncity_Delete("Llanfairpwllgwyngyll railway", path));
    // Case counts: the stored name is Madrid, so madrid deletes nothing and the list below still
    // holds it.
    EXPECT_FALSE(suncity_Delete("madrid", path));
    EXPECT_TRUE(suncity_Delete(longName, path));
    EXPECT_TRUE(suncity_Delete("Berlin", path));
    EXPECT_EQ(suncity_List(path), (std::vector<std::string>{"Madrid", "Zurich"}));
    EXPECT_FALSE(suncity_Read("Berlin", &madrid, path));
}

TEST_F(SunCities, AHandEditedOrderIsKeptUntilAnAddition) {
    const std::string path = Write(
        "[Oslo]\nLatitude=59.9\nLongitude=10.7\nTimeZone=1\n"
        "[Athens]\nLatitude=37.9\nLongitude=23.7\nTimeZone=2\n");
    EXPECT_EQ(suncity_List(path), (std::vector<std::string>{"Oslo", "Athens"}));
    // Cairo belongs between Athens and Oslo, but adding it puts the whole file in order. Listing
    // alone returned Oslo before Athens.
    ASSERT_TRUE(suncity_AddOrUpdate("Cairo", {30.0, 31.2, 2}, path));
    EXPECT_EQ(suncity_List(path), (std::vector<std::string>{"Athens", "Cairo", "Oslo"}));
}

TEST_F(SunCities, NamesTheFileCannotHoldAreRefused) {
    struct Case {
        std::string name;
        bool ok;
    };
    // Square brackets, the equals sign and control characters are refused inside a name, a
    // semicolon only at its start. The length limit is inclusive: SUNCITY_NAME_MAX characters pass
    // and one more fails.
    const Case cases[] = {
        {"Paris", true},
        {"New York", true},
        {"", false},
        {"  ", false},
        {" Paris", false},
        {"Par[is", false},
        {"Par]is", false},
        {"a=b", false},
        {";Paris", false},
        {"Pa;ris", true},
        {"Pa\tris", false},
        {std::string("Pa\x01", 3), false},
        {std::string(SUNCITY_NAME_MAX, 'x'), true},
        {std::string(SUNCITY_NAME_MAX + 1, 'x'), false},
    };
    const std::string path = Write("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(suncity_NameOk(c.name), c.ok);
        // Adding has to give the same answer as the name check, so a caller that skips
        // suncity_NameOk still cannot store a refused name.
        EXPECT_EQ(suncity_AddOrUpdate(c.name, {1, 2, 3}, path), c.ok);
    }
    EXPECT_EQ(suncity_Trim("  Rome \t"), "Rome");
}

TEST_F(SunCities, ADamagedFileListsWhatItCanAndLogsOnce) {
    const std::string longName(300, 'L');
    const std::string path = Write(
        "[Lima]\nLatitude=twelve\nLongitude=-77.0\nTimeZone=-5\n"
        "[Empty]\n"
        "[" +
        longName +
        "]\nLatitude=1\n"
        "[Quito]\nLatitude=-0.18\nLongitude=-78.47\nTimeZone=-5\n");
    LogCapture log;
    const std::vector<std::string> cities = suncity_List(path);
    // Lima stays although its latitude is not a number; the section without values and the
    // 300-character name are left out.
    EXPECT_EQ(cities, (std::vector<std::string>{"Lima", "Quito"}));
    std::size_t mentions = 0;
    for (std::size_t at = log.Text().find("cities.ini"); at != std::string::npos;
         at = log.Text().find("cities.ini", at + 1))
        ++mentions;
    // The count is taken before suncity_Read is called, so the single mention belongs to the
    // listing, which meets several faults.
    EXPECT_EQ(mentions, 1u) << log.Text();
    SunCity lima;
    ASSERT_TRUE(suncity_Read("Lima", &lima, path));
    EXPECT_EQ(lima.latitude, 0.0);
    EXPECT_EQ(lima.longitude, -77.0);
}

TEST(ShippedCities, AreSortedAndInRange) {
    const std::string path = std::string(TORVEX_SOURCE_DIR) + "/data/Environ/cities.ini";
    const std::vector<std::string> cities = suncity_List(path);
    // Without a lower bound an empty list would skip the loop and pass.
    EXPECT_GE(cities.size(), 30u);
    for (std::size_t i = 0; i < cities.size(); ++i) {
        SCOPED_TRACE(cities[i]);
        if (i > 0) {
            // Strictly less, so a duplicate name fails as well as a wrong order.
            EXPECT_LT(cities[i - 1], cities[i]);
        }
        SunCity c;
        ASSERT_TRUE(suncity_Read(cities[i], &c, path));
        EXPECT_TRUE(c.latitude >= -90 && c.latitude <= 90);
        EXPECT_TRUE(c.longitude >= -180 && c.longitude <= 180);
        EXPECT_TRUE(c.timeZone >= -13 && c.timeZone <= 14);
    }
}

}  // namespace
