#pragma once

#include <QStringList>
#include <QVector>
#include <QWidget>

class PokerHand;

// The previous hand of a training table as a readable hand history, with pictures for the
// card suits. Built once from the hand; it keeps nothing of it afterwards, so the hand may
// go away while the viewer stays open. Its colours follow the colour scheme; the pictures are
// those of the scheme it was opened in.
class ViewLastHandWidget : public QWidget
{
    Q_OBJECT

public:
    // One line of the history: its parts, each shown by a label of its own (rich text).
    using Row = QStringList;
    // Lines that belong together (the seats, one street), set apart from the next group.
    using Group = QVector<Row>;

    explicit ViewLastHandWidget(const PokerHand &hand, QWidget *parent = nullptr);

    // The lines the viewer shows for a hand, in the deck colours and the colour scheme currently
    // chosen.
    static QVector<Group> history(const PokerHand &hand);
};
