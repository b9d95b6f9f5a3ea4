// Small pictures the program draws itself (buttons, icons): transparent, at
// twice their size so they stay sharp on high-density screens.
#pragma once

#include <QPainter>
#include <QPixmap>

template <typename Draw> QPixmap drawnPicture(QSize size, Draw draw) {
    const qreal ratio = 2.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    draw(painter);
    return pixmap;
}
