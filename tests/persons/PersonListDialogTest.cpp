#include "FixedClock.h"
#include "UnixSocket.h"
#include "common/ErrorReport.h"
#include "persons/KeyValueEditor.h"
#include "persons/PersonListFile.h"
#include "persons/PersonListU.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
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
        m_previousQuestions = SetQuestionPresenter([this](const QString&, const QString& question) {
            questions << question;
            return answer;
        });
    }
    ~PersonListDialogTest() override
    {
        dialog.reset();
        SetErrorPresenter(m_previousPresenter);
        SetQuestionPresenter(m_previousQuestions);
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
    void Click(const char* button)
    {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    QStringList Saved() const { return LoadPersonFile(); }

    std::unique_ptr<TfmPersonList> dialog;
    QStringList errors;
    QStringList questions;
    bool answer = false;

private:
    TFixedClock m_clock;
    TErrorPresenter m_previousPresenter;
    TQuestionPresenter m_previousQuestions;
};

TEST_F(PersonListDialogTest, FirstRunShowsOneEmptyRowAndSavesAnEmptyList)
{
    Open();
    EXPECT_EQ(Editor().rowCount(), 1);
    EXPECT_EQ(dialog->Caption(), ""); // the first row's name, empty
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
    EXPECT_EQ(dialog->Caption(), "张三");
    EXPECT_EQ(Editor().EditMask(), "0000\\.90\\.90;1;_");
    EXPECT_EQ(Cell()->displayText(), "1980.05.03");
    Key(Qt::Key_Down);
    EXPECT_EQ(dialog->Caption(), "李四");
    Key(Qt::Key_Down);
    EXPECT_EQ(dialog->Caption(), "");
    EXPECT_TRUE(Editor().EditMask().isEmpty()); // no name: free text
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Editor().CurrentRow(), 1);
    Key(Qt::Key_Left);
    Key(Qt::Key_Home);
    Key(Qt::Key_Left);
    EXPECT_EQ(Editor().currentColumn(), 0);
    EXPECT_TRUE(Editor().EditMask().isEmpty()); // names never masked
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PersonListDialogTest, InvalidBirthdayIsReportedAndKept)
{
    Open({QStringLiteral("A=1980.01.01"), QStringLiteral("B=1990.02.02")});
    Cell()->selectAll();
    Key(Qt::Key_Delete);
    Cell()->setCursorPosition(0);
    Type(QStringLiteral("198005")); // year and month, no day
    Key(Qt::Key_Down);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "日期有误, 请检查输入日期及日期格式(年.月.日)是否正确!");
    EXPECT_EQ(Editor().CurrentRow(), 2); // the move went ahead
    EXPECT_EQ(Editor().Lines()[0], "A=1980.05.  ");
    Key(Qt::Key_Down); // nothing typed here: no box
    EXPECT_EQ(errors.size(), 1);
    Click("btnClose");
    EXPECT_EQ(Saved()[0], "A=1980.05.  ");
}

TEST_F(PersonListDialogTest, NewNamesWithAndWithoutBirthdays)
{
    Open();
    Key(Qt::Key_Left); // from the birthday cell to the name
    Type(QStringLiteral("X"));
    EXPECT_EQ(Editor().Lines(), QStringList{"X="});
    EXPECT_EQ(dialog->Caption(), "");
    Key(Qt::Key_Down); // a named last row: a new row
    EXPECT_EQ(Editor().rowCount(), 2);
    Type(QStringLiteral("Y"));
    Key(Qt::Key_Right); // into Y's birthday, masked, and out again untouched
    EXPECT_EQ(Editor().EditMask(), "0000\\.90\\.90;1;_");
    Key(Qt::Key_Up); // a cell only visited keeps its text
    EXPECT_EQ(Editor().Lines(), (QStringList{"X=", "Y="}));
    EXPECT_TRUE(errors.isEmpty()); // nothing typed into a date: no box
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
    Key(Qt::Key_Insert); // before B
    EXPECT_EQ(Editor().Lines(), (QStringList{"A=1980.01.01", "=", "B=1980.01.02", "C=1980.01.03"}));
    EXPECT_EQ(Editor().CurrentRow(), 2);
    Key(Qt::Key_Down); // left empty: the row goes
    EXPECT_EQ(Editor().Lines(), (QStringList{"A=1980.01.01", "B=1980.01.02", "C=1980.01.03"}));
    EXPECT_EQ(dialog->Caption(), "B");
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Editor().Lines(), (QStringList{"A=1980.01.01", "C=1980.01.03"}));
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(dialog->Caption(), "C");
    Key(Qt::Key_Down); // named last row: appends
    EXPECT_EQ(Editor().rowCount(), 3);
    Key(Qt::Key_Down); // the new row has no name: nothing more
    EXPECT_EQ(Editor().rowCount(), 3);
    Key(Qt::Key_Insert); // nor is anything inserted there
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
    dialog->close(); // the close box
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->SelectedText(), "");
    EXPECT_EQ(Saved(), five);

    RemoveFile();
    Open();
    Click("btnViewCurrent"); // the empty list's row: nothing selected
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
    Click("btnViewAll"); // closing again works
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Saved(), QStringList{"A=1980.01.01"});
    EXPECT_TRUE(questions.isEmpty());
}

// When the cause lasts, every close fails again; from the second on the
// user may give the changes up and close.
TEST_F(PersonListDialogTest, ASaveThatKeepsFailingLetsTheUserGiveUp)
{
    Open({QStringLiteral("A=1980.01.01")});
    const QString path = PersonListFilePath();
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkdir(path));
    Type(QStringLiteral("1999"));
    Click("btnViewAll");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(questions.isEmpty()); // the first failure only reports

    answer = false;
    dialog->close(); // the close box
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(questions, QStringList{TfmPersonList::DiscardQuestion()});
    EXPECT_EQ(errors.size(), 2);

    answer = true;
    Key(Qt::Key_Escape); // Escape, with no date typing left to undo
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(errors.size(), 3);
    EXPECT_TRUE(QFileInfo(path).isDir()); // nothing written anywhere
}

TEST_F(PersonListDialogTest, AnUnreadableFileIsNotOverwritten)
{
    ASSERT_TRUE(MakeSocketAt(PersonListFilePath()));
    Open();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Cannot open file")) << errors[0].toStdString();
    EXPECT_EQ(Editor().rowCount(), 1);
    // Nothing typed here could be saved, so nothing can be typed, and the
    // dialog says why.
    const auto* notice = dialog->findChild<QLabel*>(QStringLiteral("lblNotice"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), TfmPersonList::UnreadableNotice());
    EXPECT_EQ(notice->toolTip(), errors[0]);
    Key(Qt::Key_Left);
    Type(QStringLiteral("X"));
    Key(Qt::Key_Down);
    Key(Qt::Key_Insert);
    EXPECT_TRUE(Editor().Lines().isEmpty());
    EXPECT_EQ(Editor().rowCount(), 1);
    Click("btnClose");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(QFileInfo(PersonListFilePath()).isFile()); // the socket is still there, unwritten
    EXPECT_TRUE(QFileInfo::exists(PersonListFilePath()));
}

// However oddly its lines read, a list opened and closed untouched stays
// as it was read, line for line.
TEST_F(PersonListDialogTest, OpeningAndClosingChangesNoLine)
{
    const QString odd[] = {QString(),
                           QStringLiteral("abc="),
                           QStringLiteral("="),
                           QStringLiteral("abc"),
                           QStringLiteral("=    .  .  "),
                           QStringLiteral("abc=    .  .  "),
                           QStringLiteral("a=b=c"),
                           QStringLiteral("abc=xyz"),
                           QStringLiteral("abc=1980.5"),
                           QStringLiteral("A\tB=1980.01.01"),
                           QStringLiteral("=1980.01.01")};
    for (const QString& first : odd) {
        SCOPED_TRACE(first.toStdString());
        const QStringList lines = {first, QStringLiteral("张三=1980.05.03")};
        for (const char* button : {"btnClose", "btnViewAll"}) {
            Open(lines);
            Click(button);
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(Saved(), lines) << button;
            dialog.reset();
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
}

// Two windows of the program, each with its list open: neither close may
// lose what the other saved.
TEST_F(PersonListDialogTest, TwoWindowsKeepEachOthersPersons)
{
    QStringList notices;
    const TErrorPresenter previous
        = SetNoticePresenter([&](const QString&, const QString& message) { notices << message; });
    Open({QStringLiteral("A=1980.01.01")});
    auto other = std::move(dialog);
    Open();
    // This window adds Anna and closes; the other, open since before, only looks.
    Key(Qt::Key_Down);
    Key(Qt::Key_Left);
    Type(QStringLiteral("Anna"));
    Click("btnViewAll");
    EXPECT_EQ(Saved(), (QStringList{"A=1980.01.01", "Anna="}));
    QTest::keyClick(other->Editor().CellEditor(), Qt::Key_Escape);
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(Saved(), (QStringList{"A=1980.01.01", "Anna="}));
    EXPECT_TRUE(notices.isEmpty());

    // Both add a person: both are kept, and the later one is told.
    Open();
    other = std::move(dialog);
    Open();
    Key(Qt::Key_Down, Qt::ControlModifier);
    Key(Qt::Key_Down);
    Key(Qt::Key_Left);
    Type(QStringLiteral("Bert"));
    Click("btnClose");
    QLineEdit* otherCell = other->Editor().CellEditor();
    QTest::keyClick(otherCell, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(otherCell, Qt::Key_Down);
    QTest::keyClick(otherCell, Qt::Key_Left);
    QTest::keyClicks(otherCell, QStringLiteral("Carl"));
    QTest::mouseClick(other->findChild<QPushButton*>(QStringLiteral("btnViewAll")), Qt::LeftButton);
    EXPECT_FALSE(other->isVisible());
    const QStringList all = {"A=1980.01.01", "Anna=", "Bert=", "Carl="};
    EXPECT_EQ(Saved(), all);
    EXPECT_EQ(notices, QStringList{TfmPersonList::MergedNotice()});
    EXPECT_EQ(other->SelectedText(), PersonListText(all)); // all persons: the list as it now is
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    SetNoticePresenter(previous);
}

// A file with a NUL or with bytes that are no text cannot be shown whole:
// the dialog shows what it can, read-only, and never writes over it.
TEST_F(PersonListDialogTest, AFileThatCannotBeShownWholeIsNotOverwritten)
{
    const QByteArray cases[]
        = {QByteArray("B\0C=1980.01.01\r\nD=1980.1.1\r\n", 26), QByteArray("A=1980.01.01\r\n\xFF\xFE=1980.1.1\r\n")};
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        errors.clear();
        {
            QFile file(PersonListFilePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        Open();
        ASSERT_EQ(errors.size(), 1);
        const auto* notice = dialog->findChild<QLabel*>(QStringLiteral("lblNotice"));
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(), TfmPersonList::UnreadableNotice());
        EXPECT_EQ(notice->toolTip(), errors[0]);
        EXPECT_FALSE(Editor().Lines().isEmpty());
        Key(Qt::Key_Left);
        Type(QStringLiteral("X"));
        Click("btnViewAll");
        EXPECT_FALSE(dialog->isVisible());
        QFile file(PersonListFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
        dialog.reset();
    }
}

// A name that already holds a tab (a hand-written list) can be edited: the
// tab shows as a blank, the first edit keeps it so, and the user is told once.
TEST_F(PersonListDialogTest, ANameHoldingATabCanBeEdited)
{
    QStringList notices;
    const TErrorPresenter previous
        = SetNoticePresenter([&](const QString&, const QString& message) { notices << message; });
    Open({QStringLiteral("A\tB=1980.01.01"), QStringLiteral("C\tD=1981.01.01")});
    Key(Qt::Key_Left);
    EXPECT_EQ(Cell()->text(), "A B");
    Key(Qt::Key_End);
    Type(QStringLiteral("xy"));
    Key(Qt::Key_Down);
    Key(Qt::Key_End);
    Type(QStringLiteral("z"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(notices, QStringList{TKeyValueEditor::ControlsBlankedNotice()});
    EXPECT_EQ(Editor().Lines(), (QStringList{"A Bxy=1980.01.01", "C Dz=1981.01.01"}));
    SetNoticePresenter(previous);
}

// A name or birthday holding a line break would come back as two rows:
// control characters never enter a cell, however they come.
TEST_F(PersonListDialogTest, ControlCharactersAreRefusedInBothColumns)
{
    enum class Way { Paste, Drop };
    struct TCase {
        const char* name;
        int column;
        Way way;
        QString text;
    };
    const TCase cases[] = {
        {"name, pasted line break", TKeyValueEditor::kNameColumn, Way::Paste, QStringLiteral("甲\r\n乙")},
        {"name, dropped tab", TKeyValueEditor::kNameColumn, Way::Drop, QStringLiteral("甲\t乙")},
        {"unmasked birthday, pasted LF", TKeyValueEditor::kValueColumn, Way::Paste, QStringLiteral("1980.1.1\n")},
        {"unmasked birthday, dropped CR", TKeyValueEditor::kValueColumn, Way::Drop, QStringLiteral("\r1980.1.1")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        Open({QStringLiteral("=1980.01.01")});
        if (c.column == TKeyValueEditor::kNameColumn)
            Key(Qt::Key_Left);
        Cell()->setCursorPosition(0);
        if (c.way == Way::Paste) {
            QApplication::clipboard()->setText(c.text);
            Key(Qt::Key_V, Qt::ControlModifier);
        } else {
            QMimeData data;
            data.setText(c.text);
            const QPoint at = Cell()->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(Cell(), &enter);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(Cell(), &drop);
        }
        EXPECT_EQ(Editor().Lines(), QStringList{"=1980.01.01"});
        EXPECT_EQ(errors, QStringList{TKeyValueEditor::NoControlCharactersMessage()});
        Type(QStringLiteral("x")); // the cell still takes typing
        EXPECT_EQ(Editor().Lines().size(), 1);
        Click("btnViewAll");
        EXPECT_EQ(Saved().size(), 1);
    }
}

// The date mask: four year digits; month and day each an optional place
// (a typed blank) and a needed one.
TEST_F(PersonListDialogTest, BirthdaysTypedIntoTheDateMask)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1980 5 3", "1980. 5. 3"},
        {"19800503", "1980.05.03"},
        {"1980 53", "1980. 5.3 "}, // the day's needed place is still empty
        {"1980  ", "1980.  .  "}, // a blank in a needed place is refused
    };
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed);
        Open({QStringLiteral("A=1975.11.20")});
        Cell()->selectAll();
        Key(Qt::Key_Delete);
        Cell()->setCursorPosition(0);
        Type(QString::fromLatin1(typed));
        EXPECT_EQ(Editor().Lines()[0], QStringLiteral("A=") + QString::fromLatin1(stored));
        Click("btnViewAll");
        EXPECT_EQ(Saved()[0], QStringLiteral("A=") + QString::fromLatin1(stored));
    }
    errors.clear();
    Open({QStringLiteral("A=1980. 5. 3"), QStringLiteral("B=1980.05.03")});
    EXPECT_EQ(Cell()->displayText(), "1980._5._3"); // blanks shown in their places
    Key(Qt::Key_Down); // no typing: no box
    Key(Qt::Key_Up);
    EXPECT_EQ(Editor().Lines()[0], "A=1980. 5. 3");
    EXPECT_TRUE(errors.isEmpty());
}

// Escape gives a typed date cell back the very text it held, even text the
// mask cannot show.
TEST_F(PersonListDialogTest, EscapeRestoresTheTextBeforeTyping)
{
    for (const char* before : {"abc", "1980. 5. 3", "1980.05.  "}) {
        SCOPED_TRACE(before);
        Open({QStringLiteral("A=") + QString::fromLatin1(before)});
        Cell()->setCursorPosition(0);
        Type(QStringLiteral("2001"));
        Key(Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(Editor().Lines()[0], QStringLiteral("A=") + QString::fromLatin1(before));
        Key(Qt::Key_Down);
        Click("btnViewAll");
        EXPECT_EQ(Saved()[0], QStringLiteral("A=") + QString::fromLatin1(before));
    }
}

// An empty caption must reach the window system as one: Qt would put the
// program's name in place of an empty title.
TEST_F(PersonListDialogTest, AnEmptyCaptionIsNotTheProgramsName)
{
    Open({QStringLiteral("=1980.01.01"), QStringLiteral("A=1980.01.01")});
    EXPECT_EQ(dialog->Caption(), "");
    EXPECT_FALSE(dialog->windowTitle().isEmpty());
    EXPECT_TRUE(dialog->windowTitle().trimmed().isEmpty());
    Key(Qt::Key_Down);
    EXPECT_EQ(dialog->windowTitle(), "A");
}

// A picture for reviewers.
// The grid is one stop of the tab order, its cell editor included: Tab and
// Shift+Tab walk the grid and the panel's three buttons, both ways round.
TEST_F(PersonListDialogTest, TabWalksTheGridAndTheButtonsBothWays)
{
    Open({QStringLiteral("张三=1985.06.15")});
    Cell()->setFocus();
    ASSERT_TRUE(Cell()->hasFocus());
    const auto focused = [] {
        const QWidget* widget = QApplication::focusWidget();
        return widget ? widget->objectName() : QString();
    };
    const QStringList forward = {"btnViewAll", "btnViewCurrent", "btnClose", "vleCellEditor", "btnViewAll"};
    for (const QString& expected : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focused(), expected);
    }
    const QStringList backward = {"vleCellEditor", "btnClose", "btnViewCurrent", "btnViewAll", "vleCellEditor"};
    for (const QString& expected : backward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), expected);
    }
    EXPECT_EQ(Saved(), QStringList{QStringLiteral("张三=1985.06.15")}); // walking changes no line
    EXPECT_TRUE(errors.isEmpty());
}

// Each button has an access key; Return views the current person unless
// the cell holds typing, which it confirms, and clicks a focused button.
TEST_F(PersonListDialogTest, AccessKeysAndReturn)
{
    const QStringList lines = {QStringLiteral("张三=1985.06.15"), QStringLiteral("李四=1990.01.02")};
    struct TCase {
        const char* what;
        std::function<void()> keys;
        QString selected;
        bool open;
    };
    const TCase cases[] = {
        {"Alt+A", [this] { QTest::keyClick(Cell(), Qt::Key_A, Qt::AltModifier); }, PersonListText(lines), false},
        {"Alt+C", [this] { QTest::keyClick(Cell(), Qt::Key_C, Qt::AltModifier); }, lines[0], false},
        {"Alt+L", [this] { QTest::keyClick(Cell(), Qt::Key_L, Qt::AltModifier); }, QString(), false},
        {"Return", [this] { Key(Qt::Key_Return); }, lines[0], false},
        {"Return after typing",
         [this] {
             Key(Qt::Key_Left); // to the name
             Type(QStringLiteral("X"));
             Key(Qt::Key_Return);
         },
         QString(), true},
        {"Return on 关闭",
         [this] {
             for (int i = 0; i < 3; ++i)
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         },
         QString(), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        Open(lines);
        c.keys();
        // An access key clicks its button the way a click looks: a moment later.
        if (!c.open)
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 2000));
        else
            QTest::qWait(200);
        EXPECT_EQ(dialog->isVisible(), c.open);
        EXPECT_EQ(dialog->SelectedText(), c.selected);
        dialog.reset();
    }
    Open(lines);
    for (const char* name : {"btnViewAll", "btnViewCurrent", "btnClose"}) {
        const QPushButton* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_GE(button->width(), button->sizeHint().width()) << name; // the caption fits
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char(' ')).toStdString();
}

TEST_F(PersonListDialogTest, Picture)
{
    Open({QStringLiteral("张三=1980.05.03"), QStringLiteral("李四=1975.11.20"), QStringLiteral("Anna=1990. 1. 2")});
    QDir().mkpath(QStringLiteral(OZMIRA_PICTURE_DIR));
    EXPECT_TRUE(dialog->grab().save(QStringLiteral(OZMIRA_PICTURE_DIR "/person-list.png")));
}

} // namespace
