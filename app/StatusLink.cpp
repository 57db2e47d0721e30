/*
 * Turns a QLabel into a link. TStatusLink emits activated on a left click released inside it, or
 * on Return, Enter or Space pressed without modifiers. It also registers a factory, so assistive
 * tools see TStatusLinkAccessible, a Link-role interface whose press action emits the same signal.
 */
#include "app/StatusLink.h"
#include "common/AccessibleFactory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

class TStatusLinkAccessible : public QAccessibleWidget {
public:
    explicit TStatusLinkAccessible(QWidget* link)
        : QAccessibleWidget(link, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        // When no accessible name is set, the label's visible text serves as the name.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
    // The press action is listed first, before the base class's actions.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            emit static_cast<TStatusLink*>(widget())->activated();
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override
    {
        return action == pressAction() ? QStringList{QStringLiteral("Return")}
                                       : QAccessibleWidget::keyBindingsForAction(action);
    }
};

QAccessibleInterface* StatusLinkAccessible(const QString& className, QObject* object)
{
    // Only objects whose class name is TStatusLink get this interface; for any other object the
    // factory returns null.
    if (className == QLatin1String("TStatusLink") && object && object->isWidgetType())
        return new TStatusLinkAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

TStatusLink::TStatusLink(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    UseAccessibleFactory(StatusLinkAccessible);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TStatusLink::mouseReleaseEvent(QMouseEvent* event)
{
    // A release after the pointer has left the label does not activate it, and the base handler
    // still runs either way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit activated();
    QLabel::mouseReleaseEvent(event);
}

void TStatusLink::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // KeypadModifier is allowed so that the keypad's Enter also counts; these keys are
        // consumed, while other keys and modified presses reach QLabel.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            emit activated();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}
