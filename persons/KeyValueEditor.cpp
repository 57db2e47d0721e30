#include "persons/KeyValueEditor.h"

#include "core/PersonEntries.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {

// The two cells of a line, by the list's own rule.
TBasicPersonEntry<char16_t> Parts(const QString& line)
{
    return PersonLineParts(
        std::u16string_view(reinterpret_cast<const char16_t*>(line.utf16()), static_cast<std::size_t>(line.size())));
}

QString FromView(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString NamePart(const QString& line) { return FromView(Parts(line).name); }

QString ValuePart(const QString& line) { return FromView(Parts(line).value); }

// What the line editor needs of an edit mask: Qt's own input mask (whose 9
// needs a digit and whose 0 takes a blank too, the other way round), the
// kind of each shown place, and the character of empty places.
struct TParsedMask {
    QString qtMask;
    QString places;
    QChar blank = QLatin1Char(' ');
};

TParsedMask ParseEditMask(const QString& editMask)
{
    TParsedMask parsed;
    if (editMask.isEmpty())
        return parsed;
    static const QString qtMeta = QStringLiteral("AaNnXx90DdHhBb#><!;[]{}\\");
    qsizetype at = 0;
    for (; at < editMask.size() && editMask[at] != QLatin1Char(';'); ++at) {
        const QChar c = editMask[at];
        if (c == QLatin1Char('0') || c == QLatin1Char('9')) {
            parsed.qtMask += c == QLatin1Char('0') ? QLatin1Char('9') : QLatin1Char('0');
            parsed.places += c;
            continue;
        }
        const QChar literal = c == QLatin1Char('\\') && at + 1 < editMask.size() ? editMask[++at] : c;
        if (qtMeta.contains(literal))
            parsed.qtMask += QLatin1Char('\\');
        parsed.qtMask += literal;
        parsed.places += QLatin1Char(' ');
    }
    // The fields after the mask: whether fixed characters are kept (they
    // always are), then the blank.
    const QStringList fields = editMask.mid(at).split(QLatin1Char(';'));
    if (fields.size() >= 3 && !fields[2].isEmpty())
        parsed.blank = fields[2][0];
    parsed.qtMask += QLatin1Char(';') + QString(parsed.blank);
    return parsed;
}

bool HasControlCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20; });
}

// A name from a hand-written list may hold a tabulator: shown as a blank,
// it can be edited like any other, and only an edit changes it.
QString ControlsAsBlanks(QString text)
{
    for (QChar& c : text)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return text;
}

} // namespace

// The grid's view of the lines: a cell's text is split from its line when
// the cell is shown.
class TLinesModel : public QAbstractTableModel {
public:
    TLinesModel(const QStringList& lines, QObject* parent)
        : QAbstractTableModel(parent)
        , m_lines(lines)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return Text(index.row(), index.column());
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        return section == TKeyValueEditor::kNameColumn ? QCoreApplication::translate("TKeyValueEditor", "姓名")
                                                       : QCoreApplication::translate("TKeyValueEditor", "生日");
    }

    QString Text(int row, int column) const
    {
        if (row < 0 || row >= m_lines.size())
            return {};
        return column == TKeyValueEditor::kNameColumn ? NamePart(m_lines[row]) : ValuePart(m_lines[row]);
    }

    // As a table's row count is set: the rows below keep their place, the
    // current cell with them; every shown text is read again.
    void SetRowCount(int rows)
    {
        if (rows > m_rows) {
            beginInsertRows({}, m_rows, rows - 1);
            m_rows = rows;
            endInsertRows();
        } else if (rows < m_rows) {
            beginRemoveRows({}, rows, m_rows - 1);
            m_rows = rows;
            endRemoveRows();
        }
        emit dataChanged(index(0, 0), index(m_rows - 1, 1));
    }
    void RowChanged(int row) { emit dataChanged(index(row, 0), index(row, 1)); }

private:
    const QStringList& m_lines;
    int m_rows = 0;
};

TKeyValueEditor::TKeyValueEditor(QWidget* parent)
    : QTableView(parent)
    , m_model(new TLinesModel(m_lines, this))
{
    setModel(m_model);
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

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (m_moving || !current.isValid())
            return;
        // A click moved the current cell: finish the old one, then open the new.
        MoveTo(current.row(), current.column());
    });

    ShowLines();
    m_cellEditor->setAccessibleName(model()->headerData(kNameColumn, Qt::Horizontal).toString());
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

int TKeyValueEditor::rowCount() const { return m_model->rowCount(); }

void TKeyValueEditor::setCurrentCell(int row, int column) { setCurrentIndex(m_model->index(row, column)); }

QString TKeyValueEditor::CellText(int row, int column) const { return m_model->Text(row, column); }

void TKeyValueEditor::ShowLines()
{
    const bool wasMoving = std::exchange(m_moving, true);
    const int rows = std::max<int>(1, static_cast<int>(m_lines.size()));
    m_model->SetRowCount(rows);
    if (currentRow() < 0 || currentRow() >= rows)
        setCurrentCell(0, kValueColumn);
    m_moving = wasMoving;
}

void TKeyValueEditor::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // The in-place editor is where typing goes whenever the grid has the focus.
    if (m_editRow < 0)
        SetUpCell();
    m_cellEditor->setFocus(event->reason());
}

void TKeyValueEditor::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_cellEditor->setReadOnly(readOnly);
}

void TKeyValueEditor::ShowInCellEditor(const QString& stored)
{
    const QSignalBlocker blocker(m_cellEditor);
    if (m_editMask.isEmpty()) {
        m_cellEditor->setText(stored);
        return;
    }
    // A blank in a place stands for an empty place: the line editor would
    // drop it and shift the digits after it.
    QString shown = stored;
    for (qsizetype at = 0; at < shown.size() && at < m_places.size(); ++at)
        if (shown[at] == QLatin1Char(' ') && m_places[at] != QLatin1Char(' '))
            shown[at] = m_blankChar;
    m_cellEditor->setText(shown);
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
    const QString stored = CellText(row, column);
    QString text = stored;
    if (onGetEditText)
        onGetEditText(column, row + 1, text);
    m_controlsBlanked = mask.isEmpty() && HasControlCharacter(text);
    if (m_controlsBlanked)
        text = ControlsAsBlanks(text);
    const TParsedMask parsed = ParseEditMask(mask);
    m_editMask = mask;
    m_places = parsed.places;
    m_blankChar = parsed.blank;
    {
        const QSignalBlocker blocker(m_cellEditor);
        m_cellEditor->setInputMask(parsed.qtMask);
    }
    ShowInCellEditor(text);
    if (mask.isEmpty())
        m_cellEditor->selectAll();
    else
        m_cellEditor->setCursorPosition(0);
    m_startStored = stored;
    m_acceptedText = m_cellEditor->text();
    m_editRow = row;
    m_editColumn = column;
    m_typed = false;
    // A screen reader names the editor after its column.
    m_cellEditor->setAccessibleName(model()->headerData(column, Qt::Horizontal).toString());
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
    QTableView::resizeEvent(event);
    PlaceCellEditor();
}

void TKeyValueEditor::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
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

void TKeyValueEditor::RefuseEdit(const QString& message)
{
    // The cell keeps the text it had before this edit, the cursor where
    // the edit began.
    const qsizetype grown = m_cellEditor->text().size() - m_acceptedText.size();
    const int cursor = static_cast<int>(std::clamp<qsizetype>(
        m_cellEditor->cursorPosition() - std::max<qsizetype>(grown, 0), 0, m_acceptedText.size()));
    {
        const QSignalBlocker blocker(m_cellEditor);
        m_cellEditor->setText(m_acceptedText);
        m_cellEditor->setCursorPosition(cursor);
    }
    if (onRefused)
        onRefused(message);
}

void TKeyValueEditor::CellTextEdited(const QString& text)
{
    if (m_editRow < 0)
        return;
    // A line break would split the row into two lines of the list.
    if (HasControlCharacter(text)) {
        RefuseEdit(NoControlCharactersMessage());
        return;
    }
    if (m_editColumn == kNameColumn && text.contains(QLatin1Char('='))) {
        RefuseEdit(QStringLiteral("Key may not contain equals sign (\"=\")"));
        return;
    }
    m_typed = true;
    m_acceptedText = text;
    StoreCellText();
    if (m_controlsBlanked && !std::exchange(m_controlsNoticed, true) && onNotice)
        onNotice(ControlsBlankedNotice());
}

bool TKeyValueEditor::TypeBlank()
{
    // The line editor takes only its own blank character where the mask
    // allows a blank; a typed space means the same.
    int at = m_cellEditor->hasSelectedText() ? m_cellEditor->selectionStart() : m_cellEditor->cursorPosition();
    while (at < m_places.size() && m_places[at] == QLatin1Char(' '))
        ++at;
    if (at >= m_places.size() || m_places[at] != QLatin1Char('9'))
        return true; // no blank here: the key is refused, as a letter is
    m_cellEditor->insert(QString(m_blankChar));
    return true;
}

void TKeyValueEditor::StoreCellText()
{
    if (m_editRow < 0)
        return;
    const QString text = StoredText(m_cellEditor);
    // Only typing changes a stored text: a cell merely visited keeps its
    // text as read, an empty one too, and one the date mask cannot show (a
    // birthday kept as "abc", say).
    if (m_readOnly || !m_typed)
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
    m_model->RowChanged(row);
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
    if (!m_readOnly && fromRow >= 0 && fromRow != row && fromRow < m_lines.size() && NameOf(fromRow + 1).isEmpty()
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
    if (m_readOnly
        && (event->key() == Qt::Key_Insert || (event->key() == Qt::Key_Delete && control)
            || (event->key() == Qt::Key_Down && !control && row == last)))
        return true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Typed text is confirmed where it stands; otherwise Return is the
        // dialog's to answer.
        if (m_typed)
            MoveTo(row, column);
        else if (onReturn)
            onReturn();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (control)
            return false;
        LeaveByTab(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return true;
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
    case Qt::Key_Space:
        if (!m_editMask.isEmpty() && !m_readOnly && !control)
            return TypeBlank();
        return false;
    case Qt::Key_Escape:
        if (!m_editMask.isEmpty() && m_typed) {
            // Undo the typing in the date cell: the cell gets back the very
            // text it held, even one the mask cannot show.
            ShowInCellEditor(m_startStored);
            m_acceptedText = m_cellEditor->text();
            m_typed = false;
            if (m_editRow < m_lines.size())
                SetLine(m_editRow, NameOf(m_editRow + 1), m_startStored);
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

void TKeyValueEditor::LeaveByTab(bool forward)
{
    // The grid's own focus hands the focus to its editor, so the walk starts
    // from the grid and passes over everything inside it.
    for (QWidget* next = this;;) {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        if (next == this)
            return; // nothing else takes the focus
        if (isAncestorOf(next) || next->window() != window())
            continue;
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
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
    return QTableView::eventFilter(watched, event);
}

void TKeyValueEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (onDoubleClick)
        onDoubleClick();
}
