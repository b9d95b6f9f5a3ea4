// Window designs are measured in twips: 1440 to the inch, 15 to a pixel at 96 dpi.
#pragma once

#include <QRect>
#include <QtMath>

constexpr int twipsToPixels(int twips) {
    return twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15);
}
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}
