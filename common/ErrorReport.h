#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

class QWidget;

// The application's one error report: a failure that a handler lets through
// is shown in a message box captioned with the application title, and the
// program goes on. No exception may cross Qt's event loop, so every handler
// runs through RunHandler.
void ReportError(const QString& message);

// The window the program's boxes stand over: the active one, else the first
// shown window; none before any is shown.
QWidget* ReportOwner();

// The text the user reads for a failure: its own message, or for memory
// running out a plain sentence in place of the library's word.
QString FailureMessage(const std::exception& error);
// ReportError with that text; never throws, even when memory is short.
void ReportFailure(const std::exception& error) noexcept;

using TErrorPresenter = std::function<void(const QString& caption, const QString& message)>;
// Tests replace the message box; an empty presenter restores it. Returns the
// presenter it replaces.
TErrorPresenter SetErrorPresenter(TErrorPresenter presenter);

// A yes-or-no question in a message box captioned like the error report;
// true for yes. Tests answer it through their own presenter.
bool AskYesNo(const QString& question);

// A notice that something went other than the user may think, though
// nothing failed: an information box captioned like the error report.
void ReportNotice(const QString& message);
TErrorPresenter SetNoticePresenter(TErrorPresenter presenter);

using TQuestionPresenter = std::function<bool(const QString& caption, const QString& question)>;
TQuestionPresenter SetQuestionPresenter(TQuestionPresenter presenter);

// Runs a handler body; what it throws goes to ReportError. Returns whether
// the body ran to its end.
template <class Body>
bool RunHandler(Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const std::exception& error) {
        ReportFailure(error);
    } catch (...) {
        ReportError(QStringLiteral("Unknown error"));
    }
    return false;
}
