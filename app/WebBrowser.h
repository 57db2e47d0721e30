#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class TBrowserView;

// The browser control "web" of the calendar page. The web engine behind it
// comes from a plugin loaded at the first navigation; "mailto:" addresses go
// to the system's mail handling without it.
class TWebBrowser : public QWidget {
    Q_OBJECT

public:
    explicit TWebBrowser(QWidget* parent = nullptr);
    ~TWebBrowser() override;

    // A URL or a local file path. Throws TOzmiraError when the web engine
    // cannot be loaded.
    void Navigate(const QString& urlOrPath);
    // What is shown: the file name of a local file, a page's title; empty
    // before the first navigation.
    QString LocationName() const;
    bool EngineLoaded() const { return m_view != nullptr; }

private:
    TBrowserView& View();

    std::unique_ptr<TBrowserView> m_view;
};
