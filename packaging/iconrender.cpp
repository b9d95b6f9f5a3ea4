// pelinart_iconrender: draws the application icon's PNG sizes from its SVG at
// build time, with QPainter alone. It understands the few SVG features the
// icon uses (rect, path with M/L/H/V/Q/C/Z, g, a linear gradient, fill and
// stroke) and refuses anything else, so that a drawing it cannot render
// fails the build instead of rendering wrong.
//
//   pelinart_iconrender ICON.svg OUTPUT_DIR SIZE...
// writes OUTPUT_DIR/<SIZE>x<SIZE>/apps/<name of ICON>.png for every SIZE.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QXmlStreamReader>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Style {
    QString fill = QStringLiteral("black");
    QString stroke = QStringLiteral("none");
    double strokeWidth = 1;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
};

struct Shape {
    QPainterPath path;
    QBrush fill;
    QPen pen;
};

struct Drawing {
    QRectF viewBox;
    std::vector<Shape> shapes;
};

class Parser {
public:
    std::optional<Drawing> parse(QIODevice* device) {
        QXmlStreamReader xml(device);
        std::vector<Style> styles{Style{}};
        while (!xml.atEnd() && error_.isEmpty()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("g"))
                styles.pop_back();
            if (!xml.isStartElement())
                continue;
            const QStringView name = xml.name();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (name == QLatin1String("svg")) {
                readViewBox(attributes);
            } else if (name == QLatin1String("defs")) {
                // Holds the gradients, which are read where they stand.
            } else if (name == QLatin1String("linearGradient")) {
                readGradient(xml);
            } else if (name == QLatin1String("g")) {
                styles.push_back(styled(styles.back(), attributes));
            } else if (name == QLatin1String("rect") || name == QLatin1String("path")) {
                QPainterPath path =
                    name == QLatin1String("rect") ? rectPath(attributes) : pathData(attributes);
                addShape(std::move(path), styled(styles.back(), attributes));
                xml.skipCurrentElement();
            } else {
                fail(QStringLiteral("unsupported element <%1>").arg(name));
            }
        }
        if (xml.hasError())
            fail(xml.errorString());
        if (!error_.isEmpty())
            return std::nullopt;
        return std::move(drawing_);
    }
    const QString& error() const { return error_; }

private:
    void fail(const QString& why) {
        if (error_.isEmpty())
            error_ = why;
    }

    double number(const QXmlStreamAttributes& attributes, QLatin1String name) {
        bool ok = false;
        const double value = attributes.value(name).toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("attribute %1 is not a number").arg(name));
        return value;
    }

    void readViewBox(const QXmlStreamAttributes& attributes) {
        const QStringList parts = attributes.value(QLatin1String("viewBox"))
                                      .toString()
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 4)
            return fail(QStringLiteral("the <svg> element needs a viewBox"));
        drawing_.viewBox = QRectF(parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(),
                                  parts[3].toDouble());
    }

    void readGradient(QXmlStreamReader& xml) {
        const QXmlStreamAttributes attributes = xml.attributes();
        if (attributes.value(QLatin1String("gradientUnits")) != QLatin1String("userSpaceOnUse"))
            return fail(QStringLiteral("a gradient needs gradientUnits=\"userSpaceOnUse\""));
        QLinearGradient gradient(
            number(attributes, QLatin1String("x1")), number(attributes, QLatin1String("y1")),
            number(attributes, QLatin1String("x2")), number(attributes, QLatin1String("y2")));
        const QString id = attributes.value(QLatin1String("id")).toString();
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("stop"))
                return fail(QStringLiteral("a gradient holds only <stop> elements"));
            const QXmlStreamAttributes stop = xml.attributes();
            gradient.setColorAt(number(stop, QLatin1String("offset")),
                                color(stop.value(QLatin1String("stop-color"))));
            xml.skipCurrentElement();
        }
        gradients_.insert(id, gradient);
    }

    QColor color(QStringView text) {
        const QColor c = QColor::fromString(text);
        if (!c.isValid())
            fail(QStringLiteral("unknown colour %1").arg(text));
        return c;
    }

    Style styled(Style style, const QXmlStreamAttributes& attributes) {
        for (const QXmlStreamAttribute& a : attributes) {
            const QStringView name = a.name();
            const QString value = a.value().toString();
            if (name == QLatin1String("fill")) {
                style.fill = value;
            } else if (name == QLatin1String("stroke")) {
                style.stroke = value;
            } else if (name == QLatin1String("stroke-width")) {
                style.strokeWidth = number(attributes, QLatin1String("stroke-width"));
            } else if (name == QLatin1String("stroke-linecap")) {
                style.cap = value == QLatin1String("round")    ? Qt::RoundCap
                            : value == QLatin1String("square") ? Qt::SquareCap
                                                               : Qt::FlatCap;
            } else if (name == QLatin1String("stroke-linejoin")) {
                style.join = value == QLatin1String("round")   ? Qt::RoundJoin
                             : value == QLatin1String("bevel") ? Qt::BevelJoin
                                                               : Qt::MiterJoin;
            } else if (name != QLatin1String("d") && name != QLatin1String("x") &&
                       name != QLatin1String("y") && name != QLatin1String("width") &&
                       name != QLatin1String("height") && name != QLatin1String("rx") &&
                       name != QLatin1String("id")) {
                fail(QStringLiteral("unsupported attribute %1").arg(name));
            }
        }
        return style;
    }

    QBrush paint(const QString& value) {
        if (value == QLatin1String("none"))
            return Qt::NoBrush;
        if (value.startsWith(QLatin1String("url(#")) && value.endsWith(QLatin1Char(')'))) {
            const QString id = value.mid(5, value.size() - 6);
            if (!gradients_.contains(id))
                fail(QStringLiteral("no gradient %1 before its use").arg(id));
            return QBrush(gradients_.value(id));
        }
        return QBrush(color(value));
    }

    void addShape(QPainterPath path, const Style& style) {
        Shape shape{std::move(path), paint(style.fill), Qt::NoPen};
        const QBrush strokeBrush = paint(style.stroke);
        if (strokeBrush.style() != Qt::NoBrush)
            shape.pen = QPen(strokeBrush, style.strokeWidth, Qt::SolidLine, style.cap, style.join);
        drawing_.shapes.push_back(std::move(shape));
    }

    QPainterPath rectPath(const QXmlStreamAttributes& attributes) {
        const QRectF rect(number(attributes, QLatin1String("x")),
                          number(attributes, QLatin1String("y")),
                          number(attributes, QLatin1String("width")),
                          number(attributes, QLatin1String("height")));
        const double radius = attributes.hasAttribute(QLatin1String("rx"))
                                  ? number(attributes, QLatin1String("rx"))
                                  : 0;
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        return path;
    }

    // Path data: commands M L H V Q C Z, absolute or relative.
    QPainterPath pathData(const QXmlStreamAttributes& attributes) {
        const QString d = attributes.value(QLatin1String("d")).toString();
        QPainterPath path;
        QChar command;
        qsizetype at = 0;
        auto skipSpace = [&] {
            while (at < d.size() && (d[at].isSpace() || d[at] == QLatin1Char(',')))
                ++at;
        };
        auto next = [&]() -> double {
            skipSpace();
            const qsizetype start = at;
            if (at < d.size() && (d[at] == QLatin1Char('-') || d[at] == QLatin1Char('+')))
                ++at;
            while (at < d.size() && (d[at].isDigit() || d[at] == QLatin1Char('.')))
                ++at;
            bool ok = false;
            const double value = QStringView(d).mid(start, at - start).toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("bad number in path data at %1").arg(start));
            return value;
        };
        for (;;) {
            skipSpace();
            if (at >= d.size() || !error_.isEmpty())
                break;
            if (d[at].isLetter())
                command = d[at++];
            const bool relative = command.isLower();
            const QPointF origin = relative ? path.currentPosition() : QPointF();
            auto point = [&] {
                const double x = next();
                const double y = next();
                return origin + QPointF(x, y);
            };
            switch (command.toUpper().unicode()) {
            case 'M':
                path.moveTo(point());
                command = relative ? QLatin1Char('l') : QLatin1Char('L');
                break;
            case 'L':
                path.lineTo(point());
                break;
            case 'H':
                path.lineTo(next() + origin.x(), path.currentPosition().y());
                break;
            case 'V':
                path.lineTo(path.currentPosition().x(), next() + origin.y());
                break;
            case 'Q': {
                const QPointF control = point();
                path.quadTo(control, point());
                break;
            }
            case 'C': {
                const QPointF first = point();
                const QPointF second = point();
                path.cubicTo(first, second, point());
                break;
            }
            case 'Z':
                path.closeSubpath();
                break;
            default:
                fail(QStringLiteral("unsupported path command %1").arg(command));
            }
        }
        return path;
    }

    Drawing drawing_;
    QHash<QString, QLinearGradient> gradients_;
    QString error_;
};

QImage render(const Drawing& drawing, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / drawing.viewBox.width(), size / drawing.viewBox.height());
    painter.translate(-drawing.viewBox.topLeft());
    for (const Shape& shape : drawing.shapes) {
        painter.setBrush(shape.fill);
        painter.setPen(shape.pen);
        painter.drawPath(shape.path);
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: pelinart_iconrender ICON.svg OUTPUT_DIR SIZE...\n");
        return 2;
    }
    const QString source = QFile::decodeName(argv[1]);
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "pelinart_iconrender: cannot read %s\n", argv[1]);
        return 1;
    }
    Parser parser;
    const std::optional<Drawing> drawing = parser.parse(&file);
    if (!drawing || drawing->viewBox.isEmpty()) {
        std::fprintf(stderr, "pelinart_iconrender: %s: %s\n", argv[1],
                     qPrintable(drawing ? QStringLiteral("no viewBox") : parser.error()));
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
        if (!QDir().mkpath(dir) || !render(*drawing, size).save(output, "PNG")) {
            std::fprintf(stderr, "pelinart_iconrender: cannot write %s\n", qPrintable(output));
            return 1;
        }
    }
    return 0;
}
