#pragma once
// The compose pane's logic: the recipient inputs (chips, commit on separators, Enter, focus loss
// and Send, Backspace), the suggestion menu (a 200 ms look-up whose stale answers are dropped,
// arrows that wrap, Enter and Escape) and sending with its checks. It edits the controller's
// draft in place; the QML pane only lays it out.
#include "mail/mail_page_model.h"

#include <QPointer>
#include <QTimer>

class MailComposeModel;

// One recipient input (To, Cc or Bcc): the draft's list the chips show and its typed text.
class MailRecipientField : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the compose pane")
  Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
  Q_PROPERTY(QString text READ text NOTIFY changed)
  Q_PROPERTY(QString name READ name CONSTANT)
public:
  MailRecipientField(MailComposeModel* pane, QString name, QList<MailAddressEntity>* list,
                     QString* text);
  QVariantList chips() const;
  QString text() const { return *text_; }
  QString name() const { return name_; }
  const QList<MailAddressEntity>& addresses() const { return *list_; }

  // Turns the typed words that are addresses into chips; with `keepLast` the word still being
  // typed stays. Returns whether a chip was added.
  Q_INVOKABLE bool commit(bool keepLast = false);
  // A change of the typed text: committed (keeping the last word) when it holds a separator.
  Q_INVOKABLE void edited(const QString& text);
  Q_INVOKABLE void remove(const QString& email);
  Q_INVOKABLE bool removeLast();
  bool add(const MailAddressEntity& address);

signals:
  void changed();

private:
  MailComposeModel* pane_;
  QString name_;
  QList<MailAddressEntity>* list_;
  QString* text_;
};

class MailComposeModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(MailPageModel* page READ page WRITE setPage NOTIFY pageChanged)
  Q_PROPERTY(bool valid READ valid NOTIFY pageChanged)
  Q_PROPERTY(QString title READ title NOTIFY pageChanged)
  Q_PROPERTY(bool hasSubjectRow READ hasSubjectRow NOTIFY pageChanged)
  Q_PROPERTY(bool focusBody READ focusBody NOTIFY pageChanged)
  Q_PROPERTY(QString from READ from NOTIFY pageChanged)
  Q_PROPERTY(MailRecipientField* to READ to NOTIFY pageChanged)
  Q_PROPERTY(MailRecipientField* cc READ cc NOTIFY pageChanged)
  Q_PROPERTY(MailRecipientField* bcc READ bcc NOTIFY pageChanged)
  Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY stateChanged)
  Q_PROPERTY(QString body READ body WRITE setBody NOTIFY stateChanged)
  Q_PROPERTY(bool showCc READ showCc NOTIFY stateChanged)
  Q_PROPERTY(bool showBcc READ showBcc NOTIFY stateChanged)
  Q_PROPERTY(bool sending READ sending NOTIFY stateChanged)
  Q_PROPERTY(QString error READ error NOTIFY stateChanged)
  Q_PROPERTY(QString suggestFor READ suggestFor NOTIFY suggestionsChanged)
  Q_PROPERTY(QVariantList suggestions READ suggestions NOTIFY suggestionsChanged)
  Q_PROPERTY(int highlight READ highlight NOTIFY suggestionsChanged)
public:
  explicit MailComposeModel(QObject* parent = nullptr);
  ~MailComposeModel() override;

  MailPageModel* page() const { return page_; }
  void setPage(MailPageModel* page);
  bool valid() const { return draft_ != nullptr; }
  QString title() const;
  bool hasSubjectRow() const;
  bool focusBody() const;
  QString from() const;
  MailRecipientField* to() const { return to_.get(); }
  MailRecipientField* cc() const { return cc_.get(); }
  MailRecipientField* bcc() const { return bcc_.get(); }
  QString subject() const { return draft_ ? draft_->subject : QString(); }
  void setSubject(const QString& text);
  QString body() const { return draft_ ? draft_->body : QString(); }
  void setBody(const QString& text);
  bool showCc() const { return draft_ && draft_->showCc; }
  bool showBcc() const { return showBcc_; }
  bool sending() const { return sending_; }
  QString error() const { return error_; }
  QString suggestFor() const { return suggestFor_; }
  QVariantList suggestions() const;
  int highlight() const { return highlight_; }

  Q_INVOKABLE void openCc();
  Q_INVOKABLE void openBcc();
  // A key of a recipient input: true when the pane took it. `selectionAtStart`: both ends of the
  // input's selection are at the start of its text.
  Q_INVOKABLE bool key(const QString& field, int key, bool selectionAtStart);
  // Enter in an input whose menu did not take it.
  Q_INVOKABLE void submitted(const QString& field);
  Q_INVOKABLE void focusGained(const QString& field);
  Q_INVOKABLE void focusLost(const QString& field);
  Q_INVOKABLE void lookUp(const QString& field);
  Q_INVOKABLE void hideSuggestions();
  Q_INVOKABLE void pick(int index);
  Q_INVOKABLE void hover(int index);
  Q_INVOKABLE void send();
  Q_INVOKABLE void close();
  Q_INVOKABLE void discard();

  void clearError();
  MailRecipientField* field(const QString& name) const;
  // The look-up delay (tests shorten nothing: the rule is 200 ms).
  static constexpr int kLookUpMs = 200;

signals:
  void pageChanged();
  void stateChanged();
  void suggestionsChanged();
  // The pane asks its view to give an input the focus ("to", "cc", "bcc", "body").
  void focusRequested(const QString& field);
  // After a successful send, Close and Discard.
  void done();

private:
  QCoro::Task<void> runLookUp(QString field, QString query, quint64 seq);
  QCoro::Task<void> runSend();
  void bind();

  QPointer<MailPageModel> page_;
  std::shared_ptr<MailDraft> draft_;
  std::unique_ptr<MailRecipientField> to_, cc_, bcc_;
  bool showBcc_ = false;
  bool sending_ = false;
  QString error_;
  QString suggestFor_;
  QString focused_;
  QList<MailAddressEntity> suggestions_;
  int highlight_ = 0;
  QTimer lookUpTimer_;
  QString lookUpField_;
  quint64 lookUpSeq_ = 0;
};
