/*
 * Checks that formatVersionText writes major.minor unpadded, up to 65535 in each part, and nothing
 * for no version, and that GetVersionText equals the build's STATION_PROJECT_VERSION_TEXT.
 */
#include "app/VersionText.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionTextTest, MajorDotMinor) {
    const struct {
        std::optional<app::ProgramVersion> version;
        const char* text;
    } cases[] = {
        {app::ProgramVersion{1, 0}, "1.0"},
        {app::ProgramVersion{2, 13}, "2.13"},
        {app::ProgramVersion{65535, 65535}, "65535.65535"},
        {std::nullopt, ""},
    };
    for (const auto& versionCase : cases)
        EXPECT_EQ(app::formatVersionText(versionCase.version), versionCase.text);
}

TEST(VersionTextTest, ProgramCarriesTheProjectVersion) {
    EXPECT_EQ(app::GetVersionText(), STATION_PROJECT_VERSION_TEXT);
}

} // namespace
