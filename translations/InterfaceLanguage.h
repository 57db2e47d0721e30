#pragma once

#include <QString>
#include <QStringList>

// The interface speaks Chinese, the program's own language, unless the
// user's languages prefer one it has a translation for.

// "zh" or the code of a translation ("en"): the first of languages (most
// preferred first, as QLocale::uiLanguages() gives them) that is Chinese or
// translated. Chinese when none is, and for "C" or "POSIX", which state no
// preference.
QString ChooseInterfaceLanguage(const QStringList& languages);

// Chooses from the user's languages and installs the program's translation
// and Qt's own for the running application, before any window is made.
// Qt's are used where installed; without them Qt's texts stay English.
void InstallInterfaceLanguage();

// A text in the user's language before any application exists, for what
// must be said when the application cannot be made. The text is marked with
// QT_TRANSLATE_NOOP(context, source).
QString TranslateBeforeStart(const char* context, const char* source);

// The language installed: "zh" until InstallInterfaceLanguage runs.
QString InterfaceLanguage();
// Whether the interface shows a translation rather than its own Chinese.
bool InterfaceTranslated();
