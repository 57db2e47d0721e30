#pragma once

#include <QByteArrayView>
#include <QString>

// Text from outside the program (an argument, a file's name) as a message
// shows it: on one line, every byte that is no UTF-8 text, every control
// character and every character that would hide or reorder the text on a
// terminal written out as an escape ("\n", "\xFF", "\u202E").
QString ShownBytes(QByteArrayView bytes);
QString ShownText(const QString& text);

// Whether bytes are UTF-8 text, so that a name made of them names the same
// file again.
bool IsText(QByteArrayView bytes);
