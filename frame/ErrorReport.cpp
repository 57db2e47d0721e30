/*
 * Sends yes/no questions and error messages to a presenter installed at run time. When none is
 * set, it falls back to a modal message box over the active window, titled with the application
 * title. Each presenter lives in a function-local static, so setting one affects every later call
 * and returns the previous one for restoring.
 */
#include "ErrorReport.h"

#include "ProductInfo.h"

#include <QApplication>
#include <QMessageBox>

namespace {

TErrorPresenter& InstalledPresenter()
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

TQuestionPresenter SetQuestionPresenter(TQuestionPresenter presenter)
{
    return std::exchange(InstalledQuestionPresenter(), std::move(presenter));
}

bool AskYesNo(const QString& question)
{
    if (const TQuestionPresenter& presenter = InstalledQuestionPresenter())
        return presenter(ProductInfo::kApplicationTitle, question);
    // The default button is No, so pressing Enter declines.
    return QMessageBox::question(QApplication::activeWindow(), ProductInfo::kApplicationTitle, question,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

TErrorPresenter SetErrorPresenter(TErrorPresenter presenter)
{
    return std::exchange(InstalledPresenter(), std::move(presenter));
}

void ReportError(const QString& message)
{
    try {
        // An empty std::function tests false, so the message box is used until a presenter is
        // installed.
        if (const TErrorPresenter& presenter = InstalledPresenter()) {
            presenter(ProductInfo::kApplicationTitle, message);
            return;
        }
        QMessageBox::critical(QApplication::activeWindow(), ProductInfo::kApplicationTitle, message);
    } catch (...) {
        // Reporting must not fail in turn; there is nowhere left to report to.
    }
}
