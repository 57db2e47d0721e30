/*
 * Tests the person frame's chart beyond its curves: the day read-out text, the today line and
 * double-critical marks, the hover tool tip, the keyboard day cursor with what screen readers
 * hear, and the export menu and files. A fixed clock sets "today" wherever the result depends on
 * it. ChartExportTest gives each export test a fresh temporary folder and a frame viewing 2005.12.
 * The export tests require that a failed export leaves the old file and no leftovers, that links
 * are written through, and that permissions are never widened.
 */
#include "EventCounter.h"
#include "FileConditions.h"
#include "FixedClock.h"
#include "PdfText.h"
#include "PersonFrame.h"
#include "core/OzmiraError.h"
#include "frame/ChartWidget.h"
#include "frame/DayReadout.h"
#include "frame/OzmiraFrameU.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Colours whose pixels are counted in rendered images to detect the today line and the
// double-critical marks.
const QColor kToday(200, 0, 200);
const QColor kDoubleCritical(160, 0, 0);

std::unique_ptr<TOzmiraFrame> Person(const QString& name, TDateTime birthday, const char* viewMonth)
{
    return PersonFrame(name, birthday, QString::fromUtf8(viewMonth));
}

// Only exact colour matches count, so blended edge pixels are missed; the tests use thresholds
// rather than exact counts.
int PixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb();
    return count;
}

// Renders at layout scale 1 onto an image the size of the chart's surface, with the chosen marks.
QImage Rendered(const TChartPicture& chart, TChartPicture::TMarks marks)
{
    QImage image(chart.Surface().size, QImage::Format_RGB32);
    QPainter painter(&image);
    chart.Render(painter, QRectF(image.rect()), 1.0, marks);
    return image;
}

TEST(DayReadout, TellsTheDayOfTheWorkedExample)
{
    const TDateTime birthday = MakeDate(2000, 1, 1);
    // The worked example's values 0.9423, 1, 0.9718 and 0.9714 round to +94%, +100%, +97% and
    // +97%.
    EXPECT_EQ(DayReadout(birthday, MakeDate(2000, 1, 8)),
              QStringLiteral("2000.01.08 星期六\n农历己卯年腊月初二\n出生后第 7 天\n"
                             "体力 +94%\n情绪 +100%\n智力 +97%\n综合 +97%"));
    // On the birthday all three curves are critical, which adds the triple-critical line.
    EXPECT_EQ(DayReadout(birthday, birthday),
              QStringLiteral("2000.01.01 星期六\n农历己卯年冬月廿五\n出生当天\n"
                             "体力 0%  临界日\n情绪 0%  临界日\n智力 0%  临界日\n综合 0%\n三重临界日"));
    // Day 24 of the example: physical crosses zero, the others are low.
    EXPECT_EQ(DayReadout(birthday, MakeDate(2000, 1, 24)).section(QLatin1Char('\n'), 3),
              QStringLiteral("体力 0%  临界日\n情绪 -90%\n智力 -95%\n综合 -62%"));
    EXPECT_EQ(DayReadout(birthday, MakeDate(1999, 12, 22)).section(QLatin1Char('\n'), 0, 2),
              QStringLiteral("1999.12.22 星期三\n农历己卯年冬月十五\n出生前 10 天"));
    // Outside the lunar table the lunar line is left out.
    EXPECT_EQ(DayReadout(MakeDate(1, 1, 1), MakeDate(1, 1, 2)).section(QLatin1Char('\n'), 0, 1),
              QStringLiteral("0001.01.02 星期二\n出生后第 1 天"));
}

TEST(ChartMarks, TodayLineOnlyWhileTheRangeHoldsTodayAndNeverOnPaper)
{
    const auto frame = Person(QStringLiteral("X"), MakeDate(1985, 6, 15), "2025.06");
    const TChartPicture& chart = frame->Chart().Picture();
    {
        // Today, 2025.06.15, lies inside the June range: the line shows with screen marks but not
        // with TMarks::None, as for paper.
        const TFixedClock clock({2025, 6, 15, 10, 0, 0, 0});
        EXPECT_GT(PixelsOf(Rendered(chart, TChartPicture::TMarks::Screen), kToday), 50);
        EXPECT_EQ(PixelsOf(Rendered(chart, TChartPicture::TMarks::None), kToday), 0);
    }
    // One day after the range, and the last hour before it, draw no today line.
    for (const TLocalTime& outside : {TLocalTime{2025, 7, 1, 0, 0, 0, 0}, TLocalTime{2025, 5, 31, 23, 0, 0, 0}}) {
        const TFixedClock clock(outside);
        EXPECT_EQ(PixelsOf(Rendered(chart, TChartPicture::TMarks::Screen), kToday), 0) << outside.month;
    }
}

TEST(ChartMarks, DoubleCriticalDaysOnScreenOnly)
{
    // 2000.01.01 is critical for all three cycles of a person born that day.
    const auto frame = Person(QStringLiteral("X"), MakeDate(2000, 1, 1), "2000.01");
    EXPECT_GT(PixelsOf(Rendered(frame->Chart().Picture(), TChartPicture::TMarks::Screen), kDoubleCritical), 10);
    EXPECT_EQ(PixelsOf(Rendered(frame->Chart().Picture(), TChartPicture::TMarks::None), kDoubleCritical), 0);
}

TEST(DayReadoutOnHover, FollowsThePointerWithoutRepaintingTheChart)
{
    const TFixedClock clock({2025, 6, 15, 10, 0, 0, 0});
    const auto frame = Person(QStringLiteral("X"), MakeDate(1985, 6, 15), "2025.06");
    auto* months = frame->findChild<QSpinBox*>(QStringLiteral("updown"));
    months->setValue(100);
    // Setting 100 and pressing Up gives 101 months from 2025.06, which is why the last day read is
    // at most 2033.11.01.
    QTest::keyClick(months, Qt::Key_Up); // 101 months
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QApplication::processEvents();
    TChartWidget& chart = frame->Chart();
    // Counts the chart's paint events; hovering must change only the tool tip.
    TEventCounter paints(QEvent::Paint);
    chart.installEventFilter(&paints);

    QStringList texts;
    const int y = chart.height() / 2;
    for (int x = 150; x < chart.width() - 10; x += 7) {
        const QPoint pos(x, y);
        QHelpEvent help(QEvent::ToolTip, pos, frame->mapToGlobal(pos));
        QApplication::sendEvent(frame.get(), &help);
        QTest::mouseMove(frame.get(), pos);
        QApplication::processEvents();
        // Records a text only when it changes, so each entry is a new day.
        if (QToolTip::isVisible() && (texts.isEmpty() || texts.back() != QToolTip::text()))
            texts << QToolTip::text();
    }
    EXPECT_EQ(paints.count, 0);
    EXPECT_GT(texts.size(), 50); // a new day every few pixels
    QStringList days;
    for (const QString& text : texts)
        days << text.left(10);
    // yyyy.mm.dd dates sort as strings in date order.
    EXPECT_TRUE(std::is_sorted(days.begin(), days.end())) << days.join(QLatin1Char(' ')).toStdString();
    EXPECT_GE(days.front(), QStringLiteral("2025.06.01"));
    EXPECT_LE(days.back(), QStringLiteral("2033.11.01"));

    // Over the settings panel there is none.
    const QPoint panel(10, 10);
    QHelpEvent help(QEvent::ToolTip, panel, frame->mapToGlobal(panel));
    QApplication::sendEvent(frame.get(), &help);
    // Waits, because the tool tip hides with a delay.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

// The chart by keyboard: the arrows, Home and End move a day cursor that
// shows the day's read-out, and screen readers hear it; the menu key and
// Shift+F10 open the chart's menu.
TEST(ChartKeyboard, ADayCursorAndTheMenu)
{
    const TFixedClock clock({2025, 6, 15, 10, 0, 0, 0});
    const auto frame = Person(QStringLiteral("X"), MakeDate(1985, 6, 15), "2025.06");
    frame->show();
    QApplication::setActiveWindow(frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    TChartWidget& chart = frame->Chart();
    // The chart needs keyboard focus for the arrow keys to reach it.
    chart.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(chart.hasFocus());
    QApplication::processEvents();
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&chart);
    EXPECT_EQ(spoken->role(), QAccessible::Chart);
    EXPECT_TRUE(spoken->text(QAccessible::Name).contains(QStringLiteral("X")));
    EXPECT_TRUE(spoken->text(QAccessible::Name).contains(QStringLiteral("2025.06.01~2025.06.30")));

    // The cursor starts at today, the 15th. Right at the last day and Left at the first day stay
    // put.
    const struct {
        Qt::Key key;
        const char* day;
    } steps[] = {{Qt::Key_Right, "2025.06.15"}, {Qt::Key_Right, "2025.06.16"}, {Qt::Key_Left, "2025.06.15"},
                 {Qt::Key_End, "2025.06.30"},   {Qt::Key_Right, "2025.06.30"}, {Qt::Key_Home, "2025.06.01"},
                 {Qt::Key_Left, "2025.06.01"}};
    for (const auto& step : steps) {
        QTest::keyClick(&chart, step.key);
        EXPECT_TRUE(QToolTip::isVisible()) << step.day;
        EXPECT_TRUE(QToolTip::text().startsWith(QLatin1String(step.day))) << QToolTip::text().toStdString();
        EXPECT_TRUE(spoken->text(QAccessible::Description).startsWith(QLatin1String(step.day)))
            << spoken->text(QAccessible::Description).toStdString();
    }
    EXPECT_EQ(QToolTip::text(), chart.Picture().Readout(MakeDate(2025, 6, 1))); // as hovering shows it
    QTest::keyClick(&chart, Qt::Key_Escape);
    // Escape removes the cursor, so the description no longer starts with a date.
    EXPECT_FALSE(spoken->text(QAccessible::Description).startsWith(QLatin1String("2025")));

    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        QString opened;
        // Polls for the popup from a timer so that a menu running its own event loop is still seen
        // and closed.
        QTimer watcher;
        watcher.setInterval(20);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = popup->objectName();
                popup->close();
            }
        });
        watcher.start();
        QTest::keyClick(&chart, key, modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 1000)) << key;
        EXPECT_EQ(opened, "mnuExport");
    }
}

class ChartExportTest : public ::testing::Test {
protected:
    ChartExportTest()
        : m_clock({2025, 6, 15, 10, 0, 0, 0})
        , frame(Person(QStringLiteral("张三"), MakeDate(1985, 6, 15), "2005.12"))
    {
    }
    QString Path(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)); }
    QStringList Entries() const { return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden); }

private:
    TFixedClock m_clock;
    QTemporaryDir m_folder;

protected:
    std::unique_ptr<TOzmiraFrame> frame;
};

TEST_F(ChartExportTest, EachFormatReadsBack)
{
    // Scale 2 gives an image twice the widget's size.
    frame->Output().SaveImage(Path("chart.png"), 2);
    const QImage png(Path("chart.png"));
    EXPECT_EQ(png.size(), frame->Chart().size() * 2);

    frame->Output().SaveImage(Path("chart.svg"), 1.5);
    QFile svgFile(Path("chart.svg"));
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    QXmlStreamReader svg(&svgFile);
    bool root = false;
    while (!svg.atEnd())
        if (svg.readNext() == QXmlStreamReader::StartElement && svg.name() == QLatin1String("svg"))
            root = true;
    EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    EXPECT_TRUE(root);

    frame->Output().SavePrintedPage(Path("page.pdf"));
    EXPECT_TRUE(
        PdfText(Path("page.pdf")).contains(QStringLiteral("姓名:张三生日:1985.06.15查看日期:2005.12.01~2005.12.31")));

    frame->Output().SaveValues(Path("values.csv"));
    QFile csv(Path("values.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll().toStdString(),
              ValuesCsv(MakeDate(1985, 6, 15), MakeDate(2005, 12, 1), MakeDate(2005, 12, 31)));

    // Exactly the four exports remain, with no temporary files left over.
    EXPECT_EQ(Entries().size(), 4) << Entries().join(QLatin1Char(' ')).toStdString(); // nothing left over
}

TEST_F(ChartExportTest, AFailedExportLeavesTheOldFile)
{
    for (const char* name : {"page.pdf", "chart.gif"}) {
        QFile old(Path(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Makes composing the printed page throw, so the PDF export fails midway. It is reset before
    // the next exports.
    TChartOutput::SetPrintComposeFault([] { throw TOzmiraError("fault while composing"); });
    EXPECT_THROW(frame->Output().SavePrintedPage(Path("page.pdf")), TOzmiraError);
    TChartOutput::SetPrintComposeFault({});
    // A .gif path and a path in a missing folder must both throw without touching anything.
    EXPECT_THROW(frame->Output().SaveImage(Path("chart.gif"), 2), TOzmiraError);
    EXPECT_THROW(frame->Output().SaveImage(Path("missing/chart.png"), 2), TOzmiraError);
    for (const char* name : {"page.pdf", "chart.gif"}) {
        QFile old(Path(name));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old") << name;
    }
    // Only the two old files remain.
    EXPECT_EQ(Entries().size(), 2) << Entries().join(QLatin1Char(' ')).toStdString();
}

// Every format follows the one rule: on a full disk the export fails and the
// old file stays; a link is written through; what the user could not write
// is not replaced, and no file gets wider permissions than it had.
TEST_F(ChartExportTest, EveryFormatFollowsTheSameRules)
{
    const std::pair<const char*, std::function<void(const QString&)>> formats[] = {
        {"png", [&](const QString& path) { frame->Output().SaveImage(path, 2); }},
        {"svg", [&](const QString& path) { frame->Output().SaveImage(path, 2); }},
        {"pdf", [&](const QString& path) { frame->Output().SavePrintedPage(path); }},
        {"csv", [&](const QString& path) { frame->Output().SaveValues(path); }},
    };
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Removes the file first, so that the new file is created with the given mode.
    const auto write = [](const QString& path, const QByteArray& bytes, mode_t mode) {
        QFile::remove(path);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ::chmod(QFile::encodeName(path).constData(), mode);
    };
    ::chmod(QFile::encodeName(QFileInfo(Path("x")).absolutePath()).constData(), 0777);
    for (const auto& [suffix, save] : formats) {
        SCOPED_TRACE(suffix);
        const QString file = Path("export.") + QLatin1String(suffix);
        write(file, "old", 0600);
        // No room at all, and room for only 100 bytes, make the write fail at its start and
        // partway.
        for (rlim_t room : {rlim_t(0), rlim_t(100)}) {
            const TNoRoomForFiles full(room);
            EXPECT_THROW(save(file), TOzmiraError) << "room " << room;
        }
        EXPECT_EQ(read(file), "old");
        // The old file is the only entry: nothing partial is left beside it.
        EXPECT_EQ(Entries(), QStringList{QFileInfo(file).fileName()}) << Entries().join(QLatin1Char(' ')).toStdString();

        save(file);
        EXPECT_GT(read(file).size(), 3);
        struct stat info { };
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        // The new content keeps mode 0600.
        EXPECT_EQ(info.st_mode & 0777, 0600u); // kept, never widened

        const QString link = Path("link.") + QLatin1String(suffix);
        ASSERT_TRUE(QFile::link(file, link));
        write(file, "old", 0600);
        // Saving through the link must leave it a link and write the target.
        save(link);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_GT(read(file).size(), 3);
        QFile::remove(link);

        // Only root can switch to an ordinary user; the root-owned 0644 file must then refuse the
        // write and stay unchanged.
        if (::geteuid() == 0) {
            write(file, "root's", 0644);
            {
                const TOrdinaryUser user;
                EXPECT_THROW(save(file), TOzmiraError);
            }
            EXPECT_EQ(read(file), "root's");
        }
        QFile::remove(file);
    }
}

// Printing into a file, the print dialog offers a file named after the
// chart, never a bare folder.
TEST_F(ChartExportTest, ThePrintDialogOffersAFileNamedAfterTheChart)
{
    frame->show();
    QString offered;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (const auto* file = modal->findChild<QLineEdit*>(QStringLiteral("filename")))
                offered = file->text();
            modal->close();
        }
    });
    watcher.start();
    QTest::mouseClick(frame->findChild<QToolButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
    // The offered path is "name-month.pdf" inside a folder that exists.
    EXPECT_TRUE(offered.endsWith(QStringLiteral("/张三-2005.12.pdf"))) << offered.toStdString();
    EXPECT_TRUE(QFileInfo(QFileInfo(offered).absolutePath()).isDir()) << offered.toStdString();
}

TEST_F(ChartExportTest, TheMenuCopiesTheChart)
{
    const std::unique_ptr<QMenu> menu = frame->ExportMenu();
    // The first action copies, followed by a separator and three exports.
    ASSERT_EQ(menu->actions().size(), 5); // copy, a separator, three exports
    menu->actions().front()->trigger();
    // The copied image is twice the chart widget's size.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), frame->Chart().size() * 2);
}

} // namespace
