#pragma once

#include <chrono>
#include <string>

namespace devicesim_test {

// The station's end of a simulated device: opens the device path as the station's port would
// (raw, non-blocking) and speaks the station's part by hand.
class StationSide {
public:
    explicit StationSide(const std::string& devicePath);
    ~StationSide();
    StationSide(const StationSide&) = delete;
    StationSide& operator=(const StationSide&) = delete;

    void write(const std::string& bytes);
    // Reads until `count` bytes came or the limit passed; returns what came.
    std::string read(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(2));
    // Everything that arrives until the line stays quiet for `quiet`.
    std::string drain(std::chrono::milliseconds quiet = std::chrono::milliseconds(200));

private:
    int fd_ = -1;
};

} // namespace devicesim_test
