#pragma once

#include "frame/OzmiraFrameU.h"

#include <QByteArray>
#include <QString>

#include <memory>

// A person's frame made as the chart stack makes one: a frame showing the
// person's state.
inline std::unique_ptr<TOzmiraFrame> PersonFrame(const QString& name, TDateTime birthday, const QString& viewMonth)
{
    auto frame = std::make_unique<TOzmiraFrame>();
    frame->Show(TFrameState::ForPerson(name, birthday, viewMonth));
    return frame;
}

// The stack's refresh of one frame: its curve lines as they are, a view month.
inline void RefreshFrame(TOzmiraFrame& frame, const QString& viewMonth)
{
    const QByteArray bytes = viewMonth.toUtf8();
    frame.Refresh(frame.State().active, viewMonth, std::string_view(bytes.constData(), bytes.size()));
}
