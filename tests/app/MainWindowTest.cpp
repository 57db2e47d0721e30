#include "FixedClock.h"
#include "app/Mainu.h"
#include "common/ErrorReport.h"
#include "frame/ChartWidget.h"
#include "frame/OzmiraFrameU.h"
#include "persons/PersonListFile.h"
#include "persons/PersonListU.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
        : m_clock({2025, 6, 15, 14, 7, 9, 0})
    {
        m_previousPresenter = SetErrorPresenter([this](const QString&, const QString& message) { errors << message; });
        window = std::make_unique<TfmLifeCircle>();
    }
    // Every row's frame, made where a row has none.
    std::vector<TOzmiraFrame*> AllFrames() const
    {
        std::vector<TOzmiraFrame*> frames;
        for (std::size_t row = 0; row < window->Frames().size(); ++row)
            frames.push_back(window->Frames().Frame(row));
        return frames;
    }
    ~MainWindowTest() override
    {
        window.reset();
        SetErrorPresenter(m_previousPresenter);
    }

    // Shows the window and makes it the active one, as a user's start does.
    void ShowAndActivate()
    {
        window->show();
        Activate();
    }
    void Activate()
    {
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    // Opens the person list and closes it with 关闭: the way back from the
    // program's other window activates the main window.
    void ComeBackFromPersonList()
    {
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<TfmPersonList*>(QApplication::activeModalWidget()))
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
        });
        QTest::mouseClick(Child<QToolButton>("btnPerson"), Qt::LeftButton);
    }

    // One of the program's own windows takes the activation and closes: the
    // main window is handed back the activation, as the window system does.
    void ComeBackFromOwnWindow(std::unique_ptr<QWidget> own)
    {
        own->show();
        QApplication::setActiveWindow(own.get());
        QApplication::processEvents();
        own->close();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }

    template <class T>
    T* Child(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QComboBox* Persons() const { return Child<QComboBox>("cbxPersons"); }
    QComboBox* ViewMonth() const { return Child<QComboBox>("cbxViewMonth"); }
    QListWidget* Lines() const { return Child<QListWidget>("lstLines"); }
    QScrollBar* StackScrollBar() const { return Child<QScrollArea>("scrollContainer")->verticalScrollBar(); }

    // Replaces the persons count as a user types it.
    void TypePersons(const QString& text)
    {
        QLineEdit* edit = Persons()->lineEdit();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    QStringList errors;
    std::unique_ptr<TfmLifeCircle> window;

private:
    TFixedClock m_clock;
    TErrorPresenter m_previousPresenter;
};

TEST_F(MainWindowTest, StartState)
{
    ShowAndActivate();
    TChartStack& frames = window->Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames.Frame(0)->objectName(), "OzmiraFrame0");
    EXPECT_EQ(frames.Frame(0)->pos(), QPoint(2, 0));
    EXPECT_EQ(frames.Frame(1)->objectName(), "OzmiraFrame1");
    EXPECT_EQ(frames.Frame(1)->pos(), QPoint(2, 174));
    EXPECT_EQ(frames.Frame(1)->State().viewMonth, "2025.06");
    EXPECT_EQ(frames.Frame(1)->Chart().Series(3).Count(), 31u); // June and July 1st

    QComboBox* months = ViewMonth();
    ASSERT_EQ(months->count(), 1801);
    EXPECT_EQ(months->itemText(0), "1985.06");
    EXPECT_EQ(months->itemText(480), "2025.06");
    EXPECT_EQ(months->itemText(1800), "2135.06");
    EXPECT_EQ(months->currentIndex(), 480);
    EXPECT_EQ(Persons()->currentText(), "2");
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(Lines()->item(j)->checkState(), Qt::Checked);
    EXPECT_EQ(Child<QTabWidget>("PageControl1")->currentIndex(), 0);
    EXPECT_EQ(Child<QTabWidget>("PageControl1")->tabText(1), "阴-阳历查询");
    EXPECT_EQ(window->windowTitle(), "Ozmira V3.0   [support@ozmira.example]");
    EXPECT_EQ(window->minimumSize(), QSize(640, 480));
    EXPECT_TRUE(errors.isEmpty());
}

// A window manager may show the window without activating it; the charts
// come all the same.
TEST_F(MainWindowTest, ChartsAppearEvenWithoutActivation)
{
    EXPECT_TRUE(window->Frames().empty()); // nothing before the window shows
    window->show();
    ASSERT_EQ(window->Frames().size(), 2u);
    EXPECT_TRUE(window->Frames().Frame(0)->isVisible());
}

TEST_F(MainWindowTest, PersonsCount)
{
    ShowAndActivate();
    TypePersons(QStringLiteral("25"));
    EXPECT_EQ(window->Frames().size(), 20u);
    EXPECT_EQ(Persons()->currentText(), "25");
    EXPECT_EQ(window->Frames().Frame(19)->pos(), QPoint(2, 19 * 174));

    // Not a number: nothing changes, nothing is redrawn.
    window->Frames().Frame(0)->Chart().Show(TChartPicture()); // a redraw would show curves again
    for (const QString& text : {QStringLiteral("abc"), QString(), QStringLiteral("x1"), QStringLiteral(" 3")}) {
        TypePersons(text);
        EXPECT_EQ(window->Frames().size(), 20u) << text.toStdString();
    }
    EXPECT_EQ(window->Frames().Frame(0)->Chart().Series(0).Count(), 0u);

    TypePersons(QStringLiteral("0"));
    EXPECT_TRUE(window->Frames().empty());
    TypePersons(QStringLiteral("-3"));
    EXPECT_TRUE(window->Frames().empty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainWindowTest, ShrinkingAndGrowingKeepsTheFirstPersons)
{
    ShowAndActivate();
    TypePersons(QStringLiteral("4"));
    ASSERT_EQ(window->Frames().size(), 4u);
    TOzmiraFrame* first = window->Frames().Frame(0);
    TOzmiraFrame* second = window->Frames().Frame(1);
    first->findChild<QDateEdit*>(QStringLiteral("edtBirthday"))->setDate(QDate(1970, 3, 4));
    second->findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("李四"));
    QPointer<TOzmiraFrame> third = window->Frames().Frame(2);

    TypePersons(QStringLiteral("2"));
    EXPECT_EQ(window->Frames().size(), 2u);
    EXPECT_TRUE(third.isNull()); // freed
    TypePersons(QStringLiteral("4"));
    ASSERT_EQ(window->Frames().size(), 4u);
    EXPECT_EQ(window->Frames().Frame(0), first);
    EXPECT_EQ(first->State().birthday, MakeDate(1970, 3, 4));
    EXPECT_EQ(second->State().name, "李四");
    EXPECT_EQ(window->Frames().Frame(2)->objectName(), "OzmiraFrame2");
    EXPECT_EQ(window->Frames().Frame(3)->objectName(), "OzmiraFrame3");
    EXPECT_EQ(window->Frames().Frame(3)->State().birthday, MakeDate(2005, 6, 15)); // a default frame
}

TEST_F(MainWindowTest, ShowPersonsKeepsTheValidEntries)
{
    ShowAndActivate();
    window->ShowPersons(QStringLiteral("A=1980.01.01\r\nB=abc\r\nC=1990.13.01\r\nD=2000.02.29\r\n"));
    TChartStack& frames = window->Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames.Frame(0)->State().name, "A");
    EXPECT_EQ(frames.Frame(0)->State().birthday, MakeDate(1980, 1, 1));
    EXPECT_EQ(frames.Frame(1)->State().name, "D");
    EXPECT_EQ(frames.Frame(1)->pos(), QPoint(2, 174));
    EXPECT_EQ(frames.Frame(1)->objectName(), "OzmiraFrame1");
    EXPECT_EQ(Persons()->currentText(), "2");

    window->ShowPersons(QStringLiteral("no entry\nX="));
    EXPECT_TRUE(window->Frames().empty());
}

TEST_F(MainWindowTest, ManyPersonsUntilTheNextActivation)
{
    ShowAndActivate();
    QString text;
    for (int i = 0; i < 25; ++i)
        text += QStringLiteral("P%1=1980.01.%2\r\n").arg(i).arg(i + 1);
    window->ShowPersons(text);
    ASSERT_EQ(window->Frames().size(), 25u);
    EXPECT_EQ(window->Frames().Frame(24)->pos(), QPoint(2, 4176));
    EXPECT_EQ(window->Frames().Frame(24)->State().name, "P24");
    ComeBackFromOwnWindow(
        std::make_unique<QMessageBox>(QMessageBox::Critical, "t", "m", QMessageBox::Ok, window.get()));
    EXPECT_EQ(window->Frames().size(), 25u); // an error box closing: kept
    ComeBackFromOwnWindow(std::make_unique<QPrintDialog>(window.get()));
    EXPECT_EQ(window->Frames().size(), 25u); // the print dialog closing: kept
    Activate(); // another program and back
    ASSERT_EQ(window->Frames().size(), 2u); // cut back to the count shown
    EXPECT_EQ(window->Frames().Frame(1)->State().name, "P1");
    window->ShowPersons(text);
    ComeBackFromPersonList();
    EXPECT_EQ(window->Frames().size(), 2u);
}

TEST_F(MainWindowTest, UnmarkingALineReachesEveryFrameAndLaterOnes)
{
    ShowAndActivate();
    QListWidget* lines = Lines();
    const QRect emotional = lines->visualItemRect(lines->item(1));
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, QPoint(emotional.left() + 7, emotional.center().y()));
    ASSERT_EQ(lines->item(1)->checkState(), Qt::Unchecked);
    for (TOzmiraFrame* frame : AllFrames()) {
        EXPECT_FALSE(frame->Chart().Series(1).active);
        EXPECT_TRUE(frame->Chart().Series(0).active);
    }
    TypePersons(QStringLiteral("3"));
    EXPECT_FALSE(window->Frames().Frame(2)->Chart().Series(1).active);

    for (int j : {0, 2, 3})
        lines->item(j)->setCheckState(Qt::Unchecked); // as the user's clicks do
    for (TOzmiraFrame* frame : AllFrames())
        EXPECT_FALSE(frame->isVisible());
}

TEST_F(MainWindowTest, TypedViewMonth)
{
    ShowAndActivate();
    QLineEdit* edit = ViewMonth()->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("2025.1")); // no such item yet: nothing happens
    for (TOzmiraFrame* frame : AllFrames())
        EXPECT_EQ(frame->State().viewMonth, "2025.06");
    QTest::keyClicks(edit, QStringLiteral("3")); // 2025.13 matches no item either
    EXPECT_EQ(window->Frames().Frame(0)->State().viewMonth, "2025.06");
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("1")); // 2025.11 is an item
    for (TOzmiraFrame* frame : AllFrames())
        EXPECT_EQ(frame->State().viewMonth, "2025.11");
    EXPECT_EQ(ViewMonth()->currentIndex(), 485);
    EXPECT_TRUE(errors.isEmpty());

    ViewMonth()->setCurrentIndex(0);
    ViewMonth()->activated(0); // picked from the list
    EXPECT_EQ(window->Frames().Frame(1)->State().viewMonth, "1985.06");
}

// The scroll bar shows as soon as the stack is taller than the view, and
// goes as soon as it is not, whichever way the stack changed.
TEST_F(MainWindowTest, TheScrollBarFollowsEveryChangeOfTheStack)
{
    ShowAndActivate();
    QScrollBar* bar = StackScrollBar();
    // The scroll box shows or hides its bar from its event queue.
    const auto shown = [&] {
        QApplication::processEvents();
        return bar->isVisible();
    };
    EXPECT_FALSE(shown()); // two frames fit
    TypePersons(QStringLiteral("4"));
    EXPECT_TRUE(shown());
    EXPECT_GT(bar->maximum(), 0);
    TypePersons(QStringLiteral("1"));
    EXPECT_FALSE(shown());
    window->ShowPersons(QStringLiteral("A=1980.01.01\nB=1980.01.01\nC=1980.01.01\nD=1980.01.01\n"));
    EXPECT_TRUE(shown());
    window->ShowPersons(QStringLiteral("A=1980.01.01\n"));
    EXPECT_FALSE(shown());
}

// The keyboard reaches what a click reaches: Alt+P opens the person list,
// and the print key in a frame opens that frame's print dialog.
TEST_F(MainWindowTest, KeysForThePersonListAndPrinting)
{
    ShowAndActivate();
    QString opened;
    QWindow* openedOver = nullptr;
    // Closes the next modal window to open, from inside its own loop.
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            openedOver = modal->windowHandle() ? modal->windowHandle()->transientParent() : nullptr;
            modal->close();
        }
    });
    watcher.start();
    QTest::keyClick(window.get(), Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 2000));
    EXPECT_EQ(opened, "TfmPersonList");
    EXPECT_EQ(openedOver, window->windowHandle()); // kept above the main window
    EXPECT_TRUE(Child<QToolButton>("btnPerson")->toolTip().contains(QLatin1String("Alt+P")));

    opened.clear();
    Activate(); // as the window system hands it back
    auto* name = window->Frames().Frame(1)->findChild<QLineEdit*>(QStringLiteral("edtName"));
    name->setFocus();
    ASSERT_TRUE(name->hasFocus());
    QTest::keyClick(name, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 2000));
    EXPECT_EQ(opened, "QPrintDialog");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char(' ')).toStdString();
}

// Tab reaches the curve lines and both links, and Shift+Tab goes back the
// same way; Space on a curve line turns it off and on.
TEST_F(MainWindowTest, TabReachesTheCurveLinesAndTheLinks)
{
    ShowAndActivate();
    ViewMonth()->setFocus();
    QStringList forward;
    for (int i = 0; i < 40 && !forward.contains(QStringLiteral("Label5")); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << QApplication::focusWidget()->objectName();
    }
    for (const char* stop : {"lstLines", "Label4", "Label5"})
        EXPECT_TRUE(forward.contains(QLatin1String(stop))) << stop << ": " << forward.join(' ').toStdString();
    // From the top down: the top row, the charts' controls, the links.
    EXPECT_EQ(forward.value(forward.indexOf(QStringLiteral("lstLines")) + 1), "edtBirthday");
    EXPECT_EQ(forward.value(forward.indexOf(QStringLiteral("Label4")) - 1), "Chart2"); // the last frame's chart
    EXPECT_EQ(forward.back(), "Label5");
    QStringList backward;
    for (qsizetype i = forward.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward << QApplication::focusWidget()->objectName();
    }
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward.mid(0, forward.size() - 1));

    QListWidget* lines = Lines();
    lines->setFocus(Qt::TabFocusReason);
    lines->setCurrentRow(2);
    QTest::keyClick(lines, Qt::Key_Space);
    EXPECT_EQ(lines->item(2)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(window->Frames().Frame(0)->State().active[2]);
    QTest::keyClick(lines, Qt::Key_Space);
    EXPECT_EQ(lines->item(2)->checkState(), Qt::Checked);
    EXPECT_TRUE(window->Frames().Frame(0)->State().active[2]);
    EXPECT_TRUE(errors.isEmpty());
}

// As assistive tools see the window: a window, and a clock named by the
// time it shows.
TEST_F(MainWindowTest, AccessibleNamesAndRoles)
{
    ShowAndActivate();
    const auto named = [](QObject* object) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
        return face ? face->text(QAccessible::Name) : QStringLiteral("<none>");
    };
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window.get())->role(), QAccessible::Window);
    EXPECT_EQ(named(window.get()), window->windowTitle());
    auto* clock = Child<QLabel>("Panel3");
    QTest::qWait(1100);
    EXPECT_EQ(named(clock), clock->text());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(clock)->text(QAccessible::Description), "当前时间");
}

// WCAG 2's contrast ratio, worked out here on its own.
double Contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double x = luminance(a);
    const double y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// What a widget's text is drawn on: the nearest widget that fills its own
// background, or the window.
QColor BackgroundOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(w->backgroundRole());
    return Qt::white;
}

// Every text of the window reads at 4.5:1 or better against what it is
// drawn on, on a light desktop and on a dark one.
TEST(MainWindowColours, EveryTextIsReadableOnLightAndDarkDesktops)
{
    const TFixedClock clock({2025, 6, 15, 14, 7, 9, 0});
    const QPalette light = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Link, QColor(42, 130, 218));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    for (const auto& [name, palette] : {std::pair{"light", light}, std::pair{"dark", dark}}) {
        SCOPED_TRACE(name);
        QApplication::setPalette(palette);
        TfmLifeCircle window;
        window.show();
        QApplication::processEvents();
        int checked = 0;
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            const double ratio = Contrast(label->palette().color(label->foregroundRole()), BackgroundOf(label));
            EXPECT_GE(ratio, 4.5) << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\"";
            ++checked;
        }
        for (const QToolButton* print : window.findChildren<QToolButton*>(QStringLiteral("btnPrint")))
            EXPECT_GE(Contrast(print->palette().color(QPalette::ButtonText), BackgroundOf(print)), 4.5);
        EXPECT_GE(checked, 10);
        // Kept for reviewers to look at.
        QDir().mkpath(QStringLiteral(OZMIRA_PICTURE_DIR));
        window.grab().save(QStringLiteral(OZMIRA_PICTURE_DIR "/main-window-%1.png").arg(QLatin1String(name)));
    }
    QApplication::setPalette(light);
}

TEST_F(MainWindowTest, WheelScrollsSixPixelsBySign)
{
    ShowAndActivate();
    QString text;
    for (int i = 0; i < 10; ++i)
        text += QStringLiteral("P%1=1980.01.01\n").arg(i);
    window->ShowPersons(text);
    QScrollBar* bar = StackScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    QWidget* viewport = Child<QScrollArea>("scrollContainer")->viewport();
    const auto wheel = [viewport](int delta) {
        QWheelEvent event(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    wheel(120);
    EXPECT_EQ(bar->value(), 0); // clamped at the top
    wheel(-120);
    EXPECT_EQ(bar->value(), 6);
    wheel(-240);
    EXPECT_EQ(bar->value(), 12);
    wheel(240);
    EXPECT_EQ(bar->value(), 6);
    wheel(0); // sideways or a touchpad's end: no move
    EXPECT_EQ(bar->value(), 6);
    bar->setValue(bar->maximum());
    wheel(-120);
    EXPECT_EQ(bar->value(), bar->maximum());
    QWheelEvent onBar(QPointF(2, 50), bar->mapToGlobal(QPointF(2, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &onBar); // on the scroll bar itself, the same step
    EXPECT_EQ(bar->value(), bar->maximum() - 6);
}

TEST_F(MainWindowTest, WidthRuleFollowsThePage)
{
    ShowAndActivate();
    EXPECT_EQ(window->maximumWidth(), 646);
    QTabWidget* pages = Child<QTabWidget>("PageControl1");
    QTabBar* bar = pages->tabBar();
    // The far end of the last tab, where the clock lies over the tab row.
    const QPoint lastTab = bar->mapTo(window.get(), QPoint(bar->tabRect(2).right() - 3, bar->tabRect(2).center().y()));
    QTest::mouseClick(window->childAt(lastTab), Qt::LeftButton, {},
                      window->childAt(lastTab)->mapFrom(window.get(), lastTab));
    ASSERT_EQ(pages->currentIndex(), 2);
    EXPECT_EQ(window->maximumWidth(), QWIDGETSIZE_MAX);
    window->resize(800, window->height());
    EXPECT_EQ(window->width(), 800);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(window->maximumWidth(), 646);
    EXPECT_EQ(window->width(), 646);
    window->resize(700, window->height());
    EXPECT_EQ(window->width(), 646);
}

TEST_F(MainWindowTest, ClockLinksAndIntroduction)
{
    QLabel* clock = Child<QLabel>("Panel3");
    EXPECT_TRUE(clock->text().isEmpty());
    QTimer* timer = window->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(timer->isActive());
    QTest::qWait(1100);
    EXPECT_EQ(clock->text(), "2025.06.15 14:07:09");

    for (const char* name : {"Label4", "Label5"}) {
        QLabel* link = Child<QLabel>(name);
        ASSERT_NE(link, nullptr) << name;
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 64, 128));
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(link, &enter);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 160));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 64, 128));
    }
    EXPECT_EQ(Child<QLabel>("Label4")->text(), "http://www.ozmira.example");
    EXPECT_EQ(Child<QLabel>("Label5")->toolTip(), "有问题或建议就写封信吧");

    QTabWidget* pages = Child<QTabWidget>("PageControl1");
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(2).center());
    const auto* memo = Child<QPlainTextEdit>("Memo1");
    EXPECT_TRUE(memo->isReadOnly());
    const QString intro = memo->toPlainText();
    for (const char* needle : {"23", "28", "33", "体力", "情绪", "智力", "临界"})
        EXPECT_TRUE(intro.contains(QString::fromUtf8(needle))) << needle;
    // The text lies on the page's colour, not on an edit's white.
    window->show();
    const QImage picture = memo->viewport()->grab().toImage();
    EXPECT_EQ(picture.pixelColor(picture.width() - 3, picture.height() - 3), memo->palette().color(QPalette::Window));
}

TEST_F(MainWindowTest, MalformedViewMonthIsReportedOnce)
{
    ShowAndActivate();
    QLineEdit* edit = ViewMonth()->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_TRUE(errors.isEmpty()); // typed text that selects no item is ignored
    TypePersons(QStringLiteral("3")); // the refresh now reads "x"
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "'x' is not a valid integer value");
    ComeBackFromOwnWindow(
        std::make_unique<QMessageBox>(QMessageBox::Critical, "t", errors[0], QMessageBox::Ok, window.get()));
    EXPECT_EQ(errors.size(), 1); // the error box closing brings no second box
    Activate(); // another program and back: the refresh fails again
    EXPECT_EQ(errors.size(), 2);
}

// A count typed that matches an item, then Enter: Qt reports the typing and
// an activation of the item; that is one change.
TEST_F(MainWindowTest, TypedCountIsOneChange)
{
    ShowAndActivate();
    QLineEdit* months = ViewMonth()->lineEdit();
    months->selectAll();
    QTest::keyClicks(months, QStringLiteral("x"));
    TypePersons(QStringLiteral("3"));
    QTest::keyClick(Persons()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(window->Frames().size(), 3u);
    EXPECT_EQ(errors.size(), 1); // one refresh, one box

    months->selectAll();
    QTest::keyClicks(months, QStringLiteral("2025.07"));
    QTest::keyClick(months, Qt::Key_Return);
    EXPECT_EQ(window->Frames().Frame(0)->State().viewMonth, "2025.07");
    errors.clear();
    window->ShowPersons(QStringLiteral("A=1980.01.01\r\nB=1980.01.01\r\nC=1980.01.01\r\nD=1980.01.01\r\n"));
    Persons()->setCurrentIndex(2);
    Persons()->activated(2); // "3" picked from the list later is a change again
    EXPECT_EQ(window->Frames().size(), 3u);
}

TEST_F(MainWindowTest, PersonButtonShowsThePersonsChosen)
{
    ShowAndActivate();
    QFile::remove(PersonListFilePath());
    SavePersonFile({QStringLiteral("张三=1980.05.03"), QStringLiteral("李四=abc"), QStringLiteral("王五=1975.11.20")});
    bool driven = false;
    QTimer::singleShot(0, [&driven] {
        auto* dialog = qobject_cast<TfmPersonList*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        driven = true;
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnViewAll")), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QToolButton>("btnPerson"), Qt::LeftButton);
    EXPECT_TRUE(driven);
    ASSERT_EQ(window->Frames().size(), 2u);
    EXPECT_EQ(window->Frames().Frame(0)->State().name, "张三");
    EXPECT_EQ(window->Frames().Frame(1)->State().name, "王五");
    EXPECT_EQ(window->Frames().Frame(1)->State().birthday, MakeDate(1975, 11, 20));
    EXPECT_TRUE(QApplication::topLevelWidgets().size() >= 1);
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfmPersonList*>(top), nullptr); // freed

    // Closed with 关闭: the stack stays.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<TfmPersonList*>(QApplication::activeModalWidget()))
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QToolButton>("btnPerson"), Qt::LeftButton);
    EXPECT_EQ(window->Frames().size(), 2u);
    QFile::remove(PersonListFilePath());
}

TEST_F(MainWindowTest, CommandLineFileAtEveryActivation)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("friends.person"));
    SavePersonFile({QStringLiteral("A=1980.01.01"), QStringLiteral("B=x"), QStringLiteral("C=1990.02.03")}, file);
    window->SetCommandLineFile(file);
    ShowAndActivate();
    ASSERT_EQ(window->Frames().size(), 2u);
    EXPECT_EQ(window->Frames().Frame(1)->State().name, "C");
    TypePersons(QStringLiteral("4")); // the count makes four frames...
    EXPECT_EQ(window->Frames().size(), 4u);
    ComeBackFromPersonList(); // ...and the next activation shows the file again
    ASSERT_EQ(window->Frames().size(), 2u);
    EXPECT_EQ(window->Frames().Frame(0)->State().name, "A");
    SavePersonFile({QStringLiteral("D=1990.02.03")}, file);
    ComeBackFromOwnWindow(
        std::make_unique<QMessageBox>(QMessageBox::Critical, "t", "m", QMessageBox::Ok, window.get()));
    EXPECT_EQ(window->Frames().Frame(0)->State().name, "A"); // not read again for our own box
    Activate(); // another program and back: read again
    ASSERT_EQ(window->Frames().size(), 1u);
    EXPECT_EQ(window->Frames().Frame(0)->State().name, "D");

    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly | QIODevice::Truncate));
    plain.close(); // an empty file empties the stack
    ComeBackFromPersonList();
    EXPECT_TRUE(window->Frames().empty());

    for (const QString& notAFile : {folder.path(), folder.filePath(QStringLiteral("missing"))}) {
        window->SetCommandLineFile(notAFile);
        ComeBackFromPersonList();
        EXPECT_EQ(window->Frames().size(), 4u) << notAFile.toStdString(); // as the count made it
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A file named by bytes that are no text is not shown; the user is told
// why once, not at every activation.
TEST_F(MainWindowTest, AFileThatCannotBeNamedIsExplainedOnce)
{
    window->SetCommandLineFileProblem(QStringLiteral("cannot open"));
    // Said once the window is shown, and over it, not in the middle of
    // showing it.
    bool showing = false;
    QWidget* owner = nullptr;
    const TErrorPresenter fixtures = SetErrorPresenter([&](const QString&, const QString& message) {
        errors << message;
        if (showing)
            errors << QStringLiteral("said while the window was being shown");
        owner = ReportOwner();
    });
    showing = true;
    window->show();
    showing = false;
    Activate();
    EXPECT_EQ(errors, QStringList{QStringLiteral("cannot open")});
    EXPECT_EQ(owner, window.get());
    SetErrorPresenter(fixtures);
    Activate();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(window->Frames().size(), 2u); // the start's own two frames
}

// The persons chosen in the list are shown even when the activation that
// the dialog's closing brings fails.
TEST_F(MainWindowTest, PersonButtonShowsTheChoiceWhenTheActivationFails)
{
    // A regular file that opens but cannot be read, even by root.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    ShowAndActivate();
    window->SetCommandLineFile(unreadable);
    SavePersonFile({QStringLiteral("张三=1980.05.03")});
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<TfmPersonList*>(QApplication::activeModalWidget()))
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnViewAll")), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QToolButton>("btnPerson"), Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Cannot open file")) << errors[0].toStdString();
    ASSERT_EQ(window->Frames().size(), 1u);
    EXPECT_EQ(window->Frames().Frame(0)->State().name, "张三");
}

// A picture for reviewers and for the README.
TEST_F(MainWindowTest, Picture)
{
    ShowAndActivate();
    QDir().mkpath(QStringLiteral(OZMIRA_PICTURE_DIR));
    EXPECT_TRUE(window->grab().save(QStringLiteral(OZMIRA_PICTURE_DIR "/main-window.png")));
}

} // namespace
