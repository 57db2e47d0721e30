#include "common/ShownText.h"

#include <QList>

namespace {

// The length of the UTF-8 sequence at the front of bytes, or 0 when no
// valid one starts there.
qsizetype Utf8SequenceLength(QByteArrayView bytes)
{
    const auto first = static_cast<unsigned char>(bytes.front());
    const qsizetype length = first < 0x80 ? 1
        : (first >> 5) == 6               ? 2
        : (first >> 4) == 14              ? 3
        : (first >> 3) == 30              ? 4
                                          : 0;
    if (length == 0 || length > bytes.size())
        return 0;
    // The decoder decides the finer rules (overlong forms, surrogates).
    const QByteArrayView sequence = bytes.first(length);
    return QString::fromUtf8(sequence).toUtf8() == sequence ? length : 0;
}

// Characters that move or hide what follows them on a terminal: the C1
// controls, line and paragraph separators, and the direction overrides
// that can make a text read other than it is.
bool IsHidden(char32_t code)
{
    return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029 || (code >= 0x202A && code <= 0x202E)
        || (code >= 0x2066 && code <= 0x2069) || code == 0x200E || code == 0x200F || code == 0x061C;
}

} // namespace

QString ShownBytes(QByteArrayView bytes)
{
    QString shown;
    while (!bytes.isEmpty()) {
        const qsizetype length = Utf8SequenceLength(bytes);
        const auto byte = static_cast<unsigned char>(bytes.front());
        if (length == 0 || (length == 1 && (byte < 0x20 || byte == 0x7F))) {
            switch (byte) {
            case '\n':
                shown += QStringLiteral("\\n");
                break;
            case '\r':
                shown += QStringLiteral("\\r");
                break;
            case '\t':
                shown += QStringLiteral("\\t");
                break;
            default:
                shown
                    += QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
            }
            bytes = bytes.sliced(1);
        } else {
            const QString character = QString::fromUtf8(bytes.first(length));
            const char32_t code = character.toUcs4().value(0);
            if (IsHidden(code))
                shown += QStringLiteral("\\u")
                    + QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
            else
                shown += character;
            bytes = bytes.sliced(length);
        }
    }
    return shown;
}

QString ShownText(const QString& text) { return ShownBytes(QByteArrayView(text.toUtf8())); }

bool IsText(QByteArrayView bytes) { return QString::fromUtf8(bytes).toUtf8() == bytes; }
