/*
 * Installs each accessibility interface factory with Qt only once, by keeping the installed
 * function pointers in a static list.
 */
#include "common/AccessibleFactory.h"

#include <algorithm>
#include <vector>

void UseAccessibleFactory(QAccessible::InterfaceFactory factory)
{
    static std::vector<QAccessible::InterfaceFactory> installed;
    if (std::find(installed.begin(), installed.end(), factory) != installed.end())
        return;
    installed.push_back(factory);
    QAccessible::installFactory(factory);
}
