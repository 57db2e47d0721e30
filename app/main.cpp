#include "Mainu.h"
#include "ProductInfo.h"
#include "StartupProbe.h"

#include <QApplication>
#include <QIcon>

// The date settings ("." and "yyyy.mm.dd") are constants of the core, so
// they are in force before any window exists.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(ProductInfo::kProductName);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/ozmira.svg")));

    TfmLifeCircle fmLifeCircle;
    TStartupProbe::Attach(fmLifeCircle);
    fmLifeCircle.show();
    return QApplication::exec();
}
