#include "store/passwordtext.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace store {

namespace {

bool decode(const QByteArray& bytes, QString& text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

QString PasswordText::refusal(const QByteArray& password) {
    if (password.isEmpty())
        return QCoreApplication::translate("PasswordText", "The new password is empty.");
    QString text;
    if (!decode(password, text))
        return QCoreApplication::translate(
            "PasswordText", "The new password is not valid UTF-8 text: type it as text.");
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x20 || (c >= 0x7f && c < 0xa0))
            return QCoreApplication::translate(
                "PasswordText",
                "The new password holds a control character (such as a NUL byte or a tab), "
                "which cannot be typed back later: choose one of letters, digits, spaces and "
                "signs.");
    }
    return {};
}

QByteArray PasswordText::composed(const QByteArray& password) {
    QString text;
    if (!decode(password, text))
        return password;
    return text.normalized(QString::NormalizationForm_C).toUtf8();
}

} // namespace store
