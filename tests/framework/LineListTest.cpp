/*
 * Tests splitting text into lines at CR LF, LF or a lone CR, and joining lines back with CR LF
 * after each one.
 */
#include "framework/LineList.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

class SplitLines : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLines, ReadsEveryLineEnd) {
    EXPECT_EQ(framework::splitLines(GetParam().text), GetParam().lines);
}

// A final line end adds no empty line, so "\r\n" alone is one empty line. LF followed by CR counts
// as two ends, which leaves an empty line between them. Each case's name becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, SplitLines,
    testing::Values(SplitCase{"empty", "", {}}, SplitCase{"crlf", "a\r\nb\r\n", {"a", "b"}},
                    SplitCase{"lf", "a\nb\n", {"a", "b"}}, SplitCase{"cr", "a\rb\r", {"a", "b"}},
                    SplitCase{"noFinalBreak", "a\r\nb", {"a", "b"}},
                    SplitCase{"blankLines", "\r\n\r\nx\r\n", {"", "", "x"}},
                    SplitCase{"mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
                    SplitCase{"lfcrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
                    SplitCase{"onlyBreak", "\r\n", {""}}),
    [](const auto& info) { return info.param.name; });

TEST(JoinLines, EndsEveryLineWithCrLf) {
    EXPECT_EQ(framework::joinLinesCrLf({}), "");
    // The last line gets CR LF too, and an empty list joins to an empty string.
    EXPECT_EQ(framework::joinLinesCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

} // namespace
