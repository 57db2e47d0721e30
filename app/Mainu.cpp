#include "app/Mainu.h"

#include "app/CalendarPage.h"
#include "app/StatusLink.h"
#include "app/WebBrowser.h"
#include "common/AccessibleFactory.h"
#include "common/CompactStyle.h"
#include "common/CurveNames.h"
#include "common/ErrorReport.h"
#include "common/ProductInfo.h"
#include "common/TahomaFont.h"
#include "core/DateRules.h"
#include "core/OzmiraError.h"
#include "core/PersonEntries.h"
#include "frame/ChartWidget.h"
#include "frame/OzmiraFrameU.h"
#include "persons/PersonListFile.h"
#include "persons/PersonListU.h"
#include "translations/InterfaceLanguage.h"
#include "ui_Mainu.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace {

// The main window is a plain widget, which assistive tools would see as a
// filler: it is the program's window.
QAccessibleInterface* MainWindowAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("TfmLifeCircle") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

namespace {

const QColor kLinkColour(0, 64, 128);
const QColor kLinkHoverColour(0, 0, 160);
constexpr int kWheelStep = 6;
constexpr int kViewMonthsBefore = 480;
constexpr int kViewMonthsCount = 1801;

QString FromCore(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray ToCore(const QString& text) { return text.toUtf8(); }

std::string_view View(const QByteArray& bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }

// A whole decimal number in 32 bits and nothing else: an optional sign and
// digits, no blanks.
std::optional<int> StrictInteger(const QString& text)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || !integer.match(text).hasMatch())
        return std::nullopt;
    return value;
}

// WCAG's contrast ratio of two colours, from their relative luminance.
double ContrastRatio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double x = luminance(a);
    const double y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The described colours are dark blues, made for a light page. On a dark
// desktop's page they would not be read: the desktop's own link colour
// stands in, lightened where needed to the contrast text wants (4.5:1),
// and lighter still under the pointer.
QColor ReadableOnPage(const QWidget* widget, const QColor& described, bool hover = false)
{
    const QPalette page = widget->window()->palette();
    const QColor background = page.color(QPalette::Window);
    if (background.lightness() >= 128)
        return described;
    QColor link = page.color(QPalette::Link);
    for (int step = 0; step < 16 && ContrastRatio(link, background) < 4.5; ++step)
        link = link.lighter(115);
    return hover ? link.lighter(120) : link;
}

void SetLinkColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// A caption in bold, drawn from the regular face with an outline: the bold
// Chinese face is a second large font file that would double the time the
// window takes to appear, for one character.
// A text typed into an editable list that matches one of its items is
// reported by Qt twice: as typing, and again as an activation of the item
// when Enter ends the editing. The handler runs once per change.
template <class Handler>
void ConnectChange(QComboBox* box, QObject* context, Handler handler)
{
    auto typed = std::make_shared<std::optional<QString>>();
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, context, [typed, handler](const QString& text) {
        *typed = text;
        handler();
    });
    QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, context, [typed] { typed->reset(); });
    QObject::connect(box, &QComboBox::activated, context, [box, typed, handler] {
        const bool sameAsTyped = typed->has_value() && **typed == box->currentText();
        typed->reset();
        if (!sameAsTyped)
            handler();
    });
}

QIcon BoldCaption(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const QSizeF size(std::ceil(metrics.horizontalAdvance(text)) + 2, std::ceil(metrics.height()) + 2);
    QPixmap pixmap(size.toSize());
    pixmap.fill(Qt::transparent);
    QPainterPath path;
    path.addText(QPointF(1, 1 + metrics.ascent()), font, text);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 0.9));
    painter.setBrush(Qt::black);
    painter.drawPath(path);
    return QIcon(pixmap);
}

QString IntroductionText()
{
    // Chinese is the program's own text; a translation brings its own page.
    QFile file(QStringLiteral(":/introduction_%1.txt").arg(InterfaceLanguage()));
    if (!file.exists())
        file.setFileName(QStringLiteral(":/introduction.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

TfmLifeCircle::TfmLifeCircle(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TfmLifeCircle>())
{
    UseAccessibleFactory(MainWindowAccessible);
    m_ui->setupUi(this);
    setWindowTitle(ProductInfo::kCaption);
    if (font() != TahomaFont(14)) // the program block normally gives it to all
        setFont(TahomaFont(14));

    QFont comboFont = TahomaFont(12);
    m_ui->cbxViewMonth->setFont(comboFont);
    m_ui->cbxPersons->setFont(comboFont);
    // Typed text stays as typed: no completion and no new items.
    m_ui->cbxViewMonth->setCompleter(nullptr);
    m_ui->cbxPersons->setCompleter(nullptr);
    // Assistive tools name a box by what it holds; its typing field is
    // named for what it is.
    for (QComboBox* box : {m_ui->cbxViewMonth, m_ui->cbxPersons})
        box->lineEdit()->setAccessibleName(box->accessibleName());
    m_ui->Label2->setBuddy(m_ui->cbxViewMonth);
    m_ui->btnPerson->setIcon(BoldCaption(m_ui->btnPerson->text(), TahomaFont(12)));
    m_ui->btnPerson->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_ui->btnPerson->setCursor(Qt::PointingHandCursor);
    // The caption is a picture, so the access key is set apart and told
    // in the tooltip.
    m_ui->btnPerson->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    m_ui->btnPerson->setToolTip(
        tr("人员列表 (%1)").arg(m_ui->btnPerson->shortcut().toString(QKeySequence::NativeText)));
    QPalette shapePalette = m_ui->Shape1->palette();
    shapePalette.setColor(QPalette::Window, QColor(0, 128, 255));
    shapePalette.setColor(QPalette::WindowText, Qt::gray);
    m_ui->Shape1->setPalette(shapePalette);
    m_ui->Shape1->setAutoFillBackground(true);
    m_ui->Shape1->lower();

    QFont titleFont = TahomaFont(14);
    titleFont.setBold(true);
    m_ui->Label1->setFont(titleFont);
    SetLinkColour(m_ui->Label1, ReadableOnPage(this, QColor(0, 0, 160)));

    // Four columns of 46 pixels leave room for the mark and two characters
    // only at the combo boxes' size.
    m_ui->lstLines->setFont(TahomaFont(12));
    m_ui->lstLines->setTextElideMode(Qt::ElideNone);
    m_ui->lstLines->setStyle(TCompactStyle::Instance());
    m_ui->lstLines->viewport()->setAutoFillBackground(false);
    for (int curve = 0; curve < kCurveCount; ++curve) {
        auto* item = new QListWidgetItem(CurveTitle(curve), m_ui->lstLines);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
        item->setSizeHint(QSize(46, 17));
    }

    if (InterfaceTranslated())
        FitTranslatedTexts();

    // The text's own background is the page's, not the white of an edit.
    m_ui->Memo1->setBackgroundRole(QPalette::Window);
    m_ui->Memo1->viewport()->setBackgroundRole(QPalette::Window);

    // The clock lies in the tab row; clicks go through it to the tabs.
    m_ui->Panel3->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The clock is named by the time it shows and described as the clock.
    m_ui->Panel3->setAccessibleDescription(tr("当前时间"));
    m_ui->Panel3->raise();

    // The browser fills the calendar page; its engine comes at first use.
    m_web = new TWebBrowser(m_ui->TabSheet3);
    m_web->setObjectName(QStringLiteral("web"));
    auto* calendarLayout = new QVBoxLayout(m_ui->TabSheet3);
    calendarLayout->setContentsMargins(0, 0, 0, 0);
    calendarLayout->addWidget(m_web);
    SetUpStatusBar();

    m_stack = std::make_unique<TChartStack>(m_ui->scrollContainer);
    // Tab follows the window from top to bottom: the top row, the charts,
    // the links.
    m_stack->SetTabNeighbours(m_ui->lstLines, {m_webSiteLink, m_emailLink});
    m_ui->scrollContainer->viewport()->installEventFilter(this);
    m_ui->scrollContainer->installEventFilter(this);
    m_ui->scrollContainer->verticalScrollBar()->installEventFilter(this);

    ConnectChange(m_ui->cbxPersons, this, [this] { RunHandler([this] { cbxPersonsChange(); }); });
    ConnectChange(m_ui->cbxViewMonth, this, [this] { RunHandler([this] { cbxViewMonthChange(); }); });
    connect(m_ui->lstLines, &QListWidget::itemChanged, this, [this] { RunHandler([this] { lstLinesClickCheck(); }); });
    connect(m_ui->btnPerson, &QToolButton::clicked, this, [this] { RunHandler([this] { btnPersonClick(); }); });
    connect(m_ui->PageControl1, &QTabWidget::currentChanged, this,
            [this] { RunHandler([this] { PageControl1Change(); }); });
    connect(m_ui->PageControl1, &QTabWidget::currentChanged, this,
            [this] { RunHandler([this] { ShowIntroductionOnce(); }); });

    m_commandLineTimer = new QTimer(this);
    m_commandLineTimer->setSingleShot(true);
    m_commandLineTimer->setInterval(0);
    connect(m_commandLineTimer, &QTimer::timeout, this, [this] {
        RunHandler([this] {
            ShowCommandLinePersons();
            repaint();
        });
    });

    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, [this] { RunHandler([this] { Timer1Timer(); }); });
    m_clockTimer->start();

    FormCreate();
}

TfmLifeCircle::~TfmLifeCircle() = default;

void TfmLifeCircle::SetUpStatusBar()
{
    QStatusBar* bar = m_ui->StatusBar1;
    const auto makeLink = [bar](const char* name, const QString& text) {
        auto* label = new TStatusLink(text, bar);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(TahomaFont(11));
        SetLinkColour(label, ReadableOnPage(bar, kLinkColour));
        label->adjustSize();
        return label;
    };
    m_webSiteLink = makeLink("Label4", ProductInfo::kWebSite);
    m_emailLink = makeLink("Label5", ProductInfo::kEmail);
    m_emailLink->setToolTip(tr("有问题或建议就写封信吧"));
    connect(m_webSiteLink, &TStatusLink::activated, this, [this] { RunHandler([this] { Label4Click(); }); });
    connect(m_emailLink, &TStatusLink::activated, this, [this] { RunHandler([this] { Label5Click(); }); });

    // Four sunken panels; the two in the middle widen when their link
    // would not fit, so neither address is ever cut off.
    const int widths[]
        = {100, std::max(120, m_webSiteLink->width() + 12), std::max(120, m_emailLink->width() + 12), 50};
    for (int width : widths) {
        auto* panel = new QFrame(bar);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setFixedWidth(width);
        bar->addWidget(panel);
    }
    m_webSiteLink->move(widths[0] + 6, 4);
    m_emailLink->move(widths[0] + widths[1] + 6 + 5, 4);
    for (QLabel* link : {m_webSiteLink, m_emailLink}) {
        link->raise();
        link->installEventFilter(this);
    }
}

// The top row is laid out for the Chinese texts. Longer translated ones
// widen their places, taking the room from the caption in the middle.
void TfmLifeCircle::FitTranslatedTexts()
{
    QLabel* view = m_ui->Label2;
    const int viewShift = std::max(view->fontMetrics().horizontalAdvance(view->text()) + 3 - view->width(), 0);
    // The person button shows its caption as a picture of the caption's size.
    QToolButton* person = m_ui->btnPerson;
    const int captionWidth
        = static_cast<int>(std::ceil(QFontMetricsF(TahomaFont(12)).horizontalAdvance(person->text()))) + 2;
    if (captionWidth > person->iconSize().width())
        person->setIconSize(QSize(captionWidth, person->iconSize().height()));
    const int buttonGrowth = std::max(captionWidth + 6 - person->width(), 0);
    if (viewShift + buttonGrowth > 0) {
        view->resize(view->width() + viewShift, view->height());
        for (QWidget* widget :
             std::initializer_list<QWidget*>{m_ui->cbxViewMonth, m_ui->cbxPersons, m_ui->Shape1, person})
            widget->move(widget->x() + viewShift, widget->y());
        for (QWidget* widget : std::initializer_list<QWidget*>{m_ui->Shape1, person})
            widget->resize(widget->width() + buttonGrowth, widget->height());
        m_ui->Panel1->setFixedWidth(m_ui->Panel1->minimumWidth() + viewShift + buttonGrowth);
    }

    QListWidget* lines = m_ui->lstLines;
    const int mark = lines->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, lines) + 8;
    int listWidth = 0;
    for (int j = 0; j < lines->count(); ++j) {
        QListWidgetItem* item = lines->item(j);
        const int width
            = std::max(item->sizeHint().width(), lines->fontMetrics().horizontalAdvance(item->text()) + mark);
        item->setSizeHint(QSize(width, item->sizeHint().height()));
        listWidth += width;
    }
    if (listWidth + 2 > lines->width()) {
        lines->resize(listWidth + 2, lines->height());
        m_ui->Panel2->setFixedWidth(lines->x() + lines->width() + 2);
    }
}

void TfmLifeCircle::FormCreate()
{
    FillViewMonths();
    CheckAllLines();
    {
        const QSignalBlocker blocker(m_ui->cbxPersons);
        m_ui->cbxPersons->setCurrentIndex(1);
    }
    const QSignalBlocker blocker(m_ui->PageControl1);
    m_ui->PageControl1->setCurrentIndex(kPageCharts);
    ApplyWidthRule();
}

void TfmLifeCircle::FillViewMonths()
{
    QComboBox* box = m_ui->cbxViewMonth;
    const QString remembered = box->currentText();
    // Stepping a first date by n months and formatting it "yyyy.mm" names
    // month n after the first one; counting the months directly gives the
    // same texts without 1801 date conversions.
    const TDateParts first = SplitDate(AddMonths(CurrentDate(), -kViewMonthsBefore));
    QStringList months;
    months.reserve(kViewMonthsCount);
    for (int n = 0; n < kViewMonthsCount; ++n) {
        const int monthIndex = first.month - 1 + n;
        const int year = first.year + monthIndex / 12; // [1, 9999]: the list ends 1320 months after today
        const int month = monthIndex % 12 + 1;
        months << FromCore(FormatDateParts(kMonthFormat, {year, month, 1}));
    }
    {
        const QSignalBlocker blocker(box);
        box->setUpdatesEnabled(false);
        // One model filled at once: adding 1801 items one by one costs a
        // noticeable part of the start.
        box->setModel(new QStringListModel(months, box)); // frees the box's own model
        int selected = box->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (selected < 0)
            selected = box->findText(FromCore(FormatDate(kMonthFormat, CurrentDateTime())));
        box->setCurrentIndex(selected);
        box->setUpdatesEnabled(true);
    }
    Refresh();
}

void TfmLifeCircle::CheckAllLines()
{
    const QSignalBlocker blocker(m_ui->lstLines);
    for (int j = 0; j < m_ui->lstLines->count(); ++j)
        m_ui->lstLines->item(j)->setCheckState(Qt::Checked);
}

void TfmLifeCircle::Refresh()
{
    std::array<bool, kCurveCount> lines{};
    for (int j = 0; j < kCurveCount; ++j)
        lines[j] = m_ui->lstLines->item(j)->checkState() == Qt::Checked;
    m_stack->Refresh(lines, m_ui->cbxViewMonth->currentText());
}

void TfmLifeCircle::cbxPersonsChange()
{
    const std::optional<int> typed = StrictInteger(m_ui->cbxPersons->currentText());
    if (!typed)
        return;
    // A negative count shows no frames.
    m_stack->Resize(static_cast<std::size_t>(std::clamp(*typed, 0, kMaximumPersonsCount)));
    Refresh();
}

void TfmLifeCircle::ShowPersons(const QString& personListText)
{
    // The new stack is made in full before the old one goes: a list too
    // large for memory leaves the stack as it was.
    std::vector<TFrameState> rows;
    const QString viewMonth = m_ui->cbxViewMonth->currentText();
    {
        const QByteArray text = ToCore(personListText);
        const std::vector<std::string> lines = SplitPersonListText(View(text));
        const std::size_t count = ForEachPerson(lines, [](std::string_view, TDateTime) {});
        if (count > TChartStack::kMaximumRows)
            throw TOzmiraError(tr("人员列表有 %1 个人, 一次最多只能显示 %2 个人")
                                   .arg(count)
                                   .arg(TChartStack::kMaximumRows)
                                   .toStdString());
        rows.reserve(count);
        try {
            ForEachPerson(lines, [&](std::string_view name, TDateTime birthday) {
                rows.push_back(TFrameState::ForPerson(
                    QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), birthday, viewMonth));
            });
        } catch (const TOzmiraError&) {
            // A view month that cannot be drawn fails at the first person;
            // the stack is then empty.
            m_stack->Replace(std::move(rows));
            throw;
        }
    }
    m_stack->Replace(std::move(rows));
    Refresh();
}

void TfmLifeCircle::cbxViewMonthChange()
{
    QComboBox* box = m_ui->cbxViewMonth;
    // Typing selects the item it matches exactly; other text selects none.
    const int matching = box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (matching < 0)
        return;
    if (box->currentIndex() != matching) {
        const QSignalBlocker blocker(box);
        const QString typed = box->currentText();
        box->setCurrentIndex(matching);
        box->setEditText(typed);
    }
    Refresh();
}

void TfmLifeCircle::lstLinesClickCheck() { Refresh(); }

void TfmLifeCircle::btnPersonClick()
{
    // Made for each use and freed however this ends. The main window owns
    // it, so the window system keeps it above the window (a click on the
    // window on Wayland would otherwise raise the window over it).
    const auto dialog = std::make_unique<TfmPersonList>(this);
    dialog->exec();
    // Coming back from another of the program's windows activates this one;
    // the persons chosen there are applied after that, even when the
    // activation fails (its error is reported on its own).
    RunHandler([this] { FormActivate(); });
    if (!dialog->SelectedText().isEmpty())
        ShowPersons(dialog->SelectedText());
}

void TfmLifeCircle::ShowCommandLinePersons()
{
    if (!m_commandLineFileProblem.isEmpty())
        ReportError(std::exchange(m_commandLineFileProblem, QString()));
    if (m_commandLineFile.isEmpty() || !QFileInfo(m_commandLineFile).isFile())
        return;
    ShowPersons(ReadPersonListFile(m_commandLineFile));
}

void TfmLifeCircle::FormActivate()
{
    cbxPersonsChange();
    ShowCommandLinePersons();
    repaint();
}

void TfmLifeCircle::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // The first charts must not wait for an activation that a window
    // manager may withhold. The person list file named on the command line
    // comes once the window is on its way to the screen, so that a box
    // about the file stands over the window, not alone before it.
    RunHandler([this] { cbxPersonsChange(); });
    m_commandLineTimer->start();
}

bool TfmLifeCircle::event(QEvent* event)
{
    // Every activation from outside the program runs the activation step.
    // One that only hands the window back from the program's own modal
    // windows does not: closing an error box raised by a failing refresh
    // would bring the box back for ever, and the print dialog's return
    // could free the frame being printed. The person list's return is
    // handled by the person button itself.
    if (event->type() == QEvent::WindowDeactivate)
        m_activateOnReturn = QApplication::activeWindow() == nullptr; // left for another program
    else if (event->type() == QEvent::WindowActivate && std::exchange(m_activateOnReturn, false))
        RunHandler([this] { FormActivate(); });
    return QWidget::event(event);
}

bool TfmLifeCircle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->scrollContainer->viewport() || watched == m_ui->scrollContainer
        || watched == m_ui->scrollContainer->verticalScrollBar()) {
        if (event->type() == QEvent::Wheel) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            if (delta == 0)
                return false; // a sideways turn or a touchpad's start and end: not up or down
            RunHandler([this, delta] { scrollContainerMouseWheel(delta); });
            return true; // the stack moves by our step alone, not the area's own as well
        }
        if (event->type() == QEvent::MouseButtonPress)
            RunHandler([this] { scrollContainerMouseDown(); });
    } else if (watched == m_webSiteLink || watched == m_emailLink) {
        auto* label = static_cast<QLabel*>(watched);
        // The keyboard's focus lights a link up as the pointer does.
        if (event->type() == QEvent::Enter || event->type() == QEvent::FocusIn)
            RunHandler([this, label] { Label5MouseEnter(label); });
        else if ((event->type() == QEvent::Leave && !label->hasFocus())
                 || (event->type() == QEvent::FocusOut && !label->underMouse()))
            RunHandler([this, label] { Label5MouseLeave(label); });
    }
    return QWidget::eventFilter(watched, event);
}

void TfmLifeCircle::scrollContainerMouseWheel(int delta)
{
    QScrollBar* bar = m_ui->scrollContainer->verticalScrollBar();
    bar->setValue(bar->value() + (delta > 0 ? -kWheelStep : kWheelStep)); // the bar clamps
}

void TfmLifeCircle::scrollContainerMouseDown() { m_ui->scrollContainer->setFocus(Qt::MouseFocusReason); }

void TfmLifeCircle::Timer1Timer()
{
    const TDateTime now = CurrentDateTime();
    m_ui->Panel3->setText(FromCore(FormatDate("yyyy.mm.dd hh:nn:ss", now)));
    if (const TDateTime today = std::floor(now); today != m_today) {
        m_today = today;
        m_stack->RepaintCharts();
    }
}

void TfmLifeCircle::PageControl1Change()
{
    if (m_ui->PageControl1->currentWidget() == m_ui->TabSheet3)
        ShowCalendarPage();
    ApplyWidthRule();
}

void TfmLifeCircle::ShowCalendarPage()
{
    // Written and loaded only when the browser shows something else.
    const QString copyName = QFileInfo(CalendarFilePath()).fileName();
    if (m_web->LocationName().compare(copyName, Qt::CaseInsensitive) == 0)
        return;
    const QString path = ExtractCalendarPage();
    // The page's own words follow the interface; Chinese is the page's own.
    if (!InterfaceTranslated()) {
        m_web->Navigate(path);
        return;
    }
    QUrl page = QUrl::fromLocalFile(path);
    page.setQuery(QStringLiteral("lang=") + InterfaceLanguage());
    m_web->Navigate(page.toString(QUrl::FullyEncoded));
}

void TfmLifeCircle::OpenLink(const QString& url, bool showPage)
{
    if (showPage) {
        const QSignalBlocker blocker(m_ui->PageControl1);
        m_ui->PageControl1->setCurrentWidget(m_ui->TabSheet3);
        ApplyWidthRule();
    }
    m_web->Navigate(url);
}

void TfmLifeCircle::Label4Click() { OpenLink(ProductInfo::kWebSite, true); }

void TfmLifeCircle::Label5Click() { OpenLink(QStringLiteral("mailto:") + ProductInfo::kEmail, false); }

void TfmLifeCircle::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void TfmLifeCircle::FormClose() { RemoveCalendarCopy(); }

void TfmLifeCircle::ShowIntroductionOnce()
{
    // Laid out when the page is first shown, not at every start.
    if (m_ui->PageControl1->currentWidget() == m_ui->TabSheet2 && m_ui->Memo1->document()->isEmpty())
        m_ui->Memo1->setPlainText(IntroductionText());
}

void TfmLifeCircle::ApplyWidthRule()
{
    if (m_ui->PageControl1->currentIndex() == kPageCharts) {
        setMaximumWidth(kChartsPageMaximumWidth);
        if (width() > kChartsPageMaximumWidth)
            resize(kChartsPageMaximumWidth, height());
    } else {
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void TfmLifeCircle::Label5MouseEnter(QLabel* link)
{
    SetLinkColour(link, ReadableOnPage(link, kLinkHoverColour, true));
}

void TfmLifeCircle::Label5MouseLeave(QLabel* link) { SetLinkColour(link, ReadableOnPage(link, kLinkColour)); }
