/*
 * Prints a chart page and exports the chart as a PNG or SVG picture, a PDF page or CSV values.
 * Printing runs in two steps: ComposePage measures fonts against the printer and fixes every text
 * and position, then Print opens the painter and DrawPage only paints. Every export goes through
 * WriteWhole, which collects the bytes in memory and hands them to SaveFileWhole. The PDF export
 * first prints into a temporary folder and then copies the finished file. A fault hook, set by
 * SetPrintComposeFault and held in one static, runs at the end of ComposePage, before any printing
 * starts.
 */
#include "frame/ChartOutput.h"

#include "common/ProductInfo.h"
#include "common/QtDates.h"
#include "common/SaveFile.h"
#include "common/TahomaFont.h"
#include "common/UserFolders.h"
#include "common/WaitCursor.h"
#include "core/ExportScale.h"
#include "core/OzmiraError.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QSvgGenerator>
#include <QTemporaryDir>

#include <cmath>
#include <optional>

namespace {

// A print resolution of -100 lays the chart out at twice its screen size.
constexpr double kPrintLayoutScale = 2.0;
constexpr int kHeadingTop = 100; // device pixels, whatever the resolution

// A function-local static; empty unless SetPrintComposeFault has installed a function.
std::function<void()>& PrintComposeFault()
{
    static std::function<void()> fault;
    return fault;
}

// The product name with a blank between its letters.
QString SpacedOut(const QString& text)
{
    // "ABC" becomes "A B C"; an empty text stays empty.
    QString spaced;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0)
            spaced += QLatin1Char(' ');
        spaced += text[i];
    }
    return spaced;
}

// nearbyint follows the current rounding mode, which is to nearest even by default: 25.5 gives 26
// and 26.5 gives 26.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// Hands the printer's orientation back however printing ends.
class TOrientationRestorer {
public:
    // The orientation is saved before landscape is forced. If the printer refuses landscape, the
    // constructor throws and the destructor never runs, so nothing needs restoring.
    explicit TOrientationRestorer(QPrinter& printer)
        : m_printer(printer)
        , m_saved(printer.pageLayout().orientation())
    {
        if (!m_printer.setPageOrientation(QPageLayout::Landscape))
            throw TOzmiraError("Operation not supported on selected printer");
    }
    ~TOrientationRestorer() { m_printer.setPageOrientation(m_saved); }
    // Copying is deleted because the object holds a reference to the printer and must restore the
    // orientation exactly once.
    TOrientationRestorer(const TOrientationRestorer&) = delete;
    TOrientationRestorer& operator=(const TOrientationRestorer&) = delete;

private:
    QPrinter& m_printer;
    QPageLayout::Orientation m_saved;
};

[[noreturn]] void ThrowFileError(const QString& path, const QString& reason)
{
    // The path is shown in native separators, and the translated message is converted to
    // std::string for TOzmiraError.
    throw TOzmiraError(
        TChartOutput::tr("无法保存文件 %1: %2").arg(QDir::toNativeSeparators(path), reason).toStdString());
}

// Drawn into memory first, then written by the program's one rule for
// files: the old file is replaced only by a whole new one, or not at all.
template <class Write>
void WriteWhole(const QString& path, Write&& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A failed write into the buffer turns into the write-failure file error; nothing touches the
    // target file until SaveFileWhole runs.
    buffer.open(QIODevice::WriteOnly);
    if (!write(buffer))
        ThrowFileError(path, TChartOutput::tr("写入失败"));
    buffer.close();
    try {
        SaveFileWhole(path, bytes);
    } catch (const TSaveFailure& failure) {
        // SaveFileWhole reports its failures as TSaveFailure; they are rethrown as TOzmiraError
        // with the path added.
        ThrowFileError(path, failure.Reason());
    }
}

} // namespace

TPrintPageGeometry PrintPageGeometry(int pageWidth, int pageHeight, int headingWidth, int headingHeight,
                                     int infoLineHeight)
{
    TPrintPageGeometry g;
    // Example: a page of 1000 by 1400 device pixels gives margins 25 and 35. The chart spans x
    // from 25 to 950, and its bottom lies at 1400 / 5 * 3 = 840; the footer baseline point is at
    // (25, 1365).
    g.marginX = RoundHalfEven(pageWidth * 2.5 / 100);
    g.marginY = RoundHalfEven(pageHeight * 2.5 / 100);
    g.heading = QPoint((pageWidth - headingWidth) / 2, kHeadingTop);
    const int infoTop = kHeadingTop + headingHeight + infoLineHeight;
    g.infoLine = QPoint(g.marginX, infoTop);
    // The right margin is twice the left one, and the bottom lies at three
    // fifths of the page, counted from the top of the page.
    g.chart = QRect(QPoint(g.marginX, infoTop + g.marginY), QPoint(pageWidth - 2 * g.marginX, pageHeight / 5 * 3));
    g.footer = QPoint(g.marginX, pageHeight - g.marginY);
    return g;
}

TChartOutput::TChartOutput(const TFrameState& state, const TChartSurface& surface)
    : m_state(state)
    , m_picture(TChartPicture::OfState(state, surface))
{
}

TChartOutput::TChartOutput(const TFrameState& state, const TChartPicture& picture)
    : m_state(state)
    , m_picture(picture)
{
}

void TChartOutput::SetPrintComposeFault(std::function<void()> fault) { PrintComposeFault() = std::move(fault); }

QString TChartOutput::InformationLine() const
{
    // The name, birthday and range are joined into one line with fixed runs of blanks between
    // them.
    return PanelLabels::Name() + m_state.name + QStringLiteral("     ") + PanelLabels::Birthday()
        + DottedDate(m_state.birthday) + QStringLiteral("      ") + tr("查看日期:") + DottedDate(m_state.rangeStart)
        + QStringLiteral("~") + DottedDate(m_state.rangeLast);
}

// Everything of the page that can fail is worked out before the printer
// begins: Qt's print engines cannot abort a job, so a failure in the middle
// would still send out half a page.
struct TChartOutput::TPrintedPage {
    QFont headingFont;
    QString heading;
    QPoint headingBaseline;
    QFont infoFont;
    QString info;
    QPoint infoBaseline;
    QRectF chart;
    QFont footerFont;
    QString footer;
    QPoint footerBaseline;
};

TChartOutput::TPrintedPage TChartOutput::ComposePage(QPrinter& printer) const
{
    TPrintedPage page;
    // All metrics below are taken against the printer, so widths and heights are in the printer's
    // device pixels, the same units as PrintPageGeometry.
    page.headingFont = QApplication::font();
    page.headingFont.setPointSize(18);
    page.headingFont.setBold(true);
    page.heading = SpacedOut(ProductInfo::kProductName);
    const QFontMetrics headingMetrics(page.headingFont, &printer);

    // The family of the frame's own font.
    page.infoFont = QFont(TahomaFont(11).family());
    page.infoFont.setPointSize(9);
    page.info = InformationLine();
    const QFontMetrics infoMetrics(page.infoFont, &printer);

    const TPrintPageGeometry g
        = PrintPageGeometry(printer.width(), printer.height(), headingMetrics.horizontalAdvance(page.heading),
                            headingMetrics.height(), infoMetrics.height());
    // drawText at a point places the baseline there, so each top position from the geometry is
    // moved down by its font's ascent.
    page.headingBaseline = g.heading + QPoint(0, headingMetrics.ascent());
    page.infoBaseline = g.infoLine + QPoint(0, infoMetrics.ascent());
    page.chart = QRectF(g.chart);

    page.footerFont = page.infoFont;
    page.footerFont.setPointSize(6);
    page.footer = tr("本软件由 %1 提供（%2），如有问题请写信至 %3")
                      .arg(ProductInfo::kProductName, ProductInfo::kWebSite, ProductInfo::kEmail);
    page.footerBaseline = g.footer + QPoint(0, QFontMetrics(page.footerFont, &printer).ascent());

    // The hook runs after everything is measured but before the printer begins, so whatever it
    // throws reaches the caller with no page started.
    if (const auto& fault = PrintComposeFault())
        fault();
    return page;
}

void TChartOutput::DrawPage(QPainter& painter, const TPrintedPage& page) const
{
    painter.setPen(Qt::black);
    painter.setFont(page.headingFont);
    painter.drawText(page.headingBaseline, page.heading);
    painter.setFont(page.infoFont);
    painter.drawText(page.infoBaseline, page.info);
    // The chart is laid out at kPrintLayoutScale, with fonts set before and after it for the texts
    // around it.
    m_picture.Render(painter, page.chart, kPrintLayoutScale);
    painter.setFont(page.footerFont);
    painter.drawText(page.footerBaseline, page.footer);
}

void TChartOutput::Print(QPrinter& printer) const
{
    // Declaration order matters: the painter is destroyed before the restorer, so the orientation
    // goes back only after the document ends. ComposePage runs before begin() so that its failures
    // start no print job.
    const TWaitCursor waitCursor;
    const TOrientationRestorer orientation(printer);
    printer.setDocName(ProductInfo::kProductName);
    const TPrintedPage page = ComposePage(printer);
    QPainter painter;
    if (!painter.begin(&printer))
        throw TOzmiraError("The printer could not begin the document");
    try {
        DrawPage(painter, page);
    } catch (...) {
        // A failure while drawing aborts the job and ends the painter before the exception is
        // passed on.
        printer.abort();
        painter.end();
        throw;
    }
    if (!painter.end())
        throw TOzmiraError("The printer could not finish the document");
}

QImage TChartOutput::Image(double scale) const
{
    const QSize size = m_picture.Surface().size;
    // The pixel size is the surface size times scale, and the device pixel ratio lets Render keep
    // drawing in the surface's own logical coordinates.
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_picture.Render(painter, QRectF(QPointF(0, 0), QSizeF(size)), 1.0, TChartPicture::TMarks::Screen);
    painter.end();
    return image;
}

void TChartOutput::SaveImage(const QString& path, double scale) const
{
    // The negated test also refuses NaN, which fails both comparisons.
    if (!(scale >= kLeastExportScale && scale <= kMostExportScale))
        throw TOzmiraError(tr("缩放倍数须在 %1 与 %2 之间").arg(kLeastExportScale).arg(kMostExportScale).toStdString());
    const QString suffix = FileSuffix(path);
    if (suffix == QLatin1String("svg")) {
        const QSizeF size = QSizeF(m_picture.Surface().size) * scale;
        WriteWhole(path, [&](QIODevice& device) {
            QSvgGenerator svg;
            svg.setOutputDevice(&device);
            svg.setSize(size.toSize());
            svg.setViewBox(QRectF(QPointF(0, 0), size));
            svg.setTitle(ProductInfo::kProductName + QStringLiteral(" - ") + m_state.name);
            QPainter painter;
            // If the SVG painter cannot begin or end, the lambda returns false and WriteWhole
            // reports a write failure.
            if (!painter.begin(&svg))
                return false;
            m_picture.Render(painter, QRectF(QPointF(0, 0), size), 1.0, TChartPicture::TMarks::Screen);
            return painter.end();
        });
    } else if (suffix == QLatin1String("png")) {
        const QImage image = Image(scale);
        WriteWhole(path, [&](QIODevice& device) { return image.save(&device, "PNG"); });
    } else {
        throw TOzmiraError(tr("图片只能保存为 PNG 或 SVG 文件: %1").arg(path).toStdString());
    }
}

void TChartOutput::SavePrintedPage(const QString& path) const
{
    // The printer writes a file of its own and hides its write errors: it
    // writes into the user's own folder, the page is taken only whole, and
    // then written like every other file.
    std::optional<QTemporaryDir> folder;
    try {
        // The folder is made inside UserRuntimeFolder; an error from that function becomes a file
        // error for the target path. The QTemporaryDir removes the folder when it is destroyed,
        // including when Print throws.
        folder.emplace(QDir(UserRuntimeFolder()).filePath(QStringLiteral("page-XXXXXX")));
    } catch (const TOzmiraError& error) {
        ThrowFileError(path, QString::fromUtf8(error.what()));
    }
    if (!folder->isValid())
        ThrowFileError(path, folder->errorString());
    const QString pageFile = folder->filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pageFile);
    Print(printer);
    QFile page(pageFile);
    if (!page.open(QIODevice::ReadOnly))
        ThrowFileError(path, page.errorString());
    const QByteArray bytes = page.readAll();
    // The file is taken only when it reads without error and ends with the PDF end marker once
    // surrounding whitespace is trimmed; otherwise it counts as a write failure.
    if (page.error() != QFileDevice::NoError || !bytes.trimmed().endsWith("%%EOF"))
        ThrowFileError(path, tr("写入失败"));
    WriteWhole(path, [&](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}

void TChartOutput::SaveValues(const QString& path) const
{
    const std::string csv
        = m_state.drawn ? ValuesCsv(m_state.drawnBirthday, m_state.rangeStart, m_state.rangeLast) : ValuesCsv(0, 1, 0);
    WriteWhole(path, [&](QIODevice& device) {
        // Only a write that takes every byte counts as success; anything shorter becomes the
        // write-failure file error.
        return device.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size());
    });
}
