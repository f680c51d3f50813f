#pragma once

#include "TestLoop.h"
#include "framework/Exception.h"
#include "serial/PortChannel.h"

#include <deque>
#include <string>
#include <vector>

namespace testing_support {

// A port in memory: the test queues received bytes and reads back each write whole. Writes
// and purges can be made to fail as a broken port would.
class MemoryChannel : public serial::PortChannel {
public:
    // Optional: each write notes how many protocol waits came before it.
    explicit MemoryChannel(const FakeSleeper* sleeper = nullptr) : sleeper_(sleeper) {}

    bool Connected() const override { return connected; }
    int ReadText(std::string& text, int count) override {
        text.clear();
        if (count < 1)
            return 0;
        const auto taken = std::min(received.size(), static_cast<std::size_t>(count));
        text = received.substr(0, taken);
        received.erase(0, taken);
        ++reads;
        return static_cast<int>(taken);
    }
    int WriteText(const std::string& text) override {
        if (failWrites)
            throw framework::Exception("Write Error (Error: 5)");
        writes.push_back(text);
        sleepsBeforeWrite.push_back(sleeper_ ? sleeper_->sleeps.size() : 0);
        return static_cast<int>(text.size());
    }
    void PurgeBuffers(bool input, bool output) override {
        if (failPurge)
            throw framework::Exception("Purge Error (Error: 5)");
        purges.push_back({input, output});
        if (input)
            received.clear();
    }

    // Bytes as the device sent them, queued for the next read.
    void receive(const std::string& bytes) { received += bytes; }
    int pending() const { return static_cast<int>(received.size()); }
    std::string allWritten() const {
        std::string all;
        for (const auto& write : writes)
            all += write;
        return all;
    }

    bool connected = true;
    bool failWrites = false;
    bool failPurge = false;
    std::string received;
    int reads = 0;
    std::vector<std::string> writes;
    std::vector<std::size_t> sleepsBeforeWrite;
    std::vector<std::pair<bool, bool>> purges;

private:
    const FakeSleeper* sleeper_;
};

// A grading frame as the link keeps it: STX in column 1, the sequence number in 10 to 14,
// backfat in 26 to 29, loin in 34 to 37, lean in 42 to 45, ETX at the end.
inline std::string gradingFrame(const std::string& sequence, const std::string& backfat = "15.5",
                                const std::string& loin = "60.0",
                                const std::string& lean = "58.3") {
    return std::string("\x02") + "24:03:15" + sequence + " 14:07:00  " + backfat + " 01 " + loin +
           " 02 " + lean + " 1\x03";
}

} // namespace testing_support
