/*
 * Tests printing a person's frame to a PDF file: the page's text, the information line, the page
 * layout arithmetic, and a failure while composing. The fixture holds a fixed clock and a printer
 * that writes a portrait PDF into a temporary folder. Its destructor clears the compose fault
 * hook, so a fault set by one test never reaches the next. PdfText reads the text back from the
 * written file for the checks.
 */
#include "FixedClock.h"
#include "PdfText.h"
#include "PersonFrame.h"
#include "core/OzmiraError.h"
#include "frame/OzmiraFrameU.h"

#include <QDir>
#include <QGuiApplication>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PrintChartTest : public ::testing::Test {
protected:
    PrintChartTest()
        : m_clock({2025, 6, 15, 10, 0, 0, 0})
    {
        // Orientation is set here so each test can check that printing hands it back unchanged.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PdfPath());
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    ~PrintChartTest() override { TChartOutput::SetPrintComposeFault({}); }

    QString PdfPath() const { return m_folder.filePath(QStringLiteral("page.pdf")); }

    static std::unique_ptr<TOzmiraFrame> Person(const QString& name, TDateTime birthday, const char* viewMonth)
    {
        return PersonFrame(name, birthday, QString::fromUtf8(viewMonth));
    }

    QPrinter printer{QPrinter::HighResolution};

private:
    TFixedClock m_clock;
    QTemporaryDir m_folder;
};

TEST_F(PrintChartTest, PageOfTheWorkedExample)
{
    const auto frame = Person(QStringLiteral("X"), MakeDate(1985, 6, 15), "2005.12");
    frame->Output().Print(printer);

    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait); // handed back
    EXPECT_EQ(printer.docName(), "Ozmira");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const QString text = PdfText(PdfPath());
    // The information line pads its fields with blanks. The text read back from the PDF has no
    // blanks, so the check below joins the fields directly.
    EXPECT_EQ(frame->Output().InformationLine(), "姓名:X     生日:1985.06.15      查看日期:2005.12.01~2005.12.31");
    EXPECT_TRUE(text.startsWith(QStringLiteral("Ozmira姓名:X生日:1985.06.15查看日期:2005.12.01~2005.12.31")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("http://www.ozmira.example"))) << text.toStdString();
    // Kept for reviewers to look at.
    QDir().mkpath(QStringLiteral(OZMIRA_PICTURE_DIR));
    QFile::remove(QStringLiteral(OZMIRA_PICTURE_DIR "/printed-page.pdf"));
    QFile::copy(PdfPath(), QStringLiteral(OZMIRA_PICTURE_DIR "/printed-page.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("support@ozmira.example")));
}

TEST_F(PrintChartTest, ZeroMonthsAndAnEmptyName)
{
    const auto frame = Person(QString(), MakeDate(1985, 6, 15), "2005.12");
    auto* spinner = frame->findChild<QSpinBox*>(QStringLiteral("updown"));
    // Down from 1 gives 0 months, so the range's last day, 2005.11.30, falls before its first.
    QTest::keyClick(spinner, Qt::Key_Down);
    ASSERT_EQ(spinner->value(), 0);
    EXPECT_EQ(frame->Output().InformationLine(), "姓名:     生日:1985.06.15      查看日期:2005.12.01~2005.11.30");
    frame->Output().Print(printer);
    EXPECT_TRUE(PdfText(PdfPath()).contains(QStringLiteral("姓名:生日:1985.06.15查看日期:2005.12.01~2005.11.30")));
}

TEST(PrintPageGeometry, WorkedExample)
{
    // Expected values: the heading x of 390 is (980 - 200) / 2, and 389 for 201 is 389.5 cut down.
    // The chart's right edge of 932 is 980 less a margin of 24 on each side.
    const TPrintPageGeometry g = PrintPageGeometry(980, 700, 200, 40, 20);
    EXPECT_EQ(g.marginX, 24); // 24.5 to the even neighbour
    EXPECT_EQ(g.marginY, 18); // 17.5 likewise
    EXPECT_EQ(g.heading, QPoint(390, 100));
    EXPECT_EQ(g.infoLine, QPoint(24, 160));
    EXPECT_EQ(g.chart.left(), 24);
    EXPECT_EQ(g.chart.top(), 160 + 18);
    EXPECT_EQ(g.chart.right(), 932);
    EXPECT_EQ(g.chart.bottom(), 420);
    EXPECT_EQ(g.footer, QPoint(24, 682));
    EXPECT_EQ(PrintPageGeometry(980, 700, 201, 40, 20).heading.x(), 389); // halved, truncated
}

TEST_F(PrintChartTest, FailureWhileComposingPrintsNothing)
{
    const auto frame = Person(QStringLiteral("X"), MakeDate(1985, 6, 15), "2005.12");
    // The hook throws while the page is composed; Print must pass the exception out unchanged.
    TChartOutput::SetPrintComposeFault([] { throw TOzmiraError("The printer ran out of paper"); });
    try {
        frame->Output().Print(printer);
        ADD_FAILURE() << "no exception";
    } catch (const TOzmiraError& error) {
        EXPECT_STREQ(error.what(), "The printer ran out of paper"); // the failure's own message
    }
    // After the failure, the printer is not left mid-job, the orientation is restored, no busy
    // cursor remains, and no file has been written.
    EXPECT_NE(printer.printerState(), QPrinter::Active);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(QFile::exists(PdfPath())); // no page came out

    // The printer is free for the next job.
    TChartOutput::SetPrintComposeFault({});
    // With the hook cleared, the same printer prints a full page.
    frame->Output().Print(printer);
    EXPECT_TRUE(PdfText(PdfPath()).startsWith(QStringLiteral("Ozmira姓名:X")));
}

} // namespace
