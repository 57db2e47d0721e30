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

} // namespace

TErrorPresenter SetErrorPresenter(TErrorPresenter presenter)
{
    return std::exchange(InstalledPresenter(), std::move(presenter));
}

void ReportError(const QString& message)
{
    try {
        if (const TErrorPresenter& presenter = InstalledPresenter()) {
            presenter(ProductInfo::kApplicationTitle, message);
            return;
        }
        QMessageBox::critical(QApplication::activeWindow(), ProductInfo::kApplicationTitle, message);
    } catch (...) {
        // Reporting must not fail in turn; there is nowhere left to report to.
    }
}
