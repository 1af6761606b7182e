/*
 * Runs chooseSceneGraph over a table of device names and environment variables, building a folder
 * and an environment for each case.
 */
#include "scene_graph.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(SceneGraphChoice, SoftwareWithoutARenderNodeOrWhenSoftwareGlIsForced) {
  struct Case {
    const char* name;
    QStringList devices;
    QList<std::pair<QString, QString>> environment;
    SceneGraph expected;
  };
  // The value counts, not just the variable: with renderD128 present, LIBGL_ALWAYS_SOFTWARE set to
  // 1 gives software and 0 gives gpu. The last two cases list no device, yet expect asConfigured,
  // so an explicit Qt setting goes before the device check.
  const QList<Case> cases = {
      {"no graphics device", {}, {}, SceneGraph::software},
      {"a display device but no render node", {"card0"}, {}, SceneGraph::software},
      {"a render node", {"card0", "renderD128"}, {}, SceneGraph::gpu},
      {"software GL forced",
       {"renderD128"},
       {{"LIBGL_ALWAYS_SOFTWARE", "1"}},
       SceneGraph::software},
      {"software GL switched off",
       {"renderD128"},
       {{"LIBGL_ALWAYS_SOFTWARE", "0"}},
       SceneGraph::gpu},
      {"Qt Quick backend chosen", {}, {{"QT_QUICK_BACKEND", "software"}}, SceneGraph::asConfigured},
      {"graphics interface chosen", {}, {{"QSG_RHI_BACKEND", "opengl"}}, SceneGraph::asConfigured},
  };
  for (const Case& c : cases) {
    QTemporaryDir dri;
    ASSERT_TRUE(dri.isValid());
    for (const QString& device : c.devices) {
      // An empty ordinary file plays the device node.
      QFile node(QDir(dri.path()).filePath(device));
      ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    }
    // Starts empty, so variables set on the machine running the tests cannot change the result.
    QProcessEnvironment environment;
    for (const auto& [key, value] : c.environment) environment.insert(key, value);
    EXPECT_EQ(chooseSceneGraph(environment, dri.path()), c.expected) << c.name;
  }
}

}  // namespace
