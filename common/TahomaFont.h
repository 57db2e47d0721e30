#pragma once

#include <QFont>
#include <QFontInfo>

// The layout's Tahoma at a pixel height. Where Tahoma is missing (most
// Linux desktops) the stand-in is wider, so it is taken condensed to keep
// texts inside the layout's narrow fields.
inline QFont TahomaFont(int pixelHeight)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelHeight);
    // Asking the font database is slow, and the answer never changes.
    static const bool tahomaPresent
        = QFontInfo(font).family().startsWith(QStringLiteral("Tahoma"), Qt::CaseInsensitive);
    if (!tahomaPresent)
        font.setStretch(QFont::SemiCondensed);
    return font;
}
