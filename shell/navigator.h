// How windows ask for one another without knowing each other's classes: by
// kind, shown modal (a nested wait until the window is hidden) or modeless.
#pragma once

enum class WindowKind { Board, HanViet, VietHan, Strokes, Radicals, Editor, About, Help };

class Navigator {
public:
    enum class Mode { Modal, Modeless };

    virtual ~Navigator() = default;
    // Modal returns once the window is hidden or closed; modeless at once.
    virtual void show(WindowKind kind, Mode mode) = 0;
};
