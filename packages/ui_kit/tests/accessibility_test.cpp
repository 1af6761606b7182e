// The kit's controls as assistive technology sees them: each tells its role and the translated
// name a screen reader speaks (the visible label, or what an icon means), its checked state, and
// takes a press through the accessibility interface as a tap.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>

#include "localization/translations.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "ui_kit/util/accessible_links.h"

#include "kit_view_fixture.h"
#include "support/async.h"

namespace {

const QByteArray kControls = R"(
Column {
    width: 420
    property int taps: 0
    ButtonWidget { objectName: "logIn"; text: "log_in"; onPressed: parent.taps++ }
    ButtonWidget { objectName: "richButton"; text: "Remove %{Ana%} now" }
    AppNavBarBackButton { objectName: "back"; onBack: function() {} }
    AppNavBarCircleButton { objectName: "close"; icon: "closeThin" }
    AppNavBarCircleButton { objectName: "find"; icon: "searchNormal" }
    AppNavBarCircleButton { objectName: "named"; icon: "closeThin"; accessibleNameKey: "more" }
    CheckBoxWidget {
        objectName: "choices"
        options: [{ text: "terms_conditions_description", isChecked: false },
                  { text: "english", isRadio: true, isChecked: true }]
    }
    EditTextRoundedWidget { objectName: "email"; labelKey: "email"; hintKey: "email_hint" }
    EditTextRoundedWidget { objectName: "password"; labelKey: "password"; type: "password" }
    EditTextRoundedWidget { objectName: "search"; hintKey: "search"; type: "search" }
    OptionToggleWidget { objectName: "toggle"; toggle: ({ value: true, enabled: true, type: 0 }) }
    SelectLanguageButton { objectName: "language"; languageCode: "ro" }
    SupportRowWidget { objectName: "support" }
    ChipWidget { objectName: "chip"; chip: ({ textKey: "english" }); showSelection: true; selected: true }
    HeaderTextWidget { objectName: "header"; titleKey: "log_in"; subtitleKey: "common_auth" }
    CustomRichTextWidget { objectName: "rich"; source: "Remove %{Ana%} now" }
}
)";

class Accessibility : public KitViewFixture {
protected:
  void TearDown() override {
    Translations::instance().changeLanguage("en");
    KitViewFixture::TearDown();
  }
  // The item named `name` under the control named `control` (or the control itself).
  QQuickItem* item(const QString& control, const QString& name = {}) {
    QQuickItem* found = view_->item(control);
    return name.isEmpty() ? found : below(found, name);
  }
  // What the tree holds for the item: a kit tappable's face stands for the tappable.
  static QAccessibleInterface* accessible(QQuickItem* item) {
    if (!item) return nullptr;
    for (QQuickItem* child : item->childItems())
      if (child->objectName() == QLatin1String("tapFace"))
        return QAccessible::queryAccessibleInterface(child);
    return QAccessible::queryAccessibleInterface(item);
  }
};

TEST_F(Accessibility, ControlsTellTheirRoleAndTranslatedName) {
  load(kControls);
  struct Case {
    const char* control;
    const char* part;  // the item under the control that carries it; empty: the control
    QAccessible::Role role;
    QString name;
  };
  const Case cases[] = {
      {"logIn", "", QAccessible::Button, "Log in"},
      {"richButton", "", QAccessible::Button, "Remove Ana now"},
      {"back", "", QAccessible::Button, "Back"},
      {"close", "", QAccessible::Button, "Close"},
      {"find", "", QAccessible::Button, "Search"},
      {"named", "", QAccessible::Button, "More"},
      {"choices", "checkBoxRow0", QAccessible::CheckBox,
       "I accept the cookies notice and the privacy policy"},
      {"choices", "checkBoxRow1", QAccessible::RadioButton, "English"},
      {"email", "editTextInput", QAccessible::EditableText, "E-mail"},
      {"password", "editTextInput", QAccessible::EditableText, "Password"},
      {"password", "editTextEye", QAccessible::Button, "Show password"},
      {"search", "editTextInput", QAccessible::EditableText, "Search"},
      {"search", "editTextClear", QAccessible::Button, "Clear search"},
      {"toggle", "optionToggleSwitch", QAccessible::CheckBox, ""},
      {"language", "", QAccessible::Button, "Change language"},
      {"support", "", QAccessible::Button, "How it works"},
      {"chip", "", QAccessible::CheckBox, "English"},
      {"header", "headerTitle", QAccessible::Heading, "Log in"},
      {"header", "headerSubtitle", QAccessible::StaticText,
       "Sign in with your e-mail and password"},
      {"rich", "", QAccessible::StaticText, "Remove Ana now"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + "/" + c.part);
    QAccessibleInterface* iface = accessible(item(c.control, c.part));
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), c.role);
    // The toggle's name is its filter's title, whatever the kind's text is.
    if (c.name.isEmpty())
      EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty());
    else
      EXPECT_EQ(iface->text(QAccessible::Name), c.name);
  }
  EXPECT_TRUE(accessible(item("password", "editTextInput"))->state().passwordEdit);
  EXPECT_FALSE(accessible(item("email", "editTextInput"))->state().passwordEdit);
}

TEST_F(Accessibility, NamesFollowTheLanguage) {
  load(kControls);
  Translations::instance().changeLanguage("ro");
  EXPECT_EQ(accessible(item("email", "editTextInput"))->text(QAccessible::Name), "E-mail");
  EXPECT_EQ(accessible(item("password", "editTextEye"))->text(QAccessible::Name), "Arată parola");
  EXPECT_EQ(accessible(item("back"))->text(QAccessible::Name), "Înapoi");
}

TEST_F(Accessibility, APressThroughAssistiveTechnologyTapsAndFlipsChecks) {
  QmlView& view = load(kControls);
  QAccessibleInterface* button = accessible(item("logIn"));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->actionInterface(), nullptr);
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(view.root()->property("taps").toInt(), 1);

  QAccessibleInterface* terms = accessible(item("choices", "checkBoxRow0"));
  ASSERT_NE(terms, nullptr);
  EXPECT_TRUE(terms->state().checkable);
  EXPECT_FALSE(terms->state().checked);
  terms->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(terms->state().checked);
  EXPECT_TRUE(accessible(item("choices", "checkBoxRow1"))->state().checked);

  QAccessibleInterface* eye = accessible(item("password", "editTextEye"));
  eye->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(eye->text(QAccessible::Name), "Hide password");
  EXPECT_FALSE(accessible(item("password", "editTextInput"))->state().passwordEdit);
}

// Qt keeps a link's accessible object after its Text is destroyed, pointing at the freed Text; a
// screen reader asking it anything then crashed the program. A tracked Text's links go with it:
// those a reader made before the text changed and those after.
TEST_F(Accessibility, ALinksAccessibleObjectGoesWithItsText) {
  QmlView& view = load(R"(
Column {
    width: 420
    Text { objectName: "links"; Accessible.role: Accessible.StaticText; textFormat: Text.StyledText; text: "<a href='a'>one</a> and <a href='b'>two</a>" }
}
)");
  QQuickItem* text = item("links");
  ASSERT_NE(text, nullptr);
  trackAccessibleLinks(text);
  // A screen reader comes on after the text was laid out.
  QAccessible::setActive(true);
  const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
  QAccessibleInterface* iface = accessible(text);
  ASSERT_NE(iface, nullptr);
  ASSERT_EQ(iface->childCount(), 2);
  QAccessibleInterface* first = iface->child(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->role(), QAccessible::Link);
  const QAccessible::Id firstId = QAccessible::uniqueId(first);

  text->setProperty("text", "<a href='a'>one</a>, <a href='b'>two</a>, <a href='c'>three</a>");
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(iface->childCount(), 3);
  QAccessibleInterface* third = iface->child(2);
  ASSERT_NE(third, nullptr);
  const QAccessible::Id thirdId = QAccessible::uniqueId(third);
  QCoreApplication::sendPostedEvents();
  ASSERT_NE(QAccessible::accessibleInterface(thirdId), nullptr);

  delete text;
  EXPECT_EQ(QAccessible::accessibleInterface(firstId), nullptr);
  EXPECT_EQ(QAccessible::accessibleInterface(thirdId), nullptr);
  EXPECT_NE(view.root(), nullptr);
}

}  // namespace

namespace {

// The element of this role and name in the window's accessibility tree, walked from the window
// down as assistive technology walks it; null when the tree holds none.
void collect(QAccessibleInterface* node, QAccessible::Role role, const QString& name,
             QList<QAccessibleInterface*>& out) {
  if (!node) return;
  if (node->role() == role && node->text(QAccessible::Name) == name) out << node;
  for (int i = 0; i < node->childCount(); ++i) collect(node->child(i), role, name, out);
}
QList<QAccessibleInterface*> allInTree(QAccessibleInterface* root, QAccessible::Role role,
                                       const QString& name) {
  QList<QAccessibleInterface*> out;
  collect(root, role, name, out);
  return out;
}
QAccessibleInterface* inTree(QAccessibleInterface* root, QAccessible::Role role,
                             const QString& name) {
  const auto all = allInTree(root, role, name);
  return all.isEmpty() ? nullptr : all.first();
}

}  // namespace

// A grey kit button is heard as disabled and an active one as enabled, in the tree assistive
// technology reads; grey, it still takes the press meant for what lies behind it, and a press
// through assistive technology taps it only while it is active.
TEST_F(Accessibility, AGreyKitButtonIsHeardDisabledAndStillTakesThePress) {
  QmlView& view = load(R"(
Item {
    width: 420; height: 200
    property int behind: 0
    property int taps: 0
    property bool active: false
    MouseArea { anchors.fill: parent; onClicked: parent.behind++ }
    ButtonWidget {
        objectName: "logIn"; width: 200; text: "log_in"; enabled: parent.active
        onPressed: parent.taps++
    }
}
)");
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(view.window());
  ASSERT_NE(window, nullptr);
  QAccessibleInterface* button = inTree(window, QAccessible::Button, "Log in");
  ASSERT_NE(button, nullptr) << "the tree holds no Log in button";
  EXPECT_TRUE(button->state().disabled);
  EXPECT_FALSE(button->state().invisible);
  EXPECT_EQ(allInTree(window, QAccessible::Button, "Log in").size(), 1) << "heard twice";
  QQuickItem* logIn = item("logIn");
  ASSERT_NE(logIn, nullptr);
  const QRectF box = logIn->mapRectToScene(logIn->boundingRect());
  EXPECT_EQ(button->rect().size(), box.size().toSize());

  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QTest::mouseClick(view.window(), Qt::LeftButton, {}, box.center().toPoint());
  EXPECT_EQ(view.root()->property("taps").toInt(), 0);
  EXPECT_EQ(view.root()->property("behind").toInt(), 0) << "the grey button let the press through";

  view.root()->setProperty("active", true);
  button = inTree(window, QAccessible::Button, "Log in");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->state().disabled);
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(view.root()->property("taps").toInt(), 1);
}

// While the busy layer is up, what lies under it is out of assistive technology's reach, as it is
// out of the pointer's; once it goes, all of it is back, and what the page had kept from
// assistive tools of its own stays kept.
TEST_F(Accessibility, ABusyLayerHidesWhatItCoversFromAssistiveTools) {
  QmlView& view = load(R"(
Item {
    width: 420; height: 300
    Column {
        width: parent.width
        EditTextRoundedWidget { objectName: "email"; labelKey: "email"; hintKey: "email_hint" }
        ButtonWidget { objectName: "logIn"; width: 200; text: "log_in" }
        Item { width: 10; height: 10; Accessible.role: Accessible.Button; Accessible.name: "kept"; Accessible.ignored: true }
    }
    BusyLayer { anchors.fill: parent; pendingIds: ["coverTest"] }
}
)");
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(view.window());
  ASSERT_NE(window, nullptr);
  const auto heard = [&] {
    return QStringList{
        inTree(window, QAccessible::Button, "Log in") ? QStringLiteral("Log in") : QString(),
        inTree(window, QAccessible::EditableText, "E-mail") ? QStringLiteral("E-mail") : QString(),
        inTree(window, QAccessible::Button, "kept") ? QStringLiteral("kept") : QString()};
  };
  EXPECT_EQ(heard(), (QStringList{"Log in", "E-mail", ""}));
  // The app-wide pending list reaches the layer on the next turn of the loop.
  rootPersistentController().addPendingIds({QStringLiteral("coverTest")});
  EXPECT_TRUE(waitUntil([&] {
    return heard() == QStringList{"", "", ""};
  })) << "heard under the busy layer: "
      << heard().join(',').toStdString();
  rootPersistentController().removePendingIds({QStringLiteral("coverTest")});
  EXPECT_TRUE(waitUntil([&] {
    return heard() == QStringList{"Log in", "E-mail", ""};
  })) << heard().join(',').toStdString();
}

// The layer never decides for the page: an element whose own `Accessible.ignored` changes while
// it is covered stays out of reach, and once the layer goes shows what its page asked for last;
// a row made while the layer is up is covered like the rest.
TEST_F(Accessibility, ABusyLayerFollowsThePagesOwnChoicesAndCoversWhatArrivesUnderIt) {
  QmlView& view = load(R"(
Item {
    id: page
    width: 420; height: 300
    property bool lineShown: false
    property bool hintShown: true
    property int rows: 0
    Column {
        width: parent.width
        Item { width: 10; height: 10; Accessible.role: Accessible.StaticText; Accessible.name: "line"; Accessible.ignored: !page.lineShown }
        Item { width: 10; height: 10; Accessible.role: Accessible.StaticText; Accessible.name: "hint"; Accessible.ignored: !page.hintShown }
        Repeater {
            model: page.rows
            Item { required property int index; width: 10; height: 10; Accessible.role: Accessible.Button; Accessible.name: "row" + index }
        }
    }
    BusyLayer { anchors.fill: parent; pendingIds: ["coverOwners"] }
}
)");
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(view.window());
  ASSERT_NE(window, nullptr);
  const auto heard = [&] {
    QStringList names;
    for (const auto& [role, name] :
         {std::pair{QAccessible::StaticText, "line"}, std::pair{QAccessible::StaticText, "hint"},
          std::pair{QAccessible::Button, "row0"}})
      if (inTree(window, role, QString::fromLatin1(name))) names << QString::fromLatin1(name);
    return names;
  };
  ASSERT_EQ(heard(), QStringList{"hint"});
  rootPersistentController().addPendingIds({QStringLiteral("coverOwners")});
  ASSERT_TRUE(waitUntil([&] { return heard().isEmpty(); })) << heard().join(',').toStdString();

  // While covered the page shows its line, hides its hint and gets a row.
  QObject* page = view.root();
  page->setProperty("lineShown", true);
  page->setProperty("hintShown", false);
  page->setProperty("rows", 1);
  // The row is made at once; it leaves the tree on the next turn of the loop.
  EXPECT_TRUE(waitUntil([&] { return heard().isEmpty(); }))
      << "heard under the busy layer: " << heard().join(',').toStdString();

  rootPersistentController().removePendingIds({QStringLiteral("coverOwners")});
  EXPECT_TRUE(waitUntil([&] {
    return heard() == QStringList{"line", "row0"};
  })) << heard().join(',').toStdString();
  // The page's bindings are still its own: they go on deciding once the layer is gone.
  page->setProperty("lineShown", false);
  page->setProperty("hintShown", true);
  EXPECT_TRUE(waitUntil([&] {
    return heard() == QStringList{"hint", "row0"};
  })) << heard().join(',').toStdString();
}
