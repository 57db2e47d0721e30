#include "KeyValueEditor.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

QString NamePart(const QString& line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.left(equals);
}

QString ValuePart(const QString& line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? line : line.mid(equals + 1);
}

} // namespace

TKeyValueEditor::TKeyValueEditor(QWidget* parent)
    : QTableWidget(0, 2, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("姓名"), QStringLiteral("生日")});
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->resizeSection(kNameColumn, 120);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(18);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);

    m_cellEditor = new QLineEdit(viewport());
    m_cellEditor->setObjectName(QStringLiteral("vleCellEditor"));
    m_cellEditor->setFrame(false);
    m_cellEditor->hide();
    m_cellEditor->installEventFilter(this);
    connect(m_cellEditor, &QLineEdit::textEdited, this, &TKeyValueEditor::CellTextEdited);

    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (m_moving || row < 0)
            return;
        // A click moved the current cell: finish the old one, then open the new.
        MoveTo(row, column);
    });

    ShowLines();
}

QString TKeyValueEditor::NameOf(int editorRow) const
{
    const int index = editorRow - 1;
    return index >= 0 && index < m_lines.size() ? NamePart(m_lines[index]) : QString();
}

QString TKeyValueEditor::ValueOf(int editorRow) const
{
    const int index = editorRow - 1;
    return index >= 0 && index < m_lines.size() ? ValuePart(m_lines[index]) : QString();
}

void TKeyValueEditor::SetLines(const QStringList& lines)
{
    m_lines = lines;
    m_editRow = -1;
    m_typed = false;
    ShowLines();
}

void TKeyValueEditor::ShowLines()
{
    const bool wasMoving = std::exchange(m_moving, true);
    const int rows = std::max<int>(1, static_cast<int>(m_lines.size()));
    setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const QString line = row < m_lines.size() ? m_lines[row] : QString();
        for (int column : {kNameColumn, kValueColumn}) {
            QTableWidgetItem* cell = item(row, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                setItem(row, column, cell);
            }
            cell->setText(column == kNameColumn ? NamePart(line) : ValuePart(line));
        }
    }
    if (currentRow() < 0 || currentRow() >= rows)
        setCurrentCell(0, kValueColumn);
    m_moving = wasMoving;
}

void TKeyValueEditor::focusInEvent(QFocusEvent* event)
{
    QTableWidget::focusInEvent(event);
    // The in-place editor is where typing goes whenever the grid has the focus.
    if (m_editRow < 0)
        SetUpCell();
    m_cellEditor->setFocus(event->reason());
}

void TKeyValueEditor::SetUpCell()
{
    const int row = currentRow();
    const int column = currentColumn();
    if (row < 0 || column < 0)
        return;
    QString mask;
    if (onGetEditMask)
        onGetEditMask(column, row + 1, mask);
    QString text = item(row, column) ? item(row, column)->text() : QString();
    if (onGetEditText)
        onGetEditText(column, row + 1, text);
    {
        const QSignalBlocker blocker(m_cellEditor);
        m_cellEditor->setInputMask(mask);
        m_cellEditor->setText(text);
        if (mask.isEmpty())
            m_cellEditor->selectAll();
        else
            m_cellEditor->setCursorPosition(0);
    }
    m_startText = m_cellEditor->text();
    m_editRow = row;
    m_editColumn = column;
    m_typed = false;
    PlaceCellEditor();
    m_cellEditor->show();
    if (hasFocus() || m_cellEditor->hasFocus() || isActiveWindow())
        m_cellEditor->setFocus();
}

void TKeyValueEditor::PlaceCellEditor()
{
    if (m_editRow < 0)
        return;
    m_cellEditor->setGeometry(visualRect(model()->index(m_editRow, m_editColumn)).adjusted(1, 1, -1, -1));
}

void TKeyValueEditor::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    PlaceCellEditor();
}

void TKeyValueEditor::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    PlaceCellEditor();
}

// The text as the cell stores it: a masked date keeps its full stops and has
// a blank in every empty place.
static QString StoredText(const QLineEdit* editor)
{
    if (editor->inputMask().isEmpty())
        return editor->text();
    QString shown = editor->displayText();
    shown.replace(QLatin1Char('_'), QLatin1Char(' '));
    return shown;
}

void TKeyValueEditor::CellTextEdited(const QString& text)
{
    if (m_editRow < 0)
        return;
    m_typed = true;
    if (m_editColumn == kNameColumn && text.contains(QLatin1Char('='))) {
        // Refused: the row keeps the name it had before the "=".
        const QString before = NameOf(m_editRow + 1);
        {
            const QSignalBlocker blocker(m_cellEditor);
            m_cellEditor->setText(before);
        }
        if (onRefused)
            onRefused(QStringLiteral("Key may not contain equals sign (\"=\")"));
        return;
    }
    StoreCellText();
}

void TKeyValueEditor::StoreCellText()
{
    if (m_editRow < 0)
        return;
    const QString text = StoredText(m_cellEditor);
    // Only typing changes a stored text: one the date mask cannot show (a
    // birthday kept as "abc", say) is not replaced just for being visited.
    // An empty cell left untyped takes the editor's text, the blank date.
    const QString stored = item(m_editRow, m_editColumn) ? item(m_editRow, m_editColumn)->text() : QString();
    if (!m_typed && !stored.isEmpty())
        return;
    // The empty row of an empty list gets its line with the first typing.
    if (m_editRow >= m_lines.size() && text.isEmpty())
        return;
    const QString name = m_editColumn == kNameColumn ? text : NameOf(m_editRow + 1);
    const QString value = m_editColumn == kValueColumn ? text : ValueOf(m_editRow + 1);
    SetLine(m_editRow, name, value);
}

void TKeyValueEditor::SetLine(int row, const QString& name, const QString& value)
{
    while (m_lines.size() <= row)
        m_lines.append(QStringLiteral("="));
    m_lines[row] = name + QLatin1Char('=') + value;
    const bool wasMoving = std::exchange(m_moving, true);
    item(row, kNameColumn)->setText(name);
    item(row, kValueColumn)->setText(value);
    m_moving = wasMoving;
}

void TKeyValueEditor::LeaveCurrentCell()
{
    if (m_editRow < 0)
        return;
    const int row = m_editRow;
    const int column = m_editColumn;
    StoreCellText();
    const bool typed = m_typed;
    m_editRow = -1;
    m_typed = false;
    if (typed && onValidate)
        onValidate(column, row + 1, NameOf(row + 1), ValueOf(row + 1));
}

void TKeyValueEditor::MoveTo(int row, int column)
{
    const int fromRow = m_editRow;
    LeaveCurrentCell();
    // A row left with neither name nor birthday goes away.
    if (fromRow >= 0 && fromRow != row && fromRow < m_lines.size() && NameOf(fromRow + 1).isEmpty()
        && ValueOf(fromRow + 1).isEmpty()) {
        m_lines.removeAt(fromRow);
        if (row > fromRow)
            --row;
        ShowLines();
    }
    row = std::clamp(row, 0, rowCount() - 1);
    column = std::clamp(column, 0, 1);
    {
        const bool wasMoving = std::exchange(m_moving, true);
        setCurrentCell(row, column);
        m_moving = wasMoving;
    }
    SetUpCell();
}

void TKeyValueEditor::AppendRow()
{
    LeaveCurrentCell();
    m_lines.append(QStringLiteral("="));
    ShowLines();
    MoveTo(static_cast<int>(m_lines.size()) - 1, currentColumn());
}

void TKeyValueEditor::InsertRow()
{
    const int row = currentRow();
    const int column = currentColumn();
    LeaveCurrentCell();
    m_lines.insert(row, QStringLiteral("="));
    ShowLines();
    {
        const bool wasMoving = std::exchange(m_moving, true);
        setCurrentCell(row, column);
        m_moving = wasMoving;
    }
    SetUpCell();
}

void TKeyValueEditor::DeleteCurrentRow()
{
    const int row = currentRow();
    const int column = currentColumn();
    m_editRow = -1; // the row goes, and its typing with it
    m_typed = false;
    if (row >= 0 && row < m_lines.size())
        m_lines.removeAt(row);
    ShowLines();
    {
        const bool wasMoving = std::exchange(m_moving, true);
        setCurrentCell(std::min(row, rowCount() - 1), column);
        m_moving = wasMoving;
    }
    SetUpCell();
}

bool TKeyValueEditor::KeyPressed(QKeyEvent* event)
{
    const int row = currentRow();
    const int column = currentColumn();
    const int last = rowCount() - 1;
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Up:
        MoveTo(control ? 0 : std::max(0, row - 1), column);
        return true;
    case Qt::Key_Down:
        if (control)
            MoveTo(last, column);
        else if (row < last)
            MoveTo(row + 1, column);
        else if (!NameOf(row + 1).isEmpty())
            AppendRow();
        return true;
    case Qt::Key_Insert:
        if (!control && !NameOf(row + 1).isEmpty())
            InsertRow();
        return true;
    case Qt::Key_Delete:
        if (control) {
            DeleteCurrentRow();
            return true;
        }
        return false;
    case Qt::Key_Escape:
        if (!m_cellEditor->inputMask().isEmpty() && m_typed) {
            // Undo the typing in the date cell.
            {
                const QSignalBlocker blocker(m_cellEditor);
                m_cellEditor->setText(m_startText);
            }
            StoreCellText();
            m_typed = false;
        } else if (onEscape) {
            onEscape();
        }
        return true;
    case Qt::Key_Right:
        if (column == kNameColumn && !m_cellEditor->hasSelectedText()
            && m_cellEditor->cursorPosition() == m_cellEditor->text().size()) {
            MoveTo(row, kValueColumn);
            return true;
        }
        return false;
    case Qt::Key_Left:
        if (column == kValueColumn && !m_cellEditor->hasSelectedText() && m_cellEditor->cursorPosition() == 0) {
            MoveTo(row, kNameColumn);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TKeyValueEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_cellEditor) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (KeyPressed(static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::ShortcutOverride: {
            // Keys the grid answers must reach it before any shortcut.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape) {
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (onDoubleClick)
                onDoubleClick();
            return true;
        case QEvent::FocusOut: {
            const QWidget* next = QApplication::focusWidget();
            const bool stayed = next && (next == this || isAncestorOf(next));
            if (!stayed && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                LeaveCurrentCell();
            break;
        }
        case QEvent::FocusIn:
            if (m_editRow < 0)
                SetUpCell();
            break;
        default:
            break;
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

void TKeyValueEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableWidget::mouseDoubleClickEvent(event);
    if (onDoubleClick)
        onDoubleClick();
}
