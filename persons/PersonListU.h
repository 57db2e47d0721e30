#pragma once

#include "persons/PersonListFile.h"

#include <QDialog>
#include <QString>

#include <memory>

class TKeyValueEditor;
namespace Ui {
class TfmPersonList;
}

// The person list dialog: the user keeps names and birthdays here and
// chooses whom the chart stack shows. The list comes from the person list
// file when the dialog shows and goes back to it however the dialog closes.
class TfmPersonList : public QDialog {
    Q_OBJECT

public:
    explicit TfmPersonList(QWidget* parent = nullptr);
    ~TfmPersonList() override;

    // Empty, the whole person list text, or the current row's line.
    const QString& SelectedText() const { return m_selectedText; }
    TKeyValueEditor& Editor() const;

    // Every way of closing comes here; a list that cannot be saved keeps
    // the dialog open.
    void done(int result) override;

    // The caption as the user reads it: the current row's name.
    QString Caption() const;

    static inline const QString kDateMask = QStringLiteral("0000\\.90\\.90;1;_");
    static QString UnreadableNotice() { return tr("文件无法读取: 列表只读, 修改不会保存"); }
    static QString DiscardQuestion() { return tr("人员列表仍无法保存, 是否放弃修改并关闭?"); }
    static QString MergedNotice() { return tr("人员列表在此期间已被另一个窗口修改; 两个窗口的修改都已保存。"); }
    static QString InvalidDateMessage() { return tr("日期有误, 请检查输入日期及日期格式(年.月.日)是否正确!"); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    bool FormClose();
    void vleGetEditMask(int column, int row, QString& mask);
    void vleGetEditText(int column, int row, QString& text);
    void vleValidate(int column, int row, const QString& name, const QString& value);
    void vleDblClick();
    void btnViewAllClick();
    void btnViewCurrentClick();
    void btnCloseClick();
    void SetCaption(const QString& name);
    void FitButtons();

    std::unique_ptr<Ui::TfmPersonList> m_ui;
    QString m_selectedText;
    TPersonList m_read; // the list as read, to tell what another window changed since
    bool m_viewAll = false; // closing through 查看所有人
    bool m_shown = false;
    bool m_fileUnreadable = false; // unreadable or not whole: the list is read-only, the file left alone
    bool m_saveFailed = false; // the last close could not save
};
