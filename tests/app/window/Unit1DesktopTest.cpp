// The window as a desktop user meets it beyond its layout: it looks the same whatever the
// desktop's palette, Qt's own texts are Chinese, a screen reader can tell every control apart,
// and a request to maximise it (as Qt's own title bar makes on Wayland) leaves its size alone.

#include "DarkPalette.h"
#include "Project1.h"
#include "TextArea.h"
#include "Unit1.h"
#include "WindowTest.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QWindow>
#include <QtTest>

#include <cmath>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The fixed 32-bit format makes pixels from different renderings directly comparable, whatever
// format the grab came in.
QImage Render(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where two renderings first differ, with both colours in hex; empty when they are alike.
QString FirstDifference(const QImage& expected, const QImage& actual) {
    // A null picture is how RenderLightAndDark reports a widget that was never exposed. Without
    // this check two null pictures would have equal sizes and pass as alike.
    if (expected.isNull() || actual.isNull()) return u"a widget was never shown"_s;
    if (expected.size() != actual.size()) return u"the sizes differ"_s;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (expected.pixel(x, y) != actual.pixel(x, y)) {
                // The mask drops the alpha byte, and the field is filled with zeros to six digits,
                // so a pure blue reads 0000ff and not ff.
                return u"at (%1,%2): #%3 under the light palette, #%4 under the dark one"_s.arg(x)
                    .arg(y)
                    .arg(expected.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'))
                    .arg(actual.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'));
            }
        }
    }
    return {};
}

// Relative luminance as WCAG defines it: each channel is made linear, then weighted by how bright
// it looks. The weights add up to 1, so black gives 0 and white gives 1.
double Luminance(QRgb colour) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) +
           0.0722 * channel(qBlue(colour));
}

// The contrast ratio (1 to 21) between a picture's most common colour, its background, and the
// colour that stands out most from it, its text.
double TextContrast(const QImage& picture) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) ++counts[picture.pixel(x, y) & 0xffffff];
    }
    QRgb background = 0;
    int most = 0;
    for (const auto& [colour, count] : counts) {
        // The comparison is strict and the map is ordered by colour, so of two equally common
        // colours the one with the lower value becomes the background.
        if (count > most) std::tie(background, most) = std::tie(colour, count);
    }
    // A picture of one colour stays at 1, the lowest possible ratio, and so fails any demand for
    // contrast.
    double best = 1;
    for (const auto& [colour, count] : counts) {
        const double lighter = std::max(Luminance(colour), Luminance(background));
        const double darker = std::min(Luminance(colour), Luminance(background));
        // Black on white gives 1.05 / 0.05 = 21. Taking the largest ratio means that the blended
        // pixels at the edges of letters do not pull the result down.
        best = std::max(best, (lighter + 0.05) / (darker + 0.05));
    }
    return best;
}

// Renders what `show` makes and shows, once under the desktop's light palette and once made
// anew under a dark one, as when the desktop's theme is dark from the start. Empty renderings
// when the widget never showed.
template <typename Show>
std::pair<QImage, QImage> RenderLightAndDark(Show show) {
    // The callback runs once per palette and must make a new widget each time. The caller keeps
    // ownership, and the widget has to live until it has been rendered.
    const auto renderShown = [&show] {
        QWidget* widget = show();
        return QTest::qWaitForWindowExposed(widget) ? Render(*widget) : QImage();
    };
    const QPalette light = QApplication::palette();
    const QImage underLight = renderShown();
    // The palette belongs to the whole application, so it is changed before the second widget is
    // made and put back after that one has been rendered.
    QApplication::setPalette(DarkPalette());
    const QImage underDark = renderShown();
    QApplication::setPalette(light);
    return {underLight, underDark};
}

}  // namespace

class Unit1DesktopTest : public WindowTest {
    Q_OBJECT

public:
    // Here the fixture is asked for an exposed window, because most of these tests look at the
    // window as it stands on screen.
    Unit1DesktopTest() : WindowTest(Showing::Exposed) {}

private slots:
    void initTestCase() {
        WindowTest::initTestCase();
        // A failure in initTestCase makes Qt Test skip all the test functions, so missing
        // translations are reported once, by package name.
        QVERIFY2(LoadQtChineseTexts(*qApp),
                 "Qt's Chinese texts (qt6-translations-l10n) are missing");
    }

    void bothPagesLookTheSameUnderADarkPalette() {
        for (const int page : {0, 1}) {
            const auto [light, dark] = RenderLightAndDark([this, page] {
                // The fixture's window is replaced by one built under the palette now in force.
                // The window stays owned by window_, so the returned pointer remains valid while
                // it is rendered.
                window_ = std::make_unique<TForm1>();
                window_->PageControl1->setCurrentIndex(page);
                window_->show();
                return window_.get();
            });
            const QString difference = FirstDifference(light, dark);
            QVERIFY2(difference.isEmpty(), qPrintable(u"page %1: "_s.arg(page) + difference));
        }
    }

    void labelsContrastWithTheirBackgroundUnderADarkPalette() {
        QApplication::setPalette(DarkPalette());
        window_ = std::make_unique<TForm1>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        for (const int page : {0, 1}) {
            window_->PageControl1->setCurrentIndex(page);
            // The whole window is rendered and each label cut out of it, so the colour behind a
            // label is the one its parents really paint.
            const QImage whole = Render(*window_);
            for (const QLabel* label : window_->findChildren<QLabel*>()) {
                // Labels on the other page are not visible now and get their turn in the other
                // round. A label without text has nothing to read.
                if (!label->isVisible() || label->text().isEmpty()) continue;
                const QRect box(label->mapTo(window_.get(), QPoint(0, 0)), label->size());
                const double contrast = TextContrast(whole.copy(box));
                // 4.5 to 1 is the WCAG level AA minimum for text of normal size.
                QVERIFY2(contrast >= 4.5,
                         qPrintable(u"%1: contrast %2"_s.arg(label->objectName()).arg(contrast)));
            }
        }
        QApplication::setPalette(QPalette());
    }

    void contextMenusAndMessageBoxesLookTheSameUnderADarkPalette() {
        // The menu is held outside the lambda so that it outlives the call and can be rendered.
        // The second call's reset destroys the first menu.
        std::unique_ptr<QMenu> menu;
        auto [light, dark] = RenderLightAndDark([this, &menu] {
            menu.reset(window_->Memo_A->createStandardContextMenu());
            // popup returns at once, where exec would wait for a choice that nobody makes.
            menu->popup(QPoint(0, 0));
            return menu.get();
        });
        QVERIFY2(FirstDifference(light, dark).isEmpty(),
                 qPrintable(u"context menu "_s + FirstDifference(light, dark)));

        std::unique_ptr<QMessageBox> box;
        std::tie(light, dark) = RenderLightAndDark([this, &box] {
            box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, u"Quillmere"_s,
                                                u"密匙密码不能为空."_s, QMessageBox::Ok,
                                                window_.get());
            // show is used for the same reason as popup above: exec would block until the box was
            // closed.
            box->show();
            return box.get();
        });
        QVERIFY2(FirstDifference(light, dark).isEmpty(),
                 qPrintable(u"message box "_s + FirstDifference(light, dark)));
    }

    void qtsOwnTextsAreChinese() {
        QMessageBox box(QMessageBox::NoIcon, u"Quillmere"_s, u"x"_s, QMessageBox::Ok);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), u"确定"_s);

        // A line edit and the text area build their context menus separately, so one field of each
        // kind is tried.
        for (QWidget* field :
             {static_cast<QWidget*>(window_->Edit_Pass), static_cast<QWidget*>(window_->Memo_A)}) {
            // createStandardContextMenu hands the menu over to the caller, hence the unique_ptr.
            // The cast gives null for the text area, which selects the second branch.
            std::unique_ptr<QMenu> menu(
                qobject_cast<QLineEdit*>(field)
                    ? qobject_cast<QLineEdit*>(field)->createStandardContextMenu()
                    : qobject_cast<TextArea*>(field)->createStandardContextMenu());
            QStringList texts;
            for (const QAction* action : menu->actions()) {
                // The mnemonic marks have to go first: an entry written "Cu&t" would not be found
                // by the search for "Cut".
                if (!action->isSeparator()) texts << action->text().remove(u'&');
            }
            for (const QString& english :
                 {u"Undo"_s, u"Cut"_s, u"Copy"_s, u"Paste"_s, u"Select All"_s}) {
                QVERIFY2(!texts.join(u'|').contains(english),
                         qPrintable(field->objectName() + u": "_s + texts.join(u'|')));
            }
            // The absence of English alone would also hold for an empty menu, so one Chinese entry
            // is required as well.
            QVERIFY2(texts.join(u'|').contains(u"粘贴"_s), qPrintable(texts.join(u'|')));
        }
    }

    // The last column says whether a description must be present. Its wording is not compared, but
    // a description on a row marked false fails too.
    void everyControlHasADistinctAccessibleName_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("described");
        // clang-format off
        QTest::newRow("key field")            << u"Edit_Pass"_s    << u"密匙密码"_s << true;
        QTest::newRow("cipher text area")     << u"Memo_A"_s       << u"密文"_s     << true;
        QTest::newRow("plain text area")      << u"Memo_B"_s       << u"明文"_s     << true;
        QTest::newRow("encrypt")              << u"Button2"_s      << u"加密"_s     << true;
        QTest::newRow("decrypt")              << u"Button1"_s      << u"解密"_s     << true;
        QTest::newRow("clear cipher text")    << u"Button8"_s      << u"清空密文"_s << true;
        QTest::newRow("copy cipher text")     << u"Button6"_s      << u"复制密文"_s << true;
        QTest::newRow("paste cipher text")    << u"Button5"_s      << u"粘贴密文"_s << true;
        QTest::newRow("clear plain text")     << u"Button9"_s      << u"清空明文"_s << true;
        QTest::newRow("copy plain text")      << u"Button7"_s      << u"复制明文"_s << true;
        QTest::newRow("paste plain text")     << u"Button10"_s     << u"粘贴明文"_s << true;
        QTest::newRow("version field")        << u"Edit_Ver"_s     << u"软件版本"_s << false;
        QTest::newRow("update notes")         << u"Memo1"_s        << u"更新说明"_s << false;
        QTest::newRow("about")                << u"Button_About"_s << u"关于"_s     << true;
        QTest::newRow("exit")                 << u"Button4"_s      << u"退出"_s     << true;
        QTest::newRow("recommend")            << u"Button3"_s      << u"推荐"_s     << true;
        QTest::newRow("stay on top")          << u"CheckBox1"_s    << u"窗口置顶"_s << true;
        // clang-format on
    }

    void everyControlHasADistinctAccessibleName() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(bool, described);
        auto* widget = window_->findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        // Qt owns the returned interface, so it is not deleted here.
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(spoken != nullptr);
        QCOMPARE(spoken->text(QAccessible::Name), name);
        QCOMPARE(!spoken->text(QAccessible::Description).isEmpty(), described);

        // No other control that takes the focus is heard under the same name.
        for (QWidget* other : window_->findChildren<QWidget*>()) {
            // Widgets inside the control, such as the parts of a text area, are left out, because
            // they may share its name without confusing anyone.
            if (other == widget || widget->isAncestorOf(other) ||
                other->focusPolicy() == Qt::NoFocus)
                continue;
            QAccessibleInterface* otherSpoken = QAccessible::queryAccessibleInterface(other);
            if (otherSpoken == nullptr) continue;
            QVERIFY2(otherSpoken->text(QAccessible::Name) != name,
                     qPrintable(other->objectName() + u" is also called "_s + name));
        }
    }

    // The two copy buttons show the same caption, which is why they need accessible names of their
    // own. Those names must not replace what is seen: Button2 is spoken without the arrow that its
    // caption keeps.
    void accessibleNamesLeaveTheCaptionsAlone() {
        QCOMPARE(window_->Button2->text(), u"加密↑"_s);
        QCOMPARE(window_->Button6->text(), u"复制"_s);
        QCOMPARE(window_->Button7->text(), u"复制"_s);
        QCOMPARE(window_->Label3->text(), u"密匙密码:"_s);
    }
};

QTEST_MAIN(Unit1DesktopTest)
#include "Unit1DesktopTest.moc"
