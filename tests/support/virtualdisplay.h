// VirtualDisplay: a private X server (Xvfb) for tests that need a display,
// such as an office whose Copy must reach the desktop's clipboard.
#pragma once

#include <QProcess>
#include <QString>

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts Xvfb on a free display number and waits until it accepts
    // clients. The server dies with the test process, even when that crashes.
    bool start();
    void stop();
    bool isRunning() const;
    // ":N", the value for DISPLAY.
    QString name() const { return m_name; }
    QString lastError() const { return m_error; }

    // The CLIPBOARD selection as UTF-8 text, read with xclip; empty when no
    // program owns it.
    QString clipboardText() const;

private:
    QProcess m_server;
    QString m_name;
    QString m_error;
};
