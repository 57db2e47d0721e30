#pragma once

// The web engine draws with OpenGL in contexts shared with the program's,
// and Qt wants that sharing settled before the application object exists:
// settled there, it sets up OpenGL (on many machines a software renderer of
// some 60 MB) at every start, for a page the user may never open. Where it
// has been proved to work, Ozmira settles it when the engine is first needed.

// Before the application object: whether the sharing must be settled now
// (the caller then sets Qt::AA_ShareOpenGLContexts). So on other windowing
// systems than X11, with a Qt the late way was not proved on, and when
// OZMIRA_SHARE_OPENGL_AT_START is set.
bool ShareOpenGLAtStart(int argc, char** argv);

// Before the web engine is loaded: settles the sharing if start-up did not.
void ShareOpenGLWithWebEngine();
