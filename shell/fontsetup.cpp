#include "shell/fontsetup.h"

void installFontSubstitutions() {
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(
        QStringLiteral("Times New Roman"),
        {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(QStringLiteral("VNI-Times"), {QStringLiteral("Liberation Serif"),
                                                             QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(QStringLiteral("Arial Unicode MS"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
}

QStringList hanFallbackFamilies() {
    // BabelStone Han reaches furthest (Extension G); HanaMin covers A and B.
    return {QStringLiteral("BabelStone Han"), QStringLiteral("HanaMinA"),
            QStringLiteral("HanaMinB")};
}

QFont hanFont(const QString& family, qreal points) {
    QFont font(family);
    // A list of families is not substituted: name the installed stand-ins of a
    // Windows family before the Han fonts, so letters keep their own font.
    font.setFamilies(QStringList{family} + QFont::substitutes(family) + hanFallbackFamilies());
    if (points > 0)
        font.setPointSizeF(points);
    return font;
}

QFont namedFont(const QString& family, qreal points) {
    QFont font(family);
    if (points > 0)
        font.setPointSizeF(points);
    return font;
}
