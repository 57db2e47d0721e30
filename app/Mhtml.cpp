/*
 * Pulls the HTML out of an MHTML document. ParsePart splits a header block from its body at the
 * first blank line, SplitHeaders joins folded lines and HeaderValue finds one header by its
 * lower-case name. HtmlOfMhtml parses the whole document and, for a multipart one, walks the parts
 * between boundary lines until one is text/html. That body then has its quoted-printable or base64
 * transfer encoding undone and is decoded by its charset parameter, with UTF-8 as the fallback.
 */
#include "app/Mhtml.h"

#include <QList>
#include <QStringDecoder>

namespace {

// Header lines of one message part: folded lines joined, names in lower case.
struct TPart {
    QByteArray contentType;
    QByteArray transferEncoding;
    QByteArray body;
};

// Names are lowered before they are compared, so the name must be passed in lower case; the first
// match wins, and the result is empty when none matches.
QByteArray HeaderValue(const QList<QByteArray>& headers, const QByteArray& name)
{
    for (const QByteArray& header : headers) {
        const qsizetype colon = header.indexOf(':');
        if (colon > 0 && header.left(colon).trimmed().toLower() == name)
            return header.mid(colon + 1).trimmed();
    }
    return {};
}

// A line starting with a space or tab is added to the previous header after one space; with no
// previous header it becomes a header of its own, and blank lines are dropped.
QList<QByteArray> SplitHeaders(const QByteArray& block)
{
    QList<QByteArray> headers;
    for (QByteArray line : block.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if ((line.startsWith(' ') || line.startsWith('\t')) && !headers.isEmpty())
            headers.last() += ' ' + line.trimmed();
        else if (!line.isEmpty())
            headers.append(line);
    }
    return headers;
}

// Headers, a blank line, the body.
TPart ParsePart(const QByteArray& text)
{
    // The CRLF separator is tried before the bare LF one, and skip is its length: "Content-Type:
    // text/html\r\n\r\n<p>" gives end 23 and a body starting at 27.
    qsizetype end = text.indexOf("\r\n\r\n");
    qsizetype skip = 4;
    if (end < 0) {
        end = text.indexOf("\n\n");
        skip = 2;
    }
    // With no blank line the part is empty, and its empty content type makes HtmlOfMhtml return
    // empty.
    if (end < 0)
        return {};
    const QList<QByteArray> headers = SplitHeaders(text.left(end));
    return {HeaderValue(headers, "content-type"), HeaderValue(headers, "content-transfer-encoding").toLower(),
            text.mid(end + skip)};
}

QByteArray Parameter(const QByteArray& headerValue, const QByteArray& name)
{
    for (QByteArray piece : headerValue.split(';')) {
        piece = piece.trimmed();
        // The parameter name is matched case-insensitively and surrounding quotes are removed: for
        // `text/html; Charset="utf-8"` and "charset", the result is utf-8.
        if (piece.toLower().startsWith(name + '=')) {
            QByteArray value = piece.mid(name.size() + 1).trimmed();
            if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

QByteArray DecodeQuotedPrintable(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '=') {
            out += c;
            continue;
        }
        // After "=\r\n" the index moves two places and the loop adds one more, so all three
        // characters are skipped; "=\n" skips two.
        if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) {
            // A soft line break.
            i += text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n' ? 2 : 1;
            continue;
        }
        // Two characters must follow the "=": for example "=3D" adds the single byte 0x3D and
        // skips the two hex digits.
        if (i + 2 < text.size()) {
            bool ok = false;
            const int value = text.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += static_cast<char>(value);
                i += 2;
                continue;
            }
        }
        out += c; // a stray "=" stays as it is
    }
    return out;
}

QString DecodeText(const QByteArray& bytes, const QByteArray& charset)
{
    // An empty charset means UTF-8, and a name the decoder does not know also falls back to UTF-8.
    QStringDecoder decoder(charset.isEmpty() ? QByteArrayLiteral("utf-8") : charset);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

} // namespace

QString HtmlOfMhtml(const QByteArray& document)
{
    TPart part = ParsePart(document);
    // A multipart document: the first text/html part.
    if (part.contentType.toLower().startsWith("multipart/")) {
        // A size of 2 or less means the content type had no boundary parameter.
        const QByteArray boundary = "--" + Parameter(part.contentType, "boundary");
        if (boundary.size() <= 2)
            return {};
        const QByteArray& body = part.body;
        qsizetype from = 0;
        TPart found;
        // Each part starts after the line that holds a boundary and ends at the next boundary or
        // at the end of the body; a closing "--boundary--" line yields text with no blank line,
        // which parses to an empty part.
        while ((from = body.indexOf(boundary, from)) >= 0) {
            const qsizetype start = body.indexOf('\n', from);
            if (start < 0)
                break;
            qsizetype next = body.indexOf(boundary, start);
            if (next < 0)
                next = body.size();
            TPart candidate = ParsePart(body.mid(start + 1, next - start - 1));
            if (candidate.contentType.toLower().startsWith("text/html")) {
                // The line break before the next boundary belongs to it.
                if (candidate.body.endsWith("\r\n"))
                    candidate.body.chop(2);
                else if (candidate.body.endsWith('\n'))
                    candidate.body.chop(1);
                // The first text/html part wins and the parts after it are not looked at.
                found = candidate;
                break;
            }
            from = next;
        }
        // When no part matched, found is still empty, so the check below returns empty.
        part = found;
    }
    if (!part.contentType.toLower().startsWith("text/html"))
        return {};
    // ParsePart has already lowered the encoding; other values, such as 7bit, leave the body as it
    // is.
    const QByteArray raw = part.transferEncoding == "quoted-printable" ? DecodeQuotedPrintable(part.body)
        : part.transferEncoding == "base64"                            ? QByteArray::fromBase64(part.body)
                                                                       : part.body;
    return DecodeText(raw, Parameter(part.contentType, "charset"));
}
