#include "translations/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const QString kChinese = QStringLiteral("zh");
// The program's translations, embedded as ":/i18n/ozmira_<code>.qm".
const QStringList kTranslated{QStringLiteral("en")};

QString& Installed()
{
    static QString language = kChinese;
    return language;
}

// The language code of a name like "en-GB", "en_US.UTF-8" or "zh-Hans-CN".
QString LanguageCode(const QString& name)
{
    qsizetype end = 0;
    while (end < name.size() && !QStringView(u"-_.@").contains(name[end]))
        ++end;
    return name.left(end).toLower();
}

// Qt's own translation for the interface language: for Chinese, the
// variant the user named (traditional for Taiwan and Hong Kong), else
// simplified.
QLocale QtTranslationLocale(const QString& language, const QStringList& languages)
{
    if (language != kChinese)
        return QLocale(language);
    for (const QString& name : languages)
        if (LanguageCode(name) == kChinese)
            return QLocale(name);
    return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
}

} // namespace

QString ChooseInterfaceLanguage(const QStringList& languages)
{
    for (const QString& name : languages) {
        QString code = LanguageCode(name);
        if (code == kChinese || kTranslated.contains(code))
            return code;
    }
    return kChinese;
}

void InstallInterfaceLanguage()
{
    auto* application = QCoreApplication::instance();
    const QStringList languages = QLocale::system().uiLanguages();
    QString language = ChooseInterfaceLanguage(languages);
    if (language != kChinese) {
        auto* own = new QTranslator(application);
        if (own->load(QStringLiteral(":/i18n/ozmira_%1.qm").arg(language))) {
            QCoreApplication::installTranslator(own);
        } else {
            delete own; // a build without it: the program's own language
            language = kChinese;
        }
    }
    // English is Qt's own language. Of Qt's catalogues the program needs
    // two: the widgets' (buttons, file and print dialogs) and the web
    // engine's (the calendar page's context menu).
    if (language != QLatin1String("en")) {
        const QLocale locale = QtTranslationLocale(language, languages);
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        for (const char* catalogue : {"qtbase", "qtwebengine"}) {
            auto* qt = new QTranslator(application);
            if (qt->load(locale, QString::fromLatin1(catalogue), QStringLiteral("_"), folder))
                QCoreApplication::installTranslator(qt);
            else
                delete qt;
        }
    }
    Installed() = language;
}

QString TranslateBeforeStart(const char* context, const char* source)
{
    const QString language = ChooseInterfaceLanguage(QLocale::system().uiLanguages());
    QTranslator translator;
    if (language != kChinese && translator.load(QStringLiteral(":/i18n/ozmira_%1.qm").arg(language)))
        if (QString text = translator.translate(context, source); !text.isEmpty())
            return text;
    return QString::fromUtf8(source);
}

QString InterfaceLanguage() { return Installed(); }

bool InterfaceTranslated() { return Installed() != kChinese; }
