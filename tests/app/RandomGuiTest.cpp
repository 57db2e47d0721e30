/*
 * Drives the main window through a long sequence of random clicks, keys, wheel turns and typed
 * text, all drawn from one seed so a failing run can be replayed. TRandomUser draws from a
 * Mersenne Twister, and Act spreads its choices over the combo boxes, line list, scrolling, tabs,
 * person list dialog and chart frames. The test collects error messages through a replaced error
 * presenter instead of showing boxes. It removes the person list file before and after the run and
 * afterwards accepts only a known set of validation messages. An exception from any action fails
 * the test and reports the action number.
 */
#include "app/Mainu.h"
#include "common/ErrorReport.h"
#include "frame/OzmiraFrameU.h"
#include "persons/KeyValueEditor.h"
#include "persons/PersonListFile.h"
#include "persons/PersonListU.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <random>

namespace {

// Types text as keys; characters beyond ASCII come as a key event carrying
// just their text, as an input method delivers them.
void TypeText(QWidget* widget, const QString& text)
{
    // Both key events go through sendEvent, so the widget handles them synchronously without
    // passing through the event queue.
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &release);
        }
    }
}

// Random user actions on the main window and the person list dialog, from a
// seed that a failure prints so it can be replayed:
//   OZMIRA_GUI_SEED=<seed> OZMIRA_GUI_ACTIONS=<count> app_tests --gtest_filter=RandomGui.*
// After every close of the dialog the person list file must read back.
class TRandomUser {
public:
    TRandomUser(TfmLifeCircle& window, unsigned seed)
        : m_window(window)
        , m_random(seed)
    {
    }

    // Returns a value in 0..count-1 inclusive, so count must be positive.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    // Pick(100) yields 0..99, so for example Chance(10) is true for 10 of the 100 outcomes.
    bool Chance(int percent) { return Pick(100) < percent; }

    QString SomeText()
    {
        static const QStringList pieces
            = {"1",          "2", "0", "20", "25",   "-3",      "abc",     "",    "2025.06",
               "1980.05.03", "=", ".", " ",  "张三", "9999.12", "0001.01", "x=y", "99999999999"};
        QString text;
        // Joins one to three random pieces, for example "20" + "." + "abc". The pieces include
        // empty, negative, overlong and non-ASCII entries meant to reach the program's validation.
        for (int n = Pick(3) + 1; n > 0; --n)
            text += pieces[Pick(static_cast<int>(pieces.size()))];
        return text;
    }

    template <class T>
    T* Child(const char* name) const
    {
        // Searches every descendant of the main window by object name and returns null when none
        // matches.
        return m_window.findChild<T*>(QString::fromLatin1(name));
    }

    void TypeInto(QLineEdit* edit)
    {
        // A combo box that is not editable has no line edit, and in that case the action is
        // skipped.
        if (!edit)
            return;
        edit->setFocus();
        // Half the time the typed text replaces the whole content; otherwise it is inserted at the
        // cursor.
        if (Chance(50))
            edit->selectAll();
        TypeText(edit, SomeText());
    }

    void OnFrame()
    {
        TChartStack& frames = m_window.Frames();
        if (frames.empty())
            return;
        // Picks one frame uniformly among those currently in the stack.
        TOzmiraFrame* frame = frames.Frame(static_cast<std::size_t>(Pick(static_cast<int>(frames.size()))));
        switch (Pick(5)) {
        case 0: {
            static const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
            auto* spinner = frame->findChild<QSpinBox*>(QStringLiteral("updown"));
            spinner->setFocus();
            QTest::keyClick(spinner, keys[Pick(4)]);
            break;
        }
        case 1: {
            auto* picker = frame->findChild<QDateEdit*>(QStringLiteral("edtBirthday"));
            picker->setFocus();
            // Section index 0..2 chooses which part of the date the arrow key steps.
            picker->setCurrentSectionIndex(Pick(3));
            QTest::keyClick(picker, Chance(50) ? Qt::Key_Up : Qt::Key_Down);
            break;
        }
        case 2:
            TypeInto(frame->findChild<QLineEdit*>(QStringLiteral("edtName")));
            break;
        case 3:
            QTest::mouseClick(frame->findChild<QLabel*>(QStringLiteral("lblName")), Qt::LeftButton);
            break;
        default:
            // Clicks a random point in the range 0..598 by 0..201 of the frame.
            QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(Pick(599), Pick(202)));
            break;
        }
    }

    void Wheel()
    {
        QWidget* viewport = Child<QScrollArea>("scrollContainer")->viewport();
        // A wheel event with an angle delta of ±120, one standard notch, placed at (50,50) in the
        // viewport.
        QWheelEvent event(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, Chance(50) ? 120 : -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }

    // Inside the dialog's own loop: a few keys in the grid, then a way out.
    void WorkInDialog()
    {
        // Runs from the zero-delay timer set in PersonList, so it executes inside the modal
        // dialog's loop. If the active modal widget is not a TfmPersonList, the call does nothing.
        auto* dialog = qobject_cast<TfmPersonList*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QLineEdit* cell = dialog->Editor().CellEditor();
        static const Qt::Key moves[]
            = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Escape};
        // Runs at most 11 steps, and stops early once a key such as Escape has hidden the dialog.
        for (int n = Pick(12); n > 0 && dialog->isVisible(); --n) {
            if (Chance(50)) {
                TypeText(cell, SomeText());
            } else {
                const Qt::Key key = moves[Pick(7)];
                // Delete is always sent with Control; every other key gets Control one time in
                // ten.
                const Qt::KeyboardModifiers modifiers
                    = key == Qt::Key_Delete || Chance(10) ? Qt::ControlModifier : Qt::NoModifier;
                QTest::keyClick(cell, key, modifiers);
            }
        }
        if (!dialog->isVisible())
            return; // Escape closed it
        // Four of the five choices leave through a button or close(); the fifth double-clicks the
        // cell editor.
        switch (Pick(5)) {
        case 0:
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnViewAll")), Qt::LeftButton);
            break;
        case 1:
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnViewCurrent")), Qt::LeftButton);
            break;
        case 2:
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
            break;
        case 3:
            dialog->close();
            break;
        default:
            QTest::mouseDClick(cell, Qt::LeftButton);
            break;
        }
    }

    void PersonList()
    {
        // The timer is queued before the click because the click returns only after the dialog
        // closes. The dialog's work must therefore run from within its own loop.
        QTimer::singleShot(0, [this] { WorkInDialog(); });
        QTest::mouseClick(Child<QToolButton>("btnPerson"), Qt::LeftButton);
        LoadPersonFile(); // throws if the file no longer reads as a list
        // Counted only after the file has read back without throwing.
        ++dialogsClosed;
    }

    void Act()
    {
        switch (Pick(9)) {
        case 0:
            TypeInto(Child<QComboBox>("cbxPersons")->lineEdit());
            break;
        case 1:
            TypeInto(Child<QComboBox>("cbxViewMonth")->lineEdit());
            break;
        case 2: {
            QComboBox* months = Child<QComboBox>("cbxViewMonth");
            // setCurrentIndex does not emit activated, so the signal is raised by hand to run the
            // handler that a user's choice would trigger.
            months->setCurrentIndex(Pick(months->count()));
            emit months->activated(months->currentIndex());
            break;
        }
        case 3: {
            // Takes one of the first four items and toggles it: a checked item becomes unchecked,
            // and any other state becomes checked.
            QListWidgetItem* line = Child<QListWidget>("lstLines")->item(Pick(4));
            line->setCheckState(line->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            break;
        }
        case 4:
            Wheel();
            break;
        case 5: {
            QTabBar* bar = Child<QTabWidget>("PageControl1")->tabBar();
            // Tab 1 comes up 10% of the time, and tabs 0 and 2 about 45% each.
            const int page = Chance(90) ? (Chance(50) ? 0 : 2) : 1; // the calendar rarely: it is slow
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
            break;
        }
        case 6:
            PersonList();
            break;
        default:
            OnFrame();
            break;
        }
    }

    // Public counter that the test reads for its summary line.
    int dialogsClosed = 0;

private:
    TfmLifeCircle& m_window;
    std::mt19937 m_random;
};

TEST(RandomGui, ActionsNeverBreakTheProgramOrTheList)
{
    // OZMIRA_GUI_SEED replays a given run; otherwise the seed comes from random_device and is
    // printed and traced so it can be reused.
    const unsigned seed = qEnvironmentVariableIsSet("OZMIRA_GUI_SEED")
        ? static_cast<unsigned>(qEnvironmentVariableIntValue("OZMIRA_GUI_SEED"))
        : std::random_device{}();
    const int actions
        = qEnvironmentVariableIsSet("OZMIRA_GUI_ACTIONS") ? qEnvironmentVariableIntValue("OZMIRA_GUI_ACTIONS") : 1000;
    std::printf("random GUI run: seed %u, %d actions\n", seed, actions);
    SCOPED_TRACE("replay with OZMIRA_GUI_SEED=" + std::to_string(seed));

    // Qt WebEngine's sandbox refuses to run as root, so it is switched off through its environment
    // variable.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Every run starts with no person list file, so runs with the same seed begin from the same
    // state.
    QFile::remove(PersonListFilePath());
    QStringList errors;
    // The new presenter only collects messages, so no modal error box blocks the run. The previous
    // presenter is kept so it can be restored.
    const TErrorPresenter previous
        = SetErrorPresenter([&errors](const QString&, const QString& message) { errors << message; });
    {
        // The window lives in its own scope so that it is destroyed before the presenter is
        // restored and the messages are checked.
        TfmLifeCircle window;
        window.show();
        QApplication::setActiveWindow(&window);
        TRandomUser user(window, seed);
        for (int n = 0; n < actions; ++n) {
            try {
                user.Act();
            } catch (const std::exception& error) {
                FAIL() << "action " << n << ": " << error.what();
            }
            // Caps the frame stack at 1000 after every action; ASSERT ends the run on the first
            // breach.
            ASSERT_LE(window.Frames().size(), 1000u);
        }
        std::printf("random GUI run: %d dialogs closed, %d error boxes\n", user.dialogsClosed,
                    static_cast<int>(errors.size()));
    }
    SetErrorPresenter(previous);
    for (const QString& error : errors) // only the program's own, expected complaints
        EXPECT_TRUE(error.contains(QStringLiteral("is not a valid integer value"))
                    || error.contains(QStringLiteral("Invalid argument to date encode"))
                    || error.contains(QStringLiteral("日期有误")) || error.contains(QStringLiteral("equals sign")))
            << error.toStdString();
    // Removes the file this run wrote so that later tests do not see it.
    QFile::remove(PersonListFilePath());
}

} // namespace
