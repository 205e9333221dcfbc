/*
 * Builds one text button per command, hidden at first, and passes each click on as the command
 * signal; startFlyIn shows them all and emits ready from the event loop.
 */
#include "shell/provisional_bar.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>

#include "dialogs/commands.h"
#include "dialogs/strings.h"

CMgProvisionalBar::CMgProvisionalBar(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 3, 5, 3);
    layout->setSpacing(2);
    for (int id : {kCmdStart, kCmdStop, kCmdReset, kCmdHighScores, kCmdHelp, kCmdVersion, kCmdExit}) {
        auto* b = new QToolButton(this);
        const QString label = mgString(id);
        // Keeps what lies between the first '(' and the last character, so a label ending "(F5)"
        // shows "F5".
        b->setText(label.mid(label.indexOf('(') + 1).chopped(1));  // the key: "F5"
        b->setToolTip(label);
        b->setFixedSize(34, 30);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCheckable(id == kCmdStop);
        b->hide();
        layout->addWidget(b);
        buttons_.insert(id, b);
        connect(b, &QAbstractButton::clicked, this, [this, id] { emit command(id); });
    }
    layout->addStretch();
}

void CMgProvisionalBar::startFlyIn(QWidget*, const QRect&)
{
    // Deferred, so ready never reaches a receiver while startFlyIn is still on the stack.
    QTimer::singleShot(0, this, [this] {
        for (QAbstractButton* b : buttons_)
            b->show();
        emit ready();
    });
}
