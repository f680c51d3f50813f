#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace devicesim {

// A pseudo-terminal that plays a serial device: the station opens slavePath() as its port, the
// simulator speaks on the master side. The slave side stays open here for the whole run, so the
// station can open and close it as often as it likes without a hang-up and the path stays the
// same. The line is raw: nothing is echoed, translated or buffered by lines.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }

    // True while bytes written to the line wait for the station to read them.
    bool stationHasUnread() const;

    // Everything waiting from the station now; never blocks.
    std::string readAvailable();
    // Writes all bytes, waiting at most `limit` for room; throws framework::Exception when the
    // station does not take them in time.
    void write(std::string_view bytes,
               std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

// A symbolic link at `linkPath` naming `target`, removed again when this object goes, if it
// still names the target. An existing symbolic link at the path is replaced; any other file is
// left alone and refused.
class DeviceLink {
public:
    DeviceLink(std::string linkPath, const std::string& target);
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    const std::string& path() const { return linkPath_; }

private:
    std::string linkPath_;
    std::string target_;
};

} // namespace devicesim
