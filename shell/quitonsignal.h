// QuitOnSignal: SIGTERM (a desktop logging out, `kill`), SIGHUP (the
// terminal closed) and SIGINT (Ctrl+C) end the program as its Quit does, so
// that what is kept on quitting (the choices not yet written, the window
// places) is kept then too. The handler only writes a byte to a pipe; the
// event loop reads it and asks to quit.
#pragma once

#include <QObject>

class QSocketNotifier;

class QuitOnSignal : public QObject {
    Q_OBJECT

public:
    // One per process: the handlers write to this object's pipe.
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

    // False when the pipe or a handler could not be set up (the signals then
    // end the program as before).
    bool isActive() const { return notifier_ != nullptr; }
    // Whether a signal came: one that came while a local event loop ran
    // before the program's own (a keyring's answer awaited) ended only that
    // loop, so the program asks this before it starts its own.
    bool wasRequested() const { return requested_; }

signals:
    // A signal came; the program connects this to its quit.
    void quitRequested(int signal);

private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
    bool requested_ = false;
};
