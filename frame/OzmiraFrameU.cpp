#include "frame/OzmiraFrameU.h"

#include "common/CompactStyle.h"
#include "common/ErrorReport.h"
#include "common/ProductInfo.h"
#include "common/QtDates.h"
#include "common/SaveFile.h"
#include "common/TahomaFont.h"
#include "common/WaitCursor.h"
#include "core/Biorhythm.h"
#include "frame/ChartWidget.h"
#include "translations/InterfaceLanguage.h"
#include "ui_OzmiraFrameU.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolTip>

#include <algorithm>
#include <optional>

namespace {

// The form's measures that a chart's surface follows, for output drawn
// without a frame; a test holds them to the form.
constexpr QSize kChartSize(599, 202);
constexpr int kPanelRight = 83; // the settings panel's right edge, plus one
constexpr int kPanelLabelWidth = 28; // the name and months labels

// How much wider than the form lays it out the settings panel must be for
// the interface language's labels: its fields move right by as much.
int PanelWidening()
{
    if (!InterfaceTranslated())
        return 0;
    const QFontMetrics metrics(TahomaFont(12));
    const auto excess = [&](const QString& text) { return metrics.horizontalAdvance(text) + 2 - kPanelLabelWidth; };
    return std::max({excess(PanelLabels::Name()), excess(PanelLabels::Months()), 0});
}

QString& LastExportFolder()
{
    static QString folder = QDir::homePath();
    return folder;
}

} // namespace

TChartSurface FrameChartSurface() { return {kChartSize, kPanelRight + PanelWidening()}; }

TOzmiraFrame::TOzmiraFrame(QWidget* owner)
    : QWidget(owner)
    , m_ui(std::make_unique<Ui::TOzmiraFrame>())
{
    m_ui->setupUi(this);
    setFont(TahomaFont(11));
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true); // the day read-out follows the pointer
    m_ui->lblBirthDay->setText(PanelLabels::Birthday());
    m_ui->lblName->setText(PanelLabels::Name());
    m_ui->Label1->setText(PanelLabels::Months());
    for (QLabel* label : {m_ui->lblBirthDay, m_ui->lblName, m_ui->Label1}) {
        label->setFont(TahomaFont(12));
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->installEventFilter(this);
    }
    m_ui->edtName->setFont(TahomaFont(12));
    if (InterfaceTranslated())
        FitTranslatedTexts();
    m_ui->updown->findChild<QLineEdit*>()->setObjectName(QStringLiteral("edtCount"));
    m_ui->updown->findChild<QLineEdit*>()->setAccessibleName(m_ui->updown->accessibleName());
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

    // The panel's fields write what they hold into the state; the picker and
    // the spinner redraw it too.
    connect(m_ui->edtName, &QLineEdit::textChanged, this, [this](const QString& name) { m_state.name = name; });
    connect(m_ui->updown, &QSpinBox::valueChanged, this, [this](int months) { m_state.months = months; });
    connect(m_ui->edtBirthday, &QDateEdit::dateChanged, this, [this] { RunHandler([this] { edtBirthdayChange(); }); });
    connect(m_ui->updown, &TMonthSpinBox::changingEx, this,
            [this](int proposed) { RunHandler([this, proposed] { updownChangingEx(proposed); }); });
    connect(m_ui->btnPrint, &QToolButton::clicked, this, [this] { RunHandler([this] { btnPrintClick(); }); });
    // The print button's key works where the user is: in this frame. Its
    // caption has no room for an access key, so the tooltip tells it.
    auto* print = new QShortcut(QKeySequence::Print, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(print, &QShortcut::activated, m_ui->btnPrint, &QToolButton::click);
    m_ui->btnPrint->setToolTip(tr("打印 (%1)").arg(print->key().toString(QKeySequence::NativeText)));

    m_ui->Chart2->setAccessibleDescription(DayCursorHint());
    Show(TFrameState::Default());
}

TOzmiraFrame::~TOzmiraFrame() = default;

// The settings panel is laid out for the Chinese labels. Longer translated
// ones push their fields right and widen the panel; the chart keeps clear
// of it all the same.
void TOzmiraFrame::FitTranslatedTexts()
{
    const int over = m_ui->lblBirthDay->fontMetrics().horizontalAdvance(m_ui->lblBirthDay->text()) + 2
        - m_ui->lblBirthDay->width();
    if (over > 0)
        m_ui->lblBirthDay->resize(m_ui->lblBirthDay->width() + over, m_ui->lblBirthDay->height());
    const int shift = PanelWidening();
    if (shift == 0)
        return;
    for (QLabel* label : {m_ui->lblName, m_ui->Label1})
        label->resize(label->width() + shift, label->height());
    for (QWidget* field : std::initializer_list<QWidget*>{m_ui->edtName, m_ui->updown})
        field->move(field->x() + shift, field->y());
    m_ui->pnlSetting->resize(m_ui->pnlSetting->width() + shift, m_ui->pnlSetting->height());
}

TChartWidget& TOzmiraFrame::Chart() const { return *m_ui->Chart2; }

// The settings panel lies over the chart's upper left corner.
TChartSurface TOzmiraFrame::Surface() const { return {m_ui->Chart2->size(), m_ui->pnlSetting->geometry().right() + 1}; }

TChartOutput TOzmiraFrame::Output() const { return TChartOutput(m_state, m_ui->Chart2->Picture()); }

void TOzmiraFrame::Show(const TFrameState& state)
{
    m_state = state;
    {
        const QSignalBlocker blocker(m_ui->edtName);
        m_ui->edtName->setText(state.name);
        // A long name shows its start, which tells whose chart it is.
        m_ui->edtName->setCursorPosition(0);
    }
    {
        const QSignalBlocker blocker(m_ui->edtBirthday);
        m_ui->edtBirthday->setDate(ToQDate(state.birthday));
    }
    {
        const QSignalBlocker blocker(m_ui->updown);
        m_ui->updown->setValue(state.months);
    }
    ShowChart();
}

void TOzmiraFrame::Refresh(const std::array<bool, kCurveCount>& lines, const QString& viewMonth,
                           std::string_view viewMonthBytes)
{
    try {
        m_state.Refresh(lines, viewMonth, viewMonthBytes);
    } catch (...) {
        ShowChart(); // the lines, over the curves of the last redraw
        throw;
    }
    ShowChart();
}

void TOzmiraFrame::Redraw(int drawMonths)
{
    m_state.Redraw(drawMonths);
    ShowChart();
}

void TOzmiraFrame::ShowChart()
{
    // The panel takes the chart's colour at the first redraw; before it, the
    // page's.
    QPalette palette;
    if (m_state.drawn) {
        palette = m_ui->pnlSetting->palette();
        palette.setColor(QPalette::Window, TChartPicture::kBackground);
        // The panel keeps its pale colour on any desktop, so its labels,
        // the spinner's arrows and the print button keep dark ones.
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::ButtonText, Qt::black);
    }
    m_ui->pnlSetting->setPalette(palette);
    m_ui->Chart2->Show(m_state, Surface());
    ClearDayCursor();
    NameChart();
    setVisible(m_state.shown);
}

void TOzmiraFrame::NameChart()
{
    const QString name = m_state.name.trimmed().isEmpty() ? tr("无名") : m_state.name.trimmed();
    m_ui->Chart2->setAccessibleName(
        m_state.drawn
            ? tr("%1的生物节律图表, %2~%3").arg(name, DottedDate(m_state.rangeStart), DottedDate(m_state.rangeLast))
            : tr("%1的生物节律图表").arg(name));
}

QString TOzmiraFrame::DayCursorHint() { return tr("左右方向键逐日查看, Home 与 End 到首末日"); }

void TOzmiraFrame::ClearDayCursor()
{
    // Every redraw comes here: without a cursor there is nothing to undo.
    if (!m_cursorDay)
        return;
    m_cursorDay.reset();
    m_ui->Chart2->SetCursorDay(std::nullopt);
    m_ui->Chart2->setAccessibleDescription(DayCursorHint());
}

void TOzmiraFrame::MoveDayCursor(TCursorMove move)
{
    if (!m_state.drawn || m_state.rangeLast < m_state.rangeStart)
        return;
    const TDateTime first = m_state.rangeStart;
    const TDateTime last = m_state.rangeLast;
    TDateTime day = 0;
    if (move == TCursorMove::First) {
        day = first;
    } else if (move == TCursorMove::Last) {
        day = last;
    } else if (!m_cursorDay) {
        // The first step starts from today where the chart shows it.
        const TDateTime today = CurrentDate();
        day = today >= first && today <= last ? today : first;
    } else {
        day = std::clamp(*m_cursorDay + (move == TCursorMove::Forward ? 1 : -1), first, last);
    }
    m_cursorDay = day;
    TChartWidget& chart = *m_ui->Chart2;
    chart.SetCursorDay(day);
    const QString readout = chart.Picture().Readout(day);
    // Heard by screen readers as the chart's description, seen as the
    // read-out the pointer shows.
    chart.setAccessibleDescription(QString(readout).replace(QLatin1Char('\n'), QStringLiteral("; ")));
    QAccessibleEvent changed(&chart, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    const std::optional<QPoint> at = chart.PointOfDay(day);
    QToolTip::showText(chart.mapToGlobal(at.value_or(chart.rect().center())), readout, this);
}

void TOzmiraFrame::keyPressEvent(QKeyEvent* event)
{
    // The menu key and Shift+F10 open the chart's menu, at the day cursor
    // where there is one.
    if ((event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        TChartWidget& chart = *m_ui->Chart2;
        const std::optional<QPoint> at = m_cursorDay ? chart.PointOfDay(*m_cursorDay) : std::nullopt;
        QToolTip::hideText();
        const std::unique_ptr<QMenu> menu = ExportMenu();
        menu->exec(chart.mapToGlobal(at.value_or(chart.rect().center())));
        return;
    }
    // The chart's keys, with the focus on the chart or on the frame.
    static constexpr std::pair<int, TCursorMove> kCursorKeys[] = {{Qt::Key_Left, TCursorMove::Back},
                                                                  {Qt::Key_Right, TCursorMove::Forward},
                                                                  {Qt::Key_Home, TCursorMove::First},
                                                                  {Qt::Key_End, TCursorMove::Last}};
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        for (const auto& [key, move] : kCursorKeys)
            if (event->key() == key) {
                RunHandler([this, move = move] { MoveDayCursor(move); });
                return;
            }
        switch (event->key()) {
        case Qt::Key_Escape:
            if (m_cursorDay) {
                ClearDayCursor();
                QToolTip::hideText();
                return;
            }
            break;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

std::vector<QWidget*> TOzmiraFrame::TabStops() const
{
    return {m_ui->edtBirthday, m_ui->edtName, m_ui->updown, m_ui->btnPrint, m_ui->Chart2};
}

void TOzmiraFrame::edtBirthdayChange()
{
    m_state.birthday = FromQDate(m_ui->edtBirthday->date());
    Redraw(m_state.months);
}

void TOzmiraFrame::updownChangingEx(int proposed) { Redraw(proposed); }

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
    QToolTip::showText(globalPos, chart.Picture().Readout(*day), this);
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

QString TOzmiraFrame::FileStem() const
{
    QString stem = m_state.name.trimmed();
    stem.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    if (stem.isEmpty())
        stem = ProductInfo::kProductName;
    return stem + QLatin1Char('-') + QString::fromStdString(FormatDate(kMonthFormat, m_state.rangeStart));
}

void TOzmiraFrame::btnPrintClick()
{
    QPrintDialog dialog(&Printer(), this);
    // Printing into a file, the toolkit's dialog offers a bare folder on
    // some platforms (printing into it fails) and "print.pdf" on others: it
    // offers this chart's name, in the folder it offered.
    if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
        const QString offered = file->text();
        const QString folder = offered.isEmpty() || offered.endsWith(QLatin1Char('/')) || QFileInfo(offered).isDir()
            ? (offered.isEmpty() ? QDir::homePath() : offered)
            : QFileInfo(offered).absolutePath();
        file->setText(QDir(folder).filePath(FileStem() + QStringLiteral(".pdf")));
    }
    if (dialog.exec() == QDialog::Accepted)
        Output().Print(Printer());
}

std::unique_ptr<QMenu> TOzmiraFrame::ExportMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("mnuExport"));
    connect(menu->addAction(tr("复制图表")), &QAction::triggered, this,
            [this] { RunHandler([this] { QGuiApplication::clipboard()->setImage(Output().Image(2)); }); });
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
    const QString stem = FileStem();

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
    const TChartOutput output = Output();
    switch (kind) {
    case TExport::Image:
        output.SaveImage(path, 2);
        break;
    case TExport::Pdf:
        output.SavePrintedPage(path);
        break;
    case TExport::Csv:
        output.SaveValues(path);
        break;
    }
}
