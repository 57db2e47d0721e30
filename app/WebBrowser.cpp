#include "app/WebBrowser.h"

#include "app/Browser.h"
#include "app/Modules.h"
#include "app/OpenGLSharing.h"
#include "common/ErrorReport.h"
#include "core/OzmiraError.h"

#include <QAccessible>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QProcess>
#include <QVBoxLayout>

#include <unistd.h>

namespace {

// Whether the desktop names a program for mail links. Unknown (no
// xdg-mime) counts as yes: the toolkit's own way is tried then.
bool MailProgramNamed()
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto")});
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit)
        return true;
    return query.exitCode() != 0 || !query.readAllStandardOutput().trimmed().isEmpty();
}

// The user's mail program with a new letter to the address. Where there is
// none, the user hears it in one line and finds the address on the
// clipboard, in place of a launcher's many lines on the terminal.
void OpenMailProgram(const QUrl& url)
{
    if (MailProgramNamed() && QDesktopServices::openUrl(url))
        return;
    const QString address = url.path();
    QGuiApplication::clipboard()->setText(address);
    ReportNotice(QCoreApplication::translate("TWebBrowser", "没有找到邮件程序。地址 %1 已复制到剪贴板。").arg(address));
}

QtMessageHandler g_previousHandler = nullptr;

// The engine tells the superuser, who cannot have its sandbox, that it is
// off; the program turned it off on purpose, and the user need not read it.
void DropSandboxNotice(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtInfoMsg && message == QLatin1String("Sandboxing disabled by user."))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// The engine reports its set-up and the hiccups of its GPU process on the
// terminal, where a user would take them for the program's errors. Rules or
// flags of the user's own still win.
void QuietWebEngine()
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    if (::geteuid() == 0 && !g_previousHandler)
        g_previousHandler = qInstallMessageHandler(DropSandboxNotice);
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--log-level")) {
        flags += flags.isEmpty() ? "--log-level=3" : " --log-level=3";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

// The engine shows its pages to assistive tools on Linux only when asked
// to, before it starts. It is asked when a screen reader or another tool
// listens: the page is then the calendar's buttons, fields and days, not
// an empty document. The user's own setting wins.
void ExposePagesToAssistiveTools()
{
    if (QAccessible::isActive() && qEnvironmentVariableIsEmpty("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
}

// The engine's plugin lies where the module rule finds it.
TBrowserPlugin* LoadBrowserPlugin()
{
    // The engine's own sandbox refuses to start for the superuser.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ShareOpenGLWithWebEngine();
    QuietWebEngine();
    ExposePagesToAssistiveTools();
    const QString path = ModulePath(QStringLiteral("libozmira_browser.so"));
    if (path.isEmpty())
        throw TOzmiraError("The web browser could not be loaded. libozmira_browser.so is missing");
    static QPluginLoader loader;
    loader.setFileName(path);
    auto* plugin = qobject_cast<TBrowserPlugin*>(loader.instance());
    if (!plugin)
        throw TOzmiraError("The web browser could not be loaded. " + loader.errorString().toStdString());
    return plugin;
}

} // namespace

TWebBrowser::TWebBrowser(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

TWebBrowser::~TWebBrowser() = default;

TBrowserView& TWebBrowser::View()
{
    if (!m_view) {
        m_view = LoadBrowserPlugin()->CreateView(this);
        layout()->addWidget(m_view->Widget());
    }
    return *m_view;
}

void TWebBrowser::Navigate(const QString& urlOrPath)
{
    const QUrl url = QFileInfo(urlOrPath).isAbsolute() ? QUrl::fromLocalFile(urlOrPath) : QUrl(urlOrPath);
    if (url.scheme() == QStringLiteral("mailto")) {
        OpenMailProgram(url);
        return;
    }
    View().Navigate(url);
}

QString TWebBrowser::LocationName() const { return m_view ? m_view->LocationName() : QString(); }
