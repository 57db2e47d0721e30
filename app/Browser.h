#pragma once

#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <memory>

class QWidget;

// The browser of the calendar page, as the program needs it: navigate, and
// name what is shown. It lives in a plugin so that the web engine is loaded
// only when the calendar page or a link first needs it, not at every start.
class TBrowserView {
public:
    virtual ~TBrowserView() = default;
    virtual QWidget* Widget() = 0;
    // A local ".mht" file is shown from its HTML part, its scripts running.
    virtual void Navigate(const QUrl& url) = 0;
    // The file name for a local file; otherwise the page's title, or its
    // address while it has none.
    virtual QString LocationName() const = 0;
};

class TBrowserPlugin {
public:
    virtual ~TBrowserPlugin() = default;
    virtual std::unique_ptr<TBrowserView> CreateView(QWidget* parent) = 0;
};

#define TBrowserPlugin_iid "example.ozmira.BrowserPlugin/1"
Q_DECLARE_INTERFACE(TBrowserPlugin, TBrowserPlugin_iid)
