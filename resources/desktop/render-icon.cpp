// Renders the program's SVG icon to square PNGs for the hicolor icon theme.
// It runs at build time, so the sources keep the SVG alone.
//
//   ozmira_render_icon ICON.svg SIZE OUT.png [SIZE OUT.png ...]

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

namespace {

int Fail(const QString& message)
{
    std::fprintf(stderr, "ozmira_render_icon: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4 || (argc - 2) % 2 != 0)
        return Fail(QStringLiteral("usage: ozmira_render_icon ICON.svg SIZE OUT.png [SIZE OUT.png ...]"));

    const QString svgPath = QString::fromLocal8Bit(argv[1]);
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid())
        return Fail(QStringLiteral("cannot read the SVG picture %1").arg(svgPath));
    // A picture that is not square would come out stretched.
    const QSize viewBox = renderer.viewBox().size();
    if (viewBox.width() != viewBox.height())
        return Fail(QStringLiteral("%1 is not square (%2x%3)").arg(svgPath).arg(viewBox.width()).arg(viewBox.height()));

    for (int i = 2; i + 1 < argc; i += 2) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 1 || size > 4096)
            return Fail(QStringLiteral("not a pixel size: %1").arg(QString::fromLocal8Bit(argv[i])));
        const QString pngPath = QString::fromLocal8Bit(argv[i + 1]);

        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            renderer.render(&painter, QRectF(0, 0, size, size));
        }
        if (!QDir().mkpath(QFileInfo(pngPath).absolutePath()))
            return Fail(QStringLiteral("cannot make the folder of %1").arg(pngPath));
        if (!image.save(pngPath, "PNG"))
            return Fail(QStringLiteral("cannot write %1").arg(pngPath));
    }
    return 0;
}
