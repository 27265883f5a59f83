// Renders elements of one SVG, by id, to PNG pictures of one size; run by the build so that the
// small pictures always come from the same drawing as the large ones.
//
//   svg_to_png <svg file> <width> <height> <output folder> <id>[=<file name>] ...
//
// "Ah" writes Ah.png, "Back_dark=back" writes back.png. Everything is checked before anything
// is written: an id missing from the SVG, a warning of the SVG reader or elements of different
// sizes fail the build instead of putting an empty or distorted picture into the program.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QVector>

#include <cstdio>
#include <cstdlib>

namespace {

int svgWarnings = 0;
QtMessageHandler previousHandler = nullptr;

// Qt's SVG reader skips what it does not understand with a warning and draws the rest, which
// would pass unnoticed in a build log; here it counts as an error.
void countSvgWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && context.category
        && qstrncmp(context.category, "qt.svg", 6) == 0)
        ++svgWarnings;
    previousHandler(type, context, message);
}

int fail(const QString &message)
{
    std::fprintf(stderr, "svg_to_png: %s\n", qPrintable(message));
    return EXIT_FAILURE;
}

struct Picture
{
    QString id;
    QString fileName;
};

} // namespace

int main(int argc, char *argv[])
{
    // Runs in the build, where there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(countSvgWarnings);
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments();
    if (args.size() < 6)
        return fail(QStringLiteral("usage: svg_to_png <svg file> <width> <height> <output folder> <id>[=<file name>] ..."));
    const QString svgFile = args.at(1);
    bool widthOk = false;
    bool heightOk = false;
    const int width = args.at(2).toInt(&widthOk);
    const int height = args.at(3).toInt(&heightOk);
    if (!widthOk || !heightOk || width <= 0 || height <= 0)
        return fail(QStringLiteral("bad picture size %1 x %2").arg(args.at(2), args.at(3)));
    const QDir outputDir(args.at(4));

    QVector<Picture> pictures;
    for (int i = 5; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const int equals = arg.indexOf(QLatin1Char('='));
        const QString id = equals < 0 ? arg : arg.left(equals);
        const QString name = equals < 0 ? arg : arg.mid(equals + 1);
        if (id.isEmpty() || name.isEmpty())
            return fail(QStringLiteral("bad picture argument \"%1\"").arg(arg));
        pictures.append({id, name + QStringLiteral(".png")});
    }

    QSvgRenderer renderer(svgFile);
    if (!renderer.isValid())
        return fail(QStringLiteral("%1: not a readable SVG").arg(svgFile));
    if (svgWarnings > 0)
        return fail(QStringLiteral("%1: the SVG reader complained, see above").arg(svgFile));

    QStringList missing;
    for (const Picture &picture : qAsConst(pictures)) {
        if (!renderer.elementExists(picture.id))
            missing << picture.id;
    }
    if (!missing.isEmpty())
        return fail(QStringLiteral("%1: no element with the id %2").arg(svgFile, missing.join(QStringLiteral(", "))));

    // One size for every element, in the proportions of the pictures: a stray shape that sticks
    // out of a card would otherwise shrink that card's picture.
    const QSizeF size = renderer.boundsOnElement(pictures.first().id).size();
    if (size.isEmpty())
        return fail(QStringLiteral("%1: element %2 is empty").arg(svgFile, pictures.first().id));
    for (const Picture &picture : qAsConst(pictures)) {
        const QSizeF other = renderer.boundsOnElement(picture.id).size();
        if (qAbs(other.width() - size.width()) > 0.01 || qAbs(other.height() - size.height()) > 0.01)
            return fail(QStringLiteral("%1: element %2 is %3 x %4, element %5 is %6 x %7")
                            .arg(svgFile, picture.id).arg(other.width()).arg(other.height())
                            .arg(pictures.first().id).arg(size.width()).arg(size.height()));
    }
    if (qAbs(size.width() / size.height() - double(width) / height) > 0.01)
        return fail(QStringLiteral("%1: elements of %2 x %3 would be distorted in pictures of %4 x %5")
                        .arg(svgFile).arg(size.width()).arg(size.height()).arg(width).arg(height));

    // Everything is drawn before anything is written, so that a failed run leaves no fresh
    // pictures behind that the next build would take as up to date.
    QVector<QImage> images;
    for (const Picture &picture : qAsConst(pictures)) {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, picture.id, QRectF(0, 0, width, height));
        painter.end();
        images.append(image);
    }
    if (svgWarnings > 0)
        return fail(QStringLiteral("%1: the SVG renderer complained, see above").arg(svgFile));

    if (!outputDir.exists() && !QDir().mkpath(outputDir.path()))
        return fail(QStringLiteral("cannot create %1").arg(outputDir.path()));
    for (int i = 0; i < pictures.size(); ++i) {
        const QString path = outputDir.filePath(pictures.at(i).fileName);
        if (!images.at(i).save(path, "PNG")) {
            QFile::remove(path);
            return fail(QStringLiteral("cannot write %1").arg(path));
        }
    }
    return EXIT_SUCCESS;
}
