// A developer's look at the opening, outside the game: a stand-in frame with
// the button bar over a black 400 x 300 view plays the transition, then the
// fly-in, then hovers a button so its tip shows. Not installed, not a test.
//   dialogs_bar_demo [--shots DIR] [--backdrop]
// --shots saves the screen as PNGs at chosen moments (transition, fly-in
// mid-way, bar with a tip) and quits; --backdrop puts a patterned desktop
// behind so the transition's frozen copy has something to show.
#include <cstdio>

#include <QApplication>
#include <QCommandLineParser>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "controls/flex_button.h"
#include "dialogs/button_bar.h"
#include "dialogs/commands.h"
#include "dialogs/transition.h"

namespace {

class Backdrop : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient sky(0, 0, width(), height());
        sky.setColorAt(0, QColor(40, 90, 150));
        sky.setColorAt(1, QColor(140, 60, 110));
        painter.fillRect(rect(), sky);
        painter.setPen(QColor(255, 255, 255, 90));
        for (int x = 0; x < width(); x += 40) painter.drawLine(x, 0, x, height());
        for (int y = 0; y < height(); y += 40) painter.drawLine(0, y, width(), y);
    }
};

void shot(const QString& dir, const QString& name)
{
    if (dir.isEmpty()) return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(dir).filePath(name + ".png"), "PNG");
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.addOption({"shots", "Save screenshots into DIR and quit.", "DIR"});
    options.addOption({"backdrop", "Show a patterned desktop behind."});
    options.process(app);
    const QString shots = options.value("shots");

    Backdrop backdrop;
    if (options.isSet("backdrop")) {
        backdrop.setGeometry(QGuiApplication::primaryScreen()->geometry());
        backdrop.show();
    }

    QWidget frame;
    frame.setWindowTitle(QStringLiteral("ポロッタ"));
    frame.setFixedSize(400, 300 + CMgButtonBar::kHeight);
    auto* bar = new CMgButtonBar(&frame);
    bar->setGeometry(0, 0, 400, CMgButtonBar::kHeight);
    auto* view = new QWidget(&frame);
    view->setGeometry(0, CMgButtonBar::kHeight, 400, 300);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(Qt::black));
    QObject::connect(bar, &CMgButtonBar::command, [](int id) {
        std::printf("command %d\n", id);
        std::fflush(stdout);
        if (id == kCmdExit) QApplication::quit();
    });

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect target(screen.center() - QPoint(203, 180), QSize(406, 361));
    frame.move(target.topLeft());

    // Let the desktop paint itself before its copy is taken.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();

    CMgTransitionDlg transition(target);
    QTimer::singleShot(250, [&] { shot(shots, "transition-spin"); });
    QTimer::singleShot(850, [&] { shot(shots, "transition-grow"); });
    QElapsedTimer played;
    played.start();
    transition.run();
    std::printf("transition %lld ms\n", static_cast<long long>(played.elapsed()));

    frame.show();
    frame.activateWindow();
    bar->startFlyIn(&frame, view->geometry());
    QTimer::singleShot(180, [&] { shot(shots, "flyin-midway"); });
    QTimer::singleShot(1000, [&] { shot(shots, "flyin-lettering"); });
    played.start();
    QObject::connect(bar, &CMgButtonBar::ready, [&] {
        std::printf("ready after %lld ms\n", static_cast<long long>(played.elapsed()));
        std::fflush(stdout);
        bar->button(kCmdStop)->SetCheck(true);
        bar->button(kCmdReset)->setEnabled(false);
        bar->button(kCmdHighScores)->setEnabled(false);
        CFlexButton* version = bar->button(kCmdVersion);
        QCursor::setPos(version->mapToGlobal(QPoint(17, 15)));
        if (shots.isEmpty()) return;
        QTimer::singleShot(600, [&] {
            shot(shots, "bar-tip");
            QApplication::quit();
        });
    });
    return app.exec();
}
