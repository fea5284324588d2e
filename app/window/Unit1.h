#pragma once
// The main window: a fixed 453 × 448 client area with the banner, the page control holding the
// cipher page and the About page, the bottom strip of buttons and the status bar. Every control is
// a member under its own name (also its objectName) and carries the skin's "Tag" property; every
// action is one handler, named after its control and event.

#include "Clipboard.h"
#include "ExchangeFormat.h"

#include <QWidget>

#include <optional>
#include <string_view>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class TextArea;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Builds the window with every control in place, applies the skin and runs FormCreate. The
    // window is placed at the centre of the desktop, to be shown by the caller.
    explicit TForm1(QWidget* parent = nullptr);

    // The controls, in the order they are created; a later sibling lies above an earlier one.
    //
    // The names are those of the partners' copies of this window and of their documentation, which
    // the page (web/page.html) takes as its element ids too: a guide written for those copies, a
    // partner reading one aloud over the phone, a screen reader's script and the tests all find
    // each control by the same name. They name a control by its kind and a number (Button2) or by
    // its kind and role (Memo_A), and each handler by its control and event (Button2Click); what
    // the number does not say, the role beside each member does.
    // clang-format off
    QLabel* Label9;             // footer: the publisher's name and host; a click runs About
    QLabel* Image1;             // the banner picture; a click runs About
    QTabWidget* PageControl1;   // the two pages below
    QWidget* TabSheet1;         // page 1, the cipher page
    QLabel* Label3;             // caption of the key field
    QLineEdit* Edit_Pass;       // the key (password), hidden as it is typed
    TextArea* Memo_B;           // the plain text: Encrypt's source, Decrypt's target
    QPushButton* Button1;       // Decrypt: Memo_A into Memo_B
    TextArea* Memo_A;           // the cipher text as hex: Decrypt's source, Encrypt's target
    QPushButton* Button2;       // Encrypt: Memo_B into Memo_A
    QPushButton* Button5;       // paste into Memo_A
    QPushButton* Button6;       // copy Memo_A
    QPushButton* Button7;       // copy Memo_B
    QPushButton* Button8;       // clear Memo_A
    QPushButton* Button9;       // clear Memo_B
    QPushButton* Button10;      // paste into Memo_B
    TextArea* Memo_TuiJian;     // hidden: the invitation Recommend copies
    QWidget* TabSheet2;         // page 2, About
    QLabel* Label4;             // caption of the version
    QLabel* Label5;             // the publisher's web site
    QLabel* Label6;             // the program's name
    QLabel* Label7;             // the publisher's contact address
    QLabel* Label8;             // caption of the release notes
    QLineEdit* Edit_Ver;        // the version, sent with the About address
    TextArea* Memo1;            // the release notes
    QPushButton* Button_About;  // About: the publisher in a message, then the publisher's page
    QPushButton* Button4;       // Exit
    QStatusBar* StatusBar1;     // the status bar
    QLabel* StatusPanel;        // its one panel, as wide as the bar: confirmations and sentences
    QCheckBox* CheckBox1;       // keeps the window above all others while ticked
    QPushButton* Button3;       // Recommend: the invitation to the clipboard
    // clang-format on

public slots:
    // Completes the caption with one blank and the version text; runs once, at creation.
    void FormCreate();

    // Decrypt: Memo_A's cipher text into Memo_B, under the trimmed key; a doubtful cipher text is
    // named in the status bar.
    void Button1Click();
    // Encrypt: Memo_B's text into Memo_A as hex, under the trimmed key; a message with a zero byte
    // or a control character is refused, its fault named in the status bar.
    void Button2Click();
    // Recommend: the hidden recommend text to the clipboard, then a message.
    void Button3Click();
    // Exit: closes the window, which ends the program.
    void Button4Click();
    // Paste into Memo_A, replacing its whole text.
    void Button5Click();
    // Copy the whole of Memo_A, then confirm in the status bar; an empty area copies nothing and
    // clears the status bar instead, so that no success is claimed.
    void Button6Click();
    // Copy the whole of Memo_B, as Button6Click does for Memo_A.
    void Button7Click();
    // Clear Memo_A.
    void Button8Click();
    // Clear Memo_B.
    void Button9Click();
    // Paste into Memo_B, replacing its whole text.
    void Button10Click();
    // About: the publisher's name in a message, then the publisher's page with the version text.
    void Button_AboutClick();
    // The banner does what the About button does.
    void Image1Click();
    // The footer label does what the About button does.
    void Label9Click();
    // Keeps the window above all others while CheckBox1 is ticked.
    void CheckBox1Click();

protected:
    // Turns a left click on the banner or the footer label into Image1Click or Label9Click.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    // Names and descriptions for screen readers, where a caption is missing or not enough (the
    // two columns of clear, copy and paste buttons read alike); no visible text changes.
    void DescribeForScreenReaders();
    // What Encrypt and Decrypt check first: the key of the key field, or nothing when the field
    // is empty, after the message that says so.
    std::optional<ExchangeFormat::DesKey> KeyOfKeyField();
    // Puts a sentence about the text just read (a doubtful verdict of Decrypt, the fault of a
    // message Encrypt refused) in the status bar, or, given none, takes back an earlier one.
    void ShowSentence(std::string_view sentence);
    // Copy: the whole of area to the clipboard as content and status in the status bar, or, when
    // the area is empty, the clipboard left alone and the status bar cleared.
    void CopyArea(TextArea& area, Clipboard::Content content, const QString& status);

    bool showsSentence_ = false;  // the status bar holds a sentence of ShowSentence
};

// The one main window, set by start-up for the life of the event loop.
extern TForm1* Form1;
