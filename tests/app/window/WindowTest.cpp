/*
 * One message-box recorder serves the whole run, while the window is built and destroyed around
 * each test function.
 */
#include "WindowTest.h"

#include "MessageBox.h"

#include <QApplication>
#include <QtTest>

using namespace Qt::StringLiterals;

void WindowTest::initTestCase() {
    QApplication::setApplicationName(u"Quillmere"_s);
    MessageBox::SetRecorder([this](const QString& text) { messages_ << text; });
}

void WindowTest::cleanupTestCase() {
    // The recorder captured this object's pointer, so it must not outlive the object.
    MessageBox::SetRecorder({});
}

void WindowTest::init() {
    window_ = std::make_unique<TForm1>();
    if (showing_ != Showing::Hidden) window_->show();
    if (showing_ == Showing::Active) {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    } else if (showing_ == Showing::Exposed) {
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    // Clearing last also drops texts recorded while the window was being made and shown.
    messages_.clear();
}

void WindowTest::cleanup() {
    window_.reset();
}
