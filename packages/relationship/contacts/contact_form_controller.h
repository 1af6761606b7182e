#pragma once
// The contact form: a new relationship contact (empty or filled from a record that is not yet a
// relationship contact), an existing contact loaded by id, or the member's own profile. It keeps
// the field models, checks them, saves through one of three server paths (create, update, the
// member's profile) and puts the service's per-field errors under their fields.
#include "relationship/view_models/view_items.h"
#include "relationship_domain/entities/contact_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"
#include "ui_kit/view/view_items/edit_text_view_item.h"
#include "ui_kit/widgets/form_kit.h"
#include "ui_kit/widgets/phone_number/phone_number_view_item.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

class Failure;

namespace networking {

class ContactFormController : public BaseGetXController, private FieldTextValidationMixin {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the contact sheet's opener")
  // The text fields of each section ([{keyId, labelKey, hintKey, text, error, enabled, keyboard}]):
  // "main" (names and e-mail, company), "details" (job, website, LinkedIn, birthday), "address".
  Q_PROPERTY(QVariantList mainFields READ mainFields NOTIFY fieldsChanged)
  Q_PROPERTY(QVariantList detailFields READ detailFields NOTIFY fieldsChanged)
  Q_PROPERTY(QVariantList addressFields READ addressFields NOTIFY fieldsChanged)
  Q_PROPERTY(PhoneNumberViewItem* phone READ phone CONSTANT)
  Q_PROPERTY(QVariantList groups READ groups NOTIFY fieldsChanged)
  Q_PROPERTY(QVariantList tags READ tags NOTIFY fieldsChanged)
  Q_PROPERTY(bool profileMode READ profileMode CONSTANT)
  Q_PROPERTY(bool editMode READ editMode NOTIFY modeChanged)
  Q_PROPERTY(bool ready READ ready NOTIFY fieldsChanged)
  // The photo shown: a picked file at once (before its upload ends), else the stored address.
  Q_PROPERTY(QString photoUrl READ photoUrl NOTIFY photoChanged)
  // The member's company logo beside the photo, in profile mode only; shown, never picked.
  Q_PROPERTY(QString companyLogoUrl READ companyLogoUrl NOTIFY photoChanged)
  // The panel with the details and the address: open when the form fills, the member folds it.
  Q_PROPERTY(bool detailsExpanded READ detailsExpanded WRITE setDetailsExpanded NOTIFY
                 detailsExpandedChanged)
  Q_PROPERTY(QString displayName READ displayName NOTIFY displayNameChanged)
public:
  struct Options {
    std::optional<ContactViewItem> contactModel;
    std::optional<qint64> contactId;
    bool editMode = false;
    bool updateProfile = false;
  };
  explicit ContactFormController(Options options, QObject* parent = nullptr);

  QVariantList mainFields() const;
  QVariantList detailFields() const;
  QVariantList addressFields() const;
  PhoneNumberViewItem* phone() const { return phone_; }
  QVariantList groups() const;
  QVariantList tags() const;
  bool profileMode() const { return profileMode_; }
  bool editMode() const { return editMode_; }
  bool ready() const { return ready_; }
  QString photoUrl() const;
  QString companyLogoUrl() const;
  bool detailsExpanded() const { return detailsExpanded_; }
  void setDetailsExpanded(bool expanded);
  QString displayName() const;
  std::optional<qint64> contactId() const { return contactId_; }

  // Fills the form: from the model for a new contact, from the member for the profile, else by
  // loading the contact. Runs again with a new id after the sheet created the contact, which
  // switches the form to editing it.
  Q_INVOKABLE void initItems();
  void reloadAsCreated(qint64 newId);
  Q_INVOKABLE void setText(const QString& keyId, const QString& text);
  // The group picker over the chosen chips.
  Q_INVOKABLE void chooseGroups();
  // The tags field: the tag picker with the chosen tags; its answer replaces them.
  Q_INVOKABLE void chooseTags();
  void setTags(const QVariantList& chips);
  void setGroups(QList<GroupChipViewItem> chips);
  Q_INVOKABLE void setBirthday(const QDate& date);
  // The day picker on the birthday shown (none: no day marked); a picked day becomes the
  // birthday, "clear" empties it, a dismissal changes nothing.
  Q_INVOKABLE void pickBirthday();
  // The phone field's country picker on the current country; a tapped country is only staged,
  // and becomes the field's country when the picker is confirmed.
  Q_INVOKABLE void pickCountry();

  // Whether every field passes; the errors show under their fields.
  bool validateFields();
  // The index of the first section (0 main, 1 the details and address panel) showing an error.
  Q_INVOKABLE int firstErrorSection() const;
  // Checks, then saves. `done` gets the saved contact's id (none for the profile) after a
  // success; after a failure or an invalid form it is not called and the errors show.
  void saveForm(std::function<void(std::optional<qint64>)> done);
  // Puts a failed save's field messages under their fields.
  void validate(const Failure& failure);

  // A photo the picture picker produced (a compressed file) or removed.
  Q_INVOKABLE void onImagePicked(const QString& filePath);
  Q_INVOKABLE void onDeletePicture();
  // A tap on the photo: with none shown the picker opens at once (`pickWanted`); otherwise the
  // menu offers "update" (the picker) and "remove".
  Q_INVOKABLE void tapPicture();

  // The address the service is sent: "work", the field texts, the loaded address's id.
  AddressEntity addressEntity() const;
  // The group ids a save sends: a chip's subgroups when it has any, else the chip itself.
  static QList<qint64> groupIds(const QList<GroupChipViewItem>& chips);

signals:
  void fieldsChanged();
  void displayNameChanged();
  void modeChanged();
  void photoChanged();
  // The photo's file dialog should open.
  void pickWanted();
  void detailsExpandedChanged();
  // The form asks its page to bring the section in view.
  void scrollToSection(int index);

private:
  EditTextViewItem* field(const QString& keyId);
  const EditTextViewItem* field(const QString& keyId) const;
  QString textOf(const QString& keyId) const;
  std::optional<QString> optionalText(const QString& keyId) const;
  QVariantList fieldList(const QStringList& keys) const;
  QList<BaseViewItem*> allItems();
  void addItems(const std::optional<ContactViewItem>& contact);
  std::optional<QString> birthdayText() const;
  void addRelationship(const ContactViewItem& contact,
                       std::function<void(std::optional<qint64>)> done);
  void updateRelationship(const ContactViewItem& contact,
                          std::function<void(std::optional<qint64>)> done);
  void updateMyProfile(std::function<void(std::optional<qint64>)> done);

  std::optional<qint64> contactId_;
  std::optional<ContactViewItem> model_;
  bool editMode_ = false;
  bool profileMode_ = false;
  bool ready_ = false;
  QList<EditTextViewItem> fields_;
  PhoneNumberViewItem* phone_ = nullptr;
  QList<GroupChipViewItem> groups_;
  QList<qint64> tagIds_;
  QStringList tagTitles_;  // beside tagIds_, for the tags field
  std::optional<ContactViewItem> contact_;
  std::optional<QDate> birthday_;
  std::optional<qint64> photoId_;
  std::optional<QString> photoUrl_;
  std::optional<QString> localPhoto_;  // the picked file, shown while and after it uploads
  std::optional<QString> companyLogo_;
  bool detailsExpanded_ = true;
  bool photoRemoved_ = false;
  std::optional<QString> stagedRegion_;
};

}  // namespace networking
