#include "ChartWidget.h"
#include "ErrorReport.h"
#include "FixedClock.h"
#include "Mainu.h"
#include "OzmiraFrameU.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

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

// A picture for reviewers and for the README.
TEST_F(MainWindowTest, Picture)
{
    ShowAndActivate();
    QDir().mkpath(QStringLiteral(OZMIRA_PICTURE_DIR));
    EXPECT_TRUE(window->grab().save(QStringLiteral(OZMIRA_PICTURE_DIR "/main-window.png")));
}

} // namespace
