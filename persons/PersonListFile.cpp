#include "PersonListFile.h"

#include "OzmiraError.h"
#include "PersonEntries.h"
#include "ProgramFile.h"
#include "VTEncryptionU.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QByteArray Bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QString FromStored(const QByteArray& bytes)
{
    QStringDecoder decoder(kStoredEncoding);
    return decoder.decode(bytes);
}

// Hand-written lists come from any editor: UTF-8 (the decoder drops a
// leading BOM) when the bytes are valid UTF-8, else the GBK family.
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
    return ProgramFilePath() + QStringLiteral(".person");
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
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        ThrowCannotOpen(path, file.errorString());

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
    SavePersonFile(lines, PersonListFilePath());
}

void SavePersonFile(const QStringList& lines, const QString& path)
{
    QStringEncoder encoder(kStoredEncoding);
    const QByteArray text = encoder.encode(PersonListText(lines));
    const std::string cipher = EncryptText(View(text), kPassPhrase, kVariant);
    // Never an empty file in place of a list.
    if (cipher.empty())
        ThrowWriteError();
    QByteArray content = Bytes(cipher);
    content += "\r\n";

    // The old file is replaced by a complete new one or not at all.
    QSaveFile file(path);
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
