#pragma once
// The base of the window's Qt Test classes: a fresh TForm1 for every test function, shown as the
// class asks, the message boxes' texts recorded instead of shown, and the controls found by their
// names. Qt Test runs the slots below for every class made from it; a class that needs more in
// one of them defines its own and calls the base's first.

#include "Unit1.h"
#include "WindowTestSupport.h"

#include <QObject>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <memory>

class WindowTest : public QObject {
    Q_OBJECT

public:
    // How far each test function's window is shown before it begins.
    enum class Showing {
        Hidden,   // made, not shown
        Exposed,  // shown and drawn
        Active,   // shown and active, with the keyboard focus
    };

protected:
    explicit WindowTest(Showing showing) : showing_(showing) {}

    template <class Control>
    Control* Find(const QString& name) const {
        return FindControl<Control>(*window_, name);
    }
    TextArea* Area(const QString& name) const { return Find<TextArea>(name); }
    QPushButton* Button(const QString& name) const { return Find<QPushButton>(name); }

    std::unique_ptr<TForm1> window_;
    // The texts of the message boxes shown since the test function began.
    QStringList messages_;

protected slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

private:
    Showing showing_;
};
