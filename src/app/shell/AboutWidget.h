#pragma once

#include <QDialog>

// What the program is: its version, where to download it, its licence.
class AboutWidget : public QDialog
{
    Q_OBJECT

public:
    explicit AboutWidget(QWidget *parent = nullptr);

public slots:
    void downloadClick();
    void licenseeClick();
};
