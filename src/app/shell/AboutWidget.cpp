/*
 * Builds a small dialog in its constructor: logo, version, two link-like buttons, a maker line and
 * a close button, stacked in one centred column. The links lead to two slots that hand a page
 * identifier to WebBrivel, which opens it; the dialog itself keeps no state.
 */
#include "AboutWidget.h"

#include "ClientVersion.h"
#include "GuiUtils.h"
#include "WebBrivel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutWidget::AboutWidget(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutWidget"));
    setWindowTitle(QStringLiteral("PokerBrivel 4"));
    GuiUtils::useGlobalStyleSheet(this);

    auto *logo = new QLabel(this);
    // The label has neither text nor pixmap to take a size from, so the size is fixed and the
    // border image is stretched to fill it.
    logo->setFixedSize(121, 18);
    logo->setStyleSheet(
        QStringLiteral("border-image: url('://images/pokerbrivel-logo-color.png') 0 0 0 0 stretch stretch;"));
    auto *version = new QLabel(tr("Version number %1").arg(QLatin1String(ClientVersion)), this);
    version->setObjectName(QStringLiteral("aboutText"));
    // Both links share one object name, so a single style rule can match them. The dialog is their
    // parent and deletes them.
    const auto linkButton = [this](const QString &text) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QStringLiteral("aboutLink"));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    QPushButton *download = linkButton(tr("Software download page"));
    connect(download, &QPushButton::clicked, this, &AboutWidget::downloadClick);
    auto *maker = new QLabel(tr("Made by the PokerBrivel team"), this);
    maker->setObjectName(QStringLiteral("aboutText"));
    QPushButton *licence = linkButton(tr("License agreement"));
    connect(licence, &QPushButton::clicked, this, &AboutWidget::licenseeClick);
    auto *close = new QPushButton(tr("CLOSE"), this);
    close->setObjectName(QStringLiteral("headerImpBtnGreen"));
    close->setFixedSize(80, 30);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // Constructed with the dialog as parent, the layout installs itself there; the order of the
    // calls below is the order on screen, top to bottom.
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(30, 24, 30, 20);
    rows->setSpacing(10);
    rows->addWidget(logo, 0, Qt::AlignHCenter);
    rows->addSpacing(8);
    rows->addWidget(version, 0, Qt::AlignHCenter);
    rows->addWidget(download, 0, Qt::AlignHCenter);
    rows->addWidget(maker, 0, Qt::AlignHCenter);
    rows->addWidget(licence, 0, Qt::AlignHCenter);
    rows->addSpacing(8);
    rows->addWidget(close, 0, Qt::AlignHCenter);
}

void AboutWidget::downloadClick()
{
    WebBrivel::instance()->open(WebBrivel::Download);
}

void AboutWidget::licenseeClick()
{
    WebBrivel::instance()->open(WebBrivel::Eula);
}
