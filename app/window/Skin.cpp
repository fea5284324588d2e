#include "Skin.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QFile>
#include <QList>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace Skin {
namespace {

constexpr char SkinnedProperty[] = "skinned";
constexpr char TagProperty[] = "Tag";
constexpr char MarkerName[] = "SkinMarker";

bool KeepsPlainLook(const QWidget& widget) {
    for (const QWidget* current = &widget; current != nullptr; current = current->parentWidget()) {
        const QVariant tag = current->property(TagProperty);
        if (tag.isValid()) return tag.toInt() == DisableTag;
        if (current->isWindow()) break;
    }
    return false;
}

void Mark(QWidget& widget) {
    widget.setProperty(SkinnedProperty, !KeepsPlainLook(widget));
}

// A widget polished before its Tag changed keeps the rules it matched then, until it is polished
// again.
void Remark(QWidget& control) {
    QList<QWidget*> widgets = control.findChildren<QWidget*>();
    widgets.prepend(&control);
    for (QWidget* widget : widgets) {
        if (!widget->testAttribute(Qt::WA_WState_Polished)) continue;  // marked when polished
        Mark(*widget);
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
        widget->update();
    }
}

// Watches the whole application. QEvent::Polish reaches an application's event filters before
// the widget hands itself to the style, so the mark is in place when the style sheet is matched.
class Marker : public QObject {
public:
    explicit Marker(QObject* parent) : QObject(parent) { setObjectName(MarkerName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->isWidgetType()) {
            QWidget& widget = *static_cast<QWidget*>(watched);
            if (event->type() == QEvent::Polish) Mark(widget);
            if (event->type() == QEvent::DynamicPropertyChange &&
                static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == TagProperty) {
                Remark(widget);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

QString ReadSheet(const char* resource) {
    QFile file(QString::fromUtf8(resource));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace

bool Apply(QApplication& application, const char* resource) {
    QObject* marker = application.findChild<QObject*>(MarkerName, Qt::FindDirectChildrenOnly);
    const QString sheet = ReadSheet(resource);
    if (sheet.isEmpty()) {
        application.setStyleSheet(QString());
        delete marker;  // which also takes it out of the application's event filters
        return false;
    }
    if (marker == nullptr) application.installEventFilter(new Marker(&application));
    // Widgets made before the skin were polished without a mark.
    for (QWidget* widget : QApplication::allWidgets()) Mark(*widget);
    application.setStyleSheet(sheet);
    return true;
}

}  // namespace Skin
