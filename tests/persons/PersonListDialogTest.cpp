#include "ErrorReport.h"
#include "FixedClock.h"
#include "KeyValueEditor.h"
#include "PersonListFile.h"
#include "PersonListU.h"
#include "UnixSocket.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The dialog keeps its list beside the program, here the test binary.
class PersonListDialogTest : public ::testing::Test {
protected:
    PersonListDialogTest()
        : m_clock({2025, 6, 15, 10, 0, 0, 0})
    {
        RemoveFile();
        m_previousPresenter = SetErrorPresenter([this](const QString&, const QString& message) { errors << message; });
    }
    ~PersonListDialogTest() override
    {
        dialog.reset();
        SetErrorPresenter(m_previousPresenter);
        RemoveFile();
    }

    static void RemoveFile()
    {
        const QString path = PersonListFilePath();
        if (QFileInfo(path).isDir())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }

    void Open(const QStringList& lines = {})
    {
        if (!lines.isEmpty())
            SavePersonFile(lines);
        dialog = std::make_unique<TfmPersonList>();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
    }

    TKeyValueEditor& Editor() const { return dialog->Editor(); }
    QLineEdit* Cell() const { return Editor().CellEditor(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(Cell(), key, modifiers); }
    void Type(const QString& text) { QTest::keyClicks(Cell(), text); }
    void Click(const char* button) { QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton); }
    QStringList Saved() const { return LoadPersonFile(); }

    std::unique_ptr<TfmPersonList> dialog;
    QStringList errors;

private:
    TFixedClock m_clock;
    TErrorPresenter m_previousPresenter;
};

TEST_F(PersonListDialogTest, FirstRunShowsOneEmptyRowAndSavesAnEmptyList)
{
    Open();
    EXPECT_EQ(Editor().rowCount(), 1);
    EXPECT_EQ(dialog->windowTitle(), ""); // the first row's name, empty
    EXPECT_EQ(Editor().CurrentRow(), 1);
    EXPECT_EQ(Editor().currentColumn(), 1);
    Click("btnViewAll");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->SelectedText(), "");
    EXPECT_EQ(QFileInfo(PersonListFilePath()).size(), 26);
    EXPECT_TRUE(Saved().isEmpty());
}

TEST_F(PersonListDialogTest, CaptionFollowsTheRowsAndMasksOnlyNamedBirthdays)
{
    Open({QStringLiteral("张三=1980.05.03"), QStringLiteral("李四=1975.11.20"), QStringLiteral("=1990.01.01")});
    EXPECT_EQ(dialog->windowTitle(), "张三");
    EXPECT_EQ(Cell()->inputMask(), "9999.09.09;_");
    EXPECT_EQ(Cell()->displayText(), "1980.05.03");
    Key(Qt::Key_Down);
    EXPECT_EQ(dialog->windowTitle(), "李四");
    Key(Qt::Key_Down);
    EXPECT_EQ(dialog->windowTitle(), "");
    EXPECT_TRUE(Cell()->inputMask().isEmpty()); // no name: free text
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Editor().CurrentRow(), 1);
    Key(Qt::Key_Left);
    Key(Qt::Key_Home);
    Key(Qt::Key_Left);
    EXPECT_EQ(Editor().currentColumn(), 0);
    EXPECT_TRUE(Cell()->inputMask().isEmpty()); // names never masked
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PersonListDialogTest, InvalidBirthdayIsReportedAndKept)
{
    Open({QStringLiteral("A=1980.01.01"), QStringLiteral("B=1990.02.02")});
    Cell()->selectAll();
    Key(Qt::Key_Delete);
    Cell()->setCursorPosition(0);
    Type(QStringLiteral("198005"));   // year and month, no day
    Key(Qt::Key_Down);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "日期有误, 请检查输入日期及日期格式(年.月.日)是否正确!");
    EXPECT_EQ(Editor().CurrentRow(), 2); // the move went ahead
    EXPECT_EQ(Editor().Lines()[0], "A=1980.05.  ");
    Key(Qt::Key_Down);                   // nothing typed here: no box
    EXPECT_EQ(errors.size(), 1);
    Click("btnClose");
    EXPECT_EQ(Saved()[0], "A=1980.05.  ");
}

TEST_F(PersonListDialogTest, NewNamesWithAndWithoutBirthdays)
{
    Open();
    Key(Qt::Key_Left);                 // from the birthday cell to the name
    Type(QStringLiteral("X"));
    EXPECT_EQ(Editor().Lines(), QStringList{"X="});
    EXPECT_EQ(dialog->windowTitle(), "");
    Key(Qt::Key_Down);                 // a named last row: a new row
    EXPECT_EQ(Editor().rowCount(), 2);
    Type(QStringLiteral("Y"));
    Key(Qt::Key_Right);                // into Y's birthday, masked, and out again untouched
    EXPECT_EQ(Cell()->inputMask(), "9999.09.09;_");
    Key(Qt::Key_Up);
    EXPECT_EQ(Editor().Lines(), (QStringList{"X=", "Y=    .  .  "}));
    EXPECT_TRUE(errors.isEmpty());     // nothing typed into a date: no box
}

TEST_F(PersonListDialogTest, EqualsSignInANameIsRefused)
{
    Open();
    Key(Qt::Key_Left);
    Type(QStringLiteral("a=b"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "Key may not contain equals sign (\"=\")");
    EXPECT_EQ(Editor().Lines(), QStringList{"ab="});
}

TEST_F(PersonListDialogTest, RowKeys)
{
    Open({QStringLiteral("A=1980.01.01"), QStringLiteral("B=1980.01.02"), QStringLiteral("C=1980.01.03")});
    Key(Qt::Key_Down);
    Key(Qt::Key_Insert);                     // before B
    EXPECT_EQ(Editor().Lines(), (QStringList{"A=1980.01.01", "=", "B=1980.01.02", "C=1980.01.03"}));
    EXPECT_EQ(Editor().CurrentRow(), 2);
    Key(Qt::Key_Down);                       // left empty: the row goes
    EXPECT_EQ(Editor().Lines(), (QStringList{"A=1980.01.01", "B=1980.01.02", "C=1980.01.03"}));
    EXPECT_EQ(dialog->windowTitle(), "B");
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Editor().Lines(), (QStringList{"A=1980.01.01", "C=1980.01.03"}));
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(dialog->windowTitle(), "C");
    Key(Qt::Key_Down);                       // named last row: appends
    EXPECT_EQ(Editor().rowCount(), 3);
    Key(Qt::Key_Down);                       // the new row has no name: nothing more
    EXPECT_EQ(Editor().rowCount(), 3);
    Key(Qt::Key_Insert);                     // nor is anything inserted there
    EXPECT_EQ(Editor().rowCount(), 3);
}

TEST_F(PersonListDialogTest, EscapeUndoesDateTypingThenCloses)
{
    Open({QStringLiteral("A=1980.01.01")});
    Cell()->setCursorPosition(0);
    Type(QStringLiteral("1999"));
    EXPECT_EQ(Editor().Lines()[0], "A=1999.01.01"); // every change at once
    Key(Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Editor().Lines()[0], "A=1980.01.01");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(dialog->SelectedText(), "");
    EXPECT_EQ(Saved(), QStringList{"A=1980.01.01"});
}

TEST_F(PersonListDialogTest, SelectedTextOfEachWayOfClosing)
{
    const QStringList five{"A=1980.01.01", "B=abc", "C=1990.02.03", "no entry", "D="};
    Open(five);
    Key(Qt::Key_Down);
    Click("btnViewCurrent");
    EXPECT_EQ(dialog->SelectedText(), "B=abc"); // visited in a masked cell, yet kept
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    Open(five);
    Click("btnViewAll");
    EXPECT_EQ(dialog->SelectedText(), "A=1980.01.01\r\nB=abc\r\nC=1990.02.03\r\nno entry\r\nD=\r\n");
    EXPECT_EQ(Saved(), five);

    Open(five);
    Key(Qt::Key_Down, Qt::ControlModifier);
    QTest::mouseDClick(Cell(), Qt::LeftButton); // acts as 查看当前人
    EXPECT_EQ(dialog->SelectedText(), "D=");

    Open(five);
    Click("btnClose");
    EXPECT_EQ(dialog->SelectedText(), "");

    Open(five);
    dialog->findChild<QPushButton*>(QStringLiteral("btnViewAll"))->setFocus();
    QTest::keyClick(dialog->findChild<QPushButton*>(QStringLiteral("btnViewAll")), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);

    Open(five);
    dialog->close();                          // the close box
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->SelectedText(), "");
    EXPECT_EQ(Saved(), five);

    RemoveFile();
    Open();
    Click("btnViewCurrent");                  // the empty list's row: nothing selected
    EXPECT_EQ(dialog->SelectedText(), "");
}

TEST_F(PersonListDialogTest, ASaveThatFailsKeepsTheDialogOpen)
{
    Open({QStringLiteral("A=1980.01.01")});
    const QString path = PersonListFilePath();
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkdir(path)); // a folder where the file must go
    Click("btnViewAll");
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Cannot create file")) << errors[0].toStdString();
    EXPECT_EQ(Editor().Lines(), QStringList{"A=1980.01.01"});
    ASSERT_TRUE(QDir().rmdir(path));
    Click("btnViewAll");                     // closing again works
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Saved(), QStringList{"A=1980.01.01"});
}

TEST_F(PersonListDialogTest, AnUnreadableFileIsNotOverwritten)
{
    ASSERT_TRUE(MakeSocketAt(PersonListFilePath()));
    Open();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Cannot open file")) << errors[0].toStdString();
    EXPECT_EQ(Editor().rowCount(), 1);
    Click("btnClose");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(QFileInfo(PersonListFilePath()).isFile()); // the socket is still there, unwritten
    EXPECT_TRUE(QFileInfo::exists(PersonListFilePath()));
}

// A picture for reviewers.
TEST_F(PersonListDialogTest, Picture)
{
    Open({QStringLiteral("张三=1980.05.03"), QStringLiteral("李四=1975.11.20"), QStringLiteral("Anna=1990. 1. 2")});
    QDir().mkpath(QStringLiteral(OZMIRA_PICTURE_DIR));
    EXPECT_TRUE(dialog->grab().save(QStringLiteral(OZMIRA_PICTURE_DIR "/person-list.png")));
}

} // namespace
