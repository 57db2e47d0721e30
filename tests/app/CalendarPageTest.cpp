/*
 * Checks three helpers that need no window: the path of the calendar page copy, the HTML drawn out
 * of an MHTML message, and the lookup of modules in a chosen folder. Each test calls the helper
 * with fixed input and compares it with a literal result. The module test changes a folder setting
 * that the helper keeps between calls, so it puts the old value back when it ends.
 */
#include "app/CalendarPage.h"
#include "app/Mhtml.h"
#include "app/Modules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CalendarFilePath, NameOfTheProgramWithMht)
{
    // Each case gives a program path and the file name its copy must have inside the folder passed
    // as the second argument.
    const struct {
        const char* program;
        const char* copy;
    } cases[] = {
        {"C:/Program Files/Prog.exe", "Prog.mht"},
        {"/opt/ozmira/ozmira", "ozmira.mht"}, // no extension: appended
        {"/opt/ozmira/my.prog.v2.exe", "my.prog.v2.mht"}, // only the last one replaced
        {"/opt/a.b/prog", "prog.mht"}, // dots in folders do not count
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalendarFilePathFor(QString::fromUtf8(c.program), QStringLiteral("/tmp/x")),
                  QDir(QStringLiteral("/tmp/x")).filePath(QString::fromUtf8(c.copy)))
            << c.program;
    // In the user's own temporary folder: a shared one would let one
    // user's copy stand in the way of every other user's.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // The expected copy path is built from this variable, so an unset one fails here instead of
    // comparing against a path in no folder.
    ASSERT_FALSE(runtime.isEmpty());
    // The running test program is app_tests, so its copy is app_tests.mht in the user's runtime
    // folder.
    EXPECT_EQ(CalendarFilePath(), QDir(QFile::decodeName(runtime)).filePath(QStringLiteral("app_tests.mht")));
}

TEST(HtmlOfMhtml, QuotedPrintableSinglePart)
{
    const QByteArray document = "From: <Saved by Ozmira>\r\n"
                                "MIME-Version: 1.0\r\n"
                                "Content-Type: text/html;\r\n"
                                "\tcharset=\"utf-8\"\r\n"
                                "Content-Transfer-Encoding: quoted-printable\r\n"
                                "\r\n"
                                "<p class=3D\"a\">=E9=98=B4=E9=98=B3 long line that goes o=\r\n"
                                "n</p>=20\r\n";
    // The soft break "=\r\n" joins the two lines, =3D decodes to an equals sign and =20 to a
    // space, and the body's last line break is kept.
    EXPECT_EQ(HtmlOfMhtml(document), QStringLiteral("<p class=\"a\">阴阳 long line that goes on</p> \r\n"));
}

TEST(HtmlOfMhtml, MultipartWithAGb2312Page)
{
    const QByteArray document = "MIME-Version: 1.0\r\n"
                                "Content-Type: multipart/related; boundary=\"----=_Part\"\r\n"
                                "\r\n"
                                "------=_Part\r\n"
                                "Content-Type: text/css\r\n"
                                "\r\n"
                                "p {}\r\n"
                                "------=_Part\r\n"
                                "Content-Type: text/html; charset=gb2312\r\n"
                                "Content-Transfer-Encoding: quoted-printable\r\n"
                                "\r\n"
                                "<b>=D2=F5</b>\r\n"
                                "------=_Part--\r\n";
    // The CSS part is passed over. The HTML part is decoded by its own charset, and the line break
    // before the closing boundary belongs to the boundary, so none trails.
    EXPECT_EQ(HtmlOfMhtml(document), QStringLiteral("<b>阴</b>"));
    // Text with no headers, or a message with no HTML part, gives an empty string.
    EXPECT_EQ(HtmlOfMhtml("not a message"), QString());
    EXPECT_EQ(HtmlOfMhtml("Content-Type: text/plain\r\n\r\nx"), QString());
}

// The modules are looked for in one place when one is chosen, and what is
// not there is not found elsewhere.
TEST(Modules, AChosenFolderIsTheOnlyPlace)
{
    QTemporaryDir folder;
    QFile module(folder.filePath(QStringLiteral("libozmira_test.so")));
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    module.close();
    // SetModuleFolder hands back the folder it replaces, which is put back at the end so later
    // lookups are not confined to this temporary one.
    const QString previous = SetModuleFolder(folder.path());
    EXPECT_EQ(ModulePath(QStringLiteral("libozmira_test.so")), module.fileName());
    EXPECT_EQ(ModulePath(QStringLiteral("libozmira_window.so")), QString());
    QDir(folder.path()).mkdir(QStringLiteral("libozmira_folder.so"));
    EXPECT_EQ(ModulePath(QStringLiteral("libozmira_folder.so")), QString()); // a folder is no module
    SetModuleFolder(previous);
}

} // namespace
