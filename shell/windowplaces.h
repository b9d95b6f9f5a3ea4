// Where the user left each window, kept across runs in the settings (a key
// per window), and given back only on a screen that is there now: a place
// saved on a monitor since unplugged is moved onto the nearest screen. With
// no settings attached (tests, until the program attaches them) nothing is
// kept and every window opens at its designed place.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

class QSettings;

class WindowPlaces {
public:
    // Where a window opens before the user ever moved it: beside the text of
    // the document, along the right edge of the screen, where a page's
    // margin or the desktop shows and the lines being written do not.
    enum class FirstPlace {
        Designed,    // its place in the design (the editor)
        TopRight,    // the board, in the top right corner
        RightEdge,   // the dictionary windows: under the board, at the right edge
        BottomRight, // the stroke and radical strips: low, at the right edge
    };
    // The top-left corner of a client area of size on the screen area
    // (available geometry), placed as where says; designed for Designed.
    // Room is left for the window's frame and title bar.
    static QPoint firstPlace(FirstPlace where, QSize size, const QRect& area, QPoint designed);

    WindowPlaces();
    ~WindowPlaces();
    WindowPlaces(const WindowPlaces&) = delete;
    WindowPlaces& operator=(const WindowPlaces&) = delete;

    // The program's settings.
    void useSettings();
    // A settings file of its own (tests).
    void useFile(const QString& path);

    // The top-left corner of the client area of the window named key, as the
    // user last left it, moved onto the screens present; none when the user
    // never moved it (it keeps its designed place).
    std::optional<QPoint> placeFor(const QString& key, QSize size) const;
    // The window named key is now here.
    void remember(const QString& key, QPoint topLeft);

    // place moved the least so that it lies within one of screens (their
    // available areas): unchanged when it already does; onto the screen it
    // overlaps most, or else the nearest one. No screens: unchanged.
    static QPoint clamped(const QRect& place, const QList<QRect>& screens);

private:
    std::unique_ptr<QSettings> settings_;
};
