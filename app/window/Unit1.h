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

    // The controls, in the order they are created. A later sibling lies above an earlier one.
    QLabel* Label9;
    QLabel* Image1;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QLabel* Label3;
    QLineEdit* Edit_Pass;
    TextArea* Memo_B;
    QPushButton* Button1;
    TextArea* Memo_A;
    QPushButton* Button2;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button9;
    QPushButton* Button10;
    TextArea* Memo_TuiJian;
    QWidget* TabSheet2;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLineEdit* Edit_Ver;
    TextArea* Memo1;
    QPushButton* Button_About;
    QPushButton* Button4;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel;  // the status bar's one panel, as wide as the bar
    QCheckBox* CheckBox1;
    QPushButton* Button3;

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
