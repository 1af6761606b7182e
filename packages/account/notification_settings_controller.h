#pragma once
// The notification settings sheet's controller: the chat application's notification templates,
// each switched on or off by its category's entry in the organisation's disabled categories, and
// the switch that saves the whole map at once, moving back when the save fails.
#include "account_domain/entities/application_entity.h"
#include "notifications_domain/entities/notification_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>
#include <functional>

class NotificationSettingsController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList templates READ templatesForView NOTIFY templatesChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
public:
  // Where the controller finds the member's applications and the notifications use cases.
  struct Services {
    std::function<QList<ApplicationEntity>()> applications;
    ServiceLocator* container = nullptr;
    // The current-user controller's applications and the process's container.
    static Services defaults();
    // What a controller made by QML uses; tests put their own here.
    static Services& current();
  };

  explicit NotificationSettingsController(QObject* parent = nullptr);
  NotificationSettingsController(Services services, QObject* parent);

  const QList<NotificationTemplateEntity>& templates() const { return templates_; }
  QVariantList templatesForView() const;
  bool loading() const { return loading_; }
  const std::optional<QString>& applicationToken() const { return applicationToken_; }

  // Starts the controller and loads the templates and the disabled categories together.
  Q_INVOKABLE void startPage();
  Q_INVOKABLE void closePage() { close(); }
  // Switches the template's category on or off at once and saves; a failed save moves it back.
  Q_INVOKABLE void setEnabled(qint64 templateId, bool enabled);

  // The map saved for the list: per category, in list order, nothing switched off when its
  // template is on, else the template's channels; a later template of a category wins.
  static DisabledCategories disabledCategoriesOf(const QList<NotificationTemplateEntity>& list);

signals:
  void templatesChanged();
  void loadingChanged();

private:
  QCoro::Task<void> load();
  void setLoading(bool loading);
  void replaceEnabled(qint64 templateId, bool enabled);

  Services services_;
  QList<NotificationTemplateEntity> templates_;
  bool loading_ = true;
  std::optional<QString> applicationToken_;
};
