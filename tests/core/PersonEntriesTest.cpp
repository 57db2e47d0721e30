/*
 * Checks the parsing of "name=birthday" person lines and of the list text that holds them.
 * SplitPersonEntry splits at the first '=', PersonBirthday also requires a valid date, and a
 * two-digit year is resolved against a fixed clock. The list text is split at CR, LF or CRLF, in
 * both char and UTF-16, and JoinPersonListText must split back to the same lines. PersonLineParts
 * and ForEachPerson are checked on valid and invalid lines.
 */
#include "core/PersonEntries.h"
#include "FixedClock.h"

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
    // The value "b=c" is no date, so there is no birthday.
    EXPECT_FALSE(PersonBirthday("a=b=c"));

    const auto unnamed = SplitPersonEntry("=1980.1.1");
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->name, "");
    // An empty name is allowed as long as the date is valid.
    EXPECT_EQ(PersonBirthday("=1980.1.1"), MakeDate(1980, 1, 1));

    EXPECT_FALSE(SplitPersonEntry("1980.1.1"));
    EXPECT_FALSE(PersonBirthday("1980.1.1"));
    // An empty value gives no birthday.
    EXPECT_FALSE(PersonBirthday("张三="));
    // Spaces in the name are kept, and spaces inside the date are accepted.
    EXPECT_EQ(PersonBirthday("张 三=1980. 5. 3"), MakeDate(1980, 5, 3));
}

TEST(PersonEntry, TwoDigitYearFollowsTheClock)
{
    // With the clock in 2025, the two-digit year 74 reads as 2074, not 1974.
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
    // CRLF, LF and CR each end one line, while LF followed by CR is two breaks. A final break adds
    // no empty line, but a lone "\r\n" gives one empty line. A NUL ends the text.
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
        // The same rule over UTF-16, as the dialog reads its text.
        std::u16string wide(c.text.begin(), c.text.end()); // the cases are ASCII
        std::vector<std::u16string> wideLines;
        for (const std::string& line : c.lines)
            wideLines.emplace_back(line.begin(), line.end());
        EXPECT_EQ(SplitPersonListText(std::u16string_view(wide)), wideLines);
    }
}

TEST(PersonListText, TheGridsCellsAndTheListsPersons)
{
    const struct {
        std::u16string_view line;
        std::u16string_view name;
        std::u16string_view value;
    } cells[] = {{u"A=1980.01.01", u"A", u"1980.01.01"},
                 {u"a=b=c", u"a", u"b=c"},
                 {u"=x", u"", u"x"},
                 {u"no equals", u"", u"no equals"},
                 {u"", u"", u""}};
    for (const auto& c : cells) {
        // Without an '=' the whole line is the value and the name is empty, so every line yields
        // parts.
        const TBasicPersonEntry<char16_t> parts = PersonLineParts(c.line);
        EXPECT_EQ(parts.name, c.name);
        EXPECT_EQ(parts.value, c.value);
    }

    std::vector<std::pair<std::string, TDateTime>> persons;
    // Only lines with a valid birthday reach the callback, and the count says how many did: 3 of
    // these 5.
    const std::size_t count
        = ForEachPerson({"A=1980.01.01", "B=abc", "no equals", "=1981.2.3", "张三=1990. 1. 2"},
                        [&](std::string_view name, TDateTime birthday) { persons.emplace_back(name, birthday); });
    EXPECT_EQ(count, 3u);
    ASSERT_EQ(persons.size(), 3u);
    EXPECT_EQ(persons[0].first, "A");
    EXPECT_EQ(persons[1].first, "");
    EXPECT_EQ(persons[1].second, MakeDate(1981, 2, 3));
    EXPECT_EQ(persons[2].first, "张三");
}

TEST(PersonListText, JoinEndsEveryLineAndSplitsBack)
{
    const Lines lines{"A=1980.01.01", "", "B=abc", "张三=1990. 1. 2"};
    const std::string text = JoinPersonListText(lines);
    // Every line, the last included, gets CRLF, which is why splitting gives back exactly the same
    // lines.
    EXPECT_EQ(text, "A=1980.01.01\r\n\r\nB=abc\r\n张三=1990. 1. 2\r\n");
    EXPECT_EQ(SplitPersonListText(text), lines);
    EXPECT_EQ(JoinPersonListText({}), "");

    const Lines parsed = SplitPersonListText("A=1980.01.01\r\nB=abc\r\n");
    int valid = 0;
    for (const std::string& line : parsed)
        valid += PersonBirthday(line).has_value();
    // Only the first line has a valid date.
    EXPECT_EQ(valid, 1);
}

} // namespace
