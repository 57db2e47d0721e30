/*
 * Checks ParseCommandLine, which turns the raw argument bytes into a TCommandRequest. The request
 * holds the action to run, the arguments handed to the toolkit, the person file, the export's
 * values and a one-line usage error. Each test builds its arguments through Parse, which puts the
 * program name first, then compares the request's fields. The table-driven tests loop over their
 * cases and print the usage error or expected text when the action differs from the one the case
 * needs.
 */
#include "app/CommandLine.h"
#include "core/DateRules.h"

#include <gtest/gtest.h>

namespace {

// Builds the list as main receives it, the program's name first and then each argument as raw
// bytes, so each case names only what follows the program name.
TCommandRequest Parse(std::initializer_list<const char*> arguments)
{
    // The program name is passed on to the toolkit as well: every Window case below expects the
    // toolkit list to begin with it.
    QList<QByteArray> list{QByteArrayLiteral("ozmira")};
    for (const char* argument : arguments)
        list << QByteArray(argument);
    return ParseCommandLine(list);
}

// Only the toolkit's own options reach the toolkit; a file named after
// "--" is a file, whatever it looks like.
TEST(CommandLineParse, TheToolkitGetsOnlyItsOwnOptions)
{
    // Each case gives the arguments after the program name, the exact list the toolkit must
    // receive, and the expected file, or nullptr when there is none.
    const struct {
        std::initializer_list<const char*> arguments;
        QList<QByteArray> toolkit;
        const char* file;
    } cases[] = {
        {{}, {"ozmira"}, nullptr},
        {{"list.person"}, {"ozmira"}, "list.person"},
        {{"--", "-reverse"}, {"ozmira"}, "-reverse"},
        {{"--", "-platform"}, {"ozmira"}, "-platform"},
        {{"-reverse", "--", "-style"}, {"ozmira", "-reverse"}, "-style"},
        {{"-style", "fusion", "list.person"}, {"ozmira", "-style", "fusion"}, "list.person"},
        {{"-platform", "offscreen", "--", "--values"}, {"ozmira", "-platform", "offscreen"}, "--values"},
        {{"-name", "x"}, {"ozmira", "-name", "x"}, nullptr}, // the toolkit's -name, one dash
        {{"-style=fusion", "list.person"}, {"ozmira", "-style=fusion"}, "list.person"},
    };
    for (const auto& c : cases) {
        const TCommandRequest request = Parse(c.arguments);
        // Every case here must open the window; if the parse gave a usage error instead, its text
        // is printed to show why.
        ASSERT_EQ(request.action, TCommandAction::Window) << request.usageError.toStdString();
        EXPECT_EQ(request.toolkitArguments, c.toolkit);
        // The presence of a file is compared first, so its bytes are compared only when both sides
        // have one and an empty optional is never dereferenced.
        EXPECT_EQ(request.file.has_value(), c.file != nullptr);
        if (c.file && request.file) {
            EXPECT_EQ(*request.file, QByteArray(c.file));
        }
    }
}

// An option's value is taken as given, even when it looks like an option.
TEST(CommandLineParse, AValueIsNeverAnotherOption)
{
    // The --name value is -platform, which the toolkit would take as its own option; it must land
    // in request.name untouched, and the --from value after it must still be read.
    const TCommandRequest request
        = Parse({"--export", "x.png", "1985.6.15", "--name", "-platform", "--from", "2026.01"});
    ASSERT_EQ(request.action, TCommandAction::Export) << request.usageError.toStdString();
    EXPECT_EQ(request.name, QStringLiteral("-platform"));
    EXPECT_EQ(request.viewMonth, QStringLiteral("2026.01"));
    EXPECT_EQ(request.toolkitArguments, QList<QByteArray>{}); // the export hands the toolkit nothing

    // A --months value after --from: both options are consumed with their values, so months reads
    // back as 2.
    const TCommandRequest dashName = Parse({"--values", "1985.6.15", "--from", "2026.01", "--months", "2"});
    ASSERT_EQ(dashName.action, TCommandAction::Values);
    EXPECT_EQ(dashName.months, 2);
}

// Each case gives the arguments and a piece of text the usage error must contain. The match is a
// substring, so a case can pin just the quoted argument. Newlines, carriage returns and other
// control or format characters must come back escaped, keeping the message on one line.
TEST(CommandLineParse, UsageErrorsAreOneLineAndSayWhatIsWrong)
{
    const struct {
        std::initializer_list<const char*> arguments;
        const char* says;
    } cases[] = {
        {{"--name", "x"}, "--name 需要 --values 或 --export"},
        {{"--csv"}, "--csv 需要 --values 或 --export"},
        {{"--from", "2026.01"}, "--from 需要 --values 或 --export"},
        {{"--months", "3", "list.person"}, "--months 需要 --values 或 --export"},
        {{"--scale", "2"}, "--scale 需要 --values 或 --export"},
        {{"--export", "x.png", "1985.6.15", "--scale", "1e-5"}, "放大倍数须在 0.1 至 16 之间: '1e-5'"},
        {{"--export", "x.svg", "1985.6.15", "--scale", "17"}, "放大倍数须在 0.1 至 16 之间: '17'"},
        {{"--export", "a\nb.png", "1985.6.15", "--months", "0"}, "'0'"},
        {{"--export", "a\nb.gif", "1985.6.15"}, "'a\\nb.gif'"},
        {{"--values", "1985\n6.15"}, "'1985\\n6.15'"},
        {{"--values", "1985.6.15", "extra\r"}, "'extra\\r'"},
        {{"--export", "bad\xFF\xFE.png", "1985.6.15"}, "参数 'bad\\xFF\\xFE.png' 不是 UTF-8 文本"},
        {{"--frob\n"}, "未知选项 '--frob\\n'"},
        {{"--values",
          "\xC2\x9B"
          "2J\xE2\x80\xA8y\xE2\x80\xAE"},
         "'\\u009B2J\\u2028y\\u202E'"},
        // The toolkit reads a value that looks like an option as an option,
        // and takes only -style and -stylesheet with "=".
        {{"-ncols", "-testability"}, "'-testability'"},
        {{"-stylesheet", "-reverse"}, "-stylesheet 需要一个值"},
        {{"-platform", "--", "-reverse"}, "-platform 需要一个值"},
        {{"-style"}, "-style 需要一个值"},
        {{"-platform=offscreen"}, "未知选项 '-platform=offscreen'"},
        {{"--display=:77"}, "未知选项 '--display=:77'"},
        {{"-?"}, "未知选项 '-?'"},
        // A month and a count are read only in the forms the help names.
        {{"--values", "1985.6.15", "--from", "2020x01"}, "'2020x01'"},
        {{"--values", "1985.6.15", "--from", " 202.01"}, "' 202.01'"},
        {{"--values", "1985.6.15", "--from", "2020.+1"}, "'2020.+1'"},
        {{"--values", "1985.6.15", "--months", " 1"}, "' 1'"},
        {{"--values", "1985.6.15", "--months", "+1"}, "'+1'"},
    };
    for (const auto& c : cases) {
        const TCommandRequest request = Parse(c.arguments);
        // When the action is not UsageError there is no message to check, so the expected text is
        // printed instead.
        ASSERT_EQ(request.action, TCommandAction::UsageError) << c.says;
        EXPECT_TRUE(request.usageError.contains(QString::fromUtf8(c.says))) << request.usageError.toStdString();
        // Neither line break may appear anywhere in the message, even when the offending argument
        // held one.
        EXPECT_FALSE(request.usageError.contains(QLatin1Char('\n')) || request.usageError.contains(QLatin1Char('\r')))
            << request.usageError.toStdString();
    }
}

// The suffix is read from the name alone: a long name is not a wrong one.
TEST(CommandLineParse, ALongFileNameKeepsItsSuffix)
{
    // A path of over 40000 bytes: the parser must still find .png at its end and return the whole
    // path byte for byte.
    const QByteArray path = "/tmp/" + QByteArray(40000, 'a') + ".png";
    // ParseCommandLine is called directly because the path is a QByteArray and Parse takes only C
    // strings.
    const TCommandRequest request = ParseCommandLine({"ozmira", "--export", path, "1985.6.15"});
    ASSERT_EQ(request.action, TCommandAction::Export) << request.usageError.toStdString();
    EXPECT_EQ(request.exportPath.toUtf8(), path);
}

TEST(CommandLineParse, RangesReachingPastTheLastDayAreCut)
{
    // Starting at the calendar's last month, one month and 101 months must give the same range:
    // the end is cut to 9999.12.31 rather than running past it.
    for (const char* months : {"1", "101"}) {
        const TCommandRequest request = Parse({"--values", "1985.6.15", "--from", "9999.12", "--months", months});
        ASSERT_EQ(request.action, TCommandAction::Values) << request.usageError.toStdString();
        EXPECT_EQ(request.range.start, MakeDate(9999, 12, 1));
        EXPECT_EQ(request.range.last, MakeDate(9999, 12, 31));
    }
}

} // namespace
