/*
 * Checks ShareOpenGLAtStart against a table of environment and command-line combinations. Each
 * case sets or clears three environment variables through TScopedVariable, builds an argv with an
 * optional "-platform" pair and compares the returned flag. The scoped objects restore the
 * previous environment at the end of each loop pass, so no case leaks into the next one or into
 * later tests.
 */
#include "app/OpenGLSharing.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sets (or, for nullptr, unsets) a variable for the life of the object.
class TScopedVariable {
public:
    // m_old and m_wasSet are captured in the initializer list, before the body changes anything.
    // This lets the destructor tell an unset variable from one set to an empty value.
    TScopedVariable(const char* name, const char* value)
        : m_name(name)
        , m_old(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~TScopedVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // Copying is deleted so that no two objects restore the same variable, which could leave the
    // wrong value behind.
    TScopedVariable(const TScopedVariable&) = delete;
    TScopedVariable& operator=(const TScopedVariable&) = delete;

private:
    // Keeps the caller's pointer rather than a copy, so the name must outlive the object; the test
    // passes string literals.
    const char* m_name;
    QByteArray m_old;
    bool m_wasSet;
};

// OpenGL waits for the calendar page only on X11, where that was proved;
// every other arrangement shares it from the start, as Qt documents.
TEST(OpenGLSharing, SharedAtStartExceptOnX11)
{
    struct TCase {
        const char* name;
        const char* platform; // QT_QPA_PLATFORM
        const char* session; // XDG_SESSION_TYPE
        const char* forced; // OZMIRA_SHARE_OPENGL_AT_START
        const char* argument; // -platform
        bool atStart;
    };
    const TCase cases[] = {
        {"an X11 desktop", nullptr, "x11", nullptr, nullptr, false},
        {"no session type", nullptr, nullptr, nullptr, nullptr, false},
        {"xcb chosen", "xcb", "wayland", nullptr, nullptr, false},
        {"a Wayland session", nullptr, "wayland", nullptr, nullptr, true},
        {"wayland chosen", "wayland", "x11", nullptr, nullptr, true},
        {"offscreen", "offscreen", nullptr, nullptr, nullptr, true},
        {"-platform wayland", "xcb", nullptr, nullptr, "wayland", true},
        {"-platform xcb", nullptr, "wayland", nullptr, "xcb", false},
        {"forced by the user", "xcb", "x11", "1", nullptr, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TScopedVariable platform("QT_QPA_PLATFORM", c.platform);
        const TScopedVariable session("XDG_SESSION_TYPE", c.session);
        const TScopedVariable forced("OZMIRA_SHARE_OPENGL_AT_START", c.forced);
        std::vector<const char*> arguments = {"ozmira"};
        if (c.argument) {
            arguments.push_back("-platform");
            arguments.push_back(c.argument);
        }
        // The argv vector holds pointers to literals, and const_cast only matches the char**
        // parameter. In the "-platform wayland" case the argument overrides QT_QPA_PLATFORM=xcb,
        // so true is expected.
        EXPECT_EQ(ShareOpenGLAtStart(static_cast<int>(arguments.size()), const_cast<char**>(arguments.data())),
                  c.atStart);
    }
}

} // namespace
