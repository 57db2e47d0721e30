#include "frame/OzmiraFrameU.h"

#include "common/CompactStyle.h"
#include "common/CurveNames.h"
#include "common/ErrorReport.h"
#include "common/ProductInfo.h"
#include "common/QtDates.h"
#include "common/SaveFile.h"
#include "common/TahomaFont.h"
#include "common/UserFolders.h"
#include "common/WaitCursor.h"
#include "core/Biorhythm.h"
#include "core/ExportScale.h"
#include "core/OzmiraError.h"
#include "frame/ChartWidget.h"
#include "translations/InterfaceLanguage.h"
#include "ui_OzmiraFrameU.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QColor kSeriesColours[kCurveCount]
    = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 128), QColor(255, 255, 0)};
constexpr int kSeriesWidths[kCurveCount] = {2, 2, 2, 3};

// A print resolution of -100 lays the chart out at twice its screen size.
constexpr double kPrintLayoutScale = 2.0;
constexpr int kHeadingTop = 100; // device pixels, whatever the resolution

std::function<void()>& PrintComposeFault()
{
    static std::function<void()> fault;
    return fault;
}

QString DottedDate(TDateTime date) { return QString::fromStdString(FormatDate("yyyy.MM.dd", date)); }

// The product name with a blank between its letters.
QString SpacedOut(const QString& text)
{
    QString spaced;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0)
            spaced += QLatin1Char(' ');
        spaced += text[i];
    }
    return spaced;
}

std::string_view Utf8View(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// Hands the printer's orientation back however printing ends.
class TOrientationRestorer {
public:
    explicit TOrientationRestorer(QPrinter& printer)
        : m_printer(printer)
        , m_saved(printer.pageLayout().orientation())
    {
        if (!m_printer.setPageOrientation(QPageLayout::Landscape))
            throw TOzmiraError("Operation not supported on selected printer");
    }
    ~TOrientationRestorer() { m_printer.setPageOrientation(m_saved); }
    TOrientationRestorer(const TOrientationRestorer&) = delete;
    TOrientationRestorer& operator=(const TOrientationRestorer&) = delete;

private:
    QPrinter& m_printer;
    QPageLayout::Orientation m_saved;
};

} // namespace

TPrintPageGeometry PrintPageGeometry(int pageWidth, int pageHeight, int headingWidth, int headingHeight,
                                     int infoLineHeight)
{
    TPrintPageGeometry g;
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

TOzmiraFrame::TOzmiraFrame(QWidget* owner)
    : QWidget(owner)
    , m_ui(std::make_unique<Ui::TOzmiraFrame>())
{
    m_ui->setupUi(this);
    setFont(TahomaFont(11));
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true); // the day read-out follows the pointer
    for (QLabel* label : {m_ui->lblBirthDay, m_ui->lblName, m_ui->Label1}) {
        label->setFont(TahomaFont(12));
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->installEventFilter(this);
    }
    m_ui->edtName->setFont(TahomaFont(12));
    if (InterfaceTranslated())
        FitTranslatedTexts();
    m_ui->updown->findChild<QLineEdit*>()->setObjectName(QStringLiteral("edtCount"));
    m_ui->edtBirthday->setDateRange(QDate(kMinYear, 1, 1), QDate(kMaxYear, 12, 31));
    // The wheel scrolls the page of charts; it changes a value only in the
    // control the user is working in.
    m_ui->edtBirthday->setFocusPolicy(Qt::StrongFocus);
    m_ui->updown->setFocusPolicy(Qt::StrongFocus);
    m_ui->updown->setRange(kSpinnerLeastMonths, kSpinnerMostMonths);
    m_ui->edtBirthday->installEventFilter(this);
    m_ui->updown->installEventFilter(this);
    // The style's roomy drop-down button would leave the date cut off in
    // the picker's 79 pixels.
    m_ui->edtBirthday->setStyle(TCompactStyle::Instance());

    TChartWidget& chart = *m_ui->Chart2;
    // The settings panel lies over the chart's upper left corner.
    chart.SetLeftReserve(m_ui->pnlSetting->geometry().right() + 1);
    for (int i = 0; i < kCurveCount; ++i) {
        TChartSeries& series = chart.Series(i);
        series.title = CurveTitle(i);
        series.colour = kSeriesColours[i];
        series.lineWidth = kSeriesWidths[i];
    }

    {
        const QSignalBlocker blocker(m_ui->edtBirthday);
        m_ui->edtBirthday->setDate(ToQDate(AddMonths(CurrentDate(), -240)));
    }

    connect(m_ui->edtBirthday, &QDateEdit::dateChanged, this, [this] { RunHandler([this] { edtBirthdayChange(); }); });
    connect(m_ui->updown, &TMonthSpinBox::changingEx, this,
            [this](int proposed) { RunHandler([this, proposed] { updownChangingEx(proposed); }); });
    connect(m_ui->btnPrint, &QToolButton::clicked, this, [this] { RunHandler([this] { btnPrintClick(); }); });
}

TOzmiraFrame::~TOzmiraFrame() = default;

// The settings panel is laid out for the Chinese labels. Longer translated
// ones push their fields right and widen the panel; the chart keeps clear
// of it all the same.
void TOzmiraFrame::FitTranslatedTexts()
{
    const auto excess = [](const QLabel* label) {
        return label->fontMetrics().horizontalAdvance(label->text()) + 2 - label->width();
    };
    if (const int over = excess(m_ui->lblBirthDay); over > 0)
        m_ui->lblBirthDay->resize(m_ui->lblBirthDay->width() + over, m_ui->lblBirthDay->height());
    const int shift = std::max({excess(m_ui->lblName), excess(m_ui->Label1), 0});
    if (shift == 0)
        return;
    for (QLabel* label : {m_ui->lblName, m_ui->Label1})
        label->resize(label->width() + shift, label->height());
    for (QWidget* field : std::initializer_list<QWidget*>{m_ui->edtName, m_ui->updown})
        field->move(field->x() + shift, field->y());
    m_ui->pnlSetting->resize(m_ui->pnlSetting->width() + shift, m_ui->pnlSetting->height());
}

TOzmiraFrame* TOzmiraFrame::CreateForPerson(QWidget* owner, const QString& name, TDateTime birthday,
                                            const QString& viewMonth)
{
    auto frame = std::make_unique<TOzmiraFrame>(owner);
    frame->m_ui->edtName->setText(name);
    frame->m_viewMonth = viewMonth;
    frame->SetBirthday(birthday);
    return frame.release();
}

TDateTime TOzmiraFrame::Birthday() const { return FromQDate(m_ui->edtBirthday->date()); }

int TOzmiraFrame::Months() const { return m_ui->updown->value(); }

QString TOzmiraFrame::PersonName() const { return m_ui->edtName->text(); }

TChartWidget& TOzmiraFrame::Chart() const { return *m_ui->Chart2; }

void TOzmiraFrame::SetViewMonth(const QString& viewMonth)
{
    // Kept even when it fails to redraw: later triggers then fail the same way.
    m_viewMonth = viewMonth;
    Redraw(m_viewMonth, Birthday(), Months());
}

void TOzmiraFrame::SetBirthday(TDateTime birthday)
{
    {
        const QSignalBlocker blocker(m_ui->edtBirthday);
        m_ui->edtBirthday->setDate(ToQDate(birthday));
    }
    Redraw(m_viewMonth, Birthday(), Months());
}

void TOzmiraFrame::Redraw(const QString& viewMonth, TDateTime birthday, int months)
{
    // Everything that can fail comes first, so a failure changes nothing.
    const QByteArray viewMonthBytes = viewMonth.toUtf8();
    const TChartRange range = ComputeChartRange(Utf8View(viewMonthBytes), months);
    m_rangeStart = range.start;
    m_rangeLast = range.last;
    PaintPanel(true);
    FillCurves(*m_ui->Chart2, birthday, range.start, range.end);
    m_ui->Chart2->SetDays(birthday, range.start, range.last);
    m_drawn = true;
    m_drawnBirthday = birthday;
    setVisible(AnySeriesActive(*m_ui->Chart2));
}

void TOzmiraFrame::PaintPanel(bool drawn)
{
    // The panel takes the chart's colour at the first redraw; before it, the
    // page's.
    QPalette palette;
    if (drawn) {
        palette = m_ui->pnlSetting->palette();
        palette.setColor(QPalette::Window, TChartWidget::kBackground);
    }
    m_ui->pnlSetting->setPalette(palette);
}

TFrameState TOzmiraFrame::State() const
{
    TFrameState state;
    state.name = m_ui->edtName->text();
    state.birthday = Birthday();
    state.months = Months();
    state.viewMonth = m_viewMonth;
    for (int i = 0; i < kCurveCount; ++i)
        state.active[i] = m_ui->Chart2->SeriesActive(i);
    state.shown = !isHidden();
    state.drawn = m_drawn;
    state.drawnBirthday = m_drawnBirthday;
    state.rangeStart = m_rangeStart;
    state.rangeLast = m_rangeLast;
    return state;
}

void TOzmiraFrame::Restore(const TFrameState& state)
{
    m_ui->edtName->setText(state.name);
    {
        const QSignalBlocker blocker(m_ui->edtBirthday);
        m_ui->edtBirthday->setDate(ToQDate(state.birthday));
    }
    {
        const QSignalBlocker blocker(m_ui->updown);
        m_ui->updown->setValue(state.months);
    }
    m_viewMonth = state.viewMonth;
    TChartWidget& chart = *m_ui->Chart2;
    for (int i = 0; i < kCurveCount; ++i)
        chart.SetSeriesActive(i, state.active[i]);
    m_rangeStart = state.rangeStart;
    m_rangeLast = state.rangeLast;
    m_drawn = state.drawn;
    m_drawnBirthday = state.drawnBirthday;
    PaintPanel(m_drawn);
    if (m_drawn) {
        FillCurves(chart, m_drawnBirthday, m_rangeStart, m_rangeLast + 1);
        chart.SetDays(m_drawnBirthday, m_rangeStart, m_rangeLast);
    } else {
        for (int i = 0; i < kCurveCount; ++i)
            chart.ClearSeries(i);
        chart.ClearDays();
    }
    setVisible(state.shown);
}

std::vector<QWidget*> TOzmiraFrame::TabStops() const
{
    return {m_ui->edtBirthday, m_ui->edtName, m_ui->updown, m_ui->btnPrint};
}

TFrameState TFrameState::Default()
{
    TFrameState state;
    state.birthday = AddMonths(CurrentDate(), -240);
    return state;
}

TFrameState TFrameState::ForPerson(const QString& name, TDateTime birthday, const QString& viewMonth)
{
    TFrameState state = Default();
    state.name = name;
    state.viewMonth = viewMonth;
    state.birthday = birthday;
    state.Redraw(Utf8View(viewMonth.toUtf8()), birthday, state.months);
    return state;
}

void TFrameState::Refresh(const std::array<bool, kCurveCount>& lines, const QString& newViewMonth,
                          std::string_view viewMonthBytes)
{
    active = lines;
    viewMonth = newViewMonth; // kept even when the redraw fails, as a frame keeps it
    Redraw(viewMonthBytes, birthday, months);
}

void TFrameState::Redraw(std::string_view viewMonthBytes, TDateTime redrawBirthday, int redrawMonths)
{
    const TChartRange range = ComputeChartRange(viewMonthBytes, redrawMonths);
    rangeStart = range.start;
    rangeLast = range.last;
    drawn = true;
    drawnBirthday = redrawBirthday;
    shown = std::find(active.begin(), active.end(), true) != active.end();
}

void TOzmiraFrame::edtBirthdayChange() { Redraw(m_viewMonth, Birthday(), Months()); }

void TOzmiraFrame::updownChangingEx(int proposed) { Redraw(m_viewMonth, Birthday(), proposed); }

void TOzmiraFrame::FrameMouseDown() { TakeFocusOnClick(); }

void TOzmiraFrame::Shape11MouseDown() { TakeFocusOnClick(); }

void TOzmiraFrame::TakeFocusOnClick() { setFocus(Qt::MouseFocusReason); }

bool TOzmiraFrame::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        RunHandler([&] { ShowReadout(help->pos(), help->globalPos()); });
        return true;
    }
    return QWidget::event(event);
}

void TOzmiraFrame::mouseMoveEvent(QMouseEvent* event)
{
    // Once shown, the read-out follows the pointer from day to day.
    if (QToolTip::isVisible())
        RunHandler([&] { ShowReadout(event->position().toPoint(), event->globalPosition().toPoint()); });
    QWidget::mouseMoveEvent(event);
}

void TOzmiraFrame::ShowReadout(QPoint pos, QPoint globalPos)
{
    const TChartWidget& chart = *m_ui->Chart2;
    std::optional<TDateTime> day;
    if (!m_ui->pnlSetting->geometry().contains(pos))
        day = chart.DayAt(chart.mapFrom(this, pos));
    if (!day) {
        m_readoutDay.reset();
        QToolTip::hideText();
        return;
    }
    if (day == m_readoutDay && QToolTip::isVisible())
        return;
    m_readoutDay = day;
    QToolTip::showText(globalPos, chart.Readout(*day), this);
}

void TOzmiraFrame::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_ui->pnlSetting->geometry().contains(event->pos()))
        return;
    QToolTip::hideText();
    const std::unique_ptr<QMenu> menu = ExportMenu();
    menu->exec(event->globalPos());
}

void TOzmiraFrame::mousePressEvent(QMouseEvent* event)
{
    RunHandler([this] { FrameMouseDown(); });
    event->accept();
}

bool TOzmiraFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && (watched == m_ui->edtBirthday || watched == m_ui->updown)
        && !static_cast<QWidget*>(watched)->hasFocus()) {
        event->ignore(); // handed on to the scroll box beneath
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress
        && (watched == m_ui->lblBirthDay || watched == m_ui->lblName || watched == m_ui->Label1))
        RunHandler([this] { Shape11MouseDown(); });
    return QWidget::eventFilter(watched, event);
}

QPrinter& TOzmiraFrame::Printer()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

void TOzmiraFrame::SetPrintComposeFault(std::function<void()> fault) { PrintComposeFault() = std::move(fault); }

void TOzmiraFrame::btnPrintClick()
{
    QPrintDialog dialog(&Printer(), this);
    if (dialog.exec() == QDialog::Accepted)
        PrintChart();
}

void TOzmiraFrame::PrintChart() { PrintChart(Printer()); }

QString TOzmiraFrame::InformationLine() const
{
    return m_ui->lblName->text() + m_ui->edtName->text() + QStringLiteral("     ") + m_ui->lblBirthDay->text()
        + DottedDate(Birthday()) + QStringLiteral("      ") + tr("查看日期:") + DottedDate(m_rangeStart)
        + QStringLiteral("~") + DottedDate(m_rangeLast);
}

// Everything of the page that can fail is worked out before the printer
// begins: Qt's print engines cannot abort a job, so a failure in the middle
// would still send out half a page.
struct TOzmiraFrame::TPrintedPage {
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

TOzmiraFrame::TPrintedPage TOzmiraFrame::ComposePage(QPrinter& printer) const
{
    TPrintedPage page;
    page.headingFont = QApplication::font();
    page.headingFont.setPointSize(18);
    page.headingFont.setBold(true);
    page.heading = SpacedOut(ProductInfo::kProductName);
    const QFontMetrics headingMetrics(page.headingFont, &printer);

    page.infoFont = QFont(font().family());
    page.infoFont.setPointSize(9);
    page.info = InformationLine();
    const QFontMetrics infoMetrics(page.infoFont, &printer);

    const TPrintPageGeometry g
        = PrintPageGeometry(printer.width(), printer.height(), headingMetrics.horizontalAdvance(page.heading),
                            headingMetrics.height(), infoMetrics.height());
    page.headingBaseline = g.heading + QPoint(0, headingMetrics.ascent());
    page.infoBaseline = g.infoLine + QPoint(0, infoMetrics.ascent());
    page.chart = QRectF(g.chart);

    page.footerFont = page.infoFont;
    page.footerFont.setPointSize(6);
    page.footer = tr("本软件由 %1 提供（%2），如有问题请写信至 %3")
                      .arg(ProductInfo::kProductName, ProductInfo::kWebSite, ProductInfo::kEmail);
    page.footerBaseline = g.footer + QPoint(0, QFontMetrics(page.footerFont, &printer).ascent());

    if (const auto& fault = PrintComposeFault())
        fault();
    return page;
}

void TOzmiraFrame::DrawPage(QPainter& painter, const TPrintedPage& page) const
{
    painter.setPen(Qt::black);
    painter.setFont(page.headingFont);
    painter.drawText(page.headingBaseline, page.heading);
    painter.setFont(page.infoFont);
    painter.drawText(page.infoBaseline, page.info);
    m_ui->Chart2->Render(painter, page.chart, kPrintLayoutScale);
    painter.setFont(page.footerFont);
    painter.drawText(page.footerBaseline, page.footer);
}

void TOzmiraFrame::PrintChart(QPrinter& printer)
{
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
        printer.abort();
        painter.end();
        throw;
    }
    if (!painter.end())
        throw TOzmiraError("The printer could not finish the document");
}

namespace {

[[noreturn]] void ThrowFileError(const QString& path, const QString& reason)
{
    throw TOzmiraError(QCoreApplication::translate("TOzmiraFrame", "无法保存文件 %1: %2")
                           .arg(QDir::toNativeSeparators(path), reason)
                           .toStdString());
}

// Drawn into memory first, then written by the program's one rule for
// files: the old file is replaced only by a whole new one, or not at all.
template <class Write>
void WriteWhole(const QString& path, Write&& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!write(buffer))
        ThrowFileError(path, QCoreApplication::translate("TOzmiraFrame", "写入失败"));
    buffer.close();
    try {
        SaveFileWhole(path, bytes);
    } catch (const TSaveFailure& failure) {
        ThrowFileError(path, failure.Reason());
    }
}

QString& LastExportFolder()
{
    static QString folder = QDir::homePath();
    return folder;
}

} // namespace

QImage TOzmiraFrame::ChartImage(double scale) const
{
    const TChartWidget& chart = *m_ui->Chart2;
    QImage image(chart.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    chart.Render(painter, QRectF(QPointF(0, 0), QSizeF(chart.size())), 1.0, TChartWidget::TMarks::Screen);
    painter.end();
    return image;
}

void TOzmiraFrame::SaveChartImage(const QString& path, double scale) const
{
    if (!(scale >= kLeastExportScale && scale <= kMostExportScale))
        throw TOzmiraError(tr("缩放倍数须在 %1 与 %2 之间").arg(kLeastExportScale).arg(kMostExportScale).toStdString());
    const QString suffix = FileSuffix(path);
    if (suffix == QLatin1String("svg")) {
        const TChartWidget& chart = *m_ui->Chart2;
        const QSizeF size = QSizeF(chart.size()) * scale;
        WriteWhole(path, [&](QIODevice& device) {
            QSvgGenerator svg;
            svg.setOutputDevice(&device);
            svg.setSize(size.toSize());
            svg.setViewBox(QRectF(QPointF(0, 0), size));
            svg.setTitle(ProductInfo::kProductName + QStringLiteral(" - ") + PersonName());
            QPainter painter;
            if (!painter.begin(&svg))
                return false;
            chart.Render(painter, QRectF(QPointF(0, 0), size), 1.0, TChartWidget::TMarks::Screen);
            return painter.end();
        });
    } else if (suffix == QLatin1String("png")) {
        const QImage image = ChartImage(scale);
        WriteWhole(path, [&](QIODevice& device) { return image.save(&device, "PNG"); });
    } else {
        throw TOzmiraError(tr("图片只能保存为 PNG 或 SVG 文件: %1").arg(path).toStdString());
    }
}

void TOzmiraFrame::SavePrintedPage(const QString& path)
{
    // The printer writes a file of its own and hides its write errors: it
    // writes into the user's own folder, the page is taken only whole, and
    // then written like every other file.
    std::optional<QTemporaryDir> folder;
    try {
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
    PrintChart(printer);
    QFile page(pageFile);
    if (!page.open(QIODevice::ReadOnly))
        ThrowFileError(path, page.errorString());
    const QByteArray bytes = page.readAll();
    if (page.error() != QFileDevice::NoError || !bytes.trimmed().endsWith("%%EOF"))
        ThrowFileError(path, QCoreApplication::translate("TOzmiraFrame", "写入失败"));
    WriteWhole(path, [&](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}

void TOzmiraFrame::SaveValues(const QString& path) const
{
    const std::string csv = m_drawn ? ValuesCsv(m_drawnBirthday, m_rangeStart, m_rangeLast) : ValuesCsv(0, 1, 0);
    WriteWhole(path, [&](QIODevice& device) {
        return device.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size());
    });
}

std::unique_ptr<QMenu> TOzmiraFrame::ExportMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("mnuExport"));
    connect(menu->addAction(tr("复制图表")), &QAction::triggered, this,
            [this] { RunHandler([this] { QGuiApplication::clipboard()->setImage(ChartImage(2)); }); });
    menu->addSeparator();
    connect(menu->addAction(tr("图表另存为图片(PNG, SVG)...")), &QAction::triggered, this,
            [this] { RunHandler([this] { SaveWithDialog(TExport::Image); }); });
    connect(menu->addAction(tr("打印页另存为 PDF...")), &QAction::triggered, this,
            [this] { RunHandler([this] { SaveWithDialog(TExport::Pdf); }); });
    connect(menu->addAction(tr("数值另存为 CSV...")), &QAction::triggered, this,
            [this] { RunHandler([this] { SaveWithDialog(TExport::Csv); }); });
    return menu;
}

void TOzmiraFrame::SaveWithDialog(TExport kind)
{
    const QString kPng = tr("PNG 图片 (*.png)");
    const QString kSvg = tr("SVG 图形 (*.svg)");
    const QString kPdf = tr("PDF 文件 (*.pdf)");
    const QString kCsv = tr("CSV 表格 (*.csv)");
    QString stem = PersonName().trimmed();
    stem.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    if (stem.isEmpty())
        stem = ProductInfo::kProductName;
    stem += QLatin1Char('-') + QString::fromStdString(FormatDate(kMonthFormat, m_rangeStart));

    QString filter;
    QString suffix;
    switch (kind) {
    case TExport::Image:
        filter = kPng + QStringLiteral(";;") + kSvg;
        suffix = QStringLiteral("png");
        break;
    case TExport::Pdf:
        filter = kPdf;
        suffix = QStringLiteral("pdf");
        break;
    case TExport::Csv:
        filter = kCsv;
        suffix = QStringLiteral("csv");
        break;
    }
    QString chosenFilter;
    QString path = QFileDialog::getSaveFileName(
        this, tr("另存为"), QDir(LastExportFolder()).filePath(stem + QLatin1Char('.') + suffix), filter, &chosenFilter);
    if (path.isEmpty())
        return;
    LastExportFolder() = QFileInfo(path).absolutePath();
    QString typed = FileSuffix(path);
    if (kind == TExport::Image) {
        if (typed != QLatin1String("png") && typed != QLatin1String("svg"))
            path += chosenFilter == kSvg ? QStringLiteral(".svg") : QStringLiteral(".png");
    } else if (typed != suffix) {
        path += QLatin1Char('.') + suffix;
    }
    const TWaitCursor waitCursor;
    switch (kind) {
    case TExport::Image:
        SaveChartImage(path, 2);
        break;
    case TExport::Pdf:
        SavePrintedPage(path);
        break;
    case TExport::Csv:
        SaveValues(path);
        break;
    }
}
