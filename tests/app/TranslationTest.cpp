// The interface in the language a desktop asks for. Built twice, for the
// environment of a Chinese desktop and of an English one: OZMIRA_TEST_LANGUAGE
// names the language.
#include "PageScript.h"
#include "PdfText.h"
#include "RunProgram.h"
#include "app/CalendarPage.h"
#include "app/Mainu.h"
#include "common/ErrorReport.h"
#include "common/TahomaFont.h"
#include "core/Biorhythm.h"
#include "core/DateRules.h"
#include "frame/ChartWidget.h"
#include "frame/OzmiraFrameU.h"
#include "persons/PersonListU.h"
#include "translations/InterfaceLanguage.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <memory>
#include <string_view>

namespace {

bool English() { return std::string_view(OZMIRA_TEST_LANGUAGE) == "en"; }

// The desktop's language, set before the application reads it (this runs
// before main); programs started from the tests inherit it.
[[maybe_unused]] const bool kDesktopLanguage = [] {
    qputenv("LANGUAGE", English() ? "en_US:en" : "zh_CN:zh");
    qputenv("LC_ALL", "C.UTF-8");
    return true;
}();

// The text expected in the language of this run.
QString Expected(const char* chinese, const char* english)
{
    return English() ? QString::fromUtf8(english) : QString::fromUtf8(chinese);
}

bool HasChinese(const QString& text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han);
}

// The language is chosen once, as the program does before its first window.
class InterfaceLanguageEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallInterfaceLanguage(); }
};
[[maybe_unused]] ::testing::Environment* const kLanguage
    = ::testing::AddGlobalTestEnvironment(new InterfaceLanguageEnvironment);

TEST(InterfaceLanguage, ChosenFromTheUsersLanguagesInOrder)
{
    const struct {
        QStringList languages;
        const char* chosen;
    } cases[] = {
        {{}, "zh"},
        {{"C"}, "zh"},
        {{"POSIX"}, "zh"},
        {{"en-US", "en-Latn-US", "en"}, "en"},
        {{"en_GB.UTF-8"}, "en"},
        {{"zh-CN", "zh-Hans-CN", "zh"}, "zh"},
        {{"zh-TW", "en"}, "zh"},
        {{"de-DE", "de"}, "zh"}, // no German: the program's own language
        {{"de", "en", "zh"}, "en"}, // English before Chinese
        {{"fr", "zh-Hant-HK", "en"}, "zh"}, // Chinese before English
        {{"english"}, "zh"}, // not a language code
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseInterfaceLanguage(c.languages), QString::fromLatin1(c.chosen))
            << c.languages.join(u',').toStdString();
}

TEST(InterfaceLanguage, FollowsTheEnvironment) { EXPECT_EQ(InterfaceLanguage(), Expected("zh", "en")); }

class TranslatedWindowTest : public ::testing::Test {
protected:
    TranslatedWindowTest()
    {
        m_previousPresenter = SetErrorPresenter([this](const QString&, const QString& message) { errors << message; });
        window = std::make_unique<TfmLifeCircle>();
        window->show();
    }
    ~TranslatedWindowTest() override
    {
        window.reset();
        SetErrorPresenter(m_previousPresenter);
        QFile::remove(CalendarFilePath());
    }

    template <class Widget>
    Widget* Find(const char* name) const
    {
        return window->findChild<Widget*>(QString::fromLatin1(name));
    }
    TOzmiraFrame* FirstFrame() const { return window->findChild<TOzmiraFrame*>(QStringLiteral("OzmiraFrame1")); }

    std::unique_ptr<TfmLifeCircle> window;
    QStringList errors;

private:
    TErrorPresenter m_previousPresenter;
};

TEST_F(TranslatedWindowTest, MainWindowAndFrameTexts)
{
    QTabWidget* pages = Find<QTabWidget>("PageControl1");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->tabText(0), Expected("生物节律曲线", "Biorhythm Charts"));
    EXPECT_EQ(pages->tabText(1), Expected("阴-阳历查询", "Lunar Calendar"));
    EXPECT_EQ(pages->tabText(2), Expected("生物节律简介", "Introduction"));
    EXPECT_EQ(Find<QLabel>("Label2")->text(), Expected("查看", "View"));
    EXPECT_EQ(Find<QToolButton>("btnPerson")->text(), Expected("人", "List"));
    QListWidget* lines = Find<QListWidget>("lstLines");
    QStringList curves;
    for (int j = 0; j < lines->count(); ++j)
        curves << lines->item(j)->text();
    EXPECT_EQ(curves,
              English() ? QStringList({"Physical", "Emotional", "Intellectual", "Composite"})
                        : QStringList({"体力", "情绪", "智力", "综合"}));
    // The product's own names never translate.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ozmira V3.0   [support@ozmira.example]"));
    EXPECT_EQ(Find<QLabel>("Label1")->text(), QStringLiteral("O z m i r a"));

    TOzmiraFrame* frame = FirstFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->findChild<QLabel*>(QStringLiteral("lblBirthDay"))->text(), Expected("生日:", "Birthday: "));
    EXPECT_EQ(frame->findChild<QLabel*>(QStringLiteral("lblName"))->text(), Expected("姓名:", "Name: "));
    EXPECT_EQ(frame->findChild<QLabel*>(QStringLiteral("Label1"))->text(), Expected("月数:", "Months:"));
    EXPECT_EQ(frame->Chart().Series(3).title, Expected("综合", "Composite"));
    const QString readout = frame->Chart().Picture().Readout(*ParseDate("2024.9.25"));
    EXPECT_TRUE(readout.startsWith(Expected("2024.09.25 星期三", "2024.09.25 Wednesday"))) << readout.toStdString();
    EXPECT_TRUE(readout.contains(Expected("\n农历甲辰年八月廿三\n", "\nLunar 甲辰年八月廿三\n")))
        << readout.toStdString();
}

// In a translation, each label fits its text, and each field lies clear of
// its label and inside the row's panel.
TEST_F(TranslatedWindowTest, TranslatedTextsFitTheirPlaces)
{
    if (!English())
        GTEST_SKIP() << "the Chinese layout is the program's own, pixel for pixel";
    const auto fits
        = [](const QLabel* label) { return label->fontMetrics().horizontalAdvance(label->text()) <= label->width(); };
    EXPECT_TRUE(fits(Find<QLabel>("Label2")));
    EXPECT_LE(Find<QLabel>("Label2")->geometry().right(), Find<QComboBox>("cbxViewMonth")->x());
    QWidget* panel = Find<QWidget>("Panel1");
    for (const char* name : {"cbxViewMonth", "cbxPersons", "btnPerson"})
        EXPECT_LE(Find<QWidget>(name)->geometry().right(), panel->width()) << name;
    QToolButton* person = Find<QToolButton>("btnPerson");
    EXPECT_LE(QFontMetrics(TahomaFont(12)).horizontalAdvance(person->text()),
              person->iconSize().width()); // its caption
    QListWidget* lines = Find<QListWidget>("lstLines");
    int used = 0;
    for (int j = 0; j < lines->count(); ++j) {
        const QListWidgetItem* item = lines->item(j);
        EXPECT_LE(lines->fontMetrics().horizontalAdvance(item->text()) + 16, item->sizeHint().width())
            << item->text().toStdString();
        used += item->sizeHint().width();
    }
    EXPECT_LE(used, lines->width());
    EXPECT_LE(lines->geometry().right(), Find<QWidget>("Panel2")->width());
    EXPECT_LE(window->width(), 650);

    TOzmiraFrame* frame = FirstFrame();
    ASSERT_NE(frame, nullptr);
    QWidget* settings = frame->findChild<QWidget*>(QStringLiteral("pnlSetting"));
    for (const auto& [labelName, fieldName] :
         {std::pair{"lblBirthDay", "edtBirthday"}, std::pair{"lblName", "edtName"}, std::pair{"Label1", "updown"}}) {
        const auto* label = frame->findChild<QLabel*>(QString::fromLatin1(labelName));
        const auto* field = frame->findChild<QWidget*>(QString::fromLatin1(fieldName));
        EXPECT_TRUE(fits(label)) << labelName;
        EXPECT_FALSE(label->geometry().intersects(field->geometry())) << labelName;
        EXPECT_LE(field->geometry().right(), settings->width()) << fieldName;
    }
}

// A screen reader can name every control, in the interface language.
TEST_F(TranslatedWindowTest, EveryControlHasAnAccessibleName)
{
    std::unique_ptr<TfmPersonList> dialog = std::make_unique<TfmPersonList>();
    QList<QWidget*> controls;
    for (QWidget* top : {static_cast<QWidget*>(window.get()), static_cast<QWidget*>(dialog.get())})
        for (QWidget* widget : top->findChildren<QWidget*>())
            if (widget->focusPolicy() != Qt::NoFocus || qobject_cast<QListWidget*>(widget)
                || qobject_cast<QAbstractButton*>(widget))
                controls << widget;
    ASSERT_GT(controls.size(), 15);
    for (QWidget* control : controls) {
        // The parts of a named control: a tab bar's scroll buttons, the
        // line edit and list of a combo or spin box, a grid's corner.
        bool part = false;
        for (QWidget* parent = control->parentWidget(); parent && !part; parent = parent->parentWidget())
            part = qobject_cast<QTabBar*>(parent) || qobject_cast<QComboBox*>(parent)
                || parent->inherits("QAbstractSpinBox");
        if (part || control->inherits("QTableCornerButton"))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        const QString name = accessible->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << control->metaObject()->className() << " "
                                     << control->objectName().toStdString();
        if (English()) {
            EXPECT_FALSE(HasChinese(name)) << name.toStdString();
        }
    }
}

TEST_F(TranslatedWindowTest, PersonListDialogAndMessages)
{
    TfmPersonList dialog;
    EXPECT_EQ(dialog.windowTitle(), Expected("人员列表", "Person List"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("btnViewAll"))->text(),
              Expected("查看所有人(&A)", "View &All"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("btnViewCurrent"))->text(),
              Expected("查看当前人(&C)", "View &Current"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("btnClose"))->text(), Expected("关闭(&L)", "C&lose"));
    auto* grid = dialog.findChild<QAbstractItemView*>(QStringLiteral("vle"));
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), Expected("姓名", "Name"));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), Expected("生日", "Birthday"));
    EXPECT_EQ(TfmPersonList::InvalidDateMessage(),
              Expected("日期有误, 请检查输入日期及日期格式(年.月.日)是否正确!",
                       "The date is wrong. Please check the date and its form (year.month.day)."));

    // A real question box: the program's question and Qt's own buttons.
    QString question;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        question = box->text();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text().remove(u'&');
        box->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(AskYesNo(TfmPersonList::DiscardQuestion()));
    EXPECT_EQ(question,
              Expected("人员列表仍无法保存, 是否放弃修改并关闭?",
                       "The person list still cannot be saved. Discard the changes and close?"));
    const bool qtChinese
        = QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm"));
    if (English()) {
        EXPECT_TRUE(buttons.contains(QStringLiteral("Yes")) && buttons.contains(QStringLiteral("No")))
            << buttons.join(u',').toStdString();
    } else if (qtChinese) {
        EXPECT_TRUE(buttons.join(QString()).contains(QStringLiteral("是"))) << buttons.join(u',').toStdString();
    }
}

TEST_F(TranslatedWindowTest, PrintedPage)
{
    TOzmiraFrame* frame = FirstFrame();
    ASSERT_NE(frame, nullptr);
    frame->Show(TFrameState::ForPerson(QStringLiteral("Ann"), *ParseDate("1985.6.15"), QStringLiteral("2005.12")));
    // Output drawn without a frame (the command line's export) lays the
    // chart out as the frame on screen does, in either language.
    EXPECT_EQ(frame->Surface(), FrameChartSurface());
    const QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    frame->Output().SavePrintedPage(pdf);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(Expected("姓名:Ann生日:1985.06.15查看日期:2005.12.01~2005.12.31",
                                       "Name:AnnBirthday:1985.06.15Datesshown:2005.12.01~2005.12.31")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(Expected("本软件由Ozmira提供", "ThisprogramisprovidedbyOzmira"))) << text.toStdString();
    EXPECT_EQ(HasChinese(text), !English()) << text.toStdString();
}

// The introduction's worked example is the program's own arithmetic.
TEST_F(TranslatedWindowTest, Introduction)
{
    QTabWidget* pages = Find<QTabWidget>("PageControl1");
    pages->setCurrentIndex(2);
    const QString text = Find<QPlainTextEdit>("Memo1")->toPlainText();
    EXPECT_TRUE(text.startsWith(Expected("生物节律简介", "Biorhythms: an introduction")));
    EXPECT_EQ(HasChinese(text), !English());
    if (!English())
        return;
    const TDayValues day = DayValues(*ParseDate("1990.5.17"), *ParseDate("2024.9.25"));
    EXPECT_EQ(day.age, 12550);
    EXPECT_TRUE(text.contains(QStringLiteral("12410 + 9 + 131 = 12550 days")));
    const char* percents[] = {"about \u221282 %", "about +97 %", "about +95 %", "about +37 %"};
    const long expected[] = {-82, 97, 95, 37};
    for (int c = 0; c < kCurveCount; ++c) {
        EXPECT_EQ(std::lround(day.values[c] * 100), expected[c]);
        EXPECT_TRUE(text.contains(QString::fromUtf8(percents[c]))) << percents[c];
    }
    EXPECT_EQ(day.CriticalCount(), 0);
}

// The page is told the interface language and speaks it; its lunar names
// stay Chinese.
TEST_F(TranslatedWindowTest, CalendarPage)
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTabWidget* pages = Find<QTabWidget>("PageControl1");
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
    auto* engine = window->findChild<QWebEngineView*>(QStringLiteral("webEngine"));
    ASSERT_NE(engine, nullptr);
    const auto evaluate = [engine](const QString& script) { return EvaluateInPage(engine->page(), script); };
    ASSERT_TRUE(WaitForCalendarPage(engine->page()));
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('thisMonth').textContent")),
              Expected("本月", "This month"));
    EXPECT_EQ(
        evaluate(QStringLiteral("ozmiraShowMonth(2026, 2); document.getElementById('yearGanZhi').textContent")),
        Expected("乙巳年 【蛇年】 · 2月17日起 丙午年 【马年】", "乙巳年 【蛇年】 · from Feb 17: 丙午年 【马年】"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The program from a terminal of the same desktop.
TRun RunOzmira(const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return RunProgram(QStringLiteral(OZMIRA_PROGRAM), arguments, environment);
}

TEST(TranslatedCommandLine, ValuesHelpAndErrors)
{
    const TRun values = RunOzmira({"--values", "1990.5.17", "--from", "2024.09"});
    ASSERT_EQ(values.status, 0) << values.err.toStdString();
    const QStringList lines = values.out.split(u'\n');
    EXPECT_EQ(lines[0],
              Expected("日期        星期       天数   体力   情绪   智力   综合  临界日",
                       "Date        Weekday     Day of life Physical Emotional Intellectual Composite  Critical"));
    EXPECT_EQ(lines[25],
              Expected("2024.09.25  星期三    12550   -82%   +97%   +95%   +37%",
                       "2024.09.25  Wednesday         12550     -82%      +97%         +95%      +37%"));

    const TRun help = RunOzmira({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(
        Expected("列出生日为 BIRTHDAY 的人每天的节律值。", "List the daily biorhythm values of a person born on")))
        << help.out.toStdString();

    const TRun wrong = RunOzmira({"--values", "1990.5.17", "--months", "0"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err,
              Expected("ozmira: 月数须是 1 至 101 之间的整数: '0'\n",
                       "ozmira: the months must be a whole number from 1 to 101: '0'\n"));
}

} // namespace
