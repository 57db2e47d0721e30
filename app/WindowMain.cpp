#include "app/Mainu.h"
#include "app/OpenGLSharing.h"
#include "app/WindowModule.h"
#include "common/ProductInfo.h"
#include "common/SaveFile.h"
#include "common/ShownText.h"
#include "common/TahomaFont.h"
#include "common/UserFolders.h"
#include "frame/OzmiraFrameU.h"
#include "translations/InterfaceLanguage.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

#include <cstdio>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// What the toolkit says while it starts, held back: when it cannot reach a
// display it says so over many lines and then aborts, where one line of our
// own is what the user needs.
struct THeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<THeldMessage> g_heldMessages;
QtMessageHandler g_startHandler = nullptr;

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        g_heldMessages.push_back({type, QByteArray(context.category), message});
        return;
    }
    // A platform that is not there is named by the toolkit; every other
    // failure here is a display that cannot be reached.
    QString line = TranslateBeforeStart(
        "WindowMain",
        QT_TRANSLATE_NOOP("WindowMain",
                          "窗口需要图形会话 (X11 或 Wayland), 但无法连接显示; --values 与 --export 无需图形会话。"));
    for (const THeldMessage& held : g_heldMessages)
        if (held.text.contains(QLatin1String("Could not find the Qt platform plugin")))
            line = ShownText(held.text);
    const QByteArray bytes = QStringLiteral("ozmira: %1\n").arg(line).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
    _exit(1);
}

void ReleaseStartMessages()
{
    qInstallMessageHandler(g_startHandler);
    for (const THeldMessage& held : std::exchange(g_heldMessages, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
}

// The date settings ("." and "yyyy.mm.dd") are constants of the core, so
// they are in force before any window exists.
int RunWindow(const TWindowRequest& request)
{
    int argc = request.argc;
    char** argv = request.argv;
    const char* file = request.file;
    if (ShareOpenGLAtStart(argc, argv))
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    g_startHandler = qInstallMessageHandler(HoldStartMessage);
    QApplication application(argc, argv);
    ReleaseStartMessages();
    QApplication::setApplicationName(ProductInfo::kProductName);
    InstallInterfaceLanguage();
    // Ties the windows to the desktop entry (its icon, on Wayland too).
    QGuiApplication::setDesktopFileName(QStringLiteral("example.ozmira.Ozmira"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/ozmira.svg")));
    // The window's Tahoma 14 as every widget's default: set once here, it
    // spares handing a new font down the whole window after it is built.
    QApplication::setFont(TahomaFont(14));

    TfmLifeCircle fmLifeCircle;
    // A name that is no text would name another file once read as text:
    // the user hears why the list is not shown rather than nothing.
    if (file && IsText(file))
        fmLifeCircle.SetCommandLineFile(QString::fromUtf8(file));
    else if (file)
        fmLifeCircle.SetCommandLineFileProblem(
            QCoreApplication::translate("WindowMain", "无法打开人员列表文件 \"%1\": 文件名不是 UTF-8 文本")
                .arg(ShownBytes(file)));
    fmLifeCircle.show();
    return QApplication::exec();
}

int ExportChart(const TExportRequest& request)
{
    // Drawn without a screen, whatever the session offers.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The toolkit wants a runtime folder and warns without one, as in a
    // job run outside a desktop session: it gets the program's own.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        try {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(UserRuntimeFolder()));
        } catch (const std::exception&) {
            // Then the toolkit makes do with its own, and says so.
        }
    // The program's name alone: none of the toolkit's options are meant here.
    int argc = 1;
    char* argv[] = {const_cast<char*>(request.programName), nullptr};
    const QApplication application(argc, argv);
    QApplication::setApplicationName(ProductInfo::kProductName);
    InstallInterfaceLanguage();
    const QString file = QString::fromUtf8(request.path);
    const QString month = QString::fromUtf8(request.viewMonth);
    try {
        TFrameState state = TFrameState::Default();
        state.name = QString::fromUtf8(request.name);
        state.birthday = request.birthday;
        state.viewMonth = month;
        state.months = request.months;
        state.Redraw(state.months);
        const TChartOutput output(state, FrameChartSurface());
        if (FileSuffix(file) == QLatin1String("pdf"))
            output.SavePrintedPage(file);
        else
            output.SaveImage(file, request.scale);
    } catch (const std::exception& error) {
        const QByteArray message
            = QStringLiteral("ozmira: %1\n").arg(ShownText(QString::fromUtf8(error.what()))).toUtf8();
        std::fwrite(message.constData(), 1, static_cast<std::size_t>(message.size()), stderr);
        return 1;
    }
    return 0;
}

} // namespace

// The module's one exported symbol: everything else in it stays hidden.
extern "C" Q_DECL_EXPORT const TWindowModule* OzmiraWindowModule()
{
    static const TWindowModule module{kWindowModuleVersion, &RunWindow, &ExportChart};
    return &module;
}
