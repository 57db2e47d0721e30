#pragma once

#include <QByteArray>
#include <QString>

// The HTML part of a single-page MHTML document, with its transfer
// encoding and character set undone. Empty when there is none. The
// browser plugin needs this alone of the program.
QString HtmlOfMhtml(const QByteArray& document);
