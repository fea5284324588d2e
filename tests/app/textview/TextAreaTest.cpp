// The text area on texts of any size: it gives back exactly what Qt's editor would, whichever view
// holds the text; the long-text view wraps, edits, undoes, copies and pastes; the area moves a
// text between the views as its paragraphs grow long or short.

#include "LongTextView.h"
#include "TestSupport.h"
#include "TextArea.h"
#include "WrappedText.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Hex digits, one word `length` long.
QString Hex(qsizetype length) {
    QString hex;
    hex.reserve(length);
    for (qsizetype i = 0; i < length; ++i) hex += u"0123456789ABCDEF"_s[i % 16];
    return hex;
}

// A paragraph just long enough to need the long-text view.
QString LongHex() {
    return Hex(LongParagraphLength);
}

// What Qt's own editor gives back for `text`.
QString AsQtEditorGivesIt(const QString& text) {
    QPlainTextEdit editor;
    editor.setPlainText(text);
    return editor.toPlainText();
}

// Where Qt's layout starts each line of `text` at `width`, as the ordinary editor wraps it.
QList<qsizetype> QtLineStarts(const QString& text, const QFont& font, double width) {
    QList<qsizetype> starts;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qsizetype paragraphStart = 0;
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            starts << paragraphStart + line.textStart();
        }
        layout.endLayout();
        paragraphStart += paragraph.size() + 1;
    }
    return starts;
}

// Where each line starts in a Qt editor, every paragraph laid out.
QList<qsizetype> EditorLineStarts(QPlainTextEdit* editor) {
    QList<qsizetype> starts;
    QTextDocument* document = editor->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        document->documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        for (int line = 0; line < layout->lineCount(); ++line)
            starts << block.position() + layout->lineAt(line).textStart();
    }
    return starts;
}

QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) texts << action->text();
    }
    delete menu;
    return texts;
}

}  // namespace

class TextAreaTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TextArea> area_;

    LongTextView* LongView() const { return area_->findChild<LongTextView*>(); }
    QPlainTextEdit* Editor() const { return area_->findChild<QPlainTextEdit*>(); }

private slots:
    void init() {
        area_ = std::make_unique<TextArea>();
        area_->resize(384, 129);
        area_->show();
        QVERIFY(QTest::qWaitForWindowExposed(area_.get()));
    }
    void cleanup() { area_.reset(); }

    void givesBackWhatQtsEditorGives_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shownLong");
        const QString hex = LongHex();
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("short lines") << u"第一行\r\n第二行\rthird\u2028fourth\u00A0"_s << false;
        QTest::newRow("one paragraph one short of long")
            << u"0123456789ABCDE "_s.repeated(LongParagraphLength / 16).chopped(1) << false;
        QTest::newRow("one word one short of long") << Hex(LongWordLength - 1) << false;
        QTest::newRow("a long word") << Hex(LongWordLength) << true;
        QTest::newRow("a long word among short ones")
            << u"短 words "_s + Hex(LongWordLength) + u" 结尾"_s << true;
        QTest::newRow("cipher text") << hex << true;
        QTest::newRow("long after short") << u"前言\n"_s + hex + u"\n"_s << true;
        QTest::newRow("CR LF, separators, no-break space")
            << hex + u"\r\nA\rB\u2028C\u2029D\u00A0E\uFDD0F\uFDD1"_s << true;
        QTest::newRow("many short lines, one short of large")
            << u"第一行\n"_s.repeated(LargeTextLength / 4).chopped(1) << false;
        QTest::newRow("many short lines, large")
            << u"第一行\n"_s.repeated(LargeTextLength / 4) << true;
        QTest::newRow("surrogate pairs and tabs")
            << u"😀\t𠀀"_s.repeated(LongParagraphLength / 4) << true;
    }

    void givesBackWhatQtsEditorGives() {
        QFETCH(QString, text);
        QFETCH(bool, shownLong);
        area_->setPlainText(text);
        QCOMPARE(area_->showsLongText(), shownLong);
        QVERIFY(area_->toPlainText() == AsQtEditorGivesIt(text));
        area_->selectAll();
        QVERIFY(area_->selectedText() == AsQtEditorGivesIt(text));
        QCOMPARE(area_->isEmpty(), text.isEmpty());
    }

    // PlainTextForm skips Qt's document for texts without the characters it looks for: every
    // other character must come back from a document as it went in.
    void qtChangesNoOtherCharacter() {
        QString others;
        for (char32_t c = 1; c < 0x10000; ++c) {
            const QChar character(static_cast<char16_t>(c));
            if (character.isSurrogate() || PlainTextForm(QString(character)) != character) continue;
            others += character;
        }
        QTextDocument document;
        document.setPlainText(others);
        QVERIFY(document.toPlainText() == others);
        QCOMPARE(PlainTextForm(u"a\r\nb\u00A0"_s), AsQtEditorGivesIt(u"a\r\nb\u00A0"_s));
    }

    // The long-text view breaks lines where Qt's layout does for the ordinary editor, over random
    // texts of hex, words, blanks, Chinese, punctuation and characters beyond the BMP. Letters
    // whose ink overhangs their advance ("V", "f") and tabs are left to the table below: where a
    // line ends in one of them next to a change of font, Qt's layout measures it by the other
    // font's glyph, which the long-text view does not copy.
    void longViewBreaksWhereQtsLayoutBreaks() {
        TestSupport::Generator generator = TestSupport::SeededGenerator("TextAreaTest.wrap");
        const QStringList pieces = {u"0"_s, u"7"_s, u"B"_s,  u"E"_s,      u"a"_s,  u"x"_s,  u"y"_s,
                                    u" "_s, u" "_s, u"\n"_s, u"中"_s,     u"文"_s, u"，"_s, u"。"_s,
                                    u"("_s, u"-"_s, u"!"_s,  u"\u3000"_s, u"😀"_s};
        const QFont font = UnshapedFont(QApplication::font());
        CharacterWidths widths(font, 80);
        for (int round = 0; round < 300; ++round) {
            QString text;
            const std::size_t length = generator() % 300;
            for (std::size_t i = 0; i < length; ++i)
                text += pieces[static_cast<qsizetype>(generator() %
                                                      static_cast<std::size_t>(pieces.size()))];
            const double width = 20 + static_cast<double>(generator() % 300);
            const WrappedText lines = Wrap(text, width, widths);
            const QList<qsizetype> expected = QtLineStarts(text, font, width);
            if (lines.starts != expected) qInfo() << "at width" << width << "the text" << text;
            QCOMPARE(lines.starts, expected);
            for (qsizetype line = 0; line < lines.LineCount(); ++line)
                QCOMPARE(lines.LineOf(lines.starts[line]), line);
        }
    }

    void measuresParagraphsAndWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("longestParagraph");
        QTest::addColumn<qsizetype>("longestWord");
        // clang-format off
        QTest::newRow("empty")                      << QString()                  << qsizetype{0} << qsizetype{0};
        QTest::newRow("one word")                   << u"abc"_s                   << qsizetype{3} << qsizetype{3};
        QTest::newRow("words and paragraphs")       << u"ab cd\nefgh ij\r\nk"_s   << qsizetype{7} << qsizetype{4};
        QTest::newRow("Unicode's separators")       << u"abc\u2028de\u2029f"_s    << qsizetype{3} << qsizetype{3};
        QTest::newRow("a no-break space joins")     << u"ab\u00A0cd ef"_s         << qsizetype{8} << qsizetype{5};
        QTest::newRow("an ideographic space parts") << u"中文\u3000中文字"_s      << qsizetype{6} << qsizetype{3};
        QTest::newRow("a tab parts")                << u"ab\tcde"_s               << qsizetype{6} << qsizetype{3};
        // clang-format on
    }

    void measuresParagraphsAndWords() {
        QFETCH(QString, text);
        const Extent extent = MeasureExtent(text);
        QTEST(extent.longestParagraph, "longestParagraph");
        QTEST(extent.longestWord, "longestWord");
    }

    // Words end at every character Qt's layout takes for a blank, and at no other: white space
    // without the no-break spaces.
    void wordsEndAtQtsBlanks() {
        for (char32_t code = 1; code < 0x10000; ++code) {
            const QChar c(static_cast<char16_t>(code));
            if (c.isSurrogate() || c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator)
                continue;
            const bool blank = c.isSpace() && c.decompositionTag() != QChar::NoBreak;
            QCOMPARE(MeasureExtent(u"ab"_s + c + u"c"_s).longestWord, blank ? 2 : 4);
        }
    }

    void bothViewsBreakTheSameLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");        // the area's
        QTest::addColumn<bool>("wordsWhole");  // no line ends inside a word of ASCII letters
        QTest::addColumn<bool>("linesFull");   // the next character would not fit on any line
        QTest::addColumn<bool>("blanksHang");  // no line but the first starts with a blank
        const QString english =
            u"Please bring the report to the meeting at three, and tell everyone who could "
            "not come what we decided about the budget and the timetable."_s;
        const QString mixed =
            u"明天下午请 bring the 文件 to the meeting，我们一起讨论预算和时间表。"
            "Please do not forget the 合同 either, it is needed. 会后请把纪要 send to "
            "everyone who could not come."_s;
        const QString longWord = u"see "_s + u"abcdefghij"_s.repeated(12) + u" done"_s;
        QString hex;
        for (int i = 0; i < 480; ++i) hex += u"0123456789ABCDEF"_s[(i * 7) % 16];
        const QString chinese = u"今天下午三点在老地方见面带上资料"_s.repeated(12);
        const QString blanks = u"word     "_s.repeated(30);
        // clang-format off
        //                                         text      width wordsWhole linesFull blanksHang
        QTest::newRow("English, window's width") << english  << 384 << true  << false << true;
        QTest::newRow("English, narrow")         << english  << 160 << true  << false << true;
        QTest::newRow("English and Chinese")     << mixed    << 384 << true  << false << true;
        QTest::newRow("English and Chinese, narrow") << mixed << 150 << true << false << true;
        QTest::newRow("a word longer than the line") << longWord << 200 << false << false << true;
        QTest::newRow("cipher text")             << hex      << 384 << false << true  << true;
        QTest::newRow("cipher text, narrow")     << hex      << 97  << false << true  << true;
        QTest::newRow("Chinese without blanks")  << chinese  << 384 << true  << true  << true;
        QTest::newRow("blanks at line ends")     << blanks   << 200 << true  << false << true;
        // clang-format on
    }

    void bothViewsBreakTheSameLines() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, wordsWhole);
        QFETCH(bool, linesFull);
        QFETCH(bool, blanksHang);
        area_->resize(width, 400);
        area_->setPlainText(text);
        QVERIFY(!area_->showsLongText());
        const QList<qsizetype> editorStarts = EditorLineStarts(Editor());
        QVERIFY2(editorStarts.size() >= 3, "the text should wrap");

        LongTextView view;
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setFont(Editor()->font());
        view.resize(Editor()->size());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.viewport()->width(), Editor()->viewport()->width());
        view.SetText(text, 0);
        if (view.Lines().starts != editorStarts) qInfo() << view.Lines().starts << editorStarts;
        QCOMPARE(view.Lines().starts, editorStarts);

        const auto isLetter = [&](qsizetype at) {
            return at < text.size() && text[at].unicode() < 128 && text[at].isLetterOrNumber();
        };
        const QTextLayout* layout = Editor()->document()->begin().layout();
        const QFontMetricsF metrics(Editor()->font());
        for (qsizetype line = 1; line < editorStarts.size(); ++line) {
            const qsizetype start = editorStarts[line];
            if (wordsWhole)
                QVERIFY2(!(isLetter(start - 1) && isLetter(start)),
                         qPrintable(text.mid(start - 5, 10)));
            if (blanksHang) QVERIFY(!text[start].isSpace());
            if (linesFull) {
                const qsizetype previous = editorStarts[line - 1];
                const double withNext =
                    metrics.horizontalAdvance(text.mid(previous, start - previous + 1));
                QVERIFY2(withNext > layout->lineAt(static_cast<int>(line - 1)).width(),
                         qPrintable(text.mid(previous, start - previous)));
            }
        }
    }

    void editsUndoAndRedoInTheLongView() {
        const QString hex = LongHex();
        area_->setPlainText(hex);
        LongTextView* view = LongView();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(view, u"xyz"_s);
        QTest::keyClick(view, Qt::Key_Backspace);
        QCOMPARE(area_->toPlainText(), hex + u"xy"_s);
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(area_->selectedText(), u"01"_s);
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, u"你"_s);
        QApplication::sendEvent(view, &typed);
        QCOMPARE(area_->toPlainText(), u"你"_s + hex.mid(2) + u"xy"_s);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(area_->toPlainText(), hex + u"xy"_s);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(area_->toPlainText(), hex);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(area_->toPlainText(), hex + u"xyz"_s);
        QVERIFY(area_->showsLongText());
    }

    void copiesCutsAndPastesInTheLongView() {
        const QString hex = LongHex();
        area_->setPlainText(u"😀"_s + hex);
        LongTextView* view = LongView();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"😀"_s);  // a pair is one character
        QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(area_->toPlainText(), hex);
        QGuiApplication::clipboard()->setText(u"a\r\nb"_s);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(area_->toPlainText(), AsQtEditorGivesIt(u"a\r\nb"_s) + hex);
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), area_->toPlainText());
        // A click puts the caret on the first line; a double click there selects its word.
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(6, 8));
        QCOMPARE(area_->selectedText(), QString());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(6, 8));
        QCOMPARE(area_->selectedText(), u"a"_s);
    }

    // Deleting below the length hands the text back to Qt's editor, caret and focus included;
    // a paste or a key that makes a word long hands it to the long-text view.
    void movesBetweenTheViews() {
        const QString hex = Hex(LongWordLength);
        area_->setPlainText(hex);
        LongView()->setFocus();
        QTest::keyClick(LongView(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(LongView(), Qt::Key_Backspace);
        QVERIFY(!area_->showsLongText());
        QCOMPARE(area_->toPlainText(), hex.chopped(1));
        QVERIFY(Editor()->hasFocus());
        QCOMPARE(Editor()->textCursor().position(), hex.size() - 1);

        QTest::keyClick(Editor(), Qt::Key_X);
        QTRY_VERIFY(area_->showsLongText());
        QCOMPARE(area_->toPlainText(), hex.chopped(1) + u"x"_s);
        QVERIFY(LongView()->hasFocus());

        area_->setPlainText(u"ab"_s);
        area_->setSelection(1, 2);
        QGuiApplication::clipboard()->setText(hex);
        Editor()->setFocus();
        QTest::keyClick(Editor(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(area_->showsLongText());
        QCOMPARE(area_->toPlainText(), u"a"_s + hex);

        area_->clear();
        QVERIFY(!area_->showsLongText());
        QVERIFY(area_->isEmpty());
    }

    void longViewMenuSpeaksAsQtsEditor() {
        area_->setPlainText(LongHex());
        const QStringList editorTexts = MenuTexts(Editor()->createStandardContextMenu());
        QStringList longTexts = MenuTexts(area_->createStandardContextMenu());
        for (QString& text : longTexts) text = text.section(u'\t', 0, 0);
        QStringList editorCaptions;
        for (const QString& text : editorTexts) editorCaptions << text.section(u'\t', 0, 0);
        QCOMPARE(longTexts, editorCaptions);
    }

    // The view draws the lines in sight: ink on the first line, and the selection's colour. It
    // keeps sharing the text it was given: drawing and selecting copy none of it.
    void drawsTheTextAndTheSelection() {
        const QString hex = LongHex();
        area_->setPlainText(hex);
        const QColor base = LongView()->palette().color(QPalette::Base);
        const QColor highlight = LongView()->palette().color(QPalette::Highlight);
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
        area_->selectAll();
        const QImage selected = LongView()->viewport()->grab().toImage();
        QVERIFY(count(selected, highlight) > selected.width() * selected.height() / 4);
        QTest::mouseDClick(LongView()->viewport(), Qt::LeftButton, {}, QPoint(6, 8));
        QVERIFY(area_->toPlainText().isSharedWith(hex));
    }

    // An input method's text being composed stands in the line and pushes the rest aside, as in
    // Qt's editor: composing "WW" after the "a" of "ab" looks like "aWWb" above the underline.
    void composedTextStandsInTheLine() {
        const auto draw = [](const QString& text, qsizetype caret, const QString& composed,
                             QImage& picture) {
            LongTextView view;
            view.resize(384, 129);
            view.show();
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
        draw(u"aWWb"_s, 3, QString(), typed);
        const int aboveUnderline = 4 + QFontMetrics(LongView()->font()).lineSpacing() - 2;
        QCOMPARE(composing.copy(0, 0, composing.width(), aboveUnderline),
                 typed.copy(0, 0, typed.width(), aboveUnderline));
        QVERIFY(composing != typed);
    }

    // A text given while the area is hidden wraps again at the width it is shown with: the first
    // line reaches the right quarter of the view.
    void wrapsAtTheWidthItIsShownWith() {
        TextArea hidden;
        hidden.setPlainText(LongHex());
        hidden.resize(384, 129);
        hidden.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hidden));
        auto* view = hidden.findChild<LongTextView*>();
        const QImage picture = view->viewport()->grab().toImage();
        const QColor base = view->palette().color(QPalette::Base);
        const int lineBottom = QFontMetrics(view->font()).lineSpacing() + 4;
        bool inked = false;
        for (int y = 4; y < lineBottom; ++y)
            for (int x = picture.width() * 3 / 4; x < picture.width() - 6; ++x)
                inked = inked || picture.pixelColor(x, y) != base;
        QVERIFY(inked);
    }
};

QTEST_MAIN(TextAreaTest)
#include "TextAreaTest.moc"
