// The di300-sim program itself, started headless as the station's end-to-end tests start it.
#include "StationSide.h"
#include "TempDir.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using devicesim_test::StationSide;
using testing_support::TempDir;

namespace {

// Runs the simulator binary as a child with its standard input and output on pipes. If exitCode
// was never called, the destructor kills and reaps the child.
class Program {
public:
    explicit Program(const std::vector<std::string>& arguments) {
        // Built before the fork: the child only rewires its descriptors and starts the program.
        std::vector<char*> argv{const_cast<char*>(DI300_SIM)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        // The test writes input[1] and the child reads input[0]; the child writes output[1] and
        // the test reads output[0].
        int input[2], output[2];
        if (::pipe(input) != 0 || ::pipe(output) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        // Runs in the child. _exit(127) is reached only when execv fails, and it skips the
        // destructors the child holds copies of.
        if (pid_ == 0) {
            ::dup2(input[0], STDIN_FILENO);
            ::dup2(output[1], STDOUT_FILENO);
            ::close(input[1]);
            ::close(output[0]);
            ::execv(DI300_SIM, argv.data());
            ::_exit(127);
        }
        ::close(input[0]);
        ::close(output[1]);
        // The parent closed the child's ends, so closing stdin_ later gives the child end of
        // input.
        stdin_ = input[1];
        stdout_ = output[0];
    }
    ~Program() {
        closeInput();
        ::close(stdout_);
        // waitpid reaps the killed child so it does not stay a zombie.
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // One line of standard output, without its line break; empty when none came in time.
    std::string readLine() {
        std::string line;
        char c = 0;
        // Reads one byte at a time so nothing past the newline is taken. Each byte waits up to 10
        // s; a timeout, a read error or end of file returns the text so far, which may be empty.
        for (;;) {
            pollfd fd{stdout_, POLLIN, 0};
            if (::poll(&fd, 1, 10000) <= 0 || ::read(stdout_, &c, 1) != 1 || c == '\n')
                return line;
            line += c;
        }
    }
    void send(const std::string& text) {
        ASSERT_EQ(::write(stdin_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Setting -1 makes a second call, such as the one in the destructor, do nothing.
    void closeInput() {
        if (stdin_ >= 0)
            ::close(stdin_);
        stdin_ = -1;
    }
    void signal(int number) { ::kill(pid_, number); }
    // Blocks until the child ends. A child that did not exit normally, for example one killed by a
    // signal, gives -1.
    int exitCode() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    bool exited_ = false;
};

std::string afterPrefix(const std::string& line, const std::string& prefix) {
    // rfind with position 0 is a prefix test. A line without the prefix gives "", which then fails
    // the /dev/pts/ checks.
    return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : std::string();
}

// The same initial screen the display tests use, here sent in one write.
const std::string kInitialScreen =
    "\x1b[?7h\x1b[2J\x1b[HVAG.SORSZAM:  00000 "
    "HAS.SULY(KG): 000.0 SZAL:00mm  KAR:00mm SZINHUS %:     00.0\x1b[2;15H";

class HeadlessProgram : public testing::Test {
protected:
    // Starts the program with links in the temporary folder; checks the announced paths.
    std::unique_ptr<Program> start(std::vector<std::string> arguments) {
        // The program must announce the terminal path and then the display path as its first two
        // lines, each a pseudo-terminal that the link points to.
        arguments.insert(arguments.end(), {"--terminal-link", terminalLink, "--display-link",
                                           displayLink, "--wait-limit", "10000"});
        auto program = std::make_unique<Program>(arguments);
        terminalPath = afterPrefix(program->readLine(), "terminal: ");
        displayPath = afterPrefix(program->readLine(), "display: ");
        EXPECT_EQ(terminalPath.rfind("/dev/pts/", 0), 0u) << terminalPath;
        EXPECT_EQ(displayPath.rfind("/dev/pts/", 0), 0u) << displayPath;
        EXPECT_EQ(std::filesystem::read_symlink(terminalLink), terminalPath);
        EXPECT_EQ(std::filesystem::read_symlink(displayLink), displayPath);
        return program;
    }

    bool linksGone() const {
        return !std::filesystem::is_symlink(terminalLink) &&
               !std::filesystem::is_symlink(displayLink);
    }

    // Members are initialized in declaration order, so folder must come first for folder.file to
    // work in the link initializers.
    TempDir folder;
    std::string terminalLink = folder.file("terminal");
    std::string displayLink = folder.file("display");
    std::string terminalPath, displayPath;
};

// The first script presses 5 and quits, exiting 0. In the second, the screen shows 000.0 rather
// than 095.5, so the expectation fails, no key is pressed, and the exit code is 1. The read then
// waits only 1 s and expects nothing.
TEST_F(HeadlessProgram, RunsAScriptFileAgainstTheStationAndExitsWithItsOutcome) {
    const struct {
        const char* script;
        int exitCode;
    } cases[] = {
        {"wait-screen SZINHUS\nexpect-screen 2 HAS.SULY(KG): 000.0\nkey 5\nquit\n", 0},
        {"wait-screen SZINHUS\nexpect-screen 2 HAS.SULY(KG): 095.5\nkey 5\n", 1},
    };
    for (const auto& c : cases) {
        testing_support::writeFile(folder.file("run.txt"), c.script);
        auto program = start({"--script", folder.file("run.txt")});
        {
            // The block closes the display before exitCode waits for the program.
            StationSide display(displayLink); // opened through the link, as the station does
            display.write(kInitialScreen);
            EXPECT_EQ(display.read(1, std::chrono::seconds(c.exitCode == 0 ? 10 : 1)),
                      c.exitCode == 0 ? "5" : "");
        }
        EXPECT_EQ(program->exitCode(), c.exitCode) << c.script;
        // The links must be gone after success and after failure alike.
        EXPECT_TRUE(linksGone());
    }
}

TEST_F(HeadlessProgram, TakesItsScriptLineByLineFromStandardInput) {
    // In headless mode commands come line by line from standard input. "type 95.5" arrives as the
    // four characters plus a carriage return, and closing the input ends the program with 0.
    auto program = start({"--headless"});
    StationSide display(displayPath);
    program->send("type 95.5\n");
    EXPECT_EQ(display.read(5, std::chrono::seconds(10)), "95.5\r");
    program->send("key D\n");
    EXPECT_EQ(display.read(1, std::chrono::seconds(10)), "D");
    program->closeInput();
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_TRUE(linksGone());
}

TEST_F(HeadlessProgram, StoppedBySignalItRemovesItsLinks) {
    // The program must exit with 128 plus the signal number, for example 143 for SIGTERM, and
    // remove its links.
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        auto program = start({"--headless"});
        program->signal(signalNumber);
        EXPECT_EQ(program->exitCode(), 128 + signalNumber);
        EXPECT_TRUE(linksGone());
    }
}

// The display link points at a regular file, so the program announces nothing, exits with 1, and
// leaves the file's contents as they were.
TEST_F(HeadlessProgram, RefusesToReplaceAFileThatIsNoLink) {
    testing_support::writeFile(displayLink, "keep me");
    Program program({"--headless", "--display-link", displayLink});
    EXPECT_EQ(program.readLine(), "");
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(testing_support::readFile(displayLink), "keep me");
}

// The package user's trial: the simulator points a station's data folder at itself, says what
// it did, and the folder's settings name the links it keeps while it runs.
TEST(ProgramOptions, StationFolderIsPointedAtTheDevicesAndTold) {
    TempDir root;
    const std::string station = root.path() + "station/";
    // The ini entries are checked with CRLF line ends.
    Program program({"--headless", "--station-folder", station});
    EXPECT_EQ(afterPrefix(program.readLine(), "terminal: ").rfind("/dev/pts/", 0), 0u);
    EXPECT_EQ(afterPrefix(program.readLine(), "display: ").rfind("/dev/pts/", 0), 0u);
    EXPECT_EQ(program.readLine(),
              "station folder: " + station + " (laid out as a new station folder)");
    EXPECT_EQ(program.readLine(), "station folder: di300.ini now names the simulated devices: "
                                  "Terminal " +
                                      station + "devices/terminal, Display " + station +
                                      "devices/display");
    EXPECT_TRUE(std::filesystem::is_symlink(station + "devices/terminal"));
    const std::string ini = testing_support::readFile(station + "di300.ini");
    EXPECT_NE(ini.find("[Terminal]\r\nPort=" + station + "devices/terminal\r\n"), std::string::npos)
        << ini;
    program.closeInput();
    EXPECT_EQ(program.exitCode(), 0);
}

// An unusable --seed value gives exit code 2, distinct from the 1 of a failed script.
TEST(ProgramOptions, AWrongOptionExitsWithUsage) {
    Program program({"--headless", "--seed", "many"});
    EXPECT_EQ(program.exitCode(), 2);
}

} // namespace
