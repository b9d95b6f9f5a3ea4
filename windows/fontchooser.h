// A small font chooser: the installed families, a size, and a sample line of
// Han and Nôm characters drawn in the choice, so that a font that cannot draw
// Nôm shows it before it is taken. Opens on the current choice.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <optional>

class QFontComboBox;
class QLabel;
class QSpinBox;

class FontChooser : public QDialog {
    Q_OBJECT

public:
    FontChooser(const QFont& current, const QString& title, QWidget* parent = nullptr);

    // The font as chosen so far.
    QFont font() const;
    // The sample line the choice is drawn in.
    static QString sampleText() { return QStringLiteral("南國 𠊛 𡨸"); }

    // Asks the user; nothing when the chooser was cancelled.
    static std::optional<QFont> choose(const QFont& current, const QString& title, QWidget* parent);

private:
    void showSample();

    QPointer<QFontComboBox> families_;
    QPointer<QSpinBox> size_;
    QPointer<QLabel> sample_;
};
