#include "shell/windowplaces.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <algorithm>
#include <limits>

namespace {

QString keyOf(const QString& window) {
    return QStringLiteral("places/") + window;
}

qint64 overlap(const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

qint64 distance(const QRect& a, const QRect& b) {
    const QPoint d = a.center() - b.center();
    return qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
}

} // namespace

WindowPlaces::WindowPlaces() = default;
WindowPlaces::~WindowPlaces() = default;

void WindowPlaces::useSettings() {
    settings_ = std::make_unique<QSettings>();
}

void WindowPlaces::useFile(const QString& path) {
    settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

std::optional<QPoint> WindowPlaces::placeFor(const QString& key, QSize size) const {
    if (!settings_)
        return std::nullopt;
    const QVariant saved = settings_->value(keyOf(key));
    if (!saved.isValid() || !saved.canConvert<QPoint>())
        return std::nullopt;
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    return clamped(QRect(saved.toPoint(), size), screens);
}

void WindowPlaces::remember(const QString& key, QPoint topLeft) {
    if (settings_ && settings_->value(keyOf(key)).toPoint() != topLeft)
        settings_->setValue(keyOf(key), topLeft);
}

QPoint WindowPlaces::clamped(const QRect& place, const QList<QRect>& screens) {
    if (screens.isEmpty())
        return place.topLeft();
    for (const QRect& screen : screens) {
        if (screen.contains(place))
            return place.topLeft();
    }
    const QRect* best = nullptr;
    qint64 bestOverlap = 0;
    for (const QRect& screen : screens) {
        if (const qint64 o = overlap(place, screen); o > bestOverlap) {
            bestOverlap = o;
            best = &screen;
        }
    }
    if (!best) {
        qint64 nearest = std::numeric_limits<qint64>::max();
        for (const QRect& screen : screens) {
            if (const qint64 d = distance(place, screen); d < nearest) {
                nearest = d;
                best = &screen;
            }
        }
    }
    // The top-left corner wins when the window is larger than the screen,
    // so its title bar stays within reach.
    const int x = std::max(best->left(), std::min(place.left(), best->right() + 1 - place.width()));
    const int y = std::max(best->top(), std::min(place.top(), best->bottom() + 1 - place.height()));
    return {x, y};
}

QPoint WindowPlaces::firstPlace(FirstPlace where, QSize size, const QRect& area, QPoint designed) {
    // The frame the window system adds: a border at the sides, a title bar
    // above (the strips have none; the margin covers it).
    constexpr int border = 8;
    constexpr int titleBar = 32;
    constexpr int margin = 8;
    // The board's height with its title bar, and the gap under it.
    constexpr int boardRoom = 101 + titleBar + 2 * border + margin;
    if (where == FirstPlace::Designed || area.isEmpty())
        return designed;
    const int right = area.right() + 1 - margin - border - size.width();
    const int x = std::max(area.left() + border, right);
    const int lowest = area.bottom() + 1 - margin - border - size.height();
    int y = area.top() + margin + titleBar;
    if (where == FirstPlace::RightEdge)
        y += boardRoom;
    else if (where == FirstPlace::BottomRight)
        y = lowest;
    // Kept on the screen when it is too low for the room asked.
    y = std::max(area.top() + titleBar, std::min(y, lowest));
    return {x, y};
}
