// The widget tests' application object, made on first use and kept for the
// process (the toolkit allows one per process).
#pragma once
#include <QApplication>

inline void ensureQtApp()
{
    static int argc = 1;
    static char name[] = "app_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// First member of a fixture that has widgets among its members.
struct QtAppFirst {
    QtAppFirst() { ensureQtApp(); }
};
