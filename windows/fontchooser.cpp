/*
 * Runs a modal dialog that lets the user pick a family from a non-editable combo and a size from 6
 * to 96 points. A sample label is redrawn each time either control changes. The dialog opens on
 * the caller's font, and choose() returns only the family and size, or nothing when the dialog is
 * cancelled.
 */
#include "windows/fontchooser.h"

#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int defaultPoints = 14;

} // namespace

FontChooser::FontChooser(const QFont& current, const QString& title, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fontChooser"));
    setWindowTitle(title);
    // Wide enough for its title (window managers cut a long one short) and
    // for the sample at larger sizes.
    setMinimumWidth(qMax(400, fontMetrics().horizontalAdvance(title) + 160));

    families_ = new QFontComboBox(this);
    families_->setObjectName(QStringLiteral("family"));
    families_->setEditable(false);
    size_ = new QSpinBox(this);
    size_->setObjectName(QStringLiteral("size"));
    size_->setRange(6, 96);
    size_->setSuffix(tr(" pt"));
    sample_ = new QLabel(sampleText(), this);
    sample_->setObjectName(QStringLiteral("sample"));
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setMinimumSize(360, 110);
    sample_->setFrameShape(QFrame::StyledPanel);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(tr("Font:"), families_);
    form->addRow(tr("Size:"), size_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(sample_, 1);
    layout->addWidget(buttons);

    // The current choice; a family not installed shows as the one Qt would draw with.
    families_->setCurrentFont(current);
    if (!current.family().isEmpty()) {
        // MatchFixedString finds the exact family name without regard to case, and a match
        // replaces the font setCurrentFont picked for the same family.
        const int at = families_->findText(current.family(), Qt::MatchFixedString);
        if (at >= 0)
            families_->setCurrentIndex(at);
    }
    // A font sized in pixels reports a point size of -1, and that case starts the spin box at
    // defaultPoints (14).
    size_->setValue(current.pointSize() > 0 ? current.pointSize() : defaultPoints);
    connect(families_, &QFontComboBox::currentFontChanged, this, [this] { showSample(); });
    connect(size_, &QSpinBox::valueChanged, this, [this] { showSample(); });
    showSample();
}

QFont FontChooser::font() const {
    // Only the family and the size are carried over; any weight or style of the starting font is
    // dropped.
    QFont chosen(families_->currentFont().family());
    chosen.setPointSize(size_->value());
    return chosen;
}

void FontChooser::showSample() {
    sample_->setFont(font());
}

std::optional<QFont> FontChooser::choose(const QFont& current, const QString& title,
                                         QWidget* parent) {
    FontChooser chooser(current, title, parent);
    // Closing the dialog without OK also counts as a cancel.
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return chooser.font();
}
