#pragma once
// The running program as assistive technology sees it: its accessibility tree over AT-SPI. The
// private session's bus names the accessibility bus (org.a11y.Bus); on that bus the registry lists
// the programs that registered, and each element of a program answers for its role, name, state
// and place on the screen. A test finds what to click here by role and by the name a screen
// reader would speak, not by reading pixels. Only elements shown on the screen match, so a page
// covered by the one pushed over it is not picked.
#include <QElapsedTimer>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class AlertRecorder;

// The AT-SPI role names the roads look for, as AccessibleTree reports them.
namespace atspi_role {
inline const QString button = QStringLiteral("push button");
inline const QString checkBox = QStringLiteral("check box");
inline const QString radioButton = QStringLiteral("radio button");
inline const QString dialog = QStringLiteral("dialog");
inline const QString comboBox = QStringLiteral("combo box");
inline const QString textField = QStringLiteral("text");
inline const QString label = QStringLiteral("label");
inline const QString panel = QStringLiteral("panel");
inline const QString frame = QStringLiteral("frame");
inline const QString pageTab = QStringLiteral("page tab");
inline const QString listItem = QStringLiteral("list item");
inline const QString menuItem = QStringLiteral("menu item");
// Qt's name for ATSPI_ROLE_ALERT (a snack bar, say).
inline const QString alert = QStringLiteral("alert message");
}  // namespace atspi_role

class AccessibleTree {
public:
  // AT-SPI's state bits this side reads (the index in the two words GetState answers).
  enum State : quint8 {
    Active = 1,
    Checked = 4,
    Enabled = 8,
    Focused = 12,
    Selected = 23,
    Sensitive = 24,
    Showing = 25,
    Visible = 30,
  };

  struct Element {
    QString service;  // the program's name on the accessibility bus
    QString path;     // the element's object path there
    QString role;     // AT-SPI's role name: "push button", "check box", "text", "label"...
    QString name;
    quint64 states = 0;
    QRect extents;  // on the screen

    bool has(State state) const { return (states >> state) & 1U; }
    QPoint centre() const { return extents.center(); }
    // The box of a check-box row, at its start on the first line, where a person ticks it: the
    // text beside it may hold links, which a click on the row's centre can land on.
    QPoint box() const { return extents.topLeft() + QPoint(10, 10); }
  };

  // `sessionBusAddress`: the private session's bus (DesktopSession::sessionBusAddress()); a new
  // start of the program is a new session, so it needs a tree of its own.
  // `application`: the program's name in the registry.
  explicit AccessibleTree(QString sessionBusAddress, QString application = QStringLiteral("Tarvo"));
  ~AccessibleTree();
  AccessibleTree(const AccessibleTree&) = delete;
  AccessibleTree& operator=(const AccessibleTree&) = delete;

  // Whether the program is on the accessibility bus now (it registers a moment after it starts).
  bool hasApplication();

  // The shown elements with this role and name as the tree holds them now, from the top of the
  // tree down; an empty `name` matches any name.
  QList<Element> findAll(const QString& role, const QString& name = {});
  std::optional<Element> find(const QString& role, const QString& name = {});
  // Spins the event loop until `find` finds one that has settled on the screen (a second look at
  // it a moment later finds it still shown in about the same place; a page sliding in moves it
  // further); nothing on time-out.
  std::optional<Element> waitFor(const QString& role, const QString& name, int timeoutMs = 30000);
  // Spins the event loop until an element `find` or `findAll` gave has settled on the screen as
  // waitFor's has, and gives it as it is then; nothing when it is no longer shown or on time-out.
  std::optional<Element> settle(const Element& element, int timeoutMs = 30000);
  // The element as it stands once it has come to rest: two looks, one after the other, find it in
  // the same place. A page or a sheet coming in, a field the page moves while the parts below it
  // unfold, a board sliding to a column or a list coasting after the wheel still moves between two
  // looks at the end of its course, however slowly; nothing when it is no longer shown or never
  // comes to rest.
  std::optional<Element> atRest(const Element& element, int timeoutMs = 30000);
  // As settle, until the element has also come to be heard enabled: a grey control is heard
  // disabled, and a press on it would be taken and ignored. Nothing when it is no longer shown or
  // on time-out.
  std::optional<Element> waitUntilEnabled(const Element& element, int timeoutMs = 30000);

  // The names of the alerts the program announced (its snack bars), oldest first, from the tree's
  // first reach of the accessibility bus on. An alert stays a few seconds only, which one look at
  // a busy program can miss; its announcement is recorded whatever the test does meanwhile. A road
  // takes the count before what should announce one and waits past it.
  QStringList alerts();
  // Spins the event loop until an alert named `name` is announced after the first `since` of
  // alerts(); false on time-out.
  bool waitForAlert(const QString& name, qsizetype since, int timeoutMs = 30000);

  // The text an element holds now (a field's content, a password field's dots); empty when it
  // holds none.
  QString text(const Element& element);
  // What a screen reader adds after the element's name (a choice field's chosen value, say); empty
  // when it adds nothing.
  QString description(const Element& element);

  // Every shown element as "role \"name\" (x,y wxh)", indented by depth: what a failure message
  // shows of the tree.
  QString dump();

  // Where an element is on the accessibility bus.
  struct Node {
    QString service;
    QString path;
  };

private:
  // A shown element a look found: its depth in the tree and the elements above it, from the top
  // (the program itself left out).
  struct Found {
    Element element;
    int depth = 0;
    QList<Node> ancestors;
  };
  bool connectAccessibilityBus();
  std::optional<Node> applicationRoot();
  // The shown elements with this role (any when empty) and name (any when empty) from the top of
  // the tree down, at most `limit` of them, with their names and places.
  QList<Found> look(const QString& role, const QString& name, qsizetype limit);
  // Leaves the program as long as the last look took (see look()).
  void restBeforeLook();
  // The element a look found as it is now, while it and every element above it are still shown.
  std::optional<Element> stillShown(const Found& match);
  // Looks at `found` again, once its rest and a moment since `sinceFound` are over: whether it is
  // still shown with its last centre inside its box. Updates it (none when no longer shown) and
  // restarts `sinceFound`.
  bool lookAgain(std::optional<Found>& found, QElapsedTimer& sinceFound);
  QList<Node> children(const Node& node);

  QString sessionBusAddress_;
  QString application_;
  // How long the last look at the tree took, and the time since it ended (see walk()).
  qint64 lastLookMs_ = 0;
  QElapsedTimer sinceLastLook_;
  // Since when looks have followed one another with no more than their rest between them.
  QElapsedTimer lookingSince_;
  QString sessionConnection_;
  QString accessibilityConnection_;
  std::unique_ptr<AlertRecorder> alerts_;
};
