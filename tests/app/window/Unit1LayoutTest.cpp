// The main window as built: every control's place, text, visibility and tab stop held against the
// control table, the Tab cycle on both pages, the first focus, the frame and the caption.

#include "LongTextView.h"
#include "Settings.h"
#include "Unit1.h"
#include "WindowTest.h"
#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The expected texts are built from the settings constants, so a new host or version there carries
// into the table without an edit here. The layout numbers stay literal.
const QString Host = QString::fromUtf8(Settings::PublisherHost);
const QString Version = QString::fromUtf8(Settings::Version);

// Where a control can be seen: on both pages, on one of them, or never.
enum class Shown { Always, CipherPage, AboutPage, Never };

// The text a control shows: a caption, an edit's or an area's whole text.
QString TextOf(const QWidget* control) {
    // qobject_cast gives null for a null or unrelated widget, so each miss falls to the next kind.
    // The banner is a QLabel that holds a picture, so its text comes back empty.
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (const auto* area = qobject_cast<const TextArea*>(control)) return area->toPlainText();
    // QAbstractButton takes in the check box as well as the push buttons. What is left, such as
    // the page control and the status bar, yields an empty string, which the table writes as
    // QString().
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    return {};
}

// The name of the control that holds the focus; the tab row counts as its page control.
QString FocusedName(const TForm1& window) {
    // Null while no window of the application is active. The function then answers "(none)"
    // instead of failing, so a comparison shows what went wrong.
    const QWidget* focused = QApplication::focusWidget();
    const auto* pageControl = window.findChild<QTabWidget*>(u"PageControl1"_s);
    // Tested before the walk up the parents, because that walk stops at the first widget with a
    // name and the tab bar may carry one of its own.
    if (pageControl && focused == pageControl->tabBar()) return u"PageControl1"_s;
    // A text area's views are unnamed and count as the area.
    while (focused && focused->objectName().isEmpty()) focused = focused->parentWidget();
    // Null here means either that nothing had the focus or that the walk left the top window
    // without meeting a name.
    return focused ? focused->objectName() : u"(none)"_s;
}

}  // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template. It lets the
// enum travel through a test data column and QFETCH.
Q_DECLARE_METATYPE(Shown)

class Unit1LayoutTest : public WindowTest {
    Q_OBJECT

public:
    // The window is built but not shown, so a test can look at the state before the first show.
    // Tests that depend on exposure, layout or focus call show() themselves and wait.
    Unit1LayoutTest() : WindowTest(Showing::Hidden) {}

private:
    // Shows the window and waits until it is active, as the user first sees it.
    void ShowActive() {
        // Exposure is not enough for the focus tests: QApplication::focusWidget() stays null until
        // a window is active, and FocusedName and TabCycle both read it.
        window_->show();
        QApplication::setActiveWindow(window_.get());
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    // The focused controls met by pressing Tab `count` times from the current focus.
    QStringList TabCycle(qsizetype count) {
        // The list starts with the control focused before the first key, so `count` presses give
        // count + 1 names.
        QStringList met{FocusedName(*window_)};
        for (qsizetype i = 0; i < count; ++i) {
            // The focused widget is asked for again on each round, because the key has to go to
            // wherever the previous Tab landed, as a real keyboard would send it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            met << FocusedName(*window_);
        }
        return met;
    }

private slots:

    // One row per control. The parent is given by object name, and the box is in that parent's
    // coordinates, since controlTable compares it with geometry(): Edit_Pass at (56, 142) counts
    // from the corner of TabSheet1, not of the window.
    void controlTable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<bool>("tabStop");

        // Labels take the size of their text; of their box only the top-left corner counts.
        const QString initialPlainText = u"请输入预加密的信息.\n"_s;
        // Compared whole, so the blank line in the middle and the line break at the end count too.
        const QString recommendText =
            u"请下载\"Quillmere\"与我交谈，防止隐私泄密的好工具.\n\n下载页面:http://"_s + Host +
            u"/XiaZai/Html_106.asp\n"_s;
        // clang-format off
        QTest::newRow("Label9")       << u"Label9"_s       << u"Form1"_s     << QRect(24, 400, 138, 12)  << u"Tarnwick "_s + Host << Shown::Always     << false;
        // A QLabel whose whole box is checked, unlike the text labels. It ends at row 56, and
        // PageControl1 begins at 57.
        QTest::newRow("Image1")       << u"Image1"_s       << u"Form1"_s     << QRect(0, 0, 453, 57)     << QString()             << Shown::Always     << false;
        QTest::newRow("PageControl1") << u"PageControl1"_s << u"Form1"_s     << QRect(0, 57, 453, 329)   << QString()             << Shown::Always     << true;
        QTest::newRow("Label3")       << u"Label3"_s       << u"TabSheet1"_s << QRect(0, 146, 54, 12)    << u"密匙密码:"_s        << Shown::CipherPage << false;
        QTest::newRow("Edit_Pass")    << u"Edit_Pass"_s    << u"TabSheet1"_s << QRect(56, 142, 121, 20)  << u"580"_s              << Shown::CipherPage << true;
        QTest::newRow("Memo_B")       << u"Memo_B"_s       << u"TabSheet1"_s << QRect(0, 165, 384, 129)  << initialPlainText      << Shown::CipherPage << true;
        QTest::newRow("Button1")      << u"Button1"_s      << u"TabSheet1"_s << QRect(304, 139, 75, 25)  << u"解密↓"_s            << Shown::CipherPage << true;
        QTest::newRow("Memo_A")       << u"Memo_A"_s       << u"TabSheet1"_s << QRect(0, 8, 384, 129)    << QString()             << Shown::CipherPage << true;
        QTest::newRow("Button2")      << u"Button2"_s      << u"TabSheet1"_s << QRect(224, 139, 75, 25)  << u"加密↑"_s            << Shown::CipherPage << true;
        QTest::newRow("Button5")      << u"Button5"_s      << u"TabSheet1"_s << QRect(388, 72, 57, 25)   << u"粘贴"_s             << Shown::CipherPage << true;
        QTest::newRow("Button6")      << u"Button6"_s      << u"TabSheet1"_s << QRect(388, 40, 57, 25)   << u"复制"_s             << Shown::CipherPage << true;
        QTest::newRow("Button7")      << u"Button7"_s      << u"TabSheet1"_s << QRect(388, 196, 57, 25)  << u"复制"_s             << Shown::CipherPage << true;
        QTest::newRow("Button8")      << u"Button8"_s      << u"TabSheet1"_s << QRect(388, 8, 57, 25)    << u"清空"_s             << Shown::CipherPage << true;
        QTest::newRow("Button9")      << u"Button9"_s      << u"TabSheet1"_s << QRect(388, 164, 57, 25)  << u"清空"_s             << Shown::CipherPage << true;
        QTest::newRow("Button10")     << u"Button10"_s     << u"TabSheet1"_s << QRect(388, 227, 57, 25)  << u"粘贴"_s             << Shown::CipherPage << true;
        // Hidden on both pages, and its box lies inside that of Memo_B: rows 200 to 248 within 165
        // to 293. It keeps its tab stop, but Tab passes over hidden widgets, so it is absent from
        // the lists in tabCycle_data.
        QTest::newRow("Memo_TuiJian") << u"Memo_TuiJian"_s << u"TabSheet1"_s << QRect(8, 200, 369, 49)   << recommendText         << Shown::Never      << true;
        QTest::newRow("Label4")       << u"Label4"_s       << u"TabSheet2"_s << QRect(24, 64, 54, 12)    << u"软件版本:"_s        << Shown::AboutPage  << false;
        QTest::newRow("Label5")       << u"Label5"_s       << u"TabSheet2"_s << QRect(24, 88, 132, 12)   << u"官方网站: "_s + Host << Shown::AboutPage << false;
        QTest::newRow("Label6")       << u"Label6"_s       << u"TabSheet2"_s << QRect(24, 40, 162, 12)   << u"软件名称:Quillmere"_s << Shown::AboutPage << false;
        QTest::newRow("Label7")       << u"Label7"_s       << u"TabSheet2"_s << QRect(24, 112, 144, 12)  << u"联系方式:"_s + QString::fromUtf8(Settings::PublisherEmail) << Shown::AboutPage << false;
        QTest::newRow("Label8")       << u"Label8"_s       << u"TabSheet2"_s << QRect(24, 136, 54, 12)   << u"更新说明:"_s        << Shown::AboutPage  << false;
        QTest::newRow("Edit_Ver")     << u"Edit_Ver"_s     << u"TabSheet2"_s << QRect(80, 60, 105, 20)   << Version                 << Shown::AboutPage  << true;
        QTest::newRow("Memo1")        << u"Memo1"_s        << u"TabSheet2"_s << QRect(24, 160, 401, 129) << QString()             << Shown::AboutPage  << true;
        QTest::newRow("Button_About") << u"Button_About"_s << u"Form1"_s     << QRect(368, 392, 75, 25)  << u"关于"_s             << Shown::Always     << true;
        QTest::newRow("Button4")      << u"Button4"_s      << u"Form1"_s     << QRect(280, 392, 75, 25)  << u"退出"_s             << Shown::Always     << true;
        // 427 + 21 = 448, the client height that windowHasAFixedClientAreaAndNoMaximiseBox
        // expects. Changing one means changing the other.
        QTest::newRow("StatusBar1")   << u"StatusBar1"_s   << u"Form1"_s     << QRect(0, 427, 453, 21)   << QString()             << Shown::Always     << false;
        // A child of the window and not of a page, which is why it shows on both pages although
        // its box starts two pixels below the top of PageControl1.
        QTest::newRow("CheckBox1")    << u"CheckBox1"_s    << u"Form1"_s     << QRect(376, 59, 73, 17)   << u"窗口置顶"_s         << Shown::Always     << true;
        QTest::newRow("Button3")      << u"Button3"_s      << u"Form1"_s     << QRect(192, 392, 75, 25)  << u"推荐"_s             << Shown::Always     << true;
        // clang-format on
    }

    void controlTable() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, box);
        QFETCH(QString, text);
        QFETCH(Shown, shown);
        QFETCH(bool, tabStop);

        // isVisible() is false for every child of a window that is not shown, so the visibility
        // checks below would mean nothing without this.
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        auto* control = window_->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        // A property that was never set reads as an invalid QVariant, which does not equal
        // QVariant(0). The check therefore demands that Tag exists and is zero.
        QCOMPARE(control->property("Tag"), QVariant(0));
        // The banner is excluded by name because its size is fixed by the table, while a text
        // label's size follows the font in use.
        if (qobject_cast<QLabel*>(control) && name != u"Image1"_s) {
            QCOMPARE(control->pos(), box.topLeft());
            QCOMPARE(control->size(), control->sizeHint());
        } else {
            QCOMPARE(control->geometry(), box);
        }
        QCOMPARE(TextOf(control), text);
        // Tests the one bit, so a policy that also accepts clicks or the wheel still counts as a
        // tab stop.
        QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), tabStop);

        // Checked on the first page, on the second and on the first again. Label4 must read
        // hidden, shown, hidden; the way back catches a control that a page change leaves in the
        // wrong state.
        QCOMPARE(control->isVisible(), shown == Shown::Always || shown == Shown::CipherPage);
        Find<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(1);
        QCOMPARE(control->isVisible(), shown == Shown::Always || shown == Shown::AboutPage);
        Find<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);
        QCOMPARE(control->isVisible(), shown == Shown::Always || shown == Shown::CipherPage);
    }

    void pagesInOrderWithTheCipherPageShown() {
        QTabWidget& pages = *Find<QTabWidget>(u"PageControl1"_s);
        QCOMPARE(pages.count(), 2);
        // The order matters beyond this test: controlTable and tabCycle choose pages by index, 0
        // for TabSheet1 and 1 for TabSheet2.
        QCOMPARE(pages.widget(0), Find<QWidget>(u"TabSheet1"_s));
        QCOMPARE(pages.widget(1), Find<QWidget>(u"TabSheet2"_s));
        QCOMPARE(pages.tabText(0), u"聊天信息 加密/解密"_s);
        QCOMPARE(pages.tabText(1), u"关于我们"_s);
        QCOMPARE(pages.tabPosition(), QTabWidget::North);
        QVERIFY(pages.tabIcon(0).isNull() && pages.tabIcon(1).isNull());
        QCOMPARE(pages.currentIndex(), 0);
    }

    // The boxes count from the page area's corner; the page area left by this style's tab row
    // and frame must hold every one of them whole.
    void pageAreaHoldsEveryPageControl() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        for (QWidget* page : {Find<QWidget>(u"TabSheet1"_s), Find<QWidget>(u"TabSheet2"_s)}) {
            // The page is made current first because the tab widget's stack lays out only the page
            // it shows; the other one could still have a stale size.
            Find<QTabWidget>(u"PageControl1"_s)->setCurrentWidget(page);
            const QRect area = page->rect();
            QVERIFY2(page->mapTo(window_.get(), QPoint(0, 0)).y() >=
                         Find<QTabWidget>(u"PageControl1"_s)->geometry().top() +
                             Find<QTabWidget>(u"PageControl1"_s)->tabBar()->height(),
                     "the page area begins below the tab row");
            // Only direct children have their geometry in the page's coordinates. The views inside
            // a text area count from the area and would be measured against the wrong rectangle.
            const auto children = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            // Without this, a page that had lost its controls would pass, the loop having nothing
            // to check.
            QVERIFY(!children.isEmpty());
            for (const QWidget* child : children) {
                // On TabSheet1 the furthest edges are 388 + 57 = 445 across and 165 + 129 = 294
                // down. PageControl1 is 453 by 329, so the style's tab row and frame may take at
                // most 35 pixels of the height.
                QVERIFY2(area.contains(child->geometry()),
                         qPrintable(child->objectName() + u" lies outside its page"_s));
            }
        }
    }

    // No label and no picture overlaps another control of its parent.
    void labelsAndPictureOverlapNothing() {
        for (QWidget* parent : {static_cast<QWidget*>(window_.get()), Find<QWidget>(u"TabSheet1"_s),
                                Find<QWidget>(u"TabSheet2"_s)}) {
            // Siblings share one coordinate system, so their rectangles can be intersected without
            // mapping.
            const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (const QWidget* label : children) {
                if (!qobject_cast<const QLabel*>(label)) continue;
                for (const QWidget* other : children) {
                    // isHidden() and not !isVisible(): the window is not shown in this test, so
                    // nothing is visible, yet only a control hidden on its own account, such as
                    // Memo_TuiJian, should be skipped.
                    if (other == label || other->isHidden()) continue;
                    QVERIFY2(
                        !label->geometry().intersects(other->geometry()),
                        qPrintable(label->objectName() + u" overlaps "_s + other->objectName()));
                }
            }
        }
    }

    // The check box sits on the tab row, right of the two tabs, and above the page control.
    void checkBoxLiesOverTheRightEndOfTheTabRow() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        const QTabBar* tabRow = Find<QTabWidget>(u"PageControl1"_s)->tabBar();
        // The tab bar lies inside the page control and the check box directly in the window, so
        // the row is mapped to window coordinates before the two are compared.
        const QRect tabRowInWindow(tabRow->mapTo(window_.get(), QPoint(0, 0)), tabRow->size());
        const QRect box = Find<QCheckBox>(u"CheckBox1"_s)->geometry();
        // Asks for vertical overlap only. QRect::bottom() is the last row inside, so the box
        // covers rows 59 to 75 (59 + 17 - 1).
        QVERIFY(box.top() < tabRowInWindow.bottom());
        QVERIFY(box.bottom() >= tabRowInWindow.top());
        // tabRect() counts from the tab bar's own corner, hence the shift. Index 1 is the last
        // tab, as there are two.
        const QRect lastTab = tabRow->tabRect(1).translated(tabRowInWindow.topLeft());
        QVERIFY2(lastTab.right() < box.left(),
                 qPrintable(u"last tab ends at %1, check box starts at %2"_s.arg(lastTab.right())
                                .arg(box.left())));
        // childAt() returns the topmost widget at a point, here (412, 67), so this proves the
        // stacking order: with the page control raised above the check box, the tab bar or page
        // control would be found instead.
        const QWidget* onTop = window_->childAt(box.center());
        QVERIFY(onTop == Find<QCheckBox>(u"CheckBox1"_s) ||
                Find<QCheckBox>(u"CheckBox1"_s)->isAncestorOf(onTop));
    }

    void windowHasAFixedClientAreaAndNoMaximiseBox() {
        // Equal minimum and maximum sizes are what keep the user from resizing the window; the
        // flags below only govern the title bar.
        QCOMPARE(window_->size(), QSize(453, 448));
        QCOMPARE(window_->minimumSize(), QSize(453, 448));
        QCOMPARE(window_->maximumSize(), QSize(453, 448));
        const Qt::WindowFlags flags = window_->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(Find<QStatusBar>(u"StatusBar1"_s)->isSizeGripEnabled() == false);
    }

    void captionCarriesTheVersionFromCreationOn() {
        QCOMPARE(window_->windowTitle(), u"Quillmere "_s + Version);
        // The caption is not tied to the field: typing another version there must leave the title
        // as it was.
        Find<QLineEdit>(u"Edit_Ver"_s)->setText(u"2.0"_s);
        QCOMPARE(window_->windowTitle(), u"Quillmere "_s + Version);
    }

    void placedAtTheCentreOfTheDesktop() {
        // virtualSize() spans all screens of the virtual desktop, so with several monitors the
        // centre is that of the whole, not of the primary screen.
        const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
        // 461 by 475 is 8 and 27 more than the client area. On a desktop of 800 by 800 the corner
        // falls at (169, 162), halves rounded down; on one smaller than the window qMax holds it
        // at 0.
        const QPoint expected(qMax(0, (desktop.width() - 461) / 2),
                              qMax(0, (desktop.height() - 475) / 2));
        QCOMPARE(window_->pos(), expected);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Checked again because showing a window gives the platform a chance to place it
        // elsewhere.
        QCOMPARE(window_->pos(), expected);
    }

    void initialState() {
        QCOMPARE(Find<QTabWidget>(u"PageControl1"_s)->currentWidget(),
                 Find<QWidget>(u"TabSheet1"_s));
        QVERIFY(Find<TextArea>(u"Memo_A"_s)->toPlainText().isEmpty());
        QCOMPARE(Find<TextArea>(u"Memo_B"_s)->toPlainText(), u"请输入预加密的信息.\n"_s);
        // controlTable holds the same field against a literal, so a new default key has to be
        // entered there as well.
        QCOMPARE(Find<QLineEdit>(u"Edit_Pass"_s)->text(), QString::fromUtf8(Settings::DefaultKey));
        QVERIFY(!Find<QCheckBox>(u"CheckBox1"_s)->isChecked());
        QVERIFY(Find<QLabel>(u"StatusPanel"_s)->text().isEmpty());
    }

    void fontsAreSongForTheWindowAndSystemForTheStatusBar() {
        const QFont font = window_->font();
        // The first family is the one asked for, and the later ones are fallbacks tried in order
        // where it is not installed.
        QCOMPARE(font.families().value(0), u"宋体"_s);
        QVERIFY(font.families().contains(u"AR PL UMing CN"_s));
        QCOMPARE(font.pixelSize(), 12);
        // QFontInfo tells which font is really used, so the comparison below also works on a
        // machine that has to fall back to another family.
        const QFontInfo drawn(font);
        // Every control draws in it, the tab row and the hidden page's included, also after the
        // skin has been applied by an earlier window.
        TForm1 second;
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        // The list mixes both pages, the tab row and both views inside a text area, places where a
        // font set on the window could fail to arrive. The casts give the braces one element type.
        for (const QWidget* control :
             {static_cast<QWidget*>(second.Label9), static_cast<QWidget*>(second.Memo_B),
              static_cast<QWidget*>(second.Button2), static_cast<QWidget*>(second.CheckBox1),
              static_cast<QWidget*>(second.PageControl1->tabBar()),
              static_cast<QWidget*>(second.Label4), static_cast<QWidget*>(second.Memo1),
              static_cast<QWidget*>(second.Button_About),
              static_cast<QWidget*>(second.Memo_A->findChild<QPlainTextEdit*>()),
              static_cast<QWidget*>(second.Memo_A->findChild<LongTextView*>())}) {
            const QFontInfo used(control->font());
            // The class name serves as the message because the inner views of a text area have no
            // object name.
            QVERIFY2(used.family() == drawn.family(), control->metaObject()->className());
            QCOMPARE(used.pixelSize(), 12);
        }
        // The status panel is the exception: it must follow the desktop's general font, compared
        // in points, and not the window's 12 pixels.
        const QFontInfo system(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        QCOMPARE(QFontInfo(second.StatusPanel->font()).family(), system.family());
        QCOMPARE(QFontInfo(second.StatusPanel->font()).pointSizeF(), system.pointSizeF());
    }

    void statusPanelSpansTheWholeBar() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        const QRect panel = Find<QLabel>(u"StatusPanel"_s)->geometry();
        const int barWidth = Find<QStatusBar>(u"StatusBar1"_s)->width();
        // Allows four pixels at either end. In a bar 453 wide the last column is 452, so the panel
        // must start at 4 or before and reach at least 448.
        QVERIFY2(panel.left() <= 4 && panel.right() >= barWidth - 5,
                 qPrintable(u"panel from %1 to %2 in a bar %3 wide"_s.arg(panel.left())
                                .arg(panel.right())
                                .arg(barWidth)));
    }

    void bannerIsDrawnAtItsOwnSizeFromTheCorner() {
        const QPixmap banner = Find<QLabel>(u"Image1"_s)->pixmap();
        QCOMPARE(banner.size(), QSize(453, 57));
        // Scaling would stretch a picture of any size to the label and make its own size
        // irrelevant. Without it, the picture has to match the 453 by 57 box exactly.
        QVERIFY(!Find<QLabel>(u"Image1"_s)->hasScaledContents());
        // A label centres its content vertically unless told otherwise, so the top alignment must
        // have been set.
        QCOMPARE(Find<QLabel>(u"Image1"_s)->alignment(), Qt::AlignLeft | Qt::AlignTop);
    }

    // Labels and the banner keep the arrow: nothing marks the clickable ones.
    void labelsKeepTheArrowCursor() {
        // The search is recursive and takes in the hidden page, the banner and the status panel. A
        // widget without a cursor of its own reports its parent's, so one set on the window or a
        // page would be caught too.
        for (const QLabel* label : window_->findChildren<QLabel*>()) {
            QCOMPARE(label->cursor().shape(), Qt::ArrowCursor);
        }
    }

    void textAreasWrapScrollVerticallyAndLeaveTabToFocus() {
        for (const QString& name : {u"Memo_A"_s, u"Memo_B"_s, u"Memo_TuiJian"_s, u"Memo1"_s}) {
            const auto* editor = Find<TextArea>(name)->findChild<QPlainTextEdit*>();
            const auto* longView = Find<TextArea>(name)->findChild<LongTextView*>();
            // Each text area holds two views, an ordinary editor and a view for long text. Both
            // must look alike to the user, so both are examined.
            QVERIFY(editor != nullptr && longView != nullptr);
            QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            // Cipher text is one run of hex digits without a word boundary. It has to break
            // anywhere, because there is no horizontal scroll bar to reach the rest of a line.
            QCOMPARE(editor->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
            // Otherwise Tab would type a tab character and the cycle in tabCycle would stop at the
            // first text area.
            QVERIFY(editor->tabChangesFocus());
            QVERIFY(!editor->isReadOnly());
            for (const QAbstractScrollArea* view :
                 {static_cast<const QAbstractScrollArea*>(editor),
                  static_cast<const QAbstractScrollArea*>(longView)}) {
                QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
                QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            }
        }
    }

    void keyFieldIsMaskedAndVersionFieldIsPlain() {
        // Masking changes only what is drawn; text() still returns the real key, which is how
        // initialState can compare it.
        QCOMPARE(Find<QLineEdit>(u"Edit_Pass"_s)->echoMode(), QLineEdit::Password);
        QCOMPARE(Find<QLineEdit>(u"Edit_Ver"_s)->echoMode(), QLineEdit::Normal);
        QVERIFY(!Find<QLineEdit>(u"Edit_Pass"_s)->isReadOnly());
        QVERIFY(!Find<QLineEdit>(u"Edit_Ver"_s)->isReadOnly());
    }

    void noButtonIsDefault() {
        const auto buttons = window_->findChildren<QPushButton*>();
        // Button1 to Button10 and Button_About; the check box is not a QPushButton. A new button
        // has to raise this number.
        QCOMPARE(buttons.size(), 11);
        for (const QPushButton* button : buttons) {
            // Both are asked because an auto-default button becomes the default as soon as it
            // takes the focus in a dialog.
            QVERIFY2(!button->isDefault() && !button->autoDefault(),
                     qPrintable(button->objectName()));
        }
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Encrypting writes to Memo_A, so an unchanged text shows that Enter did not set off
        // Button2.
        const QString before = Find<TextArea>(u"Memo_A"_s)->toPlainText();
        QTest::keyClick(window_.get(), Qt::Key_Return);
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        QCOMPARE(Find<TextArea>(u"Memo_A"_s)->toPlainText(), before);
        // Escape must not dismiss the window, as it would a QDialog by default, nor may either key
        // reach the exit button.
        QVERIFY(window_->isVisible());
    }

    void firstFocusIsOnThePageControl() {
        ShowActive();
        // The focus really sits on the tab bar; FocusedName reports it under the page control's
        // name.
        QCOMPARE(FocusedName(*window_), u"PageControl1"_s);
    }

    void tabCycle_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("cycle");
        // Sixteen stops, in tab order and not in the order on the screen. The last four belong to
        // the window and close the cycle on either page.
        QTest::newRow("cipher page")
            << 0 << QStringList{u"PageControl1"_s, u"Edit_Pass"_s, u"Memo_B"_s,    u"Button1"_s,
                                u"Memo_A"_s,       u"Button2"_s,   u"Button5"_s,   u"Button6"_s,
                                u"Button7"_s,      u"Button8"_s,   u"Button9"_s,   u"Button10"_s,
                                u"Button_About"_s, u"Button4"_s,   u"CheckBox1"_s, u"Button3"_s};
        // The controls of the page not shown drop out, which leaves seven stops.
        QTest::newRow("about page")
            << 1 << QStringList{u"PageControl1"_s, u"Edit_Ver"_s,  u"Memo1"_s,  u"Button_About"_s,
                                u"Button4"_s,      u"CheckBox1"_s, u"Button3"_s};
    }

    // Tab from the tab row runs once round the cycle and comes back to the tab row.
    void tabCycle() {
        QFETCH(int, page);
        QFETCH(QStringList, cycle);
        ShowActive();
        Find<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(page);
        // QTabWidget passes the focus on to its tab bar, so the cycle starts on the tab row. This
        // comes after the page change, which may move the focus.
        Find<QTabWidget>(u"PageControl1"_s)->setFocus(Qt::TabFocusReason);
        QStringList expected = cycle;
        expected << cycle.first();
        // As many presses as there are stops: on the about page 7 presses give 8 names, the last
        // being the first again. A stop too many or too few shifts the list and fails.
        QCOMPARE(TabCycle(cycle.size()), expected);
    }
};

// Creates the QApplication the widgets need, then runs the private slots, those with a _data
// partner once per row. The .moc file comes after the class because the Q_OBJECT class is defined
// in a .cpp.
QTEST_MAIN(Unit1LayoutTest)
#include "Unit1LayoutTest.moc"
