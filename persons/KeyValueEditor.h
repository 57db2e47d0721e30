#pragma once

#include <QStringList>
#include <QTableView>

#include <functional>

class QLineEdit;
class TLinesModel;

// The person list's grid of names and birthdays. Its content is a list of
// "name=value" lines; row r shows line r (an empty list shows one empty
// row), read from the lines as the rows come into view, so a long list
// costs what the screen shows. While it has the focus an in-place editor is
// always open on the current cell, and every typed change goes into the
// row's line at once.
// Rows are numbered for the handlers as the user sees them: the title row is
// 0, the first data row 1.
class TKeyValueEditor : public QTableView {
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
    // The edit mask of the current cell as the dialog gave it; empty for none.
    const QString& EditMask() const { return m_editMask; }
    // Shows the list but takes no changes: no typing, no rows added or taken.
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_readOnly; }
    // Ends the work in the current cell as leaving it does: stores the text,
    // validates typing, drops a row left empty.
    void LeaveCurrentCell();

    // The handlers the dialog provides. Mask: an edit mask, empty for none,
    // written as the layout writes them, "0000\\.90\\.90;1;_": 0 a place that
    // needs a digit, 9 a place that takes a digit or a blank, a backslash
    // before a character that stands for itself, any other character
    // standing for itself; then ";" and 1 or 0 (whether the fixed characters
    // stay in the value; they always do here) and ";" and the character
    // shown in empty places. Text: the text to start editing with.
    std::function<void(int column, int row, QString& mask)> onGetEditMask;
    std::function<void(int column, int row, QString& text)> onGetEditText;
    std::function<void(int column, int row, const QString& name, const QString& value)> onValidate;
    std::function<void()> onDoubleClick;
    std::function<void()> onEscape; // Escape that undoes nothing
    std::function<void()> onReturn; // Return in a cell the user has not typed in
    std::function<void(const QString& message)> onRefused;
    // Something the user should know though nothing was refused.
    std::function<void(const QString& message)> onNotice;

    static QString NoControlCharactersMessage() { return tr("不能输入换行符或其他控制字符"); }
    static QString ControlsBlankedNotice() { return tr("此格原有的制表符等控制字符已换成空格。"); }

    // The grid's own rows and columns, counted from 0 for the first data row.
    int currentRow() const { return currentIndex().row(); }
    int currentColumn() const { return currentIndex().column(); }
    int rowCount() const;
    void setCurrentCell(int row, int column);
    // The text a cell shows.
    QString CellText(int row, int column) const;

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
    // Tab and Shift+Tab from the cell editor: the focus goes to the control
    // after or before the grid, which with its editor is one stop.
    void LeaveByTab(bool forward);
    bool TypeBlank();
    void ShowInCellEditor(const QString& stored);
    void RefuseEdit(const QString& message);

    QStringList m_lines;
    TLinesModel* m_model = nullptr;
    QLineEdit* m_cellEditor = nullptr;
    int m_editRow = -1; // the cell the editor is set up on
    int m_editColumn = -1;
    bool m_typed = false; // typing since the cell was set up
    QString m_startStored; // the cell's stored text before any typing
    bool m_controlsBlanked = false; // the cell's control characters are shown as blanks
    bool m_controlsNoticed = false; // and the user was told, once
    QString m_acceptedText; // the cell editor's text after the last accepted edit
    QString m_editMask; // as the dialog gave it
    QString m_places; // per shown place: '0' needs a digit, '9' takes a blank too, ' ' fixed
    QChar m_blankChar;
    bool m_moving = false;
    bool m_readOnly = false;
};
