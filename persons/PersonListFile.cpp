#include "PersonListFile.h"

#include "OzmiraError.h"
#include "PersonEntries.h"
#include "ProgramFile.h"
#include "VTEncryptionU.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The stored format: the built-in pass phrase, two-key Triple-DES CBC.
constexpr std::string_view kPassPhrase;
constexpr std::uint8_t kVariant = 5;

// GB18030 is GBK for every GBK character, so lists written under the GBK
// code page read unchanged, and it encodes every other character too, so no
// name turns into "?".
constexpr const char* kStoredEncoding = "GB18030";
constexpr QChar kEuro(0x20AC);

std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QByteArray Bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The Chinese code page stores "€" as the single byte 0x80, which GB18030
// has no place for. 0x80 never starts a GB18030 character, but it may end a
// two-byte one, so the bytes are walked character by character.
QString FromStored(const QByteArray& bytes)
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
QString FromPlain(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return FromStored(bytes);
}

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

QString FileName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void ThrowCannotOpen(const QString& path, const QString& reason)
{
    throw TOzmiraError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName(path), reason).toStdString());
}

[[noreturn]] void ThrowCannotCreate(const QString& path, const QString& reason)
{
    throw TOzmiraError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName(path), reason).toStdString());
}

[[noreturn]] void ThrowWriteError()
{
    throw TOzmiraError("Stream write error");
}

// Lines at CR LF, lone CR or lone LF; no empty line for a final break; a
// NUL ends the text.
QStringList SplitLines(QStringView text)
{
    if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0)
        text = text.left(nul);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype brk = start;
        while (brk < size && text[brk] != u'\r' && text[brk] != u'\n')
            ++brk;
        lines.append(text.mid(start, brk - start).toString());
        if (brk == size)
            break;
        start = brk + 1;
        if (text[brk] == u'\r' && start < size && text[start] == u'\n')
            ++start;
    }
    return lines;
}

} // namespace

QString PersonListFilePath()
{
    const QFileInfo beside(ProgramFilePath() + QStringLiteral(".person"));
    if (beside.exists() || QFileInfo(beside.absolutePath()).isWritable())
        return beside.filePath();
    // An installed program's folder is not its users' to write: each user
    // keeps the list, under the same name, in their own data folder.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(beside.fileName());
}

QString ReadPersonListFile(const QString& path)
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
    if (const std::optional<std::string> plain = Decipher(joined))
        return FromStored(Bytes(*plain));
    return FromPlain(Bytes(JoinPersonListText(lines)));
}

QStringList LoadPersonFile()
{
    return LoadPersonFile(PersonListFilePath());
}

QStringList LoadPersonFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return {};
    return SplitLines(ReadPersonListFile(path));
}

void SavePersonFile(const QStringList& lines)
{
    const QString path = PersonListFilePath();
    // The user's data folder comes with the first save.
    QDir().mkpath(QFileInfo(path).absolutePath());
    SavePersonFile(lines, path);
}

void SavePersonFile(const QStringList& lines, const QString& path)
{
    const QByteArray text = ToStored(PersonListText(lines));
    // A line holding a line break or a NUL, or a character the code page
    // cannot hold, would come back as other lines than were saved.
    const QStringList readBack = SplitLines(FromStored(text));
    if (readBack != lines) {
        qsizetype row = 0;
        while (row < lines.size() && row < readBack.size() && lines[row] == readBack[row])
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

    // The old file is replaced by a complete new one or not at all.
    QSaveFile file(path);
    // A list kept in a folder the user may not write (beside an installed
    // program) can only be written in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        ThrowCannotCreate(path, file.errorString());
    // QSaveFile::commit does not see a failure of its own final flush and
    // would put a cut-off file in place: flush first and look.
    if (file.write(content) != content.size() || !file.flush()) {
        file.cancelWriting();
        ThrowWriteError();
    }
    if (!file.commit())
        ThrowCannotCreate(path, file.errorString());
}

QString PersonListText(const QStringList& lines)
{
    QString text;
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}
