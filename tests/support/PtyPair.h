#pragma once

#include <chrono>
#include <string>

namespace testing_support {

// A pseudo-terminal pair: the station opens slavePath() as its serial device, the test plays
// the device on the master side.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }

    void writeMaster(const std::string& bytes);
    // Reads from the master until `count` bytes came or the limit passed; returns what came.
    std::string readMaster(std::size_t count,
                           std::chrono::milliseconds limit = std::chrono::seconds(2));
    // Everything that arrives within the quiet period.
    std::string drainMaster(std::chrono::milliseconds quiet = std::chrono::milliseconds(100));
    // Hangs up the device side (the far end disappears).
    void closeMaster();

private:
    int master_ = -1;
    int slaveKeepAlive_ = -1;
    std::string slavePath_;
};

} // namespace testing_support
