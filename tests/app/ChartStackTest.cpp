// The chart stack at sizes where only the rows in view can have frames.
#include "FixedClock.h"
#include "app/Mainu.h"
#include "common/ErrorReport.h"
#include "frame/ChartWidget.h"
#include "frame/OzmiraFrameU.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstring>
#include <memory>

namespace {

// Builds count lines of the form name=date, each ended by CRLF. Row 5000, for example, gives 1950
// from 5000 % 50 = 0, month 9 from 5000 % 12 = 8, and day 17 from 5000 % 28 = 16, so
// P5000=1950.9.17. The reserve is only a size guess.
QString Persons(int count)
{
    QString text;
    text.reserve(count * 24);
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("P%1=19%2.%3.%4\r\n").arg(i).arg(50 + i % 50).arg(1 + i % 12).arg(1 + i % 28);
    return text;
}

class ChartStackTest : public ::testing::Test {
protected:
    // With the clock held at 2025-06-15, the default view month is 2025.06 and the printed range
    // is 2025.06.01~2025.06.30.
    ChartStackTest()
        : m_clock({2025, 6, 15, 14, 7, 9, 0})
    {
        // Errors go into the list instead of a box. The old presenter comes back in the
        // destructor, after the window is gone, so errors raised while closing are still caught.
        m_previousPresenter = SetErrorPresenter([this](const QString&, const QString& message) { errors << message; });
        window = std::make_unique<TfmLifeCircle>();
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    ~ChartStackTest() override
    {
        window.reset();
        SetErrorPresenter(m_previousPresenter);
    }

    TChartStack& Stack() const { return window->Frames(); }
    // The frames the stack has made for rows at the moment: each is named
    // after its row; the spare ones it keeps hidden have no name.
    std::size_t FramesMade() const
    {
        std::size_t made = 0;
        for (const TOzmiraFrame* frame : window->findChildren<TOzmiraFrame*>())
            made += frame->objectName().startsWith(QLatin1String("OzmiraFrame"));
        return made;
    }
    QScrollArea* Area() const { return window->findChild<QScrollArea*>(QStringLiteral("scrollContainer")); }
    QScrollBar* Bar() const { return Area()->verticalScrollBar(); }
    void ScrollTo(int position)
    {
        Bar()->setValue(position);
        QApplication::processEvents();
    }
    // The frame the user sees at a row, found as a test finds any control.
    TOzmiraFrame* Shown(std::size_t row) const
    {
        // This is nullptr whenever the row has no frame at the moment.
        return window->findChild<TOzmiraFrame*>(QStringLiteral("OzmiraFrame%1").arg(row));
    }
    void TypeInto(QLineEdit* edit, const QString& text)
    {
        // Selecting first makes the keys replace the text rather than add to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void TypePersons(const QString& text)
    {
        TypeInto(window->findChild<QComboBox*>(QStringLiteral("cbxPersons"))->lineEdit(), text);
    }

    QStringList errors;
    std::unique_ptr<TfmLifeCircle> window;

private:
    TFixedClock m_clock;
    TErrorPresenter m_previousPresenter;
};

TEST_F(ChartStackTest, OnlyTheRowsInViewHaveFrames)
{
    window->ShowPersons(Persons(10000));
    ASSERT_EQ(Stack().size(), 10000u);
    EXPECT_LE(FramesMade(), 8u);
    // Rows lie 174 pixels apart and the last one is 202 tall, so the range is 9999 * 174 + 202
    // less the viewport's height.
    EXPECT_EQ(Bar()->maximum(), 9999 * 174 + 202 - Area()->viewport()->height());

    // 5000 * 174 = 870000 puts row 5000 at the top of the view.
    ScrollTo(5000 * 174);
    EXPECT_LE(FramesMade(), 8u);
    EXPECT_EQ(Shown(0), nullptr);
    TOzmiraFrame* frame = Shown(5000);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->pos(), QPoint(2, 5000 * 174));
    EXPECT_EQ(frame->mapTo(Area()->viewport(), QPoint(0, 0)), QPoint(2, 0));
    EXPECT_EQ(frame->State().name, "P5000");
    EXPECT_EQ(frame->State().birthday, MakeDate(1950, 9, 17));
    EXPECT_EQ(frame->Chart().Series(0).Count(), 31u);

    // The lower frame lies over the upper one's last 28 pixels, whichever
    // of the two was made first.
    ScrollTo(4990 * 174);
    // Point (150, 10) lies within the top 28 pixels of row 4991, which is 202 - 174, where it
    // covers row 4990.
    const QPoint overlap = Shown(4991)->mapTo(window.get(), QPoint(150, 10));
    QWidget* hit = window->childAt(overlap);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(Shown(4991)->isAncestorOf(hit));
    EXPECT_TRUE(errors.isEmpty());
}

// Tab goes down the stack through frames made and reused in any order,
// bringing each control into view.
TEST_F(ChartStackTest, TabGoesDownTheStack)
{
    window->ShowPersons(Persons(200));
    ScrollTo(100 * 174);
    ScrollTo(0); // the frames of rows 0 to 3 are now reused ones
    Shown(0)->findChild<QDateEdit*>(QStringLiteral("edtBirthday"))->setFocus(Qt::TabFocusReason);
    // Walks up from the focused widget to its frame and reads the row from the number after
    // "OzmiraFrame". It gives -1 when the focus is outside every frame.
    const auto focusedRow = [] {
        for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
            if (auto* frame = qobject_cast<TOzmiraFrame*>(widget))
                return frame->objectName().mid(int(std::strlen("OzmiraFrame"))).toInt();
        return -1;
    };
    int row = 0;
    // Each Tab may keep the row or go down by exactly one row. A skipped row or a step back fails
    // at once.
    for (int press = 0; press < 200 && row < 12; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const int now = focusedRow();
        ASSERT_TRUE(now == row || now == row + 1) << "from row " << row << " to " << now;
        row = now;
    }
    ASSERT_EQ(row, 12);
    EXPECT_TRUE(Shown(12)->findChild<QDateEdit*>(QStringLiteral("edtBirthday"))->hasFocus());
    // The frame's top lies inside the viewport, so reaching row 12 scrolled it into view.
    const int top = Shown(12)->mapTo(Area()->viewport(), QPoint(0, 0)).y();
    EXPECT_GE(top, 0);
    EXPECT_LT(top, Area()->viewport()->height());
}

TEST_F(ChartStackTest, EditsAndFocusSurviveScrollingFarAway)
{
    window->ShowPersons(Persons(10000));
    TOzmiraFrame* frame = Stack().Frame(2);
    auto* picker = frame->findChild<QDateEdit*>(QStringLiteral("edtBirthday"));
    picker->setDate(QDate(1977, 7, 7)); // as the user's typing ends
    frame->findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("改过的名字"));
    auto* months = frame->findChild<QSpinBox*>(QStringLiteral("updown"));
    months->setValue(100);
    months->setFocus();
    QTest::keyClick(months, Qt::Key_Up); // 101 months drawn, the spinner stays at 100
    const TFrameState edited = frame->State();
    ASSERT_EQ(edited.rangeLast, MakeDate(2033, 10, 31));
    // The state and the curve are kept to compare after the frame has been given up and made
    // again.
    const std::vector<double> curve = frame->Chart().Series(3).ys;

    // The frame of row 1 holds the focus: it stays while it is out of view.
    QPointer<QLineEdit> typing = Stack().Frame(1)->findChild<QLineEdit*>(QStringLiteral("edtName"));
    typing->setFocus();
    TypeInto(typing, QStringLiteral("Typing"));
    ScrollTo(Bar()->maximum());
    ScrollTo(7000 * 174);
    ASSERT_FALSE(typing.isNull());
    EXPECT_TRUE(typing->hasFocus());
    EXPECT_EQ(typing->text(), "Typing");
    EXPECT_EQ(Shown(2), nullptr);
    // One frame more than the eight is allowed, for the focused frame that is kept out of view.
    EXPECT_LE(FramesMade(), 9u);

    ScrollTo(0);
    TOzmiraFrame* again = Shown(2);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->State().name, "改过的名字");
    EXPECT_EQ(again->State().birthday, MakeDate(1977, 7, 7));
    EXPECT_EQ(again->State().months, 100);
    EXPECT_EQ(again->State().rangeLast, edited.rangeLast);
    EXPECT_EQ(again->Chart().Series(3).ys, curve);
    // The edit that still has the focus sits inside row 1's frame once more.
    EXPECT_EQ(typing->parentWidget()->parentWidget(), Shown(1));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ChartStackTest, PrintsAFrameFarDownTheStack)
{
    window->ShowPersons(Persons(10000));
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("page.pdf")));
    // Row 9000 is far from view and is printed through Frame(9000).
    Stack().Frame(9000)->Output().Print(printer);

    QProcess process;
    process.start(QStringLiteral("pdftotext"), {printer.outputFileName(), QStringLiteral("-")});
    // Needs pdftotext on the path to read the PDF back.
    ASSERT_TRUE(process.waitForFinished(30000));
    QString text = QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    // NFKC folds full-width punctuation and removing the whitespace joins the text. Row 9000 gives
    // 1950 from 9000 % 50 = 0, month 1 from 9000 % 12 = 0, and day 13 from 9000 % 28 = 12.
    EXPECT_TRUE(text.contains(QStringLiteral("姓名:P9000生日:1950.01.13查看日期:2025.06.01~2025.06.30")))
        << text.toStdString();
}

TEST_F(ChartStackTest, TheCountCutsALargeStackBack)
{
    window->ShowPersons(Persons(10000));
    ScrollTo(Bar()->maximum());
    TypePersons(QStringLiteral("3"));
    ASSERT_EQ(Stack().size(), 3u);
    // Three rows make 2 * 174 + 202 = 550 pixels, which gives no range when the viewport is
    // taller.
    EXPECT_EQ(Bar()->maximum(), std::max(0, 2 * 174 + 202 - Area()->viewport()->height()));
    EXPECT_EQ(Shown(9999), nullptr);
    for (std::size_t row = 0; row < 3; ++row)
        EXPECT_EQ(Stack().Frame(row)->State().name, QStringLiteral("P%1").arg(row));
    TypePersons(QStringLiteral("4"));
    // A new fourth row does not bring back P3. It gets the default birthday, twenty years before
    // the fixed date.
    EXPECT_EQ(Stack().Frame(3)->State().birthday, MakeDate(2005, 6, 15)); // a default frame
    EXPECT_TRUE(errors.isEmpty());
}

// The refresh stops at the first frame that cannot be drawn, as it does for
// a short stack: that frame keeps the view month, the ones after it do not.
TEST_F(ChartStackTest, ARefreshErrorIsReportedOnce)
{
    window->ShowPersons(Persons(5000));
    ScrollTo(2500 * 174);
    QLineEdit* viewMonth = window->findChild<QComboBox*>(QStringLiteral("cbxViewMonth"))->lineEdit();
    // A month that is not a number makes the refresh fail at frame 0.
    TypeInto(viewMonth, QStringLiteral("x"));
    auto* lines = window->findChild<QListWidget*>(QStringLiteral("lstLines"));
    lines->item(1)->setCheckState(Qt::Unchecked);
    // After both changes there is still only one error in the list.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "'x' is not a valid integer value");
    EXPECT_EQ(Stack().Frame(0)->State().viewMonth, "x");
    EXPECT_FALSE(Stack().Frame(0)->State().active[1]);
    EXPECT_EQ(Stack().Frame(1)->State().viewMonth, "2025.06");
    // The frame in view, far past frame 0, keeps the old month and its series 1.
    EXPECT_EQ(Shown(2500)->State().viewMonth, "2025.06");
    EXPECT_TRUE(Shown(2500)->Chart().Series(1).active);
}

// Taller than a widget may be: the contents follow the view.
TEST_F(ChartStackTest, AStackTallerThanAWidget)
{
    // 119999 * 174 is about 20.9 million pixels, more than Qt's largest widget height of 16777215.
    window->ShowPersons(Persons(120000));
    ASSERT_EQ(Bar()->maximum(), 119999 * 174 + 202 - Area()->viewport()->height());
    for (int row : {119999, 60000, 3}) {
        // The last row's top cannot reach the top of the view, so the scroll is held at the
        // maximum.
        ScrollTo(std::min(Bar()->maximum(), row * 174));
        TOzmiraFrame* frame = Shown(static_cast<std::size_t>(row));
        ASSERT_NE(frame, nullptr) << row;
        EXPECT_TRUE(frame->isVisible());
        // A frame's place in the viewport is its row times 174, less the scroll value.
        EXPECT_EQ(frame->mapTo(Area()->viewport(), QPoint(0, 0)).y(), row * 174 - Bar()->value()) << row;
        EXPECT_EQ(frame->State().name, QStringLiteral("P%1").arg(row));
    }
    EXPECT_EQ(Stack().Frame(3)->pos(), QPoint(2, 3 * 174)); // back at the top, the contents start at row 0
}

// Run by the next test in a process of its own with little address space.
TEST_F(ChartStackTest, OutOfMemoryChild)
{
    if (qEnvironmentVariable("OZMIRA_OUT_OF_MEMORY_CHILD") != QStringLiteral("1"))
        GTEST_SKIP() << "runs only inside ARefusedListLosesNothing";
    window->ShowPersons(QStringLiteral("A=1980.01.01\r\nB=1990.02.02\r\n"));
    // The huge text is built before the limit, so only ShowPersons meets it.
    const QString huge = Persons(4'000'000);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
    QFile status(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch size
        = QRegularExpression(QStringLiteral("VmSize:\\s*(\\d+) kB")).match(QString::fromLatin1(status.readAll()));
    ASSERT_TRUE(size.hasMatch());
    rlimit tight = old;
    // The limit is the current VmSize plus 300 MiB, turned from kB into bytes. For example, 500000
    // kB gives (500000 + 307200) * 1024 bytes.
    tight.rlim_cur = (size.captured(1).toULongLong() + 300 * 1024) * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    RunHandler([&] { window->ShowPersons(huge); });
    // The old limit comes back before any assertion can end the test with the address space still
    // tight.
    ASSERT_EQ(setrlimit(RLIMIT_AS, &old), 0);

    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "内存不足, 操作没有完成");
    // The refused list leaves the earlier two persons in place.
    ASSERT_EQ(Stack().size(), 2u);
    EXPECT_EQ(Stack().Frame(1)->State().name, "B");
    // The stack still grows after the failure.
    TypePersons(QStringLiteral("3"));
    EXPECT_EQ(Stack().size(), 3u);
}

TEST(ChartStackMemoryTest, ARefusedListLosesNothing)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#else
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OZMIRA_OUT_OF_MEMORY_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Runs this same test program again, limited to the child test, with the variable that lets
    // that test run.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ChartStackTest.OutOfMemoryChild")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A skipped child also exits with 0. Only this line shows that the test really ran and passed.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
#endif
}

} // namespace
