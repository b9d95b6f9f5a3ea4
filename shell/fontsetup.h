// Fonts on Linux: the window designs name Windows fonts. Each is mapped to an
// installed font, and text that mixes Vietnamese letters with Han and Nôm
// characters (most Nôm lies beyond the Basic Multilingual Plane) falls back to
// fonts that draw them.
#pragma once

#include <QFont>
#include <QStringList>

// Maps "Arial", "Times New Roman", "Arial Unicode MS" and "VNI-Times" to
// installed fonts. Call once after the application object exists.
void installFontSubstitutions();

// The installed fonts that draw Han and Nôm, the widest coverage first.
QStringList hanFallbackFamilies();

// A font for candidates and characters: family first, then the Han fonts for
// every character family lacks.
QFont hanFont(const QString& family, qreal points);

// A font named in a window's design (mapped to an installed one), at points
// when points > 0.
QFont namedFont(const QString& family, qreal points);
