/*
 * Backs a compose pane: typed recipient text turns into address chips, a delayed look-up offers
 * suggestions, and a checked draft goes out through the mail controller. The recipient fields hold
 * raw pointers into the shared draft, so edits land in the draft itself and the fields are rebuilt
 * when the page changes. Typing runs from edited through commit to lookUp, and a single-shot timer
 * then starts the coroutine that fills the menu. A sequence number, raised by look-ups and by
 * hiding the menu, tells whether an answer still counts.
 */
#include "mail/mail_compose_model.h"

#include "common/detached_task.h"
#include "desktop/app_router.h"
#include "mail/mail_format.h"

#include <QPointer>
#include <QRegularExpression>

namespace {
const QRegularExpression& emailPattern() {
  static const QRegularExpression re(QStringLiteral("^[^@\\s,;<>]+@[^@\\s,;<>]+\\.[^@\\s,;<>]+$"),
                                     QRegularExpression::UseUnicodePropertiesOption);
  return re;
}
const QRegularExpression& separators() {
  static const QRegularExpression re(QStringLiteral("[,;\\s]+"),
                                     QRegularExpression::UseUnicodePropertiesOption);
  return re;
}
}  // namespace

MailRecipientField::MailRecipientField(MailComposeModel* pane, QString name,
                                       QList<MailAddressEntity>* list, QString* text)
    : pane_(pane), name_(std::move(name)), list_(list), text_(text) {}

QVariantList MailRecipientField::chips() const {
  QVariantList out;
  for (const auto& a : *list_) out << mailAddressMap(a);
  return out;
}

bool MailRecipientField::add(const MailAddressEntity& address) {
  if (MailDraft::has(*list_, address)) return false;
  list_->append(address);
  return true;
}

bool MailRecipientField::commit(bool keepLast) {
  QStringList pieces = text_->split(separators());
  QString last;
  if (keepLast && !pieces.isEmpty()) last = pieces.takeLast();
  QStringList stay;
  bool added = false;
  for (const QString& piece : pieces) {
    if (piece.isEmpty()) continue;
    if (emailPattern().match(piece).hasMatch()) {
      if (add(MailAddressEntity{piece, QString()})) added = true;
    } else {
      stay << piece;
    }
  }
  // Put back even when empty: "bo " splits into "bo" and "", which join to "bo " again, so the
  // typed space survives.
  if (keepLast) stay << last;
  const QString next = stay.join(QLatin1Char(' '));
  const bool textChanged = next != *text_;
  if (textChanged) *text_ = next;
  if (added) pane_->clearError();
  if (added || textChanged) emit changed();
  return added;
}

void MailRecipientField::edited(const QString& text) {
  if (text != *text_) {
    *text_ = text;
    emit changed();
  }
  if (separators().match(text).hasMatch()) commit(true);
  // Comes after the commit, so the look-up sees just the words still typed; when none are left it
  // hides the menu.
  pane_->lookUp(name_);
}

void MailRecipientField::remove(const QString& email) {
  const qsizetype before = list_->size();
  list_->removeIf([&](const MailAddressEntity& a) { return a.email == email; });
  if (list_->size() != before) emit changed();
}

bool MailRecipientField::removeLast() {
  if (list_->isEmpty()) return false;
  list_->removeLast();
  emit changed();
  return true;
}

MailComposeModel::MailComposeModel(QObject* parent) : QObject(parent) {
  lookUpTimer_.setSingleShot(true);
  lookUpTimer_.setInterval(kLookUpMs);
  // The text is read when the timer fires, not when it was started, so the search uses the latest
  // typing. Raising the sequence here makes an earlier look-up still under way stale.
  connect(&lookUpTimer_, &QTimer::timeout, this, [this] {
    MailRecipientField* f = field(lookUpField_);
    if (!f || !page_) return;
    const quint64 seq = ++lookUpSeq_;
    detachLogged(runLookUp(lookUpField_, f->text().trimmed(), seq), "mail: recipient look-up");
  });
}

MailComposeModel::~MailComposeModel() = default;

void MailComposeModel::setPage(MailPageModel* page) {
  if (page_ == page) return;
  page_ = page;
  bind();
}

void MailComposeModel::bind() {
  // The shared pointer keeps alive the lists and texts that the fields point into. Without a page,
  // controller or draft no fields are made and field() returns null.
  draft_ = page_ && page_->controller() ? page_->controller()->draft : nullptr;
  to_.reset();
  cc_.reset();
  bcc_.reset();
  if (draft_) {
    to_ = std::make_unique<MailRecipientField>(this, QStringLiteral("to"), &draft_->to,
                                               &draft_->toText);
    cc_ = std::make_unique<MailRecipientField>(this, QStringLiteral("cc"), &draft_->cc,
                                               &draft_->ccText);
    bcc_ = std::make_unique<MailRecipientField>(this, QStringLiteral("bcc"), &draft_->bcc,
                                                &draft_->bccText);
    // The Cc flag lives in the draft, but this one belongs to the pane, so it is worked out again
    // for the newly bound draft.
    showBcc_ = !draft_->bcc.isEmpty();
  }
  emit pageChanged();
  emit stateChanged();
}

MailRecipientField* MailComposeModel::field(const QString& name) const {
  if (name == QLatin1String("to")) return to_.get();
  if (name == QLatin1String("cc")) return cc_.get();
  if (name == QLatin1String("bcc")) return bcc_.get();
  return nullptr;
}

QString MailComposeModel::title() const {
  if (!draft_ || !draft_->kind) return QStringLiteral("New message");
  return *draft_->kind == MailReplyKind::forward ? QStringLiteral("Forward")
                                                 : QStringLiteral("Reply");
}

bool MailComposeModel::hasSubjectRow() const {
  return !draft_ || !draft_->kind || *draft_->kind == MailReplyKind::forward;
}

bool MailComposeModel::focusBody() const { return !hasSubjectRow(); }

QString MailComposeModel::from() const {
  const auto self = page_ && page_->controller() ? page_->controller()->me() : std::nullopt;
  if (!self) return {};
  return self->person();
}

void MailComposeModel::setSubject(const QString& text) {
  if (!draft_ || draft_->subject == text) return;
  draft_->subject = text;
  emit stateChanged();
}

void MailComposeModel::setBody(const QString& text) {
  if (!draft_ || draft_->body == text) return;
  draft_->body = text;
  emit stateChanged();
}

void MailComposeModel::openCc() {
  if (!draft_) return;
  draft_->showCc = true;
  emit stateChanged();
}

void MailComposeModel::openBcc() {
  if (!draft_) return;
  showBcc_ = true;
  emit stateChanged();
}

QVariantList MailComposeModel::suggestions() const {
  QVariantList out;
  for (const auto& a : suggestions_) out << mailAddressMap(a);
  return out;
}

void MailComposeModel::clearError() {
  if (error_.isEmpty()) return;
  error_.clear();
  emit stateChanged();
}

bool MailComposeModel::key(const QString& name, int key, bool selectionAtStart) {
  MailRecipientField* f = field(name);
  if (!f) return false;
  const bool menuOpen = suggestFor_ == name && !suggestions_.isEmpty();
  const int n = int(suggestions_.size());
  if (menuOpen && (key == Qt::Key_Down || key == Qt::Key_Up)) {
    // The added n keeps the index from going negative: with three rows, Up from row 0 gives -1,
    // then 2, the last row; Down from row 2 gives 3, then 0.
    highlight_ = ((highlight_ + (key == Qt::Key_Down ? 1 : -1)) % n + n) % n;
    emit suggestionsChanged();
    return true;
  }
  if (menuOpen && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    pick(highlight_);
    return true;
  }
  if (menuOpen && key == Qt::Key_Escape) {
    hideSuggestions();
    return true;
  }
  if (key == Qt::Key_Backspace && selectionAtStart && !f->addresses().isEmpty()) {
    f->removeLast();
    return true;
  }
  return false;
}

void MailComposeModel::submitted(const QString& name) {
  if (MailRecipientField* f = field(name)) f->commit();
}

void MailComposeModel::focusGained(const QString& name) { focused_ = name; }

void MailComposeModel::focusLost(const QString& name) {
  // Another input may have reported its focus already, so the name is cleared only while it is
  // still this one.
  if (focused_ == name) focused_.clear();
  if (MailRecipientField* f = field(name)) f->commit();
  if (suggestFor_ == name) hideSuggestions();
}

void MailComposeModel::lookUp(const QString& name) {
  lookUpTimer_.stop();
  MailRecipientField* f = field(name);
  if (!f || f->text().trimmed().isEmpty()) {
    hideSuggestions();
    return;
  }
  lookUpField_ = name;
  lookUpTimer_.start();
}

QCoro::Task<void> MailComposeModel::runLookUp(QString name, QString query, quint64 seq) {
  QPointer<MailComposeModel> self(this);
  QPointer<MailPageModel> page = page_;
  if (!page || !draft_) co_return;
  QList<MailAddressEntity> leaveOut = draft_->to + draft_->cc + draft_->bcc;
  auto task = page->controller()->suggestRecipients(query, leaveOut);
  const QList<MailAddressEntity> answer = co_await std::move(task);
  // The answer is dropped if the pane is gone, a newer look-up or a hide came in between, or the
  // focus has moved. The pane test must come first, as the others read its members.
  if (!self || seq != lookUpSeq_ || focused_ != name) co_return;
  if (answer.isEmpty()) {
    hideSuggestions();
    co_return;
  }
  suggestFor_ = name;
  suggestions_ = answer;
  highlight_ = 0;
  emit suggestionsChanged();
}

void MailComposeModel::hideSuggestions() {
  lookUpTimer_.stop();
  // Raised before the early return, so that a look-up still waiting for its answer cannot open the
  // menu after it was hidden.
  ++lookUpSeq_;
  if (suggestFor_.isEmpty() && suggestions_.isEmpty()) return;
  suggestFor_.clear();
  suggestions_.clear();
  emit suggestionsChanged();
}

void MailComposeModel::hover(int index) {
  if (index < 0 || index >= suggestions_.size() || index == highlight_) return;
  highlight_ = index;
  emit suggestionsChanged();
}

void MailComposeModel::pick(int index) {
  MailRecipientField* f = field(suggestFor_);
  if (!f || index < 0 || index >= suggestions_.size()) return;
  // Clearing the text below runs lookUp, which hides the menu and empties both suggestFor_ and the
  // list. The name is therefore copied, and the chosen address added, before that.
  const QString name = suggestFor_;
  if (f->add(suggestions_[index])) clearError();
  f->edited(QString());
  hideSuggestions();
  emit f->changed();
  emit focusRequested(name);
}

void MailComposeModel::send() {
  if (!draft_ || sending_) return;
  to_->commit();
  cc_->commit();
  bcc_->commit();
  // The commits have taken addresses and duplicates out of the texts, so whatever is left is not
  // an address. "bob" left in Cc stops the send; the first such row, in the order To, Cc, Bcc, is
  // the one reported.
  for (MailRecipientField* f : {to_.get(), cc_.get(), bcc_.get()}) {
    const QString rest = f->text().trimmed();
    if (!rest.isEmpty()) {
      error_ =
          QStringLiteral("\u201c") + rest + QStringLiteral("\u201d isn\u2019t an email address.");
      emit stateChanged();
      return;
    }
  }
  if (draft_->to.isEmpty()) {
    error_ = QStringLiteral("Add at least one recipient.");
    emit stateChanged();
    emit focusRequested(QStringLiteral("to"));
    return;
  }
  sending_ = true;
  error_.clear();
  emit stateChanged();
  detachLogged(runSend(), "mail: send");
}

QCoro::Task<void> MailComposeModel::runSend() {
  QPointer<MailComposeModel> self(this);
  std::shared_ptr<MailDraft> draft = draft_;
  QPointer<MailPageModel> page = page_;
  MailController* controller = page->controller();
  // The quotation joins the outgoing body and not the draft, so a retry after a failed send does
  // not quote the message twice.
  const QString body =
      draft->body + draft->quotation([](const QDateTime& d) { return mailFullDate(d); });
  auto task =
      controller->send(QList<MailAddressEntity>(draft->to), QList<MailAddressEntity>(draft->cc),
                       draft->subject.trimmed(), body, QList<MailAddressEntity>(draft->bcc));
  const bool ok = co_await std::move(task);
  if (!self || !page || draft_ != draft) co_return;
  if (ok) {
    AppRouter::showSnackBar(QStringLiteral("Message sent"));
    sending_ = false;
    // The controller lets go of the draft here, but draft_ still holds it, so the fields' pointers
    // stay valid until the next bind.
    controller->discardCompose();
    emit done();
    co_return;
  }
  sending_ = false;
  error_ = QStringLiteral("Couldn't send. Try again.");
  emit stateChanged();
}

void MailComposeModel::close() {
  if (!page_) return;
  page_->closeCompose();
  emit done();
}

void MailComposeModel::discard() {
  if (!page_) return;
  page_->discardCompose();
  emit done();
}

#include "moc_mail_compose_model.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
