// The real di300 started twice on one program directory: the second start brings the first's
// window to the front, tells the operator and ends without touching a file; once the first is
// killed, the next start runs.
#include "ChildProcess.h"
#include "DrivenStation.h"
#include "TempDir.h"

#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testing_support::readFile;
using testing_support::writeFile;

using Files = std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>>;

// Every file below the directory with its bytes and the moment it was last written.
Files filesIn(const std::string& dir) {
    Files files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[entry.path().string()] = {readFile(entry.path().string()),
                                            entry.last_write_time()};
    return files;
}

std::string today() {
    const std::time_t seconds = std::time(nullptr);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%y%m%d", &parts);
    return text;
}

// One start of the station on the program directory, worked by the window driver; its script
// and logs lie beside the directory, not in it.
class Start {
public:
    Start(const std::string& root, const std::string& name, const std::string& script)
        : base_(root + name) {
        writeFile(base_ + ".script", script);
        auto environment = e2e::drivenStationEnvironment(root + "station/", WINDOW_DRIVER_LIBRARY,
                                                         base_ + ".script", base_ + ".driver");
        environment["DI300_DRIVER_LIMIT_MS"] = "600000";
        environment["ASAN_OPTIONS"] = e2e::asanOptionsAllowingPreload();
        process_ = std::make_unique<e2e::ChildProcess>(std::vector<std::string>{STATION_PROGRAM},
                                                       environment, base_ + ".log");
    }
    e2e::ChildProcess& process() { return *process_; }
    std::string driverLog() const { return readFile(base_ + ".driver"); }
    std::string logs() const { return driverLog() + readFile(base_ + ".log"); }

private:
    std::string base_;
    std::unique_ptr<e2e::ChildProcess> process_;
};

TEST(TwoStations, TheSecondOnOneFolderTellsTheOperatorAndWritesNothing) {
    testing_support::TempDir root;
    const std::string appDir = root.path() + "station/";
    std::filesystem::create_directories(appDir + "TERM");
    writeFile(appDir + "seuropk.txt", "SA\r\nM1\r\n");
    writeFile(appDir + "di300.ini", "[Terminal]\r\nPort=/dev/no-terminal\r\n"
                                    "[Display]\r\nPort=/dev/no-display\r\n");
    const std::string lastStartUpFile = appDir + "TERM/S" + today() + ".txt";

    // The first runs minimized until it is killed; it is up once it has made today's journals.
    Start first(root.path(), "first", "minimize\nwait-front\nwait-file never\n");
    bool up = false;
    for (int i = 0; i < 3000 && !up && first.process().waitFor(0ms) < 0; ++i) {
        std::this_thread::sleep_for(20ms);
        up = std::filesystem::exists(lastStartUpFile);
    }
    ASSERT_TRUE(up) << first.logs();
    std::this_thread::sleep_for(500ms); // its start-up saves are done
    const Files before = filesIn(appDir);

    Start second(root.path(), "second", "answer Return\n");
    EXPECT_EQ(second.process().waitFor(60s), 1) << second.logs();
    EXPECT_NE(second.driverLog().find("már fut ebben a mappában:\n" + appDir), std::string::npos)
        << second.logs();
    EXPECT_EQ(filesIn(appDir), before) << "the second start wrote into the program directory";
    bool inFront = false;
    for (int i = 0; i < 3000 && !inFront; ++i) {
        inFront = first.driverLog().find("in front") != std::string::npos;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(inFront) << first.logs();

    // A station killed on the spot leaves no lock behind.
    first.process().kill();
    ASSERT_GE(first.process().waitFor(30s), 0);
    Start third(root.path(), "third", "close\n");
    EXPECT_EQ(third.process().waitFor(60s), 0) << third.logs();
    EXPECT_EQ(third.driverLog().find("már fut"), std::string::npos) << third.logs();
}

} // namespace
