// One instance of each window, made on first use and kept for the whole run;
// shown modal (a nested wait until the window is hidden or closed) or modeless.
#pragma once

#include "shell/navigator.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class WindowRegistry : public QObject, public Navigator {
    Q_OBJECT

public:
    using Factory = std::function<QWidget*()>;

    explicit WindowRegistry(QObject* parent = nullptr);
    ~WindowRegistry() override;

    void setFactory(WindowKind kind, Factory factory);
    // The instance, made on first use; nullptr when no factory is known.
    QWidget* instance(WindowKind kind);
    // The instance when it exists, without making it.
    QWidget* existing(WindowKind kind) const;

    // Modal: returns once the window is hidden or closed; a modal window that
    // has just hidden itself hands its wait over instead of nesting another.
    // Modeless: returns at
    // once; a window already on screen comes to the front.
    void show(WindowKind kind, Mode mode) override;
    static void showWidget(QWidget* window, Mode mode);
    // A window shown modal that still leaves the others usable: the call
    // waits as for any modal window, but the board (its menu, its buttons)
    // and the other windows keep taking the pointer and keys.
    static void leaveOthersFree(QWidget* window);

    template <typename T> T* instanceAs(WindowKind kind) {
        return qobject_cast<T*>(instance(kind));
    }

private:
    QHash<WindowKind, Factory> factories_;
    QHash<WindowKind, QPointer<QWidget>> instances_;
};
