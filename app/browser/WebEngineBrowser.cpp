// The calendar page's browser on Qt WebEngine, built as a plugin of its own.
#include "app/Browser.h"
#include "app/Mhtml.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QWebEngineView>

namespace {

class TWebEngineBrowser final : public TBrowserView {
public:
    explicit TWebEngineBrowser(QWidget* parent)
        : m_view(new QWebEngineView(parent))
    {
        m_view->setObjectName(QStringLiteral("webEngine"));
    }

    QWidget* Widget() override { return m_view; }

    void Navigate(const QUrl& url) override
    {
        if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".mht"), Qt::CaseInsensitive)) {
            // The engine runs no script inside an archive, so the page is
            // taken out of it and shown with the file as its base.
            QFile file(url.toLocalFile());
            QString html;
            if (file.open(QIODevice::ReadOnly))
                html = HtmlOfMhtml(file.readAll());
            m_localName = QFileInfo(url.toLocalFile()).fileName();
            m_view->setHtml(html, url);
            return;
        }
        m_localName = url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName() : QString();
        m_view->load(url);
    }

    QString LocationName() const override
    {
        if (!m_localName.isEmpty())
            return m_localName;
        const QString title = m_view->title();
        return title.isEmpty() ? m_view->url().toString() : title;
    }

private:
    QWebEngineView* m_view; // owned by its parent widget
    QString m_localName;
};

class TWebEngineBrowserPlugin : public QObject, public TBrowserPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TBrowserPlugin_iid)
    Q_INTERFACES(TBrowserPlugin)

public:
    std::unique_ptr<TBrowserView> CreateView(QWidget* parent) override
    {
        return std::make_unique<TWebEngineBrowser>(parent);
    }
};

} // namespace

#include "WebEngineBrowser.moc"
