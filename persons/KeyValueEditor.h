#pragma once

#include <QStringList>
#include <QTableWidget>

#include <functional>

class QLineEdit;

// The person list's grid of names and birthdays. Its content is a list of
// "name=value" lines; row r shows line r (an empty list shows one empty
// row). While it has the focus an in-place editor is always open on the
// current cell, and every typed change goes into the row's line at once.
// Rows are numbered for the handlers as the user sees them: the title row is
// 0, the first data row 1.
class TKeyValueEditor : public QTableWidget {
    Q_OBJECT

public:
    static constexpr int kNameColumn = 0;
    static constexpr int kValueColumn = 1;
    // What a birthday cell with every date place empty holds.
    static inline const QString kBlankDateText = QStringLiteral("    .  .  ");

    explicit TKeyValueEditor(QWidget* parent = nullptr);

    const QStringList& Lines() const { return m_lines; }
    void SetLines(const QStringList& lines);
    // The editor's row number of the current cell: 1 for the first data row.
    int CurrentRow() const { return currentRow() + 1; }
    // The line of the current row, if it has one.
    bool HasCurrentLine() const { return currentRow() >= 0 && currentRow() < m_lines.size(); }
    QString CurrentLine() const { return HasCurrentLine() ? m_lines[currentRow()] : QString(); }
    QString NameOf(int editorRow) const;
    QString ValueOf(int editorRow) const;
    QLineEdit* CellEditor() const { return m_cellEditor; }
    // Ends the work in the current cell as leaving it does: stores the text,
    // validates typing, drops a row left empty.
    void LeaveCurrentCell();

    // The handlers the dialog provides. Mask: a QLineEdit input mask, empty
    // for none. Text: the text to start editing with.
    std::function<void(int column, int row, QString& mask)> onGetEditMask;
    std::function<void(int column, int row, QString& text)> onGetEditText;
    std::function<void(int column, int row, const QString& name, const QString& value)> onValidate;
    std::function<void()> onDoubleClick;
    std::function<void()> onEscape;          // Escape that undoes nothing
    std::function<void(const QString& message)> onRefused;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ShowLines();
    void SetUpCell();
    void PlaceCellEditor();
    void CellTextEdited(const QString& text);
    void StoreCellText();
    void MoveTo(int row, int column);
    void AppendRow();
    void InsertRow();
    void DeleteCurrentRow();
    void SetLine(int row, const QString& name, const QString& value);
    bool KeyPressed(QKeyEvent* event);

    QStringList m_lines;
    QLineEdit* m_cellEditor = nullptr;
    int m_editRow = -1;      // the cell the editor is set up on
    int m_editColumn = -1;
    bool m_typed = false;    // typing since the cell was set up
    QString m_startText;     // the text the cell was set up with
    bool m_moving = false;
};
