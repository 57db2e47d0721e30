#include "common/ErrorReport.h"

#include "common/ProductInfo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

#include <new>

namespace {

TErrorPresenter& InstalledPresenter()
{
    static TErrorPresenter presenter;
    return presenter;
}

TErrorPresenter& InstalledNoticePresenter()
{
    static TErrorPresenter presenter;
    return presenter;
}

TQuestionPresenter& InstalledQuestionPresenter()
{
    static TQuestionPresenter presenter;
    return presenter;
}

} // namespace

QWidget* ReportOwner()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // A window not yet activated (the window manager may be slow to, or
    // withhold it) still owns what the program says about it.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog))
            return window;
    return nullptr;
}

TQuestionPresenter SetQuestionPresenter(TQuestionPresenter presenter)
{
    return std::exchange(InstalledQuestionPresenter(), std::move(presenter));
}

bool AskYesNo(const QString& question)
{
    if (const TQuestionPresenter& presenter = InstalledQuestionPresenter())
        return presenter(ProductInfo::kApplicationTitle, question);
    return QMessageBox::question(ReportOwner(), ProductInfo::kApplicationTitle, question,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

TErrorPresenter SetErrorPresenter(TErrorPresenter presenter)
{
    return std::exchange(InstalledPresenter(), std::move(presenter));
}

QString FailureMessage(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QCoreApplication::translate("ErrorReport", "内存不足, 操作没有完成");
    return QString::fromUtf8(error.what());
}

void ReportFailure(const std::exception& error) noexcept
{
    try {
        ReportError(FailureMessage(error));
    } catch (...) {
        // Not even the message could be made; nothing more can be shown.
    }
}

namespace {

// Through a test's presenter, else in a message box of the given kind.
void Present(const TErrorPresenter& presenter, QMessageBox::Icon icon, const QString& message) noexcept
{
    try {
        if (presenter) {
            presenter(ProductInfo::kApplicationTitle, message);
            return;
        }
        QMessageBox box(icon, ProductInfo::kApplicationTitle, message, QMessageBox::Ok, ReportOwner());
        box.exec();
    } catch (...) {
        // Reporting must not fail in turn; there is nowhere left to report to.
    }
}

} // namespace

void ReportError(const QString& message) { Present(InstalledPresenter(), QMessageBox::Critical, message); }

TErrorPresenter SetNoticePresenter(TErrorPresenter presenter)
{
    return std::exchange(InstalledNoticePresenter(), std::move(presenter));
}

void ReportNotice(const QString& message) { Present(InstalledNoticePresenter(), QMessageBox::Information, message); }
