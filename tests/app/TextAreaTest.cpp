// The text area on texts of any size: it gives back exactly what Qt's editor would, whichever view
// holds the text; the long-text view wraps, edits, undoes, copies and pastes; the area moves a
// text between the views as its paragraphs grow long or short.

#include "LongTextView.h"
#include "TestSupport.h"
#include "TextArea.h"
#include "WrappedText.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A paragraph just long enough to need the long-text view.
QString LongHex() {
    QString hex;
    hex.reserve(LongParagraphLength);
    // The digits repeat every 16 characters, so the text starts with "01"; the editing test relies
    // on that when it selects two characters.
    for (qsizetype i = 0; i < LongParagraphLength; ++i) hex += u"0123456789ABCDEF"_s[i % 16];
    return hex;
}

// What Qt's own editor gives back for `text`.
QString AsQtEditorGivesIt(const QString& text) {
    QPlainTextEdit editor;
    editor.setPlainText(text);
    return editor.toPlainText();
}

// Takes over the menu and deletes it, so the captions are copied out first. Separators have no
// caption worth comparing and are left out.
QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) texts << action->text();
    }
    delete menu;
    return texts;
}

}  // namespace

// Drives one TextArea through setters, keys, mouse and clipboard, and checks both the text it
// returns and which of its two views holds it. init builds and shows a fresh area of fixed size
// before each test and cleanup destroys it; LongView and Editor find its children by type on each
// call. Where the right answer is what Qt would do, a separate QPlainTextEdit supplies it.
// Wrapping and composed text are tested directly on Wrap and on a LongTextView of their own.
class TextAreaTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TextArea> area;

    LongTextView* LongView() const { return area->findChild<LongTextView*>(); }
    QPlainTextEdit* Editor() const { return area->findChild<QPlainTextEdit*>(); }

private slots:
    void init() {
        area = std::make_unique<TextArea>();
        area->resize(384, 129);
        area->show();
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
    }
    void cleanup() { area.reset(); }

    // The rows sit on both sides of the two limits, the length of one paragraph and the length of
    // the whole text, and shownLong names the view expected for each.
    void givesBackWhatQtsEditorGives_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shownLong");
        const QString hex = LongHex();
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("short lines") << u"第一行\r\n第二行\rthird\u2028fourth\u00A0"_s << false;
        QTest::newRow("one paragraph one short of long") << hex.left(hex.size() - 1) << false;
        QTest::newRow("cipher text") << hex << true;
        QTest::newRow("long after short") << u"前言\n"_s + hex + u"\n"_s << true;
        QTest::newRow("CR LF, separators, no-break space")
            << hex + u"\r\nA\rB\u2028C\u2029D\u00A0E\uFDD0F\uFDD1"_s << true;
        // The repeated string is 4 UTF-16 units, so with LargeTextLength a multiple of 4 the
        // copies fill it exactly, and chopped(1) takes the text one unit below it. Its paragraphs
        // are only 3 units long, so the paragraph limit plays no part.
        QTest::newRow("many short lines, one short of large")
            << u"第一行\n"_s.repeated(LargeTextLength / 4).chopped(1) << false;
        QTest::newRow("many short lines, large")
            << u"第一行\n"_s.repeated(LargeTextLength / 4) << true;
        // Each copy is 2 + 1 + 2 = 5 units, so a quarter of LongParagraphLength copies make one
        // paragraph about a quarter over the limit.
        QTest::newRow("surrogate pairs and tabs")
            << u"😀\t𠀀"_s.repeated(LongParagraphLength / 4) << true;
    }

    void givesBackWhatQtsEditorGives() {
        QFETCH(QString, text);
        QFETCH(bool, shownLong);
        area->setPlainText(text);
        QCOMPARE(area->showsLongText(), shownLong);
        QVERIFY(area->toPlainText() == AsQtEditorGivesIt(text));
        area->selectAll();
        QVERIFY(area->selectedText() == AsQtEditorGivesIt(text));
        QCOMPARE(area->isEmpty(), text.isEmpty());
    }

    // PlainTextForm skips Qt's document for texts without the characters it looks for: every
    // other character must come back from a document as it went in.
    void qtChangesNoOtherCharacter() {
        QString others;
        for (char32_t c = 1; c < 0x10000; ++c) {
            const QChar character(static_cast<char16_t>(c));
            // A lone surrogate is half a character and is left out, as is whatever PlainTextForm
            // itself changes. What remains must pass through the document untouched.
            if (character.isSurrogate() || PlainTextForm(QString(character)) != character) continue;
            others += character;
        }
        QTextDocument document;
        document.setPlainText(others);
        QVERIFY(document.toPlainText() == others);
        QCOMPARE(PlainTextForm(u"a\r\nb\u00A0"_s), AsQtEditorGivesIt(u"a\r\nb\u00A0"_s));
    }

    void linesFitTheWidthAndBreakOnlyWhereTheNextCharacterWouldNot() {
        TestSupport::Generator generator = TestSupport::SeededGenerator("TextAreaTest.wrap");
        const char16_t alphabet[] = u"0123456789ABCDEF 中文，\t\n\xD83D\xDE00";
        CharacterWidths widths(QApplication::font(), 80);
        for (int round = 0; round < 200; ++round) {
            QString text;
            // Lengths run from 0 to 399 and widths from 20 to 319, so an empty text can occur too.
            const std::size_t length = generator() % 400;
            for (std::size_t i = 0; i < length; ++i) {
                const std::size_t pick = generator() % 18;
                text += pick == 16 ? u"😀"_s : QString(QChar(alphabet[pick]));
            }
            const double width = 20 + static_cast<double>(generator() % 300);
            const WrappedText lines = Wrap(text, width, widths);
            qsizetype longest = 0;
            for (const QString& paragraph : text.split(u'\n'))
                longest = std::max(longest, paragraph.size());
            QCOMPARE(lines.longestParagraph, longest);
            for (qsizetype line = 0; line < lines.LineCount(); ++line) {
                const qsizetype start = lines.starts[line];
                const qsizetype end = lines.End(text, line);
                // A line that started on a low surrogate would have split a pair.
                QVERIFY(start == 0 || !text[start].isLowSurrogate());
                double x = 0;
                for (qsizetype i = start; i < end;) {
                    int units = 1;
                    // Advance is given the position reached so far and reports in units how far to
                    // step, so a surrogate pair is measured once and not as two halves.
                    x += widths.Advance(text, i, x, units);
                    i += units;
                    // A line may be too wide only when it holds a single character: after the
                    // step, i - units is where that character began, and it must be the line's
                    // start. Without this exception a character wider than the view could stand
                    // nowhere.
                    QVERIFY2(x <= width || i - units == start, qPrintable(text));
                }
                // When the next line starts exactly at this one's end, no line break lies between
                // them, so the width caused the split. The next character must then be one that
                // would not have fitted.
                const bool wrapped = line + 1 < lines.LineCount() && end == lines.starts[line + 1];
                if (wrapped) {
                    int units = 1;
                    QVERIFY2(x + widths.Advance(text, end, x, units) > width, qPrintable(text));
                }
                // A position where the text wraps belongs to the line it starts, not to the one it
                // ends.
                QCOMPARE(lines.LineOf(start), line);
            }
        }
    }

    void editsUndoAndRedoInTheLongView() {
        const QString hex = LongHex();
        area->setPlainText(hex);
        LongTextView* view = LongView();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(view, u"xyz"_s);
        // Leaves "xy" and makes a second undo step, separate from the typing.
        QTest::keyClick(view, Qt::Key_Backspace);
        QCOMPARE(area->toPlainText(), hex + u"xy"_s);
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(area->selectedText(), u"01"_s);
        // Key code 0 with a text is enough to type a character that has no key of its own. It
        // replaces the selected "01".
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, u"你"_s);
        QApplication::sendEvent(view, &typed);
        QCOMPARE(area->toPlainText(), u"你"_s + hex.mid(2) + u"xy"_s);
        // One undo takes back the whole replacement: the typed character goes and "01" returns.
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(area->toPlainText(), hex + u"xy"_s);
        // The first of these brings back the deleted "z", the second removes "xyz" in one go,
        // since the three keys typed in a row form a single step.
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(area->toPlainText(), hex);
        // Redo restores that typing step only, so "z" is there again and the deletion is not
        // repeated.
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(area->toPlainText(), hex + u"xyz"_s);
        QVERIFY(area->showsLongText());
    }

    void copiesCutsAndPastesInTheLongView() {
        const QString hex = LongHex();
        area->setPlainText(u"😀"_s + hex);
        LongTextView* view = LongView();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"😀"_s);  // a pair is one character
        QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(area->toPlainText(), hex);
        QGuiApplication::clipboard()->setText(u"a\r\nb"_s);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        // The paste goes in at the caret, which the cut left at the start. CR LF must arrive as
        // one line break, so "a" now stands alone on the first line, and the double click below
        // can select just that.
        QCOMPARE(area->toPlainText(), AsQtEditorGivesIt(u"a\r\nb"_s) + hex);
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), area->toPlainText());
        // A click puts the caret on the first line; a double click there selects its word.
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(6, 8));
        QCOMPARE(area->selectedText(), QString());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(6, 8));
        QCOMPARE(area->selectedText(), u"a"_s);
    }

    // Deleting below the length hands the text back to Qt's editor, caret and focus included;
    // a paste or a key that makes a paragraph long hands it to the long-text view.
    void movesBetweenTheViews() {
        const QString hex = LongHex();
        area->setPlainText(hex);
        LongView()->setFocus();
        QTest::keyClick(LongView(), Qt::Key_End, Qt::ControlModifier);
        // The text is exactly LongParagraphLength long, so removing one character is enough to
        // change views.
        QTest::keyClick(LongView(), Qt::Key_Backspace);
        QVERIFY(!area->showsLongText());
        QCOMPARE(area->toPlainText(), hex.chopped(1));
        QVERIFY(Editor()->hasFocus());
        QCOMPARE(Editor()->textCursor().position(), hex.size() - 1);

        QTest::keyClick(Editor(), Qt::Key_X);
        // Growing by a typed key may change the view only after the key event has returned, so
        // this check polls.
        QTRY_VERIFY(area->showsLongText());
        QCOMPARE(area->toPlainText(), hex.chopped(1) + u"x"_s);
        QVERIFY(LongView()->hasFocus());

        area->setPlainText(u"ab"_s);
        // Selects "b", which the paste replaces; the caret and selection set through the area must
        // therefore reach the editor.
        area->setSelection(1, 2);
        QGuiApplication::clipboard()->setText(hex);
        Editor()->setFocus();
        QTest::keyClick(Editor(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(area->showsLongText());
        QCOMPARE(area->toPlainText(), u"a"_s + hex);

        area->clear();
        QVERIFY(!area->showsLongText());
        QVERIFY(area->isEmpty());
    }

    void longViewMenuSpeaksAsQtsEditor() {
        area->setPlainText(LongHex());
        const QStringList editorTexts = MenuTexts(Editor()->createStandardContextMenu());
        QStringList longTexts = MenuTexts(area->createStandardContextMenu());
        // Qt puts the shortcut after a tab in the caption; only the part before it is compared.
        for (QString& text : longTexts) text = text.section(u'\t', 0, 0);
        QStringList editorCaptions;
        for (const QString& text : editorTexts) editorCaptions << text.section(u'\t', 0, 0);
        QCOMPARE(longTexts, editorCaptions);
    }

    // The view draws the lines in sight: ink on the first line, and the selection's colour. It
    // keeps sharing the text it was given: drawing and selecting copy none of it.
    void drawsTheTextAndTheSelection() {
        const QString hex = LongHex();
        area->setPlainText(hex);
        const QColor base = LongView()->palette().color(QPalette::Base);
        const QColor highlight = LongView()->palette().color(QPalette::Highlight);
        // Counts exact colour matches, so the blended edges of glyphs count as neither background
        // nor highlight.
        const auto count = [&](const QImage& picture, const QColor& colour) {
            int found = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    found += picture.pixelColor(x, y) == colour;
            return found;
        };
        const QImage plain = LongView()->viewport()->grab().toImage();
        QVERIFY(count(plain, base) < plain.width() * plain.height());
        QCOMPARE(count(plain, highlight), 0);
        area->selectAll();
        const QImage selected = LongView()->viewport()->grab().toImage();
        // A quarter is a loose bound: glyphs, margins and blended edges take their share of the
        // selected area.
        QVERIFY(count(selected, highlight) > selected.width() * selected.height() / 4);
        QTest::mouseDClick(LongView()->viewport(), Qt::LeftButton, {}, QPoint(6, 8));
        // Sharing means both strings still use one buffer. Any step that detached or rebuilt the
        // text would fail here, though the characters were equal.
        QVERIFY(area->toPlainText().isSharedWith(hex));
    }

    // An input method's text being composed stands in the line and pushes the rest aside, as in
    // Qt's editor: composing "WW" after the "a" of "ab" looks like "aWWb" above the underline.
    void composedTextStandsInTheLine() {
        // The picture comes back through a reference because a failing QVERIFY returns without a
        // value, so the lambda must return void.
        const auto draw = [](const QString& text, qsizetype caret, const QString& composed,
                             QImage& picture) {
            LongTextView view;
            view.resize(384, 129);
            view.show();
            // Keyboard focus takes effect only in an active window, so activation is awaited
            // before setFocus.
            view.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&view));
            view.setFocus();
            view.SetText(text, caret);
            QInputMethodEvent compose(composed, {});
            QCoreApplication::sendEvent(&view, &compose);
            picture = view.viewport()->grab().toImage();
        };
        QImage composing, typed;
        draw(u"ab"_s, 1, u"WW"_s, composing);
        // Caret 3 is caret 1 plus the two composed characters, which matches the place after "WW"
        // in the other picture.
        draw(u"aWWb"_s, 3, QString(), typed);
        // The strip ends 2 pixels above the bottom of the first line, counted from a top margin of
        // 4, so the underline stays out of the comparison.
        const int aboveUnderline = 4 + QFontMetrics(LongView()->font()).lineSpacing() - 2;
        QCOMPARE(composing.copy(0, 0, composing.width(), aboveUnderline),
                 typed.copy(0, 0, typed.width(), aboveUnderline));
        // The whole pictures must still differ, which shows that the composed text is marked.
        QVERIFY(composing != typed);
    }

    // A text given while the area is hidden wraps again at the width it is shown with: the first
    // line reaches the right quarter of the view.
    void wrapsAtTheWidthItIsShownWith() {
        TextArea hidden;
        // The text is set before the size on purpose: lines wrapped for an earlier, narrower width
        // would leave the right quarter blank.
        hidden.setPlainText(LongHex());
        hidden.resize(384, 129);
        hidden.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hidden));
        auto* view = hidden.findChild<LongTextView*>();
        const QImage picture = view->viewport()->grab().toImage();
        const QColor base = view->palette().color(QPalette::Base);
        const int lineBottom = QFontMetrics(view->font()).lineSpacing() + 4;
        bool inked = false;
        // Looks at the first line only, and leaves out the last 6 columns so that the view's edge
        // cannot pass for ink.
        for (int y = 4; y < lineBottom; ++y)
            for (int x = picture.width() * 3 / 4; x < picture.width() - 6; ++x)
                inked = inked || picture.pixelColor(x, y) != base;
        QVERIFY(inked);
    }
};

QTEST_MAIN(TextAreaTest)
#include "TextAreaTest.moc"
