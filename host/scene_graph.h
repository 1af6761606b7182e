#pragma once
// How the program's windows are drawn. With a graphics processor, Qt Quick draws through OpenGL and
// the web viewer's browser shares its context. Without one, OpenGL would be emulated on the CPU
// (Mesa's llvmpipe), which costs some 90 MB of memory and much of the start-up time for the same
// picture; Qt Quick's own software renderer draws these windows for a fraction of that.
#include <QProcessEnvironment>
#include <QString>

enum class SceneGraph {
  gpu,
  software,
  asConfigured,  // the member chose with QT_QUICK_BACKEND or QSG_RHI_BACKEND: left to Qt
};

// LIBGL_ALWAYS_SOFTWARE, or no render node in `deviceDir` (normally "/dev/dri"), means software.
SceneGraph chooseSceneGraph(const QProcessEnvironment& environment, const QString& deviceDir);

// Before the application object exists.
void applySceneGraph(SceneGraph sceneGraph);
