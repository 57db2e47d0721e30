#include "persons/PersonListFile.h"
#include "FileConditions.h"
#include "UnixSocket.h"
#include "cipher/BlockEnvelopes.h"
#include "cipher/VTEncryptionU.h"
#include "common/ProgramFile.h"
#include "core/OzmiraError.h"
#include "persons/PersonListMerge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

// Readable failures: found by argument-dependent lookup, so at global scope.
static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
static void PrintTo(const QStringList& lines, std::ostream* out)
{
    *out << "{\"" << lines.join(QStringLiteral("\", \"")).toStdString() << "\"}";
}

namespace {

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray Deciphered(const QByteArray& fileBytes)
{
    const QByteArray line = fileBytes.chopped(2);
    return QByteArray::fromStdString(DecryptVariant(line.toStdString(), "", 5));
}

// One Base64 line of the envelope of n text bytes, then CR LF.
constexpr qsizetype FileSizeFor(qsizetype n)
{
    const qsizetype envelope = 16 + 8 * (n / 8);
    return 4 * ((envelope + 2) / 3) + 2;
}
static_assert(FileSizeFor(0) == 26);

QStringList EntryNames(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class PersonListFileTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString Path(const QString& name = QStringLiteral("ozmira.person")) const { return folder.filePath(name); }
};

TEST_F(PersonListFileTest, FileIsBesideTheProgram)
{
    const QString standIn = ProgramFilePath();
    EXPECT_EQ(PersonListFilePath(), standIn + ".person");
    SetProgramFilePath({});
    EXPECT_EQ(PersonListFilePath(), QCoreApplication::applicationFilePath() + ".person");
    SetProgramFilePath(standIn);
}

std::string SaveError(const QStringList& lines, const QString& path)
{
    try {
        SavePersonFile(lines, path);
    } catch (const TOzmiraError& error) {
        return error.what();
    }
    return "no error";
}

// An installed program's folder is not its user's to write: the list then
// lives in the user's data folder under the same name, unless a list is
// already kept beside the program.
TEST_F(PersonListFileTest, InstalledProgramKeepsTheListInTheUsersDataFolder)
{
    const QString standIn = ProgramFilePath();
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    const QString bin = Path(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkdir(bin));
    ASSERT_EQ(::chmod(QFile::encodeName(bin).constData(), 0555), 0);
    SetProgramFilePath(bin + QStringLiteral("/ozmira"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(Path(QStringLiteral("data"))));
    const QStringList lines = {"张三=1980.05.03"};
    {
        const TOrdinaryUser user;
        const QString path = PersonListFilePath();
        EXPECT_TRUE(path.startsWith(Path(QStringLiteral("data/")))) << path.toStdString();
        EXPECT_TRUE(path.endsWith(QStringLiteral("/ozmira.person"))) << path.toStdString();
        SavePersonFile(lines); // the data folder comes with the first save
        EXPECT_EQ(LoadPersonFile(), lines);
        EXPECT_EQ(LoadPersonFile(path), lines);
    }
    EXPECT_TRUE(EntryNames(bin).isEmpty());

    ASSERT_EQ(::chmod(QFile::encodeName(bin).constData(), 0755), 0);
    SavePersonFile({"beside=1990.01.01"}, bin + QStringLiteral("/ozmira.person"));
    ASSERT_EQ(::chmod(QFile::encodeName(bin).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(bin + QStringLiteral("/ozmira.person")).constData(), 0666), 0);
    {
        const TOrdinaryUser user;
        EXPECT_EQ(PersonListFilePath(), bin + QStringLiteral("/ozmira.person")); // a list kept beside stays there
        EXPECT_EQ(LoadPersonFile(), QStringList{"beside=1990.01.01"});
        SavePersonFile(lines); // in place: the folder takes no new file
        EXPECT_EQ(LoadPersonFile(bin + QStringLiteral("/ozmira.person")), lines);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(bin).constData(), 0755), 0);
    SetProgramFilePath(standIn);
    if (dataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);
}

struct TRoundTrip {
    const char* name;
    QStringList lines;
    QByteArray storedText; // what the file deciphers to, byte for byte
};

// Saving enciphers the person list text as GB18030 bytes into one Base64
// line; loading gives the lines back unchanged.
TEST_F(PersonListFileTest, SavedListsReadBack)
{
    const TRoundTrip cases[] = {
        {"chinese names",
         {"张三=1980.05.03", "李四=1975.11.20"},
         "\xD5\xC5\xC8\xFD=1980.05.03\r\n\xC0\xEE\xCB\xC4=1975.11.20\r\n"},
        {"outside gbk",
         {"😀=2000.01.01", "𠀀=1990.02.03", "한=1985.12.31"},
         "\x94\x39\xFC\x36=2000.01.01\r\n\x95\x32\x82\x36=1990.02.03\r\n\x83\x36\x84\x33=1985.12.31\r\n"},
        {"empty list", {}, ""},
        {"not entries",
         {"a=b=c", "", "1980.1.1", "    .  .  ", "王五=abc", ""},
         "a=b=c\r\n\r\n1980.1.1\r\n    .  .  \r\n\xCD\xF5\xCE\xE5=abc\r\n\r\n"},
        // The code page's one byte for the euro sign, also after a character
        // whose second byte is 0x80.
        {"euro", {"€=1980.01.01", "亐€亐=€"}, "\x80=1980.01.01\r\n\x81\x80\x80\x81\x80=\x80\r\n"},
    };
    for (const TRoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        SavePersonFile(c.lines, Path());

        const QByteArray bytes = ReadBytes(Path());
        EXPECT_EQ(bytes.size(), FileSizeFor(c.storedText.size()));
        EXPECT_TRUE(QRegularExpression("\\A[A-Za-z0-9+/]+={0,2}\r\n\\z").match(QString::fromLatin1(bytes)).hasMatch())
            << bytes.toStdString();
        EXPECT_EQ(Deciphered(bytes), c.storedText);

        EXPECT_EQ(LoadPersonFile(Path()), c.lines);
        EXPECT_EQ(ReadPersonListFile(Path()), PersonListText(c.lines));
    }
}

// The first cipher block comes from the millisecond ticks; a running
// counter stands for saves made at different moments.
TEST_F(PersonListFileTest, EachSaveDiffersAndReadsBackAlike)
{
    const QStringList lines = {"张三=1980.05.03", "李四=1975.11.20"};
    std::uint32_t tick = 0;
    const TTickCounter realTicks = SetTickCounter([&] { return ++tick; });
    SavePersonFile(lines, Path("first"));
    SavePersonFile(lines, Path("second"));
    SetTickCounter(realTicks);
    EXPECT_NE(ReadBytes(Path("first")), ReadBytes(Path("second")));
    EXPECT_EQ(LoadPersonFile(Path("first")), lines);
    EXPECT_EQ(LoadPersonFile(Path("second")), lines);
}

// The cipher text of "A=1980.01.01" and CR LF under the built-in pass
// phrase: the stored format must not drift.
constexpr const char* kGoldenCipher = "DDY+ppw7ouFKiA4KHMLm333oecklO7GH";

TEST_F(PersonListFileTest, ReadsAFileOfAnEarlierBuild)
{
    WriteBytes(Path(), QByteArray(kGoldenCipher) + "\r\n");
    EXPECT_EQ(LoadPersonFile(Path()), QStringList{"A=1980.01.01"});
    EXPECT_EQ(ReadPersonListFile(Path()), "A=1980.01.01\r\n");
}

// A list from the Chinese code page reads back byte for byte, its euro sign
// (0x80, which GB18030 does not know) included.
TEST_F(PersonListFileTest, EuroSignOfTheCodePageSurvivesASave)
{
    const QByteArray plain("\x80=1980.01.01\r\n", 14);
    WriteBytes(Path(), plain);
    const QStringList lines = LoadPersonFile(Path());
    EXPECT_EQ(lines, QStringList{"€=1980.01.01"});
    SavePersonFile(lines, Path());
    EXPECT_EQ(Deciphered(ReadBytes(Path())), plain);
}

// Editors may put a byte-order mark in front of what they save.
TEST_F(PersonListFileTest, ByteOrderMarkBeforeTheCipherText)
{
    WriteBytes(Path(), QByteArray("\xEF\xBB\xBF") + kGoldenCipher + "\r\n");
    EXPECT_EQ(LoadPersonFile(Path()), QStringList{"A=1980.01.01"});
}

// A line that would read back as other lines, or shorter, is never
// written; the old file stays.
TEST_F(PersonListFileTest, LinesThatWouldNotReadBackAreNotSaved)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"crlf", {"A=1980.01.01", "甲\r\n乙=1980.01.01"}},
        {"lone cr", {"甲\r乙"}},
        {"lone lf", {"=\n"}},
        {"nul",
         {QString(QStringLiteral("A=19\0"
                                 "80.01.01"))}},
        {"lone surrogate", {QString(QChar(0xD800)) + QStringLiteral("=1980.01.01")}},
    };
    SavePersonFile({"old=1980.01.01"}, Path());
    const QByteArray before = ReadBytes(Path());
    for (const auto& [name, lines] : cases) {
        SCOPED_TRACE(name);
        const std::string error = SaveError(lines, Path());
        EXPECT_NE(error, "no error");
        EXPECT_NE(error.find("人员列表第"), std::string::npos) << error;
        EXPECT_EQ(ReadBytes(Path()), before);
    }
}

TEST_F(PersonListFileTest, WrappedCipherTextReadsAsOneLine)
{
    const QByteArray cipher(kGoldenCipher);
    const std::pair<const char*, QByteArray> breaks[] = {{"crlf", "\r\n"}, {"cr", "\r"}, {"lf", "\n"}};
    for (const auto& [name, brk] : breaks) {
        SCOPED_TRACE(name);
        QByteArray wrapped;
        for (qsizetype at = 0; at < cipher.size(); at += 10)
            wrapped += cipher.mid(at, 10) + brk;
        WriteBytes(Path(), wrapped);
        EXPECT_EQ(LoadPersonFile(Path()), QStringList{"A=1980.01.01"});
    }
}

struct TPlainFile {
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

// Files written by hand are taken line by line, whatever their breaks, in
// UTF-8 or in the GBK code page.
TEST_F(PersonListFileTest, PlainFilesReadLineByLine)
{
    const QStringList chinese = {"张三=1980.05.03", "李四=1975.11.20"};
    const TPlainFile cases[] = {
        {"utf-8 crlf", "张三=1980.05.03\r\n李四=1975.11.20\r\n", chinese},
        {"utf-8 lf", "张三=1980.05.03\n李四=1975.11.20\n", chinese},
        {"utf-8 cr", "张三=1980.05.03\r李四=1975.11.20\r", chinese},
        {"utf-8 bom", "\xEF\xBB\xBF张三=1980.05.03\r\n李四=1975.11.20\r\n", chinese},
        {"utf-8 outside gbk", "😀=2000.01.01\n한=1985.12.31", {"😀=2000.01.01", "한=1985.12.31"}},
        {"gbk crlf", "\xD5\xC5\xC8\xFD=1980.05.03\r\n\xC0\xEE\xCB\xC4=1975.11.20\r\n", chinese},
        {"gbk lf", "\xD5\xC5\xC8\xFD=1980.05.03\n\xC0\xEE\xCB\xC4=1975.11.20\n", chinese},
        {"gbk cr, no final break", "\xD5\xC5\xC8\xFD=1980.05.03\r\xC0\xEE\xCB\xC4=1975.11.20", chinese},
        {"not entries", "a=b=c\r\n\r\nno entry\r\n", {"a=b=c", "", "no entry"}},
        {"nul ends the text", QByteArray("A=1980.01.01\r\n\0B=1\r\n", 21), {"A=1980.01.01"}},
        {"empty", "", {}},
        {"breaks only", "\r\n\n", {"", ""}},
    };
    for (const TPlainFile& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path(), c.bytes);
        EXPECT_EQ(LoadPersonFile(Path()), c.lines);
        EXPECT_EQ(ReadPersonListFile(Path()), PersonListText(c.lines));
    }
}

TEST_F(PersonListFileTest, NoFileIsAnEmptyList)
{
    EXPECT_EQ(LoadPersonFile(Path("missing")), QStringList{});
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder"));
    EXPECT_EQ(LoadPersonFile(Path("folder")), QStringList{});
}

void ExpectCannotOpen(const std::function<void()>& read, const QString& path)
{
    try {
        read();
        ADD_FAILURE() << "no error for " << path.toStdString();
    } catch (const TOzmiraError& error) {
        const std::string prefix = "Cannot open file \"" + path.toStdString() + "\". ";
        const std::string message = error.what();
        EXPECT_EQ(message.substr(0, prefix.size()), prefix);
        EXPECT_GT(message.size(), prefix.size()) << "no reason given";
    }
}

// The caller must learn of a file it could not read, so as not to write
// over it.
TEST_F(PersonListFileTest, UnreadableFileThrows)
{
    const QString socketPath = Path("socket");
    ASSERT_TRUE(MakeSocketAt(socketPath));
    // A pipe with no writer would block a read for ever.
    const QString pipePath = Path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipePath).constData(), 0600), 0);
    // Opens, but the first read fails: nothing is mapped at address 0.
    const QString memoryPath = QStringLiteral("/proc/self/mem");
    for (const QString& path : {socketPath, pipePath, memoryPath}) {
        SCOPED_TRACE(path.toStdString());
        if (!QFileInfo::exists(path))
            continue;
        ExpectCannotOpen([&] { ReadPersonListFile(path); }, path);
        ExpectCannotOpen([&] { LoadPersonFile(path); }, path);
    }
}

TEST_F(PersonListFileTest, SaveWhereNoFileCanBeCreatedThrows)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder"));
    for (const QString& path : {Path("folder"), Path("missing/ozmira.person")}) {
        SCOPED_TRACE(path.toStdString());
        const std::string prefix = "Cannot create file \"" + path.toStdString() + "\". ";
        EXPECT_EQ(SaveError({"A=1980.01.01"}, path).substr(0, prefix.size()), prefix);
    }
    EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
    EXPECT_EQ(EntryNames(folder.path()), QStringList{"folder"});
}

// A save that cannot complete reports it and leaves the previous file
// whole, with no temporary file left behind.
TEST_F(PersonListFileTest, FailedSaveKeepsTheOldFile)
{
    const QStringList oldList = {"张三=1980.05.03", "李四=1975.11.20"};
    QStringList manyPersons; // more than any write buffer holds
    for (int i = 0; i < 5000; ++i)
        manyPersons.append(QStringLiteral("王%1=1980.05.03").arg(i));
    struct TCase {
        const char* name;
        QStringList lines;
    };
    const TCase cases[] = {{"short list", {"A=1980.01.01"}}, {"long list", manyPersons}, {"empty list", {}}};
    for (const TCase& c : cases)
        for (rlim_t room : {0, 10, 4096, 60000}) { // the write fails after this many bytes
            SCOPED_TRACE(std::string(c.name) + ", room for " + std::to_string(room) + " bytes");
            SavePersonFile(oldList, Path());
            const QByteArray before = ReadBytes(Path());
            const qsizetype needed = [&] {
                const QTemporaryDir scratch;
                SavePersonFile(c.lines, scratch.filePath(QStringLiteral("x")));
                return QFileInfo(scratch.filePath(QStringLiteral("x"))).size();
            }();
            if (static_cast<qsizetype>(room) >= needed)
                continue; // it would fit: not a failing save
            std::string error;
            {
                const TNoRoomForFiles full(room);
                error = SaveError(c.lines, Path());
            }
            EXPECT_EQ(error, "Stream write error");
            EXPECT_EQ(ReadBytes(Path()), before);
            EXPECT_EQ(LoadPersonFile(Path()), oldList);
            EXPECT_EQ(EntryNames(folder.path()), QStringList{"ozmira.person"});
        }
}

// The overloads without a path use the file beside the program.
TEST_F(PersonListFileTest, DefaultFileIsTheOneBesideTheProgram)
{
    const QString path = PersonListFilePath();
    if (QFileInfo::exists(path))
        GTEST_SKIP() << "not overwriting " << path.toStdString();
    const QStringList lines = {"张三=1980.05.03"};
    SavePersonFile(lines);
    EXPECT_EQ(LoadPersonFile(), lines);
    EXPECT_EQ(LoadPersonFile(path), lines);
    QFile::remove(path);
}

} // namespace

namespace {

// The list lives beside the program only in a folder of the user's: never
// in a system folder (root included), and not in a list another user left
// there and this user cannot write.
TEST_F(PersonListFileTest, TheListIsBesideTheProgramOnlyInTheUsersOwnFolder)
{
    const QString standIn = ProgramFilePath();
    const QString data = QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Ozmira"));
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    const QString bin = Path(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkdir(bin));
    ASSERT_EQ(::chmod(QFile::encodeName(bin).constData(), 0777), 0);
    const QString beside = bin + QStringLiteral("/ozmira.person");

    SetProgramFilePath(QStringLiteral("/usr/bin/ozmira"));
    EXPECT_EQ(PersonListFilePath(), data + QStringLiteral("/ozmira.person"));
    SetProgramFilePath(bin + QStringLiteral("/ozmira"));
    EXPECT_EQ(PersonListFilePath(), beside);
    SavePersonFile({"root=1970.01.01"}, beside);
    ASSERT_EQ(::chmod(QFile::encodeName(beside).constData(), 0644), 0);
    if (::geteuid() == 0) {
        const TOrdinaryUser user;
        EXPECT_EQ(PersonListFilePath(), data + QStringLiteral("/ozmira.person")); // not taken over
    }
    ASSERT_EQ(::chmod(QFile::encodeName(beside).constData(), 0444), 0);
    EXPECT_EQ(PersonListFilePath(), beside); // the user's own, though read-only
    SetProgramFilePath(standIn);
}

TEST(MergePersonLists, BothWindowsChangesAreKept)
{
    const QStringList base = {"A=1980.01.01", "B=1981.01.01", "C=1982.01.01"};
    const struct {
        const char* name;
        QStringList ours;
        QStringList theirs;
        QStringList merged;
    } cases[] = {
        {"both added", base + QStringList{"Bert=1990.01.01"}, base + QStringList{"Anna=1991.01.01"},
         base + QStringList{"Anna=1991.01.01", "Bert=1990.01.01"}},
        {"added in the middle",
         {"A=1980.01.01", "New=2000.01.01", "B=1981.01.01", "C=1982.01.01"},
         {"A=1980.01.01", "B=1981.01.01", "C=1982.01.01", "D=1983.01.01"},
         {"A=1980.01.01", "New=2000.01.01", "B=1981.01.01", "C=1982.01.01", "D=1983.01.01"}},
        {"added first", QStringList{"First=2000.01.01"} + base, base + QStringList{"D=1983.01.01"},
         QStringList{"First=2000.01.01"} + base + QStringList{"D=1983.01.01"}},
        {"ours deleted, theirs added",
         {"A=1980.01.01", "C=1982.01.01"},
         base + QStringList{"D=1983.01.01"},
         {"A=1980.01.01", "C=1982.01.01", "D=1983.01.01"}},
        {"both deleted the same",
         {"A=1980.01.01", "C=1982.01.01"},
         {"A=1980.01.01", "C=1982.01.01"},
         {"A=1980.01.01", "C=1982.01.01"}},
        {"ours changed a birthday",
         {"A=1980.01.01", "B=1999.09.09", "C=1982.01.01"},
         base + QStringList{"D=1983.01.01"},
         {"A=1980.01.01", "B=1999.09.09", "C=1982.01.01", "D=1983.01.01"}},
        {"both changed the same person",
         {"A=1980.01.01", "B=1999.09.09", "C=1982.01.01"},
         {"A=1980.01.01", "B=1888.08.08", "C=1982.01.01"},
         {"A=1980.01.01", "B=1888.08.08", "B=1999.09.09", "C=1982.01.01"}},
        {"theirs deleted what ours follows",
         {"A=1980.01.01", "B=1981.01.01", "B2=1999.01.01", "C=1982.01.01"},
         {"A=1980.01.01", "C=1982.01.01"},
         {"A=1980.01.01", "B2=1999.01.01", "C=1982.01.01"}},
        {"ours unchanged", base, {"Z=1970.01.01"}, {"Z=1970.01.01"}},
        {"duplicates", base + QStringList{"A=1980.01.01"}, base, base + QStringList{"A=1980.01.01"}},
        {"theirs emptied", base + QStringList{"New=2000.01.01"}, {}, {"New=2000.01.01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MergePersonLists(base, c.ours, c.theirs), c.merged);
    }
}

// Two windows read the list; one saves, then the other closes.
TEST_F(PersonListFileTest, ASaveNeverOverwritesWhatAnotherWindowSavedSince)
{
    SavePersonFile({"A=1980.01.01"}, Path());
    const TPersonList first = LoadPersonList(Path());
    const TPersonList second = LoadPersonList(Path());
    EXPECT_EQ(SavePersonList(first, {"A=1980.01.01", "Anna=1990.01.01"}).outcome, TSaveOutcome::Saved);

    // The second window only looked: the first one's list stays, untouched.
    const QByteArray afterFirst = ReadBytes(Path());
    const TSaveResult looked = SavePersonList(second, second.lines);
    EXPECT_EQ(looked.outcome, TSaveOutcome::LeftAlone);
    EXPECT_EQ(looked.lines, (QStringList{"A=1980.01.01", "Anna=1990.01.01"}));
    EXPECT_EQ(ReadBytes(Path()), afterFirst);

    // The second window added a person too: both are kept.
    const TSaveResult edited = SavePersonList(second, {"A=1980.01.01", "Bert=1991.01.01"});
    EXPECT_EQ(edited.outcome, TSaveOutcome::Merged);
    const QStringList both = {"A=1980.01.01", "Anna=1990.01.01", "Bert=1991.01.01"};
    EXPECT_EQ(edited.lines, both);
    EXPECT_EQ(LoadPersonFile(Path()), both);

    // A list no window changed in between is saved as it is, a first list too.
    const TPersonList again = LoadPersonList(Path());
    EXPECT_EQ(SavePersonList(again, {"Solo=2000.01.01"}).outcome, TSaveOutcome::Saved);
    EXPECT_EQ(LoadPersonFile(Path()), QStringList{"Solo=2000.01.01"});
    const TPersonList none = LoadPersonList(Path(QStringLiteral("new.person")));
    EXPECT_FALSE(none.existed);
    EXPECT_EQ(SavePersonList(none, {"N=2000.01.01"}).outcome, TSaveOutcome::Saved);
    const TPersonList alsoNone = none;
    EXPECT_EQ(SavePersonList(alsoNone, {"M=2001.01.01"}).outcome, TSaveOutcome::Merged); // made by the other meanwhile
    EXPECT_EQ(LoadPersonFile(Path(QStringLiteral("new.person"))), (QStringList{"N=2000.01.01", "M=2001.01.01"}));
}

// What a file holds beyond a NUL, and bytes that are no text, cannot be
// shown: such a list is read as far as it goes and said not to be whole.
TEST_F(PersonListFileTest, AFileThatCannotBeShownWholeSaysSo)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList lines;
        bool whole;
    } cases[] = {
        {"nul", QByteArray("A=1980.01.01\r\nB\0C=1981.01.01\r\nD=1980.1.1\r\n", 41), {"A=1980.01.01", "B"}, false},
        {"nul at the end", QByteArray("A=1980.01.01\r\n\0", 15), {"A=1980.01.01"}, false},
        {"no text",
         "A=1980.01.01\r\n\xFF\xFE=1\r\n",
         {"A=1980.01.01", QString(QChar(0xFFFD)) + QChar(0xFFFD) + "=1"},
         false},
        {"cut gbk", "A=1980.01.01\r\n\xD5", {"A=1980.01.01", QString(QChar(0xFFFD))}, false},
        {"utf-8", "张三=1980.05.03\r\n", {"张三=1980.05.03"}, true},
        {"gbk", "\xD5\xC5\xC8\xFD=1980.05.03\r\n", {"张三=1980.05.03"}, true},
        {"tab", "A\tB=1980.05.03\r\n", {"A\tB=1980.05.03"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path(), c.bytes);
        const TPersonList list = LoadPersonList(Path());
        EXPECT_EQ(list.lines, c.lines);
        EXPECT_EQ(list.notWhole.isEmpty(), c.whole) << list.notWhole.toStdString();
    }
}

// Fourteen names without birthdays whose letters, joined, happen to
// decipher: to bytes with control characters, which no save writes.
TEST_F(PersonListFileTest, APlainListThatDeciphersByChanceIsReadAsPlainText)
{
    const QStringList names = {"PcwBJb", "skL",   "aERj",    "zZEK",   "fhPuHfn", "XfhW",   "OMkLnRx",
                               "ujvaQk", "OHhEz", "odiTLfO", "rcHrYl", "KstW",    "NgmdhD", "AjqAswQ"};
    ASSERT_NO_THROW(DecryptVariant(names.join(QString()).toStdString(), "", 5));
    WriteBytes(Path(), PersonListText(names).toUtf8());
    EXPECT_EQ(LoadPersonFile(Path()), names);
    const QStringList withTab = {"A\tB=1980.05.03"}; // a tab, though, is saved and read back
    SavePersonFile(withTab, Path());
    EXPECT_EQ(LoadPersonFile(Path()), withTab);
    EXPECT_NE(SaveError({"A\x01=1980.05.03"}, Path()), "no error");
}

// A list beside the program in a folder that takes no new file is written
// in place; a full disk there leaves the old list whole.
TEST_F(PersonListFileTest, AListWrittenInPlaceSurvivesAFullDisk)
{
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    const QString bin = Path(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkdir(bin));
    const QString list = bin + QStringLiteral("/ozmira.person");
    QStringList manyPersons;
    for (int i = 0; i < 150; ++i)
        manyPersons.append(QStringLiteral("王%1=1980.05.03").arg(i));
    SavePersonFile(manyPersons, list);
    ASSERT_EQ(::chmod(QFile::encodeName(list).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(bin).constData(), 0555), 0);
    const QString dataHome = Path(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkdir(dataHome));
    ASSERT_EQ(::chmod(QFile::encodeName(dataHome).constData(), 0777), 0);
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    const QByteArray before = ReadBytes(list);
    std::string error;
    {
        const TOrdinaryUser user;
        const TNoRoomForFiles full(4096);
        error = SaveError(manyPersons + manyPersons, list);
    }
    EXPECT_EQ(error, "Stream write error");
    EXPECT_EQ(ReadBytes(list), before);
    EXPECT_EQ(LoadPersonFile(list), manyPersons);
    {
        const TOrdinaryUser user;
        SavePersonFile({"A=1980.01.01"}, list);
    }
    EXPECT_EQ(LoadPersonFile(list), QStringList{"A=1980.01.01"});
    EXPECT_EQ(EntryNames(bin), QStringList{"ozmira.person"});
    qputenv("XDG_DATA_HOME", oldDataHome);
    ASSERT_EQ(::chmod(QFile::encodeName(bin).constData(), 0755), 0);
}

} // namespace
