// The skin against the ordinary look, by rendering: controls drawn with no style sheet at all are
// the reference. A skinned control must look different from it, a control whose Tag is 99 exactly
// alike, pixel for pixel. Also: the skin switches itself off when its sheet cannot be read, message
// boxes share it, and the pictures travel inside the program.

#include "Skin.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTest>
#include <QWidget>

#include <functional>

namespace {

// The skin's text colour and window colour, from skin.qss.
const QString Ink = QStringLiteral("#141e2a");
// Written in lower case as #rrggbb, because the tests compare it as a string with what
// QColor::name() returns, and that is the form it returns.
const QString Paper = QStringLiteral("#f4f1ea");

// Where two renderings first differ, with both colours in hex; empty when they are alike.
QString FirstDifference(const QImage& expected, const QImage& actual) {
    // Sizes are settled first, so that the loops below read only coordinates that exist in both
    // images.
    if (expected.size() != actual.size()) {
        return QStringLiteral("sizes %1x%2 and %3x%4")
            .arg(expected.width())
            .arg(expected.height())
            .arg(actual.width())
            .arg(actual.height());
    }
    // The scan runs row by row from the top and left to right within a row, so the pixel reported
    // is the topmost difference, not the one nearest the left edge.
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (expected.pixel(x, y) != actual.pixel(x, y)) {
                // Each colour prints as eight hex digits with alpha first, padded with zeros:
                // opaque #141e2a appears as #ff141e2a.
                return QStringLiteral("at (%1,%2): expected #%3, got #%4")
                    .arg(x)
                    .arg(y)
                    .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(actual.pixel(x, y), 8, 16, QLatin1Char('0'));
            }
        }
    }
    return {};
}

// Draws the widget into a picture without needing it shown. Converting to one fixed format lets
// FirstDifference compare raw pixel values, alpha included.
QImage Render(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Asks for a sheet that does not exist and relies on Skin::Apply to fail and leave the application
// unskinned; unreadableSheetSwitchesTheSkinOff checks that behaviour itself.
void SwitchSkinOff() {
    QVERIFY(!Skin::Apply(*qApp, ":/missing.qss"));
}

// When a control is made, tagged and first drawn, relative to the skin.
enum class Order { MadeBeforeSkin, MadeAfterSkin, TaggedAfterDrawing };

// A window with one control of the kind the window uses, at a fixed place and size.
using ControlMaker = std::function<QWidget*(QWidget& window)>;

// As in the other makers, the window becomes the parent and so owns the control, and the fixed
// geometry gives the plain and the skinned rendering the same size. With differing sizes
// FirstDifference would report only that.
QWidget* MakeButton(QWidget& window) {
    auto* button = new QPushButton(QStringLiteral("Encrypt"), &window);
    button->setGeometry(10, 10, 75, 25);
    return button;
}

QWidget* MakeLineEdit(QWidget& window) {
    auto* edit = new QLineEdit(QStringLiteral("580"), &window);
    edit->setGeometry(10, 10, 121, 20);
    return edit;
}

// The bar is always shown, and twenty lines overflow the height of 80 pixels, so the bar is drawn
// with a real range to scroll.
QWidget* MakeTextAreaWithScrollBar(QWidget& window) {
    auto* area = new QPlainTextEdit(&window);
    area->setGeometry(10, 10, 200, 80);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setPlainText(QStringLiteral("line\n").repeated(20));
    return area;
}

// Checked, so that the mark in the indicator is part of the comparison too.
QWidget* MakeCheckBox(QWidget& window) {
    auto* box = new QCheckBox(QStringLiteral("On top"), &window);
    box->setGeometry(10, 10, 73, 17);
    box->setChecked(true);
    return box;
}

}  // namespace

// Lets the test table carry these types through addColumn and QFETCH. The macro has to stand at
// global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(ControlMaker)
Q_DECLARE_METATYPE(Order)

class SkinTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function and every data row. The application object is shared by all
    // of them, so a sheet left set would colour the next rendering.
    void cleanup() { qApp->setStyleSheet(QString()); }

    void appliesTheSheetFromTheProgramsResources() {
        QVERIFY(Skin::Apply(*qApp));
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("QPushButton[skinned=\"true\"]")));
    }

    // Seven rows for each of four kinds of control, 28 in all: every order of making, tagging and
    // drawing is tried with Tag 0 and with Tag 99, and one order also with no Tag.
    void controlKeepsOrChangesItsLook_data() {
        QTest::addColumn<ControlMaker>("make");
        QTest::addColumn<QVariant>("tag");
        QTest::addColumn<Order>("order");
        QTest::addColumn<bool>("keepsOrdinaryLook");

        // An invalid variant means that the Tag property is never set, which is a different case
        // from Tag 0.
        const QVariant noTag;
        const QVariant disableTag(Skin::DisableTag);
        const struct {
            const char* kind;
            ControlMaker make;
        } kinds[] = {
            {"push button", MakeButton},
            {"line edit", MakeLineEdit},
            {"text area and its scroll bar", MakeTextAreaWithScrollBar},
            {"check box", MakeCheckBox},
        };
        for (const auto& kind : kinds) {
            QTest::addRow("%s without Tag is skinned", kind.kind)
                << kind.make << noTag << Order::MadeBeforeSkin << false;
            QTest::addRow("%s with Tag 0 is skinned", kind.kind)
                << kind.make << QVariant(0) << Order::MadeBeforeSkin << false;
            QTest::addRow("%s with Tag 99 keeps the ordinary look", kind.kind)
                << kind.make << disableTag << Order::MadeBeforeSkin << true;
            QTest::addRow("%s made after the skin with Tag 0 is skinned", kind.kind)
                << kind.make << QVariant(0) << Order::MadeAfterSkin << false;
            QTest::addRow("%s made after the skin with Tag 99 keeps the ordinary look", kind.kind)
                << kind.make << disableTag << Order::MadeAfterSkin << true;
            QTest::addRow("%s given Tag 99 after it was drawn skinned keeps the ordinary look",
                          kind.kind)
                << kind.make << disableTag << Order::TaggedAfterDrawing << true;
            QTest::addRow("%s given Tag 0 after it was drawn plain is skinned", kind.kind)
                << kind.make << QVariant(0) << Order::TaggedAfterDrawing << false;
        }
    }

    // Renders the same control twice, first in a window with the skin off and then in a second
    // window under the skin in the row's order, and compares the two pictures.
    void controlKeepsOrChangesItsLook() {
        QFETCH(ControlMaker, make);
        QFETCH(QVariant, tag);
        QFETCH(Order, order);
        QFETCH(bool, keepsOrdinaryLook);

        // The ordinary look: the same window and control with no style sheet anywhere.
        SwitchSkinOff();
        QWidget plainWindow;
        plainWindow.resize(240, 120);
        const QImage ordinary = Render(*make(plainWindow));

        QWidget window;
        // The window has Tag 0 in every row, so a control with Tag 99 has to keep its ordinary
        // look inside a window that is not left out itself.
        window.setProperty("Tag", 0);
        window.resize(240, 120);
        QWidget* control = nullptr;
        switch (order) {
        case Order::MadeBeforeSkin:
            control = make(window);
            if (tag.isValid()) control->setProperty("Tag", tag);
            // Drawn once while still plain, so Skin::Apply has to restyle a control that already
            // has its look.
            Render(window);
            QVERIFY(Skin::Apply(*qApp));
            break;
        case Order::MadeAfterSkin:
            QVERIFY(Skin::Apply(*qApp));
            // The window is drawn under the skin before the control exists, so the control has to
            // be picked up although it arrives after Skin::Apply.
            Render(window);
            control = make(window);
            control->setProperty("Tag", tag);
            break;
        case Order::TaggedAfterDrawing:
            control = make(window);
            // Starts from the opposite tag: a row with Tag 99 is first drawn with 0, and a row
            // with Tag 0 is first drawn with 99.
            control->setProperty("Tag", tag.toInt() == Skin::DisableTag ? 0 : Skin::DisableTag);
            QVERIFY(Skin::Apply(*qApp));
            Render(*control);
            // Skin::Apply is not called again, so the change of the property alone has to bring
            // about the new look.
            control->setProperty("Tag", tag);
            break;
        }
        const QImage rendered = Render(*control);

        const QString difference = FirstDifference(ordinary, rendered);
        if (keepsOrdinaryLook) {
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        } else {
            QVERIFY2(!difference.isEmpty(), "the skinned control looks exactly like the plain one");
        }
    }

    // The scroll bar has no Tag of its own; it has to follow the text area it belongs to, while
    // the window around them stays skinned.
    void scrollBarOfALeftOutTextAreaStaysPlain() {
        QWidget window;
        auto* area = static_cast<QPlainTextEdit*>(MakeTextAreaWithScrollBar(window));
        area->setProperty("Tag", Skin::DisableTag);
        QVERIFY(Skin::Apply(*qApp));
        Render(window);
        QCOMPARE(area->verticalScrollBar()->property("skinned"), QVariant(false));
        QCOMPARE(window.property("skinned"), QVariant(true));
    }

    void unreadableSheetSwitchesTheSkinOff_data() {
        QTest::addColumn<QString>("resource");
        QTest::newRow("missing resource") << QStringLiteral(":/missing.qss");
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/quillmere/skin.qss");
        QTest::newRow("directory") << QStringLiteral("/");
        QTest::newRow("empty file") << QString();  // made by the test
    }

    void unreadableSheetSwitchesTheSkinOff() {
        QFETCH(QString, resource);
        QTemporaryFile empty;
        // A temporary file has a name only once open() has created it, so this row's path is
        // filled in here and not in the table.
        if (resource.isEmpty()) {
            QVERIFY(empty.open());
            resource = empty.fileName();
        }

        SwitchSkinOff();
        QWidget plainWindow;
        plainWindow.resize(100, 50);
        const QImage ordinary = Render(*MakeButton(plainWindow));

        QVERIFY(Skin::Apply(*qApp));  // a working skin first, so that switching off shows
        QWidget window;
        window.resize(100, 50);
        QWidget* button = MakeButton(window);
        Render(*button);
        // The bytes from toUtf8() live until the end of this statement, so the pointer is good for
        // this call only.
        QVERIFY(!Skin::Apply(*qApp, resource.toUtf8().constData()));
        QVERIFY2(qApp->styleSheet().isEmpty(), qPrintable(qApp->styleSheet().left(80)));
        const QString difference = FirstDifference(ordinary, Render(*button));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        QPushButton later(QStringLiteral("Later"));
        Render(later);
        // An invalid property means nothing has set it. A value of false would not do, since that
        // is a mark as well.
        QVERIFY2(!later.property("skinned").isValid(), "the skin still marks new widgets");
    }

    // The box has no parent window, so the skin can reach it only through the application.
    void messageBoxesShareTheSkin() {
        QVERIFY(Skin::Apply(*qApp));
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillmere"), QStringLiteral("Copied."),
                        QMessageBox::Ok);
        Render(box);  // polishes the box and its children; the box is never shown
        const QList<QLabel*> labels = box.findChildren<QLabel*>();
        // Without this check an empty list would let the loop below pass with nothing examined.
        QVERIFY(!labels.isEmpty());
        for (QLabel* label : labels) {
            QCOMPARE(label->property("skinned"), QVariant(true));
            QCOMPARE(label->palette().color(QPalette::WindowText).name(), Ink);
        }
        QCOMPARE(box.palette().color(QPalette::Window).name(), Paper);
        QAbstractButton* ok = box.button(QMessageBox::Ok);
        QVERIFY(ok != nullptr);
        QCOMPARE(ok->property("skinned"), QVariant(true));
    }

    void picturesTravelInsideTheProgram_data() {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QSize>("size");
        QTest::newRow("banner") << QStringLiteral(":/banner.jpg") << QSize(453, 57);
        QTest::newRow("icon") << QStringLiteral(":/quillmere.ico") << QSize(32, 32);
    }

    void picturesTravelInsideTheProgram() {
        QFETCH(QString, resource);
        QFETCH(QSize, size);
        const QImage picture(resource);
        // The image is null when the resource is missing and also when its format cannot be
        // decoded.
        QVERIFY2(!picture.isNull(), qPrintable(resource));
        QCOMPARE(picture.size(), size);
    }

    // Alpha 0 is fully clear and 255 fully opaque. The points are two opposite corners, the
    // middle, and one just below the top edge, so an icon that is clear throughout or opaque
    // throughout fails.
    void iconIsClearAtItsCornersOnly() {
        const QImage icon =
            QImage(QStringLiteral(":/quillmere.ico")).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(31, 31)), 0);
        QCOMPARE(qAlpha(icon.pixel(16, 16)), 255);
        QCOMPARE(qAlpha(icon.pixel(16, 1)), 255);
    }
};

// The platform is chosen before QApplication is constructed, because that is when it is read. A
// platform already named in the environment is kept. The exit code is zero only if no test failed.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SkinTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SkinTest.moc"
