#pragma once

#include <QString>

// The one rule for where the program's modules lie (the window module, the
// browser plugin): beside the program in the build folder, or installed in
// the program's private folder relative to it.

// The module file of that name where the rule finds it; empty when it is in
// none of the places.
QString ModulePath(const QString& fileName);

// Tests, whose programs lie elsewhere, name the build's module folder; it is
// then the only place looked in. Returns the folder it replaces; an empty
// one restores the rule.
QString SetModuleFolder(const QString& folder);
