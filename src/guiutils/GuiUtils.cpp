/*
 * Gives the screens a common look: fonts, style sheets, plain layouts and the busy cursor.
 * registerFonts maps the names returned by fontFamily to the loaded typeface; appFont and
 * fontStyle build on the same family and size functions, so a QFont and a style sheet of the same
 * arguments agree. registerFonts needs the application object and should run before text is laid
 * out. Style sheets are read from the resources at each request, so they follow the current dark
 * mode setting.
 */
#include "GuiUtils.h"

#include "DebugLog.h"
#include "PokerUtils.h"
#include "SingletonOptions.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace GuiUtils {

void registerFonts()
{
    QStringList families;
    for (const char *font : {":/fonts/Montserrat-SemiBold.ttf", ":/fonts/Montserrat-Bold.ttf",
                             ":/fonts/Montserrat-Medium.ttf", ":/fonts/Montserrat-Regular.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QLatin1String(font));
        // A font that fails is only logged; the others are still used.
        if (id < 0)
            debugLog(QStringLiteral("font %1 not loaded").arg(QLatin1String(font)));
        else
            families += QFontDatabase::applicationFontFamilies(id);
    }
    families.removeDuplicates();
    // The screens ask for the typeface by its plain names; the files carry one family name
    // for all their weights.
    if (!families.isEmpty()) {
        for (const char *name : {"Montserrat", "Montserrat Medium", "Montserrat SemiBold"}) {
            // A name that a loaded file really carries needs no substitute. These names must match
            // those in fontFamily, or the screens get a system font.
            if (!families.contains(QLatin1String(name)))
                QFont::insertSubstitutions(QLatin1String(name), families);
        }
    }
}

QString fontFamily(int type)
{
    switch (type) {
    case 0: return QStringLiteral("Montserrat Medium");
    case 1: return QStringLiteral("Montserrat");
    case 2: return QStringLiteral("Montserrat SemiBold");
    default: return QString();
    }
}

qreal pointSizeFor(qreal size, qreal dotsPerInch)
{
    // Covers a screen that reports no usable density and avoids dividing by zero.
    if (dotsPerInch <= 0)
        dotsPerInch = 96;
    const qreal points = size * 72.0 / dotsPerInch;
    const qreal whole = std::round(points); // half away from zero
    // A fraction below one half becomes a half, anything from one half up the next whole. At 96
    // dpi, 15 pixels are 11.25 points and give 11.5; 14 pixels are 10.5 and give 11; 8 pixels are
    // 6 and are raised to 9.
    const qreal result = points > whole ? whole + 0.5 : whole;
    return qMax<qreal>(result, 9.0);
}

qreal pointSize(qreal size)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Uses the physical density, not the logical one, so the text keeps its measured size on the
    // screen.
    return pointSizeFor(size, screen ? screen->physicalDotsPerInch() : 96.0);
}

QFont appFont(int type, qreal size, bool bold)
{
    QFont font(fontFamily(type));
    font.setPointSizeF(pointSize(size));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

QString fontStyle(int type, qreal size, bool bold)
{
    // arg() writes the number with a decimal point in any locale, as a style sheet needs.
    QString style = QStringLiteral("font-family: \"%1\"; font-size: %2pt;").arg(fontFamily(type)).arg(pointSize(size));
    if (bold)
        style += QStringLiteral(" font-weight: bold;");
    return style;
}

namespace {

QString styleSheetResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    // The text ends at the first zero byte, if there is one; what follows does not reach the style
    // sheet parser.
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return QString::fromUtf8(bytes);
}

} // namespace

QString globalStyleSheet()
{
    QString sheet = styleSheetResource(QStringLiteral(":/qss/global.qss"));
    // Later rules win over earlier ones of the same weight: the dark ones repeat the selectors.
    if (SingletonOptions::instance()->isDarkMode())
        sheet += styleSheetResource(QStringLiteral(":/qss/dark.qss"));
    return sheet;
}

void useGlobalStyleSheet(QWidget *widget)
{
    widget->setStyleSheet(globalStyleSheet());
    // The widget is the context object of the connection, so Qt drops it with the widget and the
    // lambda never meets a deleted one. Each call adds a connection, so one call per widget is
    // enough.
    QObject::connect(SingletonOptions::instance(), &SingletonOptions::useDarkModeChanged, widget,
                     [widget] { widget->setStyleSheet(globalStyleSheet()); });
}

// Without a parent the caller owns the button until a layout or parent takes it.
QPushButton *greenButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton {  background-color: #4cbb17; color: #ffffff;"
                                         " font-family: Montserrat; font-size: 9.0pt; font-weight: bold;"
                                         " border-radius: 3px; }"));
    return button;
}

QPixmap smallCardPixmap(const QString &cardText, bool fourColor)
{
    return QPixmap(PokerUtils::smallCardImage(cardText, fourColor));
}

namespace {

QBoxLayout *boxLayout(QBoxLayout::Direction direction, QWidget *centred)
{
    // Created without a parent: the caller has to install it in a widget or add it to another
    // layout.
    auto *layout = new QBoxLayout(direction);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (centred) {
        layout->addStretch();
        layout->addWidget(centred);
        layout->addStretch();
    }
    return layout;
}

} // namespace

QBoxLayout *horizontalLayout(QWidget *centred)
{
    return boxLayout(QBoxLayout::LeftToRight, centred);
}

QBoxLayout *verticalLayout(QWidget *centred)
{
    return boxLayout(QBoxLayout::TopToBottom, centred);
}

QStackedLayout *stackedLayout()
{
    auto *layout = new QStackedLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

void clearLayout(QLayout *layout)
{
    if (!layout)
        return;
    // takeAt hands the item over to the caller, hence the delete below. The remaining items move
    // up, so index 0 is taken until nothing is left.
    while (QLayoutItem *item = layout->takeAt(0)) {
        // Deleting the item does not delete its widget. deleteLater lets a widget whose own signal
        // led here finish first.
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        // A nested layout is its own item: it is emptied first and then deleted by the line below,
        // while the outermost layout stays for reuse.
        if (QLayout *nested = item->layout())
            clearLayout(nested);
        delete item;
    }
}

void setBusy(bool busy)
{
    if (busy) {
        // Override cursors form a stack. Pushing only when there is none lets repeated
        // setBusy(true) calls be ended by a single setBusy(false); calls are not counted.
        if (!QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (QApplication::overrideCursor()) {
        // Takes off the top override cursor, whoever set it.
        QApplication::restoreOverrideCursor();
    }
}

} // namespace GuiUtils
