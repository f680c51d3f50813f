/*
 * Tests prepareStationFolder, which readies a station folder for the simulator. It lays out a
 * folder that does not exist yet and copies the shipped seuropk.txt into it. It points the
 * Terminal and Display ports of di300.ini at the simulator's links, placing those links under the
 * folder when the settings name none. An existing di300.ini keeps its other keys and is copied
 * aside once before its ports change. The returned report says what was done, and describe turns
 * it into text.
 */
#include "devicesim/StationFolder.h"

#include "TempDir.h"
#include "serial/ProfileFile.h"

#include <filesystem>
#include <gmock/gmock.h>

using devicesim::prepareStationFolder;
using devicesim::SimulatorSettings;
using testing::HasSubstr;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

class StationFolderTest : public ::testing::Test {
protected:
    // Every test starts with a shipped file whose content is compared byte for byte after copying,
    // carriage returns included.
    void SetUp() override { writeFile(shipped.file("seuropk.txt"), "SA\r\nM1\r\n"); }
    std::string port(const std::string& section) {
        // An empty string comes back when the section or the key is missing.
        return serial::ReadProfileString(folder() + "di300.ini", section, "Port", "");
    }
    // root.path() already ends in a separator, so the folder path ends in one too and file names
    // append directly.
    std::string folder() const { return root.path() + "station/"; }

    TempDir root;
    TempDir shipped;
    SimulatorSettings settings;
};

TEST_F(StationFolderTest, ANewFolderIsLaidOutAndNamesTheDevices) {
    const auto report = prepareStationFolder(folder(), settings, shipped.file("seuropk.txt"));

    EXPECT_TRUE(report.laidOut);
    EXPECT_TRUE(report.portsChanged);
    EXPECT_EQ(report.keptSettings, "");
    EXPECT_EQ(settings.terminalLink, folder() + "devices/terminal");
    EXPECT_EQ(settings.displayLink, folder() + "devices/display");
    EXPECT_EQ(port("Terminal"), settings.terminalLink);
    EXPECT_EQ(port("Display"), settings.displayLink);
    EXPECT_TRUE(std::filesystem::is_directory(folder() + "TERM"));
    EXPECT_TRUE(std::filesystem::is_directory(folder() + "devices"));
    EXPECT_EQ(readFile(folder() + "seuropk.txt"), "SA\r\nM1\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder() + devicesim::kSettingsBeforeSimulator));
    EXPECT_THAT(describe(report, settings),
                HasSubstr("station folder: " + folder() + " (laid out as a new station folder)"));
}

TEST_F(StationFolderTest, SettingsOfRealPortsAreKeptAndOnlyThePortsChange) {
    std::filesystem::create_directories(folder());
    const std::string before = "[Terminal]\r\nPort=/dev/ttyUSB0\r\nBaudRate=9600\r\n"
                               "[Display]\r\nPort=COM2\r\n[Site]\r\nHoldingCode=1234561\r\n";
    writeFile(folder() + "di300.ini", before);

    const auto first = prepareStationFolder(folder(), settings, shipped.file("seuropk.txt"));
    EXPECT_FALSE(first.laidOut);
    EXPECT_TRUE(first.portsChanged);
    EXPECT_EQ(first.keptSettings, folder() + devicesim::kSettingsBeforeSimulator);
    EXPECT_EQ(readFile(first.keptSettings), before);
    EXPECT_EQ(port("Terminal"), folder() + "devices/terminal");
    EXPECT_EQ(port("Display"), folder() + "devices/display");
    EXPECT_EQ(serial::ReadProfileString(folder() + "di300.ini", "Terminal", "BaudRate", ""),
              "9600");
    EXPECT_EQ(serial::ReadProfileString(folder() + "di300.ini", "Site", "HoldingCode", ""),
              "1234561");
    // A folder that already exists is not laid out again, so no TERM directory appears.
    EXPECT_FALSE(std::filesystem::exists(folder() + "TERM")) << "an existing folder was laid out";
    EXPECT_THAT(describe(first, settings), HasSubstr(first.keptSettings));

    // The next run finds its own devices named: the copy of the real settings stays as it is.
    SimulatorSettings again;
    // A fresh SimulatorSettings resolves to the same device links, so the ini already names them
    // and nothing is copied again.
    const auto second = prepareStationFolder(folder(), again, shipped.file("seuropk.txt"));
    EXPECT_FALSE(second.portsChanged);
    EXPECT_EQ(second.keptSettings, "");
    EXPECT_EQ(readFile(first.keptSettings), before);
    EXPECT_THAT(describe(second, again), HasSubstr("di300.ini already names"));
}

TEST_F(StationFolderTest, LinksGivenRelativeAreWrittenAsAbsolutePaths) {
    const auto cwd = std::filesystem::current_path();
    // Relative names resolve against the working directory, so the test moves into root for the
    // call and moves back before asserting.
    std::filesystem::current_path(root.path());
    settings.terminalLink = "t-link";
    settings.displayLink = "d-link";
    prepareStationFolder("station", settings, shipped.file("seuropk.txt"));
    std::filesystem::current_path(cwd);

    EXPECT_EQ(port("Terminal"), root.path() + "t-link");
    EXPECT_EQ(port("Display"), root.path() + "d-link");
    // Both links were given, so no devices directory is made for them.
    EXPECT_FALSE(std::filesystem::exists(folder() + "devices"));
}

TEST_F(StationFolderTest, AFolderThatCannotBeMadeIsRefused) {
    // A plain file stands where a parent directory is needed, so the folder cannot be created and
    // an exception must follow.
    writeFile(root.file("plain"), "");
    EXPECT_THROW(prepareStationFolder(root.file("plain") + "/station", settings,
                                      shipped.file("seuropk.txt")),
                 std::exception);
}

} // namespace
