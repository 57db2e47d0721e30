#include "persons/PersonListU.h"

#include "common/ErrorReport.h"
#include "common/TahomaFont.h"
#include "core/DateRules.h"
#include "persons/KeyValueEditor.h"
#include "persons/PersonListFile.h"
#include "ui_PersonListU.h"

#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>
#include <utility>

TfmPersonList::TfmPersonList(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfmPersonList>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(TahomaFont(11));
    resize(281, 213);
    FitButtons();

    TKeyValueEditor& vle = *m_ui->vle;
    vle.onGetEditMask = [this](int column, int row, QString& mask) { vleGetEditMask(column, row, mask); };
    vle.onGetEditText = [this](int column, int row, QString& text) { vleGetEditText(column, row, text); };
    vle.onValidate = [this](int column, int row, const QString& name, const QString& value) {
        RunHandler([&] { vleValidate(column, row, name, value); });
    };
    vle.onDoubleClick = [this] { RunHandler([this] { vleDblClick(); }); };
    vle.onEscape = [this] { m_ui->btnClose->click(); };
    vle.onReturn = [this] { m_ui->btnViewCurrent->click(); };
    vle.onRefused = [](const QString& message) { ReportError(message); };
    vle.onNotice = [](const QString& message) { ReportNotice(message); };

    connect(m_ui->btnViewAll, &QPushButton::clicked, this, [this] { RunHandler([this] { btnViewAllClick(); }); });
    connect(m_ui->btnViewCurrent, &QPushButton::clicked, this,
            [this] { RunHandler([this] { btnViewCurrentClick(); }); });
    connect(m_ui->btnClose, &QPushButton::clicked, this, [this] { RunHandler([this] { btnCloseClick(); }); });
}

TfmPersonList::~TfmPersonList()
{
    // The grid outlives this part of the dialog while Qt takes the children
    // down, and may still report focus changes: nothing may call back here.
    TKeyValueEditor& vle = *m_ui->vle;
    vle.onGetEditMask = nullptr;
    vle.onGetEditText = nullptr;
    vle.onValidate = nullptr;
    vle.onDoubleClick = nullptr;
    vle.onEscape = nullptr;
    vle.onReturn = nullptr;
    vle.onRefused = nullptr;
    vle.onNotice = nullptr;
}

TKeyValueEditor& TfmPersonList::Editor() const { return *m_ui->vle; }

void TfmPersonList::showEvent(QShowEvent* event)
{
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    QDialog::showEvent(event);
    m_ui->vle->setFocus(Qt::OtherFocusReason);
}

void TfmPersonList::keyPressEvent(QKeyEvent* event)
{
    // Escape is a click on 关闭 wherever the focus is, not a bare reject.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_ui->btnClose->click();
        return;
    }
    // Return clicks the button that has the focus; the buttons are no
    // default buttons, whose frame would change the panel's look.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// The buttons keep the form's places and widths where their captions fit,
// and widen, pushing the next ones right, where a caption with its access
// key needs more.
void TfmPersonList::FitButtons()
{
    const int margin = width() - m_ui->btnClose->geometry().right() - 1; // right of the last button
    int shift = 0;
    for (QPushButton* button : {m_ui->btnViewAll, m_ui->btnViewCurrent, m_ui->btnClose}) {
        const int formWidth = button->width();
        const int fitted = std::max(formWidth, button->sizeHint().width());
        button->setGeometry(button->x() + shift, button->y(), fitted, button->height());
        shift += fitted - formWidth;
    }
    setMinimumWidth(m_ui->btnClose->geometry().right() + 1 + margin);
}

void TfmPersonList::FormShow()
{
    QString problem;
    try {
        m_read = LoadPersonList();
        m_ui->vle->SetLines(m_read.lines);
        problem = m_read.notWhole;
    } catch (const std::exception& error) {
        problem = FailureMessage(error);
    }
    if (problem.isEmpty())
        return;
    // Reported once here. A file that could not be read, or not whole, is
    // kept as it is, so nothing typed could be saved: the list takes no
    // typing, and says why.
    m_fileUnreadable = true;
    m_ui->vle->SetReadOnly(true);
    m_ui->lblNotice->setText(UnreadableNotice());
    m_ui->lblNotice->setToolTip(problem);
    m_ui->lblNotice->show();
    ReportError(problem);
}

bool TfmPersonList::FormClose()
{
    m_ui->vle->LeaveCurrentCell();
    if (m_fileUnreadable)
        return true;
    TSaveResult saved;
    if (!RunHandler([&] { saved = SavePersonList(m_read, m_ui->vle->Lines()); }))
        return false;
    if (saved.outcome == TSaveOutcome::Merged) {
        // "All persons" are those of the list as it now is.
        if (m_viewAll)
            m_selectedText = PersonListText(saved.lines);
        ReportNotice(MergedNotice());
    }
    return true;
}

void TfmPersonList::done(int result)
{
    if (!FormClose()) {
        // The list stays in the dialog and the user may close again; when
        // saving keeps failing, the user may give the changes up instead.
        const bool failedBefore = std::exchange(m_saveFailed, true);
        if (!failedBefore || !AskYesNo(DiscardQuestion()))
            return;
    }
    m_saveFailed = false;
    QDialog::done(result);
}

// Qt shows the program's name for an empty title; a blank reads as none.
void TfmPersonList::SetCaption(const QString& name) { setWindowTitle(name.isEmpty() ? QStringLiteral(" ") : name); }

QString TfmPersonList::Caption() const { return windowTitle() == QStringLiteral(" ") ? QString() : windowTitle(); }

void TfmPersonList::vleGetEditMask(int column, int row, QString& mask)
{
    const QString name = m_ui->vle->NameOf(row);
    SetCaption(name);
    if (!name.isEmpty() && column == TKeyValueEditor::kValueColumn)
        mask = kDateMask;
}

void TfmPersonList::vleGetEditText(int, int, QString& text)
{
    if (text == TKeyValueEditor::kBlankDateText)
        text.clear();
}

void TfmPersonList::vleValidate(int column, int, const QString&, const QString& value)
{
    if (value == TKeyValueEditor::kBlankDateText || value.isEmpty() || column != TKeyValueEditor::kValueColumn)
        return;
    const QByteArray bytes = value.toUtf8();
    if (ParseDate(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return;
    ReportError(InvalidDateMessage()); // the error box with its one OK; nothing is blocked
}

void TfmPersonList::vleDblClick() { btnViewCurrentClick(); }

void TfmPersonList::btnViewAllClick()
{
    m_selectedText = PersonListText(m_ui->vle->Lines());
    m_viewAll = true;
    done(QDialog::Accepted);
    m_viewAll = false;
}

void TfmPersonList::btnViewCurrentClick()
{
    if (m_ui->vle->HasCurrentLine())
        m_selectedText = m_ui->vle->CurrentLine();
    done(QDialog::Accepted);
}

void TfmPersonList::btnCloseClick()
{
    m_selectedText.clear();
    done(QDialog::Rejected);
}
