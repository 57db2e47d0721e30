#include "FixedClock.h"
#include "PersonEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(PersonEntry, NameIsBeforeTheFirstEqualsSign)
{
    const auto entry = SplitPersonEntry("a=b=c");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "a");
    EXPECT_EQ(entry->value, "b=c");
    EXPECT_FALSE(PersonBirthday("a=b=c"));

    const auto unnamed = SplitPersonEntry("=1980.1.1");
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->name, "");
    EXPECT_EQ(PersonBirthday("=1980.1.1"), MakeDate(1980, 1, 1));

    EXPECT_FALSE(SplitPersonEntry("1980.1.1"));
    EXPECT_FALSE(PersonBirthday("1980.1.1"));
    EXPECT_FALSE(PersonBirthday("张三="));
    EXPECT_EQ(PersonBirthday("张 三=1980. 5. 3"), MakeDate(1980, 5, 3));
}

TEST(PersonEntry, TwoDigitYearFollowsTheClock)
{
    const TFixedClock clock({2025, 1, 1, 0, 0, 0, 0});
    EXPECT_EQ(PersonBirthday("x=74.5.3"), MakeDate(2074, 5, 3));
}

struct TSplitCase {
    const char* name;
    std::string text;
    Lines lines;
};

TEST(PersonListText, SplitsAtEveryKindOfBreak)
{
    const TSplitCase cases[] = {
        {"crlf", "A=1980.01.01\r\nB=abc\r\n", {"A=1980.01.01", "B=abc"}},
        {"lf", "A=1980.01.01\nB=abc\n", {"A=1980.01.01", "B=abc"}},
        {"cr", "A=1980.01.01\rB=abc\r", {"A=1980.01.01", "B=abc"}},
        {"no final break", "A=1\r\nB=2", {"A=1", "B=2"}},
        {"single entry", "A=1980.01.01", {"A=1980.01.01"}},
        {"empty", "", {}},
        {"one break only", "\r\n", {""}},
        {"empty lines between", "A\r\n\r\n\nB\r\r", {"A", "", "", "B", ""}},
        {"lf cr is two breaks", "A\n\rB", {"A", "", "B"}},
        {"nul ends the text", std::string("A\r\nB\0C\r\n", 8), {"A", "B"}},
        {"nul first", std::string("\0A", 2), {}},
    };
    for (const TSplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitPersonListText(c.text), c.lines);
    }
}

TEST(PersonListText, JoinEndsEveryLineAndSplitsBack)
{
    const Lines lines{"A=1980.01.01", "", "B=abc", "张三=1990. 1. 2"};
    const std::string text = JoinPersonListText(lines);
    EXPECT_EQ(text, "A=1980.01.01\r\n\r\nB=abc\r\n张三=1990. 1. 2\r\n");
    EXPECT_EQ(SplitPersonListText(text), lines);
    EXPECT_EQ(JoinPersonListText({}), "");

    const Lines parsed = SplitPersonListText("A=1980.01.01\r\nB=abc\r\n");
    int valid = 0;
    for (const std::string& line : parsed)
        valid += PersonBirthday(line).has_value();
    EXPECT_EQ(valid, 1);
}

} // namespace
