#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tarvolaqb::test {

// The one application object of a widget test executable. It lives until the
// process ends: destroying it among the statics at exit would outlive the
// input devices the key events made.
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// Runs `act` on the next modal dialog as soon as it is shown, so a test can
// answer a dialog that the code under test opens with exec().
inline void OnNextModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(&App());
    timer->setInterval(5);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, waited] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        } else if (++*waited > 1000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Whether a widget would show while its window shows.
inline bool Shows(const QWidget* widget, const QWidget* window) {
    return widget && widget->isVisibleTo(window);
}

}  // namespace tarvolaqb::test
