#include "scene_graph.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QQuickWindow>

SceneGraph chooseSceneGraph(const QProcessEnvironment& environment, const QString& deviceDir) {
  if (!environment.value(QStringLiteral("QT_QUICK_BACKEND")).isEmpty() ||
      !environment.value(QStringLiteral("QSG_RHI_BACKEND")).isEmpty())
    return SceneGraph::asConfigured;
  const QString forcedSoftware = environment.value(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"));
  if (!forcedSoftware.isEmpty() && forcedSoftware != QLatin1String("0") &&
      forcedSoftware.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0)
    return SceneGraph::software;
  // A render node the member may open is what a GPU driver needs; without one Mesa falls back to
  // its CPU rasteriser.
  const QFileInfoList nodes = QDir(deviceDir).entryInfoList(
      {QStringLiteral("renderD*")}, QDir::Files | QDir::System | QDir::Readable | QDir::Writable);
  return nodes.isEmpty() ? SceneGraph::software : SceneGraph::gpu;
}

void applySceneGraph(SceneGraph sceneGraph) {
  if (sceneGraph == SceneGraph::software) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Nothing draws with OpenGL then, and the shared context below would load the CPU emulation
    // all the same: the X11 platform is told to leave OpenGL out (the browser composites in
    // software without it).
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
      qputenv("QT_XCB_GL_INTEGRATION", "none");
  }
  // The web page viewer's browser expects the windows' shared graphics context to have been asked
  // for before the application exists (it crashes on its first page otherwise, even in software).
  // That is all it needs: its large library loads only when a page opens.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
