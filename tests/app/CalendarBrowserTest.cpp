#include "PageScript.h"
#include "app/CalendarPage.h"
#include "app/Mainu.h"
#include "app/WebBrowser.h"
#include "common/ErrorReport.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

namespace {

// The calendar page in the real web engine, headless.
class CalendarBrowserTest : public ::testing::Test {
protected:
    CalendarBrowserTest()
    {
        // Some tests touch the engine before the program loads it, which is
        // where the program would lift the sandbox for the superuser.
        if (::geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QFile::remove(CalendarFilePath());
        m_previousPresenter = SetErrorPresenter([this](const QString&, const QString& message) { errors << message; });
        m_previousNotices = SetNoticePresenter([this](const QString&, const QString& message) { notices << message; });
        window = std::make_unique<TfmLifeCircle>();
        window->show();
    }
    ~CalendarBrowserTest() override
    {
        window.reset();
        SetErrorPresenter(m_previousPresenter);
        SetNoticePresenter(m_previousNotices);
        QFile::remove(CalendarFilePath());
    }

    QTabWidget* Pages() const { return window->findChild<QTabWidget*>(QStringLiteral("PageControl1")); }
    TWebBrowser* Web() const { return window->findChild<TWebBrowser*>(QStringLiteral("web")); }
    QWebEngineView* Engine() const { return window->findChild<QWebEngineView*>(QStringLiteral("webEngine")); }

    void ClickTab(int index)
    {
        QTabBar* bar = Pages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    void ClickLink(const char* name)
    {
        QTest::mouseClick(window->findChild<QLabel*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    bool WaitForPage() { return WaitForCalendarPage(Engine()->page()); }
    QString Evaluate(const QString& script) { return EvaluateInPage(Engine()->page(), script); }

    QStringList errors;

    QStringList notices;
    std::unique_ptr<TfmLifeCircle> window;

private:
    TErrorPresenter m_previousPresenter;
    TErrorPresenter m_previousNotices;
};

TEST_F(CalendarBrowserTest, NoEngineAtStart)
{
    EXPECT_FALSE(Web()->EngineLoaded());
    EXPECT_FALSE(QFileInfo::exists(CalendarFilePath()));
}

TEST_F(CalendarBrowserTest, VisitsWriteAndLoadOnlyWhenNeeded)
{
    ClickTab(1);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(CalendarFilePath()));
    QFile copy(CalendarFilePath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    QFile resource(kCalendarResource);
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), resource.readAll()); // byte for byte
    copy.close();
    EXPECT_EQ(Web()->LocationName(), QFileInfo(CalendarFilePath()).fileName());
    ASSERT_TRUE(WaitForPage());

    // The lunar calendar itself.
    EXPECT_TRUE(Evaluate(QStringLiteral("document.title")).contains(QStringLiteral("阴阳历")));
    Evaluate(QStringLiteral("ozmiraShowMonth(2026, 2)"));
    EXPECT_EQ(Evaluate(QStringLiteral("document.querySelector('[data-ymd=\"2026-02-17\"]').dataset.lunar")),
              QStringLiteral("正月"));
    EXPECT_TRUE(Evaluate(QStringLiteral("document.getElementById('yearGanZhi').textContent")).contains("丙午"));
    Evaluate(QStringLiteral("ozmiraShowMonth(2033, 12)"));
    EXPECT_TRUE(Evaluate(QStringLiteral("document.querySelector('[data-ymd=\"2033-12-22\"]').dataset.lunar"))
                    .startsWith(QStringLiteral("闰")));

    // A picture for reviewers: February 2026, with the spring festival.
    Evaluate(QStringLiteral("ozmiraShowMonth(2026, 2)"));
    QTest::qWait(300);
    QDir().mkpath(QStringLiteral(OZMIRA_PICTURE_DIR));
    EXPECT_TRUE(window->grab().save(QStringLiteral(OZMIRA_PICTURE_DIR "/calendar-page.png")));

    // A revisit loads nothing new: the file is not written again.
    QFile::remove(CalendarFilePath());
    ClickTab(0);
    ClickTab(1);
    EXPECT_FALSE(QFileInfo::exists(CalendarFilePath()));
    EXPECT_EQ(window->maximumWidth(), QWIDGETSIZE_MAX);
}

// The heading and the year field in the real engine, typed with keys.
TEST_F(CalendarBrowserTest, YearHeadingAndTypedYear)
{
    ClickTab(1);
    ASSERT_TRUE(WaitForPage());
    const QString heading = QStringLiteral("document.getElementById('yearGanZhi').textContent");
    const QString year = QStringLiteral("document.getElementById('days').dataset.year");
    const QString field = QStringLiteral("document.getElementById('yearInput').value");
    const QString hintShown = QStringLiteral("String(document.getElementById('yearHint').offsetHeight > 0)");
    Evaluate(QStringLiteral("ozmiraShowMonth(2026, 1)"));
    EXPECT_EQ(Evaluate(heading), QStringLiteral("乙巳年 【蛇年】"));
    Evaluate(QStringLiteral("ozmiraShowMonth(2026, 2)"));
    EXPECT_EQ(Evaluate(heading), QStringLiteral("乙巳年 【蛇年】 · 2月17日起 丙午年 【马年】"));

    // Every year the grid shows from here on.
    Evaluate(QStringLiteral(
        "window.shownYears = [];"
        "new MutationObserver(() => shownYears.push(document.getElementById('days').dataset.year))"
        ".observe(document.getElementById('days'), { attributes: true, attributeFilter: ['data-year'] });"
        "document.getElementById('yearInput').focus(); document.getElementById('yearInput').select(); 'ok'"));
    Engine()->setFocus();
    QWidget* keys = Engine()->focusProxy();
    QTest::keyClicks(keys, QStringLiteral("2033"));
    QTest::keyClick(keys, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Evaluate(year) == QStringLiteral("2033"); }, 5000))
        << Evaluate(field).toStdString();
    QTest::qWait(1000); // past the pause: nothing more may come
    EXPECT_EQ(Evaluate(QStringLiteral("shownYears.join(',')")), QStringLiteral("2033")); // not 2, 20, 203 on the way
    EXPECT_EQ(Evaluate(hintShown), QStringLiteral("false"));

    Evaluate(QStringLiteral("document.getElementById('yearInput').select(); 'ok'"));
    QTest::keyClicks(keys, QStringLiteral("10000"));
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Evaluate(hintShown) == QStringLiteral("true"); }, 5000));
    EXPECT_EQ(Evaluate(field), QStringLiteral("2033"));
    EXPECT_EQ(Evaluate(QStringLiteral("shownYears.join(',')")), QStringLiteral("2033"));
    EXPECT_TRUE(
        Evaluate(QStringLiteral("document.getElementById('yearHint').textContent")).contains(QStringLiteral("9999")));
    QDir().mkpath(QStringLiteral(OZMIRA_PICTURE_DIR)); // a picture of the hint for reviewers
    EXPECT_TRUE(window->grab().save(QStringLiteral(OZMIRA_PICTURE_DIR "/calendar-year-hint.png")));
    QTest::keyClick(keys, Qt::Key_Backspace); // the next edit takes the hint away
    EXPECT_TRUE(QTest::qWaitFor([&] { return Evaluate(hintShown) == QStringLiteral("false"); }, 5000));
    EXPECT_TRUE(errors.isEmpty());
}

// Records every request the engine is asked to make.
class TRequestRecorder : public QWebEngineUrlRequestInterceptor {
public:
    QList<QUrl> urls;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override { urls << info.requestUrl(); }
};

TEST_F(CalendarBrowserTest, ThePageAsksForNothingFromTheNetwork)
{
    TRequestRecorder recorder;
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    profile->setUrlRequestInterceptor(&recorder);
    // A local page may not reach the network at all by default; here it may
    // try, so that any attempt shows up.
    profile->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    ClickTab(1);
    ASSERT_TRUE(WaitForPage());
    // Used as a user would: every button, other months and years.
    Evaluate(QStringLiteral("document.querySelectorAll('button').forEach(b => b.click()); 'ok'"));
    Evaluate(QStringLiteral("ozmiraShowMonth(1, 1); ozmiraShowMonth(9999, 12); ozmiraShowMonth(1582, 10); 'ok'"));
    QTest::qWait(500);
    profile->setUrlRequestInterceptor(nullptr);
    profile->settings()->resetAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls);

    const QUrl copy = QUrl::fromLocalFile(CalendarFilePath());
    for (const QUrl& url : recorder.urls) {
        const bool local = url == copy || url.scheme() == QStringLiteral("data")
            || url.scheme() == QStringLiteral("about") || url.scheme() == QStringLiteral("blob");
        EXPECT_TRUE(local) << url.toString().left(200).toStdString();
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(CalendarBrowserTest, ACopyThatCannotBeWrittenChangesNothing)
{
    ASSERT_TRUE(QDir().mkdir(CalendarFilePath())); // a folder where the copy must go
    ClickTab(1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Cannot create file")) << errors[0].toStdString();
    EXPECT_FALSE(Web()->EngineLoaded()); // nothing navigated
    EXPECT_EQ(window->maximumWidth(), 646); // nor the width rule run
    QDir().rmdir(CalendarFilePath());
    ClickTab(0);
    ClickTab(1); // the next visit works
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(Web()->EngineLoaded());
}

TEST_F(CalendarBrowserTest, LinksAndClose)
{
    ClickLink("Label5"); // mail: no page change, no engine
    EXPECT_EQ(Pages()->currentIndex(), 0);
    EXPECT_FALSE(Web()->EngineLoaded());

    ClickLink("Label4"); // the web site on page 1, width rule lifted
    EXPECT_EQ(Pages()->currentIndex(), 1);
    EXPECT_EQ(window->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_TRUE(Web()->EngineLoaded());
    EXPECT_FALSE(QFileInfo::exists(CalendarFilePath())); // selected by program: no copy
    ClickTab(0);
    ClickTab(1); // now the copy replaces the site
    EXPECT_TRUE(QFileInfo::exists(CalendarFilePath()));
    EXPECT_EQ(Web()->LocationName(), QFileInfo(CalendarFilePath()).fileName());

    window->close(); // the copy goes with the window
    EXPECT_FALSE(QFileInfo::exists(CalendarFilePath()));
    window = std::make_unique<TfmLifeCircle>();
    window->show();
    window->close(); // never written: no message either
    EXPECT_TRUE(errors.isEmpty());
}

// The links answer the keyboard and assistive tools as they answer a click.
// Without a mail program the mail link says so in one line and leaves the
// address on the clipboard.
TEST_F(CalendarBrowserTest, TheMailLinkWithoutAMailProgram)
{
    const QTemporaryDir tools;
    QFile query(tools.filePath(QStringLiteral("xdg-mime")));
    ASSERT_TRUE(query.open(QIODevice::WriteOnly));
    query.write("#!/bin/sh\nexit 0\n"); // a desktop that names no mail program
    query.close();
    query.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(tools.path()) + ':' + path);
    QGuiApplication::clipboard()->clear();
    ClickLink("Label5");
    qputenv("PATH", path);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("support@ozmira.example"))) << notices[0].toStdString();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "support@ozmira.example");
    EXPECT_EQ(Pages()->currentIndex(), 0);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(CalendarBrowserTest, LinksByKeyboardAndAssistiveTools)
{
    window->show();
    QApplication::setActiveWindow(window.get());
    for (const char* name : {"Label4", "Label5"}) {
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(window->findChild<QLabel*>(name));
        ASSERT_NE(link, nullptr) << name;
        EXPECT_EQ(link->role(), QAccessible::Link) << name;
        EXPECT_FALSE(link->text(QAccessible::Name).isEmpty()) << name;
        ASSERT_NE(link->actionInterface(), nullptr) << name;
        EXPECT_TRUE(link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction())) << name;
    }
    auto* site = window->findChild<QLabel*>(QStringLiteral("Label4"));
    site->setFocus(Qt::TabFocusReason);
    QTest::keyClick(site, Qt::Key_Return);
    EXPECT_EQ(Pages()->currentIndex(), 1);
    ClickTab(0);
    QAccessible::queryAccessibleInterface(site)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Pages()->currentIndex(), 1);
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
