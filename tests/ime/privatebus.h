// What the input method's tests that run a real fcitx5 share: a file written
// with its folders, and a private session bus that starts nothing by itself
// (the system's service file for fcitx5 would otherwise start a second fcitx5
// on the first call to it).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

inline bool writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Starts dbus-daemon with its configuration in folder; the bus's address, or
// empty when it did not start.
inline QString startPrivateBus(QProcess& bus, const QString& folder,
                               const QProcessEnvironment& env) {
    static const QByteArray config =
        "<!DOCTYPE busconfig PUBLIC\n"
        " \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>session</type>\n"
        "  <listen>unix:tmpdir=/tmp</listen>\n"
        "  <auth>EXTERNAL</auth>\n"
        "  <policy context=\"default\">\n"
        "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "    <allow eavesdrop=\"true\"/>\n"
        "    <allow own=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n";
    const QString file = QDir(folder).filePath(QStringLiteral("bus.conf"));
    if (!writeFile(file, config))
        return {};
    bus.setProcessEnvironment(env);
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--config-file"), file, QStringLiteral("--nofork"),
               QStringLiteral("--print-address=1")});
    if (!bus.waitForStarted() || !bus.waitForReadyRead(10000))
        return {};
    return QString::fromUtf8(bus.readLine()).trimmed();
}
