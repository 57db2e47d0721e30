#pragma once

#include <QEvent>
#include <QObject>

// Counts the events of one type that an object receives, once installed
// as its event filter.
class TEventCounter : public QObject {
public:
    explicit TEventCounter(QEvent::Type type)
        : m_type(type)
    {
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == m_type;
        return false;
    }

private:
    QEvent::Type m_type;
};
