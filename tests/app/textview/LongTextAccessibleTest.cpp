// What a screen reader gets from the long-text view: the text by unit, the caret and selection,
// where characters are on the screen, and word of every edit and caret move.

#include "LongTextAccessible.h"
#include "LongTextView.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QtTest>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Two short paragraphs, the second with a character outside the BMP, then one that wraps.
QString SampleText() {
    // The offsets used below follow from this text: "world" is 6 to 11, the second paragraph
    // starts at 25, the emoji takes the two UTF-16 units 40 and 41, and the run of a's fills 48 to
    // 348. Changing a character here shifts the literal offsets in the tests.
    return u"Hello world. Second one.\nNext paragraph \U0001F600 here\n"_s + QString(300, u'a');
}

// One accessibility event, copied out so that the checks can read it after the handler has
// returned. An insertion leaves `removed` empty, a removal leaves `inserted` empty, and a caret
// move leaves both empty and puts the new caret in `position`.
struct Heard {
    QAccessible::Event type;
    int position;
    QString removed;
    QString inserted;
};

// At file level because Qt's update handler is a plain function pointer, so Listen can carry no
// state of its own.
std::vector<Heard> heard;

// Qt hands accessibility events on only while a screen reader is running, which the offscreen
// platform never starts; this is the switch such a reader turns.
void SetScreenReaderRunning(bool running) {
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(running);
}

// Installed as Qt's update handler. The event's type decides which subclass it is cast to, so each
// case must name the class that belongs to its type.
void Listen(QAccessibleEvent* event) {
    Heard entry{event->type(), -1, {}, {}};
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
        entry = {event->type(), insert->changePosition(), {}, insert->textInserted()};
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
        entry = {event->type(), remove->changePosition(), remove->textRemoved(), {}};
        break;
    }
    case QAccessible::TextUpdated: {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        entry = {event->type(), update->changePosition(), update->textRemoved(),
                 update->textInserted()};
        break;
    }
    case QAccessible::TextCaretMoved:
        entry.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
        break;
    // Other kinds, such as focus changes, are dropped, which leaves `heard` with text edits and
    // caret moves.
    default: return;
    }
    heard.push_back(entry);
}

}  // namespace

// Qt Test runs init and cleanup around each test function and each data row, so a check starts
// from a new view holding the sample text with the caret at 0, whatever the one before it did.
class LongTextAccessibleTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LongTextView> view_;

    // Neither pointer is owned here: Qt keeps the interface and drops it with its widget. Both are
    // good from init until cleanup destroys the view, and the next init fetches them again.
    QAccessibleInterface* accessible_ = nullptr;
    QAccessibleTextInterface* reader_ = nullptr;

private slots:
    // As the start-up does.
    void initTestCase() { LongTextAccessible::Install(); }

    void init() {
        view_ = std::make_unique<LongTextView>();
        view_->resize(384, 129);
        view_->show();
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
        view_->SetText(SampleText(), 0);
        accessible_ = QAccessible::queryAccessibleInterface(view_.get());
        QVERIFY(accessible_);
        reader_ = accessible_->textInterface();
        QVERIFY(reader_);
    }

    void cleanup() { view_.reset(); }

    void isAnEditableMultiLineText() {
        QCOMPARE(accessible_->role(), QAccessible::EditableText);
        QVERIFY(accessible_->state().editable);
        QVERIFY(accessible_->state().multiLine);
        // The count is in UTF-16 units, as in QString: 348, with the emoji counting as two and
        // each line break as one.
        QCOMPARE(reader_->characterCount(), SampleText().size());
        QCOMPARE(reader_->text(6, 11), u"world"_s);
    }

    void readsAndSetsCaretAndSelection() {
        reader_->setCursorPosition(8);
        QCOMPARE(view_->Caret(), 8);
        QCOMPARE(reader_->cursorPosition(), 8);
        QCOMPARE(reader_->selectionCount(), 0);

        // Selection 0 is the one the view has; its end is exclusive, so 6 to 11 gives the five
        // letters of "world".
        reader_->setSelection(0, 6, 11);
        QCOMPARE(view_->SelectedText(), u"world"_s);
        int start = -1, end = -1;
        reader_->selection(0, &start, &end);
        QCOMPARE(start, 6);
        QCOMPARE(end, 11);
        QCOMPARE(reader_->selectionCount(), 1);

        reader_->removeSelection(0);
        QCOMPARE(reader_->selectionCount(), 0);
        QVERIFY(view_->SelectedText().isEmpty());
    }

    // Each row names a unit, an offset, and the units expected at, before and after it. Blanks and
    // punctuation count as words of their own: around "world" the neighbours are " " and ".". A
    // sentence keeps its trailing blank, and a paragraph its line break.
    void readsByUnit_data() {
        QTest::addColumn<int>("boundary");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QString text = SampleText();
        const int emoji = static_cast<int>(text.indexOf(u"\U0001F600"_s));
        QTest::newRow("character")
            << int(QAccessible::CharBoundary) << 1 << u"e"_s << u"H"_s << u"l"_s;
        // Offset 41 is the second half of the pair. The whole emoji must come back, with the
        // blanks at 39 and 42 as its neighbours, not half a character.
        QTest::newRow("surrogate pair")
            << int(QAccessible::CharBoundary) << emoji + 1 << u"\U0001F600"_s << u" "_s << u" "_s;
        QTest::newRow("word") << int(QAccessible::WordBoundary) << 8 << u"world"_s << u" "_s
                              << u"."_s;
        QTest::newRow("first word")
            << int(QAccessible::WordBoundary) << 0 << u"Hello"_s << QString() << u" "_s;
        QTest::newRow("sentence") << int(QAccessible::SentenceBoundary) << 2 << u"Hello world. "_s
                                  << QString() << u"Second one.\n"_s;
        QTest::newRow("paragraph")
            << int(QAccessible::ParagraphBoundary) << 30 << u"Next paragraph \U0001F600 here\n"_s
            << u"Hello world. Second one.\n"_s << QString(300, u'a');
        QTest::newRow("first paragraph")
            << int(QAccessible::ParagraphBoundary) << 0 << u"Hello world. Second one.\n"_s
            << QString() << u"Next paragraph \U0001F600 here\n"_s;
        QTest::newRow("last paragraph at the end")
            << int(QAccessible::ParagraphBoundary) << int(text.size()) << QString(300, u'a')
            << u"Next paragraph \U0001F600 here\n"_s << QString();
        // At the end of the text the units differ: a word there is empty and the run of a's comes
        // before it, while the paragraph row above still gets the last paragraph.
        QTest::newRow("nothing after the end") << int(QAccessible::WordBoundary) << int(text.size())
                                               << QString() << QString(300, u'a') << QString();
        QTest::newRow("whole text")
            << int(QAccessible::NoBoundary) << 5 << text << QString() << QString();
    }

    void readsByUnit() {
        QFETCH(int, boundary);
        QFETCH(int, offset);
        const auto type = static_cast<QAccessible::TextBoundaryType>(boundary);
        // Starting from -2, which is no valid offset, shows up a call that leaves the range unset.
        int start = -2, end = -2;
        const QString at = reader_->textAtOffset(offset, type, &start, &end);
        QTEST(at, "at");
        QCOMPARE(reader_->text(start, end), at);
        // The range must hold the offset, end exclusive. The end of the text is the exception: at
        // 348 the range may end at 348 too, as no character lies there.
        QVERIFY(start <= offset && (offset < end || offset == reader_->characterCount()));

        QTEST(reader_->textBeforeOffset(offset, type, &start, &end), "before");
        // A negative start stands for no such unit, as before the first word, and then there is no
        // range to read back. Otherwise the range must give the same text as the call; repeating
        // the call writes the same values into `start` and `end`, so the order in which the
        // arguments are evaluated does not matter.
        if (start >= 0)
            QCOMPARE(reader_->text(start, end),
                     reader_->textBeforeOffset(offset, type, &start, &end));
        QTEST(reader_->textAfterOffset(offset, type, &start, &end), "after");
    }

    // A line is what the view shows on one row: the wrapped paragraph reads row by row.
    void readsWrappedLines() {
        const WrappedText& lines = view_->Lines();
        const qsizetype wrappedStart = SampleText().indexOf(u'a');
        // `starts` has one entry per row and none for the end of the text, so reading starts[third
        // + 1] below needs a further row to exist.
        QVERIFY(lines.LineCount() >= 5);
        const qsizetype third = lines.LineOf(wrappedStart) + 1;  // the paragraph's second row
        const qsizetype rowStart = lines.starts[third];
        const qsizetype rowEnd = lines.starts[third + 1];
        // A row shorter than 300 shows that the run of a's really wrapped, so that reading a line
        // and reading a paragraph give different answers.
        QVERIFY(rowStart > wrappedStart && rowEnd - rowStart < 300);

        int start = -1, end = -1;
        const QString row = reader_->textAtOffset(static_cast<int>(rowStart + 3),
                                                  QAccessible::LineBoundary, &start, &end);
        QCOMPARE(start, rowStart);
        QCOMPARE(end, rowEnd);
        QCOMPARE(row, QString(rowEnd - rowStart, u'a'));
        // A row's first offset belongs to that row, so the line before it must end exactly there,
        // with no gap or overlap.
        reader_->textBeforeOffset(static_cast<int>(rowStart), QAccessible::LineBoundary, &start,
                                  &end);
        QCOMPARE(end, rowStart);

        // The caret at the end reads the last row.
        reader_->textAtOffset(reader_->characterCount(), QAccessible::LineBoundary, &start, &end);
        QCOMPARE(start, lines.starts.last());
        QCOMPARE(end, reader_->characterCount());
    }

    // The middle of a character's box on the screen is the offset of that character.
    void characterBoxesAndPointsAgree() {
        const QString text = SampleText();
        const qsizetype secondRowOfWrap =
            view_->Lines().starts[view_->Lines().LineOf(text.indexOf(u'a')) + 1];
        // The offsets take in the start of the text, the middle of a row, the emoji, a letter
        // after it, where counting the pair as one unit would be off by one, and a lower row. For
        // the emoji the point must give 40, the first half of the pair.
        for (qsizetype offset : {qsizetype{0}, qsizetype{7}, text.indexOf(u"\U0001F600"_s),
                                 text.indexOf(u"here"_s) + 2, secondRowOfWrap + 5}) {
            const QRect box = reader_->characterRect(static_cast<int>(offset));
            QVERIFY2(box.width() > 0 && box.height() > 0, qPrintable(QString::number(offset)));
            QCOMPARE(reader_->offsetAtPoint(box.center()), offset);
        }
        // Both calls use screen coordinates, hence mapToGlobal. A point outside the view has no
        // character, which is -1.
        QCOMPARE(reader_->offsetAtPoint(view_->mapToGlobal(QPoint(-20, -20))), -1);
    }

    void tellsOfEditsAndCaretMoves() {
        heard.clear();
        SetScreenReaderRunning(true);
        // The reader is switched on first, since Qt passes no events to the handler otherwise. The
        // earlier handler is kept to be put back at the end.
        const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(Listen);
        // Searches from the newest entry back. `heard` is not emptied between steps, so a step
        // that sent nothing would turn up an older event, whose values differ from those expected.
        // With no match, position -99 fails the comparison.
        const auto last = [](QAccessible::Event type) {
            for (auto it = heard.rbegin(); it != heard.rend(); ++it)
                if (it->type == type) return *it;
            return Heard{type, -99, {}, {}};
        };

        view_->setFocus();
        QTest::keyClicks(view_.get(), u"z"_s);
        QCOMPARE(last(QAccessible::TextInserted).inserted, u"z"_s);
        QCOMPARE(last(QAccessible::TextInserted).position, 0);
        QCOMPARE(last(QAccessible::TextCaretMoved).position, 1);

        QTest::keyClick(view_.get(), Qt::Key_Backspace);
        QCOMPARE(last(QAccessible::TextRemoved).removed, u"z"_s);
        QCOMPARE(last(QAccessible::TextCaretMoved).position, 0);

        // Backspace has brought the sample text back, so 6 to 11 is "world" again. Typing over it
        // must come as one update at 6, not as a removal and an insertion.
        view_->SetSelection(6, 11);
        QTest::keyClicks(view_.get(), u"q"_s);
        Heard update = last(QAccessible::TextUpdated);
        QCOMPARE(std::tuple(update.position, update.removed, update.inserted),
                 std::tuple(6, u"world"_s, u"q"_s));

        // Undo is an edit like any other to the reader: the same position, with the removed and
        // inserted texts swapped.
        QTest::keyClick(view_.get(), Qt::Key_Z, Qt::ControlModifier);
        update = last(QAccessible::TextUpdated);
        QCOMPARE(std::tuple(update.position, update.removed, update.inserted),
                 std::tuple(6, u"q"_s, u"world"_s));

        // Replacing the whole text is reported as an update from 0. That the removed text equals
        // the sample also shows that the undo restored it completely.
        view_->SetText(u"new"_s, 0);
        update = last(QAccessible::TextUpdated);
        QCOMPARE(std::tuple(update.position, update.removed, update.inserted),
                 std::tuple(0, SampleText(), u"new"_s));
        QAccessible::installUpdateHandler(previous);
        SetScreenReaderRunning(false);
    }
};

// The view is a widget and needs a QApplication, which this macro's main creates when Qt Widgets
// is linked in. As the Q_OBJECT class sits in a .cpp file, its moc output has to be included after
// it.
QTEST_MAIN(LongTextAccessibleTest)
#include "LongTextAccessibleTest.moc"
