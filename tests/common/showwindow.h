// Window tests: show a window of the registry modeless and wait until it is
// the active window (activation is when a look-up window opens the dictionary).
#pragma once

#include "shell/session.h"
#include "shell/windowregistry.h"

#include <QtTest>

template <typename T = QWidget> T* showActive(Session& session, WindowKind kind) {
    auto* window = session.windows().instanceAs<T>(kind);
    session.windows().show(kind, WindowRegistry::Mode::Modeless);
    // Activation is what opens the dictionary: a window that never becomes
    // active tests nothing that follows.
    if (!QTest::qWaitForWindowActive(window))
        QTest::qFail("the window did not become active", __FILE__, __LINE__);
    return window;
}
