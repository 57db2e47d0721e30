#pragma once

#include <QAccessible>

// Lets assistive tools see a class of the program's widgets through its
// own interface (a chart, a link, the window): the factory is installed
// once, however many widgets ask for it.
void UseAccessibleFactory(QAccessible::InterfaceFactory factory);
