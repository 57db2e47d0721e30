#pragma once

#include "app/ChartStack.h"

#include <QWidget>

#include <memory>

class QLabel;
class QListWidgetItem;
class QTimer;
class TOzmiraFrame;
class TStatusLink;
class TWebBrowser;
namespace Ui {
class TfmLifeCircle;
}

// The main window: the chart stack on page 0, the calendar on page 1, the
// introduction on page 2, the clock and the two links of the status bar.
class TfmLifeCircle : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPageCharts = 0;
    static constexpr int kMaximumPersonsCount = 20;
    static constexpr int kChartsPageMaximumWidth = 646;

    explicit TfmLifeCircle(QWidget* parent = nullptr);
    ~TfmLifeCircle() override;

    // The chart stack, in stack order: for tests.
    TChartStack& Frames() { return *m_stack; }
    // Replaces the stack with one frame per valid entry of a person list text.
    void ShowPersons(const QString& personListText);

    // The person list file named as the first argument, shown at every
    // activation; empty for none. The program block passes its arguments.
    void SetCommandLineFile(const QString& path) { m_commandLineFile = path; }
    // Why the file named could not be taken, said once, at the first
    // activation, in place of showing it.
    void SetCommandLineFileProblem(const QString& problem) { m_commandLineFileProblem = problem; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void FillViewMonths();
    void CheckAllLines();
    void Refresh();
    void cbxPersonsChange();
    void cbxViewMonthChange();
    void lstLinesClickCheck();
    void btnPersonClick();
    void ShowCommandLinePersons();
    void scrollContainerMouseWheel(int delta);
    void scrollContainerMouseDown();
    void Timer1Timer();
    void PageControl1Change();
    void ShowIntroductionOnce();
    void ShowCalendarPage();
    void OpenLink(const QString& url, bool showPage);
    void Label4Click();
    void Label5Click();
    void FormClose();
    void ApplyWidthRule();
    // Both links of the status bar (Label4, the web site; Label5, the
    // mail address) light up under the pointer through Label5's handlers.
    void Label5MouseEnter(QLabel* link);
    void Label5MouseLeave(QLabel* link);

    void SetUpStatusBar();
    void FitTranslatedTexts();

    std::unique_ptr<Ui::TfmLifeCircle> m_ui;
    std::unique_ptr<TChartStack> m_stack; // before the widgets it works on are freed
    TStatusLink* m_webSiteLink = nullptr; // Label4
    TStatusLink* m_emailLink = nullptr; // Label5
    QTimer* m_clockTimer = nullptr; // Timer1
    QTimer* m_commandLineTimer = nullptr; // the command line's file, once the window has shown
    TDateTime m_today = 0; // of the charts' today line
    TWebBrowser* m_web = nullptr;
    bool m_shownOnce = false;
    bool m_activateOnReturn = false; // the window was left for another program
    QString m_commandLineFile;
    QString m_commandLineFileProblem;
};
