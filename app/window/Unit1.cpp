#include "Unit1.h"

#include "BusyCursor.h"
#include "Clipboard.h"
#include "ExchangeFormat.h"
#include "FixedSize.h"
#include "FixedTexts.h"
#include "MessageBox.h"
#include "Settings.h"
#include "Skin.h"
#include "TextArea.h"
#include "TextExchange.h"
#include "UrlOpener.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

TForm1* Form1 = nullptr;

namespace {

// The window's client area, and its outer size with the frame of the Windows desktop that the
// partners' copies run on; centring on the desktop uses the outer size, so both place the window
// alike.
constexpr QSize ClientSize{453, 448};
constexpr QSize OuterSize{461, 475};

QString QStringOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString PublisherHost() {
    return QString::fromUtf8(Settings::PublisherHost);
}

// The publisher's name and host, as the footer and About show them.
QString PublisherLine() {
    return QString::fromUtf8(Settings::PublisherName) + u' ' + PublisherHost();
}

// "宋体" at a character height of 12 pixels, the face and size the layout's boxes are measured
// for; where that Windows face is missing, the Song (Ming) face of the same design that the
// desktop has.
QFont WindowFont() {
    QFont font;
    font.setFamilies({u"宋体"_s, u"SimSun"_s, u"NSimSun"_s, u"AR PL UMing CN"_s,
                      u"AR PL SungtiL GB"_s, u"Noto Serif CJK SC"_s});
    font.setPixelSize(12);
    return font;
}

QFont SystemFont() {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

QString RecommendText() {
    return u"请下载\"Quillmere\"与我交谈，防止隐私泄密的好工具.\n\n下载页面:http://"_s +
           PublisherHost() + u"/XiaZai/Html_106.asp\n"_s;
}

// The publisher's page for `version`. The version is percent-encoded ('+' included), so that an
// edited version text can change neither the host nor the path; the shipped one reads the same.
QUrl AboutAddress(const QString& version) {
    const QByteArray address = "http://" + QByteArray(Settings::PublisherHost) +
                               "/?qq=" + QUrl::toPercentEncoding(version);
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

// ---- Making controls --------------------------------------------------------------------------
// Each maker gives the control its name, the skin's tag of 0 (none is left out of the skin) and
// the window's font, then its place and text. The font is set on every control because a widget
// does not inherit its parent's font while an application style sheet (the skin) is active.

template <typename Control>
Control* Make(const char* name, QWidget* parent) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setProperty("Tag", 0);
    control->setFont(WindowFont());
    return control;
}

// A label takes the size of its text at the top-left corner given.
QLabel* MakeLabel(const char* name, QWidget* parent, QPoint topLeft, const QString& caption) {
    auto* label = Make<QLabel>(name, parent);
    label->setText(caption);
    label->move(topLeft);
    label->adjustSize();
    return label;
}

// A picture drawn at its own size from the top-left corner, neither stretched nor centred.
QLabel* MakePicture(const char* name, QWidget* parent, QRect box, const QString& resource) {
    auto* picture = Make<QLabel>(name, parent);
    picture->setPixmap(QPixmap(resource));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setGeometry(box);
    return picture;
}

QTabWidget* MakePageControl(const char* name, QWidget* parent, QRect box) {
    auto* pageControl = Make<QTabWidget>(name, parent);
    pageControl->setGeometry(box);
    return pageControl;
}

// A page fills the page control's page area; the boxes of its controls count from its corner.
QWidget* MakePage(const char* name, QTabWidget* pageControl, const QString& tab) {
    auto* page = Make<QWidget>(name, pageControl);
    pageControl->addTab(page, tab);
    return page;
}

QLineEdit* MakeEdit(const char* name, QWidget* parent, QRect box, const QString& text) {
    auto* edit = Make<QLineEdit>(name, parent);
    edit->setText(text);
    edit->setGeometry(box);
    return edit;
}

TextArea* MakeTextArea(const char* name, QWidget* parent, QRect box, const QString& text) {
    auto* area = Make<TextArea>(name, parent);
    area->setPlainText(text);
    area->setGeometry(box);
    return area;
}

// No button is the default one: Enter and Escape press nothing.
QPushButton* MakeButton(const char* name, QWidget* parent, QRect box, const QString& caption) {
    auto* button = Make<QPushButton>(name, parent);
    button->setText(caption);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(box);
    return button;
}

QCheckBox* MakeCheckBox(const char* name, QWidget* parent, QRect box, const QString& caption) {
    auto* checkBox = Make<QCheckBox>(name, parent);
    checkBox->setText(caption);
    checkBox->setGeometry(box);
    return checkBox;
}

// The status bar draws in the system's font and has no size grip: the window has a fixed size.
QStatusBar* MakeStatusBar(const char* name, QWidget* parent, QRect box) {
    auto* statusBar = Make<QStatusBar>(name, parent);
    statusBar->setFont(SystemFont());
    statusBar->setSizeGripEnabled(false);
    statusBar->setGeometry(box);
    return statusBar;
}

// The status bar's one panel, stretched over the bar's whole width.
QLabel* MakeStatusPanel(const char* name, QStatusBar* statusBar) {
    auto* panel = Make<QLabel>(name, statusBar);
    panel->setFont(SystemFont());
    statusBar->addWidget(panel, 1);
    return panel;
}

// Ctrl+Enter, on the main keyboard or the keypad, with the focus anywhere in `area` clicks
// `button`: a person typing a message sends it on without reaching for the mouse.
void ClickOnCtrlEnter(TextArea& area, QPushButton& button) {
    for (const QKeyCombination keys : {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(keys), &area);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &button, &QPushButton::click);
    }
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Quillmere"_s);
    setFont(WindowFont());
    FixedSize::Keep(*this, ClientSize);
    BuildLayout();
    DescribeForScreenReaders();
    // The skin comes in once the controls are made, as they are when the window is loaded; it is
    // the application's, so it draws the message boxes too.
    Skin::Apply(*qApp);

    // Centred on the whole desktop (all monitors), by the outer size, never past its top-left.
    const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
    move(std::max(0, (desktop.width() - OuterSize.width()) / 2),
         std::max(0, (desktop.height() - OuterSize.height()) / 2));

    FormCreate();
}

void TForm1::BuildLayout() {
    const QString host = PublisherHost();

    // The rows run in the order of creation, which is also the Tab order within each parent: Tab
    // goes from the tab row through the shown page's controls, then to the window's own.
    // clang-format off
    //             maker            name            parent        left top  width height  caption or initial text
    Label9       = MakeLabel      ("Label9",       this,         {24, 400},               PublisherLine());
    Image1       = MakePicture    ("Image1",       this,         {0, 0, 453, 57},         u":/banner.jpg"_s);
    PageControl1 = MakePageControl("PageControl1", this,         {0, 57, 453, 329});
    TabSheet1    = MakePage       ("TabSheet1",    PageControl1,                          u"聊天信息 加密/解密"_s);
    Label3       = MakeLabel      ("Label3",       TabSheet1,    {0, 146},                u"密匙密码:"_s);
    Edit_Pass    = MakeEdit       ("Edit_Pass",    TabSheet1,    {56, 142, 121, 20},      QString::fromUtf8(Settings::DefaultKey));
    Memo_B       = MakeTextArea   ("Memo_B",       TabSheet1,    {0, 165, 384, 129},      u"请输入预加密的信息.\n"_s);
    Button1      = MakeButton     ("Button1",      TabSheet1,    {304, 139, 75, 25},      u"解密↓"_s);
    Memo_A       = MakeTextArea   ("Memo_A",       TabSheet1,    {0, 8, 384, 129},        QString());
    Button2      = MakeButton     ("Button2",      TabSheet1,    {224, 139, 75, 25},      u"加密↑"_s);
    Button5      = MakeButton     ("Button5",      TabSheet1,    {388, 72, 57, 25},       u"粘贴"_s);
    Button6      = MakeButton     ("Button6",      TabSheet1,    {388, 40, 57, 25},       u"复制"_s);
    Button7      = MakeButton     ("Button7",      TabSheet1,    {388, 196, 57, 25},      u"复制"_s);
    Button8      = MakeButton     ("Button8",      TabSheet1,    {388, 8, 57, 25},        u"清空"_s);
    Button9      = MakeButton     ("Button9",      TabSheet1,    {388, 164, 57, 25},      u"清空"_s);
    Button10     = MakeButton     ("Button10",     TabSheet1,    {388, 227, 57, 25},      u"粘贴"_s);
    Memo_TuiJian = MakeTextArea   ("Memo_TuiJian", TabSheet1,    {8, 200, 369, 49},       RecommendText());
    TabSheet2    = MakePage       ("TabSheet2",    PageControl1,                          u"关于我们"_s);
    Label4       = MakeLabel      ("Label4",       TabSheet2,    {24, 64},                u"软件版本:"_s);
    Label5       = MakeLabel      ("Label5",       TabSheet2,    {24, 88},                u"官方网站: "_s + host);
    Label6       = MakeLabel      ("Label6",       TabSheet2,    {24, 40},                u"软件名称:Quillmere"_s);
    Label7       = MakeLabel      ("Label7",       TabSheet2,    {24, 112},               u"联系方式:"_s + QString::fromUtf8(Settings::PublisherEmail));
    Label8       = MakeLabel      ("Label8",       TabSheet2,    {24, 136},               u"更新说明:"_s);
    Edit_Ver     = MakeEdit       ("Edit_Ver",     TabSheet2,    {80, 60, 105, 20},       QString::fromLatin1(Settings::Version));
    Memo1        = MakeTextArea   ("Memo1",        TabSheet2,    {24, 160, 401, 129},     QString());
    Button_About = MakeButton     ("Button_About", this,         {368, 392, 75, 25},      u"关于"_s);
    Button4      = MakeButton     ("Button4",      this,         {280, 392, 75, 25},      u"退出"_s);
    StatusBar1   = MakeStatusBar  ("StatusBar1",   this,         {0, 427, 453, 21});
    StatusPanel  = MakeStatusPanel("StatusPanel",  StatusBar1);
    CheckBox1    = MakeCheckBox   ("CheckBox1",    this,         {376, 59, 73, 17},       u"窗口置顶"_s);
    Button3      = MakeButton     ("Button3",      this,         {192, 392, 75, 25},      u"推荐"_s);
    // clang-format on

    // The key field hides what is typed; it is the shared secret.
    Edit_Pass->setEchoMode(QLineEdit::Password);
    Memo_TuiJian->setVisible(false);
    // The check box lies over the right end of the page control's tab row.
    CheckBox1->raise();

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    connect(Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
    connect(Button10, &QPushButton::clicked, this, &TForm1::Button10Click);
    connect(Button_About, &QPushButton::clicked, this, &TForm1::Button_AboutClick);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
    // Each area's Ctrl+Enter runs the action that reads it.
    ClickOnCtrlEnter(*Memo_B, *Button2);
    ClickOnCtrlEnter(*Memo_A, *Button1);
    Button2->setToolTip(u"把下方的明文加密成上方的密文（在明文区按 Ctrl+Enter）"_s);
    Button1->setToolTip(u"把上方的密文解密成下方的明文（在密文区按 Ctrl+Enter）"_s);
    Image1->installEventFilter(this);
    Label9->installEventFilter(this);
}

void TForm1::DescribeForScreenReaders() {
    // clang-format off
    struct Spoken { QWidget* control; QString name; QString description; };
    const Spoken spoken[] = {
        {Image1,       u"Quillmere"_s, u"横幅图片，点击显示发布者信息并打开其网站"_s},
        {Label9,       Label9->text(), u"点击显示发布者信息并打开其网站"_s},
        {Edit_Pass,    u"密匙密码"_s,   u"加密和解密所用的密码，须与对方的相同"_s},
        {Memo_A,       u"密文"_s,       u"加密后的十六进制文本，复制到聊天窗口，或粘贴对方发来的密文"_s},
        {Memo_B,       u"明文"_s,       u"要加密的信息，或解密得到的信息"_s},
        {Button2,      u"加密"_s,       u"把下方的明文加密成上方的密文"_s},
        {Button1,      u"解密"_s,       u"把上方的密文解密成下方的明文"_s},
        {Button8,      u"清空密文"_s,   u"清空上方的密文区"_s},
        {Button6,      u"复制密文"_s,   u"把上方的密文全部复制到剪贴板"_s},
        {Button5,      u"粘贴密文"_s,   u"用剪贴板的文字替换上方的密文"_s},
        {Button9,      u"清空明文"_s,   u"清空下方的明文区"_s},
        {Button7,      u"复制明文"_s,   u"把下方的明文全部复制到剪贴板"_s},
        {Button10,     u"粘贴明文"_s,   u"用剪贴板的文字替换下方的明文"_s},
        {Memo_TuiJian, u"推荐文字"_s,   QString()},
        {Edit_Ver,     u"软件版本"_s,   QString()},
        {Memo1,        u"更新说明"_s,   QString()},
        {Button_About, u"关于"_s,       u"显示发布者信息并打开其网站"_s},
        {Button4,      u"退出"_s,       u"关闭窗口，结束程序"_s},
        {StatusPanel,  u"状态"_s,       QString()},
        {CheckBox1,    u"窗口置顶"_s,   u"让窗口留在其他所有窗口之上"_s},
        {Button3,      u"推荐"_s,       u"把邀请好友使用 Quillmere 的文字复制到剪贴板"_s},
    };
    // clang-format on
    for (const Spoken& entry : spoken) {
        if (auto* area = qobject_cast<TextArea*>(entry.control)) {
            area->setDescription(entry.name, entry.description);
        } else {
            entry.control->setAccessibleName(entry.name);
            entry.control->setAccessibleDescription(entry.description);
        }
    }
}

void TForm1::FormCreate() {
    setWindowTitle(windowTitle() + u' ' + Edit_Ver->text());
}

std::optional<ExchangeFormat::DesKey> TForm1::KeyOfKeyField() {
    const std::string password = Edit_Pass->text().toStdString();
    // The field untrimmed: a key of blanks alone is the all-zero key (the policy table).
    if (ExchangeFormat::KeyVerdictOf(password) == ExchangeFormat::KeyVerdict::Empty) {
        MessageBox::Show(this, QStringOf(FixedTexts::EmptyKey));
        return std::nullopt;
    }
    return ExchangeFormat::KeyOf(password, ExchangeFormat::Encoding::Text);
}

void TForm1::ShowSentence(std::string_view sentence) {
    if (!sentence.empty()) {
        StatusPanel->setText(QStringOf(sentence));
        showsSentence_ = true;
    } else if (showsSentence_) {
        // A sentence about an earlier text would now mislead; a copy's confirmation stays.
        StatusPanel->clear();
        showsSentence_ = false;
    }
}

void TForm1::Button1Click() {
    try {
        const std::optional<ExchangeFormat::DesKey> key = KeyOfKeyField();
        if (!key) return;
        // The window takes no input until the text has been read and worked on; the cursor says so.
        const BusyCursor busy;
        const QString hex = Memo_A->toPlainText();
        if (TextExchange::IsBlank(hex)) return;
        const TextExchange::Decrypted decrypted = TextExchange::Decrypt(hex, *key);
        // What cipher text deciphers to is shown whatever the verdict, which says how far to trust
        // it; text that is no cipher text at all leaves a message typed below as it was.
        if (decrypted.verdict != ExchangeFormat::Verdict::NotHex)
            Memo_B->setPlainText(decrypted.message);
        ShowSentence(ExchangeFormat::VerdictSentence(decrypted.verdict));
    } catch (...) {
        // Dropped without a message; Memo_B keeps whatever it held.
    }
}

void TForm1::Button2Click() {
    try {
        const std::optional<ExchangeFormat::DesKey> key = KeyOfKeyField();
        if (!key) return;
        const BusyCursor busy;
        const QString message = Memo_B->toPlainText();
        if (TextExchange::IsBlank(message)) return;
        // A message the partner's copy could not read whole stays where it is, its fault named.
        if (const auto fault = TextExchange::FirstFault(message)) {
            ShowSentence(ExchangeFormat::MessageFaultSentence(fault->fault));
            return;
        }
        Memo_A->setPlainText(TextExchange::Encrypt(message, *key));
        ShowSentence({});
    } catch (...) {
        // Dropped without a message; Memo_A keeps whatever it held.
    }
}

void TForm1::Button3Click() {
    Memo_TuiJian->selectAll();
    Clipboard::CopySelection(*Memo_TuiJian, Clipboard::Content::Public);
    MessageBox::Show(this, QStringOf(FixedTexts::RecommendCopied));
}

void TForm1::Button4Click() {
    close();
}

void TForm1::Button5Click() {
    Memo_A->clear();
    Clipboard::PasteInto(*Memo_A);
}

void TForm1::CopyArea(TextArea& area, Clipboard::Content content, const QString& status) {
    area.selectAll();
    showsSentence_ = false;
    if (area.isEmpty()) {
        StatusPanel->clear();
        return;
    }
    Clipboard::CopySelection(area, content);
    StatusPanel->setText(status);
}

void TForm1::Button6Click() {
    CopyArea(*Memo_A, Clipboard::Content::Public, QStringOf(FixedTexts::CipherTextCopied));
}

void TForm1::Button7Click() {
    // The message itself: clipboard managers keep it out of their history.
    CopyArea(*Memo_B, Clipboard::Content::Secret, QStringOf(FixedTexts::MessageCopied));
}

void TForm1::Button8Click() {
    Memo_A->clear();
}

void TForm1::Button9Click() {
    Memo_B->clear();
}

void TForm1::Button10Click() {
    Memo_B->clear();
    Clipboard::PasteInto(*Memo_B);
}

void TForm1::Button_AboutClick() {
    MessageBox::Show(this, PublisherLine());
    UrlOpener::Open(AboutAddress(Edit_Ver->text()));
}

void TForm1::Image1Click() {
    Button_About->click();
}

void TForm1::Label9Click() {
    Button_About->click();
}

void TForm1::CheckBox1Click() {
    try {
        // QWidget::setWindowFlags would destroy and re-create the native window, which loses its
        // place, its activation and the focus frame. The widget's flags are kept in step here and
        // the platform window changes its state in place (on X11, _NET_WM_STATE_ABOVE).
        const Qt::WindowFlags flags =
            windowFlags().setFlag(Qt::WindowStaysOnTopHint, CheckBox1->isChecked());
        overrideWindowFlags(flags);
        if (QWindow* window = windowHandle()) window->setFlags(flags);
    } catch (...) {
        // Dropped without a message, like a failure of Encrypt or Decrypt.
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Image1 || watched == Label9) && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QWidget* control = watched == Image1 ? static_cast<QWidget*>(Image1) : Label9;
        // A click is a release of the left button over the control it was pressed on.
        if (mouse->button() == Qt::LeftButton &&
            control->rect().contains(mouse->position().toPoint())) {
            if (control == Image1)
                Image1Click();
            else
                Label9Click();
        }
    }
    return QWidget::eventFilter(watched, event);
}
