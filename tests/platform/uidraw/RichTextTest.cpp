/*
 * Checks the parser that turns tagged label text into lines of runs, each run with a font size,
 * and the Plain form that drops the tags and keeps the text. The second argument of Parse is the
 * size outside size tags.
 */
#include "platform/uidraw/RichText.h"

#include <gtest/gtest.h>

#include "support/CaseName.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

TEST(RichText, SizeTagsSetTheSizeOfTheirRunsAndLineBreaksSplitLines) {
    // The joining screen's count.
    auto lines = RichText::Parse("<size=60>7 / 30</size>\nJoining", 48);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].runs.size(), 1u);
    EXPECT_EQ(lines[0].runs[0].text, "7 / 30");
    EXPECT_FLOAT_EQ(lines[0].runs[0].size, 60);
    EXPECT_FLOAT_EQ(lines[0].size, 60);
    // The tag closed before the line break, so this line is back at the 48 passed to Parse.
    EXPECT_EQ(lines[1].runs[0].text, "Joining");
    EXPECT_FLOAT_EQ(lines[1].runs[0].size, 48);
}

TEST(RichText, AStoresPriceLineKeepsItsFigureLargeAndTheTagLinesSmall) {
    // The size tag opens on the first line but has no text there, so that line stays at 64. The
    // open size then carries across both breaks.
    auto lines = RichText::Parse("250<size=22>\nOr\nWatch Ad Video to unlock</size>", 64);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FLOAT_EQ(lines[0].size, 64);
    EXPECT_EQ(lines[0].runs[0].text, "250");
    EXPECT_FLOAT_EQ(lines[1].size, 22);
    EXPECT_FLOAT_EQ(lines[2].size, 22);
    EXPECT_EQ(RichText::Plain("250<size=22>\nOr\nWatch Ad Video to unlock</size>"),
              "250\nOr\nWatch Ad Video to unlock");
}

struct TagCase {
    const char* name;
    const char* text;
    const char* plain;
};

class RichTextTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(RichTextTags, TagsNeverShowAndPlainTextStaysAsWritten) {
    EXPECT_EQ(RichText::Plain(GetParam().text), GetParam().plain);
}

// Tags go even when unclosed, unmatched or given a bad value, while brackets that form no tag
// stay. The spaces around a removed tag remain, so "stray </size> close" keeps two.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTags,
    ::testing::Values(TagCase{"NestedSizes", "<size=80><size=40>a</size>b</size>c", "abc"},
                      TagCase{"ColourAndBold", "<color=#ff0000>red</color> <b>bold</b>", "red bold"},
                      TagCase{"UnclosedTag", "an unclosed <size=30>tag", "an unclosed tag"},
                      TagCase{"StrayClosingTag", "stray </size> close", "stray  close"},
                      TagCase{"LoneAngleBrackets", "1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
                      TagCase{"BadSizeValue", "a <size=x>bad size", "a bad size"},
                      TagCase{"EmptyText", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, NestedSizesReturnToTheOuterSizeAndABadSizeKeepsTheOneInForce) {
    // Here a is 80, b 40, c 80 again and d the default 20; e stays at 20 because size 0 is
    // refused. The tag between d and e still ends a run, hence five.
    auto lines = RichText::Parse("<size=80>a<size=40>b</size>c</size>d<size=0>e", 20);
    ASSERT_EQ(lines.size(), 1u);
    const auto& runs = lines[0].runs;
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_FLOAT_EQ(runs[0].size, 80);
    EXPECT_FLOAT_EQ(runs[1].size, 40);
    EXPECT_FLOAT_EQ(runs[2].size, 80);
    EXPECT_FLOAT_EQ(runs[3].size, 20);
    EXPECT_FLOAT_EQ(runs[4].size, 20);
}

}  // namespace
}  // namespace scramble
