#pragma once

class QGraphicsScene;
class QObject;

// The table with nobody seated, as the training and start screens show it before a game:
// a scene of 800 x 679.
QGraphicsScene *makeEmptyTableScene(QObject *parent);

// The background of a screen page in dark or light mode.
const char *pageColour(bool dark);
