/*
 * Shows the small always-on-top board with two buttons that open the Viet-to-Han and Han-to-Viet
 * windows modally, and holds the program's settings in its context menu. The menu is built anew on
 * every right click, so each check mark reads the current state from the session's Options and
 * Ranking, and each choice writes straight back to them. Changing the candidate order or
 * forgetting choices makes any open dictionary window look up again. A language change
 * retranslates the tooltips and the sender's line and then emits languageChanged. Closing the
 * board ends the program, and actions given to addMenuAction appear at the end of the menu.
 */
#include "windows/board.h"

#include "lookup/sharedfolder.h"
#include "secrets/builtinpassword.h"
#include "shell/languagesetting.h"
#include "shell/options.h"
#include "shell/ranking.h"
#include "shell/session.h"
#include "shell/windowregistry.h"
#include "windows/changepassworddialog.h"
#include "windows/dictionarywindow.h"
#include "windows/drawnpicture.h"
#include "windows/fontchooser.h"
#include "windows/placekeeper.h"
#include "windows/twips.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

namespace {

// Draws text centred on a 63 x 26 pixel picture, the size both buttons use as their icon size;
// spacing is extra pixels between letters.
QPixmap picture(const QString& text, const QColor& colour, const QFont& font, qreal spacing) {
    return drawnPicture(QSize(63, 26), [&](QPainter& painter) {
        QFont f = font;
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        painter.setFont(f);
        painter.setPen(colour);
        painter.drawText(QRectF(0, 0, 63, 26), Qt::AlignCenter, text);
    });
}

} // namespace

QPixmap Board::vietHanPicture() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    font.setBold(true);
    return picture(QStringLiteral("Việt Hán"), QColor(255, 128, 0), font, 0);
}

QPixmap Board::hanVietPicture() {
    QFont font(QStringLiteral("BabelStone Han"));
    // The family list lets the second font be used where the first is missing.
    font.setFamilies({QStringLiteral("BabelStone Han"), QStringLiteral("HanaMinA")});
    font.setPixelSize(18);
    return picture(QStringLiteral("漢越"), QColor(0, 0, 255), font, 10);
}

namespace {
// The design's 1695 twips cut the title to "…" on a desktop whose title bar
// holds an icon and three buttons; the buttons stay in the middle.
constexpr int boardWidth = 2595;
// (2595 - 1695) / 2 = 450 twips added on each side, so the buttons at 180 + 450 stay centred in
// the wider window.
constexpr int widened = (boardWidth - 1695) / 2;
} // namespace

Board::Board(Session& session) : QWidget(nullptr), session_(session) {
    setObjectName(QStringLiteral("Fboard"));
    setWindowTitle(QStringLiteral("Pelinart"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // The client area opens at its fixed place, not where the window system would put it.
    // Wide enough for a title bar that shows the name beside its buttons.
    setGeometry(twipsRect(9540, 345, boardWidth, 1515));
    // Fixed after setGeometry so that the window cannot be resized from the size just set.
    setFixedSize(size());
    // Parented to the board, so it lives as long as the window; a first showing with no kept place
    // goes to the top right.
    new PlaceKeeper(this, session.places(), WindowPlaces::FirstPlace::TopRight);

    auto* vietHan = new QPushButton(this);
    vietHan->setObjectName(QStringLiteral("CommandButton1"));
    vietHan->setGeometry(twipsRect(180 + widened, 150, 1365, 525));
    vietHan->setIcon(vietHanPicture());
    // Matches the pictures' size, so they are shown unscaled.
    vietHan->setIconSize(QSize(63, 26));
    vietHanButton_ = vietHan;
    connect(vietHan, &QPushButton::clicked, this,
            [this] { session_.windows().show(WindowKind::VietHan, WindowRegistry::Mode::Modal); });

    auto* hanViet = new QPushButton(this);
    hanViet->setObjectName(QStringLiteral("CommandButton2"));
    hanViet->setGeometry(twipsRect(180 + widened, 780, 1365, 585));
    hanViet->setIcon(hanVietPicture());
    hanViet->setIconSize(QSize(63, 26));
    hanVietButton_ = hanViet;
    connect(hanViet, &QPushButton::clicked, this,
            [this] { session_.windows().show(WindowKind::HanViet, WindowRegistry::Mode::Modal); });
    // Tab moves from the Viet-to-Han button to the Han-to-Viet one.
    setTabOrder(vietHan, hanViet);
    // Runs after both buttons exist, since retranslateUi uses them.
    retranslateUi();
}

void Board::retranslateUi() {
    vietHanButton_->setToolTip(tr("Viet-to-Han dictionary"));
    hanVietButton_->setToolTip(tr("Han-to-Viet dictionary"));
}

void Board::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The base class handles the event first; languageChanged is emitted only after the board's
    // own texts are updated.
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // The line that says why a send did not arrive, in the new language.
        session_.sender().retranslate();
        emit languageChanged();
    }
}

void Board::addMenuAction(QAction* action) {
    extraActions_.append(action);
}

void Board::paintEvent(QPaintEvent*) {
    // Shape1: the frame around the two buttons.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // Shrunk by one pixel because a drawn outline reaches one pixel past the rectangle's right and
    // bottom edges. The frame runs from 540 to 2085 twips, leaving 90 twips around the buttons,
    // which run from 630 to 1995.
    painter.drawRect(twipsRect(90 + widened, 60, 1545, 1395).adjusted(0, 0, -1, -1));
}

void Board::closeEvent(QCloseEvent* event) {
    // Closing the board ends the whole program with status 0.
    event->accept();
    session_.exitProgram(0);
}

void Board::chooseFont(int which, const QString& title) {
    Options& options = session_.options();
    // which is 1 or 2; any other value is treated as 2.
    const QString current = which == 1 ? options.cjkvFont1() : options.cjkvFont2();
    const std::optional<QFont> chosen = FontChooser::choose(QFont(current), title, this);
    // A cancelled chooser leaves the option unchanged; only the family of a chosen font is kept,
    // not its size or style.
    if (!chosen)
        return;
    if (which == 1)
        options.setCjkvFont1(chosen->family());
    else
        options.setCjkvFont2(chosen->family());
}

void Board::forgetChoices() {
    QMessageBox ask(QMessageBox::Question, QStringLiteral("Pelinart"),
                    tr("Forget every character you chose, so that the "
                       "dictionary's own order comes back?"),
                    QMessageBox::Yes | QMessageBox::Cancel, this);
    // Cancel as default, so pressing Enter does not erase the choices.
    ask.setDefaultButton(QMessageBox::Cancel);
    if (ask.exec() != QMessageBox::Yes)
        return;
    const store::StatementResult forgotten = session_.ranking().forgetAll();
    if (!forgotten.ok)
        session_.showMessage(tr("Your choices could not be forgotten."), forgotten.detail);
    // Runs even after a failure, so the open windows show whatever order is stored.
    lookUpAgainInOpenWindows();
}

// Only windows that already exist are refreshed; none is created, and a window that is not a
// DictionaryWindow is skipped.
void Board::lookUpAgainInOpenWindows() {
    for (const WindowKind kind : {WindowKind::VietHan, WindowKind::HanViet}) {
        if (auto* window = qobject_cast<DictionaryWindow*>(session_.windows().existing(kind)))
            window->controller().orderChanged();
    }
}

void Board::setSharing(bool on) {
    Ranking& ranking = session_.ranking();
    const store::StatementResult shared = ranking.setSharing(on);
    // On failure the encryption notice is not shown.
    if (!shared.ok) {
        session_.showMessage(tr("Your choices could not be shared with the input method."),
                             shared.detail);
        return;
    }
    // With a password of the user's own the dictionary is encrypted with it;
    // what is shared is not.
    if (on && !session_.store().opensWith(secrets::BuiltinPassword::value()))
        session_.showMessage(
            tr("Your own entries and choices are now shared with the input method."),
            tr("The shared files, in %1, are not encrypted: anyone who can read your files can "
               "read which readings and characters you added and chose (never their meanings).")
                .arg(QString::fromStdString(lookup::SharedFolder::defaultPath())));
}

void Board::changePassword() {
    // With no password change set up there is nothing to do, and the menu leaves the item out.
    if (!passwordChange_)
        return;
    ChangePasswordDialog dialog(*passwordChange_, this);
    if (dialog.exec() == QDialog::Accepted) {
        session_.showMessage(tr("The dictionary's password was changed."), dialog.note());
        // A password of the user's own turns sharing off unless it was chosen.
        session_.ranking().share();
    }
}

void Board::contextMenuEvent(QContextMenuEvent* event) {
    // A new menu on each opening, so check marks always show the current settings.
    QMenu menu(this);
    menu.addAction(tr("Character font in documents…"), this,
                   [this] { chooseFont(1, tr("Character font in documents")); });
    menu.addAction(tr("Second candidate font…"), this,
                   [this] { chooseFont(2, tr("Second candidate font")); });
    menu.addAction(tr("Clear both fonts"), this, [this] {
        session_.options().setCjkvFont1(QString());
        session_.options().setCjkvFont2(QString());
    });
    QMenu* typing = menu.addMenu(tr("Typing Vietnamese"));
    // Parented to the submenu, so it goes with the menu; an action group allows one checked action
    // by default.
    auto* group = new QActionGroup(typing);
    const std::pair<QString, spelling::InputConvention> conventions[] = {
        {tr("Telex (hoaf → hoà)"), spelling::InputConvention::Telex},
        {tr("VNI (hoa2 → hoà)"), spelling::InputConvention::Vni},
        {tr("Off (use your own input method)"), spelling::InputConvention::Off}};
    for (const auto& [label, convention] : conventions) {
        QAction* action = typing->addAction(label);
        action->setCheckable(true);
        action->setChecked(session_.options().convention() == convention);
        group->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, convention = convention] { session_.options().setConvention(convention); });
    }
    QMenu* order = menu.addMenu(tr("Order candidates"));
    auto* orders = new QActionGroup(order);
    const std::pair<QString, lookup::CandidateOrder> orderChoices[] = {
        {tr("Most likely first"), lookup::CandidateOrder::Ranked},
        {tr("By character code"), lookup::CandidateOrder::ByCode}};
    for (const auto& [label, choice] : orderChoices) {
        QAction* action = order->addAction(label);
        action->setCheckable(true);
        action->setChecked(session_.options().candidateOrder() == choice);
        orders->addAction(action);
        connect(action, &QAction::triggered, this, [this, choice = choice] {
            session_.options().setCandidateOrder(choice);
            // A new order takes effect in windows already open, not only in later lookups.
            lookUpAgainInOpenWindows();
        });
    }
    QAction* learn = menu.addAction(tr("Learn from my choices"));
    learn->setCheckable(true);
    learn->setChecked(session_.options().learns());
    // toggled carries the new state straight to the option.
    connect(learn, &QAction::toggled, this, [this](bool on) { session_.options().setLearns(on); });
    menu.addAction(tr("Forget what I chose…"), this, &Board::forgetChoices);
    QAction* share = menu.addAction(tr("Share my choices with the input method"));
    share->setCheckable(true);
    share->setChecked(session_.ranking().sharing());
    connect(share, &QAction::toggled, this, &Board::setSharing);
    addQuickTyping(menu);
    if (passwordChange_)
        menu.addAction(tr("Change password…"), this, &Board::changePassword);
    addLanguageMenu(menu);
    if (!extraActions_.isEmpty()) {
        menu.addSeparator();
        // QMenu::addActions does not take ownership, so these actions outlive each menu.
        menu.addActions(extraActions_);
    }
    // Blocks until an action is chosen or the menu is dismissed.
    menu.exec(event->globalPos());
}

void Board::addQuickTyping(QMenu& menu) {
    QAction* quick = menu.addAction(tr("Quick typing"));
    quick->setObjectName(QStringLiteral("quickTyping"));
    quick->setCheckable(true);
    quick->setChecked(session_.options().quickTyping());
    quick->setToolTip(tr("In the Viet-to-Han window, Enter sends the first character, and "
                         "spaces, punctuation and Ctrl+Enter go to the document"));
    connect(quick, &QAction::toggled, this,
            [this](bool on) { session_.options().setQuickTyping(on); });
    QAction* marks = menu.addAction(tr("Full-width punctuation (，。：；！？)"));
    marks->setObjectName(QStringLiteral("fullWidthMarks"));
    marks->setCheckable(true);
    marks->setChecked(session_.options().fullWidthMarks());
    marks->setToolTip(tr("Quick typing sends the marks , . : ; ! ? after Han and Nôm text in "
                         "their full-width forms"));
    connect(marks, &QAction::toggled, this,
            [this](bool on) { session_.options().setFullWidthMarks(on); });
}

void Board::addLanguageMenu(QMenu& menu) {
    // The language of every window, kept across runs; the system's locale
    // decides unless one is chosen.
    QMenu* languages = menu.addMenu(tr("Language"));
    languages->setObjectName(QStringLiteral("languageMenu"));
    auto* group = new QActionGroup(languages);
    const std::pair<QString, i18n::Language> choices[] = {
        {tr("System"), i18n::Language::System},
        // Each language by its own name, so it is found whatever is shown.
        {QStringLiteral("Tiếng Việt"), i18n::Language::Vietnamese},
        {QStringLiteral("English"), i18n::Language::English}};
    // Read when the menu opens, so the check mark follows the stored choice.
    const i18n::Language current = LanguageSetting::load();
    for (const auto& [label, language] : choices) {
        QAction* action = languages->addAction(label);
        // Each action gets a fixed object name built from the language's key, the same in every
        // language.
        action->setObjectName(QStringLiteral("language-") + i18n::languageKey(language));
        action->setCheckable(true);
        action->setChecked(current == language);
        group->addAction(action);
        connect(action, &QAction::triggered, this,
                [language = language] { LanguageSetting::choose(language); });
    }
}
