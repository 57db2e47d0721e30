#pragma once

#include <QLabel>

// A link of the status bar: a label that a click, or Return, Enter or Space
// with the focus on it, activates. Assistive tools see a link with a press
// action.
class TStatusLink : public QLabel {
    Q_OBJECT

public:
    TStatusLink(const QString& text, QWidget* parent);

signals:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
