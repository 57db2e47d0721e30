/*
 * Runs the built program as a separate process and checks what it prints, the files it writes and
 * its exit status. A run exits with 0 on success, 1 when output or the surroundings fail, and 2
 * for a usage error, each failure leaving a single line on standard error. RunOzmira strips the
 * display variables and sets a private runtime folder and Chinese texts, so every run sees what a
 * script would. A few runs go through /bin/sh instead, to close standard output or to pass bytes
 * that are no text. Outputs are checked against ValuesCsv, the PNG's size, an XML reader over the
 * SVG and PdfText over the PDF.
 */
#include "FileConditions.h"
#include "PdfText.h"
#include "RunProgram.h"
#include "core/Biorhythm.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// The program as a script runs it: no display, no platform chosen.
TRun RunOzmira(const QStringList& arguments, const QString& outputFile = {})
{
    // Starts from the caller's environment and removes each variable that could point the program
    // at a display or a chosen platform.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // The folder exists for the whole of RunProgram, which returns the finished run's status and
    // output.
    const QTemporaryDir runtime; // a session's private folder, as a desktop gives one
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("zh_CN:zh")); // the program's own texts
    return RunProgram(QStringLiteral(OZMIRA_PROGRAM), arguments, environment, outputFile);
}

TEST(CommandLine, ValuesAsATableAndAsCsv)
{
    const TRun table = RunOzmira(
        {QStringLiteral("--values"), QStringLiteral("2000.1.1"), QStringLiteral("--from"), QStringLiteral("2000.01")});
    ASSERT_EQ(table.status, 0) << table.err.toStdString();
    const QStringList lines = table.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 32); // a header and the 31 days of January
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("日期")));
    // simplified() collapses the column padding to single spaces, so the birthday row is compared
    // word by word: day 0, every value at 0%.
    EXPECT_EQ(lines[1].simplified(), QStringLiteral("2000.01.01 星期六 0 0% 0% 0% 0% 体力 情绪 智力"));
    EXPECT_EQ(lines[8].simplified(), QStringLiteral("2000.01.08 星期六 7 +94% +100% +97% +97%"));

    // 101 months from 2024.02 ends on 2032.06.30, the day before AddMonths(start, 101); the CSV
    // must equal ValuesCsv over that span, with nothing on standard error.
    const TRun csv = RunOzmira({QStringLiteral("--values"), QStringLiteral("1980.5.3"), QStringLiteral("--from"),
                                QStringLiteral("2024.02"), QStringLiteral("--months"), QStringLiteral("101"),
                                QStringLiteral("--csv")});
    ASSERT_EQ(csv.status, 0) << csv.err.toStdString();
    const TDateTime start = MakeDate(2024, 2, 1);
    EXPECT_EQ(csv.out.toStdString(), ValuesCsv(MakeDate(1980, 5, 3), start, AddMonths(start, 101) - 1));
    EXPECT_TRUE(csv.err.isEmpty()) << csv.err.toStdString();
}

TEST(CommandLine, ChartsWrittenWithoutADisplay)
{
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("chart.png"));
    const QString svg = folder.filePath(QStringLiteral("chart.svg"));
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    // Every export here charts the same birthday from 2005.12, one month long as the PDF's range
    // shows.
    const QStringList person{QStringLiteral("1985.6.15"), QStringLiteral("--from"), QStringLiteral("2005.12")};
    ASSERT_EQ(
        RunOzmira(QStringList{QStringLiteral("--export"), png, QStringLiteral("--scale"), QStringLiteral("3")} + person)
            .status,
        0);
    // --scale 3 multiplies both sides of the 599 by 202 chart, giving 1797 by 606.
    EXPECT_EQ(QImage(png).size(), QSize(599 * 3, 202 * 3));
    ASSERT_EQ(RunOzmira(QStringList{QStringLiteral("--export"), svg} + person).status, 0);
    QFile svgFile(svg);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&svgFile);
    // Reading to the end makes the reader go over the whole file, so hasError tells whether the
    // SVG is well-formed XML.
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError());

    const TRun page = RunOzmira(
        QStringList{QStringLiteral("--export"), pdf, QStringLiteral("--name"), QStringLiteral("X")} + person);
    ASSERT_EQ(page.status, 0) << page.err.toStdString();
    // The expected text has no spaces between the fields; it must appear as one run in the text
    // taken from the PDF.
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("姓名:X生日:1985.06.15查看日期:2005.12.01~2005.12.31")));
}

TEST(CommandLine, HelpVersionAndUsageErrors)
{
    const TRun help = RunOzmira({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--values")));
    const TRun version = RunOzmira({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    // The version line is the whole output, its newline included.
    EXPECT_EQ(version.out, QStringLiteral("Ozmira 3.0\n"));

    // Each list is wrong in one way: a bad date or month, a missing or out-of-range value, an
    // extra or unknown argument, an unsupported suffix, or an option that does not fit the action.
    const QList<QStringList> wrong{
        {QStringLiteral("--values"), QStringLiteral("1980.13.1")},
        {QStringLiteral("--values")},
        {QStringLiteral("--values"), QStringLiteral("1980.1.1"), QStringLiteral("--months"), QStringLiteral("0")},
        {QStringLiteral("--values"), QStringLiteral("1980.1.1"), QStringLiteral("--months"), QStringLiteral("x")},
        {QStringLiteral("--values"), QStringLiteral("1980.1.1"), QStringLiteral("--from"), QStringLiteral("2024.13")},
        {QStringLiteral("--values"), QStringLiteral("1980.1.1"), QStringLiteral("--from"), QStringLiteral("abcd.01")},
        {QStringLiteral("--values"), QStringLiteral("1980.1.1"), QStringLiteral("extra")},
        {QStringLiteral("--values"), QStringLiteral("1980.1.1"), QStringLiteral("--frob")},
        {QStringLiteral("--export"), QStringLiteral("chart.gif"), QStringLiteral("1980.1.1")},
        {QStringLiteral("--export"), QStringLiteral("chart.png")},
        {QStringLiteral("--export"), QStringLiteral("chart.png"), QStringLiteral("1980.1.1"), QStringLiteral("--csv")},
        {QStringLiteral("--frob")},
    };
    for (const QStringList& arguments : wrong) {
        const TRun run = RunOzmira(arguments);
        const std::string shown = arguments.join(QLatin1Char(' ')).toStdString();
        // A usage error exits with 2, writes nothing to standard output, and writes exactly one
        // line to standard error, prefixed with the program name.
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_TRUE(run.out.isEmpty()) << shown;
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << shown << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("ozmira: "))) << shown;
    }
}

// What scripts and terminals meet: full devices, no display, values that
// look like options, names that are no text, the last month of the calendar.
TEST(CommandLine, OddRunsEndAsTheySay)
{
    // /dev/full opens but fails every write, so the version and help texts cannot be printed; the
    // program must notice it and exit with 1 and a one-line message.
    for (const QString& action : {QStringLiteral("--version"), QStringLiteral("--help")}) {
        const TRun full = RunOzmira({action}, QStringLiteral("/dev/full"));
        EXPECT_EQ(full.status, 1) << action.toStdString();
        EXPECT_EQ(full.err.count(QLatin1Char('\n')), 1) << full.err.toStdString();
    }

    // A closed standard output is one that cannot be written, not another file.
    const TRun closed = RunProgram(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --values 1985.6.15 >&-"), QStringLiteral(OZMIRA_PROGRAM)},
        QProcessEnvironment::systemEnvironment());
    // The shell closes standard output with >&- and execs the program, passed as $0; the message
    // must carry the system's EBADF text, showing the write went to the closed descriptor.
    EXPECT_EQ(closed.status, 1);
    EXPECT_TRUE(closed.err.contains(QString::fromLocal8Bit(std::strerror(EBADF)))) << closed.err.toStdString();

    // With no arguments the program would open its window; with no display it exits with 1 and one
    // line that names --values and --export.
    const TRun window = RunOzmira({});
    EXPECT_EQ(window.status, 1);
    EXPECT_EQ(window.err.count(QLatin1Char('\n')), 1) << window.err.toStdString();
    EXPECT_TRUE(window.err.contains(QStringLiteral("--values")) && window.err.contains(QStringLiteral("--export")))
        << window.err.toStdString();

    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("chart.png"));
    // -platform as the --name value, with the view month at the calendar's end: the export must
    // still succeed and write a readable picture.
    const TRun hostile
        = RunOzmira({QStringLiteral("--export"), png, QStringLiteral("1985.6.15"), QStringLiteral("--name"),
                     QStringLiteral("-platform"), QStringLiteral("--from"), QStringLiteral("9999.12")});
    EXPECT_EQ(hostile.status, 0) << hostile.err.toStdString();
    EXPECT_FALSE(QImage(png).isNull());

    const TRun lastMonth = RunOzmira({QStringLiteral("--values"), QStringLiteral("1985.6.15"), QStringLiteral("--from"),
                                      QStringLiteral("9999.12"), QStringLiteral("--months"), QStringLiteral("101")});
    EXPECT_EQ(lastMonth.status, 0) << lastMonth.err.toStdString();
    // trimmed drops the final newline, so the last part of the split is the last row, which must
    // be the calendar's last day.
    EXPECT_TRUE(lastMonth.out.trimmed().split(QLatin1Char('\n')).last().startsWith(QStringLiteral("9999.12.31")));

    // A name that is no UTF-8 would be read as another file's name.
    const TRun notText
        = RunProgram(QStringLiteral("/bin/sh"),
                     {QStringLiteral("-c"),
                      QStringLiteral("cd \"$1\" && exec \"$0\" --export \"$(printf 'bad\\377\\376.png')\" 1985.6.15"),
                      QStringLiteral(OZMIRA_PROGRAM), folder.path()},
                     QProcessEnvironment::systemEnvironment());
    // The program must refuse with 2, print the name with its bytes escaped, and leave the folder
    // holding only the chart.png written earlier.
    EXPECT_EQ(notText.status, 2) << notText.err.toStdString();
    EXPECT_TRUE(notText.err.contains(QStringLiteral("bad\\xFF\\xFE.png"))) << notText.err.toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("chart.png")});
}

// On a full disk every format fails loudly and the old chart stays.
TEST(CommandLine, AFullDiskKeepsTheOldChart)
{
    // Each format is written in a fresh folder over a file that already holds a known text.
    for (const char* suffix : {"png", "svg", "pdf"}) {
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("chart.") + QLatin1String(suffix));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old chart");
        old.close();
        TRun run;
        {
            // The limit lasts only for this block, so the reads below run without it.
            const TNoRoomForFiles full(1024); // the program inherits the limit
            run = RunOzmira({QStringLiteral("--export"), path, QStringLiteral("1985.6.15"), QStringLiteral("--months"),
                             QStringLiteral("12")});
        }
        // The export must exit with 1 and a prefixed message, and the old text must remain.
        EXPECT_EQ(run.status, 1) << suffix << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("ozmira: "))) << run.err.toStdString();
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("the old chart")) << suffix;
        old.close();
        // Hidden files are counted too, so a partly written temporary file left beside the chart
        // would show here.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no leftover beside it";
    }
}

} // namespace
