/*
 * Tests the person frame: its defaults, the curves its chart holds for a birthday and a viewed
 * month, the month spinner at and past its limits, how a malformed month is reported, visibility,
 * which edits redraw, focus on presses and how the wheel is handled. The fixture holds a fixed
 * clock for the whole test and swaps in an error presenter that collects each caption and message
 * instead of showing them. It puts the previous presenter back when the test ends. Frames come
 * from PersonFrame, given a name, a birthday and a view month. Tests read the results through
 * State() and Chart(), and find child widgets by their object names.
 */
#include "FixedClock.h"
#include "PersonFrame.h"
#include "common/ErrorReport.h"
#include "core/Biorhythm.h"
#include "core/OzmiraError.h"
#include "frame/ChartWidget.h"
#include "frame/OzmiraFrameU.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

class OzmiraFrameTest : public ::testing::Test {
protected:
    OzmiraFrameTest()
        : m_clock({2025, 6, 15, 10, 0, 0, 0})
    {
        // Each report lands in captions and errors, where a test can check it. The presenter that
        // was set before is kept so the destructor can restore it, and later tests then report as
        // before.
        m_previousPresenter = SetErrorPresenter([this](const QString& caption, const QString& message) {
            captions << caption;
            errors << message;
        });
    }
    ~OzmiraFrameTest() override { SetErrorPresenter(m_previousPresenter); }

    // Turns the UTF-8 literals into QStrings; PersonFrame builds the frame and fills it for that
    // month.
    static std::unique_ptr<TOzmiraFrame> Person(const char* name, TDateTime birthday, const char* viewMonth)
    {
        return PersonFrame(QString::fromUtf8(name), birthday, QString::fromUtf8(viewMonth));
    }

    // Looks the spinner up by its object name and yields null if no child of that name exists.
    static QSpinBox* Spinner(TOzmiraFrame& frame) { return frame.findChild<QSpinBox*>(QStringLiteral("updown")); }

    QStringList captions;
    QStringList errors;

private:
    // Lives as long as the fixture, so every date taken as today during a test is 2025.06.15
    // 10:00. The expected default birthday of 2005.06.15 is twenty years before that moment.
    TFixedClock m_clock;
    TErrorPresenter m_previousPresenter;
};

TEST_F(OzmiraFrameTest, CreateGivesTheDefaultsAndNoCurves)
{
    TOzmiraFrame frame;
    EXPECT_EQ(frame.State().birthday, MakeDate(2005, 6, 15));
    EXPECT_EQ(frame.State().months, 1);
    EXPECT_TRUE(frame.State().viewMonth.isEmpty());
    EXPECT_TRUE(frame.State().name.isEmpty());
    EXPECT_EQ(frame.State().rangeStart, 0);
    EXPECT_EQ(frame.State().rangeLast, 0);
    for (int i = 0; i < kCurveCount; ++i)
        EXPECT_EQ(frame.Chart().Series(i).Count(), 0u);
    const auto* picker = frame.findChild<QDateEdit*>(QStringLiteral("edtBirthday"));
    EXPECT_EQ(picker->minimumDate(), QDate(1, 1, 1));
    EXPECT_EQ(picker->maximumDate(), QDate(9999, 12, 31));
    EXPECT_EQ(picker->displayFormat(), QStringLiteral("yyyy.MM.dd"));
}

// Born 2000.01.01 and viewing 2000.01: the range holds 31 days, yet each series has 32 points. The
// last point, index 31, has an empty label and x = 32, so the curves run one day past rangeLast.
// Index 7 is day 8, hence the label "8".
TEST_F(OzmiraFrameTest, WorkedExampleReadsBackFromTheChart)
{
    const auto frame = Person("X", MakeDate(2000, 1, 1), "2000.01");
    EXPECT_EQ(frame->State().rangeStart, MakeDate(2000, 1, 1));
    EXPECT_EQ(frame->State().rangeLast, MakeDate(2000, 1, 31));
    EXPECT_EQ(frame->State().name, "X");
    const TChartPicture& chart = frame->Chart().Picture();
    for (int s = 0; s < kCurveCount; ++s)
        ASSERT_EQ(chart.Series(s).Count(), 32u);
    EXPECT_EQ(chart.Label(chart.Series(0).labels[7]), "8");
    EXPECT_EQ(chart.Label(chart.Series(0).labels[31]), "");
    EXPECT_NEAR(chart.Series(0).ys[7], 0.9423, 5e-5);
    EXPECT_NEAR(chart.Series(1).ys[7], 1.0, 5e-5);
    EXPECT_NEAR(chart.Series(2).ys[28], -0.8146, 5e-5);
    EXPECT_NEAR(chart.Series(3).ys[31], 0.3563, 5e-5);
    EXPECT_EQ(chart.Series(3).xs[31], 32.0);
}

TEST_F(OzmiraFrameTest, SpinnerPushedPastItsLimits)
{
    const auto frame = Person("X", MakeDate(1990, 1, 1), "2024.01");
    QSpinBox* spinner = Spinner(*frame);
    // 100 is the spinner's top; the pushes below go past it.
    spinner->setValue(100);

    QTest::keyClick(spinner, Qt::Key_Up);
    EXPECT_EQ(spinner->value(), 100);
    // Up at the top leaves the spinner at 100 but widens the range to 101 months. Each series then
    // holds one point per day from 2024.01.01 to the day before that month, plus one.
    EXPECT_EQ(frame->State().rangeLast, AddMonths(MakeDate(2024, 1, 1), 101) - 1);
    EXPECT_EQ(frame->Chart().Series(0).Count(),
              static_cast<std::size_t>(AddMonths(MakeDate(2024, 1, 1), 101) - MakeDate(2024, 1, 1) + 1));

    spinner->setValue(1);
    QTest::keyClick(spinner, Qt::Key_Down); // to 0: one point a series
    EXPECT_EQ(spinner->value(), 0);
    EXPECT_EQ(frame->Chart().Series(2).Count(), 1u);
    EXPECT_EQ(frame->State().rangeLast, MakeDate(2023, 12, 31));

    // From 0, Down acts as -1 month: rangeLast steps back to 2023.11.30, before the range's start,
    // and no series keeps any point.
    QTest::keyClick(spinner, Qt::Key_Down); // -1: everything empty
    EXPECT_EQ(spinner->value(), 0);
    for (int s = 0; s < kCurveCount; ++s)
        EXPECT_EQ(frame->Chart().Series(s).Count(), 0u);
    EXPECT_EQ(frame->State().rangeLast, MakeDate(2023, 11, 30));

    // Recomputing with the spinner's own value, 0, brings back the single point per series.
    RefreshFrame(*frame, QStringLiteral("2024.01")); // the spinner's own position again
    EXPECT_EQ(frame->Chart().Series(0).Count(), 1u);

    // A page step stops at the limit, and goes one past only from it.
    spinner->setValue(95);
    // From 95, one page step stops at 100; only the next step from 100 reaches 101 months.
    QTest::keyClick(spinner, Qt::Key_PageUp);
    EXPECT_EQ(spinner->value(), 100);
    EXPECT_EQ(frame->State().rangeLast, AddMonths(MakeDate(2024, 1, 1), 100) - 1);
    QTest::keyClick(spinner, Qt::Key_PageUp);
    EXPECT_EQ(frame->State().rangeLast, AddMonths(MakeDate(2024, 1, 1), 101) - 1);
    spinner->setValue(5);
    QTest::keyClick(spinner, Qt::Key_PageDown);
    EXPECT_EQ(frame->State().rangeLast, MakeDate(2023, 12, 31)); // 0 months
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(OzmiraFrameTest, MalformedViewMonthChangesNothing)
{
    const auto frame = Person("X", MakeDate(2000, 1, 1), "2000.01");
    const TChartPicture& chart = frame->Chart().Picture();
    const std::vector<double> before = chart.Series(3).ys;

    try {
        // The year part "20x0" is not a number, so the refresh throws and no curve is recomputed.
        RefreshFrame(*frame, QStringLiteral("20x0.02"));
        ADD_FAILURE() << "no exception";
    } catch (const TOzmiraError& error) {
        EXPECT_STREQ(error.what(), "'20x0' is not a valid integer value");
    }
    EXPECT_EQ(frame->State().viewMonth, "20x0.02"); // kept, so later triggers fail alike
    EXPECT_EQ(chart.Series(3).ys, before);
    EXPECT_EQ(frame->State().rangeStart, MakeDate(2000, 1, 1));

    // A user's trigger reports through the application's error report.
    QTest::keyClick(Spinner(*frame), Qt::Key_Up);
    // A key press on the spinner recomputes with the kept bad month. The same message then goes
    // through the presenter instead of escaping as an exception.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "'20x0' is not a valid integer value");
    EXPECT_EQ(captions[0], "Ozmira V3.0 [support@ozmira.example]");
    EXPECT_EQ(chart.Series(3).ys, before);
}

TEST_F(OzmiraFrameTest, VisibilityFollowsTheActiveFlags)
{
    const auto frame = Person("X", MakeDate(2000, 1, 1), "2000.01");
    EXPECT_TRUE(frame->isVisible());
    const QByteArray month = QByteArrayLiteral("2000.02");
    // The byte array outlives the call, so the string_view passed in stays valid. With all four
    // flags off, the frame hides.
    frame->Refresh({false, false, false, false}, QStringLiteral("2000.02"), std::string_view(month));
    EXPECT_FALSE(frame->isVisible());
    // February 2000 has 29 days, and one more point past the range makes 30.
    EXPECT_EQ(frame->Chart().Series(0).Count(), 30u); // computed all the same
    frame->Refresh({false, false, true, false}, QStringLiteral("2000.02"), std::string_view(month));
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(OzmiraFrameTest, BirthdayPickedByTheUserRedraws)
{
    const auto frame = Person("X", MakeDate(2000, 1, 1), "2000.01");
    auto* picker = frame->findChild<QDateEdit*>(QStringLiteral("edtBirthday"));
    picker->setFocus();
    picker->setSelectedSection(QDateTimeEdit::YearSection);
    // The year section is selected so that Up changes the year, not the day.
    QTest::keyClick(picker, Qt::Key_Up); // 2001.01.01: after the range, all flat
    EXPECT_EQ(frame->State().birthday, MakeDate(2001, 1, 1));
    for (double y : frame->Chart().Series(3).ys)
        EXPECT_EQ(y, 0.0);
}

TEST_F(OzmiraFrameTest, EditingTheNameDoesNotRedraw)
{
    const auto frame = Person("X", MakeDate(2000, 1, 1), "2000.01");
    // An empty picture blanks the chart. Any recompute would fill it again, so empty series prove
    // that no redraw happened.
    frame->Chart().Show(TChartPicture()); // a redraw would show curves again
    auto* name = frame->findChild<QLineEdit*>(QStringLiteral("edtName"));
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, "Y");
    EXPECT_EQ(frame->State().name, "XY");
    EXPECT_EQ(frame->Chart().Series(0).Count(), 0u);
}

// A name too long for the field shows its start, as typed names begin.
TEST_F(OzmiraFrameTest, ALongNameShowsItsStart)
{
    const auto frame = Person("Alexander Maximilian", MakeDate(2000, 1, 1), "2000.01");
    frame->show();
    const auto* name = frame->findChild<QLineEdit*>(QStringLiteral("edtName"));
    EXPECT_EQ(name->cursorPosition(), 0); // the field scrolls to its cursor
}

TEST_F(OzmiraFrameTest, PressingTheFrameOrAPanelLabelTakesTheFocus)
{
    const auto frame = Person("X", MakeDate(2000, 1, 1), "2000.01");
    frame->show();
    // The frame must be the active window for hasFocus() to report true after a click.
    QApplication::setActiveWindow(frame.get());
    auto* name = frame->findChild<QLineEdit*>(QStringLiteral("edtName"));
    for (const char* label : {"lblBirthDay", "lblName", "Label1"}) {
        name->setFocus();
        ASSERT_TRUE(name->hasFocus());
        QTest::mouseClick(frame->findChild<QLabel*>(QString::fromLatin1(label)), Qt::LeftButton);
        EXPECT_TRUE(frame->hasFocus()) << label;
    }
    name->setFocus();
    QTest::mouseClick(frame.get(), Qt::LeftButton, {}, QPoint(300, 150)); // on the chart, which passes it on
    EXPECT_TRUE(frame->hasFocus());
}

TEST_F(OzmiraFrameTest, WheelChangesOnlyTheFocusedControl)
{
    const auto frame = Person("X", MakeDate(2000, 1, 1), "2000.01");
    frame->show();
    QApplication::setActiveWindow(frame.get());
    frame->setFocus(); // as after a press on the frame
    QSpinBox* spinner = Spinner(*frame);
    // Sends one notch of upward scroll (angle delta 120) at a point inside the widget and returns
    // whether it was accepted. Not accepted means the event goes on to the parent.
    const auto wheelUp = [](QWidget* target) {
        QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(wheelUp(spinner)); // left to the page beneath
    EXPECT_EQ(spinner->value(), 1);
    auto* picker = frame->findChild<QDateEdit*>(QStringLiteral("edtBirthday"));
    EXPECT_FALSE(wheelUp(picker));
    EXPECT_EQ(frame->State().birthday, MakeDate(2000, 1, 1));

    spinner->setFocus();
    // Once the spinner has focus, the wheel steps it from 1 to 2 months, and the chart grows to 31
    // + 29 + 1 = 61 points.
    wheelUp(spinner);
    EXPECT_EQ(spinner->value(), 2);
    EXPECT_EQ(frame->Chart().Series(0).Count(), 32u + 29u); // January and February 2000
}

// A picture for reviewers: the frame as it shows on screen.
TEST_F(OzmiraFrameTest, PictureOfTheFrame)
{
    QDir().mkpath(QStringLiteral(OZMIRA_PICTURE_DIR));
    const auto oneMonth = Person("张三", MakeDate(1985, 6, 15), "2025.06");
    EXPECT_TRUE(oneMonth->grab().save(QStringLiteral(OZMIRA_PICTURE_DIR "/frame-1-month.png")));
    const auto many = Person("李四", MakeDate(1985, 6, 15), "2025.06");
    // 100 is the spinner's top, so the Up press after it is what reaches 101 months.
    Spinner(*many)->setValue(101 - 1);
    QTest::keyClick(Spinner(*many), Qt::Key_Up);
    EXPECT_TRUE(many->grab().save(QStringLiteral(OZMIRA_PICTURE_DIR "/frame-101-months.png")));
}

} // namespace
