#include "persons/PersonListFile.h"

#include "cipher/VTEncryptionU.h"
#include "common/ProgramFile.h"
#include "common/SaveFile.h"
#include "common/UserFolders.h"
#include "core/OzmiraError.h"
#include "core/PersonEntries.h"
#include "persons/PersonListMerge.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

// The stored format: the built-in pass phrase, two-key Triple-DES CBC.
constexpr std::string_view kPassPhrase;
constexpr std::uint8_t kVariant = 5;

// GB18030 is GBK for every GBK character, so lists written under the GBK
// code page read unchanged, and it encodes every other character too, so no
// name turns into "?".
constexpr const char* kStoredEncoding = "GB18030";
constexpr QChar kEuro(0x20AC);

std::string_view View(const QByteArray& bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }

QByteArray Bytes(const std::string& text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

// The Chinese code page stores "€" as the single byte 0x80, which GB18030
// has no place for. 0x80 never starts a GB18030 character, but it may end a
// two-byte one, so the bytes are walked character by character.
QString FromStored(const QByteArray& bytes, bool* valid = nullptr)
{
    QString text;
    text.reserve(bytes.size());
    QStringDecoder decoder(kStoredEncoding, QStringDecoder::Flag::Stateless);
    qsizetype segment = 0;
    const auto flush = [&](qsizetype end) {
        if (end > segment)
            text += decoder.decode(QByteArrayView(bytes).sliced(segment, end - segment));
    };
    const qsizetype size = bytes.size();
    for (qsizetype at = 0; at < size;) {
        const auto lead = static_cast<std::uint8_t>(bytes[at]);
        if (lead == 0x80) {
            flush(at);
            text += kEuro;
            segment = ++at;
        } else if (lead < 0x80 || lead == 0xFF || at + 1 == size) {
            ++at;
        } else {
            const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
            at += second >= 0x30 && second <= 0x39 ? 4 : 2;
        }
    }
    flush(size);
    if (valid)
        *valid = !decoder.hasError();
    return text;
}

QByteArray ToStored(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    QStringEncoder encoder(kStoredEncoding, QStringEncoder::Flag::Stateless);
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype euro = text.indexOf(kEuro, start);
        if (euro < 0)
            euro = text.size();
        bytes += encoder.encode(text.sliced(start, euro - start));
        if (euro < text.size())
            bytes += '\x80';
        start = euro + 1;
    }
    return bytes;
}

// Hand-written lists come from any editor: UTF-8 when the bytes are valid
// UTF-8, else the GBK family.
// Stateless, so that a sequence cut off at the end counts as an error.
QString FromPlain(const QByteArray& bytes, bool* valid)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        *valid = true;
        return text;
    }
    return FromStored(bytes, valid);
}

// What a save writes: no control characters but the line breaks, and the
// tabulator a hand-written list may hold. Random bytes that happen to
// decipher are caught here, and read as the plain text they were.
bool HasStrayControls(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != u'\r' && c != u'\n' && c != u'\t')
            return true;
    return false;
}

struct TPersonListFile {
    Q_DECLARE_TR_FUNCTIONS(PersonListFile)
};

QByteArray Digest(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// The cipher text of the empty list deciphers to nothing, which the
// non-raising front end cannot tell from a failure; the raising core can.
std::optional<std::string> Decipher(std::string_view text)
{
    try {
        return DecryptVariant(text, kPassPhrase, kVariant);
    } catch (...) {
        return std::nullopt;
    }
}

QString FileName(const QString& path) { return QDir::toNativeSeparators(path); }

[[noreturn]] void ThrowCannotOpen(const QString& path, const QString& reason)
{
    throw TOzmiraError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName(path), reason).toStdString());
}

[[noreturn]] void ThrowWriteError() { throw TOzmiraError("Stream write error"); }

// The list's lines by the core's rule.
QStringList SplitLines(QStringView text)
{
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()),
                                   static_cast<std::size_t>(text.size()));
    QStringList lines;
    ForEachPersonListLine(view, [&](std::u16string_view line) {
        lines.append(QString::fromUtf16(line.data(), static_cast<qsizetype>(line.size())));
    });
    return lines;
}

} // namespace

QString PersonListFilePath()
{
    const QFileInfo beside(ProgramFilePath() + QStringLiteral(".person"));
    const QString folder = beside.absolutePath();
    // An installed program's folder is not its users' to write, root's
    // neither; a list another user left beside the program is theirs.
    if (!IsSystemFolder(folder)) {
        const QByteArray name = QFile::encodeName(beside.absoluteFilePath());
        if (beside.exists() ? IsOwnedByUser(beside.absoluteFilePath()) || ::access(name.constData(), W_OK) == 0
                            : ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0)
            return beside.filePath();
    }
    // Each user keeps the list, under the same name, in their own data folder.
    return QDir(UserDataFolder()).filePath(beside.fileName());
}

namespace {

struct TReadText {
    QString text;
    QString notWhole;
    QByteArray digest;
};

TReadText ReadText(const QString& path)
{
    // A pipe would keep the program waiting for a writer, a device might
    // never end: only a regular file is read.
    if (QFileInfo(path).exists() && !QFileInfo(path).isFile())
        ThrowCannotOpen(path, QStringLiteral("Not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ThrowCannotOpen(path, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        ThrowCannotOpen(path, file.errorString());
    TReadText read;
    read.digest = Digest(bytes);
    // Some editors put a byte-order mark in front of what they save; it is
    // never part of the list, and in front of cipher text it would stop the
    // text deciphering.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    // Cipher text may have been wrapped by an editor or a mail program: the
    // breaks go before deciphering.
    const std::vector<std::string> lines = SplitPersonListText(View(bytes));
    std::string joined;
    joined.reserve(static_cast<std::size_t>(bytes.size()));
    for (const std::string& line : lines)
        joined += line;
    if (const std::optional<std::string> plain = Decipher(joined)) {
        bool valid = false;
        read.text = FromStored(Bytes(*plain), &valid);
        if (valid && !HasStrayControls(read.text))
            return read;
    }
    bool valid = false;
    read.text = FromPlain(Bytes(JoinPersonListText(lines)), &valid);
    // The reading rule ends the text at a NUL, and a byte that is no text
    // becomes a stand-in: a save would lose the rest for good.
    if (bytes.contains('\0'))
        read.notWhole = TPersonListFile::tr("文件含有空字符 (NUL), 其后的内容无法显示");
    else if (!valid)
        read.notWhole = TPersonListFile::tr("文件含有无法识别为文字的字节");
    return read;
}

// Two windows saving the same list at once take turns; the lock lives in the
// user's own folder, or beside the list when there is none.
std::unique_ptr<QLockFile> LockList(const QString& path)
{
    const QByteArray key = Digest(QFile::encodeName(WrittenPath(path))).toHex().left(24);
    const QString name = QStringLiteral("ozmira-list-%1.lock").arg(QString::fromLatin1(key));
    QString folder;
    try {
        folder = UserRuntimeFolder();
    } catch (const TOzmiraError&) {
        folder = QFileInfo(path).absolutePath();
    }
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(name));
    if (lock->tryLock(10000))
        return lock;
    if (lock->error() == QLockFile::LockFailedError)
        throw TOzmiraError(TPersonListFile::tr("另一个窗口正在保存人员列表, 请稍后再关闭。").toStdString());
    return nullptr; // no folder takes a lock: the check for changes still holds
}

} // namespace

QString ReadPersonListFile(const QString& path) { return ReadText(path).text; }

TPersonList LoadPersonList() { return LoadPersonList(PersonListFilePath()); }

TPersonList LoadPersonList(const QString& path)
{
    RecoverInterruptedSave(path, UserDataFolder());
    TPersonList list;
    list.path = path;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return list;
    TReadText read = ReadText(path);
    list.existed = true;
    list.digest = std::move(read.digest);
    list.notWhole = read.notWhole.isEmpty() ? QString()
                                            : TPersonListFile::tr("人员列表文件 \"%1\" 无法完整显示: %2")
                                                  .arg(QDir::toNativeSeparators(path), read.notWhole);
    list.lines = SplitLines(read.text);
    return list;
}

TSaveResult SavePersonList(const TPersonList& read, const QStringList& lines)
{
    return SavePersonList(read, lines, read.path);
}

TSaveResult SavePersonList(const TPersonList& read, const QStringList& lines, const QString& path)
{
    const std::unique_ptr<QLockFile> lock = LockList(path);
    const QFileInfo info(path);
    bool changed = false;
    if (info.exists() && !info.isDir()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray digest = Digest(file.readAll());
            changed = !read.existed || digest != read.digest;
        }
    }
    if (!changed) {
        SavePersonFile(lines, path);
        return {TSaveOutcome::Saved, lines};
    }
    // Another window wrote the list since this one read it.
    const TPersonList theirs = LoadPersonList(path);
    if (!theirs.notWhole.isEmpty())
        throw TOzmiraError(theirs.notWhole.toStdString());
    if (lines == read.lines)
        return {TSaveOutcome::LeftAlone, theirs.lines};
    const QStringList merged = MergePersonLists(read.lines, lines, theirs.lines);
    SavePersonFile(merged, path);
    return {TSaveOutcome::Merged, merged};
}

QStringList LoadPersonFile() { return LoadPersonFile(PersonListFilePath()); }

QStringList LoadPersonFile(const QString& path) { return LoadPersonList(path).lines; }

void SavePersonFile(const QStringList& lines) { SavePersonFile(lines, PersonListFilePath()); }

void SavePersonFile(const QStringList& lines, const QString& path)
{
    const QByteArray text = ToStored(PersonListText(lines));
    // A line holding a line break or a NUL, or a character the code page
    // cannot hold, would come back as other lines than were saved.
    const QStringList readBack = SplitLines(FromStored(text));
    if (readBack != lines || HasStrayControls(PersonListText(lines))) {
        qsizetype row = 0;
        while (row < lines.size() && row < readBack.size() && lines[row] == readBack[row]
               && !HasStrayControls(lines[row]))
            ++row;
        throw TOzmiraError(QCoreApplication::translate(
                               "PersonListFile", "人员列表第 %1 行含有无法保存的字符 (换行符或控制字符), 列表未保存。")
                               .arg(row + 1)
                               .toStdString());
    }
    const std::string cipher = EncryptText(View(text), kPassPhrase, kVariant);
    // Never an empty file in place of a list.
    if (cipher.empty())
        ThrowWriteError();
    QByteArray content = Bytes(cipher);
    content += "\r\n";
    // The user's data folder comes with the first save.
    if (const QString folder = QFileInfo(path).absolutePath(); folder == UserDataFolder() && !QFileInfo::exists(folder))
        MakeUserFolder(folder);
    // A list kept in a folder that takes no new file (beside a program
    // the user may not change) is written in place, its old content kept
    // in the user's data folder until the new one is whole.
    SaveFileWhole(path, content, UserDataFolder());
}

QString PersonListText(const QStringList& lines)
{
    std::vector<std::u16string_view> views;
    views.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines)
        views.emplace_back(reinterpret_cast<const char16_t*>(line.utf16()), static_cast<std::size_t>(line.size()));
    const std::u16string text = JoinPersonListText<char16_t>(views);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
