// Buttons, the rounded text field, the phone field, the bottom bar and the scroll-away header,
// driven offscreen with real clicks and key presses.
#include "ui_kit/widgets/phone_number/phone_number_view_item.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QImage>
#include <QJSValue>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cmath>

#include "support/async.h"
#include "support/qml_view.h"

#include "kit_view_fixture.h"

namespace {

// Each test loads a small QML scene and drives it. The scene's callbacks write counters or lists
// on the root item, where the test reads them back. Pressing and releasing are separate helpers,
// so that a test can look at a control while the button is still held.
class FormControls : public KitViewFixture {
protected:
  int count(const char* name) { return root(name).toInt(); }
  // Through the object tree, unlike the fixture's child().
  QQuickItem* child(const QString& parent, const char* name) {
    // Inner names such as "buttonText" repeat in every button of a scene, so the search starts
    // below one named parent. An unknown parent gives null.
    QQuickItem* p = view_->item(parent);
    return p ? p->findChild<QQuickItem*>(name) : nullptr;
  }
  // The centre is mapped through the item's transforms, so the press still lands on a control that
  // is moved or scaled.
  void press(QQuickItem* item) {
    const QPoint c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(view_->window(), Qt::LeftButton, {}, c);
  }
  // The offset is counted from the item's centre, which lets a test let go outside the control.
  void release(QQuickItem* item, QPoint offset = {}) {
    const QPoint c =
        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() + offset;
    QTest::mouseRelease(view_->window(), Qt::LeftButton, {}, c);
  }
  // Waits until an error line has slid open: drawn with some height, its slide over.
  static bool slidOpen(QQuickItem* line) {
    // Both conditions are needed: the height is already above zero halfway through the slide, and
    // a line that has not started to open is not sliding either. A missing line fails the check
    // instead of being dereferenced.
    return line &&
           waitUntil([line] { return line->height() > 0 && !line->property("sliding").toBool(); });
  }
};

// Three controls lie over one MouseArea that counts the taps falling through to it. The working
// control adds 1 to calls and the disabled one would add 100, so the total tells which of them
// reported.
const QByteArray kBouncing = R"(
Rectangle {
    width: 300; height: 200; color: "#ffffff"
    property int calls: 0
    property int behind: 0
    MouseArea { anchors.fill: parent; onClicked: parent.behind++ }
    BouncingWidget {
        objectName: "bouncer"; x: 50; y: 50; width: 120; height: 60
        onPressed: parent.calls++
        Rectangle { width: 120; height: 60; color: "#0f766e" }
    }
    BouncingWidget {
        objectName: "disabled"; x: 180; y: 50; width: 100; height: 60; enabled: false
        onPressed: parent.calls += 100
        Rectangle { width: 100; height: 60; color: "#e2e4e2" }
    }
    BouncingWidget {
        objectName: "noAction"; x: 50; y: 130; width: 100; height: 50; hasAction: false
        Rectangle { width: 100; height: 50; color: "#b2b8b1" }
    }
})";

TEST_F(FormControls, BouncingControlReportsOncePerBurstOfTaps) {
  auto& v = load(kBouncing);
  QQuickItem* b = v.item("bouncer");
  // Asking the control whether its burst is open, instead of sleeping for a fixed time, keeps the
  // steps in order on a slow machine.
  const auto open = [&] { return b->property("windowOpen").toBool(); };
  // Two taps in one burst: one call; a third once the burst has closed: a second call.
  ASSERT_TRUE(v.click(b));
  ASSERT_TRUE(open());
  ASSERT_TRUE(v.click(b));
  EXPECT_EQ(count("calls"), 1);
  // The burst has to be over before the third tap, which would otherwise be swallowed like the
  // second.
  ASSERT_TRUE(waitUntil([&] { return !open(); }));
  ASSERT_TRUE(v.click(b));
  EXPECT_EQ(count("calls"), 2);
  ASSERT_TRUE(waitUntil([&] { return !open(); }));
  // A tap late in the burst pushes its end out to 400 ms after itself: one call, and the burst
  // closes later than the first tap's own 400 ms. (A busy machine only makes it close later.)
  QElapsedTimer clock;
  ASSERT_TRUE(v.click(b));
  clock.start();
  // The wait also ends if the burst closes early, so the next check can tell a tap that came too
  // late from a real failure.
  ASSERT_TRUE(waitUntil([&] { return clock.elapsed() >= 250 || !open(); }));  // a person's pace
  ASSERT_TRUE(open()) << "the second tap falls inside the burst";
  ASSERT_TRUE(v.click(b));
  // Read after the click, so the control may have restarted its 400 ms slightly earlier; the 20 ms
  // of slack below covers that. With the second tap at 250, the burst must last to at least 630,
  // whereas one counted from the first tap would end near 400.
  const qint64 second = clock.elapsed();
  ASSERT_TRUE(waitUntil([&] { return !open(); }));
  EXPECT_GE(clock.elapsed(), second + 380);
  EXPECT_EQ(count("calls"), 3);
  EXPECT_EQ(count("behind"), 0) << "a tap never reaches what lies behind";
}

TEST_F(FormControls, BouncingControlShrinksOnPressAndSpringsBackAfterTheRelease) {
  auto& v = load(kBouncing);
  QQuickItem* b = v.item("bouncer");
  // The value is 0 at rest and 0.1 when fully pressed. It is compared with a tolerance because 0.1
  // has no exact binary form.
  const auto shrunk = [&] { return std::abs(b->property("value").toDouble() - 0.1) < 1e-6; };
  press(b);
  EXPECT_TRUE(waitUntil(shrunk)) << "shrunk to 91 %";
  release(b);
  EXPECT_EQ(count("calls"), 1) << "reported on release";
  EXPECT_TRUE(shrunk()) << "still shrunk at the release";
  EXPECT_TRUE(b->findChild<QObject*>("bouncingRelease")->property("running").toBool())
      << "it springs back a while after the release";
  // Rest is compared exactly, so a spring that stops short of zero runs into the time limit and
  // fails.
  ASSERT_TRUE(waitUntil([&] { return b->property("value").toDouble() == 0.0; }));

  // Dragging off before the release springs back at once and reports nothing.
  ASSERT_TRUE(waitUntil([&] { return !b->property("windowOpen").toBool(); }));
  // The first burst has closed by now, so it cannot swallow a report from this press, and a count
  // that stays at 1 really means that nothing was reported.
  press(b);
  ASSERT_TRUE(waitUntil(shrunk));
  // The point lies above and to the left of the control while the button is still held, so the
  // control has to react to the move alone.
  QTest::mouseMove(v.window(), b->mapToScene(QPointF(-30, -30)).toPoint());
  EXPECT_TRUE(waitUntil([&] { return b->property("value").toDouble() < 0.1; }))
      << "springs back while still pressed";
  // The centre of the 120 by 60 control is (60, 30), so this offset lets go at (-40, -50), well
  // outside it.
  release(b, QPoint(-100, -80));
  // Gives a report that is still queued the chance to arrive before the count is read.
  settleQueuedCalls();
  EXPECT_EQ(count("calls"), 1);
  EXPECT_FALSE(b->property("windowOpen").toBool());
}

TEST_F(FormControls, DisabledControlAbsorbsTapsAndAControlWithoutActionOpensNoWindow) {
  auto& v = load(kBouncing);
  QQuickItem* d = v.item("disabled");
  press(d);
  // Looks at the shrink animation itself, because right after a press the value would still be 0
  // even if the control had begun to shrink.
  EXPECT_FALSE(d->findChild<QObject*>("bouncingDown")->property("running").toBool())
      << "does not shrink";
  EXPECT_EQ(d->property("value").toDouble(), 0.0);
  release(d);
  EXPECT_EQ(count("calls"), 0);
  EXPECT_EQ(count("behind"), 0) << "the tap does not reach the parent";
  QQuickItem* n = v.item("noAction");
  press(n);
  // Having no action takes away the report and the burst window but not the feedback: the control
  // still shrinks and springs back.
  EXPECT_TRUE(waitUntil([&] { return n->property("value").toDouble() > 0.0; }));
  release(n);
  EXPECT_FALSE(n->property("windowOpen").toBool());
  ASSERT_TRUE(waitUntil([&] { return n->property("value").toDouble() == 0.0; }));
}

TEST_F(FormControls, RemovingAControlRightAfterTheReleaseIsHarmless) {
  auto& v = load(R"(
Rectangle {
    width: 200; height: 120
    property int calls: 0
    Loader {
        id: holder; objectName: "holder"
        sourceComponent: BouncingWidget { objectName: "doomed"; width: 100; height: 60; onPressed: holder.parent.calls++; Rectangle { width: 100; height: 60 } }
    }
})");
  // These pointers turn null when their objects are destroyed, so the test can watch for the
  // deletion without touching freed memory.
  QPointer<QObject> doomed = v.find("doomed");
  QPointer<QObject> springBack = doomed->findChild<QObject*>("bouncingRelease");
  ASSERT_TRUE(v.click("doomed"));
  // Switching the Loader off destroys the control while the spring-back started by the click is
  // still under way.
  v.item("holder")->setProperty("active", false);
  // Gone, with the spring-back it had started on the release.
  ASSERT_TRUE(waitUntil([&] { return doomed.isNull() && springBack.isNull(); }));
  settleQueuedCalls();
  // The one call was made at the release. A second call, or a QML warning, would mean that
  // something still ran for the removed control.
  EXPECT_EQ(count("calls"), 1);
  EXPECT_TRUE(v.warnings().isEmpty()) << v.warnings().join('\n').toStdString();
}

TEST_F(FormControls, ButtonStatesLabelsAndPresses) {
  // The callbacks add 1, 100 and 10 for the plain, disabled and loading buttons, so that a single
  // total shows which of them reported.
  auto& v = load(R"(
Rectangle {
    width: 360; height: 470; color: "#f4f6f8"
    property int calls: 0
    Column {
        x: 16; y: 16; width: 328; spacing: 12
        ButtonWidget { objectName: "plain"; text: "confirm"; onPressed: parent.parent.calls++ }
        ButtonWidget { objectName: "off"; text: "confirm"; enabled: false; onPressed: parent.parent.calls += 100 }
        ButtonWidget { objectName: "offGradient"; text: "save"; enabled: false; isGradient: true }
        ButtonWidget { objectName: "loading"; text: "save"; isLoading: true; onPressed: parent.parent.calls += 10 }
        ButtonWidget { objectName: "rich"; text: "I agree to the %{terms%}"; backgroundColor: "#ffffff"; textColor: "#0b1420"; borderColor: "#d5dde6" }
        ButtonWidget { objectName: "long"; width: 200; text: "A very long label that cannot fit on a single line of this small button at all, not even on two"
                       leading: Component { AppIcon { name: "tagPrice"; width: 18; height: 18 } } }
        ButtonWidget { objectName: "min"; mainAxisSize: "min"; text: "ok" }
    }
})");
  // The fill sits on an inner box and not on the button item, so colours and gradients are read
  // from there.
  auto box = [&](const char* n) { return child(n, "buttonBox"); };
  EXPECT_EQ(box("plain")->property("color").value<QColor>(), QColor("#115e59"));
  // The text property is a translation key, shown here as "Confirm". The rich label further down
  // is no key: its marked part turns bold and the words stay as given.
  EXPECT_EQ(child("plain", "buttonText")->property("text").toString(), "Confirm");
  EXPECT_EQ(box("off")->property("color").value<QColor>(), QColor("#e2e4e2"));
  EXPECT_EQ(child("off", "buttonText")->property("color").value<QColor>(), QColor("#b2b8b1"));
  // The gradient reads back as a script value that wraps an object only while a gradient is set,
  // which tells the two disabled buttons apart.
  EXPECT_TRUE(box("offGradient")->property("gradient").value<QJSValue>().isQObject())
      << "a disabled gradient button keeps it";
  EXPECT_FALSE(box("off")->property("gradient").value<QJSValue>().isQObject());
  EXPECT_EQ(child("offGradient", "buttonText")->property("color").value<QColor>(),
            QColor("#b2b8b1"));
  EXPECT_TRUE(child("loading", "buttonBusy")->isVisible());
  // The spinner is a white ring drawn over the button's fill.
  QQuickItem* spinner = child("loading", "buttonBusy");
  // A ring without width would leave the loop below no pixels to count, and the test would fail
  // only after the whole wait.
  ASSERT_GT(spinner->width(), 0);
  // A new picture is taken on each try, because the ring may not be drawn yet in the first one.
  ASSERT_TRUE(waitUntil([&] {
    const QImage shot = v.window()->grabWindow();
    const QRectF area = spinner->mapRectToScene(QRectF(0, 0, spinner->width(), spinner->height()));
    int white = 0;
    for (int y = int(area.top()); y < int(area.bottom()); ++y)
      for (int x = int(area.left()); x < int(area.right()); ++x) {
        // Item positions are in logical units and the picture is in device pixels: at a ratio of
        // 2, the point (10, 5) is read at (20, 10).
        const QColor c = shot.pixelColor((QPointF(x, y) * shot.devicePixelRatio()).toPoint());
        // All three channels must pass 200. The plain button's fill, #115e59 or (17, 94, 89),
        // stays far below that and is not counted.
        if (c.red() > 200 && c.green() > 200 && c.blue() > 200) ++white;
      }
    return white > 15;
  }));
  EXPECT_FALSE(child("loading", "buttonContent")->isVisible());
  EXPECT_TRUE(child("rich", "buttonRichText")->isVisible());
  EXPECT_TRUE(child("rich", "buttonRichText")->property("text").toString().contains("<b>terms</b>"))
      << "shown unchanged, not translated";
  QQuickItem* longText = child("long", "buttonText");
  // Two lines are the limit. Checking the cut as well shows that the rest of the label is dropped
  // and does not spill out of the button.
  EXPECT_EQ(longText->property("lineCount").toInt(), 2);
  EXPECT_TRUE(longText->property("truncated").toBool()) << "shrunk to 10, then cut";
  // With the "min" size the button is as wide as its short label needs, while the plain one takes
  // the column's whole 328.
  EXPECT_LT(v.item("min")->width(), 100);
  EXPECT_EQ(v.item("plain")->width(), 328);

  // One tap on each of three buttons: 1 from the plain one and 10 from the loading one make 11,
  // and the disabled one's 100 must be missing.
  ASSERT_TRUE(v.click("plain"));
  ASSERT_TRUE(v.click("off"));
  ASSERT_TRUE(v.click("loading"));
  EXPECT_EQ(count("calls"), 11)
      << "the disabled one ignores presses, the loading one still reports";
  v.snapshot("buttons");
}

TEST_F(FormControls, TextFieldDebounceDeliversTheLastChangeOnce) {
  // The callback copies the list, adds to the copy and assigns it back, because pushing onto a var
  // property in place sends no change signal. The error key is set from outside and the text is
  // left unset, so that both can be checked for being untouched after the typing.
  auto& v = load(R"(
Rectangle {
    width: 360; height: 200; color: "#ffffff"
    property var changes: []
    Column {
        x: 16; y: 16; width: 328; spacing: 12
        EditTextRoundedWidget {
            objectName: "slow"; labelKey: "search"; keyId: "q"; debounce: true; errorMessageKey: "invalid_email"
            onChanged: function(t, k) { const c = parent.parent.changes.slice(); c.push(k + "=" + t); parent.parent.changes = c }
        }
    }
})");
  QQuickItem* field = v.item("slow");
  ASSERT_TRUE(v.click(child("slow", "editTextInput")));
  QElapsedTimer clock;
  clock.start();
  // The letters are typed one by one, so each is a change of its own; without the debounce the
  // list would hold five entries, beginning with "q=h".
  for (const char* c : {"h", "e", "l", "l", "o"}) v.typeText(c);
  EXPECT_TRUE(v.root()->property("changes").toStringList().isEmpty());
  EXPECT_EQ(child("slow", "editTextInput")->property("text").toString(), "hello")
      << "shown at once";
  ASSERT_TRUE(
      waitUntil([&] { return !v.root()->property("changes").toStringList().isEmpty(); }, 1000));
  EXPECT_EQ(v.root()->property("changes").toStringList(), QStringList{"q=hello"});
  EXPECT_EQ(field->property("shownText").toString(), "hello");
  // The text and the error are the owner's, bound to its model: the field never writes them.
  EXPECT_EQ(field->property("text").toString(), "");
  EXPECT_EQ(field->property("errorMessageKey").toString(), "invalid_email");
}

TEST_F(FormControls, TextFieldKeepsWorkingWithLongRightToLeftAndEmojiText) {
  // The debounce is not switched on here, so each change is reported as it happens and the checks
  // need no waiting.
  auto& v = load(R"(
Rectangle {
    width: 360; height: 200; color: "#ffffff"
    property var last: ""
    property int changes: 0
    EditTextRoundedWidget {
        objectName: "field"; x: 16; y: 16; width: 328; labelKey: "search"; keyId: "k"
        onChanged: function(t) { parent.last = t; parent.changes++ }
    }
})");
  QQuickItem* input = child("field", "editTextInput");
  ASSERT_TRUE(v.click(input));
  const QString rtl = QString::fromUtf8("مرحبا بالعالم שלום");
  const QString emoji = QString::fromUtf8("👩‍👩‍👧‍👦🇲🇩 ok");
  const QString longText = QString("lorem ipsum ").repeated(30);
  for (const QString& text : {rtl, emoji, longText}) {
    // Empties the editor itself, so that each text starts from nothing and is not added to the one
    // before.
    input->setProperty("text", "");
    v.typeText(text);
    EXPECT_EQ(v.root()->property("last").toString(), text);
    EXPECT_EQ(v.item("field")->property("shownText").toString(), text);
    EXPECT_EQ(input->property("text").toString(), text);
  }
  // A very long text (given at once) still takes typing at its end and reports all of it.
  const QString huge =
      QString::fromUtf8("ab مرحبا 👍 ").repeated(3000);  // beyond the input's default limit of 32767
  // One repeat is 12 UTF-16 units long, the emoji counting as two, so 3000 repeats make 36000.
  // That is past the 32767 limit, and the editor would cut the text if the field had left the
  // default in place.
  input->setProperty("text", huge);
  input->setProperty("cursorPosition", huge.size());
  v.typeText("Z");
  const QString reported = v.root()->property("last").toString();
  // Compared inside a plain truth check, so that a failure prints the two lengths instead of two
  // texts of 36000 units each.
  EXPECT_TRUE(reported == huge + "Z")
      << "reported " << reported.size() << " characters of " << huge.size() + 1;
  // Deleting the last character of the emoji text removes whole characters, never half a pair.
  input->setProperty("text", emoji);
  // Position 2 lies just behind the surrogate pair of the first figure, inside the joined family
  // emoji.
  input->setProperty("cursorPosition", 2);
  v.pressKey(Qt::Key_Backspace);
  const QString after = input->property("text").toString();
  EXPECT_FALSE(after.isEmpty());
  // A low surrogate at index 0 would mean that the first pair had lost its leading half.
  for (QChar c : after) EXPECT_FALSE(c.isLowSurrogate() && after.indexOf(c) == 0);
  EXPECT_LE(v.item("field")->childrenRect().width(), 360) << "long text stays inside the box";
  input->setProperty("text", rtl);
  v.settle();
  v.snapshot("text_field_rtl");
  input->setProperty("text", emoji);
  v.snapshot("text_field_emoji");
}

TEST_F(FormControls, EmailPasswordSearchAndSelectableFields) {
  // Both callbacks of the e-mail field append to one list, which keeps the order of submit and
  // next as well as their number.
  auto& v = load(R"(
Rectangle {
    width: 360; height: 520; color: "#ffffff"
    property int opened: 0
    property var order: []
    Column {
        x: 16; y: 16; width: 328; spacing: 10
        EditTextRoundedWidget { objectName: "email"; labelKey: "email"; keyboardType: "email"
            onSubmit: function() { const o = parent.parent.order.slice(); o.push("submit"); parent.parent.order = o }
            onNextFocus: function() { const o = parent.parent.order.slice(); o.push("next"); parent.parent.order = o } }
        EditTextRoundedWidget { objectName: "optional"; labelKey: "email"; keyboardType: "email"; isRequired: false }
        EditTextRoundedWidget { objectName: "password"; labelKey: "password"; type: "password"; text: "secret" }
        EditTextRoundedWidget { objectName: "search"; hintKey: "search"; type: "search"; text: "abc" }
        EditTextRoundedWidget { objectName: "pick"; labelKey: "select"; type: "selectable"; onPressed: parent.parent.opened++ }
        EditTextRoundedWidget { objectName: "notes"; labelKey: "notes"; multiLine: true; hintSubText: "Up to 10 lines" }
    }
})");
  QQuickItem* email = child("email", "editTextInput");
  struct Case {
    const char* typed;
    const char* error;
  };
  // An address is checked when the focus leaves its field, so each turn ends with a click on
  // another one. The valid address comes last, after four failures, and thus also shows that an
  // old error goes away.
  for (const Case c : {Case{"", "field_required"}, Case{"ana.example.org", "invalid_email"},
                       Case{"ana@example", "invalid_email"},
                       Case{"ana+x@example.org", "invalid_email"}, Case{"ana@example.org", ""}}) {
    ASSERT_TRUE(v.click(email));
    email->setProperty("text", "");
    v.typeText(c.typed);
    ASSERT_TRUE(v.click(child("optional", "editTextInput")));  // focus leaves the e-mail field
    EXPECT_EQ(v.item("email")->property("shownErrorKey").toString(), c.error) << c.typed;
    EXPECT_EQ(v.item("email")->property("errorMessageKey").toString(), "") << "the owner's stays";
  }
  // The optional field still has the focus from the loop. Clicking the password field takes it
  // away and so sets off the optional field's own check.
  ASSERT_TRUE(v.click(
      child("password", "editTextInput")));  // the optional field, left empty, shows nothing
  EXPECT_EQ(v.item("optional")->property("shownErrorKey").toString(), "");
  ASSERT_TRUE(v.click(email));
  email->setProperty("text", "");
  // Return runs submit first, then the move to the next field, then the same check that runs when
  // the focus leaves.
  v.pressKey(Qt::Key_Return);
  EXPECT_EQ(v.root()->property("order").toStringList(), (QStringList{"submit", "next"}));
  EXPECT_EQ(v.item("email")->property("shownErrorKey").toString(), "field_required")
      << "then the e-mail check";
  v.settle();
  // The error text lies inside a line that slides open, so its visibility is read only once the
  // slide has ended.
  ASSERT_TRUE(slidOpen(child("email", "editTextError")));
  EXPECT_TRUE(child("email", "errorFieldText")->isVisible());
  EXPECT_EQ(child("email", "errorFieldText")->property("text").toString(), tr("field_required"));

  QQuickItem* pw = child("password", "editTextInput");
  // The display text is what the editor draws: one bullet for each of the six letters of "secret".
  // The eye button switches it to the letters themselves and changes its own icon.
  EXPECT_EQ(pw->property("displayText").toString(), QString(6, QChar(0x2022)));
  EXPECT_EQ(child("password", "editTextEyeIcon")->property("name").toString(), "eyeShownIcon");
  ASSERT_TRUE(v.click(child("password", "editTextEye")));
  EXPECT_EQ(pw->property("displayText").toString(), "secret");
  EXPECT_EQ(child("password", "editTextEyeIcon")->property("name").toString(), "eyeHiddenIcon");

  // Clearing empties the editor and leaves the text given from outside alone, as typing does.
  ASSERT_TRUE(v.click(child("search", "editTextClear")));
  EXPECT_EQ(child("search", "editTextInput")->property("text").toString(), "");
  EXPECT_EQ(v.item("search")->property("text").toString(), "abc")
      << "the model's text is left alone";

  // The editor of a selectable field is disabled, so a layer on top takes the tap and reports it
  // as a press.
  ASSERT_TRUE(v.click(child("pick", "editTextPressLayer")));
  EXPECT_EQ(count("opened"), 1);
  EXPECT_TRUE(child("pick", "editTextChevron")->isVisible());
  EXPECT_FALSE(child("pick", "editTextInput")->property("enabled").toBool());
  // Compared as a ratio, about 2.09, so that a size factor common to both fields cancels out.
  EXPECT_NEAR(child("notes", "editTextBox")->height() / child("email", "editTextBox")->height(),
              96.0 / 46.0, 1e-6);
  // The editor has been typed into and emptied directly by now, yet it must still follow a text
  // set from outside.
  v.item("email")->setProperty("text", "set@by.controller");
  EXPECT_EQ(email->property("text").toString(), "set@by.controller")
      << "a controller's change is shown";
  v.snapshot("text_fields");
}

TEST_F(FormControls, PhoneFieldSelectsMoldovaFormatsWhileTypingAndChecksAfterFocusLeaves) {
  PhoneNumberViewItem phone;
  // The view item is made in the test and handed over as a required property, so the stored number
  // and the text on screen can be checked separately.
  auto& v = load(R"(
Rectangle {
    width: 380; height: 200; color: "#ffffff"
    required property PhoneNumberViewItem phone
    property int countryTaps: 0
    Column {
        x: 16; y: 16; width: 348; spacing: 12
        PhoneNumberWidget { phone: parent.parent.phone }
        EditTextRoundedWidget { objectName: "other"; labelKey: "search" }
    }
    Connections { target: phone; function onCountryTapRequested() { countryTaps++ } }
})",
                 {{"phone", QVariant::fromValue(&phone)}});
  // The region is waited for, since it need not be set by the time the scene has loaded.
  ASSERT_TRUE(waitUntil([&] { return phone.regionCode() == "md"; }, 1000));
  EXPECT_EQ(v.text("phonePrefix"), "+373 ");
  EXPECT_EQ(v.property("phoneFlag", "name").toString(), "md");
  EXPECT_TRUE(v.item("phoneHint")->isVisible());

  ASSERT_TRUE(v.click("phoneInput"));
  // The typed text keeps its leading zero when it is grouped as "0691 23 456". The stored number
  // drops that zero and puts the calling code in front: +37369123456.
  v.typeText("069123456");
  EXPECT_EQ(v.text("phoneInput"), "0691 23 456");
  EXPECT_EQ(phone.number(), "0691 23 456");
  EXPECT_EQ(phone.e164(), "+37369123456");

  // Takes the last 6 away. The eight digits left are no complete number, so nothing is stored for
  // them.
  v.pressKey(Qt::Key_Backspace);
  EXPECT_TRUE(phone.e164().isEmpty()) << "the stored number follows the text at once";
  ASSERT_TRUE(v.click(child("other", "editTextInput")));  // focus leaves the phone field
  // Leaving the field only starts a timer. The error stays empty until it fires, which the next
  // two checks catch before and after.
  EXPECT_TRUE(v.property("phoneCheckTimer", "running").toBool());
  EXPECT_TRUE(phone.error().isEmpty()) << "checked only 600 ms after focus left";
  ASSERT_TRUE(waitUntil([&] { return phone.error() == "invalid_phone"; }, 1000));
  // The item that slides is two levels above the text, so the wait is given that one.
  ASSERT_TRUE(slidOpen(v.item("errorFieldText")->parentItem()->parentItem()));
  EXPECT_EQ(v.text("errorFieldText"), "Invalid phone number");
  v.snapshot("phone_field_invalid");

  ASSERT_TRUE(v.click("phoneInput"));
  // Puts back the digit that Backspace took away, which makes the number whole again.
  v.typeText("6");
  EXPECT_TRUE(phone.error().isEmpty()) << "typing clears the error at once";
  EXPECT_EQ(phone.e164(), "+37369123456");
  // A tap on the country button only asks for a choice. The test makes the choice itself through
  // pickCountry.
  ASSERT_TRUE(v.click("phoneCountryButton"));
  EXPECT_EQ(v.root()->property("countryTaps").toInt(), 1);
  phone.pickCountry("gb");
  v.settle();
  EXPECT_EQ(v.text("phonePrefix"), "+44 ");
  EXPECT_TRUE(phone.e164().isEmpty()) << "the Moldovan number is no British one";
  v.snapshot("phone_field");
}

TEST_F(FormControls, PhoneFieldShowsAHeldInternationalNumberWithoutItsCallingCode) {
  PhoneNumberViewItem phone;
  // Set before the scene loads, so the field has to take over a number already held. The calling
  // code selects Romania and appears once, in the prefix, and the editor shows the remaining "721
  // 234 567".
  phone.edit("+40721234567");
  auto& v = load(R"(
Rectangle {
    width: 380; height: 140; color: "#ffffff"
    required property PhoneNumberViewItem phone
    PhoneNumberWidget { x: 16; y: 16; width: 348; phone: parent.phone }
})",
                 {{"phone", QVariant::fromValue(&phone)}});
  ASSERT_TRUE(waitUntil([&] { return v.text("phoneInput") == "721 234 567"; }, 1000));
  EXPECT_EQ(v.text("phonePrefix"), "+40 ");
  EXPECT_EQ(phone.regionCode(), "ro");
  EXPECT_TRUE(phone.validatePhone());
}

// The badge counts lie on both sides of the limit of 99. The three lists record tab taps, searches
// and the opening or closing of the search, and withSearch swaps the search callback for null
// while the scene runs.
const QByteArray kBottomNav = R"(
Rectangle {
    width: 600; height: 140; color: "#eaeef2"
    property var picked: []
    property var toggles: []
    property var searches: []
    property bool withSearch: true
    function icon(name) { return function(selected) { return name } }
    AppBottomNavWidget {
        objectName: "nav"; y: 20; width: 600
        items: [
            { iconBuilder: parent.icon("navConversations"), labelKey: "conversations", badgeCount: 1 },
            { iconBuilder: parent.icon("navOffice"), labelKey: "office", badgeCount: 99 },
            { iconBuilder: parent.icon("navTasks"), labelKey: "tasks", badgeCount: 100 },
            { iconBuilder: parent.icon("navHome"), labelKey: "home", badgeCount: 250 }
        ]
        selectedIndex: 0
        onTabChange: function(i) { const p = parent.picked.slice(); p.push(i); parent.picked = p }
        onSearch: parent.withSearch ? function(t) { const s = parent.searches.slice(); s.push(t); parent.searches = s } : null
        onSearchToggle: function(open) { const t = parent.toggles.slice(); t.push(open); parent.toggles = t }
        searchHintKey: "search_contacts"
    }
})";

TEST_F(FormControls, BottomBarBadgesInsetsAndSelection) {
  auto& v = load(kBottomNav);
  QQuickItem* nav = v.item("nav");
  auto badge = [&](int i) { return child(QString("bottomNavTab%1").arg(i), "bottomNavBadgeText"); };
  // 99 is still written out, and 100 is the first count shortened to "99+".
  const char* texts[] = {"1", "99", "99+", "99+"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(badge(i)->property("text").toString(), texts[i]) << i;
  // Four tabs: 18 on each side of the pill's content; five: 12.
  auto pill = [&](int i) { return child(QString("bottomNavTab%1").arg(i), "bottomNavTabPill"); };
  // The pill's width less 24 must be twice the side padding, scaled by the bar's height over 84.
  // At a height of 84, a side of 18 gives 24 + 36 = 60 and a side of 12 gives 48. It is polled
  // because the width may take time to settle.
  const auto padded = [&](double side) {
    return waitUntil([&] {
      return std::abs(pill(1)->width() - 24 - 2 * side * nav->property("height").toDouble() / 84) <=
             0.5;
    });
  };
  EXPECT_TRUE(padded(18)) << pill(1)->width();
  // Reading the items gives a copy, so the longer list takes effect only when it is set back on
  // the bar.
  QVariantList five = nav->property("items").toList();
  QVariantMap extra = five[0].toMap();
  extra["badgeCount"] = 0;
  extra["labelKey"] = "calendar";
  five.append(extra);
  nav->setProperty("items", five);
  EXPECT_TRUE(padded(12)) << pill(1)->width();
  EXPECT_FALSE(badge(4)->parentItem()->isVisible()) << "a count of 0 shows no badge";
  // Five tabs end at index 4, so 7 is out of range.
  nav->setProperty("selectedIndex", 7);
  v.settle();
  EXPECT_TRUE(child("bottomNavTab4", "bottomNavLabel")->isVisible())
      << "an index past the end selects the last tab";
  // The list holds just this tap: setting the selected index from outside reported no tab change.
  ASSERT_TRUE(v.click("bottomNavTab2"));
  EXPECT_EQ(v.root()->property("picked").toList(), QVariantList{2});
  // Lets running animations end, so that the picture shows the bar at rest.
  QTest::qWait(600);
  v.snapshot("bottom_nav");
}

// The pill keeps its size where the bar has room for it and its search button, and shrinks to
// fit a narrower bar, its tabs still taking their taps.
TEST_F(FormControls, BottomBarPillShrinksToFitANarrowBarAndNeverGrows) {
  // The scene is loaded anew for each width, so the list of taps starts empty both times.
  for (const int width : {600, 300}) {
    auto& v = load(kBottomNav);
    QQuickItem* nav = v.item("nav");
    nav->setProperty("width", width);
    v.settle();
    QQuickItem* pill = v.item("bottomNavPill");
    QQuickItem* search = v.item("bottomNavSearchButton");
    ASSERT_TRUE(pill && search) << width;
    // Mapping to the scene includes any scaling, so this is the size on screen, while the pill's
    // own width stays the unscaled one. The difference between the two shows whether it shrank.
    const QRectF drawn = pill->mapRectToScene(pill->boundingRect());
    const QRectF button = search->mapRectToScene(search->boundingRect());
    const QRectF bar = nav->mapRectToScene(nav->boundingRect());
    // The four tabs and the search button need more than 300 and less than 600.
    ASSERT_EQ(pill->width() + 60 > width, width == 300) << pill->width();
    if (width == 600) {
      EXPECT_NEAR(drawn.width(), pill->width(), 0.5)
          << "the pill grew or shrank with room to spare";
    } else {
      // From left to right nothing may overlap or stick out: the bar's edge, the pill, the search
      // button, the bar's other edge. Half a unit is allowed at the outer edges for rounding.
      EXPECT_LT(drawn.width(), pill->width()) << width;
      EXPECT_GE(drawn.left(), bar.left() - 0.5) << width;
      EXPECT_LE(button.right(), bar.right() + 0.5) << width;
      EXPECT_LE(drawn.right(), button.left()) << width;
    }
    ASSERT_TRUE(v.click(QStringLiteral("bottomNavTab2"))) << width;
    EXPECT_EQ(v.root()->property("picked").toList(), QVariantList{2}) << width;
  }
}

TEST_F(FormControls, BottomBarBadgeBouncesOnChangeAndAgainEveryRest) {
  auto& v = load(kBottomNav);
  QQuickItem* nav = v.item("nav");
  // It bounces as it first shows, then rests 2 s.
  ASSERT_TRUE(waitUntil([&] { return nav->property("badgeScale").toDouble() > 1.2; }, 300));
  ASSERT_TRUE(waitUntil([&] { return v.find("badgeRest")->property("running").toBool(); }, 800));
  // The rest begins when the bounce has ended, so the badge must be back at its plain size by now.
  EXPECT_NEAR(nav->property("badgeScale").toDouble(), 1.0, 1e-6);
  // Replacing a badge's identity with the same count bounces at once.
  QVariantList items = nav->property("items").toList();
  // The count stays at 1 and only the badge's key changes, so the bounce below cannot come from a
  // new number.
  QVariantMap first = items[0].toMap();
  first["badgeKey"] = "message-2";
  items[0] = first;
  nav->setProperty("items", items);
  // Low progress together with a stopped rest shows that a new bounce has begun at once, without
  // waiting for the 2 s to pass.
  EXPECT_LT(nav->property("bounceProgress").toDouble(), 0.2);
  EXPECT_FALSE(v.find("badgeRest")->property("running").toBool());
}

// The search row's close button: of the two search buttons, the one shown while searching.
QQuickItem* shownSearchButton(QmlView& v) {
  QList<QQuickItem*> buttons;
  // The row of tabs and the search row each hold a button of this name, so a lookup by name alone
  // could return the hidden one.
  for (QQuickItem* b : v.root()->findChildren<QQuickItem*>("bottomNavSearchButton"))
    if (b->isVisible()) buttons << b;
  // With none or both of them visible the swap is not finished. The null result then fails the
  // caller's check before anything is clicked.
  return buttons.size() == 1 ? buttons.first() : nullptr;
}

// After a close: waits for the tabs' search button, past its press burst, and opens the search.
bool reopenSearch(QmlView& v) {
  if (!waitUntil(
          [&] {
            return v.item("bottomNavSearchButton") && v.item("bottomNavSearchButton")->isVisible();
          },
          1000))
    return false;
  return v.clickWhenPressable("bottomNavSearchButton");
}

TEST_F(FormControls, BottomBarHidesForTheKeyboardAndSwapsToSearch) {
  auto& v = load(kBottomNav);
  QQuickItem* nav = v.item("nav");
  nav->setProperty("hideOnKeyboard", true);
  // Setting the height stands in for a real keyboard. The bar also gives up its height, so that no
  // empty strip stays behind above the keyboard.
  nav->setProperty("keyboardHeight", 300);
  EXPECT_FALSE(nav->isVisible());
  EXPECT_EQ(nav->height(), 0);
  nav->setProperty("keyboardHeight", 0);
  EXPECT_TRUE(nav->isVisible());

  ASSERT_TRUE(v.click("bottomNavSearchButton"));
  v.settle();
  EXPECT_TRUE(v.item("bottomNavSearch")->isVisible());
  EXPECT_FALSE(v.item("bottomNavTabs")->isVisible());
  nav->setProperty("keyboardHeight", 300);
  EXPECT_TRUE(nav->isVisible()) << "in search mode the bar stays above the keyboard";
  QQuickItem* field = v.item("bottomNavSearchField");
  ASSERT_TRUE(v.click(field->findChild<QQuickItem*>("editTextInput")));
  v.typeText("ana");
  // The field waits before it reports, so the three letters arrive as one search and not as "a",
  // "an" and "ana".
  ASSERT_TRUE(waitUntil([&] { return !v.root()->property("searches").toList().isEmpty(); }, 1000));
  EXPECT_EQ(v.root()->property("searches").toStringList(), QStringList{"ana"});
  // The final opacity and position are compared exactly, so the picture is not taken during the
  // slide.
  ASSERT_TRUE(waitUntil([&] {
    QQuickItem* row = v.item("bottomNavSearch");
    return row->opacity() == 1 && row->x() == 16;
  })) << "the search row has slid in";
  v.snapshot("bottom_nav_search");
  // The close button is the search button of the search row.
  QQuickItem* close = shownSearchButton(v);
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(v.click(close));
  // One entry for the opening and one for the closing, in that order.
  EXPECT_EQ(v.root()->property("toggles").toList(), (QVariantList{true, false}));
  EXPECT_EQ(field->property("shownText").toString(), "");
  EXPECT_EQ(v.root()->property("searches").toStringList(), QStringList{"ana"})
      << "closing reports no search";
  // With the tabs back and a keyboard height still set, the bar would hide itself and its search
  // button could not be clicked.
  nav->setProperty("keyboardHeight", 0);
  ASSERT_TRUE(reopenSearch(v));
  EXPECT_EQ(field->findChild<QQuickItem*>("editTextInput")->property("text").toString(), "")
      << "reopens empty";
  // Without a search callback there is no search button.
  nav->setProperty("searchOpen", false);
  // Turns the search callback into null through the scene's binding. Only visible buttons are
  // counted afterwards, because a hidden one may still exist.
  v.root()->setProperty("withSearch", false);
  v.settle();
  int shown = 0;
  for (QQuickItem* b : v.root()->findChildren<QQuickItem*>("bottomNavSearchButton"))
    shown += b->isVisible() ? 1 : 0;
  EXPECT_EQ(shown, 0);
}

TEST_F(FormControls, BottomBarSearchClosedWithinTheDebounceForgetsWhatWasTyped) {
  auto& v = load(kBottomNav);
  ASSERT_TRUE(v.click("bottomNavSearchButton"));
  v.settle();
  QQuickItem* field = v.item("bottomNavSearchField");
  QQuickItem* input = field->findChild<QQuickItem*>("editTextInput");
  // The timer is looked up by name so that the test can see a search waiting, and later see that
  // none is left.
  QObject* debounce = field->findChild<QObject*>("editTextDebounce");
  ASSERT_NE(debounce, nullptr);
  ASSERT_TRUE(v.click(input));
  v.typeText("bo");
  ASSERT_TRUE(debounce->property("running").toBool()) << "the search is still waiting";
  QQuickItem* close = shownSearchButton(v);
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(v.click(close));
  // An empty list of searches would not be enough here, as a timer still running could report
  // after the check.
  EXPECT_FALSE(debounce->property("running").toBool()) << "no search is left to run";
  EXPECT_EQ(input->property("text").toString(), "") << "the typed text is gone from the editor";
  EXPECT_TRUE(v.root()->property("searches").toList().isEmpty());
  // Reopened, the field is empty and a new search still reports.
  ASSERT_TRUE(reopenSearch(v));
  v.settle();
  EXPECT_EQ(input->property("text").toString(), "");
  ASSERT_TRUE(v.click(input));
  v.typeText("ana");
  // The list must hold "ana" alone: a search left over from the first visit would stand in front
  // of it as "bo".
  ASSERT_TRUE(waitUntil([&] { return !v.root()->property("searches").toList().isEmpty(); }, 2000));
  EXPECT_EQ(v.root()->property("searches").toStringList(), QStringList{"ana"});
}

TEST_F(FormControls, ScrollAwayHeaderFollowsTheListsSteps) {
  // The header follows the list that the content provides, and its height of 80 is the size the
  // box must reach when it is shown.
  auto& v = load(R"(
Rectangle {
    width: 360; height: 400; color: "#ffffff"
    ScrollAwayHeaderWidget {
        id: w; objectName: "away"; anchors.fill: parent
        flickable: contentItem
        collapsibleHeader: Rectangle { height: 80; color: "#0f766e"; Text { anchors.centerIn: parent; text: "Header"; color: "white" } }
        content: ListView {
            objectName: "list"; clip: true
            model: 100
            delegate: Text { height: 40; text: "Row " + index }
        }
    }
})");
  QQuickItem* w = v.item("away");
  QQuickItem* list = v.item("list");
  auto visibleNow = [&] { return w->property("headerVisible").toBool(); };
  // Each assignment is one scroll step. From here the positions 200, 198, 195, 197 and 200 give
  // steps of -2, -3, +2 and +3: a step of 2 leaves the header as it is, and a step of 3 shows or
  // hides it.
  list->setProperty("contentY", 200.0);
  EXPECT_FALSE(visibleNow()) << "+200 hides";
  list->setProperty("contentY", 198.0);
  EXPECT_FALSE(visibleNow()) << "-2 changes nothing";
  list->setProperty("contentY", 195.0);
  EXPECT_TRUE(visibleNow()) << "-3 shows";
  list->setProperty("contentY", 197.0);
  EXPECT_TRUE(visibleNow()) << "+2 changes nothing";
  list->setProperty("contentY", 200.0);
  EXPECT_FALSE(visibleNow()) << "+3 hides";
  list->setProperty("contentY", 0.0);
  EXPECT_TRUE(visibleNow()) << "the top shows";
  // The visible flag changes at once but the box slides, so its height is waited for, to within
  // half a unit.
  EXPECT_TRUE(waitUntil([&] {
    return std::abs(v.item("scrollAwayHeaderBox")->height() - 80) <= 0.5;
  })) << v.item("scrollAwayHeaderBox")->height();
  v.snapshot("scroll_away_shown");
  list->setProperty("contentY", 600.0);
  EXPECT_TRUE(waitUntil([&] { return std::abs(v.item("scrollAwayHeaderBox")->height()) <= 0.5; }))
      << "slid away: " << v.item("scrollAwayHeaderBox")->height();
  v.snapshot("scroll_away_hidden");
  // A horizontal list inside the content reports its own steps: they always show the header.
  QVariant ret;
  // Called directly, with the first argument marking the step as horizontal. The move to 600 has
  // hidden the header, so it can only be this call that shows it again. Arguments and result
  // travel as QVariant, as an untyped QML function requires.
  QMetaObject::invokeMethod(w, "onScroll", Q_RETURN_ARG(QVariant, ret), Q_ARG(QVariant, true),
                            Q_ARG(QVariant, 50), Q_ARG(QVariant, 0), Q_ARG(QVariant, 500),
                            Q_ARG(QVariant, 20));
  EXPECT_TRUE(visibleNow());
  EXPECT_FALSE(ret.toBool()) << "the step travels on";
}

}  // namespace
