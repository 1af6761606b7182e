// The program's own wiring, as a real start makes it, answers every name its code opens or sends:
// each page and sheet name a router, module, tile, link or QML file asks for, every QML address
// it opens, every tag put on the app-wide bus and every mini-app's tag. The names are read from
// the source tree, so a name added to the code is checked without anyone listing it here.
#include "app_shell/entry_controller.h"
#include "app_shell/modules.h"
#include "desktop/app_router.h"
#include "di/di.h"
#include "workspace/launcher/app_view_item.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QUrl>
#include <set>

#include "production_registrations.h"
#include "support/async.h"
#include "support/build_paths.h"

namespace {

// One source file of the program (tests left out), by its path under the source folder.
struct Source {
  QString path;
  QString text;
  int lineOf(qsizetype offset) const { return int(text.left(offset).count(u'\n')) + 1; }
};

const QList<Source>& programSources() {
  static const QList<Source> sources = [] {
    QList<Source> list;
    const QString root = besideThisProgram(TARVO_SOURCE_DIR);
    QDirIterator it(root + QStringLiteral("/packages"), {"*.cpp", "*.h", "*.qml"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (path.contains(QLatin1String("/tests/"))) continue;
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) continue;
      list << Source{path.mid(root.size() + 1), QString::fromUtf8(file.readAll())};
    }
    return list;
  }();
  return sources;
}

// A name and the first place the code uses it, for the failure message.
using Uses = QMap<QString, QString>;

void collect(Uses& uses, const QString& pattern, const QStringList& extensions = {}) {
  const QRegularExpression re(pattern);
  for (const Source& source : programSources()) {
    if (!extensions.isEmpty() &&
        std::none_of(extensions.begin(), extensions.end(),
                     [&](const QString& e) { return source.path.endsWith(e); }))
      continue;
    for (auto m = re.globalMatch(source.text); m.hasNext();) {
      const auto match = m.next();
      for (int group = 1; group <= match.lastCapturedIndex(); ++group) {
        const QString name = match.captured(group);
        if (name.isEmpty() || uses.contains(name)) continue;
        uses.insert(
            name, source.path + u':' + QString::number(source.lineOf(match.capturedStart(group))));
      }
    }
  }
}

// The texts of the program's named constants (`kTaskUpdated = QStringLiteral("...")`), for the
// calls that name a tag or a page through one.
const QMap<QString, QString>& constants() {
  static const QMap<QString, QString> values = [] {
    QMap<QString, QString> map;
    const QRegularExpression re(
        QStringLiteral(R"re(\b(k\w+)\s*=\s*(?:QStringLiteral\()?"([^"]*)")re"));
    for (const Source& source : programSources())
      for (auto m = re.globalMatch(source.text); m.hasNext();) {
        const auto match = m.next();
        map.insert(match.captured(1), match.captured(2));
      }
    return map;
  }();
  return values;
}

Uses resolved(const Uses& byConstant) {
  Uses out;
  for (auto it = byConstant.begin(); it != byConstant.end(); ++it)
    out.insert(constants().value(it.key(), QStringLiteral("<unknown constant %1>").arg(it.key())),
               it.value());
  return out;
}

// Every page or sheet name the code opens by name: the routers' name constants, the calls that
// open or look up a page by name in C++ and in QML.
Uses pageNames() {
  Uses names;
  // (A route's name is no page name: `routeName = "QrScannerPage"` names what a sheet is called.)
  collect(
      names,
      QStringLiteral(
          R"re(\b(?!\w*[Rr]oute)\w+\s*=\s*(?:QStringLiteral\()?"([A-Z][A-Za-z]*(?:Page|Sheet))")re"),
      {".h", ".cpp"});
  collect(names,
          QStringLiteral(R"re(\b(?:pushPage|pageUrl|urlOrNotAvailable|openFeaturePage|)re"
                         R"re(isPageRegistered|registerPage|openFullScreen|showSheet)\(\s*)re"
                         R"re((?:QStringLiteral\(|QLatin1String\(|)re"
                         R"re(QString::fromLatin1\()?"([A-Z]\w*)")re"));
  collect(names, QStringLiteral(R"re(\bRouter\.(?:push|pageUrl)\(\s*"([A-Z]\w*)")re"), {".qml"});
  return names;
}

// Every QML file the code opens by its address.
Uses qmlAddresses() {
  Uses addresses;
  collect(addresses, QStringLiteral(R"re("(qrc:/Tarvo/[\w/]+\.qml)")re"));
  return addresses;
}

// Every tag the code puts on the app-wide bus, written out or through a constant.
Uses sentTags() {
  Uses tags;
  const QString literal = QStringLiteral(R"re((?:QStringLiteral\(|QLatin1String\()?"(\w+)")re");
  collect(tags, QStringLiteral(R"re(EventViewModel\{\s*)re") + literal);
  collect(tags, QStringLiteral(R"re(EventViewModel\{\s*\w+\s*\?\s*QStringLiteral\("(\w+)"\)\s*:)re"
                               R"re(\s*QStringLiteral\("(\w+)"\))re"));
  collect(tags,
          QStringLiteral(R"re(\b(?:emitEvent|addNewEvent)\(\s*\{?\s*QStringLiteral\("(\w+)")re"));
  Uses byConstant;
  collect(byConstant, QStringLiteral(R"re(EventViewModel\{\s*(?:\w+::)*(k\w+)\s*,)re"));
  tags.insert(resolved(byConstant));
  return tags;
}

// Every tag some listener of the bus compares an event's tag with.
std::set<QString> heardTags() {
  Uses heard;
  collect(heard,
          QStringLiteral(R"re(\btag\s*(?:==|!=)\s*(?:QLatin1String|QStringLiteral)\("(\w+)"\))re"));
  Uses byConstant;
  collect(byConstant, QStringLiteral(R"re(\btag\s*(?:==|!=)\s*(?:\w+::)*(k\w+)\b)re"));
  heard.insert(resolved(byConstant));
  const QStringList keys = heard.keys();
  return {keys.begin(), keys.end()};
}

QString resourceOf(const QString& url) {
  const QUrl address(url);
  return address.scheme() == QLatin1String("qrc") ? u':' + address.path() : url;
}

QString listed(const QStringList& lines) { return u'\n' + lines.join(u'\n'); }

class ProductionWiring : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    useProductionRegistrations();
    // What a module registers when a member first opens it is the program's wiring too.
    for (const QString& tag : workspaceModuleTags()) {
      const Either<void> ready = runTask(moduleRegistry().ensureInit(tag, getIt()));
      if (!ready)
        ADD_FAILURE() << tag.toStdString() << ": " << ready.error().toString().toStdString();
    }
  }
};

TEST_F(ProductionWiring, TheSourceScanFindsTheNamesOfEveryKind) {
  // A scan that found nothing would pass every check below.
  const Uses pages = pageNames();
  for (const char* name :
       {"MessagesPage", "HrmMainPage", "AgentsPage", "MailMainPage", "ConversationsMoreSheet",
        "TaskDetailPage", "CrmTaskDetailPage", "CrmPhoneSheet", "CrmRecordPickerSheet"})
    EXPECT_TRUE(pages.contains(QLatin1String(name))) << name;
  EXPECT_TRUE(qmlAddresses().contains("qrc:/Tarvo/AppShell/Main.qml"));
  const Uses tags = sentTags();
  for (const char* tag : {"logout", "conversationArchived", "conversationLeft", "tmsTaskUpdated",
                          "networkingDeepLink", "updateProfile"})
    EXPECT_TRUE(tags.contains(QLatin1String(tag))) << tag;
  EXPECT_TRUE(heardTags().contains("tmsTaskUpdated"));
}

TEST_F(ProductionWiring, EveryPageAndSheetNameOpensAPageOfTheProgram) {
  QStringList unanswered;
  const Uses names = pageNames();
  for (auto it = names.begin(); it != names.end(); ++it) {
    const QString url = AppRouter::pageUrl(it.key());
    if (url.isEmpty())
      unanswered << it.key() + QStringLiteral(" (") + it.value() +
                        QStringLiteral("): nobody registers it");
    else if (!QFile::exists(resourceOf(url)))
      unanswered << it.key() + QStringLiteral(" (") + it.value() + QStringLiteral("): ") + url +
                        QStringLiteral(" is not in the program");
  }
  EXPECT_TRUE(unanswered.isEmpty()) << listed(unanswered).toStdString();
}

TEST_F(ProductionWiring, EveryQmlAddressTheCodeOpensIsInTheProgram) {
  QStringList missing;
  const Uses addresses = qmlAddresses();
  for (auto it = addresses.begin(); it != addresses.end(); ++it)
    if (!QFile::exists(resourceOf(it.key())))
      missing << it.key() + QStringLiteral(" (") + it.value() + u')';
  EXPECT_TRUE(missing.isEmpty()) << listed(missing).toStdString();
}

TEST_F(ProductionWiring, EveryTagOnTheBusIsAnswered) {
  const EntryController& entry = EntryController::instance();
  const std::set<QString> heard = heardTags();
  Uses tags = sentTags();
  // The launcher's tiles post their modules' tags.
  // (Past the last kind, moduleTag answers nothing: a kind added later is read here too.)
  for (int type = 0; type < 64; ++type)
    if (const auto tag = moduleTag(IncludedAppType(type)))
      tags.insert(*tag, QStringLiteral("the launcher's tile of kind %1").arg(type));
  QStringList unanswered;
  for (auto it = tags.begin(); it != tags.end(); ++it)
    if (!entry.answers(it.key()) && !heard.contains(it.key()))
      unanswered << it.key() + QStringLiteral(" (") + it.value() +
                        QStringLiteral("): nobody hears it");
  EXPECT_TRUE(unanswered.isEmpty()) << listed(unanswered).toStdString();
}

TEST_F(ProductionWiring, EveryTagTheShellActsOnIsSentBySomeone) {
  // A tag only the shell knows is a way in that no screen, tile or link takes.
  Uses sent = sentTags();
  for (int type = 0; type < 64; ++type)
    if (const auto tag = moduleTag(IncludedAppType(type))) sent.insert(*tag, QString());
  // The start readies the chat's module itself, by its tag.
  collect(sent, QStringLiteral(R"re(\bensureInit\(\s*QStringLiteral\("(\w+)")re"));
  const EntryController& entry = EntryController::instance();
  QStringList unsent;
  for (const QString& tag : workspaceModuleTags() + EntryController::shellTags())
    if (entry.answers(tag) && !sent.contains(tag) && !unsent.contains(tag)) unsent << tag;
  EXPECT_TRUE(unsent.isEmpty()) << listed(unsent).toStdString();
}

TEST_F(ProductionWiring, EveryModuleOpensWhatItsTagPromises) {
  const EntryController& entry = EntryController::instance();
  QStringList closed;
  for (const QString& tag : workspaceModuleTags()) {
    EXPECT_TRUE(entry.answers(tag)) << tag.toStdString();
    WorkspaceModule* module = workspaceModule(tag);
    ASSERT_NE(module, nullptr) << tag.toStdString();
    // The chat's module only joins the container: its screens are the shell's.
    if (tag == QLatin1String("openConversations")) continue;
    if (module->hasOpen()) continue;
    if (module->mainPage().isEmpty()) {
      closed << tag + QStringLiteral(": opens nothing");
      continue;
    }
    const Either<void> ready = runTask(moduleRegistry().ensureInit(tag, getIt()));
    if (!ready)
      closed << tag + QStringLiteral(": its start failed: ") + ready.error().toString();
    else if (!AppRouter::isPageRegistered(module->mainPage()))
      closed << tag + QStringLiteral(": its page ") + module->mainPage() +
                    QStringLiteral(" is not registered");
  }
  EXPECT_TRUE(closed.isEmpty()) << listed(closed).toStdString();
}

// What this computer may lack, which the README's "What it does not do here" names: the file and
// a phrase of the README's line about it. Only these may tell the member a feature is missing.
struct PlatformLimit {
  const char* path;
  const char* readmeSays;
};
const QList<PlatformLimit> kPlatformLimits{
    {"packages/conversation/qml/MessagesPage.qml", "Qt.labs.folderlistmodel"}};

TEST_F(ProductionWiring, NoPathSaysItsFeatureIsNotInThisBuild) {
  // The two fallbacks that tell the member a page is missing stay, for a name nobody registered
  // (which the page check above catches); nothing else may end there but the platform's limits.
  const QRegularExpression fallback(
      QStringLiteral(R"re(::(?:urlOrNotAvailable|openFeaturePage)\(const QString&)re"));
  QFile readme(besideThisProgram(TARVO_SOURCE_DIR) + QStringLiteral("/README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  const QString readmeText = QString::fromUtf8(readme.readAll());
  const QString notHere =
      readmeText.mid(readmeText.indexOf(QLatin1String("### What it does not do here")));
  QSet<QString> limitedFiles;
  for (const PlatformLimit& limit : kPlatformLimits) {
    EXPECT_TRUE(notHere.contains(QLatin1String(limit.readmeSays)))
        << limit.path << ": the README's list of what it does not do here no longer names it";
    limitedFiles << QLatin1String(limit.path);
  }
  QSet<QString> limitsSeen;
  QStringList says;
  for (const Source& source : programSources()) {
    const QStringList lines = source.text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
      const QString line = lines[i].trimmed();
      if (!line.contains(QLatin1String("feature_not_available")) &&
          !line.contains(QLatin1String("not in this build")))
        continue;
      if (line.startsWith(QLatin1String("//")) || line.startsWith(u'*')) continue;
      bool inFallback = false;
      for (int back = std::max(0, i - 6); back < i; ++back)
        inFallback |= fallback.match(lines[back]).hasMatch();
      if (inFallback) continue;
      if (limitedFiles.contains(source.path)) {
        limitsSeen << source.path;
        continue;
      }
      says << source.path + u':' + QString::number(i + 1) + QStringLiteral(": ") + line;
    }
  }
  EXPECT_TRUE(says.isEmpty()) << listed(says).toStdString();
  // A limit whose line is gone is no longer one.
  EXPECT_EQ(limitsSeen, limitedFiles);
}

}  // namespace
