// pelinart_iconrender: draws the application icon's PNG sizes from its SVG at
// build time with Qt SVG. A drawing Qt SVG warns about (an unknown element or
// attribute) fails the build instead of rendering wrong.
//
//   pelinart_iconrender ICON.svg OUTPUT_DIR SIZE...
// writes OUTPUT_DIR/<SIZE>x<SIZE>/apps/<name of ICON>.png for every SIZE.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>

namespace {

// What Qt said while reading the drawing.
QStringList& warnings() {
    static QStringList list;
    return list;
}

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings() << message;
}

QImage render(QSvgRenderer& renderer, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: pelinart_iconrender ICON.svg OUTPUT_DIR SIZE...\n");
        return 2;
    }
    const QString source = QFile::decodeName(argv[1]);
    if (!QFileInfo(source).isReadable()) {
        std::fprintf(stderr, "pelinart_iconrender: cannot read %s\n", argv[1]);
        return 1;
    }
    qInstallMessageHandler(collectWarnings);
    QSvgRenderer renderer(source);
    qInstallMessageHandler(nullptr);
    if (!renderer.isValid() || !warnings().isEmpty() || renderer.viewBoxF().isEmpty()) {
        std::fprintf(stderr, "pelinart_iconrender: %s is not a drawing Qt SVG renders fully: %s\n",
                     argv[1],
                     qPrintable(warnings().isEmpty() ? QStringLiteral("no viewBox")
                                                     : warnings().join(QStringLiteral("; "))));
        return 1;
    }
    const QString name = QFileInfo(source).completeBaseName();
    for (int i = 3; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "pelinart_iconrender: bad size %s\n", argv[i]);
            return 2;
        }
        const QString dir =
            QStringLiteral("%1/%2x%2/apps").arg(QFile::decodeName(argv[2])).arg(size);
        const QString output = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!QDir().mkpath(dir) || !render(renderer, size).save(output, "PNG")) {
            std::fprintf(stderr, "pelinart_iconrender: cannot write %s\n", qPrintable(output));
            return 1;
        }
    }
    return 0;
}
