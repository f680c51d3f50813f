#pragma once

// A station fixture that keeps the error reports for the test to check instead of showing them,
// and the instrument's grading frame the summary tests feed it.

#include "StationFixture.h"
#include "framework/ErrorReport.h"

#include <cstdio>
#include <string>
#include <vector>

namespace app_test {

class ReportingStationFixture : public StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        framework::setErrorReporter(
            [this](const std::string& message) { errors.push_back(message); });
    }
    void TearDown() override {
        framework::setErrorReporter(nullptr);
        StationFixture::TearDown();
    }

    std::vector<std::string> errors;
};

// A frame of the instrument on 24:03:15 with this sequence number and lean %.
inline std::string gradingFrame(int sequence, const char* lean) {
    char text[64];
    std::snprintf(text, sizeof text, "\x02%s%5d 14:07:00  12.3 01 45.6 02 %s 1\x03", "24:03:15",
                  sequence, lean);
    return text;
}

} // namespace app_test
