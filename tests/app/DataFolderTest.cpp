/*
 * Tests how the data folder is chosen and prepared. chooseDataFolder weighs DI300_APPDIR, the
 * executable's folder, XDG_DATA_HOME and the home folder, and returns a kind (Named, Portable,
 * PerUser) with a folder ending in a slash. prepareDataFolder lays out a folder that has no
 * di300.ini (TERM, DATA, a copy of the category template, a default ini) and reports created and
 * problem. prepareChosenDataFolder also decides by kind and content whether to prepare at all. The
 * last test starts a station on a prepared folder.
 */
#include "app/DataFolder.h"

#include "StationFixture.h"
#include "TempDir.h"
#include "framework/SafeFile.h"

#include <filesystem>
#include <gmock/gmock.h>

using app::DataFolderKind;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

TEST(DataFolderChoiceTest, NamedPortableOrPerUser) {
    TempDir portable;
    writeFile(portable.file("di300.ini"), "");
    TempDir installed; // /usr/bin as the program sees it: no di300.ini

    // Precedence: a nonempty variable wins, then an executable folder holding di300.ini, then an
    // absolute XDG_DATA_HOME, else home plus .local/share. For example, home /home/op gives
    // /home/op/.local/share/di300/.
    const struct {
        const char* what;
        std::string appDirVariable;
        std::string executableDir;
        std::string xdgDataHome;
        DataFolderKind kind;
        std::string folder;
    } cases[] = {
        {"variable wins even over a portable folder", "/srv/station", portable.path(), "",
         DataFolderKind::Named, "/srv/station/"},
        {"variable keeps its own trailing slash", "/srv/station/", installed.path(), "",
         DataFolderKind::Named, "/srv/station/"},
        {"portable folder holds di300.ini", "", portable.path(), "/x", DataFolderKind::Portable,
         portable.path()},
        {"portable without trailing slash", "",
         portable.path().substr(0, portable.path().size() - 1), "", DataFolderKind::Portable,
         portable.path()},
        {"installed: default data home", "", installed.path(), "", DataFolderKind::PerUser,
         "/home/op/.local/share/di300/"},
        {"installed: XDG_DATA_HOME", "", installed.path(), "/data/op", DataFolderKind::PerUser,
         "/data/op/di300/"},
        {"installed: relative XDG_DATA_HOME is ignored", "", installed.path(), "data",
         DataFolderKind::PerUser, "/home/op/.local/share/di300/"},
    };
    for (const auto& c : cases) {
        const app::DataFolderChoice choice =
            app::chooseDataFolder({c.appDirVariable, c.executableDir, c.xdgDataHome, "/home/op"});
        EXPECT_EQ(choice.kind, c.kind) << c.what;
        EXPECT_EQ(choice.folder, c.folder) << c.what;
    }
}

class DataFolderPreparationTest : public ::testing::Test {
protected:
    std::string templatePath() const { return shipped.file("seuropk.txt"); }
    // CRLF lines, so the copy can be compared byte for byte.
    void SetUp() override { writeFile(templatePath(), "SA\r\nM1\r\nM2\r\nV\r\n"); }

    TempDir home;
    TempDir shipped;
};

TEST_F(DataFolderPreparationTest, FirstStartLaysOutANewInstallation) {
    // Several levels below an empty home, so preparing must create the missing parents.
    const std::string folder = home.path() + ".local/share/di300/";
    const app::PreparedDataFolder prepared = app::prepareDataFolder(folder, templatePath());

    EXPECT_TRUE(prepared.created);
    EXPECT_EQ(prepared.problem, "");
    EXPECT_TRUE(framework::directoryExists(folder + "TERM"));
    EXPECT_TRUE(framework::directoryExists(folder + "DATA"));
    EXPECT_EQ(readFile(folder + "seuropk.txt"), "SA\r\nM1\r\nM2\r\nV\r\n");
    const std::string ini = readFile(folder + "di300.ini");
    // The default ini uses CRLF and sets ports COM1 for Terminal and COM2 for Display.
    EXPECT_THAT(ini, HasSubstr("[Terminal]\r\nPort=COM1\r\n"));
    EXPECT_THAT(ini, HasSubstr("[Display]\r\nPort=COM2\r\n"));
    EXPECT_THAT(ini, HasSubstr("[Site]\r\n"));
}

TEST_F(DataFolderPreparationTest, LaterStartTouchesNothing) {
    const std::string folder = home.path();
    // An existing di300.ini marks the folder as set up, so nothing is added or overwritten.
    writeFile(folder + "di300.ini", "[Terminal]\r\nPort=/dev/ttyUSB0\r\n");
    const app::PreparedDataFolder prepared = app::prepareDataFolder(folder, templatePath());

    EXPECT_FALSE(prepared.created);
    EXPECT_EQ(prepared.problem, "");
    EXPECT_EQ(readFile(folder + "di300.ini"), "[Terminal]\r\nPort=/dev/ttyUSB0\r\n");
    EXPECT_FALSE(framework::fileExists(folder + "seuropk.txt"));
    EXPECT_FALSE(framework::directoryExists(folder + "TERM"));
}

TEST_F(DataFolderPreparationTest, InterruptedPreparationKeepsWhatIsThereAndFinishes) {
    const std::string folder = home.path();
    std::filesystem::create_directory(folder + "TERM");
    writeFile(folder + "TERM/V240315.txt", "kept");
    // TERM and seuropk.txt without an ini is an unfinished layout: created is still true, existing
    // files stay, and only the missing pieces are added.
    writeFile(folder + "seuropk.txt", "E1\r\n");
    const app::PreparedDataFolder prepared = app::prepareDataFolder(folder, templatePath());

    EXPECT_TRUE(prepared.created);
    EXPECT_EQ(readFile(folder + "seuropk.txt"), "E1\r\n");
    EXPECT_EQ(readFile(folder + "TERM/V240315.txt"), "kept");
    EXPECT_TRUE(framework::fileExists(folder + "di300.ini"));
}

TEST_F(DataFolderPreparationTest, MissingTemplateLeavesTheCategoriesOut) {
    // No trailing slash and no template: preparation still succeeds, without a category file.
    const app::PreparedDataFolder prepared =
        app::prepareDataFolder(home.path() + "di300", shipped.file("none.txt"));
    EXPECT_TRUE(prepared.created);
    EXPECT_FALSE(framework::fileExists(home.path() + "di300/seuropk.txt"));
    EXPECT_TRUE(framework::fileExists(home.path() + "di300/di300.ini"));
}

TEST_F(DataFolderPreparationTest, UnwritableHomeIsToldAndNothingIsWrittenElsewhere) {
    // A home that is a plain file cannot hold folders, for root as well.
    writeFile(home.file("home"), "");
    // Creating folders under a regular file fails. The problem must name that file, the failure
    // text must point to DI300_APPDIR, and the file stays empty.
    const std::string folder = home.file("home") + "/.local/share/di300/";
    const app::PreparedDataFolder prepared = app::prepareDataFolder(folder, templatePath());

    EXPECT_FALSE(prepared.created);
    EXPECT_THAT(prepared.problem, HasSubstr(home.file("home")));
    EXPECT_THAT(app::dataFolderFailedText(folder, prepared.problem), HasSubstr("DI300_APPDIR"));
    EXPECT_EQ(readFile(home.file("home")), "");
}

// A folder DI300_APPDIR names is laid out like a per-user one while nothing of its own is in
// it; a folder with other files is someone's and stays as it is, as does the program's folder.
TEST_F(DataFolderPreparationTest, ChosenFolderIsPreparedOnlyWhenItIsTheStationsToLayOut) {
    const struct {
        const char* name;
        DataFolderKind kind;
        std::vector<std::string> filesBefore; // "" makes the folder empty; none leaves it out
        bool prepared;
    } cases[] = {
        {"new named", DataFolderKind::Named, {}, true},
        {"empty named", DataFolderKind::Named, {""}, true},
        {"named, cut short", DataFolderKind::Named, {"TERM/", "seuropk.txt"}, true},
        {"named, left by an unprepared start", DataFolderKind::Named, {"di300.lock"}, true},
        {"named, other files", DataFolderKind::Named, {"notes.txt"}, false},
        {"named, set up", DataFolderKind::Named, {"di300.ini"}, false},
        {"new per-user", DataFolderKind::PerUser, {}, true},
        {"per-user, set up", DataFolderKind::PerUser, {"di300.ini"}, false},
        {"portable", DataFolderKind::Portable, {""}, false},
    };
    for (const auto& c : cases) {
        TempDir root;
        const std::string folder = root.path() + "station/";
        for (const std::string& file : c.filesBefore) {
            // Any entry creates the folder first. An entry ending in a slash adds a subfolder, and
            // other non-empty names add a file. Pieces of the layout and di300.lock still count as
            // the station's own, while any other file, or di300.ini, stops preparation. A portable
            // folder is never prepared.
            std::filesystem::create_directories(folder);
            if (file.ends_with("/"))
                std::filesystem::create_directories(folder + file);
            else if (!file.empty())
                writeFile(folder + file, "x");
        }
        const app::PreparedDataFolder prepared =
            app::prepareChosenDataFolder({c.kind, folder}, templatePath());
        EXPECT_EQ(prepared.created, c.prepared) << c.name;
        // Declining to prepare is not a failure, so no row has a problem.
        EXPECT_EQ(prepared.problem, "") << c.name;
        EXPECT_EQ(framework::directoryExists(folder + "DATA"), c.prepared) << c.name;
        if (c.prepared) {
            EXPECT_THAT(readFile(folder + "di300.ini"), HasSubstr("[Display]\r\nPort=COM2\r\n"))
                << c.name;
        }
    }
}

TEST_F(DataFolderPreparationTest, HelpSaysWhichFolderAndWhy) {
    const std::string folder = home.path() + "di300/";
    const app::DataFolderChoice perUser{DataFolderKind::PerUser, folder};
    // Before preparation the description says the folder will be made at first start. Afterwards
    // it is the folder followed by a label.
    EXPECT_THAT(app::describeDataFolder(perUser), HasSubstr("az első indításkor készül el"));
    app::prepareDataFolder(folder, templatePath());
    EXPECT_EQ(app::describeDataFolder(perUser), folder + " (a felhasználó adatmappája)");
    EXPECT_THAT(app::describeDataFolder({DataFolderKind::Named, "/srv/x/"}),
                HasSubstr("DI300_APPDIR"));
    EXPECT_THAT(app::describeDataFolder({DataFolderKind::Portable, "/opt/di300/"}),
                HasSubstr("a program mappája"));
}

class PreparedFolderStartTest : public app_test::StationFixture {};

TEST_F(PreparedFolderStartTest, StationStartsOnAPreparedFolderWithoutMessage) {
    TempDir shipped;
    writeFile(shipped.file("seuropk.txt"), "SA\r\nM1\r\n");
    // The station then starts on the default ini with no message, and the manual categories come
    // from the template lines in order.
    ASSERT_TRUE(app::prepareDataFolder(dir(), shipped.file("seuropk.txt")).created);

    app::Station& s = start();
    EXPECT_TRUE(person.messages.empty());
    EXPECT_EQ(s.Terminal().Port(), "COM1");
    EXPECT_EQ(s.Display().Port(), "COM2");
    EXPECT_THAT(s.fields().ManualCategories, ElementsAre("SA", "M1"));
}

} // namespace
