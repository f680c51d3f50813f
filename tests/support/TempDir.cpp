/*
 * Creates a uniquely named folder under the system temporary folder for one test. It tries random
 * names until `create_directory` makes a new one, and removes the folder with everything in it on
 * destruction. It also reads and writes whole files in binary.
 */
#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testing_support {

// A folder name no other test has taken; creating it is the check (mkdtemp is POSIX only).
TempDir::TempDir() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 generator(seed());
    // `sizeof kLetters` counts the terminating NUL, so for 36 letters it is 37. The highest index
    // picked is 37 - 2 = 35, the last letter.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "station-test-";
        for (int i = 0; i < 6; ++i)
            name += kLetters[pick(generator)];
        const auto folder = base / name;
        // Returns false when the folder already exists, so a name taken by another test is
        // skipped. After 100 taken names the constructor throws.
        if (std::filesystem::create_directory(folder)) {
            path_ = folder.generic_string() + "/";
            return;
        }
    }
    throw std::runtime_error("no free name for a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Gives the owner full rights first, so `remove_all` can enter folders a test made read-only.
    // Errors are ignored, so a destructor never throws.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace testing_support
