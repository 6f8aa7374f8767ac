#pragma once

#include <QEvent>

class QWidget;

// Posted by a page of the main window when it becomes the active page, so the
// window can put up that page's menu once the activation is complete.
class PageActivatedEvent : public QEvent {
  public:
    explicit PageActivatedEvent(QWidget* page) : QEvent(EventType()), page_(page) {}

    QWidget* Page() const { return page_; }

    static QEvent::Type EventType() {
        static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

  private:
    QWidget* page_;
};
