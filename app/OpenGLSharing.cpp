#include "app/OpenGLSharing.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QtGlobal>

#include <cstring>

// The late way needs one function of Qt's private interface, proved with
// Qt 6.4 under X11: a share context made now and handed to Qt stands in for
// the one Qt would have made at start.
#if defined(OZMIRA_LATE_OPENGL_SHARING) && QT_VERSION >= QT_VERSION_CHECK(6, 4, 0)                                     \
    && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <QtGui/private/qopenglcontext_p.h>
#define OZMIRA_LATE_SHARING_PROVED 1
#endif

namespace {

// The windowing system Qt will pick, as far as it can be known before Qt
// has started: the -platform argument, QT_QPA_PLATFORM, the session type.
QByteArray ChosenPlatform(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0)
            return argv[i + 1];
    if (QByteArray platform = qgetenv("QT_QPA_PLATFORM"); !platform.isEmpty())
        return platform;
    if (qgetenv("XDG_SESSION_TYPE") == "wayland")
        return "wayland";
    return "xcb";
}

// Qt warns that this attribute belongs before the application object; here
// it is set on purpose after it, with the share context already in place.
QtMessageHandler g_previousHandler = nullptr;

void DropLateAttributeWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("must be set before QCoreApplication is created")))
        return;
    g_previousHandler(type, context, message);
}

} // namespace

bool ShareOpenGLAtStart(int argc, char** argv)
{
#ifdef OZMIRA_LATE_SHARING_PROVED
    if (qEnvironmentVariableIsSet("OZMIRA_SHARE_OPENGL_AT_START"))
        return true;
    return !ChosenPlatform(argc, argv).startsWith("xcb");
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true;
#endif
}

void ShareOpenGLWithWebEngine()
{
    if (QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        return;
#ifdef OZMIRA_LATE_SHARING_PROVED
    if (!qt_gl_global_share_context()) {
        auto* context = new QOpenGLContext(QCoreApplication::instance());
        if (context->create())
            qt_gl_set_global_share_context(context);
        else
            delete context; // no OpenGL here: the engine draws without it
    }
#endif
    g_previousHandler = qInstallMessageHandler(DropLateAttributeWarning);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(g_previousHandler);
}
