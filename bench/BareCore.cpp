// The yardstick of the command line: a process that starts Qt Core and ends.
#include <QCoreApplication>

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    return 0;
}
