#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>

class QBoxLayout;
class QLayout;
class QPushButton;
class QStackedLayout;
class QWidget;

// Fonts, style fragments, layouts and the busy cursor shared by the screens.
namespace GuiUtils {

// The program's typeface from the resources, under the names the screens use.
void registerFonts();
// 0 "Montserrat Medium", 1 "Montserrat", 2 "Montserrat SemiBold"; empty for other types.
QString fontFamily(int type);
// A design size in pixels as points on a screen of `dotsPerInch`: to the nearest half point
// above, never below 9.
qreal pointSizeFor(qreal size, qreal dotsPerInch);
// The same for the primary screen.
qreal pointSize(qreal size);
QFont appFont(int type, qreal size, bool bold);
QString fontStyle(int type, qreal size, bool bold);
// The application's style sheet from the resources for the colour scheme in use: the common
// rules, and in dark mode the dark ones after them (empty when they are not there).
QString globalStyleSheet();
// Gives the widget the application's style sheet now and again at every change of the colour
// scheme. A window of its own, or a widget placed on a table scene, needs it; the widgets
// inside take it from there.
void useGlobalStyleSheet(QWidget *widget);
QPushButton *greenButton(const QString &text, QWidget *parent = nullptr);
// The small picture of a card text ("As"); four-colour diamonds and clubs have their own.
QPixmap smallCardPixmap(const QString &cardText, bool fourColor);

// Layouts without margins or spacing; with a widget, it sits centred between two stretches.
QBoxLayout *horizontalLayout(QWidget *centred = nullptr);
QBoxLayout *verticalLayout(QWidget *centred = nullptr);
QStackedLayout *stackedLayout();
// Takes out every item: widgets are deleted later, by the event loop; nested layouts are
// emptied the same way.
void clearLayout(QLayout *layout);

// The wait cursor over the whole application while busy.
void setBusy(bool busy);

} // namespace GuiUtils
