#pragma once
// The contact pickers: every contact (the member's network and the cached address book) in an A-Z
// list with a letter index, or the CRM contacts newest last shown first, with a search on top; a
// tap leads to the relationship of a contact already in the network, to the CRM details of a CRM
// contact with leads, or to the contact form filled with the contact. Also the CRM details sheet's
// controller and the contacts of one CRM lead or opportunity.
#include "relationship/view_models/view_items.h"
#include "ui_kit/controllers/base/base_getx_controller.h"
#include "ui_kit/util/variant_rows_model.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

namespace networking {

// One entry of the A-Z list: the contact and its letter (none for an empty first name, which sorts
// under "A" and draws no letter in its header).
struct ContactSuspensionBean {
  ContactViewItem contact;
  std::optional<QString> tag;
  bool showHeader = false;
  QString indexTag() const { return tag.value_or(QStringLiteral("A")); }
};

// The A-Z entries of `contacts`: those with a phone and a first or last name, tagged by the upper
// case first letter of the first name ("#" for anything but A to Z), sorted, "#" last.
QList<ContactSuspensionBean> azEntries(const QList<ContactViewItem>& contacts);

// Where a tapped picker row leads.
enum class PickerTap { relationship, crmDetails, form };
// A row of the A-Z list: a contact with an owner opens its relationship; a CRM contact with leads
// and an id its CRM details; anything else the form.
PickerTap azRowTap(const ContactViewItem& contact);
// A row of the CRM list: a CRM contact already in the network opens its relationship; one with
// leads its CRM details; anything else the form.
PickerTap crmRowTap(const ContactViewItem& contact);

enum class CrmOptionType { lead, opportunity };

class ContactsPopUpController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool fromCrm READ fromCrm WRITE setFromCrm NOTIFY listChanged)
  Q_PROPERTY(bool searching READ searching NOTIFY listChanged)
  // The rows as drawn: contact maps with "tag", "showHeader" and "actionType" (0 none, 2 CRM).
  Q_PROPERTY(QVariantList rows READ rows NOTIFY listChanged)
  // The letters of the index bar, in list order, each with the row its section starts at.
  Q_PROPERTY(QVariantList letters READ letters NOTIFY listChanged)
  // The same rows keyed by contact, told to the list row by row: a page loaded, a sync or a search
  // answer keeps the list's place and the rows that stay.
  Q_PROPERTY(QAbstractListModel* rowModel READ rowModel CONSTANT)
  // The A-Z list was handed no contact at all (not: every contact was filtered out).
  Q_PROPERTY(bool empty READ empty NOTIFY listChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  // The CRM contacts are being fetched again (what a pull of the CRM list waits for).
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY busyChanged)
public:
  explicit ContactsPopUpController(QObject* parent = nullptr);
  ~ContactsPopUpController() override;

  bool fromCrm() const { return fromCrm_; }
  void setFromCrm(bool fromCrm);
  bool searching() const { return searching_; }
  QVariantList rows() const { return rows_; }
  QVariantList letters() const { return letters_; }
  QAbstractListModel* rowModel() { return &rowModel_; }
  bool empty() const { return empty_; }
  bool busy() const;
  bool refreshing() const;

  // The search field's text after its pause; the search runs over the list this picker shows.
  Q_INVOKABLE void search(const QString& text);
  // The search field's clear: the hits go and the full list returns.
  Q_INVOKABLE void clearSearch();
  Q_INVOKABLE void tapRow(int index);
  // The CRM list pulled down (afresh) or scrolled to its end (the next page, unless searching).
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void loadMore();

signals:
  void listChanged();
  void busyChanged();

private:
  void rebuild();
  QList<ContactViewItem> source() const;

  bool fromCrm_ = false;
  bool searching_ = false;
  bool empty_ = true;
  QList<ContactViewItem> shown_;
  QVariantList rows_;
  QVariantList letters_;
  VariantRowsModel rowModel_;
};

// The CRM details sheet: the contact's leads, and "add to contacts", which closes this sheet and
// the picker under it, then opens the form filled with the contact.
class CrmContactDetailsController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the sheet's opener")
  Q_PROPERTY(QVariantList leads READ leads CONSTANT)
public:
  explicit CrmContactDetailsController(ContactViewItem contact, QObject* parent = nullptr);
  QVariantList leads() const;
  Q_INVOKABLE void addToContacts();
  Q_INVOKABLE void release() { deleteLater(); }

private:
  ContactViewItem contact_;
};

// The contacts of one CRM lead or opportunity, for the related-contacts sheet.
class RelatedContactsController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList contacts READ contactRows NOTIFY contactsChanged)
  Q_PROPERTY(bool loadingState READ loadingState NOTIFY loadingChanged)
public:
  explicit RelatedContactsController(QObject* parent = nullptr);

  const QList<ContactViewItem>& contacts() const { return contacts_; }
  QVariantList contactRows() const;
  // True while "getContacts" is pending.
  bool loadingState() const;

  // `kind` 0 loads the lead's contacts, any other the opportunity's.
  Q_INVOKABLE void initItems(qint64 id, int kind);
  void getLeadContacts(qint64 leadId);
  void getOpportunityContacts(qint64 opportunityId);
  // A row tapped: the form filled with that contact; the sheet stays open.
  Q_INVOKABLE void tapContact(int index);

signals:
  void contactsChanged();
  void loadingChanged();

private:
  template <class Case, class Params>
  void load(Params params);

  QList<ContactViewItem> contacts_;
};

}  // namespace networking
