#include "shell/session.h"

#include "bridge/bridgequeue.h"
#include "shell/windowregistry.h"
#include "store/dictionarystore.h"

#include <QApplication>
#include <QMessageBox>

Session::Session(store::DictionaryStore& store, std::unique_ptr<WordBridge> bridge, QObject* parent)
    : QObject(parent), store_(store), bridge_(new BridgeQueue(std::move(bridge), this)),
      windows_(new WindowRegistry(this)), handOver_(*windows_),
      sender_(new DocumentSender(*bridge_, options_, this)),
      ranking_(new Ranking(store, options_, this)) {
    showMessage = [](const QString& text, const QString& detail) {
        // The program's name, not set as the display name: Qt would add that to every title.
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pelinart"), text, QMessageBox::Ok);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        if (!detail.isEmpty())
            box.setInformativeText(detail);
        box.exec();
    };
    exitProgram = [](int code) { QCoreApplication::exit(code); };
}

Session::~Session() = default;

Navigator& Session::navigator() const {
    return *windows_;
}

LookupServices Session::services() {
    return {store_, *windows_, handOver_, options_, *sender_, *ranking_};
}

bool Session::checkDictionary(const QString& closing) {
    // The message boxes below re-activate the window that asked when they
    // close: that activation must not ask again.
    if (checking_)
        return false;
    const store::OpenResult result = store_.openDictionary();
    if (result.ok)
        return true;
    checking_ = true;
    showMessage(result.message, result.detail);
    showMessage(closing, QString());
    exitProgram(1);
    checking_ = false;
    return false;
}
