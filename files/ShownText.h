#pragma once

#include <QByteArrayView>
#include <QString>

// Text from outside the program (an argument, a file's name) as a message
// shows it: on one line, every byte that is no UTF-8 text and every control
// character written out as an escape ("\n", "\xFF").
QString ShownBytes(QByteArrayView bytes);
QString ShownText(const QString& text);

// Whether bytes are UTF-8 text, so that a name made of them names the same
// file again.
bool IsText(QByteArrayView bytes);
